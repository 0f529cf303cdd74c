// A glass button linked to an action: Checked and GroupIndex follow it, a click runs it, and a
// group release unchecks it.
#include "ui/controls/DizGlassButton.h"
#include "ui/controls/DizGlassButtonActionLink.h"

#include "platform/forms/ActnList.h"

#include "ControlHost.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace plat;
using controlstest::Host;

namespace {

// The point (10, 10) is in the widget's own coordinates, so the click lands inside the 80 by 30
// button wherever its bounds place it on the form.
void Click(TDizGlassButton& b)
{
    QTest::mouseClick(b.Widget(), Qt::LeftButton, {}, QPoint(10, 10));
}

} // namespace

TEST(DizGlassButtonAction, LinkClassFollowsCheckedAndGroupIndex)
{
    Host host;
    TDizGlassButton b(nullptr);
    b.SetParent(&host.form);
    b.SetStyle(TGlassToolButtonStyle::tasCheck);
    TAction action(nullptr);
    b.SetAction(&action);
    // The cast is checked with an ASSERT because the link is dereferenced below; a null there
    // would crash the run instead of failing this test.
    auto* link = dynamic_cast<TDizGlassButtonActionLink*>(b.ActionLink());
    ASSERT_NE(link, nullptr) << "the button makes its own link class";

    EXPECT_TRUE(link->IsCheckedLinked());
    action.SetChecked(true);
    EXPECT_TRUE(b.Down());
    action.SetChecked(false);
    EXPECT_FALSE(b.Down());
    // Changing the button does not write back to the action: Checked is still false while Down is
    // true, and that difference alone breaks the link.
    b.SetDown(true);
    EXPECT_FALSE(link->IsCheckedLinked()) << "Down differs from the action's Checked";

    EXPECT_TRUE(link->IsGroupIndexLinked());
    action.SetGroupIndex(4);
    EXPECT_EQ(b.GroupIndex(), 4);
    b.SetGroupIndex(7);
    EXPECT_FALSE(link->IsGroupIndexLinked());
    // The call goes straight to the link, the way a push from the action would. The action still
    // holds 4 and the button 7, so the link counts as broken and 9 is dropped.
    link->SetGroupIndex(9);
    EXPECT_EQ(b.GroupIndex(), 7) << "no push while not linked";
}

TEST(DizGlassButtonAction, ActionChangeTakesGroupIndexAsTheButtonAllows)
{
    struct Row {
        const char* name;
        int buttonGroup;
        bool loading; // linking while the action loads checks defaults
        int expected;
    } rows[] = {
        { "no group of its own", 0, false, 3 },
        { "own group kept on a plain change", 5, false, 5 },
        { "own group replaced when checking defaults", 5, true, 3 },
    };
    for (const Row& r : rows) {
        Host host;
        TDizGlassButton b(nullptr);
        b.SetParent(&host.form);
        b.SetGroupIndex(r.buttonGroup);
        TAction action(nullptr);
        // Give the action its group without the button seeing the push.
        action.SetGroupIndex(3);
        // Loading has to be open while SetAction runs, because linking is the moment the defaults
        // are checked. With group 5 on the button and 3 on the action, a plain link leaves 5 and a
        // loading one gives 3.
        if (r.loading)
            action.BeginLoading();
        b.SetAction(&action);
        if (r.loading)
            action.EndLoading();
        EXPECT_EQ(b.GroupIndex(), r.expected) << r.name;
    }
}

TEST(DizGlassButtonAction, OneClickRunsTheActionOnce)
{
    Host host;
    TDizGlassButton b(nullptr);
    b.SetParent(&host.form);
    b.SetBounds(10, 10, 80, 30);
    TAction action(nullptr);
    action.SetCaption("Run");
    int runs = 0;
    action.OnExecute = [&](TObject*) { ++runs; };
    b.SetAction(&action);
    EXPECT_EQ(b.Caption(), "Run");
    Click(b);
    // A count of exactly 1 catches both a click that misses the action and one that runs it twice,
    // once through the button's own click path and once through the link.
    EXPECT_EQ(runs, 1);
}

TEST(DizGlassButtonAction, GroupReleaseUnchecksTheLinkedAction)
{
    Host host;
    TDizGlassButton a(nullptr), b(nullptr);
    int x = 0;
    for (TDizGlassButton* btn : { &a, &b }) {
        btn->SetParent(&host.form);
        btn->SetBounds(x, 0, 50, 30);
        btn->SetGroupIndex(1);
        x += 60;
    }
    TAction action(nullptr);
    // The action gets the same group as the button before linking, so the link cannot move the
    // button out of group 1 and away from its neighbour.
    action.SetGroupIndex(1);
    a.SetAction(&action);
    action.SetChecked(true);
    ASSERT_TRUE(a.Down());
    // The release travels from b through the group to a, and from a on to its action. Without the
    // last step the action would stay checked beside a raised button.
    b.SetDown(true);
    EXPECT_FALSE(a.Down());
    EXPECT_FALSE(action.Checked()) << "the released button's action is unchecked";
}
