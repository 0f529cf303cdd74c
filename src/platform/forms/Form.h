#pragma once
// Top-level windows. Their events are plain std::function fields for the form's own handlers;
// components hook them through a TFormHook (FormHook.h), which runs beside those handlers.
// A form is built in code by its constructor inside the loading bracket; OnCreate fires once the
// form is whole (TApplication::CreateForm calls AfterConstruction).

#include "platform/forms/Control.h"
#include "platform/forms/ControlMessages.h"
#include "platform/forms/Dialogs.h" // the modal results (mrOk, ...) forms and buttons answer
#include "platform/forms/Messages.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QWheelEvent;

namespace plat {

enum class TCloseAction { caNone, caHide, caFree, caMinimize };
enum class TWindowState { wsNormal = 0, wsMinimized = 1, wsMaximized = 2 };
enum class TPosition {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter
};
enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
// The buttons of the caption bar; the system menu brings the close button with it.
struct TBorderIcons {
    bool biSystemMenu = true;
    bool biMinimize = true;
    bool biMaximize = true;
    bool operator==(const TBorderIcons&) const = default;
};

// What kind of window the form is: ordinary, kept above the others, or an MDI frame or child.
enum class TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
// MousePos is on the screen; a handler that takes the turn sets Handled.
using TMouseWheelEvent
    = std::function<void(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

class FormWidget;
class TFormHook;
class TIcon;
class TMainMenu;
class TMdiFrame;
class TMenuItem;

class TForm : public TControl {
public:
    explicit TForm(TComponent* AOwner);
    ~TForm() override;

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    // Fire each time the window becomes the active one, and each time it stops being it.
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    // The window has the activation (the window manager's focus).
    bool Active() const { return FActive; }
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    TNotifyEvent OnDestroy;

    // Fires OnCreate; called once by whoever created the form, after its constructor.
    virtual void AfterConstruction();
    void BeforeDestruction() override;

    // Runs the close-query chain, then OnClose; hides (or, for the main form, ends the program; a
    // main form that did so ignores every later request).
    void Close();
    virtual bool CloseQuery();
    // True from the start of Close to its end (its handlers and waits included).
    bool Closing() const { return FClosing; }

    // Shows the form modally (centred on the screen for poScreenCenter and poDesktopCenter): the
    // message loop runs until ModalResult is set or the form closes, which gives mrCancel; answers
    // the result and hides the form. Enter clicks the default button, Escape the cancel button.
    int ShowModal();
    int ModalResult() const { return FModalResult; }
    void SetModalResult(int value) { FModalResult = value; }
    bool Modal() const { return FModal; }

    // Scaled forms are drawn for PixelsPerInch (their screen's when made) and scaled when it
    // changes; ChangeScale keeps it in step.
    bool Scaled = true;
    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int value) { FPixelsPerInch = value; }
    void ChangeScale(int M, int D) override;

    TFormStyle FormStyle() const { return FFormStyle; }
    virtual void SetFormStyle(TFormStyle value);
    // The form whose window this one's belongs to (null: none): a tool window transient for it,
    // which the window manager keeps above it and leaves out of the task list and the window
    // switcher. It stays in the form's place among the windows, so the form's dialogs go above it.
    TForm* PopupParent() const { return FPopupParent; }
    void SetPopupParent(TForm* Value);

    TWindowState WindowState() const;
    // Minimizing keeps a maximized window's maximized state for its restore, as the window system
    // does when the user minimizes it.
    void SetWindowState(TWindowState state);
    // Maximized, or minimized from maximized: shown maximized once restored. What a program keeps
    // as the window's maximized state, whatever state it closes in.
    bool RestoresMaximized() const;
    // The place and size of the window in the normal state: its bounds while normal, those it
    // goes back to while maximized.
    TRect RestoredBounds() const;
    TPosition Position = TPosition::poDesigned;
    void SetBorderStyle(TFormBorderStyle style);
    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderIcons(const TBorderIcons& icons);
    const TBorderIcons& BorderIcons() const { return FBorderIcons; }
    // Translucency as the window's alpha (0..255) when AlphaBlend is on.
    void SetAlphaBlend(bool value);
    void SetAlphaBlendValue(int value);
    bool AlphaBlend() const { return FAlphaBlend; }
    int AlphaBlendValue() const { return FAlphaBlendValue; }
    // The form's controls show their hints while the form is not the active window (a tool window
    // the user never activates, such as a floating toolbar). Off: as the window system has it,
    // hints show in the active window only.
    bool HintsWhenInactive() const;
    void SetHintsWhenInactive(bool value);
    void SetClientSize(int width, int height);
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    // The window's ground; the controls that show text on their own ground (edits, lists) keep
    // the window text colours, as they do in the class library.
    void SetColor(TColor value) override;

    // The window's message handle: messages posted here reach WndProc on the GUI thread.
    HWND Handle() const { return FHandle; }
    bool HandleAllocated() const { return FHandle != 0; }
    // Handles one message: the handler registered for its number, else DefaultHandler.
    virtual void WndProc(TMessage& Message);
    void SetMessageHandler(UINT msg, TWndMethod handler);
    LRESULT Perform(UINT msg, WPARAM wParam, LPARAM lParam);

    // Where a point of the client area lies (HTCLIENT, HTCAPTION, an edge HT* value or
    // HTTRANSPARENT); a left press on an edge starts that resize, on HTCAPTION a move. A control
    // under the pointer is asked first (TControl::HitTest); HTTRANSPARENT from it asks the form.
    int HitTest(int X, int Y) const override { return HTCLIENT; }

    // Carries out a window command (SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE,
    // SC_CLOSE; WM_SYSCOMMAND comes here); false for any other. Restore from minimized brings the
    // window back as it was before.
    virtual bool SystemCommand(WPARAM Command);

    // The form's own icon; empty (the default) shows the application's. WindowIcon answers the
    // one the window shows.
    const TIcon& Icon() const;
    void SetIcon(const TIcon& Value);
    const TIcon& WindowIcon() const;

    // The main menu whose bar the window shows; no other menu of the form shows one. Cleared when
    // the menu is freed.
    TMainMenu* Menu() const { return FMenu; }
    void SetMenu(TMainMenu* Value);

    // MDI: an fsMDIForm shows its fsMDIChild forms (those it owns, else the main form's) in what
    // its aligned controls leave. Children count the most recently active first; showing one
    // activates it, and the active child's Menu merges into the frame's.
    TForm* ActiveMDIChild() const;
    int MDIChildCount() const;
    TForm* MDIChildren(int I) const;
    // The item that lists the children (after a line, the active one checked, a click activating
    // one) unless OnWindowListChange does it; cleared when freed.
    TMenuItem* WindowMenu() const { return FWindowMenu; }
    void SetWindowMenu(TMenuItem* Value);
    // The children or the active child changed.
    TNotifyEvent OnWindowListChange;
    void SetVisible(bool value) override;
    void AlignControls(TControl* AControl, TRect& Rect) override;

    // For the platform layer: runs the wheel hooks; answers whether one took the turn.
    bool OfferWheel(QWheelEvent* wheel);

protected:
    bool IsWindowControl() const override { return true; }
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void CaptionChanged() override;
    virtual void DefaultHandler(TMessage& Message) { }
    virtual void DoShow();
    virtual void DoHide();
    // Fires OnActivate; a subclass may act on the activation before or after it.
    virtual void DoActivate();
    virtual void DoDeactivate();
    // A popup: a frameless tool window above the others, transient for its parent's window.
    void SetPopupWindow(bool value)
    {
        FPopupWindow = value;
        ApplyWindowFlags();
    }
    bool PopupWindow() const { return FPopupWindow; }
    void ApplyWindowFlags();

private:
    friend class FormWidget;
    friend class TFormHook;
    friend class TMdiFrame;
    // MDI: a frame gets its client area, a child its place in a frame (raises when none).
    void ChangeMdiStyle(TFormStyle value);
    // The window frame: an MDI child's sub-window, else the form's own window.
    QWidget* FrameWidget() const;
    bool ApplySubWindowFlags();
    // The hooks still registered, in hook order; handlers run on a copy, skipping hooks gone meanwhile.
    template <class Fn> void RunHooks(bool latestFirst, Fn fn);
    // The close button and WM_CLOSE come here; answers whether the window may go.
    bool HandleCloseRequest();
    void ActivationChanged(bool active);
    void BoundsMayHaveChanged();
    void RunNotifyHooks(TNotifyEvent TFormHook::*event);
    // Clicks the visible, enabled default (or cancel) button; false when there is none.
    bool ClickDialogButton(bool isDefault);

    HWND FHandle = 0;
    std::map<UINT, TWndMethod> FMessageHandlers;
    std::vector<TFormHook*> FHooks;
    TFormBorderStyle FBorderStyle = TFormBorderStyle::bsSizeable;
    TBorderIcons FBorderIcons;
    bool FAlphaBlend = false;
    int FAlphaBlendValue = 255;
    bool FDestroyFired = false;
    bool FClosing = false;
    // The main form closed and ended the program: later close requests find nothing to do.
    bool FMainFormClosed = false;
    int FModalResult = mrNone;
    bool FModal = false;
    bool FActive = false;
    bool FPopupWindow = false;
    TForm* FPopupParent = nullptr;
    TFormStyle FFormStyle = TFormStyle::fsNormal;
    TRect FLastBounds;
    int FPixelsPerInch = 96;
    std::shared_ptr<const TIcon> FIcon;
    TMainMenu* FMenu = nullptr;
    TMenuItem* FWindowMenu = nullptr;
    std::unique_ptr<TMdiFrame> FMdi; // fsMDIForm
    TMdiFrame* FMdiFrame = nullptr; // fsMDIChild: the frame holding it
};

} // namespace plat
