/*
 * Runs the window that writes a stored firmware image to a microcontroller through its bootloader,
 * over a WiFi link or a serial port. A click leads through SetupBootloader, StartUpload and
 * UploadFirmware into the bootloader component, whose events then drive the log, the progress bar
 * and the final result. FAction records that an upload is still unreported, and FUploadEnd follows
 * its end and holds back a close meanwhile. When the bootloader check fails, control can pass to
 * the hardware programmer path, which reaches the controls through a set of callbacks. USB notices
 * keep ProgrammerList, and the combo box filled from it, up to date.
 */
#include "firmware/frmFirmwareUploadU.h"

#include "components/device/QxTools.h"
#include "components/device/QxUDPS.h"
#include "firmware/FirmwareStoredData.h"
#include "firmware/QxBootLoad.h"
#include "firmware/QxFT232a.h"
#include "firmware/UploadMark.h"
#include "firmware/bxStorage.h"
#include "firmware/qx_usb_detector.h"
#include "platform/canvas/Bitmap.h"
#include "platform/canvas/Font.h"
#include "platform/canvas/ShellOpen.h"
#include "platform/classes/Log.h"
#include "platform/classes/SysUtils.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/StdCtrls.h"
#include "platform/serial/SerialPorts.h"
#include "platform/win/ProcessInfo.h"
#include "ui/controls/DizGlassButton.h"
#include "ui/controls/DizProgressBar.h"

#include <algorithm>

using namespace plat;

TfrmFirmwareUpload* frmFirmwareUpload = nullptr;

namespace {

TDeviceAddressSource gDeviceAddress;

const char* const kServicePassword = "VelvetOrchid";
// Searched for as text: the eight characters themselves stand in the image, directly before the
// two version characters.
const char* const kVersionMarker = "0x55AA55";
const char* const kProductPage = "https://audio-module.example/";

constexpr TColor WiFiWaitColor = 0x00FFFF;
constexpr TColor WiFiActiveColor = 0xFFFF00;
constexpr TColor WiFiFailedColor = 0x0000FF;
constexpr TColor WiFiStartColor = 0xFF8000;
constexpr TColor ProgressIdleColor = 0xFFD8B0;
constexpr TColor ProgressPrepareColor = 0xFF0000;
constexpr TColor ProgressUploadColor = 0x84FFC1;
constexpr TColor ProgressProgrammerColor = 0xFF80FF;

TLabel* label(TForm* owner, const std::string& caption, int left, int top, int width)
{
    auto* l = Place<TLabel>(owner, owner, left, top, width, 15);
    l->SetCaption(caption);
    return l;
}

// The chip photo of the service hot spot, drawn: a DIP package with its pins.
std::string chipPicture()
{
    TBitmap bmp;
    bmp.SetPixelFormat(TPixelFormat::pf24bit);
    bmp.SetSize(60, 44);
    TCanvas& c = *bmp.Canvas();
    c.Brush()->SetColor(clWhite);
    c.FillRect(TRect { 0, 0, 60, 44 });
    c.Brush()->SetColor(clSilver);
    c.Pen()->SetColor(0x808080);
    // x takes the values 6, 12 and so on to 54, which gives nine pins in each row. The body is
    // drawn afterwards from y 8 to 36 and covers the inner ends of the pins, so they seem to come
    // out of it; drawn first, it would be cut by them.
    for (int x = 6; x < 56; x += 6) {
        c.Rectangle(x, 2, x + 3, 9);
        c.Rectangle(x, 35, x + 3, 42);
    }
    c.Brush()->SetColor(0x303030);
    c.Pen()->SetColor(clBlack);
    c.Rectangle(2, 8, 58, 36);
    c.Brush()->SetColor(0x505050);
    c.Ellipse(5, 19, 11, 25);
    c.Font()->SetName("Tahoma");
    c.Font()->SetHeight(-10);
    c.Font()->SetColor(clWhite);
    c.Font()->SetStyle({ TFontStyle::fsBold });
    c.Brush()->SetColor(0x303030);
    c.TextOut(16, 15, "AVR");
    return bmp.SaveToBytes();
}

// The audio module icon; grey when the chosen firmware does not drive the module.
std::string fishPicture(bool enabled)
{
    TBitmap bmp;
    bmp.SetPixelFormat(TPixelFormat::pf24bit);
    bmp.SetSize(32, 24);
    TCanvas& c = *bmp.Canvas();
    c.Brush()->SetColor(clWhite);
    c.FillRect(TRect { 0, 0, 32, 24 });
    c.Pen()->SetColor(enabled ? 0x0060C0 : 0x909090);
    c.Brush()->SetColor(enabled ? 0x20A0FF : 0xC8C8C8);
    c.Ellipse(2, 5, 24, 19);
    c.Polygon({ TPoint { 22, 12 }, TPoint { 30, 5 }, TPoint { 30, 19 } });
    c.Brush()->SetColor(clBlack);
    c.Ellipse(6, 9, 9, 12);
    return bmp.SaveToBytes();
}

// The reported name in upper case, the 3rd to 6th characters as "mega": "atmega644p" -> "ATmega644P".
std::string ChipDisplayName(const std::string& reported)
{
    std::string name = UpperCase(reported);
    const std::string mega = "mega";
    // The second bound keeps a short name from being written past its end: a three-character name
    // gets only its third character replaced.
    for (size_t i = 2; i < 6 && i < name.size(); ++i)
        name[i] = mega[i - 2];
    return name;
}

} // namespace

