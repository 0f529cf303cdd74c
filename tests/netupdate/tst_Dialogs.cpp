// The update's what's-new and licence dialogs, the kinds of text they tell apart, the progress
// window, the busy window and the message boxes, driven offscreen.

#include "netupdate/NuFormDialogs.h"
#include "netupdate/NuProgressForm.h"
#include "netupdate/NuTextDialogs.h"

#include "NuTestSupport.h"
#include "TestEnv.h"
#include "TimeFactor.h"

#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/ExtraControls.h"
#include "platform/forms/RichEdit.h"
#include "platform/forms/StdCtrls.h"
#include "platform/win/Process.h"
#include "ui/foundation/HTMLTextLabel.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace nutest;

namespace {

const std::string kRtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 New {\\b things}\\par}";
const std::string kHtml = "<p>New <b>things</b></p>";
const std::string kPlain = "New things\nand more";

// The caller owns the stream. Used as *StreamOf(x) in a call it lives until the end of that full
// expression, which is long enough for the dialog calls here.
std::unique_ptr<plat::TMemoryStream> StreamOf(const std::string& bytes)
{
    auto stream = std::make_unique<plat::TMemoryStream>();
    stream->LoadFromString(bytes);
    return stream;
}

// Dialogs that record what they were asked to show and answer from the test.
class RecordingDialogs : public INUDialogs {
public:
    void ProcessMessages() override { }
    bool ShowWhatsNewDialog(const TNuTextDialog& dialog) override
    {
        shown.push_back(dialog);
        // A common log of what happened: the licence test adds its event handler's entries to the
        // same list to prove the order.
        events.push_back("whatsnew dialog");
        // Read at the moment of the call, so a test can change it between two dialogs.
        return answer;
    }
    bool ShowEULADialog(const TNuTextDialog& dialog) override
    {
        shown.push_back(dialog);
        events.push_back("eula dialog");
        return answer;
    }
    std::vector<TNuTextDialog> shown;
    std::vector<std::string> events;
    bool answer = true;
};

// Puts RecordingDialogs in place of real windows. Tests that need the real ones, or none, call
// SetNUDialogs again in their body.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Shared ownership lets the test read what was recorded through its own pointer while the
        // component uses the object.
        dialogs = std::make_shared<RecordingDialogs>();
        SetNUDialogs(dialogs);
    }
    // The setting outlives the fixture, so it is taken back or later tests would meet this one's
    // recorder.
    void TearDown() override { SetNUDialogs(nullptr); }
    // The control file the component reads its dialog texts from.
    void Control(const std::string& text) { update().FControlFileName = world.writeControl(text); }
    RecordingUpdate& update() { return world.update(); }

    UpdateWorld world;
    std::shared_ptr<RecordingDialogs> dialogs;
};

// Runs action on the modal window as soon as it shows (from inside its message loop).
void WhenModalShows(std::function<void(QWidget*)> action)
{
    // On the heap, because this function returns before the modal window exists. Arm it before the
    // call that blocks in the modal loop; it fires for one window, so the next dialog needs a new
    // call.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) {
            // Stopped before the action, so a tick during the action cannot run it a second time.
            timer->stop();
            // The timer is inside its own signal here, so it must not be deleted at once;
            // deleteLater leaves that to the event loop.
            timer->deleteLater();
            action(modal);
        }
    });
    timer->start();
}

// Finds a child of type W at any depth by its exact text, or gives nullptr when there is none.
template <class W> W* ChildWithText(QWidget* window, const QString& text)
{
    for (W* w : window->findChildren<W*>())
        if (w->text() == text)
            return w;
    return nullptr;
}

} // namespace

