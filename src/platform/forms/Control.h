#pragma once
// Visible controls: a component that carries a Qt widget. Geometry, visibility, enabling, caption,
// hint and cursor follow the class library; the widget is an implementation detail of this layer.

#include "platform/canvas/Colors.h"
#include "platform/canvas/Types.h"
#include "platform/classes/Component.h"
#include "platform/forms/BasicAction.h"
#include "platform/forms/Messages.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QObject;
class QWidget;

namespace plat {

class TFont;
class TControlActionLink;
class TPopupMenu;

using TCursor = int;
constexpr TCursor crDefault = 0;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crNo = -18;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;

using TNotifyEvent = std::function<void(TObject* Sender)>;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

// Shift state as the class library's set: one bit per member.
enum TShiftStateFlag : unsigned {
    ssShift = 1u << 0,
    ssAlt = 1u << 1,
    ssCtrl = 1u << 2,
    ssLeft = 1u << 3,
    ssRight = 1u << 4,
    ssMiddle = 1u << 5,
    ssDouble = 1u << 6,
    ssTouch = 1u << 7, // the press came from a touch screen
    ssPen = 1u << 8, // the press came from a pen
};
using TShiftState = unsigned;

using TMouseEvent
    = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, unsigned short& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;

// How a control sits in its parent: docked to a side or filling what the docked ones leave.
enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TAnchorKind : unsigned { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
using TAnchors = unsigned;

// Drag and drop between controls: an automatic-drag control starts a drag when the left button
// goes down on it and the pointer moves a few pixels; the control under the pointer is asked
// through OnDragOver (no handler: it refuses) and a release over one that accepted fires its
// OnDragDrop. X and Y are in the target's client coordinates.
enum class TDragMode { dmManual, dmAutomatic };
enum class TDragState { dsDragEnter, dsDragLeave, dsDragMove };
using TDragOverEvent
    = std::function<void(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y)>;

// The class library's control styles: what a control of a class does by itself.
enum TControlStyleFlag : unsigned {
    csAcceptsControls = 1u << 0,
    csCaptureMouse = 1u << 1, // a press captures the pointer until the release
    csDesignInteractive = 1u << 2,
    csClickEvents = 1u << 3, // a press and release on the control click it
    csFramed = 1u << 4,
    csSetCaption = 1u << 5,
    csOpaque = 1u << 6, // paints its whole area: nothing is drawn under it
    csDoubleClicks = 1u << 7, // a quick second press is a double click
    csFixedWidth = 1u << 8,
    csFixedHeight = 1u << 9,
    csNoDesignVisible = 1u << 10,
    csReplicatable = 1u << 11,
    csNoStdEvents = 1u << 12,
    csDisplayDragImage = 1u << 13,
    csReflector = 1u << 14,
    csActionClient = 1u << 15,
    csMenuEvents = 1u << 16,
    csNeedsBorderPaint = 1u << 17,
    csParentBackground = 1u << 18, // the parent's ground shows through where it paints nothing
    csPannable = 1u << 19,
};
using TControlStyle = unsigned;

// Size limits of a control, each 0 for none; a change applies to the control at once.
class TSizeConstraints {
public:
    int MinWidth() const { return FMinWidth; }
    int MinHeight() const { return FMinHeight; }
    int MaxWidth() const { return FMaxWidth; }
    int MaxHeight() const { return FMaxHeight; }
    void SetMinWidth(int v) { Set(FMinWidth, v); }
    void SetMinHeight(int v) { Set(FMinHeight, v); }
    void SetMaxWidth(int v) { Set(FMaxWidth, v); }
    void SetMaxHeight(int v) { Set(FMaxHeight, v); }
    // Width and height within the limits (a maximum below the minimum gives way to it).
    int ClampWidth(int w) const;
    int ClampHeight(int h) const;
    std::function<void()> OnChange;

private:
    void Set(int& field, int value);
    int FMinWidth = 0;
    int FMinHeight = 0;
    int FMaxWidth = 0;
    int FMaxHeight = 0;
};

class TControl : public TComponent {
public:
    ~TControl() override;
    // A freed control leaves its parent here, while it is still whole.
    void BeforeDestruction() override;

    // A control shows inside its parent; a control without a parent is a top-level window. The
    // parent hears of a child joining after the change and of one leaving before it
    // (CM_CONTROLCHANGE). An override may refuse a parent by raising before it calls this one.
    TControl* Parent() const { return FParent; }
    virtual void SetParent(TControl* AParent);

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int v) { SetBounds(v, Top(), Width(), Height()); }
    void SetTop(int v) { SetBounds(Left(), v, Width(), Height()); }
    void SetWidth(int v) { SetBounds(Left(), Top(), v, Height()); }
    void SetHeight(int v) { SetBounds(Left(), Top(), Width(), v); }
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    // Size limits as the class library's Constraints; 0 means no limit. SetBounds keeps to them.
    TSizeConstraints& Constraints() { return FConstraints; }
    const TSizeConstraints& Constraints() const { return FConstraints; }
    void SetConstraints(int MinWidth, int MinHeight, int MaxWidth, int MaxHeight);
    int ClientWidth() const;
    int ClientHeight() const;
    TRect ClientRect() const { return Rect(0, 0, ClientWidth(), ClientHeight()); }

    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // True when this control and every parent are visible.
    bool Showing() const;

    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool value);

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& value);

    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& value);
    bool ShowHint = false;

    // What assistive technology reads as the control's name (a field's label, a picture's action).
    std::string AccessibleName() const;
    void SetAccessibleName(const std::string& value);

    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor value);

    // The control's font; changing it shows at once.
    TFont& Font();
    // Background colour; clDefault leaves the host's own.
    TColor Color() const { return FColor; }
    virtual void SetColor(TColor value);

    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign value);
    TAnchors Anchors() const { return FAnchors; }
    void SetAnchors(TAnchors value);
    // Places the aligned and anchored children again, as after a resize: the client area, less
    // what AdjustClientRect keeps for itself, goes to AlignControls.
    void Realign();
    // Places the children within Rect, docked ones taking their sides in order; AControl is the
    // child whose change asked for it (null for a plain realign). Rect ends as what they leave.
    virtual void AlignControls(TControl* AControl, TRect& Rect);
    virtual void AdjustClientRect(TRect& Rect) { }
    // A child's Align, visibility or bounds changed: by default the parent places its children.
    virtual void RequestAlign();
    // Between these, requests to place the children wait; the last EnableAlign places them once.
    void DisableAlign() { ++FAlignLevel; }
    void EnableAlign();
    int ControlCount() const { return static_cast<int>(FControls.size()); }
    TControl* Controls(int index) const { return FControls.at(static_cast<size_t>(index)); }

    // Ask for a paint later (coalesced) or now; virtual, so that a subclass can watch its repaint
    // requests without waiting for paints.
    virtual void Invalidate();
    virtual void Repaint();
    // Ask for a later paint of one part of the client area only.
    void InvalidateRect(const TRect& R);
    void SetFocus();
    bool Focused() const;
    // Place in the parent's Tab key order (0 first); -1 until set.
    int TabOrder() const;
    void SetTabOrder(int value);
    void BringToFront();

    TNotifyEvent OnClick;

    // The menu a right click (or the menu key) on the control pops up at the pointer, with the
    // control as its PopupComponent; null leaves the host's own. Cleared when the menu is freed.
    TPopupMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TPopupMenu* Value);

    // The linked action: the control follows its values and a click without an OnClick of the
    // control's own runs it. Null unlinks.
    TBasicAction* Action() const;
    void SetAction(TBasicAction* Value);
    TControlActionLink* ActionLink() const { return FActionLink.get(); }
    int HelpContext = 0;
    std::string HelpKeyword;
    THelpType HelpType = THelpType::htContext;

    TDragMode DragMode() const { return FDragMode; }
    void SetDragMode(TDragMode value);
    // Starts a drag from this control: at once, or once the pointer has moved Threshold pixels
    // (-1: the system's distance) with the left button still down.
    void BeginDrag(bool Immediate, int Threshold = -1);
    // True while a drag from this control is under way (past its threshold).
    bool Dragging() const;
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;
    // Asked while a drag passes over the control; answers whether a drop would be taken.
    virtual bool DragOver(TObject* Source, int X, int Y, TDragState State);
    virtual void DragDrop(TObject* Source, int X, int Y);

    // Scales the control by M / D: its place and size (a window keeps its place), its font's
    // height and, in turn, its children; MulDiv rounding.
    void ScaleBy(int M, int D);
    virtual void ChangeScale(int M, int D);

    // Where a point of the client area lies when the pointer's left button goes down on it
    // (HTCLIENT by default, HTCAPTION, an edge HT* value, or HTTRANSPARENT to let the form answer).
    virtual int HitTest(int X, int Y) const;

    TControlStyle ControlStyle() const { return FControlStyle; }
    void SetControlStyle(TControlStyle value);

    // For the platform layer only.
    QWidget* Widget() const { return FWidget; }
    // A notice to this control (a CM_ or WM_ message); only controls with a message model take them.
    virtual void ControlNotice(UINT Msg, WPARAM WParam, LPARAM LParam) { }
    // The control a widget (or a widget inside it) stands for, or null.
    static TControl* FromWidget(QWidget* widget);