// Replaces the address source for the whole program and needs no window to exist yet.
// SetupBootloader calls the source anew at each connection or upload, so whatever the callable
// captures must live as long as it is installed here.
void SetDeviceAddressSource(TDeviceAddressSource source)
{
    gDeviceAddress = std::move(source);
}

// FUploadEnd is built before the constructor body, while the component pointers its callbacks use
// are still null. They may therefore be called only once QxBootload1 and QxAvrDude1 exist. The
// body keeps a similar order: panels first, then the components, then the hardware path, which
// takes the tool, the storage and FUploadEnd by reference. Device detection waits for FormCreate.
TfrmFirmwareUpload::TfrmFirmwareUpload(TComponent* AOwner)
    : TForm(AOwner)
    , FUploadEnd({ [this](const std::string& step) { ShowStep(step); }, [this] { return UploadLineName(); },
          [this] { return QxBootload1->Busy() && FAction == _upload; }, [this] { QxBootload1->StopAction(); },
          [this] { return QxAvrDude1->Running(); }, [this] { QxAvrDude1->Cancel(); } })
{
    BeginLoading();
    SetName("frmFirmwareUpload");
    SetBorderStyle(TFormBorderStyle::bsNone);
    SetColor(clWhite);
    Font().SetName("Tahoma");
    Font().SetHeight(-11);
    SetClientSize(424, 200);
    BuildChipPanel();
    BuildUploadPanel();
    QxBootload1 = new TQxBootload(this);
    QxBootload1->SetName("QxBootload1");
    QxBootload1->SetSoftRSTCommand("AT+RST?");
    HookBootloader();
    QxAvrDude1 = new TQxAvrDude(this);
    QxAvrDude1->SetName("QxAvrDude1");
    QxUDPS1 = new TQxUDPS(this);
    QxUDPS1->SetName("QxUDPS1");
    QxFT232a = new TQxFT232a(this);
    QxFT232a->SetName("QxFT232a");
    QxFT232a->DetailedInfo = true;
    QxFT232a->DetailedInfoEnabled = true;
    QxFT232a->InfoShort = false;
    QxFT232a->OnDetectUSB = [this](TObject*, bool, TFTBrenvikDefListFlags& list, int& count, std::string&,
                                const std::string&) { QxFT232aDetectUSB(list, count); };
    QxUsbDetector1 = new TQxUsbDetector(this);
    QxUsbDetector1->SetName("QxUsbDetector1");
    QxUsbDetector1->OnUsbDetect
        = [this](TObject*, const std::string& name, const std::string& vid, const std::string& pid,
              int inout) { QxUsbDetector1UsbDetect(name, vid, pid, inout); };
    bxStorage1 = new TbxStorage(this);
    bxStorage1->SetName("bxStorage1");
    // Must come before the first GetFirmwareVersion or UploadFirmware, which look the images up in
    // this storage by name.
    LoadFirmwareStoredFiles(*bxStorage1);
    FHardwarePath = std::make_unique<TFirmwareProgrammerPath>(
        HardwarePathWindow(), *QxAvrDude1, *bxStorage1, FUploadEnd);
    FHardwarePath->FT232Reset = QxFT232a;
    SetMessageHandler(WM_MASK_PASSWORD, [this](TMessage& m) { MaskPasswordBox(m); });
    // Before the bootloader component's own refusal, which then sees the close refused already.
    OnCloseQuery = [this](TObject*, bool& CanClose) {
        if (CanClose && CloseWaitsForUpload([this] { Close(); }))
            CanClose = false;
    };
    OnCreate = [this](TObject*) { FormCreate(); };
    OnDestroy = [this](TObject*) { FormDestroy(); };
    EndLoading();
}

// The pointer is compared first, so that the end of one instance does not clear a pointer to
// another. The hardware path is finished here in the body, while the controls its callbacks touch
// still exist. FormDestroy sets ProgrammerList to null after deleting it, so the delete here does
// nothing if that handler has already run.
TfrmFirmwareUpload::~TfrmFirmwareUpload()
{
    // The other windows reach this one through the program-wide pointer; what runs while it goes (a
    // close of the main window from a loop turn) must no longer find it.
    if (frmFirmwareUpload == this)
        frmFirmwareUpload = nullptr;
    SetUploadMarkFolder({});
    FHardwarePath->Finish();
    delete ProgrammerList;
}

