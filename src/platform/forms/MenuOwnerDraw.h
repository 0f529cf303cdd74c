#pragma once
// What an owner-draw handler of a menu item may learn about the menu window it paints into, and
// the changes it may make to that window: valid only while the handler runs.

#include "platform/forms/Menus.h"

#include <functional>

namespace plat {

class TMenuWindowInfo {
public:
    // The menu bar of a form rather than a drop-down or popup window.
    virtual bool IsBar() const = 0;
    // A canvas on the whole window, not clipped to the item; Size is the window's size.
    virtual TCanvas* WindowCanvas(TSize& Size) = 0;
    // What every item of the window paints over the whole window in the same way (its frame):
    // Painter runs on a canvas like WindowCanvas once this paint of the window has painted its
    // items, so it ends on top of all of them as it would painted after each; a later request of
    // the same paint replaces an earlier one. A window that cannot wait (a bar, a torn-off
    // menu, a paint outside the window's paint event) paints at once.
    virtual void PaintOverItems(std::function<void(TCanvas& Canvas, TSize Size)> Painter) = 0;
    // The window on the screen.
    virtual TRect WindowRect() const = 0;
    // The union of the item rectangles, in the window's coordinates.
    virtual TRect ItemsRect() const = 0;
    // The window carries its shape and place from Hook; they go when it hides.
    virtual bool Hooked() const = 0;
    // Region (window coordinates) becomes the window's shape and Bounds (screen) its place.
    virtual void Hook(const TRect& Region, const TRect& Bounds) = 0;
    // The screen rectangle of the item that opened this window (a bar item or a parent item);
    // false for a popup's top level.
    virtual bool OpenerRect(TRect& R) const = 0;
    // The screen rectangle of this window's first item; empty when it has none.
    virtual TRect FirstItemRect() const = 0;
    // Bar only: the client rectangle of the form in the bar window's coordinates; false without a form.
    virtual bool BarClientRect(TRect& R) const = 0;
    // Bar only: the item is the last visible one of its row of the bar.
    virtual bool IsLastInRow(const TMenuItem* Item) const = 0;

protected:
    ~TMenuWindowInfo() = default;
};

// The window being painted by the owner-draw handler that runs now; null outside one.
TMenuWindowInfo* CurrentMenuWindow();
// The column the platform adds at the right of every owner-drawn drop-down item (its sub-menu
// arrow), in pixels: 17 at 96 pixels per inch unless a width was set (0 goes back to that).
int MenuArrowColumnWidth();
void SetMenuArrowColumnWidth(int Width);
// The factor the platform applies to a measured item height (the screen's pixels per inch over
// 96 unless a factor was set; 0 goes back to that).
double MenuItemHeightScale();
void SetMenuItemHeightScale(double Scale);

} // namespace plat

namespace plat {
// Qt's application-wide menu effects: bit 0 animation, bit 1 fading (as enabled for the
// application, whatever the general switch says). Nothing else changes them.
unsigned MenuEffects();
void SetMenuEffects(unsigned Value);
// Menus open with an effect.
bool MenuEffectsEnabled();
} // namespace plat
