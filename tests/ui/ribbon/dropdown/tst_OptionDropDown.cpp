// The toolbar's option drop-down: what it lists of the hidden controls, where it opens, when it
// shows nothing, what closes it, and handlers that free the toolbar.

#include "DockFixture.h"
#include "DropDownFixture.h"
#include "ScreenSetup.h"
#include "TestEnv.h"

#include "ui/controls/DizGlowButton.h"
#include "ui/menus_styles/DizMenus.h"

#include "platform/classes/Thread.h"
#include "platform/forms/Monitors.h"

#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace toolbartest;

namespace {

// The panel's list: "bN" for control N of the pattern, "|N" for separator N itself, "|" for a copy.
std::string Listed(const DropDownScene& s)
{
    std::string out;
    const TDbgList<plat::TControl>& list = s.Panel()->ControlList();
    for (int i = 0; i < list.Count(); ++i) {
        std::string item = "|";
        for (size_t k = 0; k < s.controls.size(); ++k)
            if (s.controls[k] == list[i])
                item = (dynamic_cast<TZuzAdirAdoSeparator*>(list[i]) ? "|" : "b") + std::to_string(k);
        out += (out.empty() ? "" : " ") + item;
    }
    return out;
}

std::vector<int> HiddenIndexes(const DropDownScene& s)
{
    std::vector<int> out;
    for (int i = 0; i < s.bar->LUHidedControls().Count(); ++i)
        for (size_t k = 0; k < s.controls.size(); ++k)
            if (s.controls[k] == s.bar->LUHidedControls()[i])
                out.push_back(static_cast<int>(k));
    return out;
}

struct FillRow {
    const char* name;
    const char* pattern;
    std::vector<int> promoted; // used in this order before the toolbar shrinks
    int shortBy;
    std::vector<int> hidden;
    const char* listed;
    int copies;
};

class Fill : public ::testing::TestWithParam<FillRow> { };

TEST_P(Fill, ListsTheHiddenControlsWithoutLeadingOrTrailingSeparators)
{
    const FillRow& row = GetParam();
    DropDownScene s(row.pattern);
    for (int i : row.promoted)
        s.bar->MoveUpInRUList(s.controls[i]);
    s.bar->SetWidth(s.FullLength() - row.shortBy);
    ASSERT_EQ(HiddenIndexes(s), row.hidden);
    s.bar->BuildOptionWindow();
    EXPECT_EQ(Listed(s), row.listed);
    EXPECT_EQ(s.Panel()->SeparatorCopies(), row.copies);
    // Moving them into the panel is no removal from the toolbar's list.
    EXPECT_EQ(s.bar->ToolBarControlCount(), static_cast<int>(s.controls.size()));
}

INSTANTIATE_TEST_SUITE_P(Table, Fill,
    ::testing::Values(FillRow { "HiddenSeparatorFirstIsLeftOut", "bb|bb", {}, 40, { 4, 3, 2 }, "b3 b4", 0 },
        FillRow { "HiddenSeparatorLastIsLeftOut", "b|bb", { 2, 3 }, 1, { 0, 1 }, "b0", 0 },
        FillRow {
            "AHiddenSeparatorBetweenHiddenGroupsMovesIn", "b|b|b", {}, 60, { 4, 3, 2, 1 }, "b2 |3 b4", 0 },
        FillRow { "AShownSeparatorBetweenHiddenGroupsGivesOneCopy", "bb|bb", { 4, 0 }, 30, { 3, 1 },
            "b1 | b3", 1 }),
    [](const auto& row) { return std::string(row.param.name); });

TEST(OptionDropDown, OpensBelowTheHandleAndFreesTheCopiesWhenItHides)
{
    DropDownScene s("bb|bb");
    for (int i : { 4, 0 })
        s.bar->MoveUpInRUList(s.controls[i]);
    s.bar->SetWidth(s.FullLength() - 30);
    s.bar->OptionIndicatorClick();
    ASSERT_TRUE(s.Shown());
    const plat::TPoint anchor = s.Anchor();
    EXPECT_EQ(s.Window()->Left(), anchor.X);
    EXPECT_EQ(s.Window()->Top(), anchor.Y);
    EXPECT_EQ(s.Window()->Width(), s.Panel()->Width());
    EXPECT_EQ(s.Window()->Height(), s.Panel()->Height());
    ASSERT_EQ(s.Panel()->SeparatorCopies(), 1);
    const plat::TAliveToken copy = s.Panel()->ControlList()[1]->AliveToken();
    // A button click on the toolbar closes it; the hidden controls stay with the panel until room returns.
    s.bar->HideOptionWindow();
    EXPECT_FALSE(s.Shown());
    EXPECT_EQ(s.Panel()->SeparatorCopies(), 0);
    EXPECT_FALSE(copy);
    EXPECT_EQ(s.controls[3]->Parent(), s.Panel());
    // Room again: the hide ran the overflow, which gives the controls back as the toolbar widens.
    s.bar->SetWidth(s.FullLength());
    EXPECT_TRUE(HiddenIndexes(s).empty());
    EXPECT_EQ(s.controls[3]->Parent(), s.bar);
}

TEST(OptionDropDown, NothingToShowShowsNothingYetOnOptionClickFires)
{
    DropDownScene s("bb");
    int clicks = 0;
    plat::TPoint client, screen;
    s.bar->OnOptionClick = [&](plat::TObject* sender, plat::TPoint c, plat::TPoint p) {
        EXPECT_EQ(sender, s.bar);
        client = c;
        screen = p;
        ++clicks;
    };
    s.bar->OptionIndicatorClick();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(
        client, plat::TPoint({ s.bar->Left() + s.bar->Width() - 12, s.bar->Top() + s.bar->Height() + 1 }));
    EXPECT_EQ(screen, s.Anchor());
    ASSERT_NE(s.Panel(), nullptr);
    EXPECT_TRUE(s.Panel()->IsEmpty());
    EXPECT_FALSE(s.Shown());
    // With AutoOptionMenu the add-or-remove item alone is worth showing.
    s.bar->SetAutoOptionMenu(true);
    s.bar->OptionIndicatorClick();
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(s.Shown());
}

TEST(OptionDropDown, PromotingAControlOrMovingTheToolBarClosesIt)
{
    DropDownScene s("bbb");
    s.bar->SetAutoOptionMenu(true);
    s.bar->SetWidth(s.FullLength() - 1);
    s.bar->OptionIndicatorClick();
    ASSERT_TRUE(s.Shown());
    s.bar->PromoteControl(s.controls[2]);
    EXPECT_FALSE(s.Shown());
    s.bar->OptionIndicatorClick();
    ASSERT_TRUE(s.Shown());
    plat::TForm other { nullptr };
    s.bar->TDizCustomToolBar::SetParent(&other);
    EXPECT_FALSE(s.Shown());
}

TEST(OptionDropDown, AControlsNewBoundsRebuildAnOpenAutoOptionMenuWindow)
{
    DropDownScene s("bb");
    // Controls the toolbar does not size itself; their owner grows the first below.
    plat::TCustomControl* boxes[2];
    for (int i = 0; i < 2; ++i) {
        boxes[i] = new plat::TCustomControl(&s.form);
        boxes[i]->SetBounds(1100 + 30 * i, 2, 23, 22);
        boxes[i]->SetParent(s.bar);
    }
    s.bar->SetWidth(s.FullLength() + 46);
    s.bar->SetAutoOptionMenu(true);
    s.bar->SetAutoSize(false); // the toolbar keeps its length when a control grows
    s.bar->SetWidth(s.bar->Width() - 1);
    s.bar->OptionIndicatorClick();
    ASSERT_TRUE(s.Shown());
    ASSERT_EQ(s.Panel()->ControlList().Count(), 1);
    ASSERT_EQ(s.Panel()->ControlList()[0], boxes[1]);
    // A shown control grows: one more hides, and the open window lists it too.
    boxes[0]->SetBounds(boxes[0]->Left(), boxes[0]->Top(), 60, boxes[0]->Height());
    ASSERT_EQ(s.bar->LUHidedControls().Count(), 2);
    EXPECT_EQ(s.Panel()->ControlList().Count(), 2);
}

// The drop-down stays on the monitor of its toolbar: a work area's bottom (the second monitor's,
// not the primary's) and the monitor's right edge bound it.
TEST(OptionDropDown, StaysInTheWorkAreaAndOnTheMonitorNearestItsAnchor)
{
    if (!testenv::RunWithScreens({ { 0, 0, 800, 600 }, { 800, 0, 640, 480 } }))
        return;
    const plat::TScopedWorkAreas areas({ plat::Rect(0, 0, 800, 560), plat::Rect(800, 0, 1440, 440) });
    DropDownScene s("bbbb");
    s.bar->SetAutoOptionMenu(true);
    s.form.SetBounds(900, 360, 700, 300);
    s.bar->SetWidth(s.FullLength() - 30);
    s.bar->SetBounds(500, 20, s.bar->Width(), s.bar->Height());
    s.bar->OptionIndicatorClick();
    ASSERT_TRUE(s.Shown());
    EXPECT_EQ(s.Window()->Top() + s.Window()->Height(), 440 - 2);
    EXPECT_EQ(s.Window()->Left() + s.Window()->Width(), 1440);

    // Inside both bounds it opens at the anchor itself.
    s.bar->HideOptionWindow();
    s.form.SetBounds(820, 20, 300, 200);
    s.bar->SetBounds(10, 10, s.bar->Width(), s.bar->Height());
    s.bar->OptionIndicatorClick();
    const plat::TPoint anchor = s.Anchor();
    EXPECT_EQ(s.Window()->Left(), anchor.X);
    EXPECT_EQ(s.Window()->Top(), anchor.Y);
}

TEST(OptionDropDown, TheCaptionOptionIndicatorFiresOnOptionClickOrPopsTheOptionMenu)
{
    DropDownScene s("bb");
    auto* menu = new TDizPopupMenu(&s.form);
    auto* item = new plat::TMenuItem(&s.form);
    item->Caption = "Reset";
    menu->Items()->Add(item);
    s.bar->SetOptionMenu(menu);
    bool popped = false;
    WhenMenuOpens(menu, [&](QWidget&) {
        popped = true;
        menu->CloseMenu();
    });
    s.bar->ShowOptionMenu();
    EXPECT_TRUE(popped);
    int clicks = 0;
    s.bar->OnOptionClick = [&](plat::TObject*, plat::TPoint, plat::TPoint) { ++clicks; };
    s.bar->ShowOptionMenu();
    EXPECT_EQ(clicks, 1);
    // Without a parent it does nothing.
    s.bar->TDizCustomToolBar::SetParent(nullptr);
    s.bar->ShowOptionMenu();
    EXPECT_EQ(clicks, 1);
}

TEST(OptionDropDown, AnOnOptionClickHandlerThatFreesTheToolBarEndsTheClick)
{
    DropDownScene s("bb");
    s.bar->SetAutoOptionMenu(true);
    const plat::TAliveToken alive = s.bar->AliveToken();
    s.bar->OnOptionClick = [&](plat::TObject*, plat::TPoint, plat::TPoint) { plat::Free(s.bar); };
    s.bar->OptionIndicatorClick();
    EXPECT_FALSE(alive);
    testenv::pumpFor(testenv::kQuietPeriod);
}

TEST(OptionDropDown, AnOptionsMenuItemThatFreesTheToolBarEndsTheMenuCleanly)
{
    DropDownScene s("bb");
    auto* menu = new TDizPopupMenu(&s.form);
    auto* item = new plat::TMenuItem(&s.form);
    item->Caption = "Close toolbar";
    item->OnClick = [&](plat::TObject*) { plat::Free(s.bar); };
    menu->Items()->Add(item);
    s.bar->SetOptionMenu(menu);
    s.bar->OptionIndicatorClick();
    ASSERT_TRUE(s.Shown());
    const plat::TAliveToken alive = s.bar->AliveToken();
    TControlSelectorPanel* panel = s.Panel();
    bool opened = false;
    WhenMenuOpens(menu, [&opened](QWidget& m) {
        opened = true;
        QTest::keyClick(&m, Qt::Key_Down);
        QTest::keyClick(&m, Qt::Key_Return);
    });
    SendMove(panel, Centre(panel->OptionsBtn().BRect)); // hovering opens the options menu
    EXPECT_TRUE(opened);
    EXPECT_FALSE(alive);
    testenv::pumpFor(testenv::kQuietPeriod);
}

} // namespace

