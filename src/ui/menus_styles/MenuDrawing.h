#pragma once
// The owner-draw engine of styled menus: measures an item and paints it (menu-bar items with the
// bar gradient, drop-down items with icon column, background, side bar, highlight, check and radio
// cells, images, captions with notes lines, shortcuts and sub-menu arrows, separators) and the
// frame of the drop-down window into any canvas. What it needs of the live menu comes as the
// item's facts and through IMenuGeometry; a menu implements both for its own windows, tests give
// fixed layouts.

#include "ui/menus_styles/DizMenuStyler.h"

#include "platform/canvas/ImageList.h"
#include "platform/forms/Menus.h"

#include <cstdint>
#include <functional>
#include <string>

// The platform's owner-draw state flags the engine reads.
enum TOwnerDrawFlag : unsigned { odSelected = 1, odDisabled = 2, odDefault = 4, odHotLight = 8 };
using TOwnerDrawState = unsigned;

// The extra flag of a shortcut that shows "Win+" in front of it.
constexpr plat::TShortCut scWin = 0x0200;

// What the engine reads of one item and of its place in the menu.
struct TMenuItemFacts {
    std::string Caption; // "-" alone: a separator
    plat::TShortCut ShortCut = plat::scNone;
    bool Visible = true;
    bool Enabled = true;
    bool Checked = false;
    bool RadioItem = false;
    bool Default = false;
    bool HasSubItems = false;
    int ImageIndex = -1;
    plat::TCustomImageList* Images = nullptr; // the item's image list as the menu reports it
    plat::TCustomImageList* DisabledImages = nullptr;
    // The list the item's action gives its image from (its action list's, or one of its action
    // manager's), with the enabled flag to draw it with; null when the action gives none.
    plat::TCustomImageList* ActionImages = nullptr;
    bool ActionImagesEnabled = true;
    plat::TBitmap* Bitmap = nullptr;
    // A top-level item of a main menu; every other item is a drop-down item.
    bool BarItem = false;
    // The item belongs to a popup menu (not a main menu).
    bool InPopupMenu = false;
    int Depth = 0;
    bool FirstVisibleInParent = false;
    // A visible item at or before this one in its parent starts a new column.
    bool InBrokenColumn = false;
    // The last top-level item of a popup menu.
    bool LastOfPopup = false;
    bool ParentIsFirstVisibleBarItem = false;
    bool ParentIsBarItem = false;
    // The menu's settings.
    bool ShowNotes = true;
    bool IntlKeybShortCuts = false;
    bool RightToLeft = false;

    bool IsLine() const { return Caption == "-"; }
};

// The facts of a forms-layer menu item; Main tells that its menu is a main menu (its top-level
// items form the bar).
TMenuItemFacts MenuItemFacts(const plat::TMenuItem& Item, bool Main);

// Which image lists of an action manager an item's action gives its image from: the normal ones or
// the large ones.
enum class TActionImage : std::uint8_t { aiNormal, aiLarge };

// Sets ActionImages and ActionImagesEnabled from the item's action, once ImageIndex, Enabled and
// DisabledImages hold the item's values.
void TakeActionImages(TMenuItemFacts& Facts, const plat::TMenuItem& Item, TActionImage Mode);

// What the engine asks of the live menu while it paints one item.
class IMenuGeometry {
public:
    // The union of the rectangles of the menu that holds the item, in the item canvas's
    // coordinates, moved to (0, 0).
    virtual plat::TRect MenuRect() = 0;
    // Bar items: the client rectangle of the window that shows the bar in that window's
    // coordinates; false when that window does not exist.
    virtual bool BarClientRect(plat::TRect& ClientRect) = 0;
    // Bar items: the client width of the canvas's window when it is a window other than the
    // menu's form (a bar window of its own); 0 when it is the form.
    virtual int OtherWindowClientWidth() = 0;
    virtual bool IsLastBarItemInRow() = 0;
    // The frame: a canvas on the whole drop-down window that holds the item canvas, and that
    // window's size; null when the item canvas has no such window (the bar itself).
    virtual plat::TCanvas* MenuWindowCanvas(plat::TSize& Size) = 0;
    // Whether there is such a window, without opening a canvas on it.
    virtual bool HasMenuWindow()
    {
        plat::TSize size;
        return MenuWindowCanvas(size) != nullptr;
    }
    // Paints what every item paints over the whole drop-down window in the same way; a live
    // window may wait until its items are painted and paint only the last such request.
    virtual void PaintOverMenuWindow(std::function<void(plat::TCanvas& Canvas, plat::TSize Size)> Painter)
    {
        plat::TSize size;
        if (plat::TCanvas* canvas = MenuWindowCanvas(size))
            Painter(*canvas, size);
    }
    // The rectangle of the bar item that owns the drop-down, in the drop-down window's
    // coordinates; false when it cannot be obtained.
    virtual bool OwnerBarItemRect(plat::TRect& R) = 0;
    virtual bool SubMenuOpensRight() = 0;
    // A live drop-down window: whether it carries the shape and place the frame gives it yet, its
    // screen rectangle, and giving them (Region in window coordinates, Bounds on the screen).
    // Fixed layouts have no window to shape.
    virtual bool MenuWindowHooked() { return true; }
    virtual plat::TRect MenuWindowScreenRect() { return {}; }
    virtual void HookMenuWindow(const plat::TRect& Region, const plat::TRect& Bounds) { }
    // A sub-menu's window: the screen rectangle of the item that opened it; false when unknown.
    virtual bool OpenerScreenRect(plat::TRect& R) { return false; }

protected:
    ~IMenuGeometry() = default;
};

bool SideBarShownFor(const TMenuItemFacts& Item, TCustomDizMenuStyler& Styler);
// Adjusts the size the platform proposes (Width, Height) for the item; nothing without a styler.
void MeasureMenuItem(const TMenuItemFacts& Item, TCustomDizMenuStyler* Styler, plat::TCanvas& Canvas,
    int& Width, int& Height, bool SideBar);
// Paints the item into ItemRect (a drop-down item's already ends AW before the platform's right
// edge); nothing without a styler.
void DrawMenuItem(const TMenuItemFacts& Item, TCustomDizMenuStyler* Styler, IMenuGeometry& Geometry,
    plat::TCanvas& Canvas, plat::TRect ItemRect, bool SideBar, TOwnerDrawState State);
// The frame of the drop-down or popup window that holds the item, on the window's own canvas.
void DrawMenuWindowFrame(const TMenuItemFacts& Item, TCustomDizMenuStyler& Styler, IMenuGeometry& Geometry);
// The shortcut as a menu shows it: the platform's text, or with International the keyboard
// layout's key names.
std::string MenuShortCutText(plat::TShortCut ShortCut, bool International);
// The prefix of a shortcut that has scWin, when shown without International.
constexpr const char* kWinKeyPrefix = "Win+";
