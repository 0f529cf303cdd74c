/*
 * Runs an update as a wizard whose pages are switched by code, with TNetUpdate doing the network
 * work. StartButtonClick connects and checks the version, ControlButtonClick and NewButtonClick
 * lead through what's new and the licence, ListComponents and FilesButtonClick settle the files,
 * and StartDownload fetches them and ends at the restart page. Long calls go through RunStep,
 * which counts them so that closing the window midway cancels first and closes later. With
 * FAutoRun set, the handlers press the next button themselves after a short pause. SetNetUpdate
 * must be called before the wizard starts, because the steps use FNetUpdate unchecked.
 */
#include "netupdate/NuWizForm.h"

#include "netupdate/NUpdate/NuFileReader.h"
#include "netupdate/NUpdate/TNetUpdate.h"
#include "netupdate/NuWizPicture.h"
#include "platform/canvas/Bitmap.h"
#include "platform/canvas/ShellOpen.h"
#include "platform/classes/StringList.h"
#include "platform/classes/Thread.h"
#include "platform/classes/UndoOnThrow.h"
#include "platform/forms/Application.h"
#include "platform/forms/DateTimeFormat.h"
#include "platform/forms/Dialogs.h"
#include "platform/fs/FileSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>

namespace {

constexpr int kButtonWidth = 91;
constexpr int kButtonHeight = 25;
// In milliseconds: how long PauseBriefly leaves a page on view in an unattended run.
constexpr int kPause = 350;

plat::TButton* PageButton(plat::TForm* Owner, plat::TControl* Page)
{
    return plat::Place<plat::TButton>(Owner, Page, 224, 224, kButtonWidth, kButtonHeight);
}

plat::TLabel* PageLabel(plat::TForm* Owner, plat::TControl* Page, int Left, int Top)
{
    return plat::Place<plat::TLabel>(Owner, Page, Left, Top, 305, 16);
}

plat::TMemo* TextMemo(plat::TForm* Owner, plat::TControl* Page)
{
    auto* memo = plat::Place<plat::TMemo>(Owner, Page, 0, 24, 313, 193);
    memo->SetReadOnly(true);
    memo->SetScrollBars(plat::TScrollStyle::ssBoth);
    memo->SetWordWrap(false);
    return memo;
}

// Lies on the same rectangle as the page's memo and starts hidden; the code that loads the text
// shows one of the two and hides the other.
plat::TRichEdit* TextRichEdit(plat::TForm* Owner, plat::TControl* Page)
{
    auto* edit = plat::Place<plat::TRichEdit>(Owner, Page, 0, 24, 313, 193);
    edit->SetReadOnly(true);
    edit->SetScrollBars(plat::TScrollStyle::ssBoth);
    edit->Hide();
    return edit;
}

// The memo's text from downloaded plain text (any line ends).
// The description's line breaks (CR, as the control file's "\n" became) as the label's own.
std::string LabelLines(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // The CR of a CR LF pair is dropped and its LF kept, so "a\r\nb" and "a\rb" both become
        // "a\nb". The length test keeps a CR at the very end from reading past the text.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        out += text[i] == '\r' ? '\n' : text[i];
    }
    return out;
}

// Puts a break between lines but none after the last; an empty list gives an empty string.
std::string MemoText(const plat::TStringList& Lines)
{
    std::string text;
    for (int i = 0; i < Lines.Count(); ++i)
        text += (i > 0 ? "\n" : "") + Lines[i];
    return text;
}

// Progress bars count in int. Negative values become 0 and larger ones stop at INT32_MAX, so the
// cast cannot overflow.
int BarValue(int64_t Value)
{
    return static_cast<int>(std::clamp<int64_t>(Value, 0, INT32_MAX));
}

std::string ShortDate(plat::TDateTime Value)
{
    return plat::FormatDateTime(plat::ShortDateFormat(), Value);
}

} // namespace