void TfrmFirmwareUpload::BuildChipPanel()
{
    Label3 = label(this, "Select chip", 8, 6, 100);
    rbM1284p = Place<TRadioButton>(this, this, 8, 24, 152, 18);
    rbM1284p->SetCaption("ATmega1284P");
    rbM644P = Place<TRadioButton>(this, this, 8, 44, 152, 18);
    rbM644P->SetCaption("ATmega644P DEMO");
    rbM328p = Place<TRadioButton>(this, this, 8, 64, 152, 18);
    rbM328p->SetCaption("ATmega328P DEMO");
    rbM1284p->SetChecked(true);
    rbM1284p->Font().SetStyle({ TFontStyle::fsBold });
    // One handler serves all three buttons: it reads which one is checked instead of being told
    // which was clicked.
    for (TRadioButton* rb : { rbM1284p, rbM644P, rbM328p })
        rb->OnClick = [this](TObject*) { rbM644PClick(); };

    Image1 = Place<TImage>(this, this, 10, 92, 60, 44);
    Image1->LoadFromBytes(chipPicture());
    Image1->OnMouseDown
        = [this](TObject*, TMouseButton b, TShiftState s, int x, int y) { Image1MouseDown(b, s, x, y); };
    imgFish = Place<TImage>(this, this, 86, 104, 32, 24);
    imgFish->LoadFromBytes(fishPicture(true));
    imgFish->SetHint(" Works with the audio player module ");
    imgFish->ShowHint = true;
    imgFish->SetCursor(crHandPoint);
    imgFish->OnClick = [](TObject*) { ShellExecuteOpen(kProductPage); };
    // The press moves the icon one pixel right and down, and the release below moves it back. Both
    // steps must use the same amount, or the icon would drift with each click.
    imgFish->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) {
        imgFish->SetBounds(imgFish->Left() + 1, imgFish->Top() + 1, imgFish->Width(), imgFish->Height());
    };
    imgFish->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) {
        imgFish->SetBounds(imgFish->Left() - 1, imgFish->Top() - 1, imgFish->Width(), imgFish->Height());
    };
    // Lies exactly over imgFish with the same size. rbM644PClick shows one of the two and hides
    // the other, so a change to one position belongs in both.
    imgFishDisabled = Place<TImage>(this, this, 86, 104, 32, 24);
    imgFishDisabled->LoadFromBytes(fishPicture(false));
    imgFishDisabled->SetHint(" Does not work with the audio player module ");
    imgFishDisabled->ShowHint = true;
    imgFishDisabled->SetVisible(false);

    Label18 = label(this, "prog cnt:", 8, 146, 64);
    lbProgCNT = label(this, "0", 74, 146, 40);
    ComboBox3 = Place<TComboBox>(this, this, 8, 164, 140, 21);
    ComboBox3->SetStyle(TComboBoxStyle::csDropDownList);
    ComboBox3->Font().SetStyle({ TFontStyle::fsItalic });
    ComboBox3->SetAccessibleName("Programmer");
}

void TfrmFirmwareUpload::BuildUploadPanel()
{
    Label1 = label(this, "FIRMWARE: ", 168, 6, 80);
    Label1->Font().SetStyle({ TFontStyle::fsBold });
    Label2 = label(this, "ver: ", 250, 6, 30);
    lbver = label(this, "x.x", 280, 6, 40);
    lbver->Font().SetStyle({ TFontStyle::fsBold });
    lbver->Font().SetColor(clNavy);

    btnWiFi = Place<TDizGlassButton>(this, this, 168, 26, 120, 32);
    btnWiFi->SetCaption("Start WIFI");
    btnWiFi->SetBackColor(WiFiStartColor);
    btnWiFi->SetGlowColor(clRed);
    btnWiFi->SetCursor(crHandPoint);
    btnWiFi->OnClick = [this](TObject*) { btnWiFiClick(); };
    btnWiFi->SetShowFocusRect(true);
    btnUpload = Place<TDizGlassButton>(this, this, 296, 26, 120, 32);
    btnUpload->SetCaption("UPLOAD");
    btnUpload->SetButtonShape(TButtonShape::btsCurvedRectangle);
    btnUpload->SetGlowColor(clRed);
    ShowUploadReady(false);
    btnUpload->OnClick = [this](TObject*) { btnUploadClick(); };
    btnUpload->SetShowFocusRect(true);

    btnCancelTool = Place<TDizGlassButton>(this, this, 296, 62, 120, 28);
    btnCancelTool->SetCaption("Cancel");
    btnCancelTool->SetBackColor(UploadReadyColor);
    btnCancelTool->SetCursor(crHandPoint);
    btnCancelTool->SetShowFocusRect(true);
    btnCancelTool->SetVisible(false);
    btnCancelTool->OnClick = [this](TObject*) { FHardwarePath->AskToStopTool(); };

    cbComPort = Place<TComboBox>(this, this, 168, 64, 120, 22);
    cbComPort->SetStyle(TComboBoxStyle::csDropDown);
    cbComPort->OnDropDown = [this](TObject*) { cbComPortDropDown(); };
    cbComPort->SetAccessibleName("Serial port");

    pbarUpload = Place<TDizProgressBar>(this, this, 168, 94, 248, 18);
    pbarUpload->SetStacked(true);
    pbarUpload->SetCompletionSmooth(true);
    pbarUpload->SetShowBorder(true);
    pbarUpload->SetPosition(0);
    // This sets both ends of each level to one colour, so the white end for level 0 has to be set
    // after it. The fade lasts until the next SetProgressColor call, which makes the bar plain
    // again.
    SetProgressColor(ProgressIdleColor);
    pbarUpload->SetLevel0ColorTo(clWhite);
    lbUploadStat1 = label(this, "status", 168, 114, 248);
    lbUploadStat1->SetEllipsisPosition(TEllipsisPosition::epWordEllipsis);

    Memo3 = Place<TMemo>(this, this, 168, 132, 248, 62);
    Memo3->SetReadOnly(true);
    Memo3->SetAccessibleName("Upload log");
}

