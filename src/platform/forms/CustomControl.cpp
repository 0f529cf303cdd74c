/*
 * Turns Qt events on a control's widget into numbered messages and runs them through the control's
 * WndProc, which unpacks them and calls handlers such as MouseDown or KeyDown. Mouse and focus
 * events go straight to the control, while Enter, Escape, arrows and accelerator characters are
 * first offered to the whole window. A list of live controls and one application-wide event filter
 * cover what a single widget cannot see, such as focus moving elsewhere. Handlers may free
 * controls, so the walks over several controls work on snapshots of guarded widget pointers. The
 * rest gives assistive technology a view of buttons and of controls made of parts.
 */
#include "platform/forms/CustomControl.h"

#include "platform/forms/InputQt.h"

#include "platform/canvas/DeviceContext.h"

#include "platform/forms/Application.h"
#include "platform/forms/Capture.h"
#include "platform/forms/Form.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QToolTip>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace plat {

// Yields the keyboard bits alone; button, touch and pen bits come from ShiftFromMouseFlags, which
// reads them out of a mouse message.
TShiftState ShiftFromModifiers(Qt::KeyboardModifiers modifiers)
{
    TShiftState shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= ssShift;
    if (modifiers & Qt::ControlModifier)
        shift |= ssCtrl;
    if (modifiers & Qt::AltModifier)
        shift |= ssAlt;
    return shift;
}

// The key's virtual-key code, 0 for keys the controls never look at.
unsigned short VirtualKey(const QKeyEvent* e)
{
    const int key = e->key();
    // Qt numbers letters and digits by their upper-case ASCII codes, which are the virtual-key
    // codes too, so Key_A passes through as 0x41 whether or not Shift is down.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return static_cast<unsigned short>(key);
    // Function keys run consecutively in both numberings: F5 is four past F1 and gives 0x70 + 4 =
    // 0x74.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return static_cast<unsigned short>(VK_F1 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Backspace:
        return VK_BACK;
    // Qt reports Shift+Tab as a key of its own; both become VK_TAB, and the direction is left to
    // the shift state.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_Alt:
        return VK_MENU;
    case Qt::Key_Pause:
        return VK_PAUSE;
    case Qt::Key_CapsLock:
        return VK_CAPITAL;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Delete:
        return VK_DELETE;
    case Qt::Key_NumLock:
        return VK_NUMLOCK;
    case Qt::Key_ScrollLock:
        return VK_SCROLL;
    default:
        return 0;
    }
}

namespace {

// A canvas that measures outside a paint: a context with fonts and no surface.
class ControlCanvas : public TCanvas {
protected:
    void CreateHandle() override { SetOwnedHandle(CreateCompatibleDC(nullptr)); }
};

// The custom controls that exist now, oldest first: the constructor adds each one and the
// destructor takes it out, so the raw pointers here can be followed. Code that calls handlers
// while walking must copy the list first, since a handler may create or free controls.
std::vector<TCustomControl*>& LiveControls()
{
    static std::vector<TCustomControl*> controls;
    return controls;
}

// Dynamic property on the top-level widget that holds its UISF_* bits. Keeping them on the window
// gives all its controls one shared cue state.
const char* const kUIStateProperty = "tessalyUIState";

// Private flag of a double-click message: the host delivered the second press on its own before.
constexpr WPARAM kPressDelivered = 0x8000;
// Private flags of a press: the pointer was a finger or a pen (the host made the mouse event from
// a touch or tablet event).
constexpr WPARAM kTouchInput = 0x10000;
// The private bits lie well above the MK_* values, the highest of which is 0x0010, so they can be
// ORed into the same WParam and tested separately.
constexpr WPARAM kPenInput = 0x20000;

TShiftState ShiftFromMouseFlags(WPARAM flags)
{
    TShiftState shift = 0;
    if (flags & MK_SHIFT)
        shift |= ssShift;
    if (flags & MK_CONTROL)
        shift |= ssCtrl;
    if (flags & MK_LBUTTON)
        shift |= ssLeft;
    if (flags & MK_RBUTTON)
        shift |= ssRight;
    if (flags & MK_MBUTTON)
        shift |= ssMiddle;
    // The MK_* flags have no bit for Alt, so it is taken from the keyboard state Qt holds now, not
    // from the message.
    if (QApplication::keyboardModifiers() & Qt::AltModifier)
        shift |= ssAlt;
    if (flags & kTouchInput)
        shift |= ssTouch;
    if (flags & kPenInput)
        shift |= ssPen;
    return shift;
}

// Qt keeps the originating device on a mouse event it makes from touch or pen input. Other
// devices, a touch pad among them, add no flag and count as a mouse.
WPARAM InputKind(const QMouseEvent* e)
{
    const QPointingDevice* device = e->pointingDevice();
    if (!device)
        return 0;
    switch (device->type()) {
    case QInputDevice::DeviceType::TouchScreen:
        return kTouchInput;
    case QInputDevice::DeviceType::Stylus:
    case QInputDevice::DeviceType::Airbrush:
        return kPenInput;
    default:
        return 0;
    }
}

// For a release, Qt's buttons() no longer contains the button that went up. HandleMouse relies on
// this: no button flags in a release message means the last button is up.
WPARAM MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    WPARAM flags = 0;
    if (buttons & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        flags |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

// The character a key press types, or 0 when it types none we hand on (only 7-bit characters).
char TypedChar(const QKeyEvent* e)
{
    // Control characters pass as well: Ctrl+A typed as character 1 is handed on, while an accented
    // letter such as 0xE9 is not.
    const QString text = e->text();
    if (text.size() == 1 && text[0].unicode() > 0 && text[0].unicode() < 0x80)
        return static_cast<char>(text[0].unicode());
    // Some hosts give no text while Alt is held; the letter is still the key.
    const int key = e->key();
    // Key codes are upper case, so without Shift the letter is lowered: Alt+F gives 0x46 - 0x41 +
    // 0x61 = 0x66, 'f'. Digits already equal their characters.
    if (text.isEmpty() && (e->modifiers() & Qt::AltModifier)) {
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            return static_cast<char>((e->modifiers() & Qt::ShiftModifier) ? key : key - Qt::Key_A + 'a');
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return static_cast<char>(key);
    }
    return 0;
}

// Keys the window offers its controls before the focused one sees them (Tab belongs to the
// host's focus chain).
bool IsDialogKey(unsigned short vk)
{
    switch (vk) {
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        return true;
    default:
        return false;
    }
}

// Declared ahead because its body needs the complete CustomControlWidget, which comes further
// down.
TCustomControl* ControlOf(QWidget* widget);

// Offers a typed character as an accelerator and answers non-zero when some control took it.
// anyInWindow serves just to find the window, so any control inside it will do.
LRESULT DialogChar(TControl* anyInWindow, char ch, bool alt)
{
    TMessage m { CM_DIALOGCHAR, static_cast<WPARAM>(static_cast<unsigned char>(ch)),
        alt ? KF_ALTDOWN_LPARAM : 0, 0, {} };
    const LRESULT result = BroadcastToWindow(anyInWindow, m);
    if (result != 0 || !alt)
        return result;
    // The form's tool windows (a floating toolbar's) stand beside it and keep the activation from
    // it: an accelerator with Alt that nothing in the form took is theirs.
    const TControl* form = GetParentForm(anyInWindow);
    // The tool windows are collected before any is asked, because a handler may close or free one
    // of them. QPointer turns null when its widget is deleted, and visibility is tested again
    // before each offer.
    std::vector<QPointer<QWidget>> tools;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* tool = dynamic_cast<TForm*>(TControl::FromWidget(w));
            tool && tool != form && tool->PopupParent() == form && tool->Visible())
            tools.emplace_back(w);
    for (const QPointer<QWidget>& w : tools) {
        TControl* tool = w ? TControl::FromWidget(w) : nullptr;
        if (!tool || !tool->Visible())
            continue;
        m.Result = 0;
        if (const LRESULT answer = BroadcastToWindow(tool, m); answer != 0)
            return answer;
    }
    return 0;
}

// Watches the whole program for what no single control sees: the focus moving between widgets
// (CM_FOCUSCHANGED) and accelerators typed while a widget of another kind has the focus.
class WindowWatcher : public QObject {
public:
    WindowWatcher()
    {
        // A filter on the application object sees events before their target does. Returning false
        // from eventFilter lets the event go on; returning true swallows it.
        qApp->installEventFilter(this);
        QObject::connect(qApp, &QApplication::focusChanged, this,
            [](QWidget* old, QWidget* now) { FocusChanged(old, now); });
    }

