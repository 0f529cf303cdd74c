/*
 * Builds the picker window in code and carries the chosen row over to the main window. A
 * double-click and the watched keys both end in ListView1DblClick, which fills Form1's address
 * fields, stores the values through QxFormSR1 and then switches Form1's UDP link off and on. Form1
 * is used there without a check, so it must exist before a row can be chosen.
 */
#include "app/frmWiFiListU.h"

#include "app/AppPictures.h"
#include "app/AppTexts.h"
#include "app/Unit1.h"
#include "components/device/QxFormSR.h"
#include "components/device/QxUDPS.h"
#include "firmware/frmFirmwareUploadU.h"
#include "platform/canvas/Bitmap.h"
#include "platform/canvas/Font.h"
#include "platform/canvas/ImageList.h"
#include "platform/forms/KeyWatch.h"
#include "ui/controls/DizWiiProgressBar.h"

using namespace plat;

TfrmWiFiList* frmWiFiList = nullptr;

namespace {
// Shared by the label, the progress blocks and, after a choice, the module name in the main
// window.
constexpr TColor SearchColor = 0xFF8000;
}

TfrmWiFiList::TfrmWiFiList(TComponent* AOwner)
    : TForm(AOwner)
{
    BeginLoading();
    // The name is part of the registry key under which QxFormSR1 keeps this window's place, so it
    // is set before that component is made, and changing it loses the saved place.
    SetName("frmWiFiList");
    SetCaption("WIFI List");
    Font().SetName("Tahoma");
    Font().SetHeight(-11);
    SetClientSize(434, 266);
    // Fixed width of 450 and minimum height of 230, less the frame.
    SetConstraints(434, 191, 434, 0);
    SetBorderIcons(TBorderIcons { true, false, false });

    Label1 = new TLabel(this);
    Label1->SetParent(this);
    Label1->SetBounds(8, 8, 418, 130);
    Label1->SetAlignment(TAlignment::taCenter);
    Label1->SetWordWrap(true);
    Label1->Font().SetHeight(-48);
    Label1->Font().SetColor(SearchColor);

    pbar = new TDizWiiProgressBar(this);
    pbar->SetParent(this);
    // Centred in the client width: (434 - 36) / 2 = 199.
    pbar->SetBounds(199, 160, 36, 36);
    pbar->Appearance()->SetBlockColor(SearchColor);
    pbar->Appearance()->SetBlockBorderColorActive(SearchColor);
    pbar->SetPadding(4);
    pbar->SetEnabled(false); // its steps wake the program: only while searching

    ListView1 = new TListView(this);
    ListView1->SetParent(this);
    ListView1->SetVisible(false);
    ListView1->SetColor(0xF4FFFF);
    ListView1->Font().SetName("Consolas");
    ListView1->Font().SetHeight(-13);
    ListView1->SetColumns({ { "IP address", 120 }, { "Port", 60 },
        { "Name", 154, TAlignment::taRightJustify }, { "Baud", 96, TAlignment::taRightJustify, true } });
    ModuleImages = new TCustomImageList(this);
    ModuleImages->SetName("ModuleImages");
    ModuleImages->SetSize(16, 16);
    TBitmap icon;
    icon.LoadFromBytes(WiFiModuleIconPng());
    ModuleImages->Add(icon);
    ListView1->SetSmallImages(ModuleImages);
    ListView1->OnDblClick = [this](TObject*) { ListView1DblClick(); };

    QxFormSR1 = new TQxFormSR(this);
    QxFormSR1->SetName("QxFormSR1");
    FKeys = std::make_unique<TKeyWatch>(
        [this](const TKeyWatchInfo& Key, bool& Handled) { KeyPressed(Key, Handled); });
    EndLoading();
}

TfrmWiFiList::~TfrmWiFiList()
{
    // The watch's callback captures this window, so it goes before anything else is torn down.
    FKeys.reset();
    // The main window may still hear from a search while the program ends (another window's end can run
    // the loop): it finds no list window rather than a freed one.
    if (frmWiFiList == this)
        frmWiFiList = nullptr;
}

void TfrmWiFiList::ListView1DblClick()
{
    const int row = ListView1->SelectedIndex();
    if (ListView1->ItemCount() == 0 || row < 0)
        return;
    // While the firmware window reports WiFi active, the choice is dropped without a message;
    // going on would switch the UDP link off underneath it.
    if (frmFirmwareUpload && frmFirmwareUpload->WiFiActive())
        return;
    // Sub-items are counted after the caption: the caption is the IP address, 0 is the port and 1
    // is the name.
    const std::string name = ListView1->SubItem(row, 1);
    Form1->edIP->SetText(ListView1->ItemCaption(row));
    Form1->edPort->SetText(ListView1->SubItem(row, 0));
    Form1->ShowModuleName(name);
    Form1->lbIpName->Font().SetColor(SearchColor);
    Form1->lbIpName->Font().SetStyle(TFontStyles { TFontStyle::fsBold });
    QxFormSR1->SaveRegINI(app_texts::RegIpAddr, Form1->edIP->Text());
    QxFormSR1->SaveRegINI(app_texts::RegPort, Form1->edPort->Text());
    QxFormSR1->SaveRegINI(app_texts::RegIpName, name);
    // The restart comes after the fields hold the new address, and Timer2 is enabled while the
    // link is down.
    Form1->QxUDPS1->SetUDPActive(false);
    Form1->Timer2->SetEnabled(true);
    Form1->QxUDPS1->SetUDPActive(true);
}

void TfrmWiFiList::KeyPressed(const TKeyWatchInfo& Key, bool& Handled)
{
    // Key releases, keys of other windows and combinations such as Shift+Return pass through with
    // Handled untouched.
    if (!Key.Down || Key.Window != this || Key.Shift != TShiftState {})
        return;
    if (Key.Key == VK_ESCAPE) {
        Handled = true;
        Close();
        return;
    }
    // The list's own Space would only select the row again, and its Return does nothing.
    if ((Key.Key == VK_RETURN || Key.Key == VK_SPACE) && ListView1->Visible() && ListView1->Focused()
        && ListView1->SelectedIndex() >= 0) {
        // The key counts as handled even when ListView1DblClick then ignores the choice.
        Handled = true;
        ListView1DblClick();
    }
}

// Changes the indicator alone: the label and the list keep their state, so a caller with rows to
// show must make ListView1 visible itself.
void TfrmWiFiList::ShowSearching(bool Searching)
{
    pbar->SetVisible(Searching);
    pbar->SetEnabled(Searching);
}