TWUWIZ::TWUWIZ(plat::TComponent* AOwner)
    : plat::TForm(AOwner)
{
    SetName("WUWIZ");
    SetBorderStyle(plat::TFormBorderStyle::bsDialog);
    SetClientSize(474, 284);
    Font().SetName("Verdana");
    Font().SetHeight(-12);
    // The pages lie on the shape's fixed face colour: the form's controls take the scheme that
    // colour is drawn with, whatever the desktop's palette.
    SetColor(plat::clBtnFace);
    Shape1 = plat::Place<plat::TShape>(this, this, 2, 1, 471, 281);
    Shape1->SetBrush(plat::clBtnFace);
    Billboard = plat::Place<plat::TImage>(this, this, 9, 27, 116, 201);
    Billboard->SetStretch(true);
    Billboard->LoadFromBytes(WizardBillboardPng());
    PageControl1 = plat::Place<plat::TPageControl>(this, this, 136, 8, 329, 265);
    // With the tabs hidden the user cannot jump between pages; the handlers decide the order
    // through ShowPage.
    PageControl1->SetTabsVisible(false);
    const auto page = [this](const char* Name) {
        auto* sheet = new plat::TTabSheet(this);
        sheet->SetName(Name);
        sheet->SetPageControl(PageControl1);
        return sheet;
    };
    // The creation order is not the order of the visit: TabSheet6, the download page, comes after
    // TabSheet4 and TabSheet5 in a run. Pages are picked by pointer, so this makes no difference
    // to the flow.
    TabSheet1 = page("TabSheet1");
    TabSheet2 = page("TabSheet2");
    TabSheet3 = page("TabSheet3");
    TabSheet6 = page("TabSheet6");
    TabSheet4 = page("TabSheet4");
    TabSheet5 = page("TabSheet5");
    TabSheet7 = page("TabSheet7");

    WelcomeLabel = plat::Place<plat::TLabel>(this, TabSheet1, 0, 24, 263, 28);
    WelcomeLabel->SetWordWrap(true);
    StartButton = PageButton(this, TabSheet1);
    StartButton->SetDefault(true);

    VersionInfoLabel = plat::Place<plat::TLabel>(this, TabSheet2, 0, 16, 305, 85);
    VersionInfoLabel->SetWordWrap(true);
    ControlButton = PageButton(this, TabSheet2);
    // Stays disabled until StartButtonClick has a result to act on, since the button's caption
    // decides what a click does.
    ControlButton->SetEnabled(false);

    Label1 = PageLabel(this, TabSheet3, 0, 8);
    WhatsNewMemo = TextMemo(this, TabSheet3);
    WhatsNewRichEdit = TextRichEdit(this, TabSheet3);
    NewButton = PageButton(this, TabSheet3);
    PopupMenu1 = new plat::TPopupMenu(this);
    ViewinNotepad1 = new plat::TMenuItem(this);
    ViewinNotepad1->OnClick = [this](plat::TObject* s) { ViewinNotepad1Click(s); };
    PopupMenu1->Items()->Add(ViewinNotepad1);
    WhatsNewMemo->SetPopupMenu(PopupMenu1);

    Label4 = PageLabel(this, TabSheet6, 0, 8);
    Label5 = plat::Place<plat::TLabel>(this, TabSheet6, 0, 56, 150, 16);
    FileLabel = plat::Place<plat::TLabel>(this, TabSheet6, 152, 56, 161, 16);
    FileProgress = plat::Place<plat::TProgressBar>(this, TabSheet6, 0, 80, 313, 17);
    Label6 = PageLabel(this, TabSheet6, 0, 136);
    TotalProgress = plat::Place<plat::TProgressBar>(this, TabSheet6, 0, 160, 313, 17);
    CancelButton = PageButton(this, TabSheet6);

    Label2 = PageLabel(this, TabSheet4, 0, 8);
    EULAMemo = TextMemo(this, TabSheet4);
    EULARichEdit = TextRichEdit(this, TabSheet4);
    PopupMenu2 = new plat::TPopupMenu(this);
    ViewinNotepad2 = new plat::TMenuItem(this);
    ViewinNotepad2->OnClick = [this](plat::TObject* s) { ViewinNotepad2Click(s); };
    PopupMenu2->Items()->Add(ViewinNotepad2);
    EULAMemo->SetPopupMenu(PopupMenu2);
    RAccept = plat::Place<plat::TRadioButton>(this, TabSheet4, 1, 220, 210, 17);
    RNoAccept = plat::Place<plat::TRadioButton>(this, TabSheet4, 1, 238, 210, 17);
    EULAButton = PageButton(this, TabSheet4);
    // Becomes usable when one of the radio buttons is clicked, so the licence page cannot be left
    // by this button without a choice.
    EULAButton->SetEnabled(false);

    Label3 = PageLabel(this, TabSheet5, 0, 8);
    CheckListBox1 = plat::Place<plat::TCheckListBox>(this, TabSheet5, 0, 24, 313, 193);
    FilesButton = PageButton(this, TabSheet5);

    Label7 = PageLabel(this, TabSheet7, 0, 8);
    Label8 = plat::Place<plat::TLabel>(this, TabSheet7, 0, 96, 313, 48);
    Label8->SetWordWrap(true);
    RestartButton = PageButton(this, TabSheet7);

    StartButton->OnClick = [this](plat::TObject* s) { StartButtonClick(s); };
    ControlButton->OnClick = [this](plat::TObject* s) { ControlButtonClick(s); };
    NewButton->OnClick = [this](plat::TObject* s) { NewButtonClick(s); };
    EULAButton->OnClick = [this](plat::TObject* s) { EULAButtonClick(s); };
    // Both radio buttons share one handler, which looks at their state to find out which was
    // chosen.
    RAccept->OnClick = [this](plat::TObject* s) { RAcceptClick(s); };
    RNoAccept->OnClick = [this](plat::TObject* s) { RAcceptClick(s); };
    FilesButton->OnClick = [this](plat::TObject* s) { FilesButtonClick(s); };
    CancelButton->OnClick = [this](plat::TObject* s) { CancelButtonClick(s); };
    RestartButton->OnClick = [this](plat::TObject* s) { RestartButtonClick(s); };
    OnActivate = [this](plat::TObject* s) { FormActivate(s); };
    OnCloseQuery = [this](plat::TObject* s, bool& CanClose) { FormCloseQuery(s, CanClose); };
    // Called last because it shows the first page, which must exist by then. It also clears
    // FNetUpdate, so the updater can be attached only after construction.
    FormCreate(this);
}