    bool eventFilter(QObject* target, QEvent* event) override
    {
        // Key presses also reach objects that are not widgets, such as window handles; this test
        // is what makes the cast to QWidget below valid.
        if (event->type() != QEvent::KeyPress || !target->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(target);
        if (ControlOf(widget))
            return false; // the control's own key handling offers accelerators itself
        auto* key = static_cast<QKeyEvent*>(event);
        // With another kind of widget focused, a plain letter is probably text for it, so only Alt
        // combinations are tried as accelerators here.
        if (!(key->modifiers() & Qt::AltModifier))
            return false;
        const char ch = TypedChar(key);
        if (!ch)
            return false;
        // A window without a custom control has nobody to ask, and its key press goes on
        // untouched.
        TCustomControl* anyInWindow = FirstIn(widget->window());
        return anyInWindow && DialogChar(anyInWindow, ch, true) != 0;
    }

private:
    static TCustomControl* FirstIn(QWidget* window)
    {
        for (TCustomControl* c : LiveControls())
            if (c->Widget()->window() == window)
                return c;
        return nullptr;
    }

    static void FocusChanged(QWidget* old, QWidget* now)
    {
        // Null when the focus went to a widget of another kind or left the program; the controls
        // are told in that case too, with a null LParam.
        TCustomControl* focused = now ? ControlOf(now) : nullptr;
        std::vector<QWidget*> windows;
        if (now)
            windows.push_back(now->window());
        // Moving from one window to another tells the controls of both, the new window's first;
        // moving within a window tells them once.
        if (old && (!now || old->window() != now->window()))
            windows.push_back(old->window());
        for (QWidget* window : windows) {
            // Controls may go away while they are told; work on a snapshot of guarded pointers.
            std::vector<QPointer<QWidget>> targets;
            for (TCustomControl* c : LiveControls())
                if (c->Widget()->window() == window)
                    targets.emplace_back(c->Widget());
            // LParam carries the focused control as a TControl*, so the receiver must cast back to
            // exactly that type. The cast through TControl matters because the address of a base
            // part can differ from that of the whole object.
            for (const QPointer<QWidget>& w : targets)
                if (TCustomControl* c = w ? ControlOf(w) : nullptr)
                    c->Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(static_cast<TControl*>(focused)));
        }
    }
};

// Runs from each control's constructor and creates the watcher once. While there is no application
// object it does nothing and leaves the attempt to the next control.
void EnsureWindowWatcher()
{
    static WindowWatcher* watcher = nullptr;
    if (!watcher && qApp)
        watcher = new WindowWatcher; // lives as long as the program
}

// The mouse event being handed to a control as a message: its client point and the host's own
// screen point of it.
struct MouseInDispatch {
    const TControl* control = nullptr;
    TPoint client;
    TPoint screen;
};

// One slot for the whole program: mouse messages are handled synchronously, so the innermost one
// being dispatched is the one that counts.
MouseInDispatch& CurrentMouse()
{
    static MouseInDispatch current;
    return current;
}

// Notes the event for MessageScreenPos while its message runs; nested messages restore it.
class ScopedMouse {
public:
    // The old note is copied in the initialiser list, before the body overwrites it. The
    // destructor puts it back even when a handler throws.
    ScopedMouse(const TControl* Control, QPoint Client, QPoint Screen)
        : FSaved(CurrentMouse())
    {
        CurrentMouse() = { Control, { Client.x(), Client.y() }, { Screen.x(), Screen.y() } };
    }
    ~ScopedMouse() { CurrentMouse() = FSaved; }
    ScopedMouse(const ScopedMouse&) = delete;
    ScopedMouse& operator=(const ScopedMouse&) = delete;

private:
    MouseInDispatch FSaved;
};

} // namespace

