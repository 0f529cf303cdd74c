/*
 * Implements menu items and the pop-up and main menus that show them through Qt. Items form a tree
 * under a root item that knows its menu; a changed item climbs to that root, and the menu
 * refreshes what is open or, when the structure changed, calls UpdateItems. A choice comes back as
 * a Qt action, is looked up as an item and ends in Click, which runs the item's handler or else
 * its linked action. Handlers may free items and menus, so alive tokens are taken before handlers
 * run and asked before going on.
 */
#include "platform/forms/Menus.h"

#include "platform/canvas/ImageList.h"
#include "platform/forms/BasicAction.h"
#include "platform/forms/Capture.h"
#include "platform/forms/ControlMessages.h"
#include "platform/forms/Form.h"
#include "platform/forms/MenuActionLink.h"
#include "platform/forms/MenuOwnerDrawQt.h"
#include "platform/forms/MenuTracking.h"
#include "platform/forms/MenuTree.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

namespace plat {

namespace {

// Gives an empty string for a key without a name, which ShortCutToText takes as "no shortcut
// text".
std::string KeyName(unsigned short key)
{
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
        return std::string(1, static_cast<char>(key));
    // VK_F1 + 4 gives "F5"; the excluded upper bound makes F24 the last one.
    if (key >= VK_F1 && key < VK_F1 + 24)
        return "F" + std::to_string(key - VK_F1 + 1);
    static const std::pair<unsigned short, const char*> names[] = {
        { VK_BACK, "BkSp" },
        { VK_TAB, "Tab" },
        { VK_RETURN, "Enter" },
        { VK_ESCAPE, "Esc" },
        { VK_SPACE, "Space" },
        { VK_PRIOR, "PgUp" },
        { VK_NEXT, "PgDn" },
        { VK_END, "End" },
        { VK_HOME, "Home" },
        { VK_LEFT, "Left" },
        { VK_UP, "Up" },
        { VK_RIGHT, "Right" },
        { VK_DOWN, "Down" },
        { VK_INSERT, "Ins" },
        { VK_DELETE, "Del" },
    };
    for (const auto& [vk, name] : names)
        if (vk == key)
            return name;
    return {};
}

// Searches depth first in item order, so the first match wins. A hidden or disabled item takes its
// whole sub-tree out of the search, and an item with sub-items is not itself a match.
TMenuItem* FindShortCut(TMenuItem& parent, TShortCut value)
{
    for (int i = 0; i < parent.Count(); ++i) {
        TMenuItem* item = parent.Items(i);
        if (!item->Visible || !item->Enabled)
            continue;
        if (item->ShortCut == value && item->Count() == 0)
            return item;
        if (TMenuItem* found = FindShortCut(*item, value))
            return found;
    }
    return nullptr;
}

} // namespace

TShortCut ShortCut(unsigned short Key, TShiftState Shift)
{
    // The mask keeps the key within the low byte, which ShortCutToText reads back, apart from the
    // modifier flags.
    TShortCut result = static_cast<TShortCut>(Key & 0xFF);
    if (Shift & ssShift)
        result |= scShift;
    if (Shift & ssCtrl)
        result |= scCtrl;
    if (Shift & ssAlt)
        result |= scAlt;
    return result;
}

std::string ShortCutToText(TShortCut Value)
{
    // A key without a name empties the whole text, so modifiers are not shown on their own. The
    // modifier order is fixed: S with Ctrl and Shift reads "Shift+Ctrl+S".
    const std::string key = KeyName(static_cast<unsigned short>(Value & 0xFF));
    if (key.empty())
        return {};
    std::string result;
    if (Value & scShift)
        result += "Shift+";
    if (Value & scCtrl)
        result += "Ctrl+";
    if (Value & scAlt)
        result += "Alt+";
    return result + key;
}

// ---- TMenuItem

TMenuItem::TMenuItem(TComponent* AOwner)
    : TComponent(AOwner)
{
}

// The sub-items go first, then the item leaves its parent's list so that no dangling pointer stays
// there.
TMenuItem::~TMenuItem()
{
    MarkDestroying();
    Clear();
    if (FParent)
        FParent->Remove(this);
}

// Checking a radio item clears the others of its group; unchecking it leaves them alone, so a
// group can have no checked item.
void TMenuItem::SetChecked(bool Value)
{
    FChecked = Value;
    if (Value && RadioItem)
        TurnSiblingsOff();
}

void TMenuItem::TurnSiblingsOff()
{
    if (!FParent)
        return;
    for (TMenuItem* other : FParent->FItems)
        if (other != this && other->RadioItem && other->GroupIndex == GroupIndex)
            other->FChecked = false;
}

void TMenuItem::Changed(bool Rebuild)
{
    // An item outside any menu has nobody to tell.
    if (TMenu* menu = GetParentMenu())
        menu->MenuChanged(this, this, Rebuild);
}

// The check changes before the handler runs, so the handler sees the new state. The handler is
// called through a local copy, which outlives the item if the handler frees it. OnClick takes the
// place of the linked action's execution.
void TMenuItem::Click()
{
    if (!Enabled)
        return;
    const auto* action = FActionLink ? dynamic_cast<const TCustomAction*>(FActionLink->Action()) : nullptr;
    // An auto-check action that is about to run checks the item through the link.
    const bool actionChecks = !OnClick && action && action->AutoCheck;
    // A radio item is set rather than toggled, so clicking the checked one leaves it checked.
    if (AutoCheck && !actionChecks)
        SetChecked(RadioItem ? true : !FChecked);
    // A handler may free the item (and its menu) with its form.
    if (const TNotifyEvent handler = OnClick)
        handler(this);
    else if (FActionLink)
        FActionLink->Execute(this);
}

TBasicAction* TMenuItem::Action() const
{
    return FActionLink ? FActionLink->Action() : nullptr;
}

void TMenuItem::SetAction(TBasicAction* Value)
{
    // Dropping the link leaves the item with the values it last took from the action.
    if (!Value) {
        FActionLink.reset();
        return;
    }
    if (Value == Action())
        return;
    if (!FActionLink)
        FActionLink = std::make_unique<TMenuActionLink>(this);
    FActionLink->SetAction(Value);
    FActionLink->OnChange = [this](TObject* Sender) {
        if (Sender == Action())
            ActionChange(Sender, false);
    };
    // While the action is still loading, values already set on the item win over the action's.
    ActionChange(Value, Value->ComponentState().csLoading);
}

void TMenuItem::ActionChange(TObject* Sender, bool CheckDefaults)
{
    const auto* a = dynamic_cast<const TCustomAction*>(Sender);
    if (!a)
        return;
    bool changed = false, reshaped = false;
    // Copies one value if it differs. With CheckDefaults set, a field the item has already changed
    // from its default is kept: caption "Save" stays, an empty caption takes the action's. Shape
    // marks the fields that decide which entries exist or how radio items group, for which the
    // menu must rebuild.
    const auto take = [&](auto& field, const auto& value, bool isDefault, bool shape = false) {
        if ((CheckDefaults && !isDefault) || field == value)
            return;
        field = value;
        changed = true;
        reshaped = reshaped || shape;
    };
    take(Caption, a->Caption(), Caption.empty());
    take(Enabled, a->Enabled(), Enabled);
    take(Hint, a->Hint(), Hint.empty());
    take(ImageIndex, a->ImageIndex(), ImageIndex == -1);
    take(ShortCut, a->ShortCut, ShortCut == scNone);
    take(AutoCheck, a->AutoCheck, !AutoCheck);
    if (RadioItem)
        take(GroupIndex, a->GroupIndex(), GroupIndex == 0, true);
    take(Visible, a->Visible(), Visible, true);
    // With CheckDefaults an item that is already checked stays so. SetChecked is used so that a
    // radio item also clears its siblings.
    if ((!CheckDefaults || !FChecked) && FChecked != a->Checked()) {
        SetChecked(a->Checked());
        changed = true;
    }
    // One notice covers all the copied fields, so several changes cause one refresh at most.
    if (changed)
        Changed(reshaped);
}

void TMenuItem::InitiateAction()
{
    if (FActionLink && FActionLink->Action())
        FActionLink->Action()->Update();
}

void TMenuItem::Add(TMenuItem* Item)
{
    Insert(Count(), Item);
}

void TMenuItem::Insert(int Index, TMenuItem* Item)
{
    if (!Item || Item == this)
        return;
    // An item has one parent at a time, so inserting it elsewhere moves it.
    if (Item->FParent)
        Item->FParent->Remove(Item);
    // Clamped after the removal: moving an item to index 3 within its own list of three finds two
    // left and puts it at 2, the end.
    Index = std::clamp(Index, 0, Count());
    FItems.insert(FItems.begin() + Index, Item);
    Item->FParent = this;
    // An item that arrives checked wins over the one checked so far in its radio group.
    if (Item->FChecked && Item->RadioItem)
        Item->TurnSiblingsOff();
    if (TMenu* menu = GetParentMenu(); menu && !menu->ComponentState().csDestroying)
        menu->MenuChanged(this, Item, true);
}

void TMenuItem::Remove(TMenuItem* Item)
{
    // Detaches without freeing; an item that is not in this list is ignored.
    const auto it = std::find(FItems.begin(), FItems.end(), Item);
    if (it == FItems.end())
        return;
    FItems.erase(it);
    Item->FParent = nullptr;
}

void TMenuItem::Delete(int Index)
{
    TMenuItem* item = Items(Index);
    // Detached first, so the item's destructor finds no parent to leave.
    Remove(item);
    Free(item);
}

void TMenuItem::Clear()
{
    while (!FItems.empty())
        Delete(Count() - 1);
}

int TMenuItem::IndexOf(const TMenuItem* Item) const
{
    const auto it = std::find(FItems.begin(), FItems.end(), Item);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

TMenu* TMenuItem::GetParentMenu() const
{
    // Only a root item made by a TMenu has FMenu set, so a tree not yet placed in a menu gives
    // null.
    const TMenuItem* root = this;
    while (root->FParent)
        root = root->FParent;
    return root->FMenu;
}

// ---- TMenu

TMenu::TMenu(TComponent* AOwner)
    : TComponent(AOwner)
    , FItems(new TMenuItem(nullptr))
{
    FItems->FMenu = this;
}

TMenu::~TMenu()
{
    MarkDestroying();
    Free(FItems);
}

void TMenu::SetImages(TCustomImageList* Value)
{
    if (FImages == Value)
        return;
    if (FImages)
        RemoveFreeNotification(FImages);
    FImages = Value;
    // Asks to be told when the list is freed; Notification then clears the pointer.
    if (FImages)
        FreeNotification(FImages);
}

bool TMenu::IsShortCut(TShortCut Value)
{
    // Items without a shortcut hold scNone, so searching for it would click the first such item.
    if (Value == scNone)
        return false;
    TMenuItem* item = FindShortCut(*FItems, Value);
    if (!item)
        return false;
    item->Click();
    return true;
}

// The base menu has nothing on screen to refresh, so it acts on structural changes alone.
void TMenu::MenuChanged(TObject*, TMenuItem*, bool Rebuild)
{
    if (Rebuild)
        UpdateItems();
}

void TMenu::UpdateItems() { }

bool TMenu::DispatchPopup(TMenuItem* Item)
{
    // The result says whether the item belongs to this menu; it is true even when a handler freed
    // the item on the way.
    if (!Item || Item->GetParentMenu() != this)
        return false;
    // A handler may free the item, the menu or anything else: each step asks first.
    const TAliveToken alive = Item->AliveToken();
    // The sub-items' actions update before the parent's click, so its handler finds them up to
    // date. The loop ends when an update frees a sub-item, since the indexes may have shifted.
    for (int i = 0; alive && i < Item->Count(); ++i) {
        TMenuItem* sub = Item->Items(i);
        const TAliveToken subAlive = sub->AliveToken();
        sub->InitiateAction();
        if (!subAlive)
            break;
    }
    if (alive)
        Item->Click();
    return true;
}

void TMenu::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == TOperation::opRemove && AComponent == FImages)
        FImages = nullptr;
}

