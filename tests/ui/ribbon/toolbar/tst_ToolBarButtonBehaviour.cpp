// The toolbar button under real mouse input: press tracking, the drop-down zone and its menu,
// check and group rules, hints, and handlers that free the button or its toolbar.

#include "ButtonPaintFixture.h"

#include "ui/controls/DizGlowButton.h"

#include "TestEnv.h"

#include "platform/forms/Application.h"
#include "platform/forms/Timer.h"

#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace toolbartest;

namespace {

// The tick source outlives the form: buttons a test adds keep timers on it until the form goes.
struct TicksFirst {
    plat::TManualTickSource ticks;
};

// Bases are built left to right and destroyed in reverse, so naming TicksFirst before StyledBar is
// what makes the ticks outlive the form. Swapping the two would leave the buttons' timers on a
// tick source that is already gone.
struct Shown : TicksFirst, StyledBar {
    Shown()
    {
        form.Show();
        // The rows send real mouse input and move the focus, so the constructor waits, up to two
        // seconds, for the window to be visible.
        testenv::waitUntil([&] { return form.Widget()->isVisible(); }, std::chrono::seconds(2));
    }
};

// The point is in the control's own pixels. Press and Release are separate so that a row can let
// go at another point than it pressed.
void Press(plat::TControl* c, int x, int y)
{
    QTest::mousePress(c->Widget(), Qt::LeftButton, {}, QPoint(x, y));
}

void Release(plat::TControl* c, int x, int y)
{
    QTest::mouseRelease(c->Widget(), Qt::LeftButton, {}, QPoint(x, y));
}

// The control is used again after the press, so this is only for controls that survive their press
// handlers. HandlersThatFree sends its two events itself for that reason.
void Click(plat::TControl* c, int x, int y)
{
    Press(c, x, y);
    Release(c, x, y);
}

// Each row sets a button up, drives it with real mouse input (ticks between steps from the
// manual source) and reads the log of what happened.
struct InputRow {
    // Becomes the end of the generated test name, so it must be unique in its table and hold only
    // letters, digits and underscores.
    const char* name;
    std::function<void(Shown&, OpenButton&, ScriptedMenu&, std::vector<std::string>&)> run;
    // Compared whole, so a missing, extra or reordered entry fails the row.
    std::vector<std::string> want;
};

class ButtonInput : public ::testing::TestWithParam<InputRow> { };

TEST_P(ButtonInput, Log)
{
    Shown f;
    OpenButton* b = f.Add();
    b->SetAutoSize(false);
    // The fixed width of 40 is what the rows count from: 40 - 13 is x = 27. Auto size goes off
    // first so that the width holds.
    b->SetBounds(b->Left(), b->Top(), 40, 22);
    ScriptedMenu menu(&f.form);
    std::vector<std::string> log;
    b->OnClick = [&](plat::TObject*) { log.push_back("click"); };
    b->OnDropDown = [&](plat::TObject*) { log.push_back("dropdown"); };
    // The menu logs its own showing apart from OnDropDown, which lets the rows prove that the
    // event comes before the menu.
    menu.onShow = [&] { log.push_back("popup"); };
    GetParam().run(f, *b, menu, log);
    EXPECT_EQ(log, GetParam().want);
}

INSTANTIATE_TEST_SUITE_P(Table, ButtonInput,
    ::testing::Values(InputRow { "Split13FromTheRightOpensTheMenu",
                          [](Shown&, OpenButton& b, ScriptedMenu& m, auto&) {
                              b.SetDropDownButton(true);
                              b.SetDropDownMenu(&m);
                              Click(&b, 40 - 13, 10);
                          },
                          { "dropdown", "popup" } },
        InputRow { "Split15FromTheRightPressesTheBody",
            [](Shown&, OpenButton& b, ScriptedMenu& m, auto&) {
                b.SetDropDownButton(true);
                b.SetDropDownMenu(&m);
                // This press at x = 25 is a click while x = 27 in the row above opens the menu, so
                // the two rows enclose the edge of the drop-down zone.
                Click(&b, 40 - 15, 10);
            },
            { "click" } },
        InputRow { "WithoutSplitEveryPressOpensTheMenuAndNeverClicks",
            [](Shown&, OpenButton& b, ScriptedMenu& m, auto&) {
                b.SetDropDownButton(true);
                b.SetDropDownSplit(false);
                b.SetDropDownMenu(&m);
                // One press at the far left and one at the far right: without the split both open
                // the menu, and OnClick, though set, must stay silent.
                Click(&b, 3, 10);
                Click(&b, 38, 10);
            },
            { "dropdown", "popup", "dropdown", "popup" } },
        InputRow { "OnDropDownFiresWithoutAMenu",
            [](Shown&, OpenButton& b, ScriptedMenu&, auto&) {
                // The menu exists but is not handed to the button, so a "popup" in the log would
                // be an error.
                b.SetDropDownButton(true);
                Click(&b, 35, 10);
            },
            { "dropdown" } },
        InputRow { "MenuAtTheBottomLeftCorner",
            [](Shown&, OpenButton& b, ScriptedMenu& m, auto& log) {
                b.SetDropDownButton(true);
                b.SetDropDownMenu(&m);
                Click(&b, 35, 10);
                const plat::TPoint corner = b.ClientToScreen({ 0, b.Height() });
                log.push_back(m.at.X == corner.X && m.at.Y == corner.Y ? "corner" : "elsewhere");
            },
            { "dropdown", "popup", "corner" } },
        InputRow { "AMenuCommandThatThrowsLeavesTheButtonOutOfItsMenu",
            [](Shown&, OpenButton& b, ScriptedMenu& m, auto& log) {
                b.SetDropDownButton(true);
                b.SetDropDownMenu(&m);
                // Replaces the logging handler with one that logs and then throws, so the
                // exception passes through the button's own code that shows the menu.
                m.onShow = [&] {
                    log.push_back("popup");
                    throw std::runtime_error("the command failed");
                };
                Click(&b, 35, 10); // the event loop takes the failure
                log.push_back(b.MenuSelected() ? "still in its menu" : "out of its menu");
                // The second click shows that the failure left nothing behind: the button opens
                // its menu again as on the first press.
                m.onShow = [&] { log.push_back("popup"); };
                Click(&b, 35, 10);
            },
            { "dropdown", "popup", "out of its menu", "dropdown", "popup" } },
        InputRow { "ReleaseOnTheRowBelowIsInside",
            [](Shown&, OpenButton& b, ScriptedMenu&, auto&) {
                Press(&b, 5, 5);
                // Rows run from 0 to ClientHeight - 1, so this is the first row beyond the button,
                // and it still counts as inside. The next row shows that the right edge has no
                // such allowance.
                Release(&b, 5, b.ClientHeight());
            },
            { "click" } },
        InputRow { "ReleaseAtClientWidthIsOutside",
            [](Shown&, OpenButton& b, ScriptedMenu&, auto&) {
                Press(&b, 5, 5);
                Release(&b, b.ClientWidth(), 5);
            },
            {} },
        InputRow { "CheckButtonTogglesOnEveryReleaseInside",
            [](Shown& f, OpenButton& b, ScriptedMenu&, auto& log) {
                // The check style toggles without a group index. The click is logged before the
                // state because the loop reads Down only after the release and 50 manual ticks.
                b.SetStyle(TDizToolButtonStyle::tasCheck);
                for (int i = 0; i < 3; ++i) {
                    Click(&b, 5, 5);
                    f.ticks.Advance(50);
                    log.push_back(b.Down() ? "down" : "up");
                }
            },
            { "click", "down", "click", "up", "click", "down" } },
        InputRow { "PlainButtonWithoutGroupIgnoresDown",
            [](Shown&, OpenButton& b, ScriptedMenu&, auto& log) {
                // No group index and no check style are set, so there is nothing that could hold
                // the button down and the write has no effect.
                b.SetDown(true);
                log.push_back(b.Down() ? "down" : "up");
            },
            { "up" } }),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ButtonGroups, ClickedGroupMemberStaysDownUnlessAllowAllUp)
{
    for (bool allowAllUp : { false, true }) {
        Shown f;
        OpenButton* a = f.Add();
        OpenButton* b = f.Add();
        for (OpenButton* x : { a, b })
            x->SetGroupIndex(3);
        // Written to one member after both have joined group 3, so that the value can spread to
        // the other.
        a->SetAllowAllUp(allowAllUp);
        EXPECT_EQ(b->AllowAllUp(), allowAllUp); // every member takes the sender's
        Click(a, 5, 5);
        EXPECT_TRUE(a->Down());
        Click(b, 5, 5);
        EXPECT_TRUE(b->Down());
        EXPECT_FALSE(a->Down());
        Click(b, 5, 5);
        // A second click on the member that is down lifts it only when all may be up: with false
        // it stays down, with true it comes up.
        EXPECT_EQ(b->Down(), !allowAllUp);
    }
}

TEST(ButtonGroups, GoingDownUnchecksTheOtherMembersAction)
{
    Shown f;
    plat::TCustomAction action(&f.form);
    OpenButton* a = f.Add();
    OpenButton* b = f.Add();
    a->SetAction(&action);
    a->SetGroupIndex(2);
    b->SetGroupIndex(2);
    a->SetDown(true);
    // Makes certain that the action starts out checked, so the unchecked state below can only come
    // from b going down.
    action.SetChecked(true);
    b->SetDown(true);
    EXPECT_FALSE(a->Down());
    EXPECT_FALSE(action.Checked());
    // The action is declared after the fixture and so is destroyed first. The link is cut here
    // because the button lives on until the form goes.
    a->SetAction(nullptr);
}

TEST(ButtonHints, DisabledButtonShowsNoHint)
{
    Shown f;
    OpenButton* b = f.Add();
    for (bool enabled : { true, false }) {
        b->SetEnabled(enabled);
        // Made anew in each pass, so the hint text starts filled. The button answers through the
        // pointer: a disabled one empties HintStr, an enabled one leaves text in it.
        plat::THintInfo info;
        info.HintStr = "Bold";
        b->Perform(plat::CM_HINTSHOW, 0, reinterpret_cast<plat::LPARAM>(&info));
        EXPECT_EQ(info.HintStr.empty(), !enabled);
    }
}

TEST(ButtonHotTracking, OneHotButtonPerToolbarAndLeavingClearsIt)
{
    Shown f;
    OpenButton* a = f.Add();
    OpenButton* b = f.Add();
    a->Perform(plat::CM_MOUSEENTER, 0, 0);
    EXPECT_TRUE(a->Hot());
    // Button a is never told that the pointer left, so its hot state can only be cleared by b
    // becoming hot.
    b->Perform(plat::CM_MOUSEENTER, 0, 0);
    EXPECT_TRUE(b->Hot());
    EXPECT_FALSE(a->Hot());
    b->Perform(plat::CM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(b->Hot());
}

// A handler that frees the button, or its toolbar, ends the press quietly (run under ASan).
struct FreeRow {
    const char* name;
    bool fromMenu; // else from OnClick
    bool freeToolbar;
};

class HandlersThatFree : public ::testing::TestWithParam<FreeRow> { };

TEST_P(HandlersThatFree, EndThePressCleanly)
{
    Shown f;
    OpenButton* b = f.Add();
    ScriptedMenu menu(&f.form);
    // Both tokens are taken before the press, since afterwards the button or the toolbar may no
    // longer be there to ask.
    const plat::TAliveToken buttonLife = b->AliveToken();
    const plat::TAliveToken barLife = f.bar->AliveToken();
    auto free = [&] {
        if (GetParam().freeToolbar)
            plat::Free(f.bar);
        else
            plat::Free(b);
    };
    if (GetParam().fromMenu) {
        b->SetDropDownButton(true);
        b->SetDropDownMenu(&menu);
        menu.onShow = free;
    } else {
        b->OnClick = [&](plat::TObject*) { free(); };
    }
    const int x = GetParam().fromMenu ? b->Width() - 3 : 3;
    // Fetched before the press because b may be a freed object after it.
    QWidget* w = b->Widget();
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(x, 5));
    // A menu handler runs during the press, so the widget may already be gone. OnClick runs on the
    // release, so in those rows the button is still alive here and the release does the freeing.
    if (buttonLife.Alive())
        QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(x, 5));
    EXPECT_EQ(buttonLife.Alive(), GetParam().freeToolbar);
    EXPECT_EQ(barLife.Alive(), !GetParam().freeToolbar);
    // Freeing the toolbar leaves the button alive but detached from it, and the test then frees
    // the button itself.
    if (GetParam().freeToolbar) {
        EXPECT_EQ(b->ZuzAdirAdo(), nullptr);
        plat::Free(b);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, HandlersThatFree,
    ::testing::Values(FreeRow { "MenuItemFreesTheButton", true, false },
        FreeRow { "MenuItemFreesTheToolbar", true, true }, FreeRow { "OnClickFreesTheButton", false, false },
        FreeRow { "OnClickFreesTheToolbar", false, true }),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace

namespace {

TEST(ButtonActions, AssignedActionGivesGroupImageAndDown)
{
    Shown f;
    plat::TCustomAction action(&f.form);
    action.SetGroupIndex(4);
    action.SetImageIndex(2);
    action.SetChecked(true);
    OpenButton* b = f.Add();
    b->SetAction(&action);
    EXPECT_EQ(b->GroupIndex(), 4);
    EXPECT_EQ(b->ImageIndex(), 2);
    // Down holds because the group came over too; a plain button without a group ignores it.
    EXPECT_TRUE(b->Down());
    EXPECT_NE(dynamic_cast<TZuzAdirAdoButtonActionLink*>(b->ActionLink()), nullptr);
    b->SetAction(nullptr);
}

TEST(ButtonActions, TheLinkTakesOnlyToolbarButtons)
{
    plat::TForm form(nullptr);
    plat::TCustomControl other(&form);
    // The argument is an ordinary control, and the constructor refuses it by throwing, so no link
    // to a wrong type can come into being.
    EXPECT_THROW(TZuzAdirAdoButtonActionLink link(&other), std::bad_cast);
}

} // namespace

// A glow button on a ribbon toolbar takes the focus from the keyboard only: a press leaves the
// focus where it was, so no focus frame stays on the button once the pointer is elsewhere. The
// same button on the form itself takes the focus as a button does.
TEST(GlowButtonOnAToolBar, APressLeavesTheFocusWhereItWas)
{
    Shown f;
    auto* elsewhere = new TDizGlowButton(&f.form);
    elsewhere->SetParent(&f.form);
    elsewhere->SetBounds(10, 120, 80, 24);
    elsewhere->SetTabStop(true);
    for (const bool onBar : { true, false }) {
        SCOPED_TRACE(onBar ? "on the toolbar" : "on the form");
        auto* b = new TDizGlowButton(&f.form);
        // The cast gives both arms of the conditional a common pointer type.
        b->SetParent(onBar ? static_cast<plat::TControl*>(f.bar) : &f.form);
        b->SetBounds(onBar ? 0 : 200, onBar ? 0 : 120, 60, 22);
        b->SetTabStop(true);
        elsewhere->SetFocus();
        // The focus must really be elsewhere before the click, or the checks below would prove
        // nothing.
        ASSERT_TRUE(testenv::waitUntil([&] { return elsewhere->Focused(); }, std::chrono::seconds(2)));
        Click(b, 10, 10);
        // Lets queued focus changes take effect before they are read.
        plat::ProcessMessages();
        EXPECT_EQ(b->Focused(), !onBar);
        EXPECT_EQ(elsewhere->Focused(), onBar);
    }
}