// The widget of a custom control: turns the host's events into the control's messages.
class CustomControlWidget : public QWidget {
public:
    // The control is still under construction when it creates its widget, so the pointer may be
    // stored here but not used.
    explicit CustomControlWidget(TCustomControl* control)
        : control_(control)
    {
        // Without tracking, Qt reports moves only while a button is held, and a control could not
        // follow a hovering pointer.
        setMouseTracking(true);
        setFocusPolicy(Qt::NoFocus);
    }
    TCustomControl* control() const { return control_; }
    // Called from the control's destructor, because the widget can outlive the control for a
    // while. The event handlers test control_ and do nothing once it is null.
    void detach() { control_ = nullptr; }
    bool hasAccessibleParts() const { return control_ && control_->FAccessibleParts; }
    std::vector<TAccessiblePart> accessibleParts() const
    {
        return hasAccessibleParts() ? control_->FAccessibleParts() : std::vector<TAccessiblePart> {};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!control_)
            return;
        // The painter exists only for this event. BeginPaint lends it to the control's canvas and
        // EndPaint must take it back before the painter goes out of scope.
        QPainter painter(this);
        TCanvas* canvas = control_->Canvas();
        canvas->BeginPaint(&painter);
        control_->Paint();
        canvas->EndPaint();
    }

    void mousePressEvent(QMouseEvent* e) override
    {
        // Tells the two host orders apart: press, release, double click leaves this false when the
        // double click arrives, while press, release, press, double click leaves it true.
        lastWasPress_ = true;
        Mouse(e, true, false);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        lastWasPress_ = false;
        Mouse(e, false, false);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        if (!control_)
            return;
        // Some hosts send the second press before the double click, others only the double click.
        const bool pressDelivered = lastWasPress_;
        lastWasPress_ = false;
        // With the style, the flag lets HandleMouse leave out a second MouseDown. Without it, a
        // press that was already delivered needs nothing more, and sending another would make the
        // control see three presses for two.
        if (control_->DoubleClicks())
            Mouse(e, true, true, pressDelivered ? kPressDelivered : 0);
        else if (!pressDelivered)
            Mouse(e, true, false); // without the double-click style it is a plain press
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (!control_)
            return;
        const QPoint p = e->position().toPoint();
        const ScopedMouse noted(control_, p, e->globalPosition().toPoint());
        control_->Perform(WM_MOUSEMOVE, MouseFlags(e->buttons(), e->modifiers()), MakeLParam(p.x(), p.y()));
    }
    void enterEvent(QEnterEvent*) override
    {
        if (control_)
            control_->Perform(CM_MOUSEENTER, 0, 0);
    }
    void leaveEvent(QEvent*) override
    {
        if (control_)
            control_->Perform(CM_MOUSELEAVE, 0, 0);
    }
    void focusInEvent(QFocusEvent*) override
    {
        if (control_)
            control_->Perform(CM_ENTER, 0, 0);
    }
    void focusOutEvent(QFocusEvent*) override
    {
        if (control_)
            control_->Perform(CM_EXIT, 0, 0);
    }
    void resizeEvent(QResizeEvent*) override
    {
        if (control_)
            control_->Resize();
    }
    void showEvent(QShowEvent* e) override { ShowingMayHaveChanged(e); }
    void hideEvent(QHideEvent* e) override { ShowingMayHaveChanged(e); }
    void ShowingMayHaveChanged(QEvent* e)
    {
        // A minimized window's controls hear a spontaneous hide, yet they still show.
        if (!control_ || e->spontaneous() || isVisible() == showing_)
            return;
        // Stored before the message goes out, so that a show or hide made by a handler is compared
        // with the state the control was just told of.
        showing_ = isVisible();
        HandleHookException([&] { control_->Perform(CM_SHOWINGCHANGED, 0, 0); });
    }
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void KeyPress(QKeyEvent* e);
    bool event(QEvent* e) override;

private:
    void Mouse(QMouseEvent* e, bool down, bool dbl, WPARAM extra = 0)
    {
        if (!control_)
            return;
        UINT msg;
        switch (e->button()) {
        case Qt::LeftButton:
            msg = down ? (dbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN) : WM_LBUTTONUP;
            break;
        case Qt::RightButton:
            msg = down ? (dbl ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN) : WM_RBUTTONUP;
            break;
        case Qt::MiddleButton:
            msg = down ? (dbl ? WM_MBUTTONDBLCLK : WM_MBUTTONDOWN) : WM_MBUTTONUP;
            break;
        // Further buttons, such as back and forward, have no message here and are dropped.
        default:
            return;
        }
        const QPoint p = e->position().toPoint();
        const ScopedMouse noted(control_, p, e->globalPosition().toPoint());
        // Nothing a handler throws may cross the host's event loop.
        HandleHookException([&] {
            // The position is packed as two 16-bit halves and read back signed: a captured pointer
            // one pixel left of the control sends 0xFFFF, which LoWordSigned turns into -1 again.
            control_->Perform(msg, MouseFlags(e->buttons(), e->modifiers()) | InputKind(e) | extra,
                MakeLParam(p.x(), p.y()));
        });
    }

    TCustomControl* control_;
    bool lastWasPress_ = false;
    bool showing_ = false;
};

