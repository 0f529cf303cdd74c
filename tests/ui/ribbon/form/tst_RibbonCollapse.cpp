// Collapsing the ribbon and the floating ribbon of a collapsed one: heights returned exactly, the
// double click and Ctrl+F1, the minimized window's size, hide and refusal on ticks, the hide
// state, and the saved state in INI files and the registry.
#include "RibbonFormFixture.h"

#include "LogCapture.h"
#include "TestEnv.h"

#include "ui/controls/DizGlowButton.h"
#include "ui/ribbon/form/PagerFormSide.h"
#include "ui/ribbon/pager/CompactWindow.h"
#include "ui/ribbon/pager/MinimizedRibbonWindow.h"
#include "ui/ribbon/pager/ToolBarCompactMode.h"
#include "ui/ribbon/quickaccess/QuickAccessToolBar.h"
#include "ui/ribbon/toolbar/ZuzAdirAdo.h"
#include "ui/ribbon/unit/Persistence.h"

#include "platform/classes/IniFiles.h"
#include "platform/forms/Application.h"
#include "platform/forms/Timer.h"
#include "platform/win/RegistryIniFile.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

using namespace formtest;

namespace {

// The tick source outlives the form and the timers it frees.
struct Ticks {
    plat::TManualTickSource ticks;
};

// The order of the bases matters: Ticks is built before RibbonForm and destroyed after it, so
// timers made or freed with the form still find a live tick source.
struct Collapsible : Ticks, RibbonForm {
    Collapsible()
        : RibbonForm(600, 400)
    {
        // The tests need a shown form, so the constructor spins the event loop until the widget
        // reports itself visible. The result of the wait is dropped, so a timeout does not fail
        // here but in the test that relies on it.
        form.Show();
        testenv::waitUntil([&] { return form.Widget()->isVisible(); });
    }
    TPagerFormSide& side() { return FormSideOf(*pager); }
    // Works in the pager's client coordinates, which is what Click passes on as the widget's local
    // position. A tab from Left 10 to Right 61 gives x = 71 / 2 = 35 by integer division.
    QPoint Centre(int Index) const
    {
        const plat::TRect t = pager->GetTabRect(Index);
        return { (t.Left + t.Right) / 2, (t.Top + t.Bottom) / 2 };
    }
    // Sends a plain press and release, with no double-click event, so tests that count clicks
    // control exactly how many the pager sees.
    void Click(QPoint at)
    {
        QTest::mousePress(pager->Widget(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(pager->Widget(), Qt::LeftButton, {}, at);
    }
    // Deferred frees of the floating ribbon run.
    void Settle() { plat::ProcessMessages(); }
};

// An application button: the pager finds it among its children.
class TShapeButton : public plat::TCustomControl, public IRibbonShapeButton {
public:
    using plat::TCustomControl::TCustomControl;
    // Messages from the pager are ignored, because the hide-state test looks at nothing but the
    // button's visibility.
    void RibbonMessage(std::uint16_t, int, int) override { }
};

} // namespace

TEST(RibbonCollapse, CollapsingAndExpandingReturnTheHeightExactly)
{
    Collapsible c;
    // The expanded height and the top of the page area are read before anything collapses. They
    // are the two values the pager must land on later, to the pixel.
    const int height = c.pager->Height();
    const int pageTop = c.pager->GetPageRect().Top;
    int collapses = 0, expands = 0;
    // The counters tell a real change of state from a call that finds the ribbon already in that
    // state: two Collaps calls and one Expand must end at one event on either side.
    c.side().OnCollaps = [&](plat::TObject*) { ++collapses; };
    c.side().OnExpand = [&](plat::TObject*) { ++expands; };
    c.side().Collaps();
    EXPECT_FALSE(c.pager->Expanded());
    EXPECT_EQ(c.pager->Height(), pageTop) << "caption band and tab row only";
    // Passes when at least one condition fails: the page may be invisible, have no height, or
    // start at or below the pager's bottom edge. The test thus fixes that no part of the page
    // shows, not how it is put away.
    EXPECT_FALSE(c.Page(0)->Visible() && c.Page(0)->Height() > 0 && c.Page(0)->Top() < c.pager->Height());
    c.side().Collaps();
    EXPECT_EQ(collapses, 1) << "collapsing twice changes nothing";
    c.side().Expand();
    EXPECT_TRUE(c.pager->Expanded());
    EXPECT_EQ(c.pager->Height(), height);
    EXPECT_EQ(expands, 1);
}

TEST(RibbonCollapse, TheHeightComesBackExactlyWithTheToolBarBelow)
{
    Collapsible c;
    auto* qat = new TDizQuickAccessToolBar(&c.form);
    qat->SetParent(c.pager);
    qat->Loaded();
    // Taken with the toolbar present but not yet below the ribbon, so this is the base to which
    // the strip is added and to which the last check returns.
    const int height = c.pager->Height();
    c.side().SetShowQATBelow(true);
    ASSERT_TRUE(c.pager->ShowQATBelow());
    const int strip = c.side().GetQATHeight();
    // The strip follows the caption height less two pixels: a caption of 30 gives a strip of 28,
    // and the expanded pager then grows by exactly 28.
    EXPECT_EQ(strip, c.pager->Caption().Height() - 2) << "on a ribbon form";
    EXPECT_EQ(c.pager->Height(), height + strip);
    // Read while the strip is showing. The page top does not include the strip, which lies below
    // the ribbon, so the collapsed height is the sum of both: a page top of 50 and a strip of 28
    // give 78.
    const int pageTop = c.pager->GetPageRect().Top;
    c.side().Collaps();
    EXPECT_EQ(c.pager->Height(), pageTop + strip) << "the tab row and the strip below it";
    c.side().Expand();
    EXPECT_EQ(c.pager->Height(), height + strip);
    // The toolbar's own hiding and showing take the strip along.
    qat->SetVisible(false);
    EXPECT_EQ(c.pager->Height(), height);
    qat->SetVisible(true);
    EXPECT_EQ(c.pager->Height(), height + strip);
    c.side().SetShowQATBelow(false);
    EXPECT_EQ(c.pager->Height(), height);
}

// Asking for the strip with no quick access toolbar on the pager must leave the property false as
// well as the height unchanged, so that later height sums never include a strip that is not there.
TEST(RibbonCollapse, ShowQATBelowWithoutAToolBarDoesNothing)
{
    Collapsible c;
    const int height = c.pager->Height();
    c.side().SetShowQATBelow(true);
    EXPECT_FALSE(c.pager->ShowQATBelow());
    EXPECT_EQ(c.pager->Height(), height);
}

TEST(RibbonCollapse, AClickOnATabOfACollapsedRibbonOpensTheFloatingRibbon)
{
    Collapsible c;
    c.side().Collaps();
    // Page 0 is active at the start, so this one click both changes the active page and opens the
    // floating ribbon for the new page.
    c.Click(c.Centre(1));
    EXPECT_EQ(c.pager->ActivePageIndex(), 1);
    ASSERT_TRUE(c.side().IsFloatingRibbonShowing());
    TMinimizedRibbonWindow* w = c.side().MinimizedRibbonWindow();
    ASSERT_NE(w->DizPage, nullptr);
    // SelfClone links the two pages: on the clone it leads back to the original. Once the ribbon
    // expands, the same link on the original must be null, or the page would keep pointing at a
    // clone that is going away.
    EXPECT_EQ(w->DizPage->SelfClone(), c.Page(1)) << "a clone of the active page";
    EXPECT_EQ(FormSideOf(*c.pager).MinimizedRibbonWindow()->Name(), "Pager_RibbonWindow");
    // Expanding closes it and gives the page back.
    c.side().Expand();
    EXPECT_FALSE(c.side().IsFloatingRibbonShowing());
    EXPECT_EQ(c.side().MinimizedRibbonWindow(), nullptr);
    EXPECT_EQ(c.Page(1)->SelfClone(), nullptr);
    c.Settle();
}

TEST(RibbonCollapse, TheFloatingRibbonTakesTheActivationAndEscapeClosesIt)
{
    Collapsible c;
    c.side().Collaps();
    c.Click(c.Centre(1));
    ASSERT_TRUE(c.side().IsFloatingRibbonShowing());
    TMinimizedRibbonWindow* w = c.side().MinimizedRibbonWindow();
    // The window gets its activation from the window system, which takes time, so the test waits
    // for it rather than checking at once.
    EXPECT_TRUE(testenv::waitUntil([&] { return w->Active(); }));
    QWindow* popup = w->Widget()->windowHandle();
    ASSERT_NE(popup, nullptr);
    // The key goes to the popup's own window, so this covers Escape handled by the floating ribbon
    // itself. The second half sends it to the form's window instead, and the ribbon must close
    // there too.
    QTest::keyClick(popup, Qt::Key_Escape);
    EXPECT_EQ(c.side().MinimizedRibbonWindow(), nullptr);
    EXPECT_FALSE(c.pager->Expanded());
    c.Settle();
    // Shown without the activation (a window manager that keeps it), its Escape reaches the form.
    c.side().ShowFloatingRibbon();
    ASSERT_TRUE(c.side().IsFloatingRibbonShowing());
    QTest::keyClick(c.form.Widget()->windowHandle(), Qt::Key_Escape);
    EXPECT_EQ(c.side().MinimizedRibbonWindow(), nullptr);
    c.Settle();
}

// The group is moved to the floating ribbon's page, not copied, so bar and chart are the same
// objects throughout and the handler set before collapsing still fires.
TEST(RibbonCollapse, ACommandClickedOnTheFloatingRibbonRunsAndClosesIt)
{
    Collapsible c;
    auto* bar = new TZuzAdirAdo(&c.form);
    c.Page(1)->AddZuzAdirAdo(bar);
    auto* chart = new TDizGlowButton(&c.form);
    chart->SetCaption("Chart");
    chart->SetParent(bar);
    // The bounds matter for the click further down: the point (20, 20) is local to the button and
    // falls inside its 60 by 40 area.
    chart->SetBounds(3, 3, 60, 40);
    std::vector<std::string> fired;
    chart->OnClick = [&](plat::TObject*) {
        fired.push_back("Chart");
        // The command runs on the floating ribbon: it closes only once the click is over.
        EXPECT_TRUE(c.side().IsFloatingRibbonShowing());
    };
    c.side().Collaps();
    c.Click(c.Centre(1));
    ASSERT_TRUE(c.side().IsFloatingRibbonShowing());
    ASSERT_EQ(bar->Parent(), c.side().MinimizedRibbonWindow()->DizPage);
    QTest::mouseClick(chart->Widget(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(fired, std::vector<std::string> { "Chart" });
    // Closing is put off until the click has been handled, so the window is still there when
    // mouseClick returns and the test has to wait for it to go. Closing inside the click would
    // pull the button's parent away under its own handler.
    EXPECT_TRUE(testenv::waitUntil([&] { return c.side().MinimizedRibbonWindow() == nullptr; }));
    EXPECT_EQ(bar->Parent(), c.Page(1)) << "the page has its group back";
    EXPECT_FALSE(c.pager->Expanded());
    c.Settle();
}

TEST(RibbonCollapse, APageChangeTakesTheFloatingRibbonDown)
{
    Collapsible c;
    c.side().Collaps();
    c.side().ShowFloatingRibbon();
    ASSERT_TRUE(c.side().IsFloatingRibbonShowing());
    c.pager->SetActivePageIndex(2);
    EXPECT_EQ(c.side().MinimizedRibbonWindow(), nullptr);
    // The clone belonged to page 0, the page active when the ribbon was shown. It is that page
    // which must lose its link, although page 2 is the active one by now.
    EXPECT_EQ(c.Page(0)->SelfClone(), nullptr);
    c.Settle();
}

TEST(RibbonCollapse, TheMinimizedWindowFramesItsPage)
{
    Collapsible c;
    c.side().Collaps();
    c.side().ShowFloatingRibbon();
    TMinimizedRibbonWindow* w = c.side().MinimizedRibbonWindow();
    ASSERT_NE(w, nullptr);
    w->DizPage->SetBounds(0, 0, 300, 100);
    // The window is sized from its page: 2 pixels left of it, 1 right and 3 below, none above. A
    // page of 300 by 100 therefore gives 2 + 300 + 1 = 303 by 0 + 100 + 3 = 103.
    w->SetWindowSize();
    EXPECT_EQ(w->Width(), 303);
    EXPECT_EQ(w->Height(), 103);
    EXPECT_EQ(w->DizPage->Left(), 2);
    EXPECT_EQ(w->DizPage->Top(), 0);
    // Below the tabs, two pixels left of the page area.
    const plat::TPoint at
        = c.pager->ClientToScreen({ c.pager->GetPageRect().Left - 2, c.pager->GetTabsArea().Bottom });
    // The two pixels taken off here match the page's own Left of 2 inside the window, so the
    // cloned page starts at the same x as the page area it stands in for.
    EXPECT_EQ(w->Left(), at.X);
    EXPECT_EQ(w->Top(), at.Y);
    c.side().HideFloatingRibbon();
    c.Settle();
}

TEST(RibbonCollapse, ARefusedHideKeepsThePopupUntilALaterTick)
{
    Collapsible c;
    c.side().Collaps();
    c.side().ShowFloatingRibbon();
    TMinimizedRibbonWindow* w = c.side().MinimizedRibbonWindow();
    ASSERT_NE(w, nullptr);
    bool allow = false;
    int asked = 0;
    // The handler captures allow by reference, so switching the variable later changes the answer
    // without installing a new handler. asked counts how often the pager puts the question.
    c.side().OnFloatingRibbonHide = [&](plat::TObject*, bool& CanHide) {
        ++asked;
        CanHide = allow;
    };
    // Straight from the pager.
    c.side().HideFloatingRibbon();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(c.side().IsFloatingRibbonShowing());
    // After losing the activation: the window's own timer.
    plat::TForm other(nullptr);
    other.SetBounds(0, 0, 100, 100);
    other.Show();
    other.Widget()->activateWindow();
    // The floating ribbon must hold the activation first, because losing it is what starts the
    // hide timer. The other form has just been activated, so the activation is brought back here
    // and then taken away again.
    w->Widget()->activateWindow();
    ASSERT_TRUE(testenv::waitUntil([&] { return w->Active(); }));
    other.Widget()->activateWindow();
    // The tick source moves by hand, so the timer must be running before time is advanced; ticks
    // given earlier would pass it by.
    ASSERT_TRUE(testenv::waitUntil([&] { return w->HideTimer()->Enabled(); }));
    // The first question comes at tick 1 and is refused. The next 99 ticks bring none, and the one
    // after them completes the 100 ms, so the second question from the timer comes at tick 101 and
    // is granted.
    c.ticks.Advance(1);
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(w->Visible()) << "refused";
    c.ticks.Advance(99);
    EXPECT_EQ(asked, 2) << "asked again after 100 ms, not at every tick";
    allow = true;
    c.ticks.Advance(1);
    EXPECT_EQ(asked, 3);
    // From here on w points to a window that has been given up, so the remaining checks go through
    // the pager's side and the page.
    EXPECT_EQ(c.side().MinimizedRibbonWindow(), nullptr);
    EXPECT_EQ(c.Page(0)->SelfClone(), nullptr) << "the toolbars went back";
    c.Settle();
}

// One reason for the floating ribbon to stay open when it loses the activation. The rows of the
// table set exactly one flag apiece, so a failure names the reason that stopped working.
struct KeepCase {
    const char* name;
    bool focusOnPager, flagCleared, blockHide;
};

class RibbonKeep : public ::testing::TestWithParam<KeepCase> { };

TEST_P(RibbonKeep, DeactivationLeavesTheWindowShown)
{
    Collapsible c;
    c.side().Collaps();
    c.side().ShowFloatingRibbon();
    TMinimizedRibbonWindow* w = c.side().MinimizedRibbonWindow();
    ASSERT_NE(w, nullptr);
    // The flag is inverted: the row that sets flagCleared is the one that turns HideOnDeActivate
    // off, and the other rows run with it on.
    w->HideOnDeActivate = !GetParam().flagCleared;
    c.side().SetBlockHide(GetParam().blockHide);
    w->Widget()->activateWindow();
    ASSERT_TRUE(testenv::waitUntil([&] { return w->Active(); }));
    // Both branches move the activation to the form. What differs is the focus, which the first
    // puts on the pager.
    if (GetParam().focusOnPager) {
        c.form.Widget()->activateWindow();
        c.pager->SetFocus();
    } else {
        c.form.Widget()->activateWindow();
    }
    ASSERT_TRUE(testenv::waitUntil([&] { return !w->Active(); }));
    // Two checks back each other up: the timer must not start during a quiet spell, and 200 ticks,
    // well past the 100 ms between two questions, must not close the window.
    EXPECT_TRUE(testenv::staysQuiet([&] { return !w->HideTimer()->Enabled(); }));
    c.ticks.Advance(200);
    EXPECT_TRUE(c.side().IsFloatingRibbonShowing());
    c.side().SetBlockHide(false);
    c.side().HideFloatingRibbon();
    c.Settle();
}

INSTANTIATE_TEST_SUITE_P(Table, RibbonKeep,
    ::testing::Values(KeepCase { "focusOnPager", true, false, false },
        KeepCase { "flagCleared", false, true, false }, KeepCase { "blockHide", false, false, true }),
    [](const auto& i) { return std::string(i.param.name); });

// A group of three glow buttons on the first page, compacted.
static TZuzAdirAdo* AddCompactGroup(Collapsible& c)
{
    auto* bar = new TZuzAdirAdo(&c.form);
    c.Page(0)->AddZuzAdirAdo(bar);
    for (int k = 0; k < 3; ++k) {
        auto* b = new TDizGlowButton(&c.form);
        b->SetCaption("Paste" + std::to_string(k));
        b->SetParent(bar);
    }
    c.Page(0)->ArrangeToolBars();
    // Compacting comes last, after the buttons are in the group and the page has arranged it, so
    // the compact button and the clone are made from a finished group. Callers check Compact()
    // themselves before using those parts.
    TToolBarCompactMode::Of(*bar).SetCompact(true);
    return bar;
}

// On the floating ribbon the clone page places its groups at its own height: a compacted group's
// button and its drop-down's clone follow, as they do nowhere else.
TEST(RibbonCollapse, TheFloatingRibbonsGroupsTakeItsHeightWithTheirCompactParts)
{
    Collapsible c;
    TZuzAdirAdo* bar = AddCompactGroup(c);
    ASSERT_TRUE(bar->Compact());
    TDizGlowButton* button = TToolBarCompactMode::Of(*bar).CompactButton();
    TDizCustomToolBar* clone = TToolBarCompactMode::Of(*bar).SelfClone();
    ASSERT_NE(button, nullptr);
    ASSERT_NE(clone, nullptr);
    // On the page itself the group alone takes the height.
    const int buttonHeight = button->Height(), cloneHeight = clone->Height();
    // A group takes its page's height less 6. Making the page 9 pixels lower moves the group but
    // must leave the compact button and the clone at the heights recorded just above.
    c.Page(0)->SetBounds(c.Page(0)->Left(), c.Page(0)->Top(), c.Page(0)->Width(), c.Page(0)->Height() - 9);
    ASSERT_EQ(bar->Height(), c.Page(0)->Height() - 6);
    EXPECT_EQ(button->Height(), buttonHeight);
    EXPECT_EQ(clone->Height(), cloneHeight);

    c.side().Collaps();
    c.side().ShowFloatingRibbon();
    TMinimizedRibbonWindow* w = c.side().MinimizedRibbonWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(bar->Parent(), w->DizPage);
    // The clone page is resized directly, and all three parts must follow it: a height of 80 gives
    // 74, and 131 gives 125. Two heights show that the parts are placed anew on a resize, not just
    // once when the ribbon opens.
    for (const int pageHeight : { 80, 131 }) {
        SCOPED_TRACE(pageHeight);
        w->DizPage->SetBounds(w->DizPage->Left(), 0, w->DizPage->Width(), pageHeight);
        EXPECT_EQ(bar->Height(), pageHeight - 6);
        EXPECT_EQ(button->Height(), pageHeight - 6);
        EXPECT_EQ(clone->Height(), pageHeight - 6);
        EXPECT_EQ(button->Width(), TToolBarCompactMode::Of(*bar).CompactMinWidth()) << "widths stay";
    }
    c.side().HideFloatingRibbon();
    c.Settle();
}

struct HeldCase {
    const char* name;
    bool backToTheRibbon; // the activation returns to the floating ribbon, else to another window
    bool open; // the floating ribbon after a tick
};

class RibbonHeldByCompactWindow : public ::testing::TestWithParam<HeldCase> { };

// A compacted group on the floating ribbon: its drop-down takes the activation without closing the
// floating ribbon, which closes as usual once the drop-down has gone and something else is active.
TEST_P(RibbonHeldByCompactWindow, KeepsTheFloatingRibbonOpenWhileItShows)
{
    Collapsible c;
    TZuzAdirAdo* bar = AddCompactGroup(c);
    ASSERT_TRUE(bar->Compact());
    c.side().Collaps();
    c.side().ShowFloatingRibbon();
    TMinimizedRibbonWindow* w = c.side().MinimizedRibbonWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(bar->Parent(), w->DizPage) << "the group moved to the clone";
    w->Widget()->activateWindow();
    ASSERT_TRUE(testenv::waitUntil([&] { return w->Active(); }));
    // Clicking the compact button opens the drop-down, which places a hold on the floating ribbon:
    // Holds goes to 1 and HideOnDeActivate is cleared. That is the same state as the flagCleared
    // row of RibbonKeep, reached here by the real route.
    TToolBarCompactMode::Of(*bar).CompactButton()->PerformClick();
    TCompactWindow* drop = TToolBarCompactMode::Of(*bar).CompactWindow();
    ASSERT_NE(drop, nullptr);
    ASSERT_TRUE(drop->Visible());
    EXPECT_EQ(w->Holds(), 1);
    EXPECT_FALSE(w->HideOnDeActivate);
    drop->Widget()->activateWindow();
    // Both sides of the handover are awaited, since the timer check that follows means something
    // only once the floating ribbon has really lost the activation.
    ASSERT_TRUE(testenv::waitUntil([&] { return drop->Active() && !w->Active(); }));
    EXPECT_TRUE(testenv::staysQuiet([&] { return !w->HideTimer()->Enabled(); }));
    c.ticks.Advance(200);
    ASSERT_TRUE(c.side().IsFloatingRibbonShowing()) << "held open while the drop-down shows";

    plat::TForm other(nullptr);
    other.SetBounds(0, 0, 100, 100);
    other.Show();
    if (GetParam().backToTheRibbon)
        w->Widget()->activateWindow();
    else
        other.Widget()->activateWindow();
    // The drop-down hides in both rows, as it loses the activation either way. Hiding releases the
    // hold, so the count returns to 0 and the flag is set again before the ribbon decides about
    // itself.
    ASSERT_TRUE(testenv::waitUntil([&] { return !drop->Visible(); })) << "the drop-down hides";
    EXPECT_EQ(w->Holds(), 0);
    EXPECT_TRUE(w->HideOnDeActivate) << "the flag comes back";
    if (GetParam().open) {
        EXPECT_TRUE(testenv::staysQuiet([&] { return !w->HideTimer()->Enabled(); }));
    } else {
        // With the hold gone and another window active, the usual hide timer has to start. It must
        // be seen running before the next tick, or that tick would be lost.
        ASSERT_TRUE(testenv::waitUntil([&] { return w->HideTimer()->Enabled(); }));
    }
    c.ticks.Advance(1);
    EXPECT_EQ(c.side().IsFloatingRibbonShowing(), GetParam().open);
    if (!GetParam().open) {
        EXPECT_EQ(bar->Parent(), c.Page(0)) << "the group went back";
    }
    // In the row where the ribbon has already closed, this call finds nothing showing and must
    // cope with that.
    c.side().HideFloatingRibbon();
    c.Settle();
}

INSTANTIATE_TEST_SUITE_P(Table, RibbonHeldByCompactWindow,
    ::testing::Values(
        HeldCase { "backToTheRibbon", true, true }, HeldCase { "toAnotherWindow", false, false }),
    [](const auto& i) { return std::string(i.param.name); });

TEST(RibbonCollapse, TwoClicksAfterAPageChangeDoNotToggleAThirdCollapses)
{
    Collapsible c;
    c.Click(c.Centre(1)); // a page change: the count starts at -1
    c.Click(c.Centre(1));
    c.Click(c.Centre(1));
    EXPECT_TRUE(c.pager->Expanded());
    // The count runs from -1 after the page change to 0 and 1 with the next two clicks, so this
    // click completes the pair that collapses the ribbon and the count goes back to 0. Starting
    // below zero keeps the click that chose the tab from counting towards a double click.
    c.Click(c.Centre(1));
    EXPECT_FALSE(c.pager->Expanded()) << "the third click collapses";
    EXPECT_EQ(c.pager->ClickCount(), 0);
    c.side().Expand();
    // The reset tick between the clicks starts the count afresh.
    c.Click(c.Centre(2));
    c.Click(c.Centre(2));
    c.Click(c.Centre(2));
    // Page 2 was chosen by the first of three clicks, so the count stands at 1 and one more click
    // would collapse the ribbon. After 600 ticks the reset timer has run, and that click merely
    // brings a fresh count to 1.
    c.ticks.Advance(600);
    c.Click(c.Centre(2));
    EXPECT_TRUE(c.pager->Expanded());
    EXPECT_EQ(c.pager->ClickCount(), 1);
    c.Settle();
}

TEST(RibbonCollapse, ACollapsedRibbonsActiveTabIsDrawnUnselected)
{
    Collapsible c;
    // With no hot tab, hover drawing cannot enter the pictures, and any difference between them
    // comes from the selected state.
    c.pager->SetHotPageIndex(-1);
    const plat::TRect t = c.pager->GetTabRect(0);
    // The rectangle is taken once, so the pictures cover the same pixels and can be compared
    // directly, before and after collapsing.
    auto grabTab = [&] {
        return c.pager->Widget()->grab(QRect(t.Left, t.Top, t.Right - t.Left, t.Bottom - t.Top)).toImage();
    };
    const QImage selected = grabTab();
    c.side().Collaps();
    const QImage collapsed = grabTab();
    EXPECT_NE(collapsed, selected);
    c.side().ShowFloatingRibbon();
    // This checks that the tab is no longer drawn as on a plain collapsed ribbon; it does not ask
    // for a pixel match with the first picture.
    EXPECT_NE(grabTab(), collapsed) << "selected again while the floating ribbon shows";
    c.side().HideFloatingRibbon();
    c.Settle();
}

TEST(RibbonCollapse, CtrlF1TogglesOncePerPress)
{
    Collapsible c;
    c.form.Widget()->activateWindow();
    ASSERT_TRUE(testenv::waitUntil([&] { return c.form.Widget()->windowHandle() != nullptr; }));
    // Feeds the key in at window level, so it travels the way a real key does. Unlike
    // QTest::keyClick, this call can also mark a press as auto-repeat, which is what a held key
    // sends.
    auto key = [&](QEvent::Type type, Qt::KeyboardModifiers mods, bool repeat = false) {
        qt_handleKeyEvent(c.form.Widget()->windowHandle(), type, Qt::Key_F1, mods, QString(), repeat);
    };
    key(QEvent::KeyPress, Qt::ControlModifier);
    EXPECT_FALSE(c.pager->Expanded());
    key(QEvent::KeyPress, Qt::ControlModifier, true);
    key(QEvent::KeyPress, Qt::ControlModifier, true);
    EXPECT_FALSE(c.pager->Expanded()) << "a held key toggles once";
    key(QEvent::KeyRelease, Qt::ControlModifier);
    key(QEvent::KeyPress, Qt::ControlModifier);
    EXPECT_TRUE(c.pager->Expanded());
    key(QEvent::KeyRelease, Qt::ControlModifier);
    key(QEvent::KeyPress, Qt::ControlModifier | Qt::ShiftModifier);
    key(QEvent::KeyRelease, Qt::ControlModifier | Qt::ShiftModifier);
    key(QEvent::KeyPress, Qt::NoModifier);
    key(QEvent::KeyRelease, Qt::NoModifier);
    EXPECT_TRUE(c.pager->Expanded()) << "only Ctrl+F1";
}

struct HideStateCase {
    const char* name;
    bool shapeVisible;
};

class RibbonHideState : public ::testing::TestWithParam<HideStateCase> { };

TEST_P(RibbonHideState, RestoresTheHeightAndOnlyWhatWasVisible)
{
    Collapsible c;
    auto* shape = new TShapeButton(&c.form);
    shape->SetParent(c.pager);
    shape->SetBounds(4, 4, 30, 30);
    // Set before the form shrinks, because the pager must remember what was visible at that
    // moment. A button that was already hidden must not be shown when the ribbon returns.
    shape->SetVisible(GetParam().shapeVisible);
    const int height = c.pager->Height();
    // A width of 250 is small enough to put the ribbon into its hide state and 600 takes it out
    // again, so the switch lies somewhere between the two. The height of 400 stays the same.
    c.form.SetBounds(c.form.Left(), c.form.Top(), 250, 400);
    ASSERT_TRUE(c.pager->HideState());
    EXPECT_EQ(c.pager->Height(), c.pager->Caption().Height());
    EXPECT_FALSE(shape->Visible());
    c.form.SetBounds(c.form.Left(), c.form.Top(), 600, 400);
    EXPECT_FALSE(c.pager->HideState());
    EXPECT_EQ(c.pager->Height(), height);
    EXPECT_EQ(shape->Visible(), GetParam().shapeVisible);
}

INSTANTIATE_TEST_SUITE_P(Table, RibbonHideState,
    ::testing::Values(HideStateCase { "shapeShown", true }, HideStateCase { "shapeHidden", false }),
    [](const auto& i) { return std::string(i.param.name); });

namespace {

struct StoreCase {
    const char* name;
    TPersistenceLocation where;
};

// Opens the same store as the pager but independently of it, so a test reads what was really
// written. Key is a file path for the INI case and a key path for the registry case; the caller
// owns the result.
std::unique_ptr<plat::TCustomIniFile> OpenStore(const StoreCase& Case, const std::string& Key)
{
    if (Case.where == TPersistenceLocation::plIniFile)
        return std::make_unique<plat::TIniFile>(Key);
    return std::make_unique<plat::TRegistryIniFile>(Key);
}

// Enabling comes last, once location, key and section are in place. An enabled pager writes its
// state when it is destroyed, so a test that wants no such write must disable it again; loading is
// left to the test.
void Persist(TZuzAdirAdoPager& Pager, const StoreCase& Case, const std::string& Key)
{
    TPersistence& p = FormSideOf(Pager).Persistence();
    p.SetLocation(Case.where);
    p.SetKey(Key);
    p.SetSection("Ribbon");
    p.SetEnabled(true);
}

} // namespace

class RibbonStore : public ::testing::TestWithParam<StoreCase> { };

TEST_P(RibbonStore, TheCollapsedStateGoesOutAndComesBack)
{
    testenv::TempDir dir;
    // The directory and the environment change are declared before the ribbons and so outlive
    // them. The second ribbon is still enabled and saves at its destruction, at the end of the
    // test, when both must still be in force.
    testenv::ScopedEnv config("XDG_CONFIG_HOME", dir.path());
    const bool ini = GetParam().where == TPersistenceLocation::plIniFile;
    const std::string key = ini ? dir.file("ribbon.ini") : "Software\\Tessaly\\Ribbon";
    {
        Collapsible c;
        Persist(*c.pager, GetParam(), key);
        c.side().Collaps();
    } // saved at destruction
    // The default of 9 is a value the pager does not store here, so a missing entry cannot pass
    // for a saved 1 or 0.
    EXPECT_EQ(OpenStore(GetParam(), key)->ReadInteger("Ribbon", "Minimized", 9), 1);
    EXPECT_EQ(OpenStore(GetParam(), key)->ReadInteger("Ribbon", "ShowQATBelow", 9), 0);
    Collapsible again;
    Persist(*again.pager, GetParam(), key);
    again.side().LoadState();
    EXPECT_FALSE(again.pager->Expanded());
}

INSTANTIATE_TEST_SUITE_P(Table, RibbonStore,
    ::testing::Values(StoreCase { "iniFile", TPersistenceLocation::plIniFile },
        StoreCase { "registry", TPersistenceLocation::plRegistry }),
    [](const auto& i) { return std::string(i.param.name); });

struct LoadCase {
    const char* name;
    const char* ini;
    bool collapsedBefore;
    bool collapsedAfter;
};

class RibbonLoadState : public ::testing::TestWithParam<LoadCase> { };

TEST_P(RibbonLoadState, ZeroNeverExpandsAndMissingValuesKeepTheState)
{
    testenv::TempDir dir;
    const std::string key = dir.file("ribbon.ini");
    testenv::writeFile(key, GetParam().ini);
    Collapsible c;
    if (GetParam().collapsedBefore)
        c.side().Collaps();
    Persist(*c.pager, { "ini", TPersistenceLocation::plIniFile }, key);
    // Minimized=1 collapses an expanded ribbon, while 0 or a missing value leaves it as it is. So
    // a ribbon collapsed beforehand stays collapsed with Minimized=0, the row in which a plain
    // assignment would expand it.
    c.side().LoadState();
    EXPECT_EQ(!c.pager->Expanded(), GetParam().collapsedAfter);
    // Turned off before the form goes, so that its destruction does not write the state back to
    // the file.
    c.side().Persistence().SetEnabled(false);
}

INSTANTIATE_TEST_SUITE_P(Table, RibbonLoadState,
    ::testing::Values(LoadCase { "oneCollapses", "[Ribbon]\nMinimized=1\n", false, true },
        LoadCase { "zeroKeepsCollapsed", "[Ribbon]\nMinimized=0\n", true, true },
        LoadCase { "zeroKeepsExpanded", "[Ribbon]\nMinimized=0\n", false, false },
        LoadCase { "missingKeepsCollapsed", "[Other]\nMinimized=0\n", true, true },
        LoadCase { "missingKeepsExpanded", "[Ribbon]\n", false, false }),
    [](const auto& i) { return std::string(i.param.name); });

// The section is checked whole before the pager changes: a damaged value after a sound one leaves
// the ribbon as it was, with one warning that names the value.
TEST(RibbonCollapse, ADamagedStateChangesNothingAndWarnsOnce)
{
    // The rows begin with Minimized=1, which alone would collapse the ribbon, so a ribbon still
    // expanded shows that the sound value was not applied either. The repeated name differs in
    // case only, which means names are matched without regard to case.
    const struct {
        const char* name;
        const char* ini;
        const char* reason;
    } rows[] = {
        { "not a switch", "[Ribbon]\nMinimized=1\nShowQATBelow=7\n",
            "[Ribbon] ShowQATBelow is out of range" },
        { "garbage", "[Ribbon]\nMinimized=1\nShowQATBelow=\x89PNG\n",
            "[Ribbon] ShowQATBelow is not a number" },
        { "given twice", "[Ribbon]\nMinimized=1\nminimized=1\n", "[Ribbon] minimized is given twice" },
        { "truncated", "[Ribbon]\nMinimized=1\nShowQATBelow=", "[Ribbon] ShowQATBelow has no value" },
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        testenv::TempDir dir;
        const std::string key = dir.file("ribbon.ini");
        testenv::writeFile(key, r.ini);
        Collapsible c;
        Persist(*c.pager, { "ini", TPersistenceLocation::plIniFile }, key);
        // Capturing starts right before the load, so the single line expected below can only come
        // from LoadState. The size is asserted before front() is used, which needs a line to be
        // there.
        testenv::LogCapture log;
        c.side().LoadState();
        EXPECT_TRUE(c.pager->Expanded());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines().front().find(r.reason), std::string::npos) << log.lines().front();
        c.side().Persistence().SetEnabled(false);
    }
}

TEST(RibbonCollapse, AnUnwritableStoreAtDestructionLogsOneLine)
{
    testenv::TempDir dir;
    // The log and the token live outside the inner scope because the save happens as the pager is
    // destroyed, and both are read after that. The folders in the key are never created, so the
    // save must fail without disturbing the destruction.
    testenv::LogCapture log;
    plat::TAliveToken alive;
    {
        Collapsible c;
        Persist(*c.pager, { "ini", TPersistenceLocation::plIniFile }, dir.file("missing/folder/ribbon.ini"));
        alive = c.pager->AliveToken();
    }
    EXPECT_FALSE(alive) << "the pager is gone";
    int reports = 0;
    // Counts the lines that carry the message rather than all lines, so unrelated output does not
    // upset the result while a second report would.
    for (const std::string& line : log.lines())
        reports += line.find("state could not be saved") != std::string::npos ? 1 : 0;
    EXPECT_EQ(reports, 1);
}

TEST(RibbonCollapse, AnUnreadableStoreKeepsThePresentState)
{
    testenv::TempDir dir;
    Collapsible c;
    c.side().Collaps();
    // A folder where the file should be cannot be read as one.
    Persist(*c.pager, { "ini", TPersistenceLocation::plIniFile }, dir.path());
    c.side().LoadState();
    EXPECT_FALSE(c.pager->Expanded());
    // The key still names a folder, so an enabled pager would try to save there when it is
    // destroyed.
    c.side().Persistence().SetEnabled(false);
}

// The window system's close of the floating ribbon (Alt+F4 while it has the activation) closes the
// form, not the page alone; a refused close leaves the form as it was.
TEST(RibbonCollapse, AWindowSystemCloseOfTheFloatingRibbonClosesTheForm)
{
    for (const bool allow : { false, true }) {
        SCOPED_TRACE(allow ? "allowed" : "refused");
        Collapsible c;
        int asked = 0;
        // The question must reach the form exactly once, although the close was sent to the
        // floating ribbon's window.
        c.form.OnCloseQuery = [&](plat::TObject*, bool& CanClose) {
            ++asked;
            CanClose = allow;
        };
        c.side().Collaps();
        c.Click(c.Centre(1));
        ASSERT_TRUE(c.side().IsFloatingRibbonShowing());
        TMinimizedRibbonWindow* w = c.side().MinimizedRibbonWindow();
        w->Widget()->close(); // as the window manager's close request arrives
        EXPECT_TRUE(testenv::waitUntil([&] { return asked == 1; }));
        // The floating ribbon goes in both runs, even when the form refuses to close. The answer
        // decides nothing but whether the form itself stays visible.
        EXPECT_TRUE(testenv::waitUntil([&] { return !c.side().IsFloatingRibbonShowing(); }));
        EXPECT_EQ(c.form.Visible(), !allow);
        c.Settle();
    }
}
