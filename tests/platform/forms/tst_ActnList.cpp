// Actions, action lists and the links that tie controls to them.
#include "platform/forms/ActnList.h"
#include "platform/forms/ControlActionLink.h"
#include "platform/forms/Form.h"
#include "platform/forms/StdCtrls.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

using namespace plat;

// A link passes a property on only while control and action still agree in it; a control that was
// given its own value keeps it. Each row is run twice, once with equal values and once after the
// control was changed.
TEST(ActnList, LinkTestsAndPushesTable)
{
    // Each row: make the control disagree with the action, the link's test, a push of a value
    // the control does not have yet, and the control's value as text.
    using Str = std::string;
    struct Row {
        const char* name;
        std::function<void(TControl&)> differ;
        // The three help rows share one test: a difference in context, keyword or type alone is
        // enough to untie the help as a whole.
        std::function<bool(const TControlActionLink&)> linked;
        // The pushed value is derived from the control's present one, so a push that gets through
        // always shows in what read returns.
        std::function<void(TControlActionLink&, const TControl&)> push;
        std::function<Str(const TControl&)> read;
    } rows[] = {
        { "caption", [](TControl& c) { c.SetCaption("Mine"); },
            [](const TControlActionLink& l) { return l.IsCaptionLinked(); },
            [](TControlActionLink& l, const TControl& c) { l.SetCaption(c.Caption() + "+"); },
            [](const TControl& c) { return c.Caption(); } },
        { "enabled", [](TControl& c) { c.SetEnabled(false); },
            [](const TControlActionLink& l) { return l.IsEnabledLinked(); },
            [](TControlActionLink& l, const TControl& c) { l.SetEnabled(!c.Enabled()); },
            [](const TControl& c) { return Str(c.Enabled() ? "on" : "off"); } },
        { "hint", [](TControl& c) { c.SetHint("Mine"); },
            [](const TControlActionLink& l) { return l.IsHintLinked(); },
            [](TControlActionLink& l, const TControl& c) { l.SetHint(c.Hint() + "+"); },
            [](const TControl& c) { return c.Hint(); } },
        { "visible", [](TControl& c) { c.SetVisible(false); },
            [](const TControlActionLink& l) { return l.IsVisibleLinked(); },
            [](TControlActionLink& l, const TControl& c) { l.SetVisible(!c.Visible()); },
            [](const TControl& c) { return Str(c.Visible() ? "on" : "off"); } },
        { "help context", [](TControl& c) { c.HelpContext = 9; },
            [](const TControlActionLink& l) { return l.IsHelpLinked(); },
            [](TControlActionLink& l, const TControl& c) { l.SetHelpContext(c.HelpContext + 1); },
            [](const TControl& c) { return std::to_string(c.HelpContext); } },
        { "help keyword", [](TControl& c) { c.HelpKeyword = "mine"; },
            [](const TControlActionLink& l) { return l.IsHelpLinked(); },
            [](TControlActionLink& l, const TControl& c) { l.SetHelpKeyword(c.HelpKeyword + "+"); },
            [](const TControl& c) { return c.HelpKeyword; } },
        { "help type", [](TControl& c) { c.HelpType = THelpType::htKeyword; },
            [](const TControlActionLink& l) { return l.IsHelpLinked(); },
            [](TControlActionLink& l, const TControl& c) {
                // Flips the type, because the control may hold either one: the differing pass has
                // set it to htKeyword.
                l.SetHelpType(
                    c.HelpType == THelpType::htKeyword ? THelpType::htContext : THelpType::htKeyword);
            },
            [](const TControl& c) {
                return Str(c.HelpType == THelpType::htKeyword ? "keyword" : "context");
            } },
    };
    for (const Row& r : rows) {
        for (bool differs : { false, true }) {
            // Form, button and action are new in each pass, so a value changed by one pass cannot
            // reach the next.
            TForm form(nullptr);
            TButton button(&form);
            button.SetParent(&form);
            TAction action(&form);
            action.SetCaption("Go");
            action.SetHint("Hint");
            // Linking leaves the button with the action's caption and hint, so both agree until
            // differ changes the button.
            button.SetAction(&action);
            TControlActionLink& link = *button.ActionLink();
            if (differs)
                r.differ(button);
            // For the caption row: "Go" against "Go" is linked, "Mine" against "Go" is not.
            EXPECT_EQ(r.linked(link), !differs) << r.name << (differs ? ", differing" : ", equal");
            const Str before = r.read(button);
            r.push(link, button);
            // While linked, the push turns "Go" into "Go+"; for the differing button "Mine+" is
            // pushed, but "Mine" stays.
            EXPECT_EQ(r.read(button) != before, !differs) << r.name << ": a push only while linked";
        }
    }
    // Without a custom action nothing is linked.
    TForm form(nullptr);
    TButton button(&form);
    // The button does get a link from a basic action, but the link has no caption or checked state
    // to compare with and answers false.
    TBasicAction basic(&form);
    button.SetAction(&basic);
    EXPECT_FALSE(button.ActionLink()->IsCaptionLinked());
    EXPECT_FALSE(button.ActionLink()->IsCheckedLinked());
}