protected:
    // Takes ownership of the widget; a derived class builds it and hands it over.
    TControl(TComponent* AOwner, QWidget* widget);
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // Lets a derived class mirror the caption into its widget.
    virtual void CaptionChanged() { }
    virtual void Click();
    // The link a control of this class makes to its action.
    virtual std::unique_ptr<TControlActionLink> CreateActionLink();
    // Takes the action's values; with CheckDefaults only where the control still has its own
    // default (empty caption or hint, enabled, visible, no help).
    virtual void ActionChange(TObject* Sender, bool CheckDefaults);
    // True for top-level windows (forms), which show without a parent.
    virtual bool IsWindowControl() const { return false; }
    // Children's widgets go into this one (a scrolled area) instead of the control's own.
    void SetContainerWidget(QWidget* container) { FContainer = container; }
    // The widget is in one of its own event handlers: the destructor leaves its deletion to the
    // event loop, so that the handler returns into a whole widget.
    void DeferWidgetDelete() { FDeferWidgetDelete = true; }
    // Scales the font the control draws with (the class's own font where it has one).
    virtual void ScaleFont(int M, int D);
    // Sets the ground as the style and colour ask; a class that paints itself decides.
    virtual void ApplyBackground() { }

    // Sets the window's own least and greatest sizes from Constraints.
    void ApplyConstraints();

