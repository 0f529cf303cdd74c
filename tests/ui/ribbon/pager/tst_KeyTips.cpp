// The ribbon's key tips end to end, keys going to the form's window as the window system hands
// them over: Alt or F10 tapped or Alt held shows the tabs' tips, typing narrows and selects a tab,
// whose toolbars' tips then run their buttons; what ends the mode, what types nothing, the
// message that turns Alt off, and a key tip whose button frees its own toolbar.

#include "KeyTipFixture.h"

#include "ui/ribbon/pager/PagerFormSidePart.h"
#include "ui/ribbon/pager/PagerKeyTips.h"
#include "ui/ribbon/unit/RibbonUnit.h"

#include "platform/forms/Capture.h"

#include <gtest/gtest.h>

#include <utility>

using keytiptest::KeyTipRibbon;
using Tips = std::vector<std::string>;

namespace {

// Home (H) with buttons B and C; Insert (N) with X1, X2 and Y; a third tab with an empty tip.
struct Standard : KeyTipRibbon {
    // Just two pages are made here; a test that needs a tab without a tip, or a third one, adds it
    // before Start.
    Standard()
    {
        home = AddPage("Home", "H");
        insert = AddPage("Insert", "N");
        AddToolBar(home, { "B", "C" });
        AddToolBar(insert, { "X1", "X2", "Y" });
    }
    TDizPage* home;
    TDizPage* insert;
};

} // namespace

TEST(KeyTips, AltShowsTheTabsATabShowsItsButtonsAndAButtonTipClicksItAndGivesTheFocusBack)
{
    Standard k;
    k.Start();
    // Starting from Insert makes the later check of page 0 mean something: typing H must really
    // change the page.
    k.r.pager->SetActivePageIndex(1);
    k.TapAlt();
    ASSERT_TRUE(k.Mode());
    EXPECT_EQ(k.ShownTips(), (Tips { "H", "N" }));
    EXPECT_EQ(plat::GetCaptureControl(), k.r.pager) << "the pager holds the mouse while tips show";

    k.Type("h");
    EXPECT_EQ(k.r.pager->ActivePageIndex(), 0);
    // Mode covers the tabs' tips alone. Once a tab is chosen it is false and the page's
    // ToolBarShortCutShowing takes over, so the two stages are checked separately.
    EXPECT_FALSE(k.Mode());
    EXPECT_TRUE(k.home->ToolBarShortCutShowing());
    EXPECT_EQ(k.ShownTips(), (Tips { "B", "C" }));

    k.Type("c");
    EXPECT_EQ(k.clicks, (Tips { "C" }));
    EXPECT_EQ(plat::FocusedControl(), k.edit);
    EXPECT_TRUE(k.ShownTips().empty());
    EXPECT_FALSE(k.home->ToolBarShortCutShowing());
    // Both stages capture the mouse, first the pager and then the page, and neither may still hold
    // it when the tips are gone.
    EXPECT_NE(plat::GetCaptureControl(), k.r.pager);
    EXPECT_NE(plat::GetCaptureControl(), k.home);
    EXPECT_EQ(k.beeps, 0);
}

TEST(KeyTips, AnEmptyTabTipIsAsSmallAsAOneLetterTipAndAButtonWithoutATipShowsNone)
{
    // A tab without key-tip text: its window, made without a text, still takes a key tip's size
    // and place, never the window system's default size. A button without one shows no box.
    Standard k;
    TDizPage* blank = k.AddPage("Blank", "");
    // The fixture files its buttons by tip, so this one is found under the empty text further
    // down.
    k.AddToolBar(k.home, { "" });
    k.Start();
    k.TapAlt();
    ASSERT_TRUE(k.Mode());
    const TShortCutHintWindow* letter = k.home->ShortCutHintWindow();
    const TShortCutHintWindow* empty = blank->ShortCutHintWindow();
    ASSERT_TRUE(KeyTipRibbon::TipShown(letter));
    ASSERT_TRUE(KeyTipRibbon::TipShown(empty));
    EXPECT_LE(empty->Width(), letter->Width()) << "as wide as a wide letter, at most";
    EXPECT_GE(empty->Width(), 10);
    EXPECT_EQ(empty->Height(), letter->Height());
    EXPECT_LT(empty->Height(), 30);
    // Centred on its tab as the others are.
    const plat::TRect tab = k.r.pager->GetTabRect(blank->PageIndex());
    const plat::TPoint origin = k.r.pager->ClientToScreen({ tab.Left, tab.Top });
    // The spare width is halved on both sides: a tip 14 wide on a tab 40 wide starts (40 - 14) / 2
    // = 13 to the right of the tab's left edge.
    EXPECT_EQ(empty->Left(), origin.X + (tab.Width() - empty->Width()) / 2);

    k.Type("h");
    EXPECT_FALSE(KeyTipRibbon::TipShown(k.buttons.at("")->ShortCutHintWindow()));
    EXPECT_EQ(k.ShownTips(), (Tips { "B", "C" }));
}