namespace {

// Null both for a widget of another kind and for one whose control has already detached, so
// callers need a single test.
TCustomControl* ControlOf(QWidget* widget)
{
    auto* w = dynamic_cast<CustomControlWidget*>(widget);
    return w ? w->control() : nullptr;
}

} // namespace

void CustomControlWidget::keyPressEvent(QKeyEvent* e)
{
    HandleHookException([&] { KeyPress(e); });
}

// Takes one key press through up to four steps: a dialog key offered to the window, a key-down to
// this control, the character offered to the window as an accelerator, and WM_CHAR to this
// control. A taker in the window ends the sequence, and so does this control's disappearance.
void CustomControlWidget::KeyPress(QKeyEvent* e)
{
    if (!control_)
        return;
    // A handler may delete this widget, after which even control_ must not be read; self is
    // therefore tested first. A null control_ covers the widget that still stands while its
    // control is gone.
    QPointer<QWidget> self(this);
    const bool alt = e->modifiers() & Qt::AltModifier;
    const LPARAM keyData = alt ? KF_ALTDOWN_LPARAM : 0;
    unsigned short vk = VirtualKey(e);
    // The window first: Enter, Escape and arrows go to whichever control claims them.
    if (IsDialogKey(vk)) {
        TMessage m { CM_DIALOGKEY, vk, keyData, 0, {} };
        if (BroadcastToWindow(control_, m) != 0)
            return;
        if (!self || !control_)
            return;
    }
    // Keys such as punctuation have no code in VirtualKey. They send no key-down but can still
    // type their character below.
    if (vk) {
        control_->Perform(alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, keyData);
        if (!self || !control_)
            return;
    }
    const char ch = TypedChar(e);
    if (!ch)
        return;
    // A character typed with Alt can only be an accelerator: it is offered around and never
    // becomes WM_CHAR, even when nobody takes it.
    if (alt) {
        DialogChar(control_, ch, true);
        return;
    }
    // A control that answers DLGC_WANTCHARS, as a text field would, gets plain characters for
    // itself. With other controls a bare 'f' may first trigger the accelerator of a caption such
    // as "&Find".
    const bool wantsChars = control_->Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS;
    if (!wantsChars && DialogChar(control_, ch, false) != 0)
        return;
    if (self && control_)
        control_->Perform(WM_CHAR, static_cast<unsigned char>(ch), keyData);
}

void CustomControlWidget::keyReleaseEvent(QKeyEvent* e)
{
    if (!control_)
        return;
    // A release goes to this control alone, without a round through the window. Alt does not
    // change the message number, as it does for a press; it shows just in bit 29 of LParam.
    if (unsigned short vk = VirtualKey(e))
        HandleHookException([&] {
            control_->Perform(WM_KEYUP, vk, (e->modifiers() & Qt::AltModifier) ? KF_ALTDOWN_LPARAM : 0);
        });
}

bool CustomControlWidget::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip && control_) {
        auto* help = static_cast<QHelpEvent*>(e);
        // The handler of CM_HINTSHOW gets a pointer to this local record: it may change HintStr to
        // alter the tip, or answer non-zero to suppress it. It must not keep the pointer after the
        // call.
        THintInfo info { control_, { help->pos().x(), help->pos().y() }, control_->Hint() };
        if (!control_->ShowHint || info.HintStr.empty()) {
            QToolTip::hideText();
            // Answering true keeps QWidget's own tool-tip handling from running.
            return true;
        }
        if (control_->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info)) == 0 && !info.HintStr.empty())
            QToolTip::showText(help->globalPos(), QString::fromStdString(info.HintStr), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(e);
}

namespace {

const char* const kAccessibleButton = "tessalyAccessibleButton";

// A custom control that acts as a button, as assistive technology sees it: named by its caption
// unless it was given a name of its own.
class CustomControlButtonAccessible : public QAccessibleWidget {
public:
    explicit CustomControlButtonAccessible(CustomControlWidget* w)
        : QAccessibleWidget(w, QAccessible::Button)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        QString s = QAccessibleWidget::text(t);
        // An accessible name set on the widget wins. Otherwise the caption is read without its
        // accelerator marks, so "&Save" is announced as "Save".
        if (t == QAccessible::Name && s.isEmpty())
            if (TCustomControl* c = static_cast<CustomControlWidget*>(widget())->control())
                s = QString::fromStdString(c->Caption()).remove(QLatin1Char('&'));
        return s;
    }
};

// One part of a control with parts: it has no object of its own, so it lives in Qt's interface
// cache under an id its control's interface keeps.
class ControlPartAccessible : public QAccessibleInterface {
public:
    ControlPartAccessible(CustomControlWidget* w, int index)
        : FWidget(w)
        , FIndex(index)
    {
    }
    // The list of parts is fetched anew for each question, so it may have become shorter than this
    // index; the part then reports itself invalid and answers with empty values.
    bool isValid() const override { return FWidget && FIndex < static_cast<int>(Parts().size()); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return FWidget ? FWidget->window()->windowHandle() : nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(FWidget); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        const std::vector<TAccessiblePart> parts = Parts();
        if (t != QAccessible::Name || FIndex >= static_cast<int>(parts.size()))
            return QString();
        return QString::fromStdString(parts[static_cast<size_t>(FIndex)].Name);
    }
    void setText(QAccessible::Text, const QString&) override { }
    QRect rect() const override
    {
        const std::vector<TAccessiblePart> parts = Parts();
        if (!FWidget || FIndex >= static_cast<int>(parts.size()))
            return QRect();
        const TRect& b = parts[static_cast<size_t>(FIndex)].Bounds;
        // Bounds are in the control's client coordinates, while assistive technology expects
        // screen coordinates.
        return QRect(FWidget->mapToGlobal(QPoint(b.Left, b.Top)), QSize(b.Width(), b.Height()));
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.readOnly = true;
        s.invisible = !FWidget || !FWidget->isVisible();
        return s;
    }

private:
    std::vector<TAccessiblePart> Parts() const
    {
        return FWidget ? FWidget->accessibleParts() : std::vector<TAccessiblePart> {};
    }

