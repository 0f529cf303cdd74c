// The tab row under the mouse, on injected timer ticks: hover fades of neighbouring tabs, disabled
// tabs, presses and refused page changes, the click count on the active tab, group clicks and
// leaving the pager.

#include "RibbonSettingsGuard.h"
#include "ui/controls/DizGlowButton.h"
#include "ui/ribbon/form/PagerFormSide.h"

#include "PagerFixture.h"
#include "TestEnv.h"

#include "platform/forms/Timer.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace plat;

namespace {

// The tick source outlives the form and the glow timers it frees.
struct Ticks {
    TManualTickSource ticks;
};

// Bases are destroyed in reverse order: the Ribbon with its form goes first, then the tick source,
// and the settings guard last. Reordering the bases would leave glow timers alive without their
// tick source.
struct Mouse : TRibbonSettingsGuard, Ticks, pagertest::Ribbon {
    Mouse()
        : Ribbon(600)
    {
        // One interval is 20 ms and the tests expect glow steps of 20, so each Tick moves
        // StepHover by 20 up or down.
        SetGlowTimerInterval(20);
        AddAll({ "T60", "T60", "T60", "T60" });
        pager->SetActivePageIndex(0);
        // Pages and pager ask for the cursor through their own hooks, so both kinds are replaced;
        // the real mouse then has no say. The lambdas read the member when they are called, which
        // is why a test can simply assign cursor later. The pages must exist before this loop.
        for (int i = 0; i < pager->DizPageCount(); ++i)
            Page(i)->CursorInPager = [this] { return cursor; };
        pager->CursorInPager = [this] { return cursor; };
        form.Show();
        testenv::waitUntil([&] { return form.Widget()->isVisible(); });
    }
    QPoint Centre(int Index) const
    {
        const TRect t = pager->GetTabRect(Index);
        return { (t.Left + t.Right) / 2, (t.Top + t.Bottom) / 2 };
    }
    // The cursor is set before the event goes out because the handlers may ask CursorInPager while
    // they run. sendEvent is synchronous, so the new hot page can be checked as soon as this
    // returns.
    void MoveTo(QPoint at)
    {
        cursor = { at.x(), at.y() };
        QMouseEvent e(QEvent::MouseMove, at, pager->Widget()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
            Qt::NoModifier);
        QApplication::sendEvent(pager->Widget(), &e);
    }
    // A press does not touch cursor: the injected position stays where the last MoveTo or
    // assignment left it.
    void Press(QPoint at) { QTest::mousePress(pager->Widget(), Qt::LeftButton, {}, at); }
    void Release(QPoint at) { QTest::mouseRelease(pager->Widget(), Qt::LeftButton, {}, at); }
    void Click(QPoint at)
    {
        Press(at);
        Release(at);
    }
    // One glow interval.
    void Tick() { ticks.Advance(static_cast<unsigned>(GlowTimerInterval())); }

    // Starts outside the pager, so no tab counts as under the mouse before the first MoveTo.
    TPoint cursor { -100, -100 };
};

} // namespace

// Follows one fade across two tabs. Tab 1 climbs 0, 20, 40; after the move it falls to 20 while
// tab 2 rises to 20, which shows that one tick drives both glows.
TEST(PagerMouse, NeighbouringTabsFadeOutAndInTogether)
{
    Mouse m;
    ASSERT_GT(GlowTimerInterval(), 0);
    m.MoveTo(m.Centre(1));
    EXPECT_EQ(m.pager->HotPageIndex(), 1);
    ASSERT_NE(m.Page(1)->GlowTimer(), nullptr);
    EXPECT_EQ(m.Page(1)->TimeInc(), 20);
    m.Tick();
    m.Tick();
    EXPECT_EQ(m.Page(1)->StepHover(), 40);

    m.MoveTo(m.Centre(2));
    EXPECT_EQ(m.pager->HotPageIndex(), 2);
    EXPECT_EQ(m.Page(1)->TimeInc(), -20) << "the old hot tab fades out";
    EXPECT_EQ(m.Page(2)->TimeInc(), 20) << "the new one fades in";
    m.Tick();
    EXPECT_EQ(m.Page(1)->StepHover(), 20);
    EXPECT_EQ(m.Page(2)->StepHover(), 20);
    // Tab 1 has 20 left and loses 20 a tick, so two ticks are enough to end its glow, while tab 2
    // goes from 20 to 60.
    m.Tick();
    m.Tick();
    EXPECT_EQ(m.Page(1)->GlowState(), TGlowState::gsNone) << "faded out";
    EXPECT_EQ(m.Page(2)->StepHover(), 60);
}

