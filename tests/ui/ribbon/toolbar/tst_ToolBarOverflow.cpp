// A docked toolbar that is too short: which controls it hides, which separators go with them,
// how they come back, the recently-used order, the list operations and the update batching.

#include "ToolBarCallCounter.h"
#include "ToolBarFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace toolbartest;

namespace {

// The full length of a pattern: grip 9, buttons 23, separators 10, right handle 14.
int FullLength(const std::string& pattern)
{
    // Every character but '|' counts as a button: "bb|b" gives 23 + 3 * 23 + 10 = 102. This
    // doesn't hold for an empty pattern, since a toolbar without controls asks for 60.
    int length = 9 + 14;
    for (char c : pattern)
        length += c == '|' ? 10 : 23;
    return length;
}

// Numbers in promoted and hidden are positions in the pattern, separators included, and hidden
// lists them in the order in which they go.
struct HideRow {
    const char* name;
    const char* pattern;
    std::vector<int> promoted; // used in this order before the toolbar shrinks
    int shortBy;
    std::vector<int> hidden;
};

class Hiding : public ::testing::TestWithParam<HideRow> { };

TEST_P(Hiding, TakesTheLeastRecentlyUsedAndItsLastGroupsSeparator)
{
    DockedBar d(GetParam().pattern);
    ASSERT_EQ(d.bar->Width(), FullLength(GetParam().pattern));
    // Each call moves its control to the front of the used order, so the last one promoted ends up
    // first. In "b|bb", promoting 2 and then 3 leaves 0 at the back, and it is the first to go.
    for (int i : GetParam().promoted)
        d.bar->MoveUpInRUList(d.controls[i]);
    d.bar->SetWidth(d.bar->Width() - GetParam().shortBy);
    EXPECT_EQ(d.HiddenIndexes(), GetParam().hidden);
    // Hiding doesn't touch Visible: the control is parked two pixels below the toolbar's lower
    // edge, where it can't be seen.
    for (int i : GetParam().hidden)
        EXPECT_EQ(d.controls[i]->Top(), d.bar->Height() + 2) << i;
    // Hidden controls keep their Visible setting and stay children.
    for (plat::TControl* c : d.controls) {
        EXPECT_TRUE(c->Visible());
        EXPECT_EQ(c->Parent(), d.bar);
    }
}

// "bb|bb" needs 125 and gets 85. Hiding 4 leaves 102, still too long; hiding 3 empties the group,
// so separator 2 goes too and 102 - 23 - 10 = 69 fits. In "b|bb", one pixel short, 3 alone is
// enough, and separator 1 stays because 2 still shows.
INSTANTIATE_TEST_SUITE_P(Table, Hiding,
    ::testing::Values(HideRow { "ExactlyLongEnough", "bbb", {}, 0, {} },
        HideRow { "OnePixelShort", "bbb", {}, 1, { 2 } },
        HideRow { "UsedLastGoesFirst", "bbb", { 2 }, 1, { 1 } },
        HideRow { "LastOfAGroupTakesTheLeadingSeparator", "bb|b", {}, 1, { 3, 2 } },
        HideRow { "AGroupAtTheStartTakesItsTrailingOne", "b|bb", { 2, 3 }, 1, { 0, 1 } },
        HideRow { "AGroupWithAShownMemberKeepsItsSeparator", "b|bb", {}, 1, { 3 } },
        HideRow { "SeveralUntilItFits", "bb|bb", {}, 40, { 4, 3, 2 } }),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ToolBarOverflow, ControlsComeBackInReverseOrderAndASeparatorOnlyWhenBothFit)
{
    DockedBar d("bb|b");
    const int full = FullLength("bb|b");
    // The full length is 102, so 62 is left. Without b3 and its separator 69 is still too much, so
    // b1 goes as well.
    d.bar->SetWidth(full - 40);
    ASSERT_EQ(d.HiddenIndexes(), (std::vector<int> { 3, 2, 1 }));
    // Room for b1 and for b3 alone, not for b3 with its separator.
    d.bar->SetWidth(full - 7);
    EXPECT_EQ(d.HiddenIndexes(), (std::vector<int> { 3, 2 }));
    d.bar->SetWidth(full);
    EXPECT_TRUE(d.HiddenIndexes().empty());
    EXPECT_EQ(d.controls[3]->Left(), 9 + 23 + 23 + 10);
}

TEST(ToolBarOverflow, WideningByOneHiddenButtonsLengthBringsBackThatButtonAndNoOther)
{
    // Each button given back spends its length: adding it to the room instead would let every
    // other one back too, past the toolbar's end.
    DockedBar d("bbbb");
    const int full = FullLength("bbbb");
    // Of 115 pixels 69 remain, which is exactly grip, handle and two buttons.
    d.bar->SetWidth(full - 46);
    ASSERT_EQ(d.HiddenIndexes(), (std::vector<int> { 3, 2 }));
    // At 92 there are 23 pixels to spare. Button 2 uses them all, and nothing is left for button
    // 3.
    d.bar->SetWidth(full - 23);
    EXPECT_EQ(d.HiddenIndexes(), std::vector<int> { 3 });
    EXPECT_EQ(d.controls[2]->Left(), 9 + 46);
    EXPECT_EQ(d.controls[3]->Top(), d.bar->Height() + 2);
}

// With the switch off, MoveUpInRUList leaves the used order as it is, so button 2 is still the
// first to go. With it on, button 1 would go instead, as in the row "UsedLastGoesFirst".
TEST(ToolBarOverflow, WithAutoArrangeButtonsOffUseChangesNothingButLengthStillDoes)
{
    DockedBar d("bbb");
    d.bar->SetAutoArrangeButtons(false);
    d.bar->MoveUpInRUList(d.controls[2]);
    d.bar->SetWidth(d.bar->Width() - 1);
    EXPECT_EQ(d.HiddenIndexes(), std::vector<int> { 2 });
    d.bar->SetWidth(d.bar->Width() + 1);
    EXPECT_TRUE(d.HiddenIndexes().empty());
}

TEST(ToolBarOverflow, UsingAHiddenControlBringsItBackWithItsGroupsSeparator)
{
    DockedBar d("bb|b");
    d.bar->SetWidth(d.bar->Width() - 1);
    ASSERT_EQ(d.HiddenIndexes(), (std::vector<int> { 3, 2 }));
    // The toolbar has 101 pixels and needs 102 for everything. With b3 and its separator back,
    // hiding b1 brings the need down to 79; the separator stays, since b0 still shows in the group
    // before it.
    d.bar->MoveUpInRUList(d.controls[3]);
    // Back at the front of the used order, it is the last to go: b1 leaves in its place.
    EXPECT_EQ(d.bar->RUControls()[0], d.controls[3]);
    EXPECT_EQ(d.HiddenIndexes(), std::vector<int> { 1 });
}

struct MoveRow {
    const char* name;
    int from;
    int to;
};

class NoMove : public ::testing::TestWithParam<MoveRow> { };

// An index outside 0 to 2, or a move onto itself, must return before any work is done. The order
// alone wouldn't show a needless new layout, so the calls are counted too.
TEST_P(NoMove, LeavesTheListAndTheLayoutAlone)
{
    DockedBar d("bbb");
    // Created after the toolbar is set up, so that the zeros below speak only of the move.
    TToolBarCallCounter calls;
    d.bar->MoveToolBarControl(GetParam().from, GetParam().to);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(d.bar->ToolBarControls(i), d.controls[i]);
    EXPECT_EQ(calls(d.bar, TToolBarCall::ArrangeControls), 0);
    EXPECT_EQ(calls(d.bar, TToolBarCall::UpdateOverflow), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, NoMove,
    ::testing::Values(MoveRow { "SameIndex", 2, 2 }, MoveRow { "FromBelow", -1, 0 },
        MoveRow { "ToPast", 0, 3 }, MoveRow { "FromPast", 3, 0 }),
    [](const auto& row) { return std::string(row.param.name); });

// Taking control 0 out shifts the other two down, so it lands in the third place, at 9 + 2 * 23 =
// 55.
TEST(ToolBarOverflow, AMoveReordersAndReLays)
{
    DockedBar d("bbb");
    d.bar->MoveToolBarControl(0, 2);
    EXPECT_EQ(d.bar->ToolBarControls(2), d.controls[0]);
    EXPECT_EQ(d.controls[0]->Left(), 55);
}

// A control already in the list and a null pointer are both refused with -1, and the list stays as
// it was.
TEST(ToolBarOverflow, AddAndInsertTakeNewControlsOnly)
{
    DockedBar d("bb");
    EXPECT_EQ(d.bar->AddToolBarControl(d.controls[0]), -1);
    EXPECT_EQ(d.bar->AddToolBarControl(nullptr), -1);
    EXPECT_EQ(d.bar->ToolBarControlCount(), 2);
    EXPECT_EQ(d.bar->ToolBarControls(0), d.controls[0]);

    auto* added = new ProbeButton(&d.form);
    added->SetBounds(1, 1, added->Width(), added->Height()); // would go first by its start
    // Add always puts the control last and returns its index, whatever the control's own position
    // says.
    EXPECT_EQ(d.bar->AddToolBarControl(added), 2);
    EXPECT_EQ(d.bar->ToolBarControls(2), added);

    auto* inserted = new ProbeButton(&d.form);
    d.bar->InsertToolBarControl(0, inserted);
    EXPECT_EQ(d.bar->ToolBarControls(0), inserted);
    EXPECT_EQ(inserted->Left(), 9);
    auto* outside = new ProbeButton(&d.form);
    // Index 9 is past the end of a list of four, so the control is appended at 4 and the call
    // isn't refused.
    d.bar->InsertToolBarControl(9, outside);
    EXPECT_EQ(d.bar->ToolBarControls(4), outside);
}

// The calls nest: two BeginUpdate calls need two EndUpdate calls before the toolbar is laid out
// again.
TEST(ToolBarOverflow, BeginUpdateHoldsTheLayoutUntilTheLastEndUpdate)
{
    DockedBar d("b");
    d.bar->BeginUpdate();
    d.bar->BeginUpdate();
    auto* late = new SizedButton(&d.form);
    late->SetBounds(100, 2, late->Width(), late->Height());
    late->SetParent(d.bar);
    // Far too short for its buttons, yet nothing is hidden while the updates are held. The last
    // EndUpdate lays the toolbar out afresh and restores the fitting length, 9 + 2 * 23 + 14 = 69.
    d.bar->SetWidth(10);
    EXPECT_EQ(late->Left(), 100);
    EXPECT_TRUE(d.HiddenIndexes().empty());
    d.bar->EndUpdate();
    EXPECT_EQ(late->Left(), 100);
    d.bar->EndUpdate();
    EXPECT_EQ(late->Left(), 32);
    EXPECT_EQ(d.bar->Width(), FullLength("bb"));
    d.bar->EndUpdate(); // one too many: nothing
    EXPECT_EQ(d.bar->Width(), FullLength("bb"));
}

// A BeginUpdate on an invisible toolbar isn't counted. Were it counted, the toolbar would come
// back with its layout held and the new button would stay at 100, not move to 32. The EndUpdate
// that follows has no partner and must change nothing.
TEST(ToolBarOverflow, BeginUpdateOnAnInvisibleToolBarDoesNothing)
{
    DockedBar d("b");
    d.bar->SetVisible(false);
    d.bar->BeginUpdate();
    d.bar->SetVisible(true);
    auto* late = new SizedButton(&d.form);
    late->SetBounds(100, 2, late->Width(), late->Height());
    late->SetParent(d.bar);
    EXPECT_EQ(late->Left(), 32);
    d.bar->EndUpdate();
    EXPECT_EQ(late->Left(), 32);
}

struct RoomRow {
    const char* name;
    TDockAlign position;
    bool rightHandle; // off after hiding: 10 more pixels of room
    bool comesBack;
};

class RoomForHidden : public ::testing::TestWithParam<RoomRow> { };

// Room appears without the toolbar's length changing: the handle gets shorter on a toolbar that
// does not size itself, so only the check finds it.
TEST_P(RoomForHidden, IsMeasuredAlongTheToolBar)
{
    // The three buttons need 92 and get 91, so button 2 goes. With the handle off, 9 + 69 + 4 = 82
    // would be enough, but the length stays 91 because AutoSize is off.
    DockedBar d("bbb");
    d.bar->SetAutoSize(false);
    d.bar->SetPosition(GetParam().position);
    // The length of a toolbar docked at the side is its height, so shrinking and probing must use
    // that axis.
    const bool horizontal = GetParam().position == TDockAlign::daTop;
    if (horizontal)
        d.bar->SetWidth(91);
    else
        d.bar->SetHeight(91);
    ASSERT_EQ(d.HiddenIndexes(), std::vector<int> { 2 });
    d.bar->SetShowRightHandle(GetParam().rightHandle);
    // Changing the handle doesn't bring the button back by itself; that is left to
    // CheckRoomForHidden.
    ASSERT_EQ(d.HiddenIndexes(), std::vector<int> { 2 });
    d.bar->CheckRoomForHidden();
    EXPECT_EQ(d.HiddenIndexes().empty(), GetParam().comesBack);
    if (GetParam().comesBack) {
        EXPECT_EQ(horizontal ? d.controls[2]->Left() : d.controls[2]->Top(), 55);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RoomForHidden,
    ::testing::Values(RoomRow { "Horizontal", TDockAlign::daTop, false, true },
        RoomRow { "Vertical", TDockAlign::daLeft, false, true },
        RoomRow { "OnePixelTooFew", TDockAlign::daTop, true, false },
        RoomRow { "VerticalOnePixelTooFew", TDockAlign::daLeft, true, false }),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ToolBarOverflow, RequiredLengthCountsVisibleControlsGripAndHandle)
{
    DockedBar d("bb|b");
    EXPECT_EQ(d.bar->GetRequiredLength(), FullLength("bb|b"));
    // Control 2 is the separator, so its 10 pixels drop out and 102 becomes 92.
    d.controls[2]->SetVisible(false);
    EXPECT_EQ(d.bar->GetRequiredLength(), FullLength("bbb"));
    DockedBar empty("");
    // A toolbar without controls has a length of its own, which is more than the 23 of grip and
    // handle.
    EXPECT_EQ(empty.bar->GetRequiredLength(), 60);
}

TEST(ToolBarOverflow, ShowAllHiddenControlsEmptiesTheHiddenList)
{
    DockedBar d("bbb");
    // Room for one button only: 9 + 23 + 14 = 46, and a second one would need 69.
    d.bar->SetWidth(50);
    ASSERT_FALSE(d.HiddenIndexes().empty());
    d.bar->ShowAllHiddenControls();
    EXPECT_TRUE(d.HiddenIndexes().empty());
}

// Separators and controls with Visible off keep their Enabled state, so both must still read true
// after everything else has been disabled.
TEST(ToolBarOverflow, EnableAllControlsSkipsSeparatorsAndInvisibleControls)
{
    DockedBar d("b|bb");
    d.controls[3]->SetVisible(false);
    d.bar->EnableAllControls(false);
    EXPECT_FALSE(d.controls[0]->Enabled());
    EXPECT_TRUE(d.controls[1]->Enabled());
    EXPECT_FALSE(d.controls[2]->Enabled());
    EXPECT_TRUE(d.controls[3]->Enabled());
}

} // namespace
