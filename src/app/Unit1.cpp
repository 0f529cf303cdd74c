/*
 * Builds the main window and joins it to the clock's UDP link, the module search, the firmware tab
 * and the update check. Button and slider handlers pass their command text to SendCommand, which
 * refuses it while the firmware tab holds the clock. Replies come back through FromClock and
 * HandlePacket to ApplyState, which fills the controls without sending anything. Timer2 asks for
 * the clock's state each second until a report arrives, and a change of the address starts it
 * again. The texts and widgets also hold state: status panel 0 is read back to decide which notice
 * stands, and Timer1's tag mutes the brightness slider.
 */
#include "app/Unit1.h"

#include "app/AppPictures.h"
#include "app/AppTexts.h"
#include "app/ClockProtocol.h"
#include "app/LinkPortRetry.h"
#include "app/MainButtonLooks.h"
#include "app/frmWiFiListU.h"
#include "components/device/QxFormSR.h"
#include "components/device/QxTools.h"
#include "components/device/QxUDPS.h"
#include "firmware/QxBootLoad.h"
#include "firmware/frmFirmwareUploadU.h"
#include "netupdate/NUpdate.h"
#include "netupdate/NUpdate/NuStartNotice.h"
#include "netupdate/NUpdate/NuStatusLog.h"
#include "netupdate/NUpdateLanguagesU.h"
#include "netupdate/NUpdateWiz.h"
#include "platform/canvas/Font.h"
#include "platform/classes/Log.h"
#include "platform/classes/SysUtils.h"
#include "platform/classes/Utf8.h"
#include "platform/forms/Application.h"
#include "platform/forms/DateTimeFormat.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Messages.h"
#include "platform/forms/TerminationSignal.h"
#include "platform/net/UDPBlockSocket.h"
#include "platform/win/RegistryStore.h"
#include "ui/controls/DizGlassButton.h"
#include "ui/controls/DizOfficeStatusBar.h"
#include "ui/controls/DizWiiProgressBar.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

using namespace plat;
namespace cp = clock_protocol;
namespace at = app_texts;
using cp::GconfField;

// Read by the device-address source that the constructor registers, which answers with two empty
// strings while this is null.
TForm1* Form1 = nullptr;

namespace {

// Colours are 0xBBGGRR: this one is cyan, shown once a state report has arrived, and LampError is
// red.
constexpr TColor LampActive = 0xFFFF00;
// Panel 0 is built with this width and gets it back from ShowLinkState when a longer notice goes.
constexpr int kLinkPanelWidth = 85;
constexpr TColor LampError = 0x0000FF;

// Full saturation and value, as the sample panels show a hue: 128 gives 0xFFFE00.
TColor hueColor(int hue)
{
    return static_cast<TColor>(cp::HsvToColor(hue, 255, 255));
}

TLabel* label(TForm* owner, TControl* parent, const std::string& caption, int left, int top, int width = 60)
{
    auto* l = Place<TLabel>(owner, parent, left, top, width, 14);
    l->SetCaption(caption);
    return l;
}

// The magnifier's keyboard side: a place in the tab order around the picture, where Enter or Space
// starts the search and a dotted frame shows the focus.
class TSearchKey : public TCustomControl {
public:
    explicit TSearchKey(TComponent* AOwner)
        : TCustomControl(AOwner)
    {
        SetTabStop(true);
        SetAccessibleButton(true);
    }
    std::function<void()> OnPress;

protected:
    void KeyDown(unsigned short& Key, TShiftState Shift) override
    {
        // With a modifier held, or with no handler set, the key goes on to the base class as
        // usual.
        if ((Key == VK_RETURN || Key == VK_SPACE) && Shift == TShiftState {} && OnPress) {
            // A zeroed key counts as used, so nothing after this acts on the same key press.
            Key = 0;
            OnPress();
            return;
        }
        TCustomControl::KeyDown(Key, Shift);
    }
    void Paint() override
    {
        // The lens's dark ring needs a light ground of its own: on a dark palette's panel it vanishes.
        TCanvas& c = *Canvas();
        c.Brush()->SetColor(clWhite);
        c.Pen()->SetColor(0xC0C0C0);
        c.RoundRect(1, 1, Width() - 1, Height() - 1, 8, 8);
        // The frame is drawn from the focus state, which is why DoEnter and DoExit both ask for a
        // repaint.
        if (Focused())
            c.DrawFocusRect(TRect { 0, 0, Width(), Height() });
    }
    void DoEnter() override
    {
        Invalidate();
        TCustomControl::DoEnter();
    }
    void DoExit() override
    {
        Invalidate();
        TCustomControl::DoExit();
    }
};

// Dereferences every field it names, so it may run only after the header, the settings panels and
// all tabs are built.
void nameFieldsForAssistiveTechnology(TForm1& f)
{
    // The fields' labels stand beside them, not tied to them: a screen reader gets the name here.
    const std::pair<TControl*, const char*> names[]
        = { { f.edIP, "IP address" }, { f.edPort, "Port" }, { f.SearchKey, "Search WiFi" },
              { f.TrackBar1, "Brightness" }, { f.edHH, "Alarm hour" }, { f.edMM, "Alarm minute" },
              { f.cbSnoozeCnt, "Snooze count" }, { f.cbSnoozeTime, "Snooze time" }, { f.sbHsv, "Colour hue" },
              { f.sbSpeed, "Scroll speed" }, { f.edTEXT, "Text" }, { f.sbHsvTXT, "Text hue" } };
    for (const auto& [control, name] : names)
        control->SetAccessibleName(name);
}

} // namespace