TEST(TextKinds, DecidedFromTheBytesAndStreamLeftAtZero)
{
    struct Case {
        std::string bytes;
        bool rtf;
        bool html;
    };
    // RTF is decided by the first characters, with upper and lower case alike: a leading space or
    // a cut "{\rt" fails. HTML is decided by "</" anywhere, so the text with both marks is both
    // kinds, and an opening tag alone is not HTML.
    const std::vector<Case> cases = {
        { "{\\rtf1\\ansi x}", true, false },
        { "{\\RtF1 upper and lower", true, false },
        { "{\\rtf", true, false },
        { "{\\rt", false, false },
        { " {\\rtf1 x}", false, false },
        { "{\\rtf1 a</b>", true, true },
        { "plain with </ in the middle", false, true },
        { "<b>no closing tag", false, false },
        { "", false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        auto stream = StreamOf(c.bytes);
        // Starting at the end proves that the test for the kind goes back to the beginning by
        // itself.
        stream->SetPosition(stream->Size());
        EXPECT_EQ(TNetUpdate::IsRTFStream(*stream), c.rtf);
        EXPECT_EQ(stream->Position(), 0);
        // Moved to the end again, since the call before left the stream at 0.
        stream->SetPosition(stream->Size());
        EXPECT_EQ(TNetUpdate::IsHTMLStream(*stream), c.html);
        EXPECT_EQ(stream->Position(), 0);
    }
}

// With an event handler set, plain and HTML texts go to the handler and no dialog appears. RTF
// goes past the handler to the dialog.
TEST_F(DialogTest, WhatsNewEventTakesPlainAndHtmlButRtfShowsTheDialog)
{
    Control("[update]\n");
    std::vector<std::string> seen;
    int answer = 1;
    update().OnDownloadedWhatsNew = [&](plat::TObject*, plat::TStringList& text, int& Res) {
        // Res comes in as 1, so a handler that does nothing accepts.
        EXPECT_EQ(Res, 1);
        seen.push_back(text.Text());
        Res = answer;
    };
    EXPECT_EQ(update().WhatsNewDialog(*StreamOf(kPlain)), 0);
    EXPECT_EQ(update().WhatsNewDialog(*StreamOf(kHtml)), 0);
    answer = 0;
    EXPECT_EQ(update().WhatsNewDialog(*StreamOf(kPlain)), -1);
    // A value other than 1 refuses too, not just 0.
    answer = 7;
    EXPECT_EQ(update().WhatsNewDialog(*StreamOf(kPlain)), -1);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_NE(seen[0].find("and more"), std::string::npos);
    EXPECT_TRUE(dialogs->shown.empty());
    EXPECT_TRUE(update().Ids().empty()); // a refusal in the event is the handler's, not reported

    answer = 0; // not asked for RTF
    // The handler would refuse with 0, but the result is 0 for accepted, because the recording
    // dialog's answer decides.
    EXPECT_EQ(update().WhatsNewDialog(*StreamOf(kRtf)), 0);
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].Kind, TNuTextKind::RTF);
    EXPECT_EQ(dialogs->shown[0].Text, kRtf);
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(DialogTest, WhatsNewRefusedReports938)
{
    Control("[update]\n");
    // No event handler is set, so the refusal comes from the dialog, and this one is reported,
    // with status 14.
    dialogs->answer = false;
    EXPECT_EQ(update().WhatsNewDialog(*StreamOf(kPlain)), -1);
    ASSERT_EQ(update().reports.size(), 1u);
    EXPECT_EQ(update().reports[0].id, 938);
    EXPECT_EQ(update().reports[0].text, "Whatsnew not accepted");
    EXPECT_EQ(update().reports[0].status, 14);
    dialogs->answer = true;
    // Emptied so that the check below sees reports of the second call alone.
    update().ClearReports();
    EXPECT_EQ(update().WhatsNewDialog(*StreamOf(kHtml)), 0);
    EXPECT_TRUE(update().reports.empty());
    EXPECT_EQ(dialogs->shown.back().Kind, TNuTextKind::HTML);
}