    // Guarded, because the interface sits in Qt's cache and can be asked something after the
    // widget is gone.
    QPointer<CustomControlWidget> FWidget;
    int FIndex;
};

// A control with parts: its parts first, then its child controls.
class CustomControlPartsAccessible : public QAccessibleWidget {
public:
    explicit CustomControlPartsAccessible(CustomControlWidget* w)
        : QAccessibleWidget(w, QAccessible::StatusBar)
    {
    }
    // Qt drops a cached interface when its object is destroyed, but the parts have no object. They
    // have to be removed by id here or they would stay in the cache.
    ~CustomControlPartsAccessible() override
    {
        for (QAccessible::Id id : FParts)
            if (id)
                QAccessible::deleteAccessibleInterface(id);
    }
    int childCount() const override { return PartCount() + QAccessibleWidget::childCount(); }
    // Parts take the first indexes and real children follow. With 3 parts, index 1 is the second
    // part and index 4 is the widget's own child 1.
    QAccessibleInterface* child(int index) const override
    {
        const int parts = PartCount();
        if (index < 0)
            return nullptr;
        if (index >= parts)
            return QAccessibleWidget::child(index - parts);
        // Part interfaces are made on first request, and 0 marks one not made yet. The list is
        // mutable because Qt asks for children through a const method.
        if (FParts.size() <= static_cast<size_t>(index))
            FParts.resize(static_cast<size_t>(index) + 1, 0);
        QAccessible::Id& id = FParts[static_cast<size_t>(index)];
        // Registering hands the interface to Qt's cache, which owns it until the destructor
        // deletes it by id. Keeping the id gives the same interface for the same index each time.
        if (!id)
            id = QAccessible::registerAccessibleInterface(
                new ControlPartAccessible(static_cast<CustomControlWidget*>(widget()), index));
        return QAccessible::accessibleInterface(id);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (size_t i = 0; i < FParts.size(); ++i)
            if (FParts[i] && QAccessible::accessibleInterface(FParts[i]) == child)
                return static_cast<int>(i);
        // The inverse of child(): with 3 parts, the widget's own child 1 is reported as 4. A child
        // unknown to the widget stays -1 and must not be shifted.
        const int own = QAccessibleWidget::indexOfChild(child);
        return own < 0 ? -1 : own + PartCount();
    }

private:
    int PartCount() const
    {
        return static_cast<int>(static_cast<CustomControlWidget*>(widget())->accessibleParts().size());
    }

    mutable std::vector<QAccessible::Id> FParts;
};

// Qt calls this for objects of all kinds that need an interface; null passes the object on to its
// other factories. Parts are tested first, so a control with parts is presented as a status bar
// even if it is marked as a button as well.
QAccessibleInterface* customControlAccessible(const QString&, QObject* object)
{
    auto* w = dynamic_cast<CustomControlWidget*>(object);
    if (!w)
        return nullptr;
    if (w->hasAccessibleParts())
        return new CustomControlPartsAccessible(w);
    if (!w->property(kAccessibleButton).toBool())
        return nullptr;
    return new CustomControlButtonAccessible(w);
}

} // namespace

TCustomControl::TCustomControl(TComponent* AOwner)
    : TControl(AOwner, new CustomControlWidget(this))
    , FCanvas(std::make_unique<ControlCanvas>())
{
    // The static initialiser runs once, so the factory is installed a single time however many
    // controls are built.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(customControlAccessible);
        return true;
    }();
    (void)factoryInstalled;
    EnsureWindowWatcher();
    LiveControls().push_back(this);
    // The host would otherwise show its own tool tip for Hint; CM_HINTSHOW decides here.
    Widget()->setToolTip(QString());
    // A change to the font arrives here whoever makes it, including the Assign in SetParentFont.
    FFont.OnChange = [this](TObject*) { FontChanged(); };
    SetControlStyle(ControlStyle() | csParentBackground);
}

void TCustomControl::SetAccessibleButton(bool value)
{
    // The factory reads this when Qt first builds the widget's interface, and Qt then caches that
    // interface, so the mark has to be set before then.
    Widget()->setProperty(kAccessibleButton, value);
}

void TCustomControl::SetAccessibleStatusParts(TAccessibleParts Parts)
{
    // The function is kept and called again for each question about the parts, so whatever it
    // captures must live as long as the control. An empty function means no parts.
    FAccessibleParts = std::move(Parts);
}

// Index counts from 0 among the parts, the same numbering child() uses, so a screen reader can
// fetch the new name of just that part.
void TCustomControl::AccessiblePartChanged(int Index)
{
    if (!FAccessibleParts)
        return;
    QAccessibleEvent event(Widget(), QAccessible::NameChanged);
    event.setChild(Index);
    QAccessible::updateAccessibility(&event);
}

void TCustomControl::ApplyBackground()
{
    QWidget* w = Widget();
    // The host fills the ground only when the control neither paints its whole area nor lets the
    // parent show through. The constructor sets csParentBackground, so a class that wants its
    // colour filled in has to clear that style.
    const bool fill = !(ControlStyle() & (csOpaque | csParentBackground));
    if (fill) {
        QPalette palette = w->palette();
        palette.setColor(QPalette::Window, ToQColor(static_cast<COLORREF>(ColorToRGB(FColor))));
        w->setPalette(palette);
    }
    w->setAutoFillBackground(fill);
}