TWUWIZ::~TWUWIZ()
{
    MarkDestroying();
}

void TWUWIZ::SetNetUpdate(TNetUpdate* Value)
{
    FNetUpdate = Value;
    if (!FNetUpdate)
        return;
    // The updater reports progress and asks about cancelling through these two handlers. They hold
    // a pointer to the wizard, so the updater must not raise them once the wizard is gone.
    FNetUpdate->OnFileProgress = [this](plat::TObject* s, const std::string& f, int64_t p, int64_t n) {
        NetUpdateFileProgress(s, f, p, n);
    };
    FNetUpdate->OnProgressCancel = [this](plat::TObject* s, bool& c) { NetUpdateCancel(s, c); };
    FCancelled = false;
}

void TWUWIZ::FormCreate(plat::TObject*)
{
    ShowPage(TabSheet1);
    FNetUpdate = nullptr;
}

void TWUWIZ::FormActivate(plat::TObject*)
{
    if (StartButton->Enabled() && PageControl1->ActivePage() == TabSheet1)
        StartButton->SetFocus();
    // Once per showing: a message box or dialog closing activates the window again.
    if (!FAutoStart || FStarted)
        return;
    // Set before the work is queued, so a second activation that arrives before the queue runs
    // does not start the update twice.
    FStarted = true;
    // Started from the message loop, not from inside the activation itself.
    const plat::TAliveToken alive = AliveToken();
    // The token is captured by value because the form may be destroyed before the queued call
    // runs; without the test the call would use a dead object.
    plat::TThread::Queue([this, alive] {
        if (!alive)
            return;
        ShowPage(TabSheet2);
        PauseBriefly();
        // The pause handles messages, so the user may have closed the window meanwhile. The token
        // is tested first, as FClosing is itself a member of the form.
        if (alive && !FClosing)
            StartButtonClick(StartButton);
    });
}

void TWUWIZ::FormCloseQuery(plat::TObject*, bool& CanClose)
{
    // Destroying the form here would pull it from under the running call. The flag reaches the
    // updater through NetUpdateCancel, and RunStep closes the form when the outermost step
    // returns.
    if (FBusyDepth > 0) {
        // A transfer is running: it is cancelled, and the wizard closes once it has unwound.
        FCancelled = true;
        FCloseWhenIdle = true;
        CanClose = false;
        return;
    }
    // UpdateDone has already stopped the connection and set FClosing when it calls Close, so the
    // connection is not stopped a second time.
    if (FNetUpdate && !FClosing)
        FNetUpdate->StopConnection();
    FClosing = true;
    CanClose = true;
}

void TWUWIZ::UpdateDone()
{
    if (FNetUpdate)
        FNetUpdate->StopConnection();
    // Set before Close, so that handlers still waiting in PauseBriefly find out that they must not
    // go on.
    FClosing = true;
    Close();
}

// An empty list ends the whole wizard after a message, so a caller that gets false has to stop
// there.
bool TWUWIZ::CheckFileCount()
{
    if (FNetUpdate->FFileList.Count() > 0)
        return true;
    plat::MessageBox(FStrNoNewFiles, Caption(), plat::MB_OK);
    UpdateDone();
    return false;
}

