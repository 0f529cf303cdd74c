// The toolbar's setters that re-lay it, its Version and its hints.

#include "ToolBarFixture.h"

#include "platform/forms/ControlMessages.h"
#include "platform/forms/CustomControl.h"

#include <gtest/gtest.h>

#include <string>

using namespace toolbartest;

namespace {

// Without the handle the end zone shrinks from 14 to 4 pixels, so the length falls from 9 + 3 * 23
// + 14 = 92 to 9 + 69 + 4 = 82. Maximum, actual and required length must all follow, or the
// toolbar would keep a gap or hide a button.
TEST(ToolBarMessages, ShowRightHandleOffGivesTheControlsTenPixelsMore)
{
    DockedBar d("bbb");
    ASSERT_EQ(d.bar->Width(), 92);
    d.bar->SetShowRightHandle(false);
    EXPECT_EQ(d.bar->PopupIndicatorWidth(), 4);
    EXPECT_EQ(d.bar->MaxLength(), 82);
    EXPECT_EQ(d.bar->Width(), 82);
    EXPECT_EQ(d.bar->GetRequiredLength(), 82);
    // 82 - 4 still holds all three.
    EXPECT_TRUE(d.HiddenIndexes().empty());
    d.bar->SetShowRightHandle(true);
    EXPECT_EQ(d.bar->PopupIndicatorWidth(), 14);
    EXPECT_EQ(d.bar->MaxLength(), 92);
}

// A docked toolbar ignores the request, so the side effect of switching AutoSize off must not
// happen either.
TEST(ToolBarMessages, AutoPositionControlsStaysOnWhileDocked)
{
    DockedBar d("bb");
    d.bar->SetAutoPositionControls(false);
    EXPECT_TRUE(d.bar->AutoPositionControls());
    EXPECT_TRUE(d.bar->AutoSize());
}

TEST(ToolBarMessages, AutoPositionControlsOffWhenFixedSwitchesAutoSizeOffAndStopsPlacing)
{
    Bar f;
    ProbeButton* b = f.AddButton();
    ASSERT_EQ(b->Left(), 9);
    f.bar->SetAutoPositionControls(false);
    EXPECT_FALSE(f.bar->AutoPositionControls());
    EXPECT_FALSE(f.bar->AutoSize());
    // With placing off the button stays where it is put; switching it on again lays the toolbar
    // out at once and returns the button to 9, just past the grip.
    b->SetLeft(40);
    EXPECT_EQ(b->Left(), 40);
    f.bar->SetAutoPositionControls(true);
    EXPECT_EQ(b->Left(), 9);
}

TEST(ToolBarMessages, AutoSizeOffWhileFixedClearsTheFourConstraints)
{
    Bar f;
    const int buttonWidth = f.AddButton()->Width();
    f.bar->SetShowCaption(true);
    // Both limits must be non-zero beforehand, or the zeros checked below would prove nothing.
    ASSERT_NE(f.bar->Constraints().MinWidth(), 0);
    ASSERT_NE(f.bar->Constraints().MaxWidth(), 0);
    f.bar->SetAutoSize(false);
    EXPECT_EQ(f.bar->Constraints().MinWidth(), 0);
    EXPECT_EQ(f.bar->Constraints().MaxWidth(), 0);
    EXPECT_EQ(f.bar->Constraints().MinHeight(), 0);
    EXPECT_EQ(f.bar->Constraints().MaxHeight(), 0);
    // Limits left over from the automatic size would clamp these bounds.
    f.bar->SetBounds(0, 0, 300, 60);
    EXPECT_EQ(f.bar->Width(), 300);
    EXPECT_EQ(f.bar->Height(), 60);
    // Back on, the toolbar fits its controls again.
    f.bar->SetAutoSize(true);
    // Width is grip, button and right handle; height is the 26 of the plain toolbar plus the 16 of
    // the caption band.
    EXPECT_EQ(f.bar->Width(), 9 + buttonWidth + 14);
    EXPECT_EQ(f.bar->Height(), 26 + 16);
}

// Unlike on a fixed toolbar, the constraints survive here: the maximum width stays tied to
// MaxLength.
TEST(ToolBarMessages, AutoSizeOffWhileDockedKeepsTheConstraints)
{
    DockedBar d("bb");
    d.bar->SetAutoSize(false);
    EXPECT_FALSE(d.bar->AutoSize());
    EXPECT_EQ(d.bar->Constraints().MaxWidth(), d.bar->MaxLength());
}

// Only a caption band above the controls pushes them down, by its height of 16: from 2 to 18. A
// band at the bottom, or a position set while no caption shows, leaves them at 2.
TEST(ToolBarMessages, CaptionPositionMovesTheControlsOnlyWithACaption)
{
    DockedBar d("b");
    d.bar->SetCaptionPosition(TCaptionPosition::cpBottom);
    EXPECT_EQ(d.controls[0]->Top(), 2);
    d.bar->SetShowCaption(true);
    EXPECT_EQ(d.controls[0]->Top(), 2);
    d.bar->SetCaptionPosition(TCaptionPosition::cpTop);
    EXPECT_EQ(d.controls[0]->Top(), 2 + 16);
    d.bar->SetCaptionAlignment(plat::TAlignment::taCenter);
    EXPECT_EQ(d.bar->CaptionAlignment(), plat::TAlignment::taCenter);
}

// The setter accepts a value and drops it, so a stored older version can't replace the built-in
// one.
TEST(ToolBarMessages, VersionReadsTheSameAfterAnyWrite)
{
    OpenToolBar bar(nullptr);
    EXPECT_EQ(bar.Version(), "6.5.1.3");
    bar.SetVersion("1.0");
    EXPECT_EQ(bar.Version(), "6.5.1.3");
}

struct HintRow {
    const char* name;
    bool onHandle;
    const char* optionHint;
    bool optionIndicator;
    const char* expected;
};

class Hints : public ::testing::TestWithParam<HintRow> { };

TEST_P(Hints, TheRightHandleShowsTheOptionHintElsewhereTheToolBarsOwn)
{
    DockedBar d("bb");
    d.bar->SetHint("Standard");
    d.bar->HintOptionButton = GetParam().optionHint;
    d.bar->SetShowOptionIndicator(GetParam().optionIndicator);
    plat::THintInfo info;
    info.HintControl = d.bar;
    // The handle is the last 14 pixels, so for "bb", 69 wide, the point is x = 55, the handle's
    // first column; x = 20 lies over the first button (9 to 32).
    info.CursorPos = GetParam().onHandle ? plat::TPoint { d.bar->Width() - 14, 3 } : plat::TPoint { 20, 3 };
    // The toolbar's own hint is filled in beforehand, so "Standard" coming back means that the
    // handler left it alone.
    info.HintStr = d.bar->Hint();
    d.bar->Perform(plat::CM_HINTSHOW, 0, reinterpret_cast<plat::LPARAM>(&info));
    EXPECT_EQ(info.HintStr, GetParam().expected);
    EXPECT_EQ(info.HintControl, d.bar);
}

INSTANTIATE_TEST_SUITE_P(Table, Hints,
    ::testing::Values(HintRow { "OnTheHandle", true, "Add or remove", true, "Add or remove" },
        HintRow { "OnAButton", false, "Add or remove", true, "Standard" },
        HintRow { "NoOptionHint", true, "", true, "Standard" },
        HintRow { "NoOptionIndicator", true, "Add or remove", false, "Standard" }),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