// Creates the parts in the order in which they need each other: link, retry helper and timers
// first, then the controls whose handlers use them. Nothing is bound or sent here; FormCreate
// opens the link and FormShow starts the update check.
TForm1::TForm1(TComponent* AOwner)
    : TForm(AOwner)
{
    BeginLoading();
    SetName("Form1");
    SetCaption("Tessaly");
    Font().SetName("Tahoma");
    Font().SetHeight(-11);
    SetClientSize(533, 481);
    // Fixed width, minimum height (the window's 549 x 520 less its frame: sizes here are the client area).
    SetConstraints(533, 481, 533, 0);

    QxUDPS1 = new TQxUDPS(this);
    QxUDPS1->SetName("QxUDPS1");
    QxUDPS1->SetUDPRxPort("8899");
    QxUDPS1->SetUDPTxPort("8899");
    // The clock's reset command is recognised only with the CR behind it, so a different line end
    // here would leave "AT+RST?" unanswered.
    QxUDPS1->SetUDPLineEndTx("CR");
    QxUDPS1->SetUDPLineEndRx("");
    QxUDPS1->SetUDPRxTimeout(100);
    // Packets whose sender is not the address the commands went to are dropped here, before any
    // parsing.
    QxUDPS1->OnGetPacketUDP = [this](TObject*, const std::string& packet, const std::string&,
                                  const std::string& peerIP, const std::string& peerPort, std::string&) {
        if (FromClock(peerIP, peerPort))
            HandlePacket(packet);
    };
    QxUDPS1->OnUDPStatus = [this](TObject*, bool active, int error, const std::string& desc) {
        QxUDPS1UDPStatus(active, error, desc);
    };
    // Needed before BuildHeader's handlers can run: every change of the address or port calls its
    // TryNow.
    LinkRetry = new TLinkPortRetry(this, QxUDPS1);

    QxFormSR1 = new TQxFormSR(this);
    QxFormSR1->SetName("QxFormSR1");

    QxBootload1 = new TQxBootload(this);
    QxBootload1->SetName("QxBootload1");
    // The same text as the RST button sends.
    QxBootload1->SetSoftRSTCommand("AT+RST?");
    QxBootload1->OnStatus = [this](TObject*, const std::string& description, int error) {
        QxBootload1Status(description, error);
    };
    QxBootload1->OnGetWiFiList = [this](TObject*, const std::vector<TWIFIitem>& list, int count) {
        QxBootload1GetWiFiList(list, count);
    };

    // Gathers the brightness slider's moves: the first move starts it, and its tick sends the
    // position reached by then, so a drag sends about one command per 50 ms at most.
    Timer1 = new TTimer(this);
    Timer1->SetInterval(50);
    Timer1->SetEnabled(false);
    Timer1->SetOnTimer([this](TObject*) { Timer1Timer(); });
    // Polls the clock for its state. HandlePacket stops it when a report arrives; FormCreate and
    // an edited address start it.
    Timer2 = new TTimer(this);
    Timer2->SetInterval(1000);
    Timer2->SetOnTimer([this](TObject*) { Timer2Timer(); });
    // Takes the "Matrix BUSY" message away one second after the last busy reply.
    Timer3 = new TTimer(this);
    Timer3->SetInterval(1000);
    Timer3->SetEnabled(false);
    Timer3->SetOnTimer([this](TObject*) { Timer3Timer(); });

    BuildHeader();
    BuildSettingsPanels();
    // The status bar has to exist before the first command goes out, because SendCommand reads the
    // text of its panel 0.
    BuildStatusBar();

    PageControl1 = Place<TPageControl>(this, this, 0, 185, 533, 271);
    PageControl1->SetAnchors(akLeft | akTop | akRight | akBottom);
    PageControl1->SetTabSize(100, 25);
    auto sheet = [this](const char* name, const char* caption) {
        auto* s = new TTabSheet(this);
        s->SetName(name);
        s->SetCaption(caption);
        s->SetPageControl(PageControl1);
        return s;
    };
    Alarm = sheet("Alarm", "Alarm");
    TabSheet2 = sheet("TabSheet2", "Colors");
    TabSheet3 = sheet("TabSheet3", "Other");
    TabSheet1 = sheet("TabSheet1", "Text");
    TabSheet4 = sheet("TabSheet4", "Firmware");
    PageControl1->OnChange = [this](TObject*) { PageControl1Change(); };
    BuildAlarmTab();
    BuildColorsTab();
    BuildOtherTab();
    BuildTextTab();
    // Comes after the last tab, since the helper touches fields from all of them.
    nameFieldsForAssistiveTechnology(*this);

    OnCreate = [this](TObject*) { FormCreate(); };
    OnShow = [this](TObject*) { FormShow(); };
    OnClose = [this](TObject*, TCloseAction&) { FormClose(); };
    OnCloseQuery = [this](TObject*, bool& CanClose) { FormCloseQuery(CanClose); };
    BuildUpdate();
    // The firmware window uploads to the bridge module at the address shown here.
    SetDeviceAddressSource([] {
        // Goes through the global pointer and captures nothing, so a call while there is no main
        // window gets an empty address. The texts are read at each call, so the upload uses what
        // the fields hold at that moment.
        return Form1 ? std::make_pair(Form1->edIP->Text(), Form1->edPort->Text())
                     : std::pair<std::string, std::string> {};
    });
    EndLoading();
}

TForm1::~TForm1()
{
    // The handler set in BuildStatusBar captures this window and writes to its status bar; it must
    // be gone before the window is.
    RegistryStore::SetSaveFailureHandler({});
    // The update check reports from its worker into this window: end it while the window is still whole.
    delete NetUpdate1;
}

void TForm1::BuildHeader()
{
    auto* banner = Place<TPanel>(this, this, 0, 0, 533, 72);
    banner->SetBevelOuter(TBevelCut::bvNone);
    banner->SetColor(0x5A3A1E);
    banner->SetAnchors(akLeft | akTop | akRight);
    auto* title = label(this, banner, "Tessaly", 12, 10, 300);
    title->SetHeight(40);
    title->Font().SetName("Tahoma");
    title->Font().SetHeight(-28);
    title->Font().SetStyle(TFontStyles { TFontStyle::fsBold });
    title->Font().SetColor(clWhite);
    lbVer = label(this, banner, "version: ", 233, 52, 292);
    lbVer->SetAlignment(TAlignment::taRightJustify);
    lbVer->Font().SetStyle(TFontStyles { TFontStyle::fsBold });
    lbVer->Font().SetColor(clWhite);

    auto* separator = Place<TPanel>(this, this, 0, 72, 533, 1);
    separator->SetBevelOuter(TBevelCut::bvNone);
    separator->SetColor(clGray);

    auto* address = Place<TPanel>(this, this, 0, 73, 533, 56);
    address->SetBevelOuter(TBevelCut::bvNone);
    // The link lamp: navy at rest or with the link off, red after a link error, cyan once the
    // clock has reported its state.
    pnlSrv = Place<TPanel>(this, address, 4, 4, 10, 10);
    pnlSrv->SetBevelOuter(TBevelCut::bvNone);
    pnlSrv->SetColor(clNavy);
    // As wide as the address field below it: a long module name stops short of "Port".
    lbIpName = label(this, address, "IP address", 56, 6, 104);
    lbIpName->SetEllipsisPosition(TEllipsisPosition::epEndEllipsis);
    lbIpName->ShowHint = true;
    edIP = Place<TEdit>(this, address, 56, 22, 104, 21);
    label(this, address, "Port", 166, 6, 50);
    edPort = Place<TEdit>(this, address, 166, 22, 48, 21);
    // Switching the timer off and on starts its second anew, so the state query goes out about a
    // second after the last keystroke rather than for each half-typed address. It also brings back
    // the polling that an earlier report had ended.
    edIP->OnChange = [this](TObject*) {
        Timer2->SetEnabled(false);
        Timer2->SetEnabled(true);
        LinkRetry->TryNow();
    };
    // Both fields share one handler, since either one changes where commands go and whose packets
    // are accepted.
    edPort->OnChange = edIP->OnChange;
    // After the address in the tab order: the window still opens with the address to type.
    auto* searchKey = Place<TSearchKey>(this, address, 18, 14, 32, 32);
    searchKey->OnPress = [this] { imgLupaClick(); };
    SearchKey = searchKey;
    imgLupa = Place<TImage>(this, searchKey, 2, 2, 28, 28);
    imgLupa->LoadFromBytes(SearchIconPng());
    imgLupa->SetHint(" Search WiFi ");
    imgLupa->ShowHint = true;
    imgLupa->SetCursor(crHandPoint);
    // Moves the picture one pixel down and right while the button is held, to look pressed;
    // OnMouseUp takes the same pixel back, so the two must stay equal and opposite.
    imgLupa->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) {
        imgLupa->SetBounds(imgLupa->Left() + 1, imgLupa->Top() + 1, imgLupa->Width(), imgLupa->Height());
    };
    imgLupa->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) {
        imgLupa->SetBounds(imgLupa->Left() - 1, imgLupa->Top() - 1, imgLupa->Width(), imgLupa->Height());
    };
    imgLupa->OnClick = [this](TObject*) { imgLupaClick(); };
    Label9 = label(this, address, "", 4, 40, 40);
    Label9->SetVisible(false);

    DizGlassButton1 = MakeButton(address, "GET DATA", 220, 12);
    DizGlassButton1->OnClick = [this](TObject*) {
        LinkRetry->TryNow(); // the query waits for the bind in the link's queue
        SendCommand(cp::StateQuery);
    };
    DizGlassButton2 = MakeButton(address, "PC time SYNC", 305, 12);
    DizGlassButton2->OnClick = [this](TObject*) {
        int year, month, day, hour, minute, second, ms;
        const TDateTime now = Now();
        DecodeDateTime(now, year, month, day, hour, minute, second, ms);
        // Formatting the pattern ":" yields the separator itself. Only its first character goes
        // into the command, and an empty result falls back to ':'.
        const std::string timeSeparator = FormatDateTime(":", now); // the user's time separator
        SendCommand(cp::TimeCommand(
            year, month, day, hour, minute, second, timeSeparator.empty() ? ':' : timeSeparator[0]));
    };
    DizGlassButton6 = MakeButton(address, "NTP SYNC", 414, 12);
    DizGlassButton6->OnClick = [this](TObject*) { SendCommand("AT+NTP"); };
    DizGlassButton3 = MakeButton(address, "RST", 493, 12);
    DizGlassButton3->OnClick = [this](TObject*) { SendCommand("AT+RST?"); };
}

