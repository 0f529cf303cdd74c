#pragma once
// Drop-down windows of the toolbars and the ribbon: a frameless tool window above the others that
// takes the activation from its owner and hides once it loses it. Given a parent control it stays
// in that control's child list, yet shows as a window of its own, transient for the control's
// window (the window manager keeps the owner's frame drawn active).
//
// Opened with ShowPopup, a popup closes as a user expects whatever the window manager does with
// the activation: Escape to it (or to a window under it) closes it, a press on no window of its
// chain closes it, a press on its opener closes it without reaching the opener (which would open
// it again), its own popups close with it, and opening one closes the open popups that are not
// its ancestors. A popup's chain: the popups it holds (through their opener, parent or owner),
// which may hold popups in turn.

#include "platform/forms/Form.h"

#include <chrono>
#include <memory>
#include <vector>

namespace plat {

class TKeyWatch;

class TPopupForm : public TForm {
public:
    explicit TPopupForm(TComponent* AOwner);
    ~TPopupForm() override;

    void SetParent(TControl* AParent) override;

    // Hides one event-loop turn after losing the activation, unless CloseQuery refuses or the
    // activation went to a popup of its chain; then fires OnDeactivateHide, and an ancestor that
    // has lost the activation as well closes after it. True by default.
    bool HideOnDeactivate() const { return FHideOnDeactivate; }
    void SetHideOnDeactivate(bool value) { FHideOnDeactivate = value; }
    TNotifyEvent OnDeactivateHide;

    // The control a press on which opened the popup, and the part of it (in its client
    // coordinates; empty for all of it) that answers the press. Unless its own press decides
    // (OpenerDecides), a press there closes the popup and goes no further.
    void SetOpener(TControl* Opener, const TRect& Area = {}, bool OpenerDecides = false);
    TControl* Opener() const;
    // Placed at (X, Y) as PlaceWithin, the open popups that are not its ancestors closed, shown
    // and given the activation. (X, Y) comes from the opener's screen place, known before the
    // popup shows.
    void ShowPopup(int X, int Y);
    // Hides the popup, its own popups first; a derived popup that hides through its owner
    // replaces it.
    virtual void ClosePopup();
    // Closes the outermost popup of the chain this one belongs to: a command ran from it.
    void CloseChain();
    // The outermost open popup that holds C (a control inside a popup, or a popup), or null.
    static TPopupForm* ChainOf(const TControl* C);
    // The popups ShowPopup opened that show, in the order they opened.
    static std::vector<TPopupForm*> OpenPopups();
    // The innermost open popup that holds this one, or null.
    TPopupForm* ParentPopup() const;
    bool HasOpenChild() const;

    // Puts the top-left corner at (X, Y) on the screen, moved left and up as far as needed (never
    // past the left or top edge) to lie within the work area of the monitor nearest that point.
    void PlaceWithin(int X, int Y);
    // Shapes the window: only the region's area shows and takes input; an empty region clears.
    void SetMask(const std::vector<TRect>& Region);

    // Where a point of C's client area lies on the screen. Inside a popup it is counted from the
    // place the popup was put at: a window manager that frames a window moves it after it maps,
    // and asked meanwhile the window system answers the frame's corner.
    static TPoint ScreenPoint(const TControl* C, TPoint P);

    // Where a point of the client area lies: the bottom-right 9 x 9 corner is the size grip.
    int HitTest(int X, int Y) const override;

    // For the platform's press filter: a press at Screen on Target (the form of the window it
    // went to; null for none). True when a popup took it.
    static bool PressAt(TControl* Target, TPoint Screen);

protected:
    void DoDeactivate() override;
    void DoHide() override;
    // Whether Escape closes the popup now (key tips of its own may take it); true by default.
    virtual bool EscapeCloses() { return true; }

private:
    void DeferredHide();
    bool HandedToOwnPopup() const;
    bool OnOpener(TPoint Screen) const;
    bool HeldBy(const TPopupForm* Popup) const;
    void EscapeKey(TControl* Window, bool& Handled);
    // Window is the form under the chain: the opener's form, or the form that one is a tool
    // window of.
    bool IsFormBelow(const TControl* Window) const;
    // After losing the activation: true while it waits for (or asked again for) the activation
    // a key handed it.
    bool KeepsKeyboardHandedBack();
    void Forget();

    bool FHideOnDeactivate = true;
    TControl* FOpener = nullptr;
    TAliveToken FOpenerAlive;
    TRect FOpenerArea;
    bool FOpenerDecides = false;
    bool FPlaced = false;
    TPoint FPlacedAt;
    // Opened by a press, and when: the window manager may hand the activation to the pressed
    // form after the popup took it.
    bool FOpenedByPress = false;
    std::chrono::steady_clock::time_point FShownAt;
    // When a key closed the popup above and handed this one the keyboard, and when this one
    // last lost the activation.
    std::chrono::steady_clock::time_point FHandedBackAt;
    std::chrono::steady_clock::time_point FDeactivatedAt;
    std::unique_ptr<TKeyWatch> FKeyWatch;
};

} // namespace plat