TEST(KeyTips, TheFirstOfTwoCharactersNarrowsAndTheSecondRuns)
{
    Standard k;
    TDizPage* format = k.AddPage("Format", "FO");
    // With FI and FO no single letter is enough to choose a tab, so the F has to be kept until the
    // second letter arrives.
    k.insert->SetShortCutHint("FI");
    k.Start();
    k.TapAlt();
    k.Type("f");
    EXPECT_TRUE(k.Mode()) << "F starts two tips: nothing selected yet";
    EXPECT_EQ(k.ShownTips(), (Tips { "FI", "FO" }));
    EXPECT_EQ(k.r.pager->ActivePageIndex(), 0);
    // The O is added to the F already typed, and FO then matches one tip in full. Taken alone it
    // would match nothing and beep.
    k.Type("o");
    EXPECT_EQ(k.r.pager->ActivePage(), format);
    EXPECT_FALSE(k.Mode());
    EXPECT_EQ(k.beeps, 0);
}

TEST(KeyTips, TwoCharacterButtonTipsNarrowThenRun)
{
    Standard k;
    k.home->SetShortCutHint("H");
    k.insert->SetShortCutHint("I");
    k.Start();
    k.TapAlt();
    k.Type("i");
    ASSERT_TRUE(k.insert->ToolBarShortCutShowing());
    // X is the start of two tips and the whole of none, so no button runs and the tips that cannot
    // follow are hidden.
    k.Type("x");
    EXPECT_TRUE(k.clicks.empty());
    EXPECT_EQ(k.ShownTips(), (Tips { "X1", "X2" })) << "Y does not start with X";
    k.Type("2");
    EXPECT_EQ(k.clicks, (Tips { "X2" }));
    EXPECT_EQ(plat::FocusedControl(), k.edit);
    EXPECT_EQ(k.beeps, 0);
}