private:
    void LeaveParent(bool notify);
    void AlignFor(TControl* AControl);
    void RememberAnchorDistances();
    void ApplyBounds(int ALeft, int ATop, int AWidth, int AHeight);

    QWidget* FWidget;
    QWidget* FContainer = nullptr;
    TControl* FParent = nullptr;
    std::vector<TControl*> FControls;
    std::vector<TControl*> FTabList;
    QObject* FResizeWatcher = nullptr;
    TAlign FAlign = TAlign::alNone;
    TAnchors FAnchors = akLeft | akTop;
    int FRightDistance = 0;
    int FBottomDistance = 0;
    bool FVisible = true;
    bool FEnabled = true;
    std::string FCaption;
    std::string FHint;
    TCursor FCursor = crDefault;
    std::unique_ptr<TFont> FFont;
    TColor FColor = clDefault;
    std::unique_ptr<TControlActionLink> FActionLink;
    TDragMode FDragMode = TDragMode::dmManual;
    QObject* FDragWatcher = nullptr;
    TPopupMenu* FPopupMenu = nullptr;
    bool FPopupHooked = false;
    TSizeConstraints FConstraints;
    int FAlignLevel = 0;
    bool FDeferWidgetDelete = false;
    bool FAlignNeeded = false;
    TControlStyle FControlStyle = csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks;
};

// Maps a cursor number to what the host shows; used by the screen and the controls.
void ApplyCursor(QWidget* widget, TCursor cursor);

// A new control of type T that owner frees, shown inside parent at the given bounds: how forms
// built in code lay out their controls.
template <class T> T* Place(TComponent* owner, TControl* parent, int left, int top, int width, int height)
{
    auto* control = new T(owner);
    control->SetParent(parent);
    control->SetBounds(left, top, width, height);
    return control;
}

} // namespace plat