// A disabled tab still records the press in DownPageIndex, but the press neither changes the page
// nor calls OnTabChanged. The release puts the index back to -1.
TEST(PagerMouse, ADisabledTabIsNeverHotOnlyPressed)
{
    Mouse m;
    m.Page(2)->SetTabEnabled(false);
    m.MoveTo(m.Centre(2));
    EXPECT_EQ(m.pager->HotPageIndex(), -1);
    EXPECT_EQ(m.Page(2)->GlowTimer(), nullptr);
    int changed = 0;
    m.pager->OnTabChanged = [&](TObject*) { ++changed; };
    m.Press(m.Centre(2));
    EXPECT_EQ(m.pager->DownPageIndex(), 2) << "pressed";
    EXPECT_EQ(m.pager->ActivePageIndex(), 0);
    EXPECT_EQ(changed, 0);
    m.Release(m.Centre(2));
    EXPECT_EQ(m.pager->DownPageIndex(), -1);
}

TEST(PagerMouse, PressesChangeThePageUnlessRefused)
{
    struct Row {
        const char* name;
        bool allow;
        int active, changed;
        bool pushGlow;
    };
    const Row rows[] = { { "allowed", true, 1, 1, true }, { "refused", false, 0, 0, false } };
    // A new fixture for each row, so the refused press also starts from page 0 with no glow left
    // over.
    for (const Row& r : rows) {
        Mouse m;
        int changed = 0, clicked = -1;
        m.pager->OnChanging = [&](TObject*, int, int, bool& Allow) { Allow = r.allow; };
        m.pager->OnTabChanged = [&](TObject*) { ++changed; };
        // The click is reported in both rows: a refusal through OnChanging stops the page change
        // and the push glow, not OnTabClick.
        m.pager->OnTabClick = [&](TObject*, int Page) { clicked = Page; };
        m.Press(m.Centre(1));
        EXPECT_EQ(clicked, 1) << r.name;
        EXPECT_EQ(m.pager->ActivePageIndex(), r.active) << r.name;
        EXPECT_EQ(changed, r.changed) << r.name;
        EXPECT_EQ(m.Page(1)->GlowState() == TGlowState::gsPush, r.pushGlow) << r.name;
        m.Release(m.Centre(1));
    }
}

TEST(PagerMouse, ClicksOnTheActiveTabAreCountedUntilTheDoubleClickTimeEnds)
{
    Mouse m;
    // Counting only: a count of 2 would otherwise collapse the ribbon and start again.
    FormSideOf(*m.pager).SetHidePagesOnDblClick(false);
    m.Click(m.Centre(1)); // changes the page: the count starts at -1
    EXPECT_EQ(m.pager->ClickCount(), -1);
    m.Click(m.Centre(1));
    EXPECT_EQ(m.pager->ClickCount(), 0);
    m.Click(m.Centre(1));
    EXPECT_EQ(m.pager->ClickCount(), 1);
    // Stops 1 ms short of the 600 ms that began with the first counted click. The next click
    // therefore still adds to the count (1 to 2), and the last millisecond resets it to 0.
    m.ticks.Advance(599);
    m.Click(m.Centre(1));
    EXPECT_EQ(m.pager->ClickCount(), 2) << "a double click";
    EXPECT_TRUE(m.pager->Expanded());
    m.ticks.Advance(1);
    EXPECT_EQ(m.pager->ClickCount(), 0) << "600 ms after the first count: the timer was not restarted";
}

