// Where a toolbar puts its controls and how long and thick it makes itself: lengths for empty,
// full and invisible contents, re-orientation, the caption band and its buttons, the list order
// for equal starts, separators that show only after a control, and the hit tests of the grip, the
// right handle and the buttons.

#include "RibbonSettingsGuard.h"
#include "ToolBarFixture.h"

#include "ui/foundation/GPColor.h"
#include "ui/menus_styles/ToolBarStyler.h"

#include "platform/forms/ControlMessages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace toolbartest;

namespace {

struct LengthRow {
    const char* name;
    const char* pattern;
    bool visible;
    int width; // the length the toolbar takes
    int maxLength;
};

class Lengths : public ::testing::TestWithParam<LengthRow> { };

// Grip 7 + 2, then the buttons, then the right handle of 14.
TEST_P(Lengths, FollowTheVisibleControls)
{
    DockedBar d(GetParam().pattern);
    for (plat::TControl* c : d.controls)
        c->SetVisible(GetParam().visible);
    d.bar->ArrangeControls(true);
    EXPECT_EQ(d.bar->Width(), GetParam().width);
    EXPECT_EQ(d.bar->MaxLength(), GetParam().maxLength);
    EXPECT_EQ(d.bar->Height(), 26);
    EXPECT_EQ(d.bar->Constraints().MaxWidth(), GetParam().maxLength);
}

INSTANTIATE_TEST_SUITE_P(Table, Lengths,
    ::testing::Values(LengthRow { "EmptyKeepsTheMinimumLength", "", true, 60, 60 },
        LengthRow { "ThreeButtonsNinePlus69Plus14", "bbb", true, 92, 92 },
        LengthRow { "AllInvisibleFifteenPlusTheHandle", "bbb", false, 29, 29 }),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ToolBarLayout, ButtonsGoEndToEndAfterTheGripAndTheThickestSetsTheThickness)
{
    DockedBar d("bbb");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(d.controls[i]->Left(), 9 + 23 * i);
        EXPECT_EQ(d.controls[i]->Top(), 2);
    }
    d.controls[1]->SetBounds(0, 0, 23, 30);
    EXPECT_EQ(d.bar->Height(), 34);
    // A control moved by hand goes back to its place.
    d.controls[2]->SetLeft(300);
    EXPECT_EQ(d.controls[2]->Left(), 55);
}

TEST(ToolBarLayout, ACaptionBandPushesTheControlsDownAndThickensTheToolBar)
{
    DockedBar d("bbb");
    d.bar->SetShowCaption(true);
    EXPECT_EQ(d.bar->Height(), 26 + 16);
    EXPECT_EQ(d.controls[0]->Top(), 2 + 16);
}

TEST(ToolBarLayout, TopToLeftSwapsLengthAndThickness)
{
    DockedBar d("bbb");
    ASSERT_EQ(d.bar->Width(), 92);
    ASSERT_EQ(d.bar->Height(), 26);
    d.bar->SetPosition(TDockAlign::daLeft);
    EXPECT_EQ(d.bar->Width(), 26);
    EXPECT_EQ(d.bar->Height(), 92);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(d.controls[i]->Left(), 2);
        EXPECT_EQ(d.controls[i]->Top(), 9 + 23 * i);
    }
    d.bar->SetPosition(TDockAlign::daTop);
    EXPECT_EQ(d.bar->Width(), 92);
    EXPECT_EQ(d.bar->Height(), 26);
}

struct RectRow {
    const char* name;
    TDockAlign position;
    TCaptionPosition caption;
    plat::TRect captionRect; // on a toolbar W x H
    plat::TRect controlsArea;
};

class CaptionRects : public ::testing::TestWithParam<RectRow> { };

