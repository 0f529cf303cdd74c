#pragma once
// Drop-down windows of the toolbars and the ribbon: a frameless tool window above the others that
// takes the activation from its owner and hides once it loses it. Given a parent control it stays
// in that control's child list, yet shows as a window of its own, transient for the control's
// window (the window manager keeps the owner's frame drawn active).

#include "platform/forms/Form.h"

#include <vector>

namespace plat {

class TPopupForm : public TForm {
public:
    explicit TPopupForm(TComponent* AOwner);

    void SetParent(TControl* AParent) override;

    // Hides one event-loop turn after losing the activation, unless CloseQuery refuses or the
    // activation went to a popup this one owns (its drop-down's own popups); then fires
    // OnDeactivateHide. True by default.
    bool HideOnDeactivate() const { return FHideOnDeactivate; }
    void SetHideOnDeactivate(bool value) { FHideOnDeactivate = value; }
    TNotifyEvent OnDeactivateHide;

    // Puts the top-left corner at (X, Y) on the screen, moved left and up as far as needed (never
    // past the left or top edge) to lie within the work area of the monitor nearest that point.
    void PlaceWithin(int X, int Y);
    // Shapes the window: only the region's area shows and takes input; an empty region clears.
    void SetMask(const std::vector<TRect>& Region);

    // Where a point of the client area lies: the bottom-right 9 x 9 corner is the size grip.
    int HitTest(int X, int Y) const override;

protected:
    void DoDeactivate() override;

private:
    void DeferredHide();
    bool HandedToOwnPopup() const;
    bool FHideOnDeactivate = true;
};

} // namespace plat