TCustomControl::~TCustomControl()
{
    MarkDestroying();
    auto& live = LiveControls();
    // Leaves the list before detaching, so the window watcher can no longer pick this control. The
    // widget still exists at this point, as the base class disposes of it afterwards.
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    static_cast<CustomControlWidget*>(Widget())->detach();
}

void TCustomControl::SetParentFont(bool value)
{
    FParentFont = value;
    if (!value)
        return;
    // With a parent of another kind, or none yet, the font stays as it is but the flag remains
    // set, so a later CM_PARENTFONTCHANGED can still bring the parent's font in.
    if (auto* parent = dynamic_cast<TCustomControl*>(Parent())) {
        FFont.Assign(*parent->Font());
        FParentFont = true; // taking the parent's font is not a change of one's own
    }
}

void TCustomControl::SetColor(TColor value)
{
    if (value == FColor)
        return;
    // The colour is stored and the ground updated before the message, so a handler of
    // CM_COLORCHANGED already sees the new state; the repaint request comes last.
    FColor = value;
    ApplyBackground();
    Perform(CM_COLORCHANGED, 0, 0);
    Invalidate();
}

void TCustomControl::SetTabStop(bool value)
{
    FTabStop = value;
    // TabFocus admits the control to the Tab chain but does not let a mouse click focus it; a
    // control that wants focus on a click has to take it itself.
    Widget()->setFocusPolicy(value ? Qt::TabFocus : Qt::NoFocus);
}

bool TCustomControl::CanFocus() const
{
    if (FPopup)
        return false;
    // One hidden or disabled ancestor is enough to refuse the focus. The walk starts at the
    // control itself, and TabStop plays no part in the answer.
    for (const TControl* c = this; c; c = c->Parent())
        if (!c->Visible() || !c->Enabled())
            return false;
    return true;
}

TPoint TCustomControl::ClientToScreen(TPoint p) const
{
    const QPoint g = Widget()->mapToGlobal(QPoint(p.X, p.Y));
    return { g.x(), g.y() };
}

TPoint TCustomControl::ScreenToClient(TPoint p) const
{
    const QPoint c = Widget()->mapFromGlobal(QPoint(p.X, p.Y));
    return { c.x(), c.y() };
}

void TCustomControl::SetEnabled(bool value)
{
    // Setting the same value again sends nothing, so CM_ENABLEDCHANGED stands for a real change.
    // The base class is called first so that handlers read the new state.
    if (value == Enabled())
        return;
    TControl::SetEnabled(value);
    Perform(CM_ENABLEDCHANGED, 0, 0);
}

void TCustomControl::SetVisible(bool value)
{
    if (value == Visible())
        return;
    TControl::SetVisible(value);
    Perform(CM_VISIBLECHANGED, value ? 1 : 0, 0);
}

void TCustomControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    // The sizes before and after are compared, not the requested ones, because the base class
    // keeps to the Constraints: asking for 80 with a width of 100 and a minimum of 100 changes
    // nothing and calls no Resize.
    const int oldWidth = Width();
    const int oldHeight = Height();
    TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    // A hidden widget hears of its new size only when shown; the control must know at once.
    if (!Widget()->isVisible() && (Width() != oldWidth || Height() != oldHeight))
        Resize();
}

void TCustomControl::CaptionChanged()
{
    Perform(CM_TEXTCHANGED, 0, 0);
}

void TCustomControl::FontChanged()
{
    // Changing a control's font makes it the control's own, so it stops following the parent;
    // SetParentFont sets the flag again after copying.
    FParentFont = false;
    Perform(CM_FONTCHANGED, 0, 0);
    // Only direct children are told here. One that follows its parent copies the font, which
    // brings it into its own FontChanged, so the change moves down level by level and stops at a
    // control with its own font.
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* child = dynamic_cast<TCustomControl*>(Controls(i)))
            child->Perform(CM_PARENTFONTCHANGED, 0, 0);
}

void TCustomControl::MakePopup()
{
    FPopup = true;
    QWidget* w = Widget();
    // Without a parent widget it becomes a top-level window. Changing the parent resets the window
    // type, so the flags must be set after this.
    w->setParent(nullptr);
    w->setWindowFlags(
        Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    w->setAttribute(Qt::WA_ShowWithoutActivating);
    w->setFocusPolicy(Qt::NoFocus);
    w->hide();
}

// Runs the message at once, without a queue, and returns what the handler left in Result. The
// message is a local, so the answer can be returned even if handling it freed the control.
LRESULT TCustomControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam)
{
    TMessage message { Msg, WParam, LParam, 0, {} };
    WndProc(message);
    return message.Result;
}

void TCustomControl::HandleMouse(TMessage& Message, TMouseButton Button, bool Down, bool Double)
{
    const int x = LoWordSigned(Message.LParam);
    const int y = HiWordSigned(Message.LParam);
    TShiftState shift = ShiftFromMouseFlags(Message.WParam);
    if (Double) {
        // A double-click press clicks nothing. When the host delivered the second press as a
        // press of its own first, that press has had its MouseDown already.
        if (Button == TMouseButton::mbLeft)
            FClicked = false;
        DblClick();
        // A second press that had no MouseDown yet gets it here, after DblClick and with ssDouble
        // added.
        if (!(Message.WParam & kPressDelivered))
            MouseDown(Button, shift | ssDouble, x, y);
        return;
    }
    if (Down) {
        // Arms the click; the left button's release uses it up, so a release whose press went
        // elsewhere clicks nothing.
        if (Button == TMouseButton::mbLeft)
            FClicked = true;
        // The capture is taken before MouseDown, so that a handler can still give it up or pass it
        // on.
        if (ControlStyle() & csCaptureMouse)
            SetPressCapture(this);
        MouseDown(Button, shift, x, y);
        return;
    }
    // The last button up ends the press's capture.
    if (!(Message.WParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) && GetCaptureControl() == this
        && (ControlStyle() & csCaptureMouse))
        ReleaseCapture();
    if (Button == TMouseButton::mbLeft && FClicked) {
        // Cleared before Click, because the handler may run an event loop of its own, as a dialog
        // does, and the same press must not click twice.
        FClicked = false;
        // The pointer must still be inside: on a control 75 wide, a release at x = 74 clicks and
        // one at x = 75 does not. MouseUp follows in both cases, after the click.
        if ((ControlStyle() & csClickEvents) && x >= 0 && x < ClientWidth() && y >= 0 && y < ClientHeight()) {
            QPointer<QWidget> self(Widget());
            Click();
            if (!self)
                return; // the click freed the control
        }
    }
    MouseUp(Button, shift, x, y);
}