namespace {

// On a real dock panel, and floating in its own window.
struct PanelScene : docktest::DockForm {
    PanelScene()
    {
        bar = AddBar(top, "Standard", 2);
        bar->SetAutoOptionMenu(true);
        form.Show();
    }
    TOptionSelectorWindow* Window() const { return ToolBarDropDown(*bar).OptionWindow(); }
    bool Shown() const { return Window() && Window()->Visible(); }
    docktest::DockBar* bar;
};

TEST(OptionDropDown, AGlowButtonClickOnADockPanelToolBarClosesIt)
{
    PanelScene s;
    ASSERT_EQ(s.bar->DizDockPanel(), s.top);
    auto* glow = new TDizGlowButton(&s.form);
    glow->SetBounds(1100, 2, 40, 22);
    glow->SetParent(s.bar);
    int clicks = 0;
    glow->OnClick = [&](plat::TObject*) { ++clicks; };
    ToolBarDropDown(*s.bar).OptionIndicatorClick();
    ASSERT_TRUE(s.Shown());
    glow->Click();
    EXPECT_FALSE(s.Shown());
    EXPECT_EQ(clicks, 1);
    // Off a dock panel the click leaves the drop-down alone.
    auto* fixedBar = new DropDownBar(&s.form);
    fixedBar->SetParent(&s.form);
    auto* other = new TDizGlowButton(&s.form);
    other->SetParent(fixedBar);
    EXPECT_FALSE(other->OnInternalClick);
}

TEST(OptionDropDown, APressOnAFloatingToolBarsOptionButtonOpensItAsTheHandleDoes)
{
    PanelScene s;
    s.bar->SetShowOptionIndicator(true);
    s.bar->SetToolBarFloating(plat::TPoint { 200, 150 });
    ASSERT_EQ(s.bar->ToolBarState(), TToolBarState::tsFloating);
    int clicks = 0;
    s.bar->OnOptionClick = [&](plat::TObject*, plat::TPoint, plat::TPoint) { ++clicks; };
    const plat::TRect r = s.bar->GetCustomizeButtonRect();
    ASSERT_FALSE(r.IsEmpty());
    const QPoint at((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    QTest::mousePress(s.bar->Widget(), Qt::LeftButton, {}, at);
    EXPECT_EQ(clicks, 1);
    ASSERT_TRUE(s.Shown());
    QTest::mouseRelease(s.bar->Widget(), Qt::LeftButton, {}, at);
    s.bar->HideOptionWindow();
    EXPECT_FALSE(s.Shown());
}

// Where the window manager keeps the activation from the drop-down its keys go to the form below
// and a click on the handle reaches the toolbar: Escape there, or a press on the handle, closes it.
TEST(OptionDropDown, EscapeToItsFormOrAPressOnTheHandleClosesIt)
{
    PanelScene s;
    int clicks = 0;
    s.bar->OnOptionClick = [&](plat::TObject*, plat::TPoint, plat::TPoint) { ++clicks; };
    const QPoint handle(s.bar->Width() - 3, s.bar->Height() / 2);
    ASSERT_TRUE(s.bar->PtOnRightHandle({ handle.x(), handle.y() }));
    const auto press = [&] {
        QTest::mousePress(s.bar->Widget(), Qt::LeftButton, {}, handle);
        QTest::mouseRelease(s.bar->Widget(), Qt::LeftButton, {}, handle);
    };

    press();
    ASSERT_TRUE(s.Shown());
    EXPECT_EQ(clicks, 1);
    // The activation aside: what closes it here are the key and the press alone.
    s.Window()->SetHideOnDeactivate(false);
    // Escape to another form leaves it open.
    plat::TForm other(nullptr);
    other.Show();
    QTest::keyClick(other.Widget()->windowHandle(), Qt::Key_Escape);
    EXPECT_TRUE(s.Shown());
    QTest::keyClick(s.form.Widget()->windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(s.Shown());

    press();
    ASSERT_TRUE(s.Shown());
    QTest::keyClick(s.Window()->Widget()->windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(s.Shown());

    press();
    ASSERT_TRUE(s.Shown());
    EXPECT_EQ(clicks, 3);
    press();
    EXPECT_FALSE(s.Shown());
    EXPECT_EQ(clicks, 3) << "a press that closes it is no option click";
}

// The handle under the pointer and pressed opens the drop-down, which then stands for it: the
// handle's hot and pressed looks end at once, not at the release.
TEST(OptionDropDown, TheHandleItOpensFromLosesItsHotAndPressedLooks)
{
    PanelScene s;
    s.bar->OnOptionClick = [](plat::TObject*, plat::TPoint, plat::TPoint) {};
    const QPoint handle(s.bar->Width() - 3, s.bar->Height() / 2);
    ASSERT_TRUE(s.bar->PtOnRightHandle({ handle.x(), handle.y() }));
    s.bar->Perform(plat::WM_MOUSEMOVE, 0, plat::MakeLParam(handle.x(), handle.y()));
    ASSERT_TRUE(s.bar->Painting().ElementStates().HandleHot);
    QTest::mousePress(s.bar->Widget(), Qt::LeftButton, {}, handle);
    ASSERT_TRUE(s.Shown());
    EXPECT_FALSE(s.bar->Painting().ElementStates().HandleHot);
    EXPECT_FALSE(s.bar->Painting().ElementStates().HandleDown);
    QTest::mouseRelease(s.bar->Widget(), Qt::LeftButton, {}, handle);
    s.bar->HideOptionWindow();
}

TEST(OptionDropDown, ShowOptionMenuOnAFloatingToolBarDoesNothing)
{
    PanelScene s;
    auto* menu = new TDizPopupMenu(&s.form);
    auto* item = new plat::TMenuItem(&s.form);
    item->Caption = "Reset";
    menu->Items()->Add(item);
    s.bar->SetOptionMenu(menu);
    s.bar->SetToolBarFloating(plat::TPoint { 200, 150 });
    ASSERT_EQ(s.bar->ToolBarState(), TToolBarState::tsFloating);
    int clicks = 0;
    s.bar->OnOptionClick = [&](plat::TObject*, plat::TPoint, plat::TPoint) { ++clicks; };
    bool popped = false;
    WhenMenuOpens(
        menu,
        [&](QWidget&) {
            popped = true;
            menu->CloseMenu();
        },
        50);
    ToolBarDropDown(*s.bar).ShowOptionMenu();
    testenv::pumpFor(testenv::kQuietPeriod);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(popped);
    // Its caption's option button opens the drop-down below the caption, left of the close button.
    ToolBarDropDown(*s.bar).OptionIndicatorClick();
    EXPECT_EQ(clicks, 1);
    ASSERT_TRUE(s.Shown());
    const plat::TPoint anchor = s.bar->ClientToScreen(
        { s.bar->Left() + s.bar->Width() - 40, s.bar->Top() + s.bar->CaptionHeight() - 2 });
    EXPECT_EQ(s.Window()->Left(), anchor.X);
    EXPECT_EQ(s.Window()->Top(), anchor.Y);
}

} // namespace