void TfrmFirmwareUpload::HookBootloader()
{
    QxBootload1->OnWiFiConnect = [this](TObject*, bool ok) { QxBootload1WiFiConnect(ok); };
    QxBootload1->OnUploadStart = [this](TObject*, int size) { QxBootload1UploadStart(size); };
    QxBootload1->OnUploadProgress
        = [this](TObject*, const std::string& t, int p) { QxBootload1UploadProgress(t, p); };
    QxBootload1->OnUploadOK = [this](TObject*) { QxBootload1UploadOK(); };
    QxBootload1->OnInfoBLS = [this](TObject*, const TBLSINFO& info, TMBaction a, bool& stop) {
        QxBootload1InfoBLS(info, a, stop);
    };
    QxBootload1->OnStatus = [this](TObject*, const std::string& d, int e) { QxBootload1Status(d, e); };
    QxBootload1->OnActionEnd = [this](TObject*, TMBaction a, int s) { QxBootload1ActionEnd(a, s); };
}

bool TfrmFirmwareUpload::CloseWaitsForUpload(std::function<void()> AfterEnd, bool ask)
{
    return FUploadEnd.CloseWaits(std::move(AfterEnd), ask);
}

bool TfrmFirmwareUpload::WiFiActive() const
{
    return QxBootload1->WiFiActive();
}

bool TfrmFirmwareUpload::HoldsClock() const
{
    return QxBootload1->WiFiActive() || QxBootload1->Busy();
}

// Reads the component's settings, not the controls. It names the line of the coming upload only
// after SetupBootloader has copied the choice over, which is why StartUpload logs it after that
// call.
std::string TfrmFirmwareUpload::UploadLineName() const
{
    if (QxBootload1->UseBRENVIK_WIFI())
        return QxBootload1->RemoteIP() + ":" + QxBootload1->RemotePort();
    return QxBootload1->ComPort();
}

// The visibility of btnWiFi is the mode itself; no other flag is kept. Hiding the button for
// another reason would switch uploads to the serial port.
bool TfrmFirmwareUpload::WiFiMode() const
{
    return btnWiFi->Visible();
}

// The programmer list has to exist before the two detectors start, because their handlers return
// at once while it is null and a device reported then would be left out.
void TfrmFirmwareUpload::FormCreate()
{
    ProgrammerList = new TStringList;
    QxFT232a->SetActive(true);
    QxUsbDetector1->CheckUSBasp();
    FHardwarePath->MakeToolFolder();
    lbver->SetCaption(GetFirmwareVersion());
    QxBootload1->SetLocalIP(QxUDPS1->pcIP());
    // Beside the settings: an upload killed past its write start is known at the next start.
    SetUploadMarkFolder(UserConfigFolder() + "/" + ProgramName());
    // The first serial port there is, in place of a name that only exists elsewhere.
    const std::vector<std::string> ports = GetSerialPortNames();
    cbComPort->SetItems(ports);
    // Set after the items, so the first port found is preselected; with no ports the text is
    // empty.
    cbComPort->SetText(ports.empty() ? std::string() : ports.front());
}

void TfrmFirmwareUpload::FormDestroy()
{
    delete ProgrammerList;
    ProgrammerList = nullptr;
}

// ATmega1284P is the answer whenever neither of the other two buttons is checked. The text must be
// in lower case, because QxBootload1InfoBLS compares it with the lower-cased name from the
// bootloader. SelectedImageName and SelectedBootloaderName test the buttons in the same order, so
// a new chip needs a branch in all three.
std::string TfrmFirmwareUpload::SelectedChip() const
{
    if (rbM644P->Checked())
        return "atmega644p";
    if (rbM328p->Checked())
        return "atmega328p";
    return "atmega1284p";
}

std::string TfrmFirmwareUpload::SelectedImageName() const
{
    if (rbM644P->Checked())
        return "TESSALY_m644p.bin";
    if (rbM328p->Checked())
        return "TESSALY.bin";
    return "TESSALY_m1284p.bin";
}

std::string TfrmFirmwareUpload::SelectedBootloaderName() const
{
    if (rbM644P->Checked())
        return "BLSm644P.hex";
    if (rbM328p->Checked())
        return "BLSm328P.hex";
    return "BLSm1284P.hex";
}

