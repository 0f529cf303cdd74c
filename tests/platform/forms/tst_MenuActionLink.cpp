// Menu items tied to actions: the link's tests and pushes, the values an item takes when linked and
// whenever its action changes, clicks that run the action, and open menus and menu bars that show an
// action's change at once.

#include "platform/classes/Thread.h"
#include "platform/forms/Form.h"
#include "platform/forms/MenuActionLink.h"
#include "platform/forms/Menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace plat;

namespace {

// Compares the whole text, ampersand included, and looks at this one level only. Gives null when
// nothing matches, so callers check before using the result.
QAction* Shown(QMenu& m, const QString& text)
{
    for (QAction* a : m.actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

TEST(MenuActionLink, LinkTestsAndPushesTable)
{
    // Each row: make the item disagree with the action, the link's test, a push of a value the
    // item does not have yet, and the item's value as text.
    using Str = std::string;
    // `differ` must set a value other than the action's, and `push` works out its value from the
    // item's present one, so a push that gets through always shows as a change in `read`.
    struct Row {
        const char* name;
        std::function<void(TMenuItem&)> differ;
        std::function<bool(const TMenuActionLink&)> linked;
        std::function<void(TMenuActionLink&, const TMenuItem&)> push;
        std::function<Str(const TMenuItem&)> read;
    } rows[] = {
        { "caption", [](TMenuItem& i) { i.Caption = "Mine"; },
            [](const TMenuActionLink& l) { return l.IsCaptionLinked(); },
            [](TMenuActionLink& l, const TMenuItem& i) { l.SetCaption(i.Caption + "+"); },
            [](const TMenuItem& i) { return i.Caption; } },
        { "checked", [](TMenuItem& i) { i.SetChecked(true); },
            [](const TMenuActionLink& l) { return l.IsCheckedLinked(); },
            [](TMenuActionLink& l, const TMenuItem& i) { l.SetChecked(!i.Checked()); },
            [](const TMenuItem& i) { return Str(i.Checked() ? "on" : "off"); } },
        { "enabled", [](TMenuItem& i) { i.Enabled = false; },
            [](const TMenuActionLink& l) { return l.IsEnabledLinked(); },
            [](TMenuActionLink& l, const TMenuItem& i) { l.SetEnabled(!i.Enabled); },
            [](const TMenuItem& i) { return Str(i.Enabled ? "on" : "off"); } },
        { "hint", [](TMenuItem& i) { i.Hint = "Mine"; },
            [](const TMenuActionLink& l) { return l.IsHintLinked(); },
            [](TMenuActionLink& l, const TMenuItem& i) { l.SetHint(i.Hint + "+"); },
            [](const TMenuItem& i) { return i.Hint; } },
        { "image index", [](TMenuItem& i) { i.ImageIndex = 7; },
            [](const TMenuActionLink& l) { return l.IsImageIndexLinked(); },
            [](TMenuActionLink& l, const TMenuItem& i) { l.SetImageIndex(i.ImageIndex + 1); },
            [](const TMenuItem& i) { return std::to_string(i.ImageIndex); } },
        { "visible", [](TMenuItem& i) { i.Visible = false; },
            [](const TMenuActionLink& l) { return l.IsVisibleLinked(); },
            [](TMenuActionLink& l, const TMenuItem& i) { l.SetVisible(!i.Visible); },
            [](const TMenuItem& i) { return Str(i.Visible ? "on" : "off"); } },
        { "radio group", [](TMenuItem& i) { i.GroupIndex = 5; },
            [](const TMenuActionLink& l) { return l.IsGroupIndexLinked(); },
            [](TMenuActionLink& l, const TMenuItem& i) { l.SetGroupIndex(i.GroupIndex + 1); },
            [](const TMenuItem& i) { return std::to_string(i.GroupIndex); } },
    };
    for (const Row& r : rows) {
        // Each row runs twice, first with the item as the action left it, then after `differ`. For
        // the image index the first round is linked at 2 and the push makes it 3; in the second
        // the item holds 7, is no longer linked, and the push of 8 is dropped.
        for (bool differs : { false, true }) {
            // Everything is made anew for each round, so that no pushed value reaches the next
            // one. The action is declared after the owner and so is destroyed before it.
            TComponent owner(nullptr);
            TPopupMenu menu(&owner);
            auto* item = new TMenuItem(&owner);
            // The group index is linked only for radio items. This has to be set before SetAction
            // so that the item takes the action's group 3.
            item->RadioItem = true;
            menu.Items()->Add(item);
            TAction action(&owner);
            action.SetCaption("Go");
            action.SetHint("Hint");
            action.SetImageIndex(2);
            action.SetGroupIndex(3);
            // Linking comes after the action has its values, so the item starts out equal to it in
            // everything the rows test.
            item->SetAction(&action);
            TMenuActionLink& link = *item->ActionLink();
            if (differs)
                r.differ(*item);
            // A link counts as linked only while the item's value still equals the action's.
            EXPECT_EQ(r.linked(link), !differs) << r.name << (differs ? ", differing" : ", equal");
            const Str before = r.read(*item);
            r.push(link, *item);
            // With the caption, "Go" becomes "Go+" while linked, but an item that says "Mine"
            // keeps "Mine".
            EXPECT_EQ(r.read(*item) != before, !differs) << r.name << ": a push only while linked";
        }
    }
    // A plain item's groups merge menus: the action's group is not its.
    TComponent owner(nullptr);
    TMenuItem item(&owner);
    TAction action(&owner);
    item.SetAction(&action);
    // RadioItem was not set on this item, and that alone keeps the group index from being linked.
    EXPECT_FALSE(item.ActionLink()->IsGroupIndexLinked());
    // Without a custom action nothing is linked.
    TBasicAction basic(&owner);
    item.SetAction(&basic);
    // The link is asked for again after each SetAction instead of being held, since a new action
    // may bring a new link.
    EXPECT_FALSE(item.ActionLink()->IsCaptionLinked());
    EXPECT_FALSE(item.ActionLink()->IsCheckedLinked());
}

TEST(MenuActionLink, ItemTakesTheActionsValuesWhenLinkedAndWhenTheyChange)
{
    TComponent owner(nullptr);
    TMenuItem item(&owner);
    // A caption set beforehand does not survive an ordinary link; the next test shows the case
    // where it does.
    item.Caption = "Mine";
    TAction action(&owner);
    action.SetCaption("&Save");
    action.SetEnabled(false);
    action.SetChecked(true);
    action.SetHint("Stores the file");
    action.SetImageIndex(3);
    // The shortcut and AutoCheck are checked only as values taken when linking; the changes
    // further down leave them alone.
    action.ShortCut = ShortCut('S', ssCtrl);
    action.AutoCheck = true;
    item.SetAction(&action);
    EXPECT_EQ(item.Action(), &action);
    EXPECT_EQ(item.Caption, "&Save");
    EXPECT_FALSE(item.Enabled);
    EXPECT_TRUE(item.Checked());
    EXPECT_EQ(item.Hint, "Stores the file");
    EXPECT_EQ(item.ImageIndex, 3);
    EXPECT_EQ(item.ShortCut, ShortCut('S', ssCtrl));
    EXPECT_TRUE(item.AutoCheck);

    // Each setter passes its change on before it returns: no events are run between these calls
    // and the checks.
    action.SetCaption("Store");
    action.SetEnabled(true);
    action.SetChecked(false);
    action.SetHint("Keeps it");
    action.SetImageIndex(1);
    action.SetVisible(false);
    EXPECT_EQ(item.Caption, "Store");
    EXPECT_TRUE(item.Enabled);
    EXPECT_FALSE(item.Checked());
    EXPECT_EQ(item.Hint, "Keeps it");
    EXPECT_EQ(item.ImageIndex, 1);
    EXPECT_FALSE(item.Visible);

    // Unlinking does not restore the item's former values. It keeps the last ones it took, so the
    // caption stays "Store" and "Gone" never arrives.
    item.SetAction(nullptr);
    EXPECT_EQ(item.Action(), nullptr);
    action.SetCaption("Gone");
    EXPECT_EQ(item.Caption, "Store");
}

TEST(MenuActionLink, LinkingWhileTheActionLoadsKeepsTheItemsOwnValues)
{
    TComponent owner(nullptr);
    TMenuItem item(&owner);
    // Only the caption is given to the item. Its hint and image index stay unset, which is what
    // lets the action fill them in below.
    item.Caption = "Mine";
    TAction action(&owner);
    action.SetCaption("Theirs");
    action.SetHint("Their hint");
    action.SetImageIndex(4);
    // Linking has to happen between BeginLoading and EndLoading. In that span the action only
    // fills in what the item has not set itself, and EndLoading does not push the rest afterwards.
    action.BeginLoading();
    item.SetAction(&action);
    action.EndLoading();
    EXPECT_EQ(item.Caption, "Mine") << "a caption of its own stays";
    EXPECT_EQ(item.Hint, "Their hint") << "an empty hint takes the action's";
    EXPECT_EQ(item.ImageIndex, 4) << "no image of its own takes the action's";
}

TEST(MenuActionLink, ClickRunsTheActionOnceAndItsAutoCheckChecksTheItem)
{
    TComponent owner(nullptr);
    TMenuItem item(&owner);
    TAction action(&owner);
    action.AutoCheck = true;
    int executed = 0, clicked = 0;
    // While the action runs, it is the sender, and ActionComponent() tells which item set it off.
    action.OnExecute = [&](TObject* sender) {
        EXPECT_EQ(sender, &action);
        EXPECT_EQ(action.ActionComponent(), &item);
        ++executed;
    };
    item.SetAction(&action);
    EXPECT_TRUE(item.ActionLink()->IsOnExecuteLinked());
    // The item takes AutoCheck from its action, so both could flip the check on one click. The
    // item must leave it to the action: two flips would end unchecked.
    item.Click();
    EXPECT_EQ(executed, 1);
    EXPECT_TRUE(action.Checked());
    EXPECT_TRUE(item.Checked()) << "checked once, by the action, not flipped back by the item";
    item.Click();
    EXPECT_FALSE(action.Checked());
    EXPECT_FALSE(item.Checked());
    // A handler of its own cuts the item off from the action's OnExecute. The third click
    // therefore leaves `executed` at 2, and the item, unchecked by the second click, checks
    // itself.
    item.OnClick = [&](TObject*) { ++clicked; };
    EXPECT_FALSE(item.ActionLink()->IsOnExecuteLinked());
    item.Click();
    EXPECT_EQ(executed, 2);
    EXPECT_EQ(clicked, 1);
    EXPECT_TRUE(item.Checked()) << "with a handler of its own the item checks itself";
}

TEST(MenuActionLink, ActionGoingAwayUnlinksItsItems)
{
    TComponent owner(nullptr);
    TMenuItem item(&owner);
    // On the heap, unlike the other tests' actions, so that it can be freed while the item is
    // still linked to it.
    auto* action = new TAction(&owner);
    item.SetAction(action);
    Free(action);
    EXPECT_EQ(item.Action(), nullptr);
    // These calls have no expectation after them: they pass by returning without touching the
    // freed action.
    item.InitiateAction(); // nothing left to ask
    item.Click();
    item.SetAction(nullptr);
}

// The popup's actions update as its items' menu opens; what the update sets is what the menu shows,
// and a change while the menu is open shows at once.
TEST(MenuActionLink, APopupShowsItsActionsUpdatesAndChanges)
{
    TComponent owner(nullptr);
    auto* menu = new TPopupMenu(&owner);
    auto* item = new TMenuItem(&owner);
    menu->Items()->Add(item);
    auto* other = new TMenuItem(&owner);
    other->Caption = "Other";
    menu->Items()->Add(other);
    TAction action(&owner);
    action.SetCaption("Paste");
    item->SetAction(&action);
    // The update sets fixed values instead of toggling, so it does not matter if it runs more than
    // once before the menu is looked at.
    action.OnUpdate = [&](TObject*) {
        action.SetEnabled(false); // nothing to paste
        action.SetChecked(true);
        action.SetCaption("Paste (empty)");
    };
    EXPECT_TRUE(menu->DispatchPopup(menu->Items()));
    // Each starts as the opposite of what is expected, so the test fails if the queued block never
    // finds the menu or the action.
    bool enabled = true, checked = false, afterChange = false;
    QString text;
    // Popup() does not return until the menu closes, so the checks are queued first and run inside
    // its loop. The captured locals are still alive then.
    TThread::Queue([&] {
        auto* m = qobject_cast<QMenu*>(menu->MenuWidget());
        if (!m)
            return;
        // Looked up by the caption that OnUpdate sets, so finding it already shows that the update
        // came before the menu was filled.
        if (QAction* shown = Shown(*m, "Paste (empty)")) {
            enabled = shown->isEnabled();
            checked = shown->isChecked();
            // `shown` is held across the change: the open menu must alter that same QAction, not
            // put another in its place.
            action.SetEnabled(true);
            action.SetCaption("Paste text");
            afterChange = shown->isEnabled() && shown->text() == "Paste text";
        }
        // Without this Popup() below would go on waiting for a choice.
        menu->CloseMenu();
    });
    menu->Popup(300, 200);
    EXPECT_FALSE(enabled);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(afterChange) << "the open menu shows the action's change";
}

TEST(MenuActionLink, AMenuBarShowsItsActionsChangesWithoutBeingBuiltAgain)
{
    TForm form(nullptr);
    form.SetBounds(40, 40, 320, 200);
    auto* menu = new TMainMenu(&form);
    auto* file = new TMenuItem(&form);
    file->Caption = "&File";
    menu->Items()->Add(file);
    auto* save = new TMenuItem(&form);
    // With an item under it File becomes a drop-down, while Help has none and sits on the bar as a
    // plain action. The test so covers a change at both levels.
    file->Add(save);
    auto* help = new TMenuItem(&form);
    menu->Items()->Add(help);
    // Declared after the form, so they are destroyed before it and its items.
    TAction saveAction(&form), helpAction(&form);
    saveAction.SetCaption("&Save");
    helpAction.SetCaption("&Help");
    save->SetAction(&saveAction);
    help->SetAction(&helpAction);
    form.SetMenu(menu);
    form.Show();
    auto* bar = qobject_cast<QMenuBar*>(menu->MenuBarWidget());
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->actions().size(), 2);
    EXPECT_EQ(bar->actions()[1]->text(), "&Help");
    // The drop-down is there before anyone opens it, so its content can be checked without showing
    // it.
    QMenu* drop = bar->actions()[0]->menu();
    ASSERT_NE(drop, nullptr);
    ASSERT_NE(Shown(*drop, "&Save"), nullptr);

    saveAction.SetEnabled(false);
    saveAction.SetCaption("&Save all");
    helpAction.SetEnabled(false);
    // `drop` belongs to this bar, so the lookup below makes sense only if the bar was kept.
    EXPECT_EQ(menu->MenuBarWidget(), bar) << "the same bar";
    QAction* shown = Shown(*drop, "&Save all");
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->isEnabled());
    EXPECT_FALSE(bar->actions()[1]->isEnabled());

    // A hidden action takes its item off the bar.
    helpAction.SetVisible(false);
    // Hiding an item changes which actions the bar holds, not just how they look, so the bar is
    // fetched again instead of trusting the earlier pointer.
    bar = qobject_cast<QMenuBar*>(menu->MenuBarWidget());
    ASSERT_NE(bar, nullptr);
    // Only File is left of the two.
    EXPECT_EQ(bar->actions().size(), 1);
}

} // namespace
