#pragma once
// Menus as the class library has them: a tree of menu items (caption with "&" accelerators, shortcut,
// check marks and radio groups, image index) and the pop-up menu that shows the tree at a screen
// point and returns once it has closed.

#include "platform/canvas/Types.h"
#include "platform/classes/Component.h"
#include "platform/forms/Control.h"

#include <memory>
#include <string>
#include <vector>

namespace plat {

class TBasicAction;
class TMenuActionLink;

class TCanvas;
class TCustomImageList;
class TMenu;

// The owner-draw state an item's painting handler receives (bits as the platform's).
using TMenuOwnerDrawState = unsigned;
constexpr TMenuOwnerDrawState odsMenuSelected = 1, odsMenuGrayed = 2, odsMenuDefault = 4, odsMenuHotLight = 8;
// Owner drawing: the size of an item (the platform proposes Width and Height), and its painting.
using TMenuMeasureItemEvent = std::function<void(TObject* Sender, TCanvas& ACanvas, int& Width, int& Height)>;
using TMenuDrawItemEvent = std::function<void(TObject* Sender, TCanvas& ACanvas, TRect ARect, bool Selected)>;
using TAdvancedMenuDrawItemEvent
    = std::function<void(TObject* Sender, TCanvas& ACanvas, TRect ARect, TMenuOwnerDrawState State)>;

// A key with its modifiers as one number: the virtual key in the low byte, scShift, scCtrl, scAlt above.
using TShortCut = unsigned short;
constexpr TShortCut scNone = 0, scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000;
TShortCut ShortCut(unsigned short Key, TShiftState Shift);
// "Ctrl+Shift+S", "F4", "Del"; empty for scNone.
std::string ShortCutToText(TShortCut Value);

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;

    // "&" marks the accelerator, "&&" is a plain ampersand, "-" alone makes a separator line.
    std::string Caption;
    std::string Hint;
    TShortCut ShortCut = scNone;
    bool Enabled = true;
    bool Visible = true;
    // Index into the menu's Images; -1 shows no picture.
    int ImageIndex = -1;
    // A click toggles Checked (for a radio item: checks it).
    bool AutoCheck = false;
    // Radio items of one GroupIndex under one parent: checking one unchecks the others.
    bool RadioItem = false;
    int GroupIndex = 0;
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value);
    bool IsLine() const { return Caption == "-"; }

    TNotifyEvent OnClick;
    // Used while the item's menu is owner-drawn: the measuring handler sizes the item, and
    // OnAdvancedDrawItem (else OnDrawItem) paints every pixel of it.
    TMenuMeasureItemEvent OnMeasureItem;
    TMenuDrawItemEvent OnDrawItem;
    TAdvancedMenuDrawItemEvent OnAdvancedDrawItem;
    // Tells the item's menu that the item changed (MenuChanged with the item as Source).
    void Changed(bool Rebuild);
    // Runs OnClick; the AutoCheck toggle comes first, so the handler sees the new state. An item
    // without a handler executes its action (whose own AutoCheck then checks the item).
    virtual void Click();
    // The action the item runs and asks to update itself before the item's menu opens. A custom
    // action gives the item its caption, check state, enabled state, hint, image index, shortcut,
    // AutoCheck, visibility and, for a radio item, group, at once and whenever it changes.
    TBasicAction* Action() const;
    void SetAction(TBasicAction* Value);
    TMenuActionLink* ActionLink() const { return FActionLink.get(); }
    // Asks the item's action to update its state (OnUpdate).
    void InitiateAction();

    // Sub-items. A parent item frees its sub-items with itself; an item freed elsewhere leaves its
    // parent first. Remove only unhooks.
    int Count() const { return static_cast<int>(FItems.size()); }
    TMenuItem* Items(int Index) const { return FItems.at(static_cast<size_t>(Index)); }
    void Add(TMenuItem* Item);
    void Insert(int Index, TMenuItem* Item);
    void Remove(TMenuItem* Item);
    // Deletes (frees) the item at Index; Clear frees them all.
    void Delete(int Index);
    void Clear();
    int IndexOf(const TMenuItem* Item) const;
    TMenuItem* Parent() const { return FParent; }
    // The menu the item's tree belongs to, null while it hangs nowhere.
    TMenu* GetParentMenu() const;
    int MenuIndex() const { return FParent ? FParent->IndexOf(this) : -1; }

protected:
    // Takes the action's values; with CheckDefaults (linked while the action loads) only where the
    // item still has its default value.
    virtual void ActionChange(TObject* Sender, bool CheckDefaults);

private:
    friend class TMenu;
    void TurnSiblingsOff();

    bool FChecked = false;
    std::unique_ptr<TMenuActionLink> FActionLink;
    std::vector<TMenuItem*> FItems;
    TMenuItem* FParent = nullptr;
    TMenu* FMenu = nullptr; // set on the root item only
};

// Reading order of a menu: a right-to-left menu opens leftwards and its arrow keys swap.
enum class TBiDiMode { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };

class TMenu : public TComponent {
public:
    explicit TMenu(TComponent* AOwner);
    ~TMenu() override;