// A 92 x 42 horizontal or 42 x 92 vertical toolbar with a caption band 16 deep.
TEST_P(CaptionRects, CutTheBandFromTheClientArea)
{
    DockedBar d("bbb");
    d.bar->SetPosition(GetParam().position);
    d.bar->SetShowCaption(true);
    d.bar->SetCaptionPosition(GetParam().caption);
    EXPECT_EQ(d.bar->GetCaptionRect(), GetParam().captionRect);
    EXPECT_EQ(d.bar->GetControlsAreaRect(), GetParam().controlsArea);
    // Docked, the caption buttons belong to a floating toolbar only.
    EXPECT_TRUE(d.bar->GetCloseButtonRect().IsEmpty());
    EXPECT_TRUE(d.bar->GetCustomizeButtonRect().IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Table, CaptionRects,
    ::testing::Values(RectRow { "TopBand", TDockAlign::daTop, TCaptionPosition::cpTop, { 0, 0, 92, 16 },
                          { 0, 16, 92, 42 } },
        RectRow { "BottomBand", TDockAlign::daBottom, TCaptionPosition::cpBottom, { 0, 26, 92, 42 },
            { 0, 0, 92, 26 } },
        RectRow {
            "LeftBand", TDockAlign::daLeft, TCaptionPosition::cpTop, { 0, 0, 16, 92 }, { 16, 0, 42, 92 } },
        RectRow { "RightBand", TDockAlign::daRight, TCaptionPosition::cpBottom, { 26, 0, 42, 92 },
            { 0, 0, 26, 92 } }),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ToolBarLayout, WithoutCaptionTheBandIsEmptyAndTheControlsHaveTheClientArea)
{
    DockedBar d("bbb");
    EXPECT_TRUE(d.bar->GetCaptionRect().IsEmpty());
    EXPECT_EQ(d.bar->GetControlsAreaRect(), plat::Rect(0, 0, 92, 26));
}

struct ScenicFlag : TRibbonSettingsGuard {
    explicit ScenicFlag(bool On) { SetScenicRibbonFlag(On); }
};

TEST(ToolBarLayout, TheCaptionOptionIndicatorSitsAtTheBandsEndTwoPixelsInUnderTheScenicLook)
{
    DockedBar d("bbb");
    d.bar->SetShowCaption(true);
    EXPECT_EQ(d.bar->GetCaptionOptionIndicatorRect(), plat::Rect(-1, -1, -1, -1)); // right handle shown
    d.bar->SetShowRightHandle(false);
    const int w = d.bar->Width();
    {
        ScenicFlag plain(false);
        EXPECT_EQ(d.bar->GetCaptionOptionIndicatorRect(), plat::Rect(w - 16 + 1, 2, w - 1, 15));
    }
    {
        ScenicFlag scenic(true);
        EXPECT_EQ(d.bar->GetCaptionOptionIndicatorRect(), plat::Rect(w - 16 + 1, 2, w - 3, 15));
    }
    d.bar->SetPosition(TDockAlign::daLeft);
    EXPECT_EQ(d.bar->GetCaptionOptionIndicatorRect(), plat::Rect(-1, -1, -1, -1));
}

// Controls kept where they are put, on a fixed toolbar that does not place them.
struct PlacedBar {
    PlacedBar()
    {
        f.bar->SetAutoPositionControls(false);
        f.bar->SetBounds(0, 0, 300, 80);
    }
    plat::TControl* Add(const std::string& name, int left, int top)
    {
        auto* c = new plat::TCustomControl(&f.form);
        c->SetName(name);
        c->SetBounds(left, top, 20, 20);
        c->SetParent(f.bar);
        return c;
    }
    static std::string Names(const TDbgList<plat::TControl>& list)
    {
        std::string s;
        for (int i = 0; i < list.Count(); ++i)
            s += (s.empty() ? "" : ",") + list[i]->Name();
        return s;
    }
    Bar f;
};

TEST(ToolBarLayout, TheControlListKeepsChildOrderForEqualStarts)
{
    PlacedBar p;
    p.Add("A", 40, 5);
    p.Add("B", 10, 30);
    p.Add("C", 40, 2);
    p.Add("D", 10, 1);
    p.f.bar->BuildControlList();
    std::string order;
    for (int i = 0; i < p.f.bar->ToolBarControlCount(); ++i)
        order += p.f.bar->ToolBarControls(i)->Name();
    EXPECT_EQ(order, "BDAC");
    EXPECT_EQ(PlacedBar::Names(p.f.bar->RUControls()), "B,D,A,C");
}

TEST(ToolBarLayout, TheSequenceListSortsByLeftThenTopWhateverTheChildOrder)
{
    // A column of three small buttons added middle, bottom, top.
    PlacedBar p;
    p.Add("Mid", 40, 20);
    p.Add("Low", 40, 30);
    p.Add("Up", 40, 10);
    p.Add("First", 5, 50);
    TDbgList<plat::TControl> list;
    p.f.bar->FillSequenceList(list, false);
    EXPECT_EQ(PlacedBar::Names(list), "First,Up,Mid,Low");
    p.f.bar->Controls(0)->SetVisible(false);
    p.f.bar->FillSequenceList(list, true);
    EXPECT_EQ(PlacedBar::Names(list), "First,Up,Low");
}

TEST(ToolBarLayout, OffADockPanelASeparatorShowsOnlyAfterAVisibleControl)
{
    // Each control joins past the others, as a form's controls stand when they are read.
    Bar f;
    std::vector<plat::TControl*> made;
    for (char kind : std::string("|b||b|")) {
        plat::TControl* c = kind == '|' ? static_cast<plat::TControl*>(new TZuzAdirAdoSeparator(&f.form))
                                        : new ProbeButton(&f.form);
        c->SetBounds(100 + 30 * static_cast<int>(made.size()), 2, c->Width(), c->Height());
        c->SetParent(f.bar);
        made.push_back(c);
    }
    std::string shown;
    for (plat::TControl* c : made)
        shown += c->Visible() ? '1' : '0';
    EXPECT_EQ(shown, "011011");
    EXPECT_EQ(made[2]->Top(), 2);
    // A caption band at the top pushes a shown separator below it, as it does the buttons.
    f.bar->SetShowCaption(true);
    EXPECT_EQ(made[2]->Top(), 2 + 16);
    EXPECT_EQ(made[1]->Top(), 2 + 16);
}

struct HitRow {
    const char* name;
    TDockAlign position;
    int x;
    int y;
    bool onGrip;
    bool onHandle;
};

class HitTests : public ::testing::TestWithParam<HitRow> { };

// The 92 x 26 toolbar (26 x 92 on the left): grip 7 deep at the start, handle 14 at the end.
TEST_P(HitTests, GripAndRightHandleAtTheirEdges)
{
    DockedBar d("bbb");
    d.bar->SetPosition(GetParam().position);
    const plat::TPoint p { GetParam().x, GetParam().y };
    EXPECT_EQ(d.bar->PtOnDragGrip(p), GetParam().onGrip);
    EXPECT_EQ(d.bar->PtOnRightHandle(p), GetParam().onHandle);
    EXPECT_FALSE(d.bar->PtOnFloatingCaption(p));
    EXPECT_FALSE(d.bar->PtOnCloseButton(p));
    EXPECT_FALSE(d.bar->PtOnCustomizeButton(p));
}

INSTANTIATE_TEST_SUITE_P(Table, HitTests,
    ::testing::Values(HitRow { "GripFirstPixel", TDockAlign::daTop, 0, 0, true, false },
        HitRow { "GripLastPixel", TDockAlign::daTop, 6, 25, true, false },
        HitRow { "PastTheGrip", TDockAlign::daTop, 7, 0, false, false },
        HitRow { "BelowTheToolBar", TDockAlign::daTop, 0, 26, false, false },
        HitRow { "HandleFirstPixel", TDockAlign::daTop, 78, 0, false, true },
        HitRow { "HandleLastPixel", TDockAlign::daTop, 91, 25, false, true },
        HitRow { "BeforeTheHandle", TDockAlign::daTop, 77, 10, false, false },
        HitRow { "PastTheEnd", TDockAlign::daTop, 92, 10, false, false },
        HitRow { "VerticalGripLastPixel", TDockAlign::daLeft, 25, 6, true, false },
        HitRow { "VerticalPastTheGrip", TDockAlign::daLeft, 0, 7, false, false },
        HitRow { "VerticalHandleFirstPixel", TDockAlign::daLeft, 0, 78, false, true },
        HitRow { "VerticalBeforeTheHandle", TDockAlign::daLeft, 25, 77, false, false }),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ToolBarLayout, NoGripWithoutGripStyleAndNoHandleWithoutRightHandle)
{
    DockedBar d("bbb");
    d.bar->SetDragGripStyle(TDragGripStyle::dsNone);
    EXPECT_FALSE(d.bar->PtOnDragGrip({ 0, 0 }));
    // Without a grip the controls start at 2.
    EXPECT_EQ(d.controls[0]->Left(), 2);
    d.bar->SetShowRightHandle(false);
    EXPECT_FALSE(d.bar->PtOnRightHandle({ d.bar->Width() - 1, 5 }));
}

TEST(ToolBarLayout, ButtonAtPosTakesTheFirstEnabledShownButtonEdgesIncluded)
{
    DockedBar d("bbb");
    auto* b0 = dynamic_cast<TDizCustomToolBarButton*>(d.controls[0]);
    auto* b1 = dynamic_cast<TDizCustomToolBarButton*>(d.controls[1]);
    auto* b2 = dynamic_cast<TDizCustomToolBarButton*>(d.controls[2]);
    EXPECT_EQ(d.bar->ButtonAtPos(9, 2), b0);
    EXPECT_EQ(d.bar->ButtonAtPos(32, 24), b0); // the shared edge: the first one
    EXPECT_EQ(d.bar->ButtonAtPos(33, 10), b1);
    EXPECT_EQ(d.bar->ButtonAtPos(8, 10), nullptr);
    b1->SetEnabled(false);
    EXPECT_EQ(d.bar->ButtonAtPos(40, 10), nullptr);
    // A hidden control is no answer, even where it was moved.
    d.bar->SetWidth(91);
    ASSERT_EQ(d.HiddenIndexes(), std::vector<int> { 2 });
    EXPECT_EQ(d.bar->ButtonAtPos(b2->Left() + 1, b2->Top() + 1), nullptr);
}

} // namespace