// Finds the marker in the selected image and splits the two characters after it: "0x55AA5537"
// gives the digits "37" and the caption "3.7". An image without the marker, or a missing one,
// gives "-.-".
std::string TfrmFirmwareUpload::GetFirmwareVersion()
{
    TbxStoredItem* item = bxStorage1->ItemByName(SelectedImageName());
    const std::string image = item ? QxBootload1->StreamToString(&item->AsStream()) : std::string();
    const size_t at = image.find(kVersionMarker);
    if (at == std::string::npos)
        return "-.-";
    const std::string digits = image.substr(at + std::string(kVersionMarker).size(), 2);
    // The second start is limited to the length of digits, since substr throws when it starts past
    // the end. If the image stops right after the marker, digits is empty, the limit is 0 and the
    // result is a lone dot.
    return digits.substr(0, 1) + "." + digits.substr(std::min<size_t>(1, digits.size()));
}

void TfrmFirmwareUpload::rbM644PClick()
{
    for (TRadioButton* rb : { rbM1284p, rbM644P, rbM328p })
        rb->Font().SetStyle(rb->Checked() ? TFontStyles { TFontStyle::fsBold } : TFontStyles {});
    const bool fish = !rbM328p->Checked();
    imgFish->SetVisible(fish);
    imgFishDisabled->SetVisible(!fish);
    lbver->SetCaption(GetFirmwareVersion());
}

void TfrmFirmwareUpload::Image1MouseDown(TMouseButton, TShiftState Shift, int, int)
{
    // Both Ctrl and the right mouse button are required; other clicks on the picture do nothing.
    if (!(Shift & ssCtrl) || !(Shift & ssRight))
        return;
    // The password is asked only on the way out of WiFi mode. Going back to it needs none.
    if (WiFiMode() && !AskServicePassword())
        return;
    btnWiFi->SetVisible(!btnWiFi->Visible());
    // The button was toggled just above, so this already tests the new mode. WiFi mode starts as
    // not ready because a link must come up first; serial mode is shown ready at once, as
    // btnUploadClick asks for no link there.
    if (WiFiMode()) {
        ShowUploadReady(false);
        QxBootload1->SetUseBRENVIK_WIFI(true);
    } else {
        QxBootload1->SetWiFiActive(false);
        QxBootload1->SetUseBRENVIK_WIFI(false);
        ShowUploadReady(true);
    }
}

bool TfrmFirmwareUpload::AskServicePassword()
{
    // Posted, not sent: InputQuery blocks until it is answered, so the message has to wait in the
    // queue and be handled while the box is open. Sent directly, it would run before there was a
    // box to mask.
    PostMessage(Handle(), WM_MASK_PASSWORD, 0, 0);
    std::string answer;
    if (!InputQuery("Service only", "Please Enter a Password", answer))
        return false;
    return answer == kServicePassword;
}

void TfrmFirmwareUpload::MaskPasswordBox(TMessage&)
{
    MaskOpenInputBox('*', "Cancel");
}

// Builds the list afresh at each opening, so ports that appeared since the last one are offered.
// The text is saved before the refill and put back after it, which keeps a port name typed by hand
// even when it is not in the list.
void TfrmFirmwareUpload::cbComPortDropDown()
{
    TStringList ports;
    QxUsbDetector1->GetAvailableComPorts(ports, false);
    std::vector<std::string> items;
    for (int i = 0; i < ports.Count(); ++i)
        items.push_back(ports[i]);
    const std::string typed = cbComPort->Text();
    cbComPort->SetItems(items);
    cbComPort->SetText(typed);
}

// Changes only the look of the button, not whether it is enabled. In WiFi mode a click on the
// idle-looking button is still useful, as btnUploadClick then starts the link.
void TfrmFirmwareUpload::ShowUploadReady(bool ready)
{
    btnUpload->SetBackColor(ready ? UploadReadyColor : UploadIdleColor);
    btnUpload->SetCursor(ready ? crHandPoint : crNo);
    btnUpload->SetInnerBorderColor(ready ? clBlack : clSilver);
}

// Works as a switch: an active link is dropped, otherwise a connection is begun. "wait..." stays
// until QxBootload1WiFiConnect reports the outcome and sets the caption and colour.
void TfrmFirmwareUpload::btnWiFiClick()
{
    if (QxBootload1->WiFiActive()) {
        QxBootload1->SetWiFiActive(false);
        return;
    }
    btnWiFi->SetBackColor(WiFiWaitColor);
    btnWiFi->SetCaption("wait...");
    SetupBootloader();
}

void TfrmFirmwareUpload::QxBootload1WiFiConnect(bool Success)
{
    // The link went down under a running upload: the component has stopped it; this line is its
    // only report (the worker's end adds none).
    if (!Success && FAction == _upload) {
        // Cleared before the failure is shown, so that a later failed end of the same upload does
        // not pass the FAction test in QxBootload1ActionEnd and is not reported a second time.
        FAction = _none;
        Screen().SetCursor(crDefault);
        FUploadEnd.ShowFailed(true);
    }
    btnWiFi->SetBackColor(Success ? WiFiActiveColor : WiFiFailedColor);
    btnWiFi->SetCaption(Success ? "WIFI Active" : "Start WIFI");
    ShowUploadReady(Success);
}