// Waits while still handling messages, so clicks and even the form's destruction can happen during
// the pause. The token is therefore tested on each round, and callers check FClosing afterwards.
void TWUWIZ::PauseBriefly()
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPause);
    const plat::TAliveToken alive = AliveToken();
    while (alive && std::chrono::steady_clock::now() < until) {
        plat::ProcessMessages();
        plat::Sleep(10);
    }
}

int TWUWIZ::CaptionWidth(plat::TControl* Control)
{
    // A one-pixel bitmap is enough: it serves to get a canvas on which the control's font can
    // measure the caption.
    plat::TBitmap bitmap;
    bitmap.SetSize(1, 1);
    bitmap.Canvas()->SetFont(Control->Font());
    return bitmap.Canvas()->TextWidth(Control->Caption());
}

void TWUWIZ::PlaceFileLabel()
{
    // The file name follows the "current file" caption, however long that is in the language.
    const int left = std::max(152, CaptionWidth(Label5) + 8);
    // A caption 180 wide moves the file name to 188 and leaves it 313 - 188 = 125. Short captions
    // keep the designed 152, and the name gets at least 40 however long the caption is.
    Label5->SetWidth(left - 2);
    FileLabel->SetBounds(left, FileLabel->Top(), std::max(313 - left, 40), FileLabel->Height());
}

// Widens the button to the left, keeping its right edge in place. At 224 with width 91 the edge is
// 315; a caption 100 wide needs 116, so the button moves to 199. It does not shrink again for a
// shorter caption.
void TWUWIZ::FitButtonWidth(plat::TButton* Button)
{
    const int width = std::max(Button->Width(), CaptionWidth(Button) + 16);
    const int right = Button->Left() + Button->Width();
    Button->SetBounds(right - width, Button->Top(), width, Button->Height());
}

// Runs a step that may handle messages, and thus may see the form closed or destroyed. False means
// the wizard is gone or closing, so the caller must return without touching its members.
bool TWUWIZ::RunStep(const std::function<void()>& Step)
{
    // A count and not a flag, because steps nest: in an unattended run ShowLicence goes on to the
    // file list and the download while its own step is still open.
    ++FBusyDepth;
    const plat::TAliveToken alive = AliveToken();
    {
        // Takes the count back if the step throws; otherwise FormCloseQuery would refuse to close
        // the window from then on. On a normal return the decrement below does it.
        const plat::TUndoOnThrow undo([&] {
            if (alive)
                --FBusyDepth;
        });
        Step();
    }
    if (!alive)
        return false;
    --FBusyDepth;
    // Carries out a close that FormCloseQuery put off, once the outermost step has ended.
    if (FBusyDepth == 0 && FCloseWhenIdle) {
        UpdateDone();
        return false;
    }
    return true;
}