void TForm1::BuildSettingsPanels()
{
    auto* brightness = Place<TPanel>(this, this, 0, 129, 266, 56);
    brightness->SetBevelOuter(TBevelCut::bvLowered);
    cbxAbri = Place<TCheckBox>(this, brightness, 8, 4, 200, 17);
    cbxAbri->SetCaption("Auto Brightness");
    // Runs for the user's clicks. ApplyState sets the box silently, as otherwise each report would
    // send the setting straight back to the clock.
    cbxAbri->OnClick = [this](TObject*) {
        SendCommand(cbxAbri->Checked() ? "AT+ABRI=1" : "AT+ABRI=0");
        // The slider has no say while the clock sets its own brightness.
        TrackBar1->SetEnabled(!cbxAbri->Checked());
    };
    TrackBar1 = Place<TTrackBar>(this, brightness, 4, 24, 258, 28);
    TrackBar1->SetMin(1);
    TrackBar1->SetMax(255);
    TrackBar1->SetFrequency(16);
    TrackBar1->SetPosition(1);
    TrackBar1->OnChange = [this](TObject*) {
        // A tag of 1 means that ApplyState is moving the slider to the clock's own value, which
        // must not be sent back.
        if (Timer1->Tag != 1)
            Timer1->SetEnabled(true); // already running: the 50 ms period goes on
    };

    auto* rainbow = Place<TPanel>(this, this, 266, 129, 267, 56);
    rainbow->SetBevelOuter(TBevelCut::bvLowered);
    rainbow->SetAnchors(akLeft | akTop | akRight);
    cbxRainbow = Place<TCheckBox>(this, rainbow, 8, 8, 200, 17);
    cbxRainbow->SetCaption("Rainbow Clock");
    cbxRainbow->OnClick
        = [this](TObject*) { SendCommand(cbxRainbow->Checked() ? "AT+RAINBOW=1" : "AT+RAINBOW=0"); };
    cbxRainbowDate = Place<TCheckBox>(this, rainbow, 8, 30, 200, 17);
    cbxRainbowDate->SetCaption("Rainbow Date");
    cbxRainbowDate->OnClick
        = [this](TObject*) { SendCommand(cbxRainbowDate->Checked() ? "AT+DRAIN=1" : "AT+DRAIN=0"); };
}

void TForm1::BuildAlarmTab()
{
    label(this, Alarm, "Alarm time (HH : MM)", 16, 16, 160);
    edHH = Place<TEdit>(this, Alarm, 16, 34, 40, 21);
    label(this, Alarm, ":", 60, 37, 8);
    edMM = Place<TEdit>(this, Alarm, 70, 34, 40, 21);
    cbxAlarmOn = Place<TCheckBox>(this, Alarm, 16, 66, 200, 17);
    cbxAlarmOn->SetCaption("Enabled / disabled");
    label(this, Alarm, "Snooze count", 200, 16, 120);
    cbSnoozeCnt = Place<TComboBox>(this, Alarm, 200, 34, 90, 21);
    cbSnoozeCnt->SetStyle(TComboBoxStyle::csDropDownList);
    // These texts are matched letter for letter against StateReport::SnoozeCountItem, and
    // SaveAlarmCommand reads the number before the 'x'; a new item has to keep that form.
    cbSnoozeCnt->SetItems({ "1x", "2x", "3x", "4x", "5x", "6x", "7x", "8x" });
    // Index 4 is "5x", the same value that StateReport assumes for a count it cannot read.
    cbSnoozeCnt->SetItemIndex(4);
    label(this, Alarm, "Snooze time", 310, 16, 120);
    cbSnoozeTime = Place<TComboBox>(this, Alarm, 310, 34, 90, 21);
    cbSnoozeTime->SetStyle(TComboBoxStyle::csDropDownList);
    // The number before the blank is what SaveAlarmCommand turns into seconds, so "10 min" is sent
    // as 600. The form must also match StateReport::SnoozeTimeItem.
    cbSnoozeTime->SetItems({ "2 min", "3 min", "4 min", "5 min", "6 min", "7 min", "8 min", "9 min", "10 min",
        "15 min", "20 min", "30 min" });
    // Index 3 is "5 min", which matches the report's fallback of 300 seconds.
    cbSnoozeTime->SetItemIndex(3);
    DizGlassButton9 = MakeButton(Alarm, "SAVE", 420, 92);
    DizGlassButton9->OnClick = [this](TObject*) {
        // Checked before anything is sent: SaveAlarmCommand puts the two texts into the command as
        // they are, so a comma or a letter would shift or spoil its fields.
        if (!cp::ValidAlarmTime(edHH->Text(), edMM->Text())) {
            ShowAppMessageBox("Alarm time must be an hour 0-23 and a minute 0-59.", Caption(), MB_ICONERROR);
            return;
        }
        // The check above ignores blanks around the numbers, so they are cut here before they
        // reach the command.
        SendCommand(cp::SaveAlarmCommand(cbxAlarmOn->Checked(), Trim(edHH->Text()), Trim(edMM->Text()),
            cbSnoozeCnt->Text(), cbSnoozeTime->Text()));
    };
}