// Copies the window's choice into the component before each connection and each upload, so a
// changed address or port counts from the next start. The order matters at the end: SetWiFiActive
// comes last because the line and reset settings must be in place when the link is opened. In
// serial mode the same call switches WiFi off.
void TfrmFirmwareUpload::SetupBootloader()
{
    if (WiFiMode()) {
        QxBootload1->SetUseBRENVIK_WIFI(true);
        // An empty std::function throws when called, so without an installed source an empty
        // address and port are used.
        const std::pair<std::string, std::string> address
            = gDeviceAddress ? gDeviceAddress() : std::pair<std::string, std::string> {};
        QxBootload1->SetRemoteIP(address.first);
        QxBootload1->SetRemotePort(address.second);
    } else {
        QxBootload1->SetComPort(cbComPort->Text());
        QxBootload1->SetBaudrate("115200");
    }
    QxBootload1->SetUseSoftRST(true);
    QxBootload1->SetSoftRSTCommand("AT+RST?");
    QxBootload1->SetUseCRafterSoftRST(true);
    QxBootload1->SetHwRstDTR(false);
    QxBootload1->SetHwRstRTS(false);
    QxBootload1->SetWiFiActive(WiFiMode());
}

// Without a link in WiFi mode the first click only connects; the upload needs another click once
// the link is up. HardwarePathWindow hands out StartUpload itself for a repeat, so that does not
// pass through here.
void TfrmFirmwareUpload::btnUploadClick()
{
    if (WiFiMode() && !QxBootload1->WiFiActive()) {
        btnWiFiClick();
        return;
    }
    if (rbM328p->Checked()) {
        MessageBox("Firmware for ATmega328P DEMO - not ready yet", " INFORMACJA", MB_OK | MB_ICONINFORMATION);
        return;
    }
    StartUpload();
}

// Gives all four levels and both ends of their gradients one colour, so the colour shows the phase
// of the work and does not change as the bar fills.
void TfrmFirmwareUpload::SetProgressColor(TColor Color)
{
    pbarUpload->SetLevel0Color(Color);
    pbarUpload->SetLevel0ColorTo(Color);
    pbarUpload->SetLevel1Color(Color);
    pbarUpload->SetLevel1ColorTo(Color);
    pbarUpload->SetLevel2Color(Color);
    pbarUpload->SetLevel2ColorTo(Color);
    pbarUpload->SetLevel3Color(Color);
    pbarUpload->SetLevel3ColorTo(Color);
    pbarUpload->Repaint();
}

void TfrmFirmwareUpload::Log(const std::string& line)
{
    Memo3->AddLine(line);
}

void TfrmFirmwareUpload::ShowStep(const std::string& step)
{
    lbUploadStat1->SetCaption(step);
    Log(step);
}

void TfrmFirmwareUpload::StartUpload()
{
    SetupBootloader();
    Memo3->Clear();
    // Set before UploadFirmware, because the handlers of the events that follow use it to tell an
    // upload from other actions, and FUploadEnd counts an upload as running only while it is set.
    FAction = _upload;
    FUploadEnd.Started();
    Screen().SetCursor(crHourGlass);
    SetProgressColor(ProgressPrepareColor);
    pbarUpload->SetPosition(10);
    lbUploadStat1->SetCaption("COM disconnected");
    Log("Serial port disconnected");
    lbUploadStat1->SetCaption("prepare upload");
    // What this upload goes through: a serial port kept from a service session is not it.
    Log("prepare upload " + UploadLineName());
    UploadFirmware();
}

void TfrmFirmwareUpload::UploadFirmware()
{
    // Stays disabled until the outcome is known. It is enabled again by QxBootload1UploadOK, by an
    // error in QxBootload1Status, by the failed-check branches of QxBootload1ActionEnd, or by the
    // hardware path through HandBack. A new way for an upload to end must lead to one of these.
    btnUpload->SetEnabled(false);
    pbarUpload->SetPosition(0);
    Screen().SetCursor(crHourGlass);
    TbxStoredItem* item = bxStorage1->ItemByName(SelectedImageName());
    const std::string image = item ? QxBootload1->StreamToString(&item->AsStream()) : std::string();
    // Set anew for every upload, since the chip may have changed since the last one and only the
    // ATmega1284P uses this header.
    QxBootload1->SetOwnerHeader(rbM1284p->Checked() ? "!,*,&,256,0x1FC00" : "");
    QxBootload1->SetWsadBIN(image);
    QxBootload1->SetWsadHEX("");
    QxBootload1->UploadBIN();
}

// Divides preparing from writing. FUploadEnd is told before the display changes, since from here
// on a broken upload concerns firmware already being written.
void TfrmFirmwareUpload::QxBootload1UploadStart(int)
{
    FUploadEnd.WriteStarted();
    lbUploadStat1->SetCaption("uploading...");
    Log("uploading...");
    SetProgressColor(ProgressUploadColor);
}

void TfrmFirmwareUpload::QxBootload1UploadProgress(const std::string&, int Progress)
{
    pbarUpload->SetPosition(Progress);
}