void TWUWIZ::StartButtonClick(plat::TObject*)
{
    plat::Screen().SetCursor(plat::crHourGlass);
    StartButton->SetEnabled(false);
    ControlButton->SetEnabled(false);
    ViewinNotepad1->Caption = FStrWhatsNewPopup;
    ViewinNotepad2->Caption = FStrLicensePopup;
    int connection = 0;
    // The step's result comes back through the captured local, since RunStep's own value only says
    // whether the wizard may go on.
    if (!RunStep([&] { connection = FNetUpdate->StartConnection(); }))
        return;
    if (connection != 0) {
        plat::Screen().SetCursor(plat::crDefault);
        UpdateDone();
        StartButton->SetEnabled(true);
        return;
    }
    plat::Screen().SetCursor(plat::crDefault);
    if (FNetUpdate->UpdateType == ftpUpdate)
        FNetUpdate->FTPConnect();
    FNetUpdate->UpdateUpdate = nuuSilent;
    int fetched = 0;
    if (!RunStep([&] { fetched = FNetUpdate->GetControlFile(); }))
        return;
    // Without a control file there is nothing to compare. The page turns into a message with an
    // exit button, and the exit caption makes ControlButtonClick end the wizard.
    if (fetched != 0) {
        ShowPage(TabSheet2);
        VersionInfoLabel->SetCaption(FStrCannotConnect + "\n" + FStrNoUpdate);
        VersionInfoLabel->SetWidth(300);
        ControlButton->SetCaption(FStrExit);
        FitButtonWidth(ControlButton);
        ControlButton->SetEnabled(true);
        ControlButton->SetFocus();
    } else {
        StartButton->SetEnabled(true);
        ShowPage(TabSheet2);
        ControlButton->SetEnabled(true);
        const int result = FNetUpdate->DoVersionCheck();
        std::string text;
        switch (result) {
        case 6: {
            // 1 January 1980 stands for an unknown date of the installed version; the line for the
            // current version is then left blank.
            const plat::TDateTime noDate = plat::EncodeDateTime(1980, 1, 1, 0, 0, 0, 0);
            const std::string current = FNetUpdate->FCurVersionDate == noDate
                ? std::string()
                : FStrCurVersion + " : " + ShortDate(FNetUpdate->FCurVersionDate);
            const plat::TDateTime date = FNetUpdate->FNewVersionDate;
            std::string newDate = ShortDate(date);
            // A date value counts days, with the time of day as its fraction. 45000.5 is noon, so
            // the time is added; 45000.0 shows the date alone.
            if (date != std::floor(date))
                newDate += " " + plat::FormatDateTime(plat::LongTimeFormat(), date);
            text = FStrNewFound + " :\n" + current + "\n" + FStrNewVersion + " : " + newDate + "\n\n"
                + LabelLines(FNetUpdate->FUpdateDescription);
            break;
        }
        case 7:
            text = FStrNoNewVersion;
            break;
        case 11:
            text = FStrNewFound + " :\n" + FStrCurVersion + " : " + FNetUpdate->FCurVersionInfo + "\n"
                + FStrNewVersion + " : " + FNetUpdate->FNewVersionInfo + "\n\n"
                + LabelLines(FNetUpdate->FUpdateDescription);
            break;
        default:
            text = FStrUCNewVersion;
            break;
        }
        VersionInfoLabel->SetCaption(text);
        VersionInfoLabel->SetWidth(300);
        // The caption is also the state that ControlButtonClick tests: result 7, no new version,
        // offers the exit, the others the update.
        ControlButton->SetCaption(result == 7 ? FStrExit : FStrGetUpdate);
        FitButtonWidth(ControlButton);
        ControlButton->SetEnabled(true);
        ControlButton->SetFocus();
    }
    // Presses the button in the failure case too, where its exit caption ends the unattended run.
    if (FAutoRun) {
        PauseBriefly();
        if (FClosing)
            return;
        ControlButtonClick(ControlButton);
    }
}

void TWUWIZ::ControlButtonClick(plat::TObject*)
{
    ControlButton->SetEnabled(false);
    // The two captions this button can carry must differ in each language, because the comparison
    // decides between leaving and updating.
    if (ControlButton->Caption() == FStrExit) {
        UpdateDone();
        return;
    }
    int actions = 0;
    if (!RunStep([&] { actions = FNetUpdate->HandleActions(); }))
        return;
    if (actions != 0) {
        UpdateDone();
        return;
    }
    std::unique_ptr<plat::TMemoryStream> whatsNew;
    if (!RunStep([&] { whatsNew = FNetUpdate->GetWhatsNewStream(); }))
        return;
    if (whatsNew && whatsNew->Size() > 0) {
        const bool rtf = TNetUpdate::IsRTFStream(*whatsNew);
        // The handler can change the lines and this value. Anything but 1 skips the page and goes
        // straight to the licence. RTF text is not passed to the handler, so it is shown as it is.
        int Res = 1;
        std::string plain;
        if (!rtf) {
            plat::TStringList lines;
            lines.SetText(NuReadAll(*whatsNew));
            if (FNetUpdate->OnDownloadedWhatsNew)
                FNetUpdate->OnDownloadedWhatsNew(FNetUpdate, lines, Res);
            // Taken after the handler has run, so that its changes to the lines reach the memo.
            plain = MemoText(lines);
        }
        if (Res == 1) {
            WhatsNewRichEdit->SetVisible(rtf);
            WhatsNewMemo->SetVisible(!rtf);
            if (rtf)
                WhatsNewRichEdit->LoadRtf(NuReadAll(*whatsNew));
            else
                WhatsNewMemo->SetText(plain);
            ShowPage(TabSheet3);
            NewButton->SetCaption(FStrNext);
            NewButton->SetEnabled(true);
            NewButton->SetFocus();
            if (FAutoRun) {
                PauseBriefly();
                if (FClosing)
                    return;
                NewButtonClick(NewButton);
            }
            return;
        }
    }
    bool licence = false;
    // True from ShowLicence means that the licence page has taken over, and its buttons carry the
    // run on from there.
    if (!RunStep([&] { licence = ShowLicence(true); }) || licence)
        return;
    if (!ListComponents(true, TRowChecks::All)) {
        if (!FClosing)
            ShowExitOnlyDonePage();
        return;
    }
    GoToComponents();
}