void TForm1::BuildColorsTab()
{
    const char* captions[] = { "Time", "Colon", "Sec bar", "Temp", "Celsius", "Date" };
    // The order is that of cp::Element, because the loop index becomes the hue's place in
    // ElementHues and, through CheckedElement, the index in "AT+COLORS=". The captions above
    // follow the same order.
    TRadioButton** buttons[] = { &rbTime, &rbColon, &rbSecBar, &rbTemp, &rbCelsius, &rbDate };
    // Three buttons to a row: i = 4 gives column 1 and row 1, so left 106 and top 38.
    for (int i = 0; i < cp::ElementCount; ++i) {
        *buttons[i] = Place<TRadioButton>(this, TabSheet2, 16 + (i % 3) * 90, 14 + (i / 3) * 24, 86, 17);
        (*buttons[i])->SetCaption(captions[i]);
        (*buttons[i])->OnClick = [this, i](TObject*) {
            // Picking an element shows the hue last known for it and drops a slider position that
            // was not sent.
            CurrentHue = ElementHues[static_cast<size_t>(i)];
            ShowColorHue(CurrentHue);
        };
    }
    rbTime->SetChecked(true);
    sbHsv = Place<TScrollBar>(this, TabSheet2, 16, 70, 380, 17);
    sbHsv->SetMax(360);
    // Set before OnChange is attached, so building the tab does not run the handler.
    sbHsv->SetPosition(180);
    sbHsv->OnChange = [this](TObject*) {
        // Only the sample and CurrentHue follow the slider; the clock gets the hue when "Set
        // color" is clicked, and ElementHues changes only with the clock's next report.
        CurrentHue = cp::SliderToHue(sbHsv->Position());
        pnlHsvColor->SetColor(hueColor(CurrentHue));
    };
    pnlHsvColor = Place<TPanel>(this, TabSheet2, 404, 62, 100, 32);
    pnlHsvColor->SetColor(clRed);
    DizGlassButton4 = MakeButton(TabSheet2, "Set color", 16, 110);
    DizGlassButton4->OnClick
        = [this](TObject*) { SendCommand(cp::ColorsCommand(CheckedElement(), CurrentHue)); };
    DizGlassButton5 = MakeButton(TabSheet2, "Default colors", 99, 110);
    DizGlassButton5->OnClick = [this](TObject*) { SendCommand("AT+COLRST"); };
}

void TForm1::BuildOtherTab()
{
    label(this, TabSheet3, "Scroll speed", 16, 14, 120);
    sbSpeed = Place<TScrollBar>(this, TabSheet3, 16, 32, 300, 17);
    // The slider's ends are the lowest and highest scroll time this window can send, 30 and 140
    // ms.
    sbSpeed->SetMin(30);
    sbSpeed->SetMax(140);
    sbSpeed->SetPageSize(5);
    sbSpeed->SetPosition(140);
    lbSpeed = label(this, TabSheet3, "50 ms", 324, 34, 60);
    sbSpeed->OnChange = [this](TObject*) { lbSpeed->SetCaption(IntToStr(sbSpeed->Position()) + " ms"); };
    DizGlassButton7 = MakeButton(TabSheet3, "SAVE SPEED", 410, 16);
    DizGlassButton7->OnClick = [this](TObject*) { SendCommand("AT+SPEED=" + IntToStr(sbSpeed->Position())); };

    cbxTimeVoice = Place<TCheckBox>(this, TabSheet3, 16, 80, 200, 17);
    cbxTimeVoice->SetCaption("Use voice for clock");
    auto* modes = Place<TPanel>(this, TabSheet3, 16, 100, 300, 70);
    modes->SetBevelOuter(TBevelCut::bvNone);
    rbEveryMin = Place<TRadioButton>(this, modes, 16, 2, 200, 17);
    rbEveryMin->SetCaption("Every minute");
    rbEvery15min = Place<TRadioButton>(this, modes, 16, 24, 200, 17);
    rbEvery15min->SetCaption("Every 15 min");
    rbEveryHour = Place<TRadioButton>(this, modes, 16, 46, 200, 17);
    rbEveryHour->SetCaption("Every hour");
    // Ticking the box proposes "Every 15 min" so that a mode is chosen at once; unticking clears
    // all three. Nothing is sent until "SAVE Voice" is clicked.
    cbxTimeVoice->OnClick = [this](TObject*) {
        if (cbxTimeVoice->Checked()) {
            rbEvery15min->SetChecked(true);
        } else {
            rbEveryMin->SetChecked(false);
            rbEvery15min->SetChecked(false);
            rbEveryHour->SetChecked(false);
        }
    };
    DizGlassButton10 = MakeButton(TabSheet3, "SAVE Voice", 410, 104);
    DizGlassButton10->OnClick = [this](TObject*) {
        // The mode stays 0, voice off, when the box is not ticked, whatever the radio buttons
        // show. With the box ticked it starts at -1 and a checked button replaces it with 1, 2 or
        // 3.
        int mode = 0;
        if (cbxTimeVoice->Checked()) {
            mode = -1;
            if (rbEveryMin->Checked())
                mode = 1;
            if (rbEvery15min->Checked())
                mode = 2;
            if (rbEveryHour->Checked())
                mode = 3;
        }
        // The one command of this window that asks for the client-side send; the others take the
        // default.
        SendCommand(cp::TimeVoiceCommand(mode), true);
    };
}

void TForm1::BuildTextTab()
{
    label(this, TabSheet1, "Text", 16, 14, 120);
    edTEXT = Place<TEdit>(this, TabSheet1, 16, 32, 490, 21);
    edTEXT->SetText("przyk\u0142adowy tekst");
    sbHsvTXT = Place<TScrollBar>(this, TabSheet1, 16, 70, 380, 17);
    sbHsvTXT->SetMax(360);
    sbHsvTXT->SetPosition(180);
    pnlHsvTXT = Place<TPanel>(this, TabSheet1, 404, 62, 100, 32);
    pnlHsvTXT->SetColor(clRed);
    // As on the colour tab, the slider changes only the stored hue and the sample; the hue travels
    // with the next text.
    sbHsvTXT->OnChange = [this](TObject*) {
        TextHue = cp::SliderToHue(sbHsvTXT->Position());
        pnlHsvTXT->SetColor(hueColor(TextHue));
    };
    DizGlassButton8 = MakeButton(TabSheet1, "SEND TEXT", 16, 110);
    DizGlassButton8->OnClick = [this](TObject*) {
        SendCommand(cp::TextCommand(TextHue, edTEXT->Text()));
        // The message belonged to an earlier text; a new busy reply brings it back.
        lberrorTXT->SetVisible(false);
    };
    lberrorTXT = label(this, TabSheet1, "Matrix BUSY, try again", 130, 118, 250);
    lberrorTXT->Font().SetColor(clRed);
    lberrorTXT->Font().SetStyle(TFontStyles { TFontStyle::fsBold });
    lberrorTXT->SetVisible(false);
}

// The caption is also the key into the look table, which supplies size, colours and font. Renaming
// a button therefore means changing the table as well.
TDizGlassButton* TForm1::MakeButton(TControl* parent, const std::string& caption, int left, int top)
{
    const TGlassButtonLook* look = FindMainWindowButtonLook(caption);
    // A caption without an entry throws while the window is being built, so a mismatch shows at
    // the first start instead of as an odd-looking button.
    if (!look)
        throw Exception("no stored look for the button " + caption);
    auto* button = Place<TDizGlassButton>(this, parent, left, top, look->width, look->height);
    ApplyGlassButtonLook(*button, *look);
    button->SetCursor(crHandPoint);
    return button;
}

