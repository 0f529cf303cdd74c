#pragma once
// Controls that paint themselves through a TCanvas over the widget's painter, and the class
// library's control-message model they live by: input arrives as window messages (mouse, keys,
// focus) handled in WndProc, changes are announced as CM_* notifications, Enter and accelerators
// travel through the window as CM_DIALOGKEY / CM_DIALOGCHAR, group buttons talk through
// CM_BUTTONPRESSED, and a hint asks CM_HINTSHOW first. A derived control overrides WndProc, takes
// the messages it cares about and passes the rest to the inherited WndProc.

#include "platform/canvas/Canvas.h"
#include "platform/forms/Control.h"
#include "platform/forms/ControlMessages.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {

class CustomControlWidget;

// One part of a control that draws several (a status bar's panels), as assistive technology reads it.
struct TAccessiblePart {
    std::string Name;
    TRect Bounds; // in the control's client area
};
using TAccessibleParts = std::function<std::vector<TAccessiblePart>()>;

// What CM_HINTSHOW hands over in LParam for an ordinary hint (WParam 0).
struct THintInfo {
    TControl* HintControl = nullptr;
    TPoint CursorPos; // client coordinates of the pointer
    std::string HintStr; // the text to show; a handler may change it
};

class TCustomControl : public TControl {
public:
    explicit TCustomControl(TComponent* AOwner);
    ~TCustomControl() override;

    // Draws while Paint runs; outside a paint it only measures text.
    TCanvas* Canvas() { return FCanvas.get(); }

    TFont* Font() { return &FFont; }
    void SetFont(const TFont& value) { FFont.Assign(value); }
    // While set, the font follows the parent's (when the parent is a custom control).
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool value);
    TColor Color() const { return FColor; }
    void SetColor(TColor value) override;

    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool value);
    // Assistive technology sees the control as a push button named by its caption (unless given
    // a name of its own); otherwise as a plain area.
    void SetAccessibleButton(bool value);
    // Assistive technology sees the control as a status bar whose parts, as Parts gives them each
    // time they are read, are texts.
    void SetAccessibleStatusParts(TAccessibleParts Parts);
    // The text of part Index changed: assistive technology is told.
    void AccessiblePartChanged(int Index);
    // Visible and enabled up to the top-level window.
    virtual bool CanFocus() const;

    TPoint ClientToScreen(TPoint p) const;
    TPoint ScreenToClient(TPoint p) const;

    void SetEnabled(bool value) override;
    void SetVisible(bool value) override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

    // Runs the message through WndProc at once and answers its Result.
    LRESULT Perform(UINT Msg, WPARAM WParam, LPARAM LParam);
    virtual void WndProc(TMessage& Message);

    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

protected:
    virtual void Paint() { }
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void KeyDown(unsigned short& Key, TShiftState Shift);
    virtual void KeyUp(unsigned short& Key, TShiftState Shift);
    virtual void KeyPress(char& Key);
    virtual void DblClick();
    virtual void DoEnter();
    virtual void DoExit();
    // After the size changed.
    virtual void Resize() { }
    void CaptionChanged() override;

    // The class library's double-click style: without it a quick second press is a plain press.
    bool DoubleClicks() const { return (ControlStyle() & csDoubleClicks) != 0; }
    void SetDoubleClicks(bool value)
    {
        SetControlStyle(
            value ? ControlStyle() | csDoubleClicks : ControlStyle() & ~TControlStyle(csDoubleClicks));
    }
    void ControlNotice(UINT Msg, WPARAM WParam, LPARAM LParam) override { Perform(Msg, WParam, LParam); }
    // A font that follows the parent's is scaled with the parent's.
    void ScaleFont(int M, int D) override
    {
        if (!FParentFont || !dynamic_cast<TCustomControl*>(Parent()))
            FFont.SetHeight(MulDiv(FFont.Height(), M, D));
    }
    // Without csParentBackground or csOpaque the control's Color fills its ground first.
    void ApplyBackground() override;

    // Makes the control a borderless top-most popup that never takes the focus (hint windows).
    void MakePopup();
    bool IsWindowControl() const override { return FPopup; }

private:
    friend class CustomControlWidget;
    void HandleMouse(TMessage& Message, TMouseButton Button, bool Down, bool Double);
    void FontChanged();

    std::unique_ptr<TCanvas> FCanvas;
    TAccessibleParts FAccessibleParts;
    TFont FFont;
    TColor FColor = clBtnFace;
    bool FParentFont = true;
    bool FTabStop = false;
    bool FPopup = false;
    bool FClicked = false; // a left press began on the control and awaits its release
};

// Sends the message to each control of Parent, in order, until one answers a non-zero Result;
// controls that are not custom controls take no messages. Answers the Result.
LRESULT Broadcast(TControl* Parent, TMessage& Message);
// The same through every custom control of the top-level window that holds Control.
LRESULT BroadcastToWindow(TControl* Control, TMessage& Message);
// Tells the other controls beside Button that it went down in its group (CM_BUTTONPRESSED with the
// group in WParam and the button in LParam); group 0 or a button without parent tells nobody.
void BroadcastButtonPressed(TControl* Button, int GroupIndex);
// The top-level control that holds Control (its form), or Control itself.
TControl* GetParentForm(TControl* Control);
// The pointer's position on the screen.
TPoint GetCursorPos();
// The screen point of the mouse message Control is handling at Client: the host's own screen
// position of the event. It stays right while the window manager has yet to carry out a move of
// the control's window, when the client point is off by that move. For a message that does not
// come from the host, Client on the screen.
TPoint MessageScreenPos(const TCustomControl* Control, TPoint Client);
// The topmost control under a screen point (custom controls only; disabled ones when
// AllowDisabled), or null.
TControl* FindDragTarget(TPoint Pos, bool AllowDisabled);
// The shift state of a key message: Shift and Ctrl as held now, Alt from the message.
TShiftState KeyDataToShiftState(LPARAM KeyData);

// Tells whether a control still exists after its handlers ran (a handler may free it).
class TAliveGuard {
public:
    explicit TAliveGuard(const TCustomControl* Control)
        : FToken(Control->AliveToken())
    {
    }
    bool Alive() const { return FToken.Alive(); }

private:
    TAliveToken FToken;
};

// The keyboard-cue state (UISF_* bits) of the window that holds Control; 0 shows every cue.
unsigned QueryUIState(TControl* Control);
// True when Caption marks Char as its accelerator ("&x"; a doubled ampersand is a plain one);
// letters compare without regard to case.
bool IsAccel(unsigned Char, const std::string& Caption);

} // namespace plat