// Returns false when there is no licence text, and the caller goes on to the files itself.
// ControlButtonClick asks for the downloaded-licence event; NewButtonClick does not.
bool TWUWIZ::ShowLicence(bool WithEvent)
{
    auto eula = FNetUpdate->GetEULAStream();
    if (!(eula && eula->Size() > 0))
        return false;
    if (TNetUpdate::IsRTFStream(*eula)) {
        EULAMemo->Hide();
        EULARichEdit->Show();
        EULARichEdit->LoadRtf(NuReadAll(*eula));
    } else {
        plat::TStringList lines;
        lines.SetText(NuReadAll(*eula));
        if (WithEvent && FNetUpdate->OnDownloadedEULA) {
            int Res = 1;
            FNetUpdate->OnDownloadedEULA(FNetUpdate, lines, Res);
        }
        EULARichEdit->Hide();
        EULAMemo->Show();
        EULAMemo->SetText(MemoText(lines));
    }
    ShowPage(TabSheet4);
    if (FAutoRun) {
        EULAButton->SetEnabled(true);
        EULAButton->SetCaption(FStrNext);
        FitButtonWidth(EULAButton);
        PauseBriefly();
        // Still true although the wizard is closing: the page was shown, and the caller must not
        // continue.
        if (FClosing)
            return true;
        // Going on unattended means accepting.
        RAccept->SetChecked(true);
        // Runs the rest of the update inside this call, and so inside the caller's RunStep. An
        // UpdateDone on the way is held back by FormCloseQuery until that step ends.
        EULAButtonClick(EULAButton);
    }
    return true;
}

// Fills the check list from the updater's file list. After the licence page the rows follow each
// entry's preselection; on the other ways here they start checked.
bool TWUWIZ::ListComponents(bool ApplicationForEmpty, TRowChecks Checks)
{
    if (!RunStep([&] {
            FNetUpdate->GetFileDetails();
            FNetUpdate->ProcessFileDetails();
        }))
        return false;
    CheckListBox1->Clear();
    FRowEntry.clear();
    for (int i = 0; i < FNetUpdate->FFileList.Count(); ++i) {
        const TFileDescription& entry = FNetUpdate->FFileList.Items(i);
        if (entry.Hidden())
            continue;
        std::string text = entry.Description();
        if (text.empty() && ApplicationForEmpty)
            text = "Application";
        const int row = CheckListBox1->AddItem(text);
        // Hidden entries get no row, so row numbers and list indexes drift apart. With entry 1 of
        // three hidden, FRowEntry holds 0 and 2, and row 1 leads to entry 2.
        FRowEntry.push_back(i);
        // A mandatory entry is always fetched, whatever "preselect" says.
        CheckListBox1->SetChecked(row, Checks == TRowChecks::All || entry.Preselect() || entry.Mandatory());
        CheckListBox1->SetItemEnabled(row, !entry.Mandatory());
    }
    // Counts the file list and not the rows, so files that are all hidden still allow the update
    // to go on.
    return CheckFileCount();
}

void TWUWIZ::GoToComponents()
{
    // No rows although there are files means that they are hidden: there is nothing to choose, so
    // the download starts at once.
    if (CheckListBox1->Count() == 0) {
        StartDownload();
        return;
    }
    ShowPage(TabSheet5);
    FilesButton->SetCaption(FStrNext);
    FilesButton->SetEnabled(true);
    FilesButton->SetFocus();
    if (FAutoRun) {
        PauseBriefly();
        if (FClosing)
            return;
        FilesButtonClick(FilesButton);
    }
}

// The last page when no restart is due: its button reads as an exit, and RestartButtonClick then
// just closes the form.
void TWUWIZ::ShowExitOnlyDonePage()
{
    ShowPage(TabSheet7);
    RestartButton->SetCaption(FStrExit);
    FitButtonWidth(RestartButton);
    Label8->SetCaption("");
    RestartButton->SetEnabled(true);
    RestartButton->SetFocus();
}

void TWUWIZ::NewButtonClick(plat::TObject*)
{
    bool licence = false;
    if (!RunStep([&] { licence = ShowLicence(false); }) || licence)
        return;
    if (ListComponents(false, TRowChecks::All))
        GoToComponents();
}