// The one way from this window's controls and timers to the clock, so the check for the firmware
// tab stands here once. The address is read from the fields at each call. A refused command is
// dropped, not queued.
void TForm1::SendCommand(const std::string& command, bool fromClientPort)
{
    // The bridge answers whoever sent last: a command now would take the bootloader's page requests
    // from the Firmware tab's upload.
    if (FirmwareHoldsClock()) {
        // Replaces the link state until a later command goes out or the link's state changes.
        ShowLinkState(at::CommandNotSent);
        return;
    }
    // The notice is out of date once a command can go again. The link counts as disconnected
    // because only a state report proves otherwise.
    if (StatusBar1->Panels().Items(0)->Text() == at::CommandNotSent)
        ShowLinkState(at::LinkDisconnected); // until the clock answers this one
    if (fromClientPort)
        QxUDPS1->UDPClientSendTo(edIP->Text(), edPort->Text(), command);
    else
        QxUDPS1->UDPServerSendTo(edIP->Text(), edPort->Text(), command);
}

// Loads the stored address before opening the link, so that the first state query, a second later,
// has somewhere to go.
void TForm1::FormCreate()
{
    // Setting the text may run the field's change handler; its TryNow does nothing yet, as the
    // retry helper waits only after PortTaken.
    edIP->SetText(QxFormSR1->ReadRegINI(at::RegIpAddr, ""));
    edPort->SetText(QxFormSR1->ReadRegINI(at::RegPort, ""));
    ShowModuleName(QxFormSR1->ReadRegINI(at::RegIpName, "IP address"));
    // 128 is also what the text slider's starting position gives: 180 is 127.5 on the hue scale
    // and the half goes to the even number.
    TextHue = 128;
    pnlHsvTXT->SetColor(hueColor(128));
    Timer2->SetEnabled(true);
    PageControl1->SetActivePageIndex(0);
    // The link is switched off while its local address and port are set, then opened once with
    // both in place.
    QxUDPS1->SetUDPActive(false);
    QxUDPS1->SetUDPLocalIP(ListenAddress(QxUDPS1->pcIP()));
    QxUDPS1->SetUDPRxPort("8899");
    QxUDPS1->SetUDPActive(true);
    const std::string version = GetAppVersionText(true);
    lbVer->SetCaption("version: " + version);
    SetCaption("Tessaly  ver: " + version);
}

std::string TForm1::ListenAddress(const std::string& pcIP)
{
    // Without an adapter that has a gateway pcIP is empty or an error text; binding that would lose
    // every reply, while all addresses still reach a clock on the module's own access point.
    return IsDottedIPv4(pcIP) ? pcIP : "0.0.0.0";
}

void TForm1::FormShow()
{
    // The colour tab starts from the middle hue at each showing, until a report or a click on an
    // element brings another.
    CurrentHue = 128;
    pnlHsvColor->SetColor(hueColor(128));
    // Posted rather than called, so the check begins from the message loop after this handler has
    // returned. Showing the window again posts again, and CheckForUpdate ignores the repeat.
    PostMessage(Handle(), WM_USER + 100, 0, 0);
}

// Sets up the update component, its wizard and the message that starts the check. No transfer
// begins here; that waits for CheckForUpdate.
void TForm1::BuildUpdate()
{
    NetUpdate1 = new TNetUpdate(this);
    NetUpdate1->SetName("NetUpdate1");
    NetUpdate1->Agent = "TNetUpdate";
    NetUpdate1->ApplyPatch = true;
    NetUpdate1->Signature = "NetUpdate";
    NetUpdate1->TempDirectory = ".";
    NetUpdate1->DateFormat = "dd/mm/yyyy";
    NetUpdate1->DateSeparator = "/";
    NetUpdate1->TimeFormat = "hh:nn";
    NetUpdate1->TimeSeparator = ":";
    // Only the control file is fetched; no information is posted.
    NetUpdate1->PostUpdateInfo().Enabled = false;
    NetUpdate1->SetLogFileName(UpdateLogFileName());
    NetUpdate1->OnAppRestart = [this](TObject*, bool& Allow) { NetUpdate1AppRestart(Allow); };
    // Errors of the update go to the program's log; without a listener the component would show an
    // error box at every start without a reachable server.
    NetUpdate1->OnStatus = [this](TObject*, const std::string& Text, int, int ErrCode) {
        // This status marks the control file as read. UpdateLogLine uses the flag to word a length
        // fault, and UpdateCheckDone uses it to tell "current" from "failed", so it must be set
        // before the line below is built.
        if (Text.rfind(NuStatusText(926), 0) == 0)
            FControlFileRead = true;
        const std::string line
            = UpdateLogLine(Text, ErrCode, FControlFileRead, FUpdateErrorLogged, NetUpdate1->LengthFault());
        if (!line.empty()) {
            // Remembers that a cause has been logged, which keeps UpdateLogLine from adding "not a
            // control file" to a fetch that had already failed.
            FUpdateErrorLogged = true;
            LogWarning("tessaly: update: " + line);
        }
    };
    // Closing the window during the check ends its transfer.
    NetUpdate1->OnProgressCancel = [this](TObject*, bool& Cancel) { Cancel = Cancel || FCloseAfterCheck; };
    NetUpdateWizardEnglish1 = new TNetUpdateWizardEnglish(this);
    NetUpdateWizardEnglish1->SetName("NetUpdateWizardEnglish1");
    NetUpdateWizardPolish1 = new TNetUpdateWizardPolish(this);
    NetUpdateWizardPolish1->SetName("NetUpdateWizardPolish1");
    NetUpdateWizard1 = new TNetUpdateWizard(this);
    NetUpdateWizard1->SetName("NetUpdateWizard1");
    NetUpdateWizard1->AutoStart = true;
    NetUpdateWizard1->Caption = "Tessaly update";
    NetUpdateWizard1->SetLanguage(NetUpdateWizardEnglish1);
    NetUpdateWizard1->SetNetUpdate(NetUpdate1);
    NetUpdateWizard1->Font().SetName("Tahoma");
    NetUpdateWizard1->Font().SetHeight(-11);
    NetUpdateWizard1->Font().SetStyle(TFontStyles {});
    // Pairs with the message that FormShow posts; the number must be the same in both places.
    SetMessageHandler(WM_USER + 100, [this](TMessage&) { CheckForUpdate(); });
}

// Chooses the log line for one status of the update, or an empty text for a status that is not
// worth logging. The two special statuses are tested first, so they are worded here even when they
// carry no error code; any other status is logged as it stands when its code is not 0.
std::string UpdateLogLine(
    const std::string& Text, int ErrCode, bool ControlFileRead, bool ErrorLogged, TNuLengthFault LengthFault)
{
    // A status text may hold placeholders that are filled in by the time it arrives, so only the
    // part before the first '%' is compared; a text without one is compared whole.
    const auto starts = [&Text](int Id) {
        const std::string status = NuStatusText(Id);
        return Text.rfind(status.substr(0, status.find('%')), 0) == 0;
    };
    // Once the control file has been read, this status concerns a later transfer and falls through
    // to the plain rule at the end.
    if (!ControlFileRead && starts(908))
        return LengthFault == TNuLengthFault::TooLarge ? at::ControlFileTooLarge : at::ControlFileCut;
    // Fetched, but no control file: unless the fetch failed (said already), it said nothing else.
    if (starts(925) && !ErrorLogged)
        return at::NotAControlFile;
    return ErrCode != 0 ? Text : std::string();
}

namespace {

// What the start found out about an interrupted update, kept until CheckForUpdate has told the
// user.
TNuSwapRecovery gStartRecovery;

} // namespace