TEST_F(DialogTest, TextsComeFromThePlainSectionsWhateverTheLanguage)
{
    // The language has sections of its own in the file, [whatsnewDE] and [eulaDE], and the dialogs
    // must still take the plain ones.
    update().LanguageID = "DE";
    Control("[whatsnew]\ncaption=News\nokbtn=Go\ncancelbtn=Stop\n[whatsnewDE]\ncaption=Neu\nokbtn=Los\n"
            "[eula]\ncaption=Terms\nokbtn=Done\naccept=Yes\nnotaccept=No\n[eulaDE]\ncaption=Bedingungen\n");
    update().WhatsNewDialog(*StreamOf(kPlain));
    update().EULADialog(*StreamOf(kPlain));
    ASSERT_EQ(dialogs->shown.size(), 2u);
    EXPECT_EQ(dialogs->shown[0].Caption, "News");
    EXPECT_EQ(dialogs->shown[0].OkText, "Go");
    EXPECT_EQ(dialogs->shown[0].CancelText, "Stop");
    EXPECT_EQ(dialogs->shown[1].Caption, "Terms");
    EXPECT_EQ(dialogs->shown[1].OkText, "Done");
    EXPECT_EQ(dialogs->shown[1].AcceptText, "Yes");
    EXPECT_EQ(dialogs->shown[1].NotAcceptText, "No");

    // A control file without either section brings out the built-in texts. The licence caption is
    // the exception and stays empty.
    Control("[update]\n");
    update().WhatsNewDialog(*StreamOf(kPlain));
    update().EULADialog(*StreamOf(kPlain));
    ASSERT_EQ(dialogs->shown.size(), 4u);
    EXPECT_EQ(dialogs->shown[2].Caption, "What's new");
    EXPECT_EQ(dialogs->shown[2].OkText, "Ok");
    EXPECT_EQ(dialogs->shown[2].CancelText, "Cancel");
    EXPECT_EQ(dialogs->shown[3].Caption, "");
    EXPECT_EQ(dialogs->shown[3].OkText, "Ok");
    EXPECT_EQ(dialogs->shown[3].AcceptText, "I accept");
    EXPECT_EQ(dialogs->shown[3].NotAcceptText, "I do not accept");
}

// For plain text the event comes first and the dialog is shown whatever the event answered. The
// result is 0 only when both accept. For RTF the event alone decides.
TEST_F(DialogTest, LicenceEventRunsBeforeTheDialogAndItsRefusalStays)
{
    Control("[update]\n");
    int answer = 1;
    update().OnDownloadedEULA = [&](plat::TObject*, plat::TStringList&, int& Res) {
        EXPECT_EQ(Res, 1);
        dialogs->events.push_back("eula event");
        Res = answer;
    };
    EXPECT_EQ(update().EULADialog(*StreamOf(kPlain)), 0);
    EXPECT_EQ(dialogs->events, (std::vector<std::string> { "eula event", "eula dialog" }));
    answer = 0;
    EXPECT_EQ(update().EULADialog(*StreamOf(kPlain)), -1); // the dialog accepted, the event did not
    // The other way round: the event accepts and the dialog refuses, which refuses as well.
    dialogs->answer = false;
    answer = 1;
    EXPECT_EQ(update().EULADialog(*StreamOf(kPlain)), -1);
    // RTF ends with the event.
    dialogs->events.clear();
    // The dialog would accept, so the -1 that follows can only come from the event.
    dialogs->answer = true;
    answer = 0;
    EXPECT_EQ(update().EULADialog(*StreamOf(kRtf)), -1);
    answer = 1;
    EXPECT_EQ(update().EULADialog(*StreamOf(kRtf)), 0);
    // Two events and no dialog for the two RTF calls.
    EXPECT_EQ(dialogs->events, (std::vector<std::string> { "eula event", "eula event" }));
    EXPECT_TRUE(update().Ids().empty()); // 940 is not reported
}

TEST_F(DialogTest, NobodyToAskAcceptsNothing)
{
    // Takes away the recorder that SetUp installed. With no dialogs and no event handler, both
    // texts count as refused.
    SetNUDialogs(nullptr);
    Control("[update]\n");
    EXPECT_EQ(update().WhatsNewDialog(*StreamOf(kPlain)), -1);
    EXPECT_EQ(update().EULADialog(*StreamOf(kPlain)), -1);
}

// ---- The built forms