void TWUWIZ::RAcceptClick(plat::TObject*)
{
    EULAButton->SetEnabled(true);
    // The caption tells the user what the button will do: go on after accepting, leave after
    // refusing.
    if (RAccept->Checked())
        EULAButton->SetCaption(FStrNext);
    else if (RNoAccept->Checked())
        EULAButton->SetCaption(FStrExit);
    FitButtonWidth(EULAButton);
}

void TWUWIZ::EULAButtonClick(plat::TObject*)
{
    if (RAccept->Checked()) {
        if (ListComponents(false, TRowChecks::Preselect))
            GoToComponents();
    } else if (RNoAccept->Checked()) {
        UpdateDone();
    }
}

void TWUWIZ::FilesButtonClick(plat::TObject*)
{
    FilesButton->SetEnabled(false);
    TFileList& files = FNetUpdate->FFileList;
    // Everything is selected first and the unchecked rows are taken out after that, so hidden
    // entries, which have no row, remain in the download.
    for (int i = 0; i < files.Count(); ++i)
        files.Items(i).FSelected = true;
    for (int row = 0; row < CheckListBox1->Count(); ++row)
        if (!CheckListBox1->Checked(row))
            files.Items(FRowEntry.at(static_cast<size_t>(row))).FSelected = false;
    // Runs backwards because a deletion moves the later entries down; going forwards would skip
    // the one after it. It must follow the loop over the rows, whose stored indexes are valid only
    // while the list is whole.
    for (int i = files.Count() - 1; i >= 0; --i)
        if (!files.Items(i).Selected())
            files.Delete(i);
    CheckListBox1->Clear();
    FRowEntry.clear();
    // If the user unchecked every file, the list may now be empty; the wizard then says so and
    // ends.
    if (CheckFileCount())
        StartDownload();
}

void TWUWIZ::StartDownload()
{
    FileLabel->SetCaption("");
    FileProgress->SetPosition(0);
    TotalProgress->SetPosition(0);
    // Forgets the last report, so that a failure before the first block does not show a file from
    // an earlier transfer.
    FLastProgress = {};
    ShowPage(TabSheet6);
    CancelButton->SetEnabled(!FAutoRun);
    if (!FAutoRun)
        CancelButton->SetFocus();
    // A refused application update fails here, before anything is fetched for it.
    if (!FNetUpdate->UpdateRefusal().empty()) {
        FNetUpdate->Cancel();
        ShowDownloadFailure(FNetUpdate->UpdateRefusal());
        UpdateDone();
        return;
    }
    plat::Screen().SetCursor(plat::crHourGlass);
    int fetched = 0;
    // The whole transfer is one step: closing the window during it cancels the transfer and is
    // completed when the step returns.
    const bool whole = RunStep([&] {
        fetched = FNetUpdate->GetFileUpdates();
        if (fetched == -1) {
            plat::Screen().SetCursor(plat::crDefault);
            FNetUpdate->Cancel();
            // A user who is already closing the window does not get a failure message as well.
            if (!FCloseWhenIdle)
                ShowDownloadFailure("");
        }
        FNetUpdate->UpdateActions();
    });
    // Restored before the result is looked at, because the cursor belongs to the screen and would
    // stay an hourglass after the wizard has gone.
    plat::Screen().SetCursor(plat::crDefault);
    if (!whole)
        return;
    // This is the updater's flag, not the wizard's own of the same name, which merely passes the
    // user's wish on to it.
    if (FNetUpdate->FCancelled) {
        UpdateDone();
        return;
    }
    FNetUpdate->StopConnection();
    FNetUpdate->DoSuccess();
    const bool restart = FNetUpdate->AppNeedsRestart();
    // A silent restart skips the last page and the pause and goes straight to RestartButtonClick.
    // Otherwise the page waits for the user, or for the pause in an unattended run.
    const bool silent = restart && FNetUpdate->FSilentRestart;
    if (restart) {
        if (!silent) {
            ShowPage(TabSheet7);
            RestartButton->SetEnabled(true);
            RestartButton->SetFocus();
        }
    } else {
        ShowExitOnlyDonePage();
    }
    if (!FAutoRun && !silent)
        return;
    if (!silent) {
        PauseBriefly();
        if (FClosing)
            return;
    }
    RestartButtonClick(RestartButton);
}

void TWUWIZ::RestartButtonClick(plat::TObject*)
{
    // The same button serves as the exit when no restart is needed.
    if (!FNetUpdate->AppNeedsRestart()) {
        Close();
        return;
    }
    FNetUpdate->DoRestart();
    // The hand-over ends the program: the wizard's own loop must not keep it running.
    if (plat::Application && plat::Application->Terminated())
        UpdateDone();
    else if (!FNetUpdate->RestartFailure().empty())
        plat::MessageBox(FNetUpdate->RestartFailure(), Caption(), plat::MB_OK);
}

