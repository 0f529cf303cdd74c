// A glow button linked to an action: what the link follows (checked state, group, image index by
// the class library's rule), what linking takes over, the action's images in the face, and the
// click that runs the action.

#include "ui/controls/DizGlowButton.h"
#include "ui/controls/DizGlowButtonActionLink.h"

#include "platform/forms/ActnList.h"

#include "ControlHost.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace plat;
using controlstest::Host;

namespace {

// Counts repaint requests.
class CountingButton : public TDizGlowButton {
public:
    using TDizGlowButton::TDizGlowButton;
    // Tests reset this by hand, since setting up a button can request repaints of its own.
    int invalidations = 0;
    void Invalidate() override
    {
        // Counts first, then forwards to the base, so the button behaves as it would without the
        // counter.
        ++invalidations;
        TDizGlowButton::Invalidate();
    }
};

TEST(DizGlowButtonAction, ImageIndexFollowsWhileTheButtonShowsTheActionsIndex)
{
    // Linking copies index 1 in each row. A row that keeps it follows the action to 7, even with
    // groups 3 and 5; a row that sets its own index 2 no longer matches and stays at 2.
    struct Row {
        const char* name;
        int buttonGroup, actionGroup;
        int buttonIndexAfterLink; // the button's own index set after linking (-2: keep)
        int expected;
    };
    const Row rows[] = {
        { "same index, same group", 0, 0, -2, 7 },
        { "same index, other group", 3, 5, -2, 7 },
        { "own index", 0, 0, 2, 2 },
        { "own index, same group", 4, 4, 2, 2 },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        CountingButton b(nullptr);
        TAction action(nullptr);
        action.SetImageIndex(1);
        action.SetGroupIndex(r.actionGroup);
        b.SetAction(&action);
        b.SetGroupIndex(r.buttonGroup);
        EXPECT_EQ(b.ImageIndex(), 1) << "linking takes the action's index";
        if (r.buttonIndexAfterLink != -2)
            b.SetImageIndex(r.buttonIndexAfterLink);
        // Cleared after linking and the index changes, so the count below covers only the action's
        // move to 7.
        b.invalidations = 0;
        action.SetImageIndex(7);
        EXPECT_EQ(b.ImageIndex(), r.expected);
        if (r.expected == 7) {
            EXPECT_GT(b.invalidations, 0) << "repaints";
        }
        auto* link = dynamic_cast<TDizGlowButtonActionLink*>(b.ActionLink());
        // A fatal check, because the next line dereferences the pointer.
        ASSERT_NE(link, nullptr);
        // The link compares current values: 7 against 7 is linked, 2 against 7 is not.
        EXPECT_EQ(link->IsImageIndexLinked(), r.expected == 7);
    }
}

TEST(DizGlowButtonAction, CheckedAndGroupIndexFollowOnlyWhileTheyMatch)
{
    TDizGlowButton b(nullptr);
    b.Style = TDizButtonStyle::bsCheck;
    TAction action(nullptr);
    b.SetAction(&action);
    auto* link = dynamic_cast<TDizGlowButtonActionLink*>(b.ActionLink());
    ASSERT_NE(link, nullptr) << "the button makes its own link class";
    EXPECT_TRUE(link->IsCheckedLinked());
    action.SetChecked(true);
    EXPECT_TRUE(b.Down());
    // Changes the button alone; the action stays checked, which is what breaks the match.
    b.SetDown(false);
    EXPECT_FALSE(link->IsCheckedLinked()) << "Down differs from Checked";
    // These calls go to the link directly, so the action's own Checked stays true. The false call
    // agrees with Down already; the true call is the one that would show if the link wrote
    // through.
    link->SetChecked(false);
    link->SetChecked(true);
    EXPECT_FALSE(b.Down()) << "not checked-linked: the link leaves Down unchanged";
    // Any change of the action hands its values over again, Checked among them.
    action.SetCaption("changed");
    EXPECT_TRUE(b.Down());

    EXPECT_TRUE(link->IsGroupIndexLinked());
    action.SetGroupIndex(4);
    EXPECT_EQ(b.GroupIndex(), 4);
    // The button's 7 no longer equals the action's 4, so the action's move to 5 must not reach it.
    b.SetGroupIndex(7);
    action.SetGroupIndex(5);
    EXPECT_EQ(b.GroupIndex(), 7);

    action.SetHelpContext(12);
    EXPECT_EQ(b.HelpContext, 12) << "help follows while it matches";
}

TEST(DizGlowButtonAction, LinkingTakesGroupIndexImageIndexAndChecked)
{
    // A button in group 0 adopts the action's group 6, while one already in group 2 keeps it.
    // Image index and Checked are taken over in both rows.
    struct Row {
        int buttonGroup;
        int expectedGroup;
    };
    for (const Row r : { Row { 0, 6 }, Row { 2, 2 } }) {
        TDizGlowButton b(nullptr);
        // Has to come before SetAction, since the group the button holds at linking decides
        // whether the action's is taken.
        b.SetGroupIndex(r.buttonGroup);
        TAction action(nullptr);
        action.SetGroupIndex(6);
        action.SetImageIndex(3);
        action.SetChecked(true);
        b.SetAction(&action);
        EXPECT_EQ(b.GroupIndex(), r.expectedGroup);
        EXPECT_EQ(b.ImageIndex(), 3);
        EXPECT_TRUE(b.Down()) << "a group button takes Checked as Down";
    }
}

TEST(DizGlowButtonAction, TheFaceUsesTheActionListsImages)
{
    Host host;
    TDizGlowButton b(nullptr);
    b.SetParent(&host.form);
    TActionList actions(nullptr);
    TCustomImageList listImages(nullptr), ownImages(nullptr);
    actions.Images = &listImages;
    TAction action(nullptr);
    action.SetActionList(&actions);
    action.SetImageIndex(2);
    b.SetAction(&action);
    EXPECT_EQ(b.FaceInputs().Images, &listImages);
    EXPECT_EQ(b.FaceInputs().ImageIndex, 2);
    b.SetImages(&ownImages);
    EXPECT_EQ(b.FaceInputs().Images, &listImages) << "ipActionList: the action's list wins";
    // Only the list type changes here; the action stays linked and both lists stay set.
    b.SetImageListType(TImageListType::ipOwnLists);
    EXPECT_EQ(b.FaceInputs().Images, &ownImages);

    TActionManager manager(nullptr);
    TCustomImageList normal(nullptr), large(nullptr), disabled(nullptr);
    manager.Images = &normal;
    manager.LargeImages = &large;
    manager.DisabledImages = &disabled;
    TAction managed(nullptr);
    managed.SetActionList(&manager);
    managed.SetImageIndex(1);
    TDizGlowButton m(nullptr);
    m.SetParent(&host.form);
    m.SetAction(&managed);
    // No size state has been set on this button, so this also pins large as the default.
    EXPECT_EQ(m.FaceInputs().Images, &large) << "large state: the large list";
    m.SetButtonSizeState(TButtonSizeState::bsLabel);
    EXPECT_EQ(m.FaceInputs().Images, &normal);
    // The size state is still bsLabel, so the disabled list takes precedence over the normal one.
    m.SetEnabled(false);
    EXPECT_EQ(m.FaceInputs().Images, &disabled);
    // Stays true on a disabled button, so this input does not simply mirror the button's enabled
    // state.
    EXPECT_TRUE(m.FaceInputs().ImagesEnabled);
    // Locals are destroyed in reverse order, so ownImages goes before b; clearing it here keeps b
    // from still pointing at it then.
    b.SetImages(nullptr);
}

TEST(DizGlowButtonAction, AClickRunsTheActionAndAnAutoCheckActionKeepsTheCheck)
{
    Host host;
    TDizGlowButton b(nullptr);
    b.SetParent(&host.form);
    b.SetBounds(0, 0, 100, 41);
    b.Style = TDizButtonStyle::bsCheck;
    TAction action(nullptr);
    action.AutoCheck = true;
    int runs = 0;
    action.OnExecute = [&](TObject*) { ++runs; };
    b.SetAction(&action);
    QTest::mouseClick(b.Widget(), Qt::LeftButton, {}, { 10, 10 });
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(action.Checked());
    // Both the check-style button and the auto-check action could toggle on one click. Two toggles
    // would cancel out and leave Down false, so this checks that the click has a single net
    // effect.
    EXPECT_TRUE(b.Down()) << "the button and its action agree";
    // The second click covers the way back, from checked to unchecked, with one more run.
    QTest::mouseClick(b.Widget(), Qt::LeftButton, {}, { 10, 10 });
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(action.Checked());
    EXPECT_FALSE(b.Down());
}

} // namespace