TEST(WhatsNewForm, LayoutAndTextControlByKind)
{
    struct Case {
        TNuTextKind kind;
        std::string text;
        // Takes the base control because the class depends on the text kind; the check casts down
        // and fails on the wrong class.
        std::function<bool(plat::TControl*)> isRight;
    };
    const std::vector<Case> cases = {
        { TNuTextKind::RTF, kRtf,
            [](plat::TControl* c) {
                auto* edit = dynamic_cast<plat::TRichEdit*>(c);
                // The text without its markup shows that the RTF was interpreted and not just
                // loaded.
                return edit && edit->ReadOnly() && edit->WordWrap() && edit->Text() == "New things";
            } },
        { TNuTextKind::HTML, kHtml,
            [](plat::TControl* c) {
                // HTML sits in a label inside a scroll box without a border. The count is checked
                // before Controls(0) is asked for.
                auto* box = dynamic_cast<plat::TScrollBox*>(c);
                if (!box || box->BorderStyle() != plat::TControlBorderStyle::bsNone || box->Ctl3D()
                    || box->ControlCount() != 1)
                    return false;
                auto* label = dynamic_cast<THTMLTextLabel*>(box->Controls(0));
                return label && label->AutoSizing() && label->Text() == "New things";
            } },
        { TNuTextKind::Plain, kPlain,
            [](plat::TControl* c) {
                auto* memo = dynamic_cast<plat::TMemo*>(c);
                return memo && memo->ReadOnly() && memo->WordWrap() && memo->LineCount() == 2;
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // The two empty texts are those for accept and not accept, which this window does not use.
        TNuTextDialog d { "News", "Ok", "Cancel", "", "", c.kind, c.text };
        auto form = BuildWhatsNewForm(d);
        EXPECT_EQ(form->Width(), 400);
        EXPECT_EQ(form->Height(), 400);
        EXPECT_EQ(form->Caption(), "News");
        EXPECT_EQ(form->BorderStyle(), plat::TFormBorderStyle::bsDialog);
        EXPECT_EQ(form->BorderIcons(), (plat::TBorderIcons { true, false, false }));
        EXPECT_EQ(form->Position, plat::TPosition::poScreenCenter);
        auto* text = dynamic_cast<plat::TControl*>(form->FindComponent(kNuTextControl));
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(c.isRight(text));
        EXPECT_EQ(text->Left(), 10);
        EXPECT_EQ(text->Top(), 10);
        EXPECT_EQ(text->Width(), form->ClientWidth() - 20);
        // The 60 are 10 above the text, 10 below it and 40 for the button row. With a client
        // height of 360 the text runs from 10 to 310 and the buttons start at 320.
        EXPECT_EQ(text->Height(), form->ClientHeight() - 60);
        auto* ok = dynamic_cast<plat::TButton*>(form->FindComponent(kNuOkButton));
        auto* cancel = dynamic_cast<plat::TButton*>(form->FindComponent(kNuCancelButton));
        ASSERT_TRUE(ok && cancel);
        // The right edge of the text is also that of the buttons. If it is 380 and both buttons
        // are 75 wide, Cancel takes 305 to 380 and OK 220 to 295, with 10 between them.
        const int right = text->Left() + text->Width();
        EXPECT_EQ(ok->Left(), right - 2 * ok->Width() - 10);
        EXPECT_EQ(cancel->Left() + cancel->Width(), right);
        EXPECT_EQ(ok->Top(), text->Top() + text->Height() + 10);
        EXPECT_EQ(cancel->Top(), ok->Top());
        EXPECT_EQ(ok->ModalResult, plat::mrOk);
        EXPECT_EQ(cancel->ModalResult, plat::mrCancel);
        EXPECT_EQ(ok->TabOrder(), 0);
        EXPECT_EQ(cancel->TabOrder(), 1);
        EXPECT_EQ(ok->Caption(), "Ok");
        EXPECT_EQ(cancel->Caption(), "Cancel");
    }
}

TEST(EULAForm, LayoutWithNotAcceptCheckedAtTheStart)
{
    for (const TNuTextKind kind : { TNuTextKind::RTF, TNuTextKind::HTML, TNuTextKind::Plain }) {
        SCOPED_TRACE(static_cast<int>(kind));
        // Plain gets the HTML source as well: the check is about which control is chosen, not
        // about the text in it.
        TNuTextDialog d { "Terms", "Ok", "", "I accept", "I do not accept", kind,
            kind == TNuTextKind::RTF ? kRtf : kHtml };
        auto form = BuildEULAForm(d);
        EXPECT_EQ(form->Width(), 400);
        EXPECT_EQ(form->Height(), 400);
        auto* text = dynamic_cast<plat::TControl*>(form->FindComponent(kNuTextControl));
        ASSERT_NE(text, nullptr);
        // Rich edit for RTF, a memo for everything else (HTML shows as its source).
        if (kind == TNuTextKind::RTF)
            EXPECT_NE(dynamic_cast<plat::TRichEdit*>(text), nullptr);
        else
            EXPECT_NE(dynamic_cast<plat::TMemo*>(text), nullptr);
        EXPECT_EQ(text->Left(), 10);
        EXPECT_EQ(text->Top(), 10);
        EXPECT_EQ(text->Width(), form->ClientWidth() - 20);
        EXPECT_EQ(text->Height(), form->ClientHeight() - 60);
        auto* ok = dynamic_cast<plat::TButton*>(form->FindComponent(kNuOkButton));
        auto* accept = dynamic_cast<plat::TRadioButton*>(form->FindComponent(kNuAcceptButton));
        auto* notAccept = dynamic_cast<plat::TRadioButton*>(form->FindComponent(kNuNotAcceptButton));
        ASSERT_TRUE(ok && accept && notAccept);
        const int top = text->Top() + text->Height() + 10;
        EXPECT_EQ(ok->Left() + ok->Width(), text->Left() + text->Width());
        EXPECT_EQ(accept->Left(), 10);
        EXPECT_EQ(notAccept->Left(), accept->Left() + accept->Width() + 20);
        // OK and the two radio buttons share one row, 10 below the text.
        for (plat::TControl* c : std::initializer_list<plat::TControl*> { ok, accept, notAccept })
            EXPECT_EQ(c->Top(), top);
        EXPECT_EQ(ok->TabOrder(), 0);
        EXPECT_EQ(accept->TabOrder(), 1);
        EXPECT_EQ(notAccept->TabOrder(), 2);
        EXPECT_TRUE(ok->Enabled());
        EXPECT_FALSE(accept->Checked());
        EXPECT_TRUE(notAccept->Checked());
        EXPECT_EQ(accept->Caption(), "I accept");
        EXPECT_EQ(notAccept->Caption(), "I do not accept");
    }
}

TEST(WhatsNewForm, ShownCentredOkAcceptsCancelAndCloseBoxRefuse)
{
    struct Case {
        const char* name;
        std::function<void(QWidget*)> act;
        bool accepted;
    };
    const std::vector<Case> cases = {
        { "OK", [](QWidget* w) { ChildWithText<QPushButton>(w, "Ok")->click(); }, true },
        { "Cancel", [](QWidget* w) { ChildWithText<QPushButton>(w, "Cancel")->click(); }, false },
        { "close box", [](QWidget* w) { w->close(); }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = BuildWhatsNewForm({ "News", "Ok", "Cancel", "", "", TNuTextKind::Plain, kPlain });
        QRect geometry;
        // Armed before RunWhatsNewForm, which does not return until the window closes. The
        // captured locals are still alive then, as the action runs inside that call.
        WhenModalShows([&](QWidget* w) {
            // Taken while the window is on screen, before the action closes it.
            geometry = w->geometry();
            c.act(w);
        });
        EXPECT_EQ(RunWhatsNewForm(*form), c.accepted);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // Halving drops the last bit, so centres such as 400 and 401 count as equal.
        EXPECT_EQ(geometry.center().x() / 2, area.center().x() / 2);
        EXPECT_EQ(geometry.center().y() / 2, area.center().y() / 2);
    }
}

TEST(EULAForm, OkWithNotAcceptCheckedRefuses)
{
    struct Case {
        const char* name;
        bool chooseAccept;
        bool accepted;
    };
    for (const Case c :
        { Case { "not accept left checked", false, false }, Case { "accept chosen", true, true } }) {
        SCOPED_TRACE(c.name);
        auto form
            = BuildEULAForm({ "Terms", "Ok", "", "I accept", "I do not accept", TNuTextKind::Plain, kPlain });
        WhenModalShows([&](QWidget* w) {
            if (c.chooseAccept)
                ChildWithText<QRadioButton>(w, "I accept")->click();
            // OK is pressed in both cases, so the radio button alone makes the difference.
            ChildWithText<QPushButton>(w, "Ok")->click();
        });
        EXPECT_EQ(RunEULAForm(*form), c.accepted);
    }
}

TEST_F(DialogTest, FormDialogsShowTheBuiltInDialogsForTheEngine)
{
    // The real windows replace the recorder, so the stream, the control file's texts and the
    // pressed button are tested in one go.
    SetNUDialogs(std::make_shared<TNuFormDialogs>());
    Control("[whatsnew]\ncaption=News\n");
    std::string title;
    WhenModalShows([&](QWidget* w) {
        title = w->windowTitle().toStdString();
        ChildWithText<QPushButton>(w, "Cancel")->click();
    });
    EXPECT_EQ(update().WhatsNewDialog(*StreamOf(kRtf)), -1);
    EXPECT_EQ(title, "News");
    // A refusal in the real window is reported in the same way as one from the recorder.
    EXPECT_EQ(update().Ids(), std::vector<int> { 938 });
    // Armed again, since the first timer has stopped itself after the what's-new window.
    WhenModalShows([&](QWidget* w) {
        ChildWithText<QRadioButton>(w, "I accept")->click();
        ChildWithText<QPushButton>(w, "Ok")->click();
    });
    EXPECT_EQ(update().EULADialog(*StreamOf(kPlain)), 0);
}

TEST_F(DialogTest, FormDialogsAskThroughTheMessageBoxHandler)
{
    TNuFormDialogs form;
    std::vector<std::pair<std::string, int>> asked;
    int answer = plat::IDYES;
    // The handler captures locals by reference, so the old one is put back before they go out of
    // scope.
    const auto old = plat::SetMessageBoxHandler([&](const std::string& text, const std::string&, int flags) {
        asked.emplace_back(text, flags);
        return answer;
    });
    EXPECT_TRUE(form.AskYesNo("Go on?"));
    answer = plat::IDNO;
    EXPECT_FALSE(form.AskYesNo("Really?"));
    form.ShowInformation("Done.");
    plat::SetMessageBoxHandler(old);
    ASSERT_EQ(asked.size(), 3u);
    // The flags tell the two kinds apart: a question has Yes and No, an information has OK alone.
    EXPECT_EQ(asked[0], std::make_pair(std::string("Go on?"), plat::MB_YESNO | plat::MB_ICONQUESTION));
    EXPECT_EQ(asked[2], std::make_pair(std::string("Done."), plat::MB_OK | plat::MB_ICONINFORMATION));
}

// ---- Progress and busy windows

TEST_F(DialogTest, ProgressWindowLayoutAndFileProgressMovesIt)
{
    // Set by hand, so that DoFileProgress finds a window to move without a download being started.
    update().FProgressForm = std::make_unique<TProgressForm>(nullptr);
    TProgressForm& form = *update().FProgressForm;
    EXPECT_EQ(form.Width(), 300);
    EXPECT_EQ(form.Height(), 110);
    EXPECT_EQ(form.FLabel->Left(), 10);
    EXPECT_EQ(form.FLabel->Top(), 10);
    EXPECT_EQ(form.FProgressBar->Left(), 10);
    EXPECT_EQ(form.FProgressBar->Top(), 40);
    EXPECT_EQ(form.FProgressBar->Width(), 264);
    EXPECT_EQ(form.FProgressBar->Anchors(), plat::akLeft | plat::akTop | plat::akRight);
    EXPECT_EQ(form.Caption(), "Downloading...");
    EXPECT_EQ(form.BorderStyle(), plat::TFormBorderStyle::bsDialog);
    EXPECT_EQ(form.BorderIcons(), (plat::TBorderIcons { false, false, false }));
    const std::vector<plat::TRect> areas = plat::Screen().MonitorWorkAreas();
    ASSERT_FALSE(areas.empty());
    // 150 is half the width of 300, so this compares the window's middle with that of the first
    // monitor's work area, give or take a pixel of rounding.
    EXPECT_NEAR(form.Left() + 150, (areas[0].Left + areas[0].Right) / 2, 1);

    std::vector<int64_t> events;
    update().OnFileProgress
        = [&](plat::TObject*, const std::string&, int64_t Pos, int64_t) { events.push_back(Pos); };
    // The path mixes both separators, and the label keeps just the name behind the last one.
    // Position and size go to the bar as 50 of 200, and the event hears the same position.
    update().DoFileProgress("C:\\updates\\sub/file.zip", 50, 200);
    EXPECT_EQ(form.FProgressBar->Max(), 200);
    EXPECT_EQ(form.FProgressBar->Position(), 50);
    EXPECT_EQ(form.FLabel->Caption(), "Downloading : file.zip");
    EXPECT_EQ(events, std::vector<int64_t> { 50 });

    // A real copy moves the bar to its end.
    const std::string source = world.source("big.bin");
    testenv::writeFile(source, std::string(100000, 'x'));
    ASSERT_TRUE(update().CopyLocalFile(source, world.work("big.bin")));
    EXPECT_EQ(form.FProgressBar->Max(), 100000);
    EXPECT_EQ(form.FProgressBar->Position(), 100000);
    EXPECT_EQ(form.FLabel->Caption(), "Downloading : big.bin");
    // One entry came from the direct call above, so the copy of 100,000 bytes must have reported
    // at least four times, not just at its end.
    EXPECT_GE(events.size(), 5u);
}

TEST_F(DialogTest, BusyWindowShowsWhileTheProgramRunsAndTheLoopGoesOn)
{
    // Kept by the test as well, because BusyForm has to be asked while the component is using the
    // object.
    auto forms = std::make_shared<TNuFormDialogs>();
    SetNUDialogs(forms);
    // The program waits for a file that only a timer of the message loop writes, once it has seen the
    // busy window: the program ends well only when the loop went on while the window showed.
    testenv::TempDir dir;
    const std::string seen = dir.file("seen");
    const std::string waiter = dir.file("wait.sh");
    // The script sleeps 0.01 s per round, so 1000 rounds make about 10 s. A time factor of 3 gives
    // 3000 rounds, and one below 1 does not shorten the wait.
    const int polls = static_cast<int>(1000 * std::max(1.0, testenv::timeFactor())); // 10 s and more
    // The last line of the script decides its exit code: 0 if the file has appeared, otherwise a
    // failure after the rounds have run out.
    testenv::writeFile(waiter,
        "i=0\nwhile [ ! -e \"$1\" ] && [ $i -lt " + std::to_string(polls)
            + " ]; do sleep 0.01; i=$((i + 1)); done\n[ -e \"$1\" ]\n");
    std::string caption;
    bool visible = false;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const plat::TForm* busy = forms->BusyForm();
        // Nothing to note before the window exists, and a caption already noted marks the work as
        // done.
        if (!busy || !caption.empty())
            return;
        caption = busy->Caption();
        visible = busy->Showing();
        // Creating the file lets the waiting script end, and with it RunAndWait.
        testenv::writeFile(seen, "");
    });
    timer.start();
    EXPECT_TRUE(update().RunAndWait(
        "sh " + waiter + " " + seen, false, "Installing the update", "Please wait", true));
    timer.stop();
    EXPECT_EQ(caption, "Please wait");
    EXPECT_TRUE(visible);
    // The window is gone as soon as the call returns, not at some later turn of the message loop.
    EXPECT_EQ(forms->BusyForm(), nullptr);
    // A failing program still ends the window and keeps its exit code as the last error.
    EXPECT_FALSE(update().RunAndWait("sh -c \"exit 3\"", false, "", "Busy", true));
    // The exit code is added to 8192, so a program that ends with 3 leaves 8195.
    EXPECT_EQ(plat::GetLastError(), 8192u + 3u);
    EXPECT_EQ(forms->BusyForm(), nullptr);
}