    // The root item: its sub-items are the menu's entries.
    TMenuItem* Items() const { return FItems; }
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    // Finds the visible, enabled item of this shortcut anywhere in the tree and clicks it.
    bool IsShortCut(TShortCut Value);
    // Items are measured and painted by their OnMeasureItem and OnAdvancedDrawItem/OnDrawItem.
    bool OwnerDraw = false;
    TBiDiMode BiDiMode = TBiDiMode::bdLeftToRight;
    // An item was added or changed (Source; null for the whole tree). Rebuild asks for the
    // platform menu to be built again.
    virtual void MenuChanged(TObject* Sender, TMenuItem* Source, bool Rebuild);
    // Builds the shown platform menu again, so that every item is measured anew.
    virtual void UpdateItems();
    // What happens as Item's drop-down opens: the actions of its sub-items update, then Item's
    // own OnClick runs (which may still fill the sub-menu). False for an item of another menu.
    bool DispatchPopup(TMenuItem* Item);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TMenuItem* FItems;
    TCustomImageList* FImages = nullptr;
};

// Where Popup's X lies on the menu: its left edge, its right edge or its middle.
enum class TPopupAlignment { paLeft, paRight, paCenter };

// What happens inside an open pop-up menu, for a caller that walks a menu bar around it.
// The highlighted item.
using TMenuHighlightEvent = std::function<void(TObject* Sender, TMenuItem* Item)>;
// A key pressed in the open menu (its virtual key): the highlighted item (null when none), whether
// that item opens a sub-menu and whether it lies in the menu's first level. Handled keeps the key
// from the menu.
using TMenuTrackKeyEvent = std::function<void(TObject* Sender, unsigned short Key, TShiftState Shift,
    TMenuItem* Item, bool OpensSubMenu, bool FirstLevel, bool& Handled)>;
// The pointer moved to this screen point while the menu was open.
using TMenuTrackMoveEvent = std::function<void(TObject* Sender, TPoint ScreenPos)>;
// The menu closed; Chosen when an item was chosen (its click follows).
using TMenuTrackCloseEvent = std::function<void(TObject* Sender, bool Chosen)>;

class TPopupMenu : public TMenu {
public:
    explicit TPopupMenu(TComponent* AOwner);
    ~TPopupMenu() override;

    TPopupAlignment Alignment = TPopupAlignment::paLeft;
    // The component the menu was shown for; callers set it before Popup. Cleared when it is freed.
    TComponent* PopupComponent() const { return FPopupComponent; }
    void SetPopupComponent(TComponent* Value);
    // Runs before the menu shows, so a handler can still change the items.
    TNotifyEvent OnPopup;
    // While the menu is open (see the event types above). A handler may free the menu.
    TMenuHighlightEvent OnHighlight;
    TMenuTrackKeyEvent OnTrackKey;
    TMenuTrackMoveEvent OnTrackMove;
    TMenuTrackCloseEvent OnTrackClose;
    // The menu opens with its first enabled item highlighted, as when it is opened from the keyboard.
    bool OpenOnFirstItem = false;

    // Shows the menu at screen point (X, Y) and returns when it has closed. The chosen item's
    // click runs after the menu has gone and before Popup returns; the menu may be freed by it.
    virtual void Popup(int X, int Y);
    // Closes the open menu as if nothing was chosen; nothing happens while none is open.
    void CloseMenu();
    void MenuChanged(TObject* Sender, TMenuItem* Source, bool Rebuild) override;
    void UpdateItems() override;
    // Paints the open menus again.
    void Repaint();
    bool IsOpen() const { return FOpen != nullptr; }
    // The open menu's widget, for the platform layer and its tests; null while none is open.
    QWidget* MenuWidget() const;

protected:
    virtual void DoPopup(TObject* Sender);
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    struct Kept;
    TComponent* FPopupComponent = nullptr;
    QWidget* FOpen = nullptr;
    // The menus of the last showing, shown again with only what changed built anew.
    std::shared_ptr<Kept> FKept;
};

class TForm;

// The menu bar of a form: its top-level items across the top of the window of the form whose Menu
// it is, each opening its drop-down; shortcuts of any item fire from the form's keys without
// opening it. Another main menu merged in shows its items among these by GroupIndex: its items of
// a group take the place of this menu's items of that group, and groups this menu lacks go in
// GroupIndex order.
class TMainMenu : public TMenu {
public:
    explicit TMainMenu(TComponent* AOwner);
    ~TMainMenu() override;

    // The form whose Menu this is; the bar lives in its window. Null when none (no bar shows).
    TForm* Form() const { return FForm; }
    // Builds the bar again from the items (visible items only), measuring each anew.
    void UpdateItems() override;
    void MenuChanged(TObject* Sender, TMenuItem* Source, bool Rebuild) override;
    // Shows Menu's items on this bar as described above (one menu at a time: a second replaces
    // the first); null or this menu itself is ignored. Unmerge takes them away again.
    void Merge(TMainMenu* Menu);
    void Unmerge(TMainMenu* Menu);
    TMainMenu* Merged() const { return FMerged; }
    // The top-level items the bar shows, this menu's and the merged menu's, in bar order.
    std::vector<TMenuItem*> BarItems() const;
    // Paints the bar again (the platform's DrawMenuBar).
    void DrawMenuBar();
    // The bar's widget, for the platform layer and its tests; null without a form owner.
    QWidget* MenuBarWidget() const;
    int BarHeight() const;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TForm;
    struct Bar;
    void RemoveBar();
    // Sets the shown items' texts, states and pictures again without building the bar anew.
    void ShowItemStates();
    std::unique_ptr<Bar> FBar;
    TForm* FForm = nullptr;
    TMainMenu* FMerged = nullptr;
    TMainMenu* FMergedInto = nullptr;
};

// The width of the whole virtual desktop (every screen side by side).
int DesktopWidth();

} // namespace plat