// Has to be called before the window's update check runs; the check reads the value once and then
// clears it.
void SetStartRecovery(const TNuSwapRecovery& Recovery)
{
    gStartRecovery = Recovery;
}

// The environment variable replaces the built-in address when it is set and not empty.
std::string TForm1::UpdateControlURL()
{
    const char* url = std::getenv("TESSALY_UPDATE_URL");
    return url && *url ? url : "https://update.tessaly.example/tessaly.ini";
}

// Builds the path below the user's state directory and creates the directory on the way. With HOME
// at /home/user and no XDG_STATE_HOME the result is /home/user/.local/state/tessaly/update.log.
std::string TForm1::UpdateLogFileName()
{
    const char* state = std::getenv("XDG_STATE_HOME");
    const char* home = std::getenv("HOME");
    // XDG_STATE_HOME counts only as an absolute path, as its specification asks; without HOME the
    // path starts at the current directory.
    const std::string base
        = state && *state == '/' ? state : std::string(home ? home : ".") + "/.local/state";
    std::error_code ec;
    // The error code keeps a failure from throwing. The path is returned all the same, so a
    // directory that cannot be made does not stop the program's start.
    std::filesystem::create_directories(base + "/tessaly", ec);
    return base + "/tessaly/update.log";
}

// Escapes the version character by character and drops line ends: "2<b>&" becomes "2&lt;b&gt;&&".
std::string TForm1::UpdateNotice(const std::string& Version)
{
    // The version comes from the server's control file: shown as text, so that it can neither add
    // a link to the panel nor hide the notice.
    std::string text;
    for (char c : Version) {
        if (c == '<')
            text += "&lt;";
        else if (c == '>')
            text += "&gt;";
        else if (c == '&')
            text += "&&"; // a single one would underline the next character
        else if (c != '\r' && c != '\n')
            text += c;
    }
    // A blue dark enough for 4.5:1 on every row of the dark button panel's gradient, its lower ones too.
    return "<FONT color=\"#0a1f99\"><B><blink>Click && get update: ver." + text + "</blink></B></font>";
}

void TForm1::ShowUpdateNotice(const std::string& Version)
{
    TDizOfficeStatusPanel* panel = StatusBar1->Panels().Items(2);
    // The style is switched to HTML before the marked-up text is set, so the tags are read as
    // markup.
    panel->SetStyle(TDizOfficeStatusPanelStyle::psHTML);
    panel->SetText(UpdateNotice(Version));
    panel->SetAppearanceStyle(TPanelAppearanceStyle::psDark);
    panel->SetButton(true);
}

// Runs once per program start. It first reports what the last update left behind, then starts the
// check on a worker; the result arrives in UpdateCheckDone.
void TForm1::CheckForUpdate()
{
    if (FUpdateChecked)
        return;
    // Set before the message box below, so a second message that arrives while the box is open
    // finds the work already taken.
    FUpdateChecked = true;
    // An update cut short that this start finished, either way, and one that the restarter started
    // again had to put back: said once.
    if (const std::string told = NuStartNotice(gStartRecovery, "tessaly: update: "); !told.empty())
        ShowAppMessageBox(told, NetUpdateWizard1->Caption, MB_ICONWARNING);
    // Cleared only after the notice has been made from it.
    gStartRecovery = TNuSwapRecovery();
    NetUpdate1->URL = UpdateControlURL();
    // All three flags are set before the worker starts, because its status reports and a close of
    // the window read them from then on.
    FControlFileRead = false;
    FUpdateErrorLogged = false;
    FUpdateChecking = true;
    // On the component's worker: a look-up or a connect that takes long holds neither the window
    // nor the clock's poll.
    NetUpdate1->NewVersionAvailableThreaded(
        false, [this](bool Available, const std::string& Failure) { UpdateCheckDone(Available, Failure); });
}

// Ends the check: logs a failure, shows the result in status panel 2 and carries out a close that
// had to wait for the worker.
void TForm1::UpdateCheckDone(bool Available, const std::string& Failure)
{
    // Cleared first, because the Close below comes back through FormCloseQuery, which refuses
    // while a check is marked as running.
    FUpdateChecking = false;
    if (!Failure.empty())
        LogWarning("tessaly: update: " + Failure);
    UpdateAvailable = Available;
    NewVersionText = NetUpdate1->FNewVersionInfo;
    if (UpdateAvailable)
        ShowUpdateNotice(NewVersionText);
    else // only a control file that was read and announces nothing newer means "current"
        StatusBar1->Panels().Items(2)->SetText(FControlFileRead ? kUpdateCurrent : kUpdateFailed);
    if (FCloseAfterCheck)
        Close();
}

// Puts the close off while an upload or the update check is busy. Each of them calls Close again
// when it ends, so this handler can run several times for one click, the upload being asked first
// each time.
void TForm1::FormCloseQuery(bool& CanClose)
{
    // An upload asks first whether to stop it (a termination signal stops it without asking); the
    // close comes again at the upload's end.
    if (frmFirmwareUpload && frmFirmwareUpload->CloseWaitsForUpload([this] { Close(); }, !EndingOnSignal())) {
        CanClose = false;
        return;
    }
    if (!FUpdateChecking)
        return;
    // Set before the cancel, since OnProgressCancel reads the flag to stop the transfer and
    // UpdateCheckDone reads it to close the window.
    FCloseAfterCheck = true;
    NetUpdate1->CancelCheck();
    CanClose = false;
}

void TForm1::StatusBar1PanelClick(int PanelIndex)
{
    // Before an update has been announced, a click on this panel does nothing.
    if (PanelIndex == 2 && UpdateAvailable)
        NetUpdateWizard1->Execute(true);
}

void TForm1::NetUpdate1AppRestart(bool& Allow)
{
    // The hand-over ends the program without its close handlers: save what they save first.
    FormClose();
    QxFormSR1->SavePos();
    Allow = true;
}

// Stores only the address and port. It is also called for a restart by the updater, so anything
// that must outlast the program belongs here rather than in another close handler.
void TForm1::FormClose()
{
    QxFormSR1->SaveRegINI(at::RegIpAddr, edIP->Text());
    QxFormSR1->SaveRegINI(at::RegPort, edPort->Text());
}

// Puts the firmware window into its tab at the first change of page, whichever page that is. Later
// changes find it there and return, so its state is left alone.
void TForm1::PageControl1Change()
{
    TForm* firmware = frmFirmwareUpload;
    if (!firmware || firmware->Parent() == TabSheet4)
        return;
    firmware->SetParent(TabSheet4);
    firmware->SetAlign(TAlign::alClient);
    firmware->Show();
}

// False while there is no firmware window, so commands are free to go then.
bool TForm1::FirmwareHoldsClock() const
{
    return frmFirmwareUpload && frmFirmwareUpload->HoldsClock();
}

void TForm1::Timer1Timer()
{
    // Returns with the timer still running, so it looks again every 50 ms and sends the slider's
    // latest position once the clock is free. Going on would lose the value in SendCommand and
    // show "Not sent" for it.
    if (FirmwareHoldsClock())
        return;
    // One tick, one command: the slider's next move starts the timer again.
    Timer1->SetEnabled(false);
    SendCommand("AT+BRI=" + IntToStr(TrackBar1->Position()));
}