// Translates messages into calls of the control's handlers. Messages without a case leave Result
// as it came, and Perform starts it at 0, which callers take as "not handled".
void TCustomControl::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_LBUTTONDOWN:
        HandleMouse(Message, TMouseButton::mbLeft, true, false);
        break;
    case WM_LBUTTONDBLCLK:
        HandleMouse(Message, TMouseButton::mbLeft, true, true);
        break;
    case WM_LBUTTONUP:
        HandleMouse(Message, TMouseButton::mbLeft, false, false);
        break;
    case WM_RBUTTONDOWN:
        HandleMouse(Message, TMouseButton::mbRight, true, false);
        break;
    case WM_RBUTTONDBLCLK:
        HandleMouse(Message, TMouseButton::mbRight, true, true);
        break;
    case WM_RBUTTONUP:
        HandleMouse(Message, TMouseButton::mbRight, false, false);
        break;
    case WM_MBUTTONDOWN:
        HandleMouse(Message, TMouseButton::mbMiddle, true, false);
        break;
    case WM_MBUTTONDBLCLK:
        HandleMouse(Message, TMouseButton::mbMiddle, true, true);
        break;
    case WM_MBUTTONUP:
        HandleMouse(Message, TMouseButton::mbMiddle, false, false);
        break;
    case WM_MOUSEMOVE:
        MouseMove(
            ShiftFromMouseFlags(Message.WParam), LoWordSigned(Message.LParam), HiWordSigned(Message.LParam));
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP: {
        auto key = static_cast<unsigned short>(Message.WParam);
        TShiftState shift = ShiftFromModifiers(QApplication::keyboardModifiers());
        // Alt counts when either the keyboard or the message reports it, so a message sent by code
        // can carry Alt without the key being down.
        if (Message.LParam & KF_ALTDOWN_LPARAM)
            shift |= ssAlt;
        if (Message.Msg == WM_KEYUP)
            KeyUp(key, shift);
        else
            KeyDown(key, shift);
        // The handlers get the key by reference. The value they leave goes back into the message,
        // and a key set to 0 is answered with 1, meaning it was used up.
        Message.WParam = key;
        Message.Result = key == 0 ? 1 : 0;
        break;
    }
    case WM_CHAR: {
        char ch = static_cast<char>(Message.WParam);
        KeyPress(ch);
        // A character changed by the handler is written back for whoever looks at the message
        // next; unlike a key, it does not alter Result.
        Message.WParam = static_cast<unsigned char>(ch);
        break;
    }
    case CM_ENTER:
        DoEnter();
        break;
    case CM_EXIT:
        DoExit();
        break;
    case CM_DIALOGKEY:
    case CM_DIALOGCHAR:
        // A container hands these on to what it holds.
        Message.Result = Broadcast(this, Message);
        break;
    case CM_PARENTFONTCHANGED:
        // Setting the flag again is what copies the parent's new font; a control with its own font
        // ignores the message.
        if (FParentFont)
            SetParentFont(true);
        break;
    case WM_QUERYUISTATE:
        Message.Result = QueryUIState(this);
        break;
    case WM_CHANGEUISTATE:
    // Both messages change the state kept on the window. For example, WParam 0x00010002 has action
    // 2 (UIS_CLEAR) in its low word and bit 1 (UISF_HIDEFOCUS) in its high word, so a state of 3
    // becomes 2: focus cues show and accelerators stay hidden.
    case WM_UPDATEUISTATE: {
        QWidget* window = Widget()->window();
        unsigned state = window->property(kUIStateProperty).toUInt();
        const unsigned bits = HiWord(Message.WParam) & (UISF_HIDEFOCUS | UISF_HIDEACCEL);
        switch (LoWord(Message.WParam)) {
        case UIS_SET:
            state |= bits;
            break;
        case UIS_CLEAR:
            state &= ~bits;
            break;
        case UIS_INITIALIZE:
            state = bits;
            break;
        // An unknown action leaves the state alone and asks for no repaint.
        default:
            return;
        }
        window->setProperty(kUIStateProperty, state);
        window->update();
        break;
    }
    default:
        break;
    }
}

void TCustomControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnMouseDown)
        OnMouseDown(this, Button, Shift, X, Y);
}

void TCustomControl::MouseMove(TShiftState Shift, int X, int Y)
{
    if (OnMouseMove)
        OnMouseMove(this, Shift, X, Y);
}

void TCustomControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnMouseUp)
        OnMouseUp(this, Button, Shift, X, Y);
}

void TCustomControl::KeyDown(unsigned short& Key, TShiftState Shift)
{
    if (OnKeyDown)
        OnKeyDown(this, Key, Shift);
}

void TCustomControl::KeyUp(unsigned short& Key, TShiftState Shift)
{
    if (OnKeyUp)
        OnKeyUp(this, Key, Shift);
}

void TCustomControl::KeyPress(char& Key)
{
    if (OnKeyPress)
        OnKeyPress(this, Key);
}