void TfrmFirmwareUpload::QxBootload1UploadOK()
{
    Screen().SetCursor(crDefault);
    btnUpload->SetEnabled(true);
}

void TfrmFirmwareUpload::QxBootload1InfoBLS(const TBLSINFO& InfoBLS, TMBaction mbAction, bool& StopBadTarget)
{
    const bool upload = mbAction == _upload;
    // Noted before the chip is compared: a reply from the wrong chip still proves that a
    // bootloader is there.
    FUploadEnd.NoteBootloaderSeen();
    if (LowerCase(InfoBLS.Microcontroller) == SelectedChip()) {
        if (upload)
            Log("upload ready");
        return;
    }
    if (upload)
        Log("upload - ready");
    // Tells the component to stop at this target. With ATmega1284P selected, a reported
    // "atmega644p" differs from "atmega1284p", so the action is refused and the message names
    // "ATmega644P". A blank name is refused too, but without a message, as there is nothing to
    // name.
    StopBadTarget = true;
    if (!Trim(InfoBLS.Microcontroller).empty())
        MessageBox("Bad target microcontroller: " + ChipDisplayName(InfoBLS.Microcontroller), " BŁĄD !",
            MB_OK | MB_ICONERROR);
}

void TfrmFirmwareUpload::QxBootload1Status(const std::string& Description, int Error)
{
    if (Error == 0)
        return;
    // Both the code and the text must match. The same code with another description is treated as
    // an ordinary error, logged during an upload and followed by enabling the button.
    const bool noResponse
        = Error == blstatus::NoResponse && Description.find("no response from BLS") != std::string::npos;
    // A port that cannot be opened is only reported: it says nothing about the bootloader. A bad
    // information reply comes from a bootloader that prompted: no programmer is the remedy.
    if (Error == blstatus::SessionNotEnded)
        FUploadEnd.SessionNotEnded(); // said at the action's end
    else if (!noResponse && FAction == _upload)
        Log("err#" + std::to_string(Error) + " " + Description);
    if (Error == blstatus::BadPageSize || Error == blstatus::SessionNotEnded)
        FUploadEnd.NoteBootloaderSeen();
    // A silent bootloader is left to QxBootload1ActionEnd, which decides between an error, a
    // pending close and the hardware path. Enabling the button here would allow a new upload
    // before that decision.
    if (noResponse)
        return;
    Screen().SetCursor(crDefault);
    // A tool the hardware path started holds the chip: its end hands "UPLOAD" back.
    if (!QxAvrDude1->Running())
        btnUpload->SetEnabled(true);
}

void TfrmFirmwareUpload::QxBootload1ActionEnd(TMBaction action, int status)
{
    if (action == _check_bls && status < 0) {
        Screen().SetCursor(crDefault);
        // Kept in a local because FAction is cleared on the next line, while the branch below
        // still needs to know whether an upload was under way.
        const bool upload = FAction == _upload;
        FAction = _none;
        ShowStep("BLS error");
        // A bootloader that has answered before is present, so the hardware path is not offered;
        // the status says instead that its session was not ended.
        if (upload && FUploadEnd.BootloaderSeenBefore()) {
            ShowStep(kSessionNotEndedStatus);
            btnUpload->SetEnabled(true);
        } else if (FUploadEnd.ClosePending()) {
            // The program is closing: no question on top of the close's, no programmer run cut short;
            // the log outlives the window.
            Log(FirmwareWindowTexts::NoProgrammerWhileClosingText);
            LogWarning(
                FirmwareWindowTexts::ProgramLogLine(FirmwareWindowTexts::NoProgrammerWhileClosingText));
            btnUpload->SetEnabled(true);
        } else {
            ProgramBootloaderHW();
        }
    } else if (action == _upload && status == 0) {
        FAction = _none;
        FUploadEnd.Succeeded();
        ShowStep("Upload OK");
    } else if (action == _upload && status < 0 && FAction == _upload) {
        Screen().SetCursor(crDefault);
        FAction = _none;
        FUploadEnd.ShowFailed(FUploadEnd.Stopping());
    }
    // Reached after every action, whichever branch ran, so a close that waited goes on only after
    // the result has been shown. An early return above would leave that close hanging.
    FUploadEnd.CloseAfterEnd();
}

// Removes the first entry that contains name, not only an exact match. An empty name is contained
// in every string and would remove the first programmer, so callers must not pass one. The loop
// ends after the deletion because the indexes have shifted.
void TfrmFirmwareUpload::RemoveProgrammer(const std::string& name)
{
    for (int i = 0; i < ProgrammerList->Count(); ++i) {
        if ((*ProgrammerList)[i].find(name) != std::string::npos) {
            ProgrammerList->Delete(i);
            break;
        }
    }
    CopyProgrammersToCombo();
    if (ComboBox3->ItemCount() == 0)
        ComboBox3->Repaint();
    lbProgCNT->SetCaption(std::to_string(ProgrammerList->Count()));
}