// ---- TPopupMenu

TPopupMenu::TPopupMenu(TComponent* AOwner)
    : TMenu(AOwner)
{
}

TPopupMenu::~TPopupMenu()
{
    // A Popup call may still be waiting in its event loop. Closing the Qt menu lets that loop end,
    // and Popup then sees its dead token and returns without touching members.
    MarkDestroying();
    CloseMenu();
}

void TPopupMenu::SetPopupComponent(TComponent* Value)
{
    if (FPopupComponent == Value)
        return;
    if (FPopupComponent)
        RemoveFreeNotification(FPopupComponent);
    FPopupComponent = Value;
    if (FPopupComponent)
        FreeNotification(FPopupComponent);
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation)
{
    TMenu::Notification(AComponent, Operation);
    if (Operation == TOperation::opRemove && AComponent == FPopupComponent)
        FPopupComponent = nullptr;
}

void TPopupMenu::DoPopup(TObject* Sender)
{
    if (OnPopup)
        OnPopup(Sender);
}

// What a popup keeps of its last showing: the Qt menus, their items' actions and measures.
struct TPopupMenu::Kept {
    // The settings the Qt menus were built with. Popup compares them with the current ones and
    // builds a new set when one differs; otherwise the old menus are used again.
    bool OwnerDraw = false;
    TBiDiMode BiDiMode = TBiDiMode::bdLeftToRight;
    TCustomImageList* Images = nullptr;
    // Declared so that the menus go first, then what they look up, then their style.
    std::unique_ptr<ownerdraw::Style> Style;
    std::unique_ptr<MenuTree> Tree;
    std::unique_ptr<QMenu> Menu;
};