void TCustomControl::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

void TCustomControl::DoEnter()
{
    if (OnEnter)
        OnEnter(this);
}

void TCustomControl::DoExit()
{
    if (OnExit)
        OnExit(this);
}

void BroadcastButtonPressed(TControl* Button, int GroupIndex)
{
    // Group 0 stands for no group, and without a parent there are no siblings to tell.
    if (GroupIndex == 0 || !Button || !Button->Parent())
        return;
    // The round includes the button itself, which can recognise itself by LParam. Receivers should
    // leave Result at 0, as a non-zero answer ends the round early.
    TMessage m { CM_BUTTONPRESSED, static_cast<WPARAM>(GroupIndex), reinterpret_cast<LPARAM>(Button), 0, {} };
    Broadcast(Button->Parent(), m);
}

// Hands the message to the direct children that are custom controls, in order, until one answers
// non-zero. Children of other kinds are skipped together with what they hold; BroadcastTree is the
// walk that looks inside those.
LRESULT Broadcast(TControl* Parent, TMessage& Message)
{
    if (!Parent)
        return 0;
    // A handler may add or free controls: walk a snapshot and skip those that went away.
    std::vector<QPointer<QWidget>> children;
    for (int i = 0; i < Parent->ControlCount(); ++i)
        children.emplace_back(Parent->Controls(i)->Widget());
    for (const QPointer<QWidget>& w : children) {
        TCustomControl* c = w ? ControlOf(w) : nullptr;
        if (!c)
            continue;
        c->WndProc(Message);
        if (Message.Result != 0)
            break;
    }
    return Message.Result;
}

namespace {

// Walks depth first and stops at the first non-zero answer. The two lists run in step: the guarded
// widget tells whether entry i still exists, and only then is the raw control pointer beside it
// used.
LRESULT BroadcastTree(TControl* Parent, TMessage& Message)
{
    std::vector<QPointer<QWidget>> children;
    std::vector<TControl*> controls;
    for (int i = 0; i < Parent->ControlCount(); ++i) {
        children.emplace_back(Parent->Controls(i)->Widget());
        controls.push_back(Parent->Controls(i));
    }
    for (size_t i = 0; i < children.size(); ++i) {
        if (!children[i])
            continue;
        if (TCustomControl* c = ControlOf(children[i])) {
            // A custom control hands the message to what it holds itself.
            c->WndProc(Message);
        } else {
            BroadcastTree(controls[i], Message);
        }
        if (Message.Result != 0)
            break;
    }
    return Message.Result;
}

} // namespace

LRESULT BroadcastToWindow(TControl* Control, TMessage& Message)
{
    TControl* top = GetParentForm(Control);
    if (!top)
        return 0;
    // A top control with messages of its own gets first say, and its WndProc decides whether its
    // children hear of it; for any other top control the tree is walked from outside.
    if (auto* c = dynamic_cast<TCustomControl*>(top)) {
        c->WndProc(Message);
        return Message.Result;
    }
    return BroadcastTree(top, Message);
}

// Climbs to the control without a parent, which may be the starting one itself. Nothing checks
// that it is a form, so a control not yet placed in one is returned as its own top.
TControl* GetParentForm(TControl* Control)
{
    if (!Control)
        return nullptr;
    while (Control->Parent())
        Control = Control->Parent();
    return Control;
}

TPoint GetCursorPos()
{
    const QPoint p = QCursor::pos();
    return { p.x(), p.y() };
}

TPoint MessageScreenPos(const TCustomControl* Control, TPoint Client)
{
    const MouseInDispatch& m = CurrentMouse();
    // While the noted event is being handled, the host's own point is used, since the control may
    // have moved meanwhile. If client x 10 lay at screen x 110 and a handler shifts the control by
    // 5, mapping again would give 115 although the event happened at 110.
    if (m.control == Control && m.client.X == Client.X && m.client.Y == Client.Y)
        return m.screen;
    return Control->ClientToScreen(Client);
}

TControl* FindDragTarget(TPoint Pos, bool AllowDisabled)
{
    QWidget* widget = QApplication::widgetAt(QPoint(Pos.X, Pos.Y));
    for (; widget; widget = widget->parentWidget()) {
        // The first custom control found on the way up decides. If it is disabled and that is not
        // allowed, the answer is null and no control behind it is tried.
        if (TCustomControl* c = ControlOf(widget))
            return (AllowDisabled || c->Enabled()) ? c : nullptr;
    }
    return nullptr;
}

TShiftState KeyDataToShiftState(LPARAM KeyData)
{
    // The keyboard's Alt is masked out so that the message's own bit alone decides it; Shift and
    // Ctrl still come from the keyboard.
    TShiftState shift = ShiftFromModifiers(QApplication::keyboardModifiers()) & ~TShiftState(ssAlt);
    if (KeyData & KF_ALTDOWN_LPARAM)
        shift |= ssAlt;
    return shift;
}

unsigned QueryUIState(TControl* Control)
{
    if (!Control)
        return 0;
    // A window on which the property was never set reads as 0, which means no cues are hidden.
    return Control->Widget()->window()->property(kUIStateProperty).toUInt();
}

bool IsAccel(unsigned Char, const std::string& Caption)
{
    const QString caption = QString::fromStdString(Caption);
    // The bound leaves out an ampersand at the very end, which has no character to mark.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] == u'&') {
            ++i; // "&&" is a plain ampersand
            continue;
        }
        // The first single ampersand settles the answer, and both sides are raised to upper case.
        // In "A && &B" the pair is skipped, then 'b' and 'B' both match.
        const QString accel = caption.mid(i + 1, 1).toUpper();
        const QString typed = QString(QChar(static_cast<char16_t>(Char))).toUpper();
        return accel == typed;
    }
    return false;
}

} // namespace plat