void TWUWIZ::CancelButtonClick(plat::TObject*)
{
    // Only leaves a note: the updater learns of it the next time it asks through NetUpdateCancel.
    // The click can arrive during a transfer because NetUpdateFileProgress handles messages.
    FCancelled = true;
}

void TWUWIZ::NetUpdateFileProgress(plat::TObject*, const std::string& FileName, int64_t Pos, int64_t Size)
{
    // Kept for reports that are not painted too, so ShowDownloadFailure can show where the
    // transfer really stopped.
    FLastProgress = { FileName, Pos, Size };
    // The page is redrawn some 50 times a second, not after every block; the loop runs every time.
    const auto now = std::chrono::steady_clock::now();
    // A new file name and the end of a file are painted at once, whatever the time since the last
    // painting, so that neither is lost between two redraws.
    if (plat::ExtractFileName(FileName) != FileLabel->Caption() || Pos >= Size
        || now - FLastProgressPaint >= std::chrono::milliseconds(20)) {
        FLastProgressPaint = now;
        ShowFileProgress(FileName, Pos, Size);
    }
    plat::ProcessMessages();
}

void TWUWIZ::ShowFileProgress(const std::string& FileName, int64_t Pos, int64_t Size)
{
    const std::string name = plat::ExtractFileName(FileName);
    if (name != FileLabel->Caption())
        FileLabel->SetCaption(name);
    FileProgress->SetMin(0);
    FileProgress->SetMax(BarValue(Size));
    FileProgress->SetPosition(BarValue(Pos));
    const TFileList& files = FNetUpdate->FFileList;
    TotalProgress->SetMin(0);
    // The total counts the finished files plus the current one: 3,000,000 completed and 500,000 of
    // the present file out of 7,000,000 stand at half.
    if (files.TotalSize() > 0) {
        TotalProgress->SetMax(BarValue(files.TotalSize()));
        TotalProgress->SetPosition(BarValue(Pos + files.CompletedSize()));
        return;
    }
    // Without sizes in the control file each file is an equal share (an empty range would draw a
    // busy bar that looks full).
    constexpr int64_t kShare = 1000;
    // In the second of three files, half done, the part is 500 and the bar stands at 1 * 1000 +
    // 500 of 3000. A file of unknown size adds nothing until it is finished, which also avoids
    // dividing by zero.
    const int64_t part = Size > 0 ? std::clamp<int64_t>(Pos, 0, Size) * kShare / Size : 0;
    TotalProgress->SetMax(BarValue(std::max(files.Count(), 1) * kShare));
    TotalProgress->SetPosition(BarValue(files.FActiveItem * kShare + part));
}

void TWUWIZ::ShowDownloadFailure(const std::string& Reason)
{
    // The last report may have been left unpainted, so it is drawn now, before the message box
    // stops the user at this page.
    if (!FLastProgress.FileName.empty())
        ShowFileProgress(FLastProgress.FileName, FLastProgress.Pos, FLastProgress.Size);
    TotalProgress->SetMin(0);
    // A maximum of 0 would turn the bar into a busy one, so it is raised to at least 1 before the
    // position goes back to 0.
    TotalProgress->SetMax(std::max(TotalProgress->Max(), 1));
    TotalProgress->SetPosition(0);
    plat::MessageBox(
        Reason.empty() ? FFailedDownload : FFailedDownload + "\n" + Reason, Caption(), plat::MB_OK);
}

void TWUWIZ::NetUpdateCancel(plat::TObject*, bool& Cancel)
{
    Cancel = FCancelled;
}

void TWUWIZ::ViewinNotepad1Click(plat::TObject*)
{
    std::string folder;
    FNetUpdate->WinTempDir(folder);
    // The name is appended without a separator, so this relies on WinTempDir giving a folder that
    // ends in one.
    const std::string path = folder + "whatsnew.txt";
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the shell opens it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << WhatsNewMemo->Text() << "\n";
    plat::ShellExecuteOpen(path);
}

// Works like ViewinNotepad1Click, for the licence memo. An RTF licence is shown in the rich edit,
// which does not get this menu.
void TWUWIZ::ViewinNotepad2Click(plat::TObject*)
{
    std::string folder;
    FNetUpdate->WinTempDir(folder);
    const std::string path = folder + "eula.txt";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << EULAMemo->Text() << "\n";
    plat::ShellExecuteOpen(path);
}
