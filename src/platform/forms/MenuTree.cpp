/*
 * Mirrors a tree of menu items in Qt menus and keeps the two in step. Each level pairs one QMenu
 * with an entry for each visible item, and Build, Update and Clear work on those pairs. Sync
 * decides level by level whether to set changed values in place or build again, and a sub-menu
 * repeats that decision in Opening just before it shows. Two maps lead from an action back to its
 * item together with an alive token, because an item can be freed while its action is still on
 * screen.
 */
#include "platform/forms/MenuTree.h"

#include "platform/canvas/ImageList.h"
#include "platform/forms/MenuOwnerDrawQt.h"

#include <QActionGroup>
#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QPointer>

#include <map>
#include <string>

namespace plat {

// One shown item and what its action was last given, so that only what changed is set again.
struct MenuTree::Entry {
    TMenuItem* item = nullptr;
    // Tells whether item may still be read; a new item can get a freed one's address, so the
    // pointer alone proves nothing.
    TAliveToken alive;
    QAction* action = nullptr;
    bool line = false;
    bool radio = false;
    int group = 0;
    std::unique_ptr<Level> sub;
    // From here on the defaults match a fresh QAction (no text, enabled, no tip, no icon), so the
    // first Update sets just what differs.
    std::string caption;
    TShortCut shortCut = scNone;
    std::string hint;
    bool enabled = true;
    qint64 picture = 0; // the shown picture's cache key, 0 for none
};

struct MenuTree::Level {
    QMenu* menu = nullptr;
    std::vector<Entry> entries;
    std::vector<QActionGroup*> groups;
};

MenuTree::MenuTree(TCustomImageList* images)
    : FImages(images)
{
}

MenuTree::~MenuTree() = default;

void MenuTree::Fill(QMenu& menu, const TMenuItem& parent)
{
    auto level = std::make_unique<Level>();
    level->menu = &menu;
    Build(*level, parent);
    FRoots.push_back(std::move(level));
}

void MenuTree::Sync(QMenu& menu, const TMenuItem& parent)
{
    // Only the first root is compared, so a menu other than that one is added as a new root.
    if (FRoots.empty() || FRoots.front()->menu != &menu) {
        Fill(menu, parent);
        return;
    }
    // A rebuilt level already has new sub-levels, so its children are not queued. Clearing it
    // cannot leave a dangling pointer here, since sub-levels are queued only after their parent
    // was kept.
    std::vector<std::pair<Level*, const TMenuItem*>> todo { { FRoots.front().get(), &parent } };
    while (!todo.empty()) {
        auto [level, of] = todo.back();
        todo.pop_back();
        if (!SameShape(*level, *of)) {
            Clear(*level);
            Build(*level, *of);
            continue;
        }
        for (Entry& entry : level->entries) {
            Update(entry);
            if (entry.sub)
                todo.emplace_back(entry.sub.get(), entry.item);
        }
    }
}

bool MenuTree::SameShape(const Level& level, const TMenuItem& parent)
{
    // Walks the visible items and the entries side by side. With items A, hidden B, C and entries
    // A, C, next ends at 2 and the shape is the same; once B is visible it meets the entry for C
    // and the level must be rebuilt.
    size_t next = 0;
    for (int i = 0; i < parent.Count(); ++i) {
        const TMenuItem* item = parent.Items(i);
        if (!item->Visible)
            continue;
        if (next == level.entries.size())
            return false;
        const Entry& entry = level.entries[next++];
        const bool line = item->IsLine();
        // The addresses are compared before the token, and nothing is read through entry.item,
        // which may be freed. The group index counts only for radio items, since only they are put
        // in a QActionGroup.
        if (entry.item != item || !entry.alive || entry.line != line
            || (entry.sub != nullptr) != (!line && item->Count() > 0) || entry.radio != item->RadioItem
            || (entry.radio && entry.group != item->GroupIndex))
            return false;
    }
    // Entries left over mean that items at the end were removed or hidden.
    return next == level.entries.size();
}

void MenuTree::Build(Level& level, const TMenuItem& parent)
{
    QMenu& menu = *level.menu;
    // One exclusive group per group index, within this level only: equal indexes in two sub-menus
    // stay independent.
    std::map<int, QActionGroup*> groups;
    for (int i = 0; i < parent.Count(); ++i) {
        TMenuItem* item = parent.Items(i);
        if (!item->Visible)
            continue;
        Entry entry;
        entry.item = item;
        entry.alive = item->AliveToken();
        entry.line = item->IsLine();
        entry.radio = item->RadioItem;
        entry.group = item->GroupIndex;
        if (entry.line) {
            entry.action = menu.addSeparator();
        } else if (item->Count() > 0) {
            QMenu* sub = FStyle ? new ownerdraw::Menu(FStyle, &menu, &menu) : new QMenu(&menu);
            menu.addMenu(sub);
            // On the heap, so its address holds when the entry is moved into the vector or the
            // vector grows; the connection below keeps a pointer to it.
            entry.sub = std::make_unique<Level>();
            entry.sub->menu = sub;
            Build(*entry.sub, *item);
            entry.action = sub->menuAction();
            // The sub-menu is also the context object, so the connection ends with it and cannot
            // run on a deleted level.
            QObject::connect(sub, &QMenu::aboutToShow, sub,
                [this, level = entry.sub.get(), item, alive = entry.alive] { Opening(*level, item, alive); });
        } else {
            entry.action = menu.addAction(QString());
            FLeaves[entry.action] = { item, entry.alive };
        }
        FAll[entry.action] = { item, entry.alive };
        Update(entry);
        if (entry.radio && !entry.line) {
            QActionGroup*& group = groups[entry.group];
            if (!group) {
                group = new QActionGroup(&menu);
                level.groups.push_back(group);
            }
            group->addAction(entry.action);
        }
        level.entries.push_back(std::move(entry));
    }
}

// A sub-menu opens as a popup's root does: its items' actions update, then its parent item's click
// runs (where a program sets the checks of a list, say); the level then shows what they left.
void MenuTree::Opening(Level& level, TMenuItem* item, const TAliveToken& alive)
{
    // Also stands in for level, which must not be touched after the handlers until this pointer is
    // known to be non-null.
    const QPointer<QMenu> menu = level.menu;
    // Count is read again each round because an update may change the list; once a sub-item is
    // freed the indexes may have shifted, so the loop ends.
    for (int i = 0; alive && i < item->Count(); ++i) {
        TMenuItem* sub = item->Items(i);
        const TAliveToken subAlive = sub->AliveToken();
        sub->InitiateAction();
        if (!subAlive)
            break;
    }
    if (alive)
        item->Click();
    // A handler may have freed the item, or the menus with their tree.
    if (!menu || !alive)
        return;
    if (SameShape(level, *item)) {
        Refresh(level);
    } else {
        Clear(level);
        Build(level, *item);
    }
    if (FStyle)
        Remeasure(level);
}

void MenuTree::Update(Entry& entry)
{
    if (entry.line)
        return;
    const TMenuItem& item = *entry.item;
    QAction& action = *entry.action;
    // Caption "Open" with Ctrl+O becomes "Open", a tab and "Ctrl+O"; Qt draws what follows the tab
    // in the shortcut column. The shortcut is text here, no key is bound to the action. A sub-menu
    // gets its caption as a title, without a shortcut.
    if (entry.caption != item.Caption || entry.shortCut != item.ShortCut) {
        entry.caption = item.Caption;
        entry.shortCut = item.ShortCut;
        if (entry.sub) {
            entry.sub->menu->setTitle(QString::fromStdString(item.Caption));
        } else {
            std::string text = item.Caption;
            if (item.ShortCut != scNone)
                text += "\t" + ShortCutToText(item.ShortCut);
            action.setText(QString::fromStdString(text));
        }
    }
    if (entry.enabled != item.Enabled) {
        entry.enabled = item.Enabled;
        action.setEnabled(item.Enabled);
    }
    if (entry.hint != item.Hint) {
        entry.hint = item.Hint;
        action.setStatusTip(QString::fromStdString(item.Hint));
    }
    // The action's own check state, since Qt toggles it when the action is chosen.
    if (item.RadioItem || item.Checked() || item.AutoCheck) {
        action.setCheckable(true);
        action.setChecked(item.Checked());
    } else if (action.isCheckable()) {
        action.setChecked(false);
        action.setCheckable(false);
    }
    const QImage* picture = FImages ? FImages->Picture(item.ImageIndex) : nullptr;
    // The cache key changes with the image's contents, so a new picture under the same index is
    // noticed too.
    const qint64 key = picture ? picture->cacheKey() : 0;
    if (entry.picture != key) {
        entry.picture = key;
        action.setIcon(picture ? QIcon(QPixmap::fromImage(*picture)) : QIcon());
    }
}

void MenuTree::Clear(Level& level)
{
    // The maps and the style forget the actions before Qt deletes them, since a later action may
    // get the same address.
    for (Entry& entry : level.entries) {
        FAll.erase(entry.action);
        FLeaves.erase(entry.action);
        if (FStyle)
            FStyle->Forget(entry.action);
        if (entry.sub)
            Clear(*entry.sub);
    }
    for (QActionGroup* group : level.groups)
        delete group;
    level.groups.clear();
    // QMenu::clear deletes the actions the menu owns, but not sub-menus or groups, so those are
    // deleted by hand, sub-menus after their own levels were cleared.
    level.menu->clear();
    for (Entry& entry : level.entries)
        if (entry.sub)
            delete entry.sub->menu;
    level.entries.clear();
}

void MenuTree::Refresh()
{
    for (const auto& root : FRoots)
        Refresh(*root);
}

void MenuTree::Refresh(Level& level)
{
    for (Entry& entry : level.entries) {
        // An entry whose item is gone keeps its last look until its level is built again.
        if (!entry.alive)
            continue;
        Update(entry);
        if (entry.sub)
            Refresh(*entry.sub);
    }
}

void MenuTree::Remeasure()
{
    if (!FStyle)
        return;
    for (const auto& root : FRoots)
        Remeasure(*root);
}

void MenuTree::Remeasure(Level& level)
{
    bool same = true;
    for (Entry& entry : level.entries) {
        // After the first difference the style is not asked again for this level, but the loop
        // goes on because each sub-level needs its own answer.
        if (!entry.line && same && entry.alive)
            same = FStyle->SameMeasure(entry.action, *entry.item);
        if (entry.sub)
            Remeasure(*entry.sub);
    }
    if (!same) {
        QEvent change(QEvent::StyleChange);
        QApplication::sendEvent(level.menu, &change);
    }
}

TMenuItem* MenuTree::Item(QAction* action) const
{
    // A null action is not in the map, so a menu closed without a choice gives null here.
    const auto it = FLeaves.find(action);
    if (it == FLeaves.end() || !it->second.second)
        return nullptr;
    return it->second.first;
}

TMenuItem* MenuTree::AnyItem(const QAction* action) const
{
    const auto it = FAll.find(action);
    if (it == FAll.end() || !it->second.second)
        return nullptr;
    return it->second.first;
}

} // namespace plat
