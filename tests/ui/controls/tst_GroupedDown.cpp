// The Down rule the glass, glow and toolbar buttons share, driven through a button of the test's
// own that records its redraws and the group it tells.
#include "ui/controls/GroupedDown.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs SetGroupedDown on a small Button that counts its redraws and the calls to its group. Each
// DownRow holds a rule, the state before, the value to set and what must be found afterwards; the
// parameterised test makes one call on a new Button, so the counts belong to that call alone. The
// last test passes its own callback, because counts cannot show in which order things happen.
enum class State { absUp, absDown, absExclusive };

struct Button {
    void Invalidate() { ++invalidates; }
    void Repaint() { ++repaints; }
    void SetDown(bool Value)
    {
        // down and state are changed in place, and the lambda stands in for telling the group.
        SetGroupedDown(*this, Value, rule, down, state, [this] { ++told; });
    }

    TDownRule rule;
    bool down = false;
    State state = State::absUp;
    int invalidates = 0;
    int repaints = 0;
    int told = 0;
};

// Rows are filled by position, so the field order matters: swapping told and invalidates would
// still compile and check the wrong counts.
struct DownRow {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    TDownRule rule;
    bool downBefore;
    State stateBefore;
    bool value;
    // After the call:
    bool down;
    State state;
    int told;
    int invalidates;
    int repaints;
};

class GroupedDown : public ::testing::TestWithParam<DownRow> { };

TEST_P(GroupedDown, DownStateRedrawAndGroup)
{
    const DownRow& row = GetParam();
    Button b;
    b.rule = row.rule;
    // Set directly and not through SetDown, which could already count a redraw.
    b.down = row.downBefore;
    b.state = row.stateBefore;
    b.SetDown(row.value);
    EXPECT_EQ(b.down, row.down);
    EXPECT_EQ(b.state, row.state);
    EXPECT_EQ(b.told, row.told);
    EXPECT_EQ(b.invalidates, row.invalidates);
    EXPECT_EQ(b.repaints, row.repaints);
}

constexpr TDownRule kPush { true, false, 0, false, true };
// Differs from kPush only in the group, 3 instead of 0, and that is what lets the button stay
// down.
constexpr TDownRule kPushInGroup { true, false, 3, false, true };
constexpr TDownRule kPushInGroupAllUp { true, false, 3, true, true };
constexpr TDownRule kCheck { false, true, 0, false, true };
// With the last value false, coming up costs one Invalidate and no Repaint.
constexpr TDownRule kCheckLater { false, true, 0, false, false };
constexpr TDownRule kGroupedLater { false, false, 3, true, false };
constexpr State Up = State::absUp, Dn = State::absDown, Ex = State::absExclusive;

// Going down in a group asks for Invalidate even where the rule repaints at once: from absUp the
// row expects 1, from absDown 0. Coming up under kPushInGroupAllUp expects one Repaint instead,
// and the group is not told.
INSTANTIATE_TEST_SUITE_P(Table, GroupedDown,
    ::testing::Values(
        DownRow { "PushOutsideAGroupNeverStaysDown", kPush, false, Up, true, false, Up, 0, 0, 0 },
        DownRow { "PushInAGroupGoesDownExclusivelyAndTellsTheGroup", kPushInGroup, false, Up, true, true, Ex,
            1, 1, 0 },
        DownRow {
            "FromAHotStateItDoesNotAskForAnotherPaint", kPushInGroup, false, Dn, true, true, Ex, 1, 0, 0 },
        DownRow { "TheSameValueDoesNothing", kPushInGroup, true, Ex, true, true, Ex, 0, 0, 0 },
        DownRow {
            "DownInAGroupStaysDownWithoutAllowAllUp", kPushInGroup, true, Ex, false, true, Ex, 0, 0, 0 },
        DownRow { "AllowAllUpLetsItComeUp", kPushInGroupAllUp, true, Ex, false, false, Up, 0, 0, 1 },
        DownRow { "ACheckButtonFollowsValue", kCheck, false, Up, true, true, Dn, 0, 0, 1 },
        DownRow { "ACheckButtonRedrawsEvenWithTheSameValue", kCheck, true, Dn, true, true, Dn, 0, 0, 1 },
        DownRow { "ACheckButtonComesUp", kCheckLater, true, Dn, false, false, Up, 0, 1, 0 },
        DownRow { "ReleasedLaterWithoutRepaintNow", kGroupedLater, true, Ex, false, false, Up, 0, 1, 0 }),
    [](const auto& row) { return std::string(row.param.name); });

TEST(GroupedDown, TheGroupIsToldAfterTheButtonIsDown)
{
    Button b;
    b.rule = kPushInGroup;
    // Starts false, so the test also fails if the callback is never called.
    bool downWhenTold = false;
    // The callback reads the button at the moment it is told; if down or state were set later, it
    // would record false.
    SetGroupedDown(
        b, true, b.rule, b.down, b.state, [&] { downWhenTold = b.down && b.state == State::absExclusive; });
    EXPECT_TRUE(downWhenTold);
}

} // namespace