void TPopupMenu::Popup(int X, int Y)
{
    // The open menu runs a nested event loop, from which Popup can be called again; that call is
    // ignored.
    if (FOpen)
        return;
    ReleaseCapture(); // the menu takes the pointer
    // Taken before DoPopup, whose handler may free this menu.
    const TAliveToken alive = AliveToken();
    DoPopup(this);
    if (!alive)
        return;
    if (!FKept || FKept->OwnerDraw != OwnerDraw || FKept->BiDiMode != BiDiMode || FKept->Images != Images()) {
        auto kept = std::make_shared<Kept>();
        kept->OwnerDraw = OwnerDraw;
        kept->BiDiMode = BiDiMode;
        kept->Images = Images();
        kept->Tree = std::make_unique<MenuTree>(Images());
        if (OwnerDraw) {
            kept->Style = std::make_unique<ownerdraw::Style>(
                [tree = kept->Tree.get()](const QAction* a) { return tree->AnyItem(a); });
            kept->Tree->SetStyle(kept->Style.get());
            kept->Menu = std::make_unique<ownerdraw::Menu>(kept->Style.get(), nullptr);
        } else {
            kept->Menu = std::make_unique<QMenu>();
        }
        if (BiDiMode != TBiDiMode::bdLeftToRight)
            kept->Menu->setLayoutDirection(Qt::RightToLeft);
        FKept = std::move(kept);
    }
    // Held here too: a handler may free this menu while it is open.
    const std::shared_ptr<Kept> kept = FKept;
    QMenu& menu = *kept->Menu;
    MenuTree& tree = *kept->Tree;
    // Comes after DoPopup so that items its handler added or hid are taken in; measuring needs the
    // texts that Sync sets.
    tree.Sync(menu, *Items());
    tree.Remeasure();
    if (menu.isEmpty())
        return;
    // X is the left edge, the right edge or the centre, by Alignment. For a menu 120 wide and X
    // 300, paRight opens it at 180 and paCenter at 240.
    const int width = menu.sizeHint().width();
    if (Alignment == TPopupAlignment::paRight)
        X -= width;
    else if (Alignment == TPopupAlignment::paCenter)
        X -= width / 2;
    // Set before exec, so that MenuChanged, Repaint and CloseMenu reach the menu while exec waits.
    FOpen = &menu;
    MenuTracker tracker(*this, menu, [&tree](const QAction* a) { return tree.AnyItem(a); });
    QAction* chosen = menu.exec(QPoint(X, Y));
    // If this object is gone, only locals may be used; the local share in kept has held the Qt
    // menus and the tree until here.
    if (!alive)
        return;
    // Cleared before the handlers below, so that they can open the menu again.
    FOpen = nullptr;
    TMenuItem* item = tree.Item(chosen);
    if (!tracker.Closed(item != nullptr))
        return; // freed by the handler, with its items
    if (item)
        item->Click();
}