TEST(KeyTips, ANonMatchingKeyBeepsAndEndsTheModeOnlyWhenNoTipStaysVisible)
{
    const struct {
        const char* name;
        bool emptyTab; // a tab without key-tip text keeps its empty window on screen
        bool modeAfter;
    } cases[] = { { "all tips hidden", false, false }, { "an empty tip stays", true, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Standard k;
        if (c.emptyTab)
            k.AddPage("Blank", "");
        k.Start();
        k.TapAlt();
        k.Type("q");
        EXPECT_EQ(k.beeps, 1);
        // The beep comes in both cases, but the mode ends when no tab tip is left on screen. Q
        // hides H and N; the window of the empty tip stays visible and keeps the mode going.
        EXPECT_EQ(k.Mode(), c.modeAfter);
        EXPECT_FALSE(k.TabTipShown(0));
        EXPECT_FALSE(k.TabTipShown(1));
        EXPECT_EQ(k.r.pager->ActivePageIndex(), 0);
    }
}

TEST(KeyTips, AButtonTipThatMatchesNothingBeepsAndEndsTheToolBarTips)
{
    Standard k;
    k.Start();
    k.TapAlt();
    k.Type("h");
    // A wrong key at the buttons' stage ends the tips altogether; it does not go back to the tabs
    // as Escape does.
    k.Type("z");
    EXPECT_EQ(k.beeps, 1);
    EXPECT_FALSE(k.home->ToolBarShortCutShowing());
    EXPECT_TRUE(k.ShownTips().empty());
    EXPECT_NE(plat::GetCaptureControl(), k.home) << "the page lets the mouse go";
}

TEST(KeyTips, AltFollowedByAnotherKeyShowsNothing)
{
    Standard k;
    k.Start();
    k.Press(Qt::Key_Alt);
    // Another key while Alt is down makes it a key combination. The release that follows must not
    // count as a tap.
    k.Click(Qt::Key_X, Qt::AltModifier);
    k.Release(Qt::Key_Alt);
    // The 1000 milliseconds go well past the hold time of 700, so this rules out a late tap and a
    // hold alike.
    k.ticks.Advance(1000);
    EXPECT_FALSE(k.Mode());
    EXPECT_TRUE(k.ShownTips().empty());
    EXPECT_EQ(plat::FocusedControl(), k.edit);
}

// The window manager took the key between Alt's press and release (Alt+F4 closed a window): only
// the press arrives, and the release too unless the window manager's change kept it away. Neither
// is a tap nor a hold.
TEST(KeyTips, AltWithAWindowClosedBetweenShowsNothing)
{
    for (const bool releaseArrives : { true, false }) {
        SCOPED_TRACE(releaseArrives ? "the release arrives" : "no release arrives");
        Standard k;
        plat::TForm other(nullptr);
        other.Show();
        k.Start();
        ASSERT_TRUE(k.r.form.Active());
        k.Press(Qt::Key_Alt);
        // Closing the other window changes the windows while Alt is down, with no key event to
        // tell the pager that Alt was used for something else.
        other.Widget()->close();
        if (releaseArrives)
            k.Release(Qt::Key_Alt);
        k.ticks.Advance(1000);
        EXPECT_FALSE(k.Mode());
        EXPECT_TRUE(k.ShownTips().empty());
        // The late release ends the key press begun above, so that Alt is not left down when this
        // ribbon goes and the next case starts.
        if (!releaseArrives)
            k.Release(Qt::Key_Alt);
    }
}

TEST(KeyTips, F10TappedShowsTheTipsAndAltAgainHidesThem)
{
    Standard k;
    k.Start();
    k.Click(Qt::Key_F10);
    EXPECT_FALSE(k.Mode()) << "the tap shows at the timer's next tick";
    // A tap is noted when the key goes up and acted on by the timer, so the test has to move the
    // clock before the tips can show.
    k.ticks.Advance(50);
    EXPECT_TRUE(k.Mode());
    EXPECT_TRUE(k.r.pager->Focused());
    // Hiding needs no tick: the mode is already off when the click returns.
    k.Click(Qt::Key_Alt);
    EXPECT_FALSE(k.Mode());
    EXPECT_TRUE(k.ShownTips().empty());
}

TEST(KeyTips, AltHeldShowsAtSevenHundredMilliseconds)
{
    Standard k;
    k.Start();
    // The steps below are built on this value: 650 is still short of it, and 50 more makes exactly
    // 700, where the tips must appear.
    ASSERT_EQ(ToolBarUnit().ShortCutHintHoldTime, 700u);
    k.Press(Qt::Key_Alt);
    k.ticks.Advance(650);
    EXPECT_FALSE(k.Mode());
    k.ticks.Advance(50);
    EXPECT_TRUE(k.Mode());
    EXPECT_EQ(k.ShownTips(), (Tips { "H", "N" }));
    k.Release(Qt::Key_Alt);
    // A release normally completes a tap, and a tap while the tips show hides them. After a hold
    // it must do neither, even when the timer has run on.
    k.ticks.Advance(200);
    EXPECT_TRUE(k.Mode()) << "the release after the hold changes nothing";
}

TEST(KeyTips, TheIgnoreAltMessageSwitchesAltOffAndOn)
{
    Standard k;
    k.Start();
    const plat::UINT msg = RibbonMessages().TBPSetIgnoreALT;
    // The message number is obtained at run time, and zero would mean that it was not registered.
    ASSERT_NE(msg, 0u);
    // The first parameter is the switch: 1 makes the pager ignore Alt, 0 lets it react again.
    k.r.pager->Perform(msg, 1, 0);
    k.TapAlt();
    k.ticks.Advance(1000);
    EXPECT_FALSE(k.Mode());
    k.r.pager->Perform(msg, 0, 0);
    k.TapAlt();
    EXPECT_TRUE(k.Mode());
}

TEST(KeyTips, ADisabledTabEndsTheModeWithoutChangingThePage)
{
    Standard k;
    k.insert->SetTabEnabled(false);
    k.Start();
    k.TapAlt();
    EXPECT_EQ(k.ShownTips(), (Tips { "H" })) << "a disabled tab shows no tip";
    // N still matches the disabled tab although its tip is not shown. The text is therefore taken,
    // with no beep, and the mode ends with the page unchanged.
    k.Type("n");
    EXPECT_FALSE(k.Mode());
    EXPECT_EQ(k.r.pager->ActivePageIndex(), 0);
    EXPECT_FALSE(k.insert->ToolBarShortCutShowing());
    EXPECT_TRUE(k.ShownTips().empty());
    EXPECT_EQ(k.beeps, 0);
}

TEST(KeyTips, KeyPadDigitsMatchDigitTipsZeroIncluded)
{
    // Each digit is paired with the index of the page it must open: 0 opens page 1 and 7 opens
    // page 2. Page 0 is active at the start, so an ignored key would be noticed.
    for (const auto& [key, index] :
        std::vector<std::pair<Qt::Key, int>> { { Qt::Key_0, 1 }, { Qt::Key_7, 2 } }) {
        SCOPED_TRACE(index);
        KeyTipRibbon k;
        k.AddPage("Home", "H");
        k.AddPage("Zero", "0");
        k.AddPage("Seven", "7");
        k.Start();
        k.TapAlt();
        k.Click(key, Qt::KeypadModifier);
        EXPECT_EQ(k.r.pager->ActivePageIndex(), index);
        EXPECT_FALSE(k.Mode());
        EXPECT_EQ(k.beeps, 0);
    }
}

TEST(KeyTips, FunctionKeysAndModifiersTypeNothing)
{
    Standard k;
    k.Start();
    k.TapAlt();
    // F10 is absent from this list because it is a key that works the tips itself.
    for (Qt::Key key : { Qt::Key_F2, Qt::Key_Shift, Qt::Key_Control, Qt::Key_F11 }) {
        SCOPED_TRACE(key);
        k.Click(key);
        EXPECT_TRUE(k.Mode());
        EXPECT_EQ(k.ShownTips(), (Tips { "H", "N" }));
        EXPECT_EQ(k.beeps, 0);
    }
    // What was typed so far is still only what comes next.
    k.Type("n");
    // Had one of the keys above left anything in the typed text, N would no longer match Insert on
    // its own.
    EXPECT_EQ(k.r.pager->ActivePageIndex(), 1);
}

TEST(KeyTips, EscapeLeavesTheModeAndTheArrowsMoveBetweenTabs)
{
    Standard k;
    k.Start();
    k.TapAlt();
    k.Click(Qt::Key_Right);
    EXPECT_FALSE(k.Mode());
    EXPECT_EQ(k.r.pager->ActivePageIndex(), 1);
    // The tips are gone by now, but the pager still has the focus, so the arrows go on moving
    // between tabs.
    k.Click(Qt::Key_Left);
    EXPECT_EQ(k.r.pager->ActivePageIndex(), 0);
    k.TapAlt();
    k.Click(Qt::Key_Escape);
    EXPECT_FALSE(k.Mode());
    EXPECT_TRUE(k.ShownTips().empty());
    EXPECT_NE(plat::GetCaptureControl(), k.r.pager);
    EXPECT_FALSE(k.r.pager->Focused()) << "the focus goes to the control before the pager";
}

TEST(KeyTips, DownEntersThePageAndEscapeFromAButtonReturnsToTheTabTips)
{
    Standard k;
    k.Start();
    k.TapAlt();
    k.Click(Qt::Key_Down);
    EXPECT_FALSE(k.Mode());
    EXPECT_EQ(plat::FocusedControl(), k.buttons.at("B")) << "the first control of the first toolbar";

    // From the button's tips, Escape hands back to the tab tips and the pager.
    k.TapAlt();
    k.Type("h");
    ASSERT_TRUE(k.home->ToolBarShortCutShowing());
    // Escape climbs one level at a time: from the buttons to the tabs here, and from the tabs out
    // of the ribbon in the test above.
    k.Click(Qt::Key_Escape);
    EXPECT_FALSE(k.home->ToolBarShortCutShowing());
    EXPECT_TRUE(k.Mode());
    EXPECT_TRUE(k.r.pager->Focused());
    EXPECT_EQ(k.ShownTips(), (Tips { "H", "N" }));
}

TEST(KeyTips, AKeyTipWhoseClickFreesItsToolBarEndsTheModeCleanly)
{
    Standard k;
    TZuzAdirAdo* doomed = k.AddToolBar(k.home, { "D" });
    // The token is taken while the toolbar exists, since the pointer may not be used after the
    // click has freed it.
    plat::TAliveToken doomedAlive = doomed->AliveToken();
    // This replaces the fixture's own handler, so D is not recorded in clicks and the last check
    // expects B alone. The button goes with its toolbar while its click is still being handled.
    k.buttons.at("D")->OnClick = [&](plat::TObject*) { plat::Free(doomed); };
    k.Start();
    k.TapAlt();
    k.Type("h");
    k.Type("d");
    EXPECT_FALSE(doomedAlive.Alive());
    EXPECT_FALSE(k.home->ToolBarShortCutShowing());
    EXPECT_FALSE(k.Mode());
    EXPECT_EQ(plat::FocusedControl(), k.edit);
    // The toolbar with B and C is left, and the page's list no longer holds the freed one.
    EXPECT_EQ(k.home->ZuzAdirAdoCount(), 1);
    // The rest still answers.
    k.TapAlt();
    k.Type("h");
    k.Type("b");
    EXPECT_EQ(k.clicks, (Tips { "B" }));
}

TEST(KeyTips, F1AsksTheHintManagerForItsControl)
{
    struct Manager : plat::TComponent, IRibbonHintManager {
        using plat::TComponent::TComponent;
        plat::TControl* HintControl() const override { return control; }
        plat::TControl* control = nullptr;
    };
    Standard k;
    // The manager is not handed to the pager: being a component owned by the form is all that
    // connects the two.
    auto* manager = new Manager(&k.r.form);
    std::vector<plat::TControl*> asked;
    k.r.pager->OnHintHelpF1 = [&](plat::TObject* Sender, plat::TControl* Control) {
        EXPECT_EQ(Sender, k.r.pager);
        asked.push_back(Control);
    };
    k.Start();
    k.r.pager->SetFocus();
    k.Click(Qt::Key_F1);
    // F1 with a null HintControl must not raise the event, so a handler does not have to expect a
    // null control.
    EXPECT_TRUE(asked.empty()) << "no control under a hint";
    manager->control = k.edit;
    k.Click(Qt::Key_F1);
    EXPECT_EQ(asked, std::vector<plat::TControl*> { k.edit });
}

TEST(KeyTips, TheQuickAccessShareTakesTextNoTabTook)
{
    struct Quick : IQuickAccessKeyTips {
        void ShowKeyTips() override { shown = true; }
        void HideKeyTips() override { shown = false; }
        // The result says whether the text was taken, and Shown is raised by the tips still
        // visible. Q does both, Q1 is taken without adding to the count, and any other text gets
        // false.
        bool ProcessKeyTip(const std::string& Typed, int& Shown) override
        {
            offered.push_back(Typed);
            Shown += Typed == "Q" ? 1 : 0;
            return Typed == "Q" || Typed == "Q1";
        }
        bool shown = false;
        Tips offered;
    } quick;
    // Declared after quick, the ribbon is destroyed first, so the pager cannot outlive the object
    // it points to.
    Standard k;
    k.r.pager->SetQuickAccessKeyTips(&quick);
    k.Start();
    k.TapAlt();
    EXPECT_TRUE(quick.shown);
    k.Type("h");
    // The tabs are asked first, and the quick access toolbar is offered a text only if none of
    // them took it.
    EXPECT_TRUE(quick.offered.empty()) << "a tab took it";
    k.Click(Qt::Key_Escape);
    ASSERT_TRUE(k.Mode()) << "Escape from the buttons shows the tab tips again";
    k.Type("q");
    EXPECT_EQ(quick.offered, (Tips { "Q" }));
    EXPECT_FALSE(k.Mode()) << "the quick access toolbar took it: the mode ends";
    EXPECT_FALSE(quick.shown);
    EXPECT_EQ(k.beeps, 0);
    k.r.pager->SetQuickAccessKeyTips(nullptr);
}

namespace {

// A child of the pager that hears it; Free, when set, frees the pager on the first notice.
class TListeningChild : public plat::TCustomControl, public IRibbonChildNotify {
public:
    using plat::TCustomControl::TCustomControl;
    void ScenicLookChanged(bool, int) override { }
    void FormResized() override { }
    void PagerInput() override
    {
        ++told;
        // The exchange clears Free before the pager is freed, so a second notice arriving during
        // the destruction cannot free it again. The count is raised first for the same reason:
        // nothing here is touched afterwards.
        if (TZuzAdirAdoPager* pager = std::exchange(Free, nullptr))
            plat::Free(pager);
    }
    int told = 0;
    TZuzAdirAdoPager* Free = nullptr;
};

} // namespace

TEST(KeyTips, ATypedTipTheTabsTookTellsTheListeningChildren)
{
    const struct {
        const char* name;
        const char* typed;
        // F counts as taken although it selects nothing yet, because FI and FO both start with it;
        // a key that matches no tip gives no notice.
        int told;
    } cases[] = { { "a whole tab tip", "h", 1 }, { "the start of two tips", "f", 1 },
        { "a key nothing takes", "q", 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Standard k;
        k.AddPage("Format", "FO");
        k.insert->SetShortCutHint("FI");
        auto* child = new TListeningChild(&k.r.form);
        child->SetParent(k.r.pager);
        // Placed outside the visible area, the child still belongs to the pager but covers no tab.
        child->SetBounds(-100, -100, 10, 10);
        k.Start();
        k.TapAlt();
        k.Type(c.typed);
        EXPECT_EQ(child->told, c.told);
    }
}

TEST(KeyTips, AChildThatFreesThePagerWhenToldEndsTheTypingCleanly)
{
    Standard k;
    // The form owns the child and the pager is just its parent, which is why told can still be
    // read after the pager is gone.
    auto* child = new TListeningChild(&k.r.form);
    child->SetParent(k.r.pager);
    child->SetBounds(-100, -100, 10, 10);
    k.Start();
    k.TapAlt();
    // Set after the tips are up, so that the notice which frees the pager is the one caused by
    // typing H. The pager's key handling is then still running and must not touch its own members
    // again.
    child->Free = k.r.pager;
    plat::TAliveToken pager = k.r.pager->AliveToken();
    k.Type("h");
    EXPECT_FALSE(pager.Alive());
    EXPECT_EQ(child->told, 1);
    EXPECT_EQ(k.beeps, 0);
}

TEST(KeyTips, APressOnThePagerOrThePageEndsTheTips)
{
    Standard k;
    k.Start();
    k.TapAlt();
    // While the tips show the pager holds the mouse: a press anywhere reaches it.
    k.r.pager->Perform(plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, plat::MakeLParam(600, 120));
    // The release completes the click, so no pressed state is carried into the second half of the
    // test.
    k.r.pager->Perform(plat::WM_LBUTTONUP, 0, plat::MakeLParam(600, 120));
    EXPECT_FALSE(k.Mode());
    EXPECT_TRUE(k.ShownTips().empty());

    k.TapAlt();
    k.Type("h");
    ASSERT_TRUE(k.home->ToolBarShortCutShowing());
    EXPECT_EQ(plat::GetCaptureControl(), k.home) << "the page holds the mouse while its toolbars' tips show";
    k.home->Perform(plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, plat::MakeLParam(500, 40));
    k.home->Perform(plat::WM_LBUTTONUP, 0, plat::MakeLParam(500, 40));
    EXPECT_FALSE(k.home->ToolBarShortCutShowing());
    EXPECT_TRUE(k.ShownTips().empty());
    EXPECT_NE(plat::GetCaptureControl(), k.home);
}

TEST(KeyTips, APageOrThePagerFreedWhileTheTipsShowTakesItsWindowsAlong)
{
    {
        Standard k;
        k.Start();
        k.TapAlt();
        ASSERT_TRUE(k.TabTipShown(1));
        // The page goes while its tip is on screen: the tip's window must go with it and leave the
        // H alone.
        plat::Free(k.insert);
        EXPECT_EQ(k.ShownTips(), (Tips { "H" }));
        k.Type("q");
        EXPECT_FALSE(k.Mode());
    }
    {
        Standard k;
        k.Start();
        k.TapAlt();
        k.Type("h");
        plat::TAliveToken home = k.home->AliveToken();
        plat::Free(k.r.pager);
        EXPECT_TRUE(home.Alive()) << "the form owns the pages";
        plat::Free(k.home); // its tab window went with the pager
        // With the pager and the page both freed, the key must reach no button, even though the
        // tips for B were showing when they went.
        k.Click(Qt::Key_B);
        EXPECT_TRUE(k.clicks.empty());
    }
}

TEST(KeyTips, AltWithATabsAcceleratorSelectsIt)
{
    Standard k;
    k.insert->SetCaption("&Insert");
    k.Start();
    k.Click(Qt::Key_I, Qt::AltModifier);
    EXPECT_EQ(k.r.pager->ActivePageIndex(), 1);
    k.ticks.Advance(1000);
    EXPECT_FALSE(k.Mode()) << "an accelerator is no tap";
}

TEST(KeyTips, AGroupButtonsKeyTipLeavesItDown)
{
    Standard k;
    TDizGlowButton* b = k.buttons.at("B");
    // In a group a button stays down when clicked, so the tip must act as a full click and not
    // merely call the handler.
    b->SetGroupIndex(1);
    k.Start();
    k.TapAlt();
    k.Type("hb");
    EXPECT_EQ(k.clicks, (Tips { "B" }));
    EXPECT_TRUE(b->Down());
}

namespace {

class AppButton : public plat::TCustomControl, public IRibbonShapeButton, public IRibbonShapeButtonKeyTip {
public:
    using plat::TCustomControl::TCustomControl;
    // Each message is kept as number:WParam,LParam, with CM_HINTSHOW written as 0. A CM_HINTSHOW
    // with 1 and 1 thus reads 0:1,1, which shows the tip, and 0:1,0 hides it.
    void RibbonMessage(std::uint16_t Msg, int WParam, int LParam) override
    {
        got.push_back(std::to_string(Msg == plat::CM_HINTSHOW ? 0 : Msg) + ":" + std::to_string(WParam) + ","
            + std::to_string(LParam));
    }
    std::string ShortCutHint() const override { return tip; }
    void ShortCutClick() override { ++clicks; }
    std::vector<std::string> got;
    std::string tip = "F";
    int clicks = 0;
};

} // namespace

TEST(KeyTips, TheApplicationButtonShowsHidesAndRunsItsTip)
{
    Standard k;
    auto* app = new AppButton(&k.r.form);
    app->SetParent(k.r.pager);
    // The text expected for the closing message, whose number is looked up because it is not a
    // constant.
    const std::string done = std::to_string(RibbonMessages().TBShowShortCutHint) + ":0,0";
    k.Start();
    k.TapAlt();
    EXPECT_EQ(app->got, (Tips { "0:1,1" })) << "shown with the tabs";
    k.Type("f");
    EXPECT_EQ(app->clicks, 1);
    EXPECT_FALSE(k.Mode());
    EXPECT_EQ(app->got, (Tips { "0:1,1", "0:1,0" }));
    EXPECT_EQ(k.beeps, 0);

    // A text it does not start hides its tip; a click on the pager ends everything.
    app->got.clear();
    k.TapAlt();
    k.Type("q");
    // Q brings two hides where F brought one: the text does not fit the button's tip, and then the
    // mode ends because no tip is left.
    EXPECT_EQ(app->got, (Tips { "0:1,1", "0:1,0", "0:1,0" }));
    app->got.clear();
    k.TapAlt();
    k.r.pager->HideShortCutHint();
    // HideShortCutHint called from outside also sends the closing message after the hide; the
    // endings by typing above do not.
    EXPECT_EQ(app->got, (Tips { "0:1,1", "0:1,0", done }));
}

TEST(KeyTips, ATabChangeRefusedByOnChangingShowsNoButtonTips)
{
    Standard k;
    // Refusing the change leaves the old page active. The typed tip was still valid, so the mode
    // ends, but the tips of a page that did not open must not appear.
    k.r.pager->OnChanging = [](plat::TObject*, int, int, bool& Allow) { Allow = false; };
    k.Start();
    k.TapAlt();
    k.Type("n");
    EXPECT_EQ(k.r.pager->ActivePageIndex(), 0);
    EXPECT_FALSE(k.Mode());
    EXPECT_FALSE(k.insert->ToolBarShortCutShowing());
    EXPECT_TRUE(k.ShownTips().empty());
}

TEST(KeyTips, AltInAnotherWindowLeavesThePagerAlone)
{
    Standard k;
    k.Start();
    plat::TForm other { nullptr };
    other.SetBounds(400, 400, 200, 100);
    auto* edit = new plat::TEdit(&other);
    edit->SetParent(&other);
    other.Show();
    other.Widget()->activateWindow();
    ASSERT_TRUE(testenv::waitUntil([&] { return other.Widget()->isActiveWindow(); }));
    edit->SetFocus();
    ASSERT_TRUE(testenv::waitUntil([&] { return plat::FocusedControl() == edit; }));
    int menuKeys = 0;
    auto countMenuKey = [&](plat::TMessage& M) {
        // The system uses the low four bits of this parameter for itself, so they are masked off
        // before comparing: 0xF103 & 0xFFF0 gives 0xF100, which is SC_KEYMENU.
        if ((M.WParam & 0xFFF0) == plat::SC_KEYMENU)
            ++menuKeys;
    };
    other.SetMessageHandler(plat::WM_SYSCOMMAND, countMenuKey);
    // Sent straight to the other window, as the fixture's key helpers send to the pager's form.
    QTest::keyClick(other.Widget()->windowHandle(), Qt::Key_Alt);
    k.ticks.Advance(1000);
    EXPECT_FALSE(k.Mode());
    EXPECT_TRUE(k.ShownTips().empty());
    EXPECT_EQ(plat::FocusedControl(), edit);
    EXPECT_EQ(menuKeys, 1) << "the other window's Alt goes to its own menu";

    // In the pager's window the pager takes Alt: its form is not asked for a menu.
    k.r.form.SetMessageHandler(plat::WM_SYSCOMMAND, countMenuKey);
    // The other window has to go before Start, so that the pager's form can be the active one when
    // Alt is tapped.
    other.Hide();
    k.Start();
    k.TapAlt();
    EXPECT_TRUE(k.Mode());
    // Both forms share the counter, so a total still at 1 means that the pager's form received no
    // menu command.
    EXPECT_EQ(menuKeys, 1);
}

TEST(KeyTips, AKeyTipWhoseClickFreesItsPageStillGivesTheFocusBack)
{
    Standard k;
    plat::TAliveToken insertAlive = k.insert->AliveToken();
    // The handler frees the page that holds the clicked button. Giving the focus back must
    // therefore not depend on that page still being there.
    k.buttons.at("Y")->OnClick = [&](plat::TObject*) { plat::Free(k.insert); };
    k.Start();
    k.TapAlt();
    k.Type("ny");
    EXPECT_FALSE(insertAlive.Alive());
    EXPECT_EQ(k.r.pager->DizPageCount(), 1);
    EXPECT_FALSE(k.Mode());
    EXPECT_EQ(plat::FocusedControl(), k.edit);
    EXPECT_TRUE(k.ShownTips().empty());
}

TEST(KeyTips, TheFocusGoesBackFromTheFormOrFromNowhereButNotFromAnotherWindow)
{
    struct Case {
        const char* name;
        const char* focusThen; // "form", "nowhere" or "other"
        bool restored;
    };
    const Case cases[] = {
        { "still in the pager's form", "form", true },
        { "nowhere: its window went with a command", "nowhere", true },
        { "in another window the user went to", "other", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Standard k;
        k.Start();
        k.TapAlt(); // the edit box is what the focus goes back to
        ASSERT_TRUE(k.Mode());
        plat::TForm other { nullptr };
        other.SetBounds(400, 400, 200, 100);
        auto* otherEdit = new plat::TEdit(&other);
        otherEdit->SetParent(&other);
        const std::string then = c.focusThen;
        if (then == "form") {
            k.buttons.at("B")->SetFocus();
        } else if (then == "nowhere") {
            // The pager has the focus while the tips show, so clearing it there leaves no control
            // focused.
            k.r.pager->Widget()->clearFocus();
        } else {
            other.Show();
            otherEdit->SetFocus();
        }
        // The focus must have arrived where the case wants it before RestoreFocusedControl is
        // called, since that call decides by where the focus is at that moment.
        ASSERT_TRUE(testenv::waitUntil([&] {
            plat::TControl* f = plat::FocusedControl();
            return then == "form" ? f == k.buttons.at("B") : then == "nowhere" ? !f : f == otherEdit;
        }));
        k.r.pager->RestoreFocusedControl();
        // A return of the focus may take a moment and is waited for. That nothing happens can be
        // seen only by watching for a while, so the last case checks that the other edit box keeps
        // it.
        if (c.restored)
            EXPECT_TRUE(testenv::waitUntil([&] { return plat::FocusedControl() == k.edit; }));
        else
            EXPECT_TRUE(testenv::staysQuiet([&] { return plat::FocusedControl() == otherEdit; }));
    }
}
