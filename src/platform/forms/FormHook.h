#pragma once
// A component's hook of its form's events, in force while the hook object lives. The form's own
// handlers stay in its event fields; hooked handlers run around them: the "Before" ones before the
// form's handler, the latest hook first, the "After" ones after it, in the order the hooks were
// made, as handlers chained by hand would. Hooks may go in any order, before or after their form.

#include "platform/forms/Form.h"

namespace plat {

class TFormHook {
public:
    TFormHook() = default;
    explicit TFormHook(TForm* form) { Hook(form); }
    ~TFormHook() { Unhook(); }
    TFormHook(const TFormHook&) = delete;
    TFormHook& operator=(const TFormHook&) = delete;

    // Hooks this form's events (unhooking any other first); nullptr only unhooks.
    void Hook(TForm* form);
    void Unhook();
    // The hooked form; nullptr when none, or once the form has gone.
    TForm* Form() const { return FForm; }

    TNotifyEvent BeforeShow;
    TNotifyEvent BeforeDestroy;
    // Runs after the form's close query, whatever it answered; it may still refuse.
    TCloseQueryEvent AfterCloseQuery;
    TCloseEvent AfterClose;
    TNotifyEvent AfterHide;
    TNotifyEvent AfterWindowStateChange;
    // The window moved or changed size (once for both at once).
    TNotifyEvent AfterBoundsChange;
    // A wheel turn over the form or any control in it, before the control sees it; a hook that
    // sets Handled takes it.
    TMouseWheelEvent BeforeMouseWheel;
    // An MDI frame's children or its active child changed. A hook with this handler lists the
    // children itself: the window menu is then not filled for it.
    TNotifyEvent AfterWindowListChange;
    // A press on the form's own area (not one a control took); X and Y in the form's client area.
    TMouseEvent AfterMouseDown;

private:
    friend class TForm;
    TForm* FForm = nullptr;
};

} // namespace plat