// Compares what is attached with what is listed and changes the list only when they differ, so
// repeated notices add no duplicates. The USBasp entry goes to the front: with "BRV-FT232R"
// already listed it becomes entry 0, and the combo box selects it.
void TfrmFirmwareUpload::QxUsbDetector1UsbDetect(
    const std::string& UsbName, const std::string&, const std::string&, int inout)
{
    if (!ProgrammerList)
        return;
    const bool usbAsp = LowerCase(UsbName).find("usbasp") != std::string::npos;
    if (usbAsp && inout == 1) {
        Log(UsbName + " - connected");
        LastUsbAspName = UsbName;
    }
    // Presence follows the devices attached now, whichever came or went: with two USBasps one
    // leaving keeps the entry, and a device the notice does not name still counts.
    const bool attached = QxUsbDetector1->UsbAspAttached();
    const bool listed = ProgrammerList->IndexOf(TQxUsbDetector::UsbAspName) >= 0;
    if (attached && !listed) {
        if (ProgrammerList->Empty())
            ProgrammerList->Add(TQxUsbDetector::UsbAspName);
        else
            ProgrammerList->Insert(0, TQxUsbDetector::UsbAspName);
        CopyProgrammersToCombo();
    } else if (!attached && listed) {
        RemoveProgrammer(TQxUsbDetector::UsbAspName);
    }
    // With two attached, the one that leaves takes no programmer away: said when the last goes.
    if (usbAsp && inout != 1 && !attached)
        Log(UsbName + " - disconnected");
    ComboBox3->Repaint();
    lbProgCNT->SetCaption(std::to_string(ProgrammerList->Count()));
}

void TfrmFirmwareUpload::QxFT232aDetectUSB(const TFTBrenvikDefListFlags& BrenvikFTList, int DevCount)
{
    if (!ProgrammerList)
        return;
    // The board is usable once the host has given it a tty; "COM?" marks a port not known yet.
    const int count = std::clamp(DevCount, 0, kFTListSize);
    const auto end = BrenvikFTList.begin() + count;
    const bool found = std::any_of(BrenvikFTList.begin(), end,
        [](const TRFTBrenvikDefListFlags& e) { return !e.ComPort.empty() && e.ComPort != kFTUnknownPort; });
    if (found) {
        FT232Label = BoardProgrammerName;
        // Removed before it is added, because detection can report the same board again; without
        // this the list would gain a second entry. Added at the end, the board stays behind a
        // USBasp.
        RemoveProgrammer(FT232Label);
        ProgrammerList->Add(FT232Label);
        lbProgCNT->SetCaption(std::to_string(ProgrammerList->Count()));
        CopyProgrammersToCombo();
    } else if (!FT232Label.empty()) {
        RemoveProgrammer(FT232Label);
    }
    ComboBox3->Repaint();
}

// Refills the combo box from ProgrammerList and selects the first entry, or none (-1) when the
// list is empty. Each refill therefore resets an earlier choice, and the list order decides the
// default programmer.
void TfrmFirmwareUpload::CopyProgrammersToCombo()
{
    std::vector<std::string> items;
    for (int i = 0; i < ProgrammerList->Count(); ++i)
        items.push_back((*ProgrammerList)[i]);
    ComboBox3->SetItems(items);
    ComboBox3->SetItemIndex(items.empty() ? -1 : 0);
}

void TfrmFirmwareUpload::ProgramBootloaderHW()
{
    FHardwarePath->Program();
}

// Packs the access the hardware path needs into callbacks, so it does not have to know this form.
// They capture this and read the controls when called, not when built, so the chip and programmer
// are those selected at that moment. They must not be called after the form is gone.
TProgrammerPathWindow TfrmFirmwareUpload::HardwarePathWindow()
{
    TProgrammerPathWindow window;
    window.ProgrammerListed = [this] { return ComboBox3->ItemCount() > 0; };
    window.ChosenProgrammer = [this] { return ComboBox3->Text(); };
    window.Chip = [this] { return SelectedChip(); };
    window.BootloaderName = [this] { return SelectedBootloaderName(); };
    window.StatusLine = [this](const std::string& text) { lbUploadStat1->SetCaption(text); };
    window.AddLogLine = [this](const std::string& line) { Log(line); };
    window.ReplaceLog = [this](const std::string& line) { Memo3->SetText(line); };
    window.HandBack = [this] {
        Screen().SetCursor(crDefault);
        btnUpload->SetEnabled(true);
    };
    // While asking, the bar runs as an endless animation without a position. The false call
    // reverses these four settings but leaves the idle colour, which stays until ShowWriting or a
    // new upload sets another.
    window.ShowAsking = [this](bool asking) {
        if (asking)
            SetProgressColor(ProgressIdleColor);
        pbarUpload->SetInfinite(asking);
        pbarUpload->SetAnimated(asking);
        pbarUpload->SetShowPosition(!asking);
        pbarUpload->SetStacked(!asking);
    };
    window.ShowWriting = [this] { SetProgressColor(ProgressProgrammerColor); };
    window.ShowToolProgress = [this](int progress) { pbarUpload->SetPosition(progress); };
    window.ShowCancel = [this](bool shown) { btnCancelTool->SetVisible(shown); };
    window.UploadAgain = [this] { StartUpload(); };
    return window;
}
