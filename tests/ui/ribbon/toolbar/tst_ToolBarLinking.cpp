// How controls join and leave a toolbar: the list position from their start, the link back to the
// toolbar, separators sized to it, controls that outlive it, and the accelerators of glow buttons
// on it.

#include "ToolBarFixture.h"

#include "platform/forms/ControlMessages.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <string>

using namespace toolbartest;

namespace {

// The start given to a new button and the index in the toolbar's list expected for it.
struct InsertRow {
    const char* name;
    int left;
    int top;
    int index;
};

class InsertPositions : public ::testing::TestWithParam<InsertRow> { };

// Three buttons starting at 10, 40 and 70; the new one goes in by its start.
TEST_P(InsertPositions, EntersTheListAtItsStart)
{
    Bar f;
    // The controls stay where they are put, so their starts are the ones given here.
    f.bar->SetAutoPositionControls(false);
    for (int left : { 10, 40, 70 })
        f.AddButton(left, 2);
    auto* b = new ProbeButton(&f.form);
    // The bounds are set before the parent because the list position is taken from the start the
    // control has when it joins.
    b->SetBounds(GetParam().left, GetParam().top, 23, 22);
    b->SetParent(f.bar);
    // The toolbar's search and the button's own answer must agree on the index.
    EXPECT_EQ(f.bar->IndexOfToolBarControl(b), GetParam().index);
    EXPECT_EQ(b->ToolBarIndex(), GetParam().index);
    EXPECT_EQ(f.bar->GetToolBarControlCount(), 4);
    // The recently-used order takes a newcomer at its least-used end.
    EXPECT_EQ(f.bar->RUControls().IndexOf(b), 3);
}

// With starts at 10, 40 and 70, a new start at 40 goes before its equal (index 1) and 41 goes
// after it (index 2). A zero left or top does not count as a place: 0, 2 and 20, 0 both go last,
// although 20 lies between 10 and 40.
INSTANTIATE_TEST_SUITE_P(Table, InsertPositions,
    ::testing::Values(InsertRow { "LeftZeroGoesLast", 0, 2, 3 }, InsertRow { "TopZeroGoesLast", 20, 0, 3 },
        InsertRow { "BeforeAControlStartingThere", 40, 2, 1 }, InsertRow { "BetweenTwo", 41, 2, 2 },
        InsertRow { "BeforeAll", 5, 2, 0 }, InsertRow { "PastAll", 100, 2, 3 }),
    [](const auto& row) { return std::string(row.param.name); });

// Leaving through a plain change of parent must clear both sides: the button's link and index, and
// the toolbar's two lists.
TEST(ToolBarLinking, AButtonKnowsItsToolBarUntilItLeaves)
{
    Bar f;
    ProbeButton* b = f.AddButton(10, 2);
    EXPECT_EQ(b->ZuzAdirAdo(), f.bar);
    EXPECT_EQ(b->Position(), f.bar->Position());

    plat::TCustomControl elsewhere(nullptr);
    b->SetParent(&elsewhere);
    EXPECT_EQ(b->ZuzAdirAdo(), nullptr);
    EXPECT_EQ(f.bar->IndexOfToolBarControl(b), -1);
    EXPECT_EQ(f.bar->RUControls().IndexOf(b), -1);
    EXPECT_EQ(b->ToolBarIndex(), -1);
    // The stack control is destroyed before the toolbar fixture, so the button is taken off it
    // first.
    b->SetParent(nullptr);
}

TEST(ToolBarLinking, SetZuzAdirAdoMovesTheControlBetweenToolBars)
{
    Bar f;
    OpenToolBar second(nullptr);
    ProbeButton* b = f.AddButton(10, 2);
    // Setting the toolbar also changes the parent, so the one call takes the button out of the
    // first toolbar's list and enters it in the second's. Null leaves it with no parent at all.
    b->SetZuzAdirAdo(&second);
    EXPECT_EQ(b->Parent(), &second);
    EXPECT_EQ(b->ZuzAdirAdo(), &second);
    EXPECT_EQ(second.IndexOfToolBarControl(b), 0);
    EXPECT_EQ(f.bar->IndexOfToolBarControl(b), -1);
    b->SetZuzAdirAdo(nullptr);
    EXPECT_EQ(b->Parent(), nullptr);
    EXPECT_EQ(second.GetToolBarControlCount(), 0);
}

TEST(ToolBarLinking, AFreedControlLeavesTheLists)
{
    Bar f;
    ProbeButton* a = f.AddButton(10, 2);
    // A plain control that is no toolbar button is listed too, so its freeing has to clear the
    // lists just as the button's does.
    auto* other = new plat::TCustomControl(&f.form);
    other->SetParent(f.bar);
    EXPECT_EQ(f.bar->GetToolBarControlCount(), 2);
    plat::Free(a);
    plat::Free(other);
    EXPECT_EQ(f.bar->GetToolBarControlCount(), 0);
    EXPECT_EQ(f.bar->RUControls().Count(), 0);
}

// The toolbar's size and the separator's position go in; width and height are the separator size
// expected.
struct SeparatorRow {
    const char* name;
    int barWidth;
    int barHeight;
    TDockAlign position;
    int width;
    int height;
};

class SeparatorSizes : public ::testing::TestWithParam<SeparatorRow> { };

TEST_P(SeparatorSizes, FollowTheToolBar)
{
    Bar f;
    // The toolbar keeps the size given here instead of fitting itself to the separator.
    f.bar->SetAutoSize(false);
    f.bar->SetBounds(0, 0, GetParam().barWidth, GetParam().barHeight);
    auto* s = dynamic_cast<TZuzAdirAdoSeparator*>(f.bar->CreateToolBarItem(TZADItemClass::icSeparator));
    ASSERT_NE(s, nullptr);
    // Only the separator is given the position; the toolbar keeps its own.
    s->SetPosition(GetParam().position);
    EXPECT_EQ(s->ZuzAdirAdo(), f.bar);
    EXPECT_EQ(s->Width(), GetParam().width);
    EXPECT_EQ(s->Height(), GetParam().height);
    EXPECT_EQ(f.bar->ToolBarControls(0), s);
}

// Along the toolbar a separator takes 10, across it the toolbar's thickness less 4: 26 gives 22,
// 40 gives 36, and the vertical one 80 wide gives 76. As 22 is also the size of a separator
// without a toolbar, the other two rows show that the size is really fitted.
INSTANTIATE_TEST_SUITE_P(Table, SeparatorSizes,
    ::testing::Values(SeparatorRow { "NewOnADefaultToolBar", 200, 26, TDockAlign::daTop, 10, 22 },
        SeparatorRow { "NewOnATallToolBar", 200, 40, TDockAlign::daBottom, 10, 36 },
        SeparatorRow { "OnAVerticalToolBar", 80, 200, TDockAlign::daLeft, 76, 10 }),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ToolBarLinking, ANewSeparatorWithoutToolBarKeepsItsSize)
{
    TZuzAdirAdoSeparator s(nullptr);
    EXPECT_EQ(s.Width(), 10);
    EXPECT_EQ(s.Height(), 22);
    EXPECT_EQ(s.SeparatorStyle(), TDizSeparatorStyle::ssOffice2003);
    EXPECT_EQ(s.LineColor(), plat::clBtnShadow);
}

// The forms layer leaves the children of a freed control alive; they must not keep the toolbar.
TEST(ToolBarLinking, ControlsThatOutliveTheirToolBarCanBePaintedClickedAndFreed)
{
    plat::TForm form(nullptr);
    // Made without an owner, so the test can free the toolbar by itself while the form, which owns
    // the controls, lives on.
    auto* bar = new OpenToolBar(nullptr);
    bar->SetParent(&form);
    auto* b = new ProbeButton(&form);
    b->SetCaption("Go");
    b->SetShowCaption(true);
    b->SetParent(bar);
    auto* s = new TZuzAdirAdoSeparator(&form);
    s->SetParent(bar);
    // This button has already left when the toolbar is freed; its link must be empty by then and
    // stay so.
    auto* moved = new ProbeButton(&form);
    moved->SetParent(bar);
    moved->SetParent(&form);
    int clicks = 0;
    b->OnClick = [&](plat::TObject*) { ++clicks; };

    plat::Free(bar);
    EXPECT_EQ(b->ZuzAdirAdo(), nullptr);
    EXPECT_EQ(b->Parent(), nullptr);
    EXPECT_EQ(s->ZuzAdirAdo(), nullptr);
    EXPECT_EQ(moved->ZuzAdirAdo(), nullptr);

    // Grabbing the widget makes it paint, here with no toolbar behind the button. The click and
    // the setters that follow run with the same empty link.
    EXPECT_FALSE(b->Widget()->grab().isNull());
    b->Click();
    EXPECT_EQ(clicks, 1);
    b->SetImageIndex(2);
    b->SetDropDownButton(true);
    s->SetPosition(TDockAlign::daLeft);
    // The separator still turns without a toolbar: its length of 10 now lies along the height.
    EXPECT_EQ(s->Height(), 10);
    plat::Free(b);
    plat::Free(s);
}

// The clicks value serves twice: as the number of clicks and as the message's answer, 1 when the
// button took the key and 0 when it did not.
struct AccelRow {
    const char* name;
    bool onToolBar;
    bool alt;
    int clicks;
};

class GlowAccelerators : public ::testing::TestWithParam<AccelRow> { };

TEST_P(GlowAccelerators, OnAToolBarAltIsNotNeeded)
{
    Bar f;
    f.form.Show();
    auto* glow = new TDizGlowButton(&f.form);
    glow->SetCaption("&Save");
    // The toolbar and the form are different types, so one side is cast to give the conditional a
    // common pointer type.
    glow->SetParent(GetParam().onToolBar ? static_cast<plat::TControl*>(f.bar) : &f.form);
    int clicks = 0;
    glow->OnClick = [&](plat::TObject*) { ++clicks; };
    // The key is a small 's' while the caption marks a capital S, so the match must ignore case.
    // The Alt state travels in the last argument.
    const plat::LRESULT answered
        = glow->Perform(plat::CM_DIALOGCHAR, 's', GetParam().alt ? plat::KF_ALTDOWN_LPARAM : 0);
    EXPECT_EQ(clicks, GetParam().clicks);
    EXPECT_EQ(answered, GetParam().clicks);
    // A letter that is not the button's accelerator must leave the count alone, on the toolbar as
    // well.
    glow->Perform(plat::CM_DIALOGCHAR, 'x', 0);
    EXPECT_EQ(clicks, GetParam().clicks);
}

// Of the four combinations only the button on the form without Alt stays unclicked.
INSTANTIATE_TEST_SUITE_P(Table, GlowAccelerators,
    ::testing::Values(AccelRow { "ToolBarWithoutAlt", true, false, 1 },
        AccelRow { "ToolBarWithAlt", true, true, 1 }, AccelRow { "FormWithoutAlt", false, false, 0 },
        AccelRow { "FormWithAlt", false, true, 1 }),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