void TPopupMenu::MenuChanged(TObject* Sender, TMenuItem* Source, bool Rebuild)
{
    // An open menu shows changed texts, states and pictures at once (an action's update, say);
    // items that came, went or were hidden show when it next opens.
    if (FOpen && FKept) {
        // Texts and pictures are set first, since the measures are compared against them.
        FKept->Tree->Refresh();
        FKept->Tree->Remeasure();
        Repaint();
    }
    TMenu::MenuChanged(Sender, Source, Rebuild);
}

void TPopupMenu::UpdateItems()
{
    // A changed style makes the open menus measure their items again.
    if (!FOpen)
        return;
    QEvent change(QEvent::StyleChange);
    QApplication::sendEvent(FOpen, &change);
    // Each sub-menu is a child of the menu it opens from, and findChildren searches all depths, so
    // nested ones are reached too.
    for (QMenu* sub : FOpen->findChildren<QMenu*>())
        QApplication::sendEvent(sub, &change);
}

void TPopupMenu::Repaint()
{
    if (!FOpen)
        return;
    FOpen->update();
    for (QMenu* sub : FOpen->findChildren<QMenu*>())
        sub->update();
}

void TPopupMenu::CloseMenu()
{
    // FOpen stays set here; Popup clears it once exec has returned.
    if (FOpen)
        FOpen->close();
}