TEST(PagerMouse, AGroupClickSelectsItsFirstUsableTab)
{
    Mouse m;
    TTabGroupItem* g = m.pager->TabGroups().Add();
    g->SetCaption("G40");
    // The group spans tabs 1 to 3, both ends included. With page 1 disabled, the click has to skip
    // to tab 2.
    g->SetTabIndexStart(1);
    g->SetTabIndexEnd(3);
    m.Page(1)->SetEnabled(false);
    m.pager->Update();
    bool shown = false, whole = false;
    TRect r;
    m.pager->GetTabGroupRect(0, shown, r, whole);
    ASSERT_TRUE(shown);
    // Two pixels below the group's top edge, to hit the group header and not a tab beneath it; the
    // assertion that follows confirms the hit.
    const QPoint header((r.Left + r.Right) / 2, r.Top + 2);
    ASSERT_EQ(m.pager->TabGroupAtPos(header.x(), header.y()), 0);
    // Starts at -1 because 0 is the index of the group that gets clicked.
    int groupClicks = -1;
    m.pager->OnTabGroupClick = [&](TObject*, int G) { groupClicks = G; };
    m.Click(header);
    EXPECT_EQ(m.pager->ActivePageIndex(), 2) << "tab 1 is disabled";
    EXPECT_EQ(groupClicks, 0);
}

TEST(PagerMouse, LeavingThePagerFadesTheHotTabOut)
{
    Mouse m;
    m.MoveTo(m.Centre(2));
    // The message alone is not enough to end the hover. The pager checks the cursor position, so
    // tab 2 stays hot until the cursor has really left the strip.
    m.pager->Perform(CM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(m.pager->HotPageIndex(), 2) << "the cursor is still on the strip";
    m.cursor = { 5, 140 };
    m.pager->Perform(CM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(m.pager->HotPageIndex(), -1);
    EXPECT_EQ(m.Page(2)->TimeInc(), -20);

    // The hot active tab simply stops being hot.
    m.MoveTo(m.Centre(0));
    m.cursor = { 5, 140 };
    m.pager->Perform(CM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(m.pager->HotPageIndex(), -1);
}

// With colour tones set, the hot index still follows the mouse, but no glow timer is created
// because there is no fade to run.
TEST(PagerMouse, TheTonesLookChangesColourAtOnce)
{
    Mouse m;
    m.pager->SetColorTones(MakeFlatColorTones(true, 0x00A0522D, clNone));
    m.MoveTo(m.Centre(2));
    EXPECT_EQ(m.pager->HotPageIndex(), 2);
    EXPECT_EQ(m.Page(2)->GlowTimer(), nullptr);
}

TEST(PagerMouse, APagerFreedWhileItsOwnPagesGlow)
{
    // Pages the pager made itself and their glow timers are both the pager's components.
    TManualTickSource ticks;
    {
        TRibbonSettingsGuard settings;
        SetGlowTimerInterval(20);
        TForm form(nullptr);
        auto* pager = new TZuzAdirAdoPager(&form);
        pager->SetParent(&form);
        pager->Loaded();
        pager->AddDizPage(std::string("One"));
        pager->AddDizPage(std::string("Two"));
        pager->GetDizPages(0)->StartGlow(TGlowState::gsHover, 20);
        pager->GetDizPages(1)->StartGlow(TGlowState::gsHover, 20);
        ASSERT_NE(pager->GetDizPages(1)->GlowTimer(), nullptr);
        ticks.Advance(20);
    }
    // Five more intervals after the form is destroyed. A glow timer that had survived its page
    // would fire here into freed memory.
    ticks.Advance(100);
}