TEST(ActnList, ControlFollowsItsAction)
{
    TForm form(nullptr);
    TButton button(&form);
    button.SetParent(&form);
    TAction action(&form);
    action.SetCaption("Save");
    // Disabled before the linking, so that the button shows whether it takes over the state at
    // once and not only on later changes.
    action.SetEnabled(false);
    button.SetAction(&action);
    EXPECT_EQ(button.Action(), &action);
    EXPECT_EQ(button.Caption(), "Save");
    EXPECT_FALSE(button.Enabled());
    // These changes reach the button through the link, without another SetAction.
    action.SetCaption("Store");
    action.SetEnabled(true);
    action.SetHelpKeyword("store");
    EXPECT_EQ(button.Caption(), "Store");
    EXPECT_TRUE(button.Enabled());
    EXPECT_EQ(button.HelpKeyword, "store");
    button.SetAction(nullptr);
    EXPECT_EQ(button.Action(), nullptr);
    // Once untied, the button keeps the last values it received and no longer hears of changes.
    action.SetCaption("Gone");
    EXPECT_EQ(button.Caption(), "Store");
}

TEST(ActnList, LinkingWhileTheActionLoadsKeepsTheControlsOwnValues)
{
    TForm form(nullptr);
    TButton button(&form);
    button.SetCaption("Mine");
    button.SetHint("");
    TAction action(&form);
    action.SetCaption("Theirs");
    action.SetHint("Their hint");
    // Loading has to begin before SetAction, since the linking itself is what must spare the
    // button's own values.
    action.BeginLoading();
    button.SetAction(&action);
    // The checks follow the end of loading, so they also show that it doesn't bring "Theirs" over
    // the caption afterwards.
    action.EndLoading();
    EXPECT_EQ(button.Caption(), "Mine") << "a caption of its own stays";
    EXPECT_EQ(button.Hint(), "Their hint") << "an empty hint takes the action's";
}

TEST(ActnList, ClickRunsTheActionOnlyWithoutAClickHandler)
{
    TForm form(nullptr);
    TButton button(&form);
    button.SetParent(&form);
    form.Show();
    TAction action(&form);
    int executed = 0, clicked = 0;
    action.OnExecute = [&](TObject* sender) {
        EXPECT_EQ(sender, &action);
        // While the action runs it names the control that set it off, though the sender is the
        // action itself.
        EXPECT_EQ(action.ActionComponent(), &button);
        ++executed;
    };
    button.SetAction(&action);
    EXPECT_TRUE(button.ActionLink()->IsOnExecuteLinked());
    QTest::mouseClick(button.Widget(), Qt::LeftButton);
    EXPECT_EQ(executed, 1);
    // A click handler of its own unties the button from the action's OnExecute, so the next click
    // counts in clicked alone.
    button.OnClick = [&](TObject*) { ++clicked; };
    EXPECT_FALSE(button.ActionLink()->IsOnExecuteLinked());
    QTest::mouseClick(button.Widget(), Qt::LeftButton);
    EXPECT_EQ(executed, 1);
    EXPECT_EQ(clicked, 1);
    // Without its handler the button would run the action again. Disabling the action also
    // disables the button, so the button is enabled once more by itself: the click then gets
    // through, and only the action's own state can stop it.
    button.OnClick = nullptr;
    action.SetEnabled(false);
    button.SetEnabled(true);
    QTest::mouseClick(button.Widget(), Qt::LeftButton);
    EXPECT_EQ(executed, 1) << "a disabled action does not run";
}

TEST(ActnList, ActionGoingAwayUnlinksItsControls)
{
    TForm form(nullptr);
    TButton button(&form);
    // Made with new because the test frees it before the form goes; the button must then drop its
    // pointer by itself.
    auto* action = new TAction(&form);
    button.SetAction(action);
    Free(action);
    EXPECT_EQ(button.Action(), nullptr);
    button.SetAction(nullptr); // nothing left to untie
}

TEST(ActnList, AutoCheckAndGroupsInAList)
{
    // Declared before the actions, so it outlives them and they can still leave it when they are
    // destroyed.
    TActionList list(nullptr);
    TAction a(nullptr), b(nullptr), c(nullptr);
    for (TAction* x : { &a, &b, &c }) {
        x->SetActionList(&list);
        x->AutoCheck = true;
    }
    // a and b form one group. c is given no group index and so counts as ungrouped.
    a.SetGroupIndex(1);
    b.SetGroupIndex(1);
    EXPECT_EQ(list.ActionCount(), 3);
    a.Execute();
    EXPECT_TRUE(a.Checked());
    b.Execute();
    EXPECT_TRUE(b.Checked());
    EXPECT_FALSE(a.Checked()) << "checking one of a group unchecks the others";
    // Here the group rule wins over AutoCheck: running the checked one again must not leave the
    // group without a checked action.
    b.Execute();
    EXPECT_TRUE(b.Checked()) << "a checked grouped action stays checked";
    c.Execute();
    c.Execute();
    EXPECT_FALSE(c.Checked()) << "an ungrouped one flips";
    EXPECT_TRUE(b.Checked()) << "other groups are untouched";
    // An action can leave its list without being destroyed; the list then counts two.
    c.SetActionList(nullptr);
    EXPECT_EQ(list.ActionCount(), 2);
}