void TForm1::Timer2Timer()
{
    // Skips this poll without stopping the timer. Without the test, SendCommand would put up its
    // "Not sent" notice every second of an upload, though the user gave no command.
    if (FirmwareHoldsClock())
        return;
    Timer2->SetInterval(1000);
    // The timer stays on, so the query is repeated each second until HandlePacket sees a state
    // report.
    SendCommand(cp::StateQuery);
}

void TForm1::Timer3Timer()
{
    Timer3->SetEnabled(false);
    lberrorTXT->SetVisible(false);
}

// Opens the picker in its waiting look and starts the search. It ends in QxBootload1GetWiFiList
// with a result or in QxBootload1Status with a failure, and both undo what is set up here.
void TForm1::imgLupaClick()
{
    if (!frmWiFiList)
        return; // the program is ending
    if (frmFirmwareUpload && frmFirmwareUpload->QxBootload1->WiFiActive())
        frmFirmwareUpload->QxBootload1->SetWiFiActive(false); // frees the bridge module for the search
    frmWiFiList->ShowSearching(true);
    frmWiFiList->ListView1->SetVisible(false);
    frmWiFiList->ListView1->SetAlign(TAlign::alClient);
    frmWiFiList->Label1->Font().SetColor(0xFF8000);
    frmWiFiList->Label1->SetCaption("WiFi searching\r\nwait...");
    frmWiFiList->Show();
    Screen().SetCursor(crHourGlass);
    // Set before the search starts, because QxBootload1Status ignores failures while the flag is
    // off, including one reported during the call itself.
    FWiFiSearching = true;
    QxBootload1->GetWiFiModulesList();
}

void TForm1::QxBootload1GetWiFiList(const std::vector<TWIFIitem>& list, int count)
{
    // The flag and the cursor are put back before the picker is tested, so a search that ends with
    // no picker left does not keep the hourglass.
    FWiFiSearching = false;
    Screen().SetCursor(crDefault);
    if (!frmWiFiList)
        return; // the program is ending
    frmWiFiList->ShowSearching(false);
    // Rows of an earlier search go first; otherwise the same modules would be listed again.
    frmWiFiList->ListView1->Clear();
    // Held by both the reported count and the list's real size, so a count that is too high cannot
    // read past the end.
    for (int i = 0; i < count && i < static_cast<int>(list.size()); ++i) {
        const TWIFIitem& item = list[static_cast<size_t>(i)];
        // The modules' own words: one line each, nothing that steers the list or the label.
        frmWiFiList->ListView1->AddItem(SingleLineText(item.IP),
            { SingleLineText(item.Port), SingleLineText(item.Name), SingleLineText(item.Baudrate) }, 0);
    }
    frmWiFiList->ListView1->SetVisible(true);
    // Hidden while the picker came up, the list had no focus: the keys go to it from its first row.
    if (frmWiFiList->ListView1->ItemCount() > 0)
        frmWiFiList->ListView1->SetSelectedIndex(0);
    frmWiFiList->ListView1->SetFocus();
}

bool TForm1::SearchFailed(int Error)
{
    // Busy means an earlier search still runs and will answer; any other failure ends this one.
    return Error != 0 && Error != blstatus::Busy;
}

void TForm1::QxBootload1Status(const std::string&, int Error)
{
    Screen().SetCursor(crDefault);
    // Status reports also come outside a search, or say only that an earlier one still runs.
    // Neither may replace the picker's waiting text with a failure.
    if (!FWiFiSearching || !SearchFailed(Error))
        return;
    FWiFiSearching = false;
    if (!frmWiFiList)
        return; // the program is ending
    frmWiFiList->Label1->Font().SetColor(clRed);
    frmWiFiList->Label1->SetCaption("WiFi\r\nnot found !");
    frmWiFiList->ShowSearching(false);
}

// Handles three cases: an error, the link opened, and the link switched off. The lamp, panel 0 and
// the retry helper are changed together here, so they agree with each other.
void TForm1::QxUDPS1UDPStatus(bool Active, int Error, const std::string&)
{
    if (Error != 0) {
        pnlSrv->SetColor(LampError);
        // Without its port the link hears no clock: say why instead of leaving the fields empty.
        if (!Active && IsAddressInUse(Error)) {
            ShowLinkState(at::LinkPortInUse);
            // Starts the tries every three seconds. A try that fails comes back to this line,
            // which leaves the timer on.
            LinkRetry->PortTaken();
        }
    } else if (Active) {
        LinkRetry->Stop();
        Label9->SetCaption("active");
        // Only the port notice is replaced. In other cases the panel and lamp stay as they are,
        // since an open port does not yet mean that the clock answers.
        if (StatusBar1->Panels().Items(0)->Text() == at::LinkPortInUse) {
            // The port is the link's now: the window looks as after a start with the port free.
            ShowLinkState(at::LinkDisconnected);
            pnlSrv->SetColor(clNavy);
        }
    } else {
        LinkRetry->Stop();
        Label9->SetCaption("OFF");
        pnlSrv->SetColor(clNavy);
        pnlSrv->SetCaption("");
        ShowLinkState(at::LinkDisconnected);
    }
}

// The text set here also serves as the stored state: SendCommand and QxUDPS1UDPStatus compare it
// with the texts in AppTexts.h. A reworded copy elsewhere would break those tests.
void TForm1::ShowLinkState(const std::string& Text)
{
    TDizOfficeStatusPanel* panel = StatusBar1->Panels().Items(0);
    panel->SetText(Text);
    // A notice is a sentence: the panel takes its width while it stands.
    const bool notice = Text != at::LinkConnected && Text != at::LinkDisconnected;
    // Turned off again for "connected" and "disconnected", which then get the fixed width back
    // below.
    panel->SetAutoSize(notice);
    if (!notice)
        panel->SetWidth(kLinkPanelWidth);
}

void TForm1::ShowModuleName(const std::string& Name)
{
    // Also read back from the settings file, which anyone may have edited.
    const std::string shown = SingleLineText(Name);
    lbIpName->SetCaption(shown);
    lbIpName->SetHint(shown); // whole, where the label shows it cut short
}

// Compares sender address and port as one text with the target the link has used for the fields'
// current values. If that target is empty, no packet is accepted.
bool TForm1::FromClock(const std::string& peerIP, const std::string& peerPort) const
{
    // Any host on the network can send to the link's port; only the clock's answers may fill the
    // window. Its address is where the link sent the commands, a name resolved as it was then.
    const std::string clock = QxUDPS1->SentTo(edIP->Text(), edPort->Text());
    return !clock.empty() && clock == peerIP + ":" + peerPort;
}

// Sorts one reply from the clock. A busy or temperature reply leaves the link state alone; only a
// state report marks the clock as connected and ends the polling.
void TForm1::HandlePacket(const std::string& packet)
{
    const cp::Reply reply = cp::ParseReply(packet);
    if (reply.busy) {
        lberrorTXT->SetVisible(true);
        // Off and on again, so that a second busy reply keeps the message for a full second more.
        Timer3->SetEnabled(false);
        Timer3->SetEnabled(true);
    }
    if (reply.temperature)
        ShowTemperature(*reply.temperature);
    if (!reply.state)
        return;
    ShowLinkState(at::LinkConnected);
    // The clock has answered, so polling ends; editing the address or port starts it again.
    Timer2->SetEnabled(false);
    pnlSrv->SetColor(LampActive);
    ApplyState(*reply.state);
}