QWidget* TPopupMenu::MenuWidget() const
{
    return FOpen;
}

// ---- TMainMenu

namespace {

// The shortcut of a key press; scNone for keys no menu shortcut uses.
TShortCut KeyShortCut(const QKeyEvent& e)
{
    // Qt's codes for A to Z and 0 to 9 are the same as the virtual key codes, so they pass
    // unchanged; function keys are shifted by their distance from F1, so Key_F1 + 4 becomes VK_F1
    // + 4.
    const int key = e.key();
    unsigned short vk = 0;
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        vk = static_cast<unsigned short>(key);
    else if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        vk = static_cast<unsigned short>(VK_F1 + (key - Qt::Key_F1));
    else if (key == Qt::Key_Delete)
        vk = VK_DELETE;
    else if (key == Qt::Key_Insert)
        vk = VK_INSERT;
    if (!vk)
        return scNone;
    TShiftState shift = 0;
    if (e.modifiers() & Qt::ShiftModifier)
        shift |= ssShift;
    if (e.modifiers() & Qt::ControlModifier)
        shift |= ssCtrl;
    if (e.modifiers() & Qt::AltModifier)
        shift |= ssAlt;
    return ShortCut(vk, shift);
}

// What one build of the bar knows of its items; it lives as long as the bar widget uses it.
struct BarBuild {
    explicit BarBuild(TCustomImageList* images)
        : Tree(images)
    {
    }
    TMenuItem* Any(const QAction* a) const
    {
        // The bar's own actions are made by UpdateItems, not by the tree, so they are looked up
        // first and apart.
        if (const auto it = Top.find(a); it != Top.end())
            return it->second.second ? it->second.first : nullptr;
        return Tree.AnyItem(a);
    }
    TMenuItem* Leaf(QAction* a) const
    {
        // Unlike the tree's Item, this also returns top items that have a drop-down, so the caller
        // checks Count before clicking.
        if (const auto it = Top.find(a); it != Top.end())
            return it->second.second ? it->second.first : nullptr;
        return Tree.Item(a);
    }
    MenuTree Tree;
    std::map<const QAction*, std::pair<TMenuItem*, TAliveToken>> Top;
};

} // namespace

// The bar widget with the builder that knows its items, and the filter that keeps the bar as wide
// as the form and passes the form's keys to the shortcuts.
struct TMainMenu::Bar : QObject {
    explicit Bar(TMainMenu& menu)
        : Menu(menu)
    {
    }
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // The bar is not in a layout, so it follows the host's width by hand.
        if (e->type() == QEvent::Resize && Widget)
            Widget->resize(static_cast<QWidget*>(watched)->width(), Widget->sizeHint().height());
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) {
            // Only a press with Ctrl or Alt can run an item, so plain typing goes on to the form.
            // The menu's own items come before those of the merged menu, and a hit returns true,
            // which keeps the key from the form.
            const TShortCut sc = KeyShortCut(*static_cast<QKeyEvent*>(e));
            if (sc != scNone && (sc & (scCtrl | scAlt)) != 0 && e->type() == QEvent::KeyPress
                && (Menu.IsShortCut(sc) || (Menu.Merged() && Menu.Merged()->IsShortCut(sc))))
                return true;
        }
        return false;
    }
    TMainMenu& Menu;
    // The bar is a child of the host and may be deleted with it; these pointers then turn null by
    // themselves.
    QPointer<QMenuBar> Widget;
    QPointer<QWidget> Host;
    std::shared_ptr<BarBuild> Build; // the items of Widget
};

TMainMenu::TMainMenu(TComponent* AOwner)
    : TMenu(AOwner)
    , FBar(std::make_unique<Bar>(*this))
{
}

TMainMenu::~TMainMenu()
{
    MarkDestroying();
    // The filter refers to this menu, so it must leave the host before the menu is gone.
    if (FBar->Host)
        FBar->Host->removeEventFilter(FBar.get());
    delete FBar->Widget.data();
}