void TForm1::ApplyState(const cp::StateReport& s)
{
    // Only the fields the reply carries change the window; nothing is sent back to the clock.
    if (s.Has(GconfField::AutoBrightness)) {
        // Set without the click handler, which would send the command and also enable or disable
        // the slider; the line below does the second part here.
        SetCheckedSilently(cbxAbri, s.On(GconfField::AutoBrightness));
        TrackBar1->SetEnabled(!cbxAbri->Checked());
    }
    if (s.Has(GconfField::Brightness)) {
        // The tag mutes the slider's change handler for this one move and has to go back to 0
        // right after it, or the user's own moves would no longer be sent.
        Timer1->Tag = 1;
        // A brightness that is not a number puts the slider at 128.
        TrackBar1->SetPosition(static_cast<int>(s.Number(GconfField::Brightness, 128)));
        Timer1->Tag = 0;
    }
    if (s.Has(GconfField::RainbowClock))
        SetCheckedSilently(cbxRainbow, s.On(GconfField::RainbowClock));
    // Goes through the elements in command order and finds each one's field with HueField, because
    // the report lists the hues in another order.
    for (int e = 0; e < cp::ElementCount; ++e) {
        const GconfField field = cp::HueField(static_cast<cp::Element>(e));
        if (s.Has(field))
            ElementHues[static_cast<size_t>(e)] = s.Byte(field, 0);
    }
    if (s.Has(GconfField::RainbowDate))
        SetCheckedSilently(cbxRainbowDate, s.On(GconfField::RainbowDate));
    if (s.Has(GconfField::ScrollSpeed)) {
        sbSpeed->SetPosition(static_cast<int>(s.Number(GconfField::ScrollSpeed, 0)));
        // Set after the slider, whose change handler writes the slider's position into the same
        // label; this way the clock's own value stays, even one outside 30 to 140.
        lbSpeed->SetCaption(s.Text(GconfField::ScrollSpeed) + " ms");
    }
    if (s.Has(GconfField::AlarmHour))
        edHH->SetText(s.Text(GconfField::AlarmHour));
    if (s.Has(GconfField::AlarmMinute))
        edMM->SetText(s.Text(GconfField::AlarmMinute));
    auto select = [](TComboBox* box, const std::string& item) {
        // Stays -1 when no item matches, which leaves the box without a selection: 1500 seconds
        // gives "25 min", and the list goes from "20 min" to "30 min".
        int found = -1;
        for (int i = 0; i < box->ItemCount(); ++i)
            if (box->Item(i) == item)
                found = i;
        box->SetItemIndex(found);
    };
    if (s.Has(GconfField::SnoozeCount))
        select(cbSnoozeCnt, s.SnoozeCountItem());
    if (s.Has(GconfField::SnoozeTime))
        select(cbSnoozeTime, s.SnoozeTimeItem());
    if (s.Has(GconfField::AlarmOn))
        SetCheckedSilently(cbxAlarmOn, s.On(GconfField::AlarmOn));
    if (s.Has(GconfField::VoiceMode)) {
        const int mode = s.Byte(GconfField::VoiceMode, 0);
        if (mode != 0) {
            // Silent, because the click handler would check "Every 15 min" whatever mode the clock
            // reported.
            SetCheckedSilently(cbxTimeVoice, true);
            TRadioButton* modes[] = { rbEveryMin, rbEvery15min, rbEveryHour };
            // A mode above 3 ticks the box but has no button here, so the buttons stay as they
            // were; the test also keeps the array index within 0..2.
            if (mode >= 1 && mode <= 3)
                modes[mode - 1]->SetChecked(true);
        } else {
            SetCheckedSilently(cbxTimeVoice, false);
        }
    }
    if (s.Has(GconfField::TempSign)) {
        // A report cut off after the sign still gives a text, with the absent parts left empty.
        auto text = [&](GconfField f) { return s.Has(f) ? s.Text(f) : std::string(); };
        ShowTemperature(cp::TemperatureText(
            text(GconfField::TempSign), text(GconfField::TempWhole), text(GconfField::TempFraction)));
    }
    // Shows the chosen element's hue as now stored, so a slider position that was not sent gives
    // way to the clock's value with each report.
    CurrentHue = ElementHues[static_cast<size_t>(CheckedElement())];
    ShowColorHue(CurrentHue);
}

// The place in this array is the element index of "AT+COLORS=" and ElementHues. With no button
// checked the result is 0, the time, so it can be used as an index without a test.
int TForm1::CheckedElement() const
{
    const TRadioButton* buttons[] = { rbTime, rbColon, rbSecBar, rbTemp, rbCelsius, rbDate };
    int checked = 0;
    for (int i = 0; i < cp::ElementCount; ++i)
        if (buttons[i]->Checked())
            checked = i;
    return checked;
}

void TForm1::ShowColorHue(int hue)
{
    pnlHsvColor->SetColor(hueColor(hue));
    // Moving the slider may run its change handler, which works the hue out again; the round trip
    // keeps it: 128 goes to 181 and comes back as 128.
    sbHsv->SetPosition(cp::HueToSlider(hue));
}

// Rewrites the whole title, version included, since the caption holds both.
void TForm1::ShowTemperature(const std::string& text)
{
    TempText = text;
    SetCaption("Tessaly   [ " + TempText + " ]  ver: " + GetAppVersionText(true));
}

// Creates the three panels that the rest of the window addresses by index: 0 for the link state, 1
// for a failed settings save, 2 for the update. Their order here must not change without those
// uses.
void TForm1::BuildStatusBar()
{
    auto* styler = new TDizOfficeStatusBarOfficeStyler(this);
    styler->SetName("DizOfficeStatusBarOfficeStyler1");
    styler->SetStyle(TOfficeStatusBarStyle::psOffice2007Luna);
    StatusBar1 = new TDizOfficeStatusBar(this);
    StatusBar1->SetName("StatusBar1");
    StatusBar1->SetParent(this);
    StatusBar1->SetBounds(0, 456, 533, 25);
    StatusBar1->SetAlign(TAlign::alBottom);
    StatusBar1->SetStyler(styler);
    const int widths[] = { kLinkPanelWidth, 140, 50 };
    for (int width : widths) {
        TDizOfficeStatusPanel* panel = StatusBar1->Panels().Add();
        panel->SetWidth(width);
        panel->SetAlignment(TAlignment::taCenter);
    }
    StatusBar1->Panels().Items(0)->SetText(at::LinkDisconnected);
    // These notes belong to the hint of panel 1, not to its text.
    TStringList notes;
    notes.Add("STOP receiving file");
    StatusBar1->Panels().Items(1)->OfficeHint().SetNotes(notes);
    StatusBar1->Panels().Items(2)->SetButton(true);
    // The first settings save of the session that fails is said here once (and once on stderr);
    // the values stay in use until the program ends.
    RegistryStore::SetSaveFailureHandler(
        [this](const std::string&) { StatusBar1->Panels().Items(1)->SetText(at::SettingsNotSaved); });
    StatusBar1->OnPanelClick = [this](TObject*, int PanelIndex) { StatusBar1PanelClick(PanelIndex); };
}