void TMainMenu::RemoveBar()
{
    Bar& b = *FBar;
    if (b.Host)
        b.Host->removeEventFilter(&b);
    b.Host = nullptr;
    // Gives up this share only; the old bar's click connection holds another until that bar is
    // deleted.
    b.Build.reset();
    if (b.Widget) {
        // Possibly inside a click of the bar: it goes once its signal has returned.
        b.Widget->hide();
        b.Widget->deleteLater();
        b.Widget = nullptr;
    }
}

QWidget* TMainMenu::MenuBarWidget() const
{
    return FBar->Widget;
}

int TMainMenu::BarHeight() const
{
    return FBar->Widget ? FBar->Widget->height() : 0;
}

void TMainMenu::ShowItemStates()
{
    Bar& b = *FBar;
    if (!b.Widget || !b.Build)
        return;
    for (auto& [shown, entry] : b.Build->Top) {
        // The action of a freed item stays as it is until the bar is built again.
        if (!entry.second)
            continue;
        auto* action = const_cast<QAction*>(shown);
        const QString caption = QString::fromStdString(entry.first->Caption);
        // Text is set only when it differs, which spares the bar a new layout.
        if (action->text() != caption)
            action->setText(caption);
        action->setEnabled(entry.first->Enabled);
    }
    // The loop above covers the bar's own entries; the tree covers what is in the drop-downs.
    b.Build->Tree.Refresh();
    b.Build->Tree.Remeasure();
    b.Widget->update();
    for (QMenu* sub : b.Widget->findChildren<QMenu*>())
        if (sub->isVisible())
            sub->update();
}

void TMainMenu::DrawMenuBar()
{
    if (FBar->Widget)
        FBar->Widget->update();
}

void TMainMenu::UpdateItems()
{
    if (ComponentState().csDestroying)
        return;
    TForm* form = Form();
    // An MDI child's menu shows merged into its frame's bar, never on the child.
    QWidget* host = form && form->FormStyle() != TFormStyle::fsMDIChild ? form->Widget() : nullptr;
    if (!host) {
        RemoveBar();
        return;
    }
    Bar& b = *FBar;
    // The filter moves only when the host changes, so rebuilding for the same form does not
    // install it again.
    if (b.Host != host) {
        if (b.Host)
            b.Host->removeEventFilter(&b);
        b.Host = host;
        host->installEventFilter(&b);
    }
    if (b.Widget) {
        // Possibly inside a click of the old bar: it goes once its signal has returned.
        b.Widget->hide();
        b.Widget->deleteLater();
    }
    // Each bar gets its own build, so an old bar waiting for deletion still looks up its own
    // actions.
    auto items = std::make_shared<BarBuild>(Images());
    ownerdraw::Style* style = nullptr;
    QMenuBar* bar = nullptr;
    if (OwnerDraw) {
        style = new ownerdraw::Style([items](const QAction* a) { return items->Any(a); });
        items->Tree.SetStyle(style);
        bar = new ownerdraw::Bar(style, host);
    } else {
        bar = new QMenuBar(host);
    }
    b.Widget = bar;
    b.Build = items;
    for (TMenuItem* item : BarItems()) {
        if (!item->Visible || item->IsLine())
            continue;
        QAction* action = nullptr;
        if (item->Count() > 0) {
            // The bar as parent frees the drop-downs with it.
            QMenu* sub = OwnerDraw ? new ownerdraw::Menu(style, nullptr, bar) : new QMenu(bar);
            sub->setTitle(QString::fromStdString(item->Caption));
            items->Tree.Fill(*sub, *item);
            action = bar->addMenu(sub);
        } else {
            action = bar->addAction(QString::fromStdString(item->Caption));
        }
        action->setEnabled(item->Enabled);
        items->Top[action] = { item, item->AliveToken() };
    }
    // Qt deletes children in the order they were added, so the style gets its parent only after
    // all the drop-downs have theirs.
    if (style)
        style->setParent(bar); // freed with the bar, after the drop-downs that use it
    // The bar also reports choices made in its drop-downs, so this one connection serves all
    // levels. The captured share keeps the lookup alive as long as the bar, and Leaf gives null
    // for an item freed since.
    QObject::connect(bar, &QMenuBar::triggered, bar, [items](QAction* action) {
        TMenuItem* item = items->Leaf(action);
        if (item && item->Count() == 0)
            item->Click();
    });
    bar->setGeometry(0, 0, host->width(), bar->sizeHint().height());
    bar->show();
}

} // namespace plat
