#include "platform/forms/Form.h"

#include "platform/canvas/DeviceContext.h"
#include "platform/canvas/Font.h"
#include "platform/classes/Utf8.h"
#include "platform/forms/Application.h"
#include "platform/forms/CustomControl.h"
#include "platform/forms/FormHook.h"
#include "platform/forms/InputQt.h"
#include "platform/forms/KeyWatch.h"
#include "platform/forms/Mdi.h"
#include "platform/forms/ModalForms.h"
#include "platform/forms/Monitors.h"
#include "platform/forms/StdCtrls.h"
#include "platform/forms/WindowResize.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHideEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPalette>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

namespace plat {

namespace {

// The forms in ShowModal, the innermost last.
std::vector<std::pair<TForm*, TAliveToken>> gModalForms;

TShiftState ShiftFromButtons(Qt::MouseButtons buttons)
{
    TShiftState shift = 0;
    if (buttons & Qt::LeftButton)
        shift |= ssLeft;
    if (buttons & Qt::RightButton)
        shift |= ssRight;
    if (buttons & Qt::MiddleButton)
        shift |= ssMiddle;
    return shift;
}

} // namespace

class FormWidget : public QWidget {
public:
    explicit FormWidget(TForm* form)
        : QWidget(nullptr)
        , form_(form)
    {
    }
    bool busy() const { return depth_ > 0; }
    void detach() { form_ = nullptr; }

    void setVisible(bool visible) override
    {
        // The window manager minimizes a form's tool windows with it, and Qt keeps that state
        // past a hide: shown again so, the window manager would minimize the form (and its
        // dialogs) with it once more.
        if (visible && isToolWindowOfAForm() && (windowState() & Qt::WindowMinimized))
            setWindowState(windowState() & ~Qt::WindowMinimized);
        // A tool window given to the window manager before its form's window cannot be tied to
        // it there: the window manager stacks it as a window of its own, and the form, coming
        // after it, covers it for good. Such a window waits until its form's window is there.
        if (visible && !isVisible() && waitsForOwner()) {
            held_ = true;
            return;
        }
        held_ = false;
        const bool mapped = windowHandle() && windowHandle()->isVisible();
        QWidget::setVisible(visible);
        if (visible && !mapped)
            showHeldToolWindows();
    }

protected:
    bool event(QEvent* event) override
    {
        // A widget whose form is gone only waits for its deferred deletion, which must reach it.
        if (!form_ && event->type() == QEvent::DeferredDelete)
            return QWidget::event(event);
        // A handler may free the form; the handlers below then find it detached.
        ++depth_;
        const bool result = form_ ? QWidget::event(event) : false;
        --depth_;
        return result;
    }
    void closeEvent(QCloseEvent* event) override
    {
        // The form decides and hides itself; Qt must not close behind its back.
        event->ignore();
        form_->HandleCloseRequest();
    }
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        if (!event->spontaneous())
            form_->DoShow();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        const int key = event->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && form_->ClickDialogButton(true))
            return;
        if (key == Qt::Key_Escape && form_->ClickDialogButton(false))
            return;
        QWidget::keyPressEvent(event);
    }
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        // An MDI child shares its frame's window: its frame tells it when it becomes the active child.
        if (event->type() == QEvent::ActivationChange && !form_->FMdiFrame)
            form_->ActivationChanged(isActiveWindow());
        else if (event->type() == QEvent::WindowStateChange)
            form_->RunNotifyHooks(&TFormHook::AfterWindowStateChange);
    }
    void moveEvent(QMoveEvent* event) override
    {
        QWidget::moveEvent(event);
        form_->BoundsMayHaveChanged();
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        form_->BoundsMayHaveChanged();
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        QWidget::mousePressEvent(event);
        const TMouseButton button = event->button() == Qt::RightButton ? TMouseButton::mbRight
            : event->button() == Qt::MiddleButton                      ? TMouseButton::mbMiddle
                                                                       : TMouseButton::mbLeft;
        const TShiftState shift = ShiftFromModifiers(event->modifiers()) | ShiftFromButtons(event->buttons());
        const QPoint p = event->position().toPoint();
        form_->RunHooks(false, [&](TFormHook& h) {
            if (h.AfterMouseDown)
                HandleHookException([&] {
                    const TMouseEvent handler = h.AfterMouseDown;
                    handler(form_, button, shift, p.x(), p.y());
                });
        });
    }
    void hideEvent(QHideEvent* event) override
    {
        QWidget::hideEvent(event);
        if (!event->spontaneous())
            form_->DoHide();
    }

private:
    bool isToolWindowOfAForm() const { return form_ && form_->FPopupParent && isWindow() && parentWidget(); }
    bool waitsForOwner() const
    {
        if (!isToolWindowOfAForm())
            return false;
        const QWindow* owner = parentWidget()->window()->windowHandle();
        return !owner || !owner->isVisible();
    }
    void showHeldToolWindows()
    {
        std::vector<QPointer<FormWidget>> held;
        for (QObject* child : children())
            if (auto* w = dynamic_cast<FormWidget*>(child); w && w->held_)
                held.emplace_back(w);
        // Each may free the others as it shows.
        for (const QPointer<FormWidget>& w : held)
            if (w && w->held_)
                w->setVisible(true);
    }

    TForm* form_;
    int depth_ = 0;
    bool held_ = false;
};

namespace {

// Offers every wheel turn to the hooks of the form it happens in, before any control sees it.
class WheelHookFilter : public QObject {
public:
    explicit WheelHookFilter(QObject* app)
        : QObject(app)
    {
        app->installEventFilter(this);
    }
    bool eventFilter(QObject* target, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel || !target->isWidgetType())
            return false;
        auto* wheel = static_cast<QWheelEvent*>(event);
        // The host hands an unwanted turn on to each parent in turn: offer it once.
        const Key key { wheel->timestamp(), wheel->globalPosition().toPoint(), wheel->angleDelta() };
        if (key == last_)
            return false;
        last_ = key;
        auto* form = dynamic_cast<TForm*>(TControl::FromWidget(static_cast<QWidget*>(target)->window()));
        return form && form->OfferWheel(wheel);
    }

private:
    struct Key {
        quint64 time = 0;
        QPoint at;
        QPoint delta;
        bool operator==(const Key&) const = default;
    };
    Key last_ { ~quint64(0), {}, {} };
};

} // namespace

bool TForm::OfferWheel(QWheelEvent* wheel)
{
    if (FHooks.empty())
        return false;
    bool handled = false;
    const int delta = wheel->angleDelta().y() != 0 ? wheel->angleDelta().y() : wheel->angleDelta().x();
    const QPoint at = wheel->globalPosition().toPoint();
    const TShiftState shift = ShiftFromModifiers(wheel->modifiers()) | ShiftFromButtons(wheel->buttons());
    RunHooks(true, [&](TFormHook& h) {
        if (h.BeforeMouseWheel && !handled)
            HandleHookException([&] {
                const TMouseWheelEvent handler = h.BeforeMouseWheel;
                handler(this, shift, delta, TPoint { at.x(), at.y() }, handled);
            });
    });
    return handled;
}

TForm::TForm(TComponent* AOwner)
    : TControl(AOwner, new FormWidget(this))
{
    // One filter for each application object, which frees it.
    static QPointer<WheelHookFilter> wheelFilter;
    if (!wheelFilter && qApp)
        wheelFilter = new WheelHookFilter(qApp);
    EnsureKeyWatchFilter(); // Alt alone asks the form for its menu
    WatchFormHitTests();
    FPixelsPerInch = MonitorOfControl(this).PixelsPerInch;
    SetVisible(false);
    FHandle = AllocateHWnd([this](TMessage& m) { WndProc(m); });
}

TForm::~TForm()
{
    // What its parts do while they go sees the form going (no events for a form being torn down).
    MarkDestroying();
    if (FMdiFrame)
        FMdiFrame->Remove(*this);
    FMdi.reset(); // its children leave it first, whole, and without notices
    auto* widget = static_cast<FormWidget*>(Widget());
    if (widget->busy())
        DeferWidgetDelete();
    widget->detach();
    DeallocateHWnd(FHandle);
    FHandle = 0;
    // Owned components go while the form is whole; hooks that outlive it see no form any more.
    DestroyComponents();
    for (TFormHook* hook : FHooks)
        hook->FForm = nullptr;
    FHooks.clear();
}

template <class Fn> void TForm::RunHooks(bool latestFirst, Fn fn)
{
    std::vector<TFormHook*> hooks = FHooks;
    if (latestFirst)
        std::reverse(hooks.begin(), hooks.end());
    // A handler may free the form, or unhook another hook. Once the form's destruction has begun its
    // token is dead already, and the destroy hooks still run.
    const TAliveToken alive = AliveToken();
    const bool watch = alive.Alive();
    for (TFormHook* hook : hooks) {
        if (watch && !alive)
            return;
        if (std::find(FHooks.begin(), FHooks.end(), hook) != FHooks.end())
            fn(*hook);
    }
}

void TForm::RunNotifyHooks(TNotifyEvent TFormHook::*event)
{
    RunHooks(false, [&](TFormHook& h) {
        if (h.*event)
            HandleHookException([&] {
                const TNotifyEvent handler = h.*event;
                handler(this);
            });
    });
}

void TForm::ActivationChanged(bool active)
{
    if (active == FActive)
        return;
    FActive = active;
    if (active)
        DoActivate();
    else
        DoDeactivate();
}

void TForm::DoActivate()
{
    if (OnActivate)
        HandleHookException([this] {
            const TNotifyEvent handler = OnActivate;
            handler(this);
        });
}

void TForm::DoDeactivate()
{
    if (OnDeactivate)
        HandleHookException([this] {
            const TNotifyEvent handler = OnDeactivate;
            handler(this);
        });
}

void TForm::BoundsMayHaveChanged()
{
    const QRect g = Widget()->geometry();
    const TRect now = Bounds(g.x(), g.y(), g.width(), g.height());
    if (now == FLastBounds)
        return;
    FLastBounds = now;
    RunNotifyHooks(&TFormHook::AfterBoundsChange);
}

void TForm::ChangeScale(int M, int D)
{
    if (M == D || D == 0)
        return;
    TControl::ChangeScale(M, D);
    FPixelsPerInch = MulDiv(FPixelsPerInch, M, D);
}

void TForm::SetFormStyle(TFormStyle value)
{
    if (value == FFormStyle)
        return;
    ChangeMdiStyle(value);
    ApplyWindowFlags();
}

void TForm::AfterConstruction()
{
    if (OnCreate)
        HandleHookException([this] { OnCreate(this); });
}

void TForm::BeforeDestruction()
{
    if (FDestroyFired)
        return;
    FDestroyFired = true;
    TControl::BeforeDestruction();
    RunHooks(true, [this](TFormHook& h) {
        if (h.BeforeDestroy)
            HandleHookException([&] {
                const TNotifyEvent handler = h.BeforeDestroy;
                handler(this);
            });
    });
    if (OnDestroy)
        HandleHookException([this] { OnDestroy(this); });
}

bool TForm::CloseQuery()
{
    bool canClose = true;
    const TAliveToken alive = AliveToken();
    if (OnCloseQuery) {
        const TCloseQueryEvent handler = OnCloseQuery; // the handler may free the form
        handler(this, canClose);
        if (!alive)
            return false;
    }
    RunHooks(false, [&](TFormHook& h) {
        if (h.AfterCloseQuery) {
            const auto handler = h.AfterCloseQuery;
            handler(this, canClose);
        }
    });
    return canClose;
}

void TForm::Close()
{
    // A close request queued behind the one that ended the program (a second delete message from
    // the window manager, a termination signal) would run OnClose again on a form already done.
    if (FClosing || FMainFormClosed)
        return;
    // Any handler below, and caFree itself, may free the form: the flag is put back only on a
    // form that is still there.
    struct TClosingEnd {
        TForm& Form;
        TAliveToken Alive;
        ~TClosingEnd()
        {
            if (Alive)
                Form.FClosing = false;
        }
    };
    FClosing = true;
    const TClosingEnd closingEnd { *this, AliveToken() };

    if (!CloseQuery() || !closingEnd.Alive)
        return;
    // An MDI child stays in its frame: closing minimizes it there, unless it cannot be minimized.
    TCloseAction action = TCloseAction::caHide;
    if (FFormStyle == TFormStyle::fsMDIChild)
        action = FBorderIcons.biMinimize ? TCloseAction::caMinimize : TCloseAction::caNone;
    if (OnClose) {
        const TCloseEvent handler = OnClose;
        handler(this, action);
        if (!closingEnd.Alive)
            return;
    }
    RunHooks(false, [&](TFormHook& h) {
        if (h.AfterClose) {
            const auto handler = h.AfterClose;
            handler(this, action);
        }
    });
    if (!closingEnd.Alive || action == TCloseAction::caNone)
        return;
    if (FModal) {
        // A modal form ends its loop instead of hiding behind it.
        if (FModalResult == mrNone)
            FModalResult = mrCancel;
        return;
    }
    if (Application && Application->MainForm() == this) {
        FMainFormClosed = true;
        Hide();
        Application->Terminate();
        return;
    }
    switch (action) {
    case TCloseAction::caMinimize:
        SetWindowState(TWindowState::wsMinimized);
        break;
    case TCloseAction::caFree:
        Hide();
        Free(this);
        break;
    default:
        Hide();
        break;
    }
}

bool TForm::HandleCloseRequest()
{
    HandleHookException([this] { Close(); });
    return !Visible();
}

TWindowState TForm::WindowState() const
{
    const Qt::WindowStates s = FrameWidget()->windowState();
    if (s & Qt::WindowMinimized)
        return TWindowState::wsMinimized;
    if (s & Qt::WindowMaximized)
        return TWindowState::wsMaximized;
    return TWindowState::wsNormal;
}

void TForm::SetWindowState(TWindowState state)
{
    QWidget* frame = FrameWidget();
    const Qt::WindowStates old = frame->windowState();
    Qt::WindowStates s = old & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (state == TWindowState::wsMinimized)
        s |= Qt::WindowMinimized | (old & Qt::WindowMaximized);
    else if (state == TWindowState::wsMaximized)
        s |= Qt::WindowMaximized;
    frame->setWindowState(s);
}

bool TForm::RestoresMaximized() const
{
    // Qt keeps the maximized flag beside the minimized one while a maximized window is minimized.
    return FrameWidget()->windowState().testFlag(Qt::WindowMaximized);
}

TRect TForm::RestoredBounds() const
{
    // An MDI child's widget is no window: it has no normal geometry of its own, only its bounds.
    const QRect normal = Widget()->normalGeometry();
    const QRect r = normal.isValid() ? normal : Widget()->geometry();
    return Bounds(r.x(), r.y(), r.width(), r.height());
}

void TForm::SetBorderStyle(TFormBorderStyle style)
{
    FBorderStyle = style;
    ApplyWindowFlags();
}

void TForm::SetBorderIcons(const TBorderIcons& icons)
{
    FBorderIcons = icons;
    ApplyWindowFlags();
}

void TForm::SetPopupParent(TForm* Value)
{
    if (Value == FPopupParent || Value == this)
        return;
    if (FPopupParent)
        RemoveFreeNotification(FPopupParent);
    FPopupParent = Value;
    if (FPopupParent)
        FreeNotification(FPopupParent);
    ApplyWindowFlags();
}

void TForm::ApplyWindowFlags()
{
    if (ApplySubWindowFlags())
        return;
    if (FPopupWindow) {
        const bool shown = Widget()->isVisible();
        Widget()->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        if (shown)
            Widget()->show();
        return;
    }
    Qt::WindowFlags flags = Qt::Window;
    switch (FBorderStyle) {
    case TFormBorderStyle::bsNone:
        flags |= Qt::FramelessWindowHint;
        break;
    case TFormBorderStyle::bsDialog:
        flags = Qt::Dialog;
        break;
    case TFormBorderStyle::bsToolWindow:
    case TFormBorderStyle::bsSizeToolWin:
        flags = Qt::Tool;
        break;
    default:
        break;
    }
    // A modal form cannot be minimized (nothing would bring it back while it holds the program),
    // nor a fixed-size one maximized.
    TBorderIcons icons = FBorderIcons;
    if (FModal) {
        icons.biMinimize = false;
        if (FBorderStyle != TFormBorderStyle::bsSizeable && FBorderStyle != TFormBorderStyle::bsSizeToolWin)
            icons.biMaximize = false;
    }
    if (FBorderStyle != TFormBorderStyle::bsNone && !(icons == TBorderIcons {}))
        flags |= BorderIconHints(icons);
    if (FFormStyle == TFormStyle::fsStayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    QWidget* window = Widget();
    const bool shown = window->isVisible();
    if (Parent()) {
        window->setWindowFlags(flags);
    } else {
        // A Qt parent makes the window transient for the form's: Qt gives a tool window with one
        // to the window manager as a utility window that belongs to it. It never takes the focus,
        // so the window switcher passes it by and the form keeps the keyboard (Alt+F4 included).
        QWidget* owner = FPopupParent ? FPopupParent->Widget()->window() : nullptr;
        if (owner)
            flags = (flags & ~Qt::WindowType_Mask) | Qt::Tool | Qt::WindowDoesNotAcceptFocus;
        if (window->parentWidget() != owner) {
            const QRect geometry = window->geometry();
            window->setParent(owner, flags);
            window->setGeometry(geometry);
        } else {
            window->setWindowFlags(flags);
        }
    }
    if (shown)
        window->show();
}

void TForm::SetAlphaBlend(bool value)
{
    FAlphaBlend = value;
    Widget()->setWindowOpacity(value ? FAlphaBlendValue / 255.0 : 1.0);
}

void TForm::SetAlphaBlendValue(int value)
{
    FAlphaBlendValue = std::clamp(value, 0, 255);
    if (FAlphaBlend)
        Widget()->setWindowOpacity(FAlphaBlendValue / 255.0);
}

bool TForm::HintsWhenInactive() const
{
    return Widget()->testAttribute(Qt::WA_AlwaysShowToolTips);
}

void TForm::SetHintsWhenInactive(bool value)
{
    Widget()->setAttribute(Qt::WA_AlwaysShowToolTips, value);
}

void TForm::SetColor(TColor value)
{
    TControl::SetColor(value);
    // Its boxes take the base colour of the scheme its colour is drawn with: the standard scheme's
    // on a fixed light colour (TControl::SetColor), else the desktop's.
    QPalette palette = Widget()->palette();
    const QColor color = palette.color(QPalette::Window);
    const bool light = value != clDefault && value != clNone
        && 0.299 * color.red() + 0.587 * color.green() + 0.114 * color.blue() >= 128;
    palette.setColor(QPalette::Base,
        light ? ToQColor(static_cast<COLORREF>(ColorToRGB(clWindow)))
              : QApplication::palette().color(QPalette::Base));
    Widget()->setPalette(palette);
}

namespace {

// A modal form the user cannot resize is given to the window manager with its size as its least
// and greatest: the window manager then offers neither a resize nor a maximize.
bool FixedForWindowManager(const TForm& Form)
{
    return Form.Modal() && !Form.Parent() && Form.BorderStyle() != TFormBorderStyle::bsSizeable
        && Form.BorderStyle() != TFormBorderStyle::bsSizeToolWin;
}

// Qt holds a window to its least and greatest sizes: they let go for the program's own change,
// which keeps to the form's Constraints.
void ResizeFixed(TForm& Form, const std::function<void()>& Resize)
{
    if (!FixedForWindowManager(Form)) {
        Resize();
        return;
    }
    QWidget* window = Form.Widget();
    window->setMinimumSize(0, 0);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    Resize();
    window->setFixedSize(window->size());
}

} // namespace

void TForm::SetClientSize(int width, int height)
{
    ResizeFixed(
        *this, [&] { Widget()->resize(Constraints().ClampWidth(width), Constraints().ClampHeight(height)); });
}

void TForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    ResizeFixed(*this, [&] { TControl::SetBounds(ALeft, ATop, AWidth, AHeight); });
}

namespace {

// The menu key goes to the controls that take menu events (csMenuEvents), depth first, until one
// answers; any of them may free the others.
LRESULT OfferMenuKey(TControl* Parent, const TMessage& Message)
{
    std::vector<std::pair<TControl*, TAliveToken>> children;
    for (int i = 0; i < Parent->ControlCount(); ++i)
        children.emplace_back(Parent->Controls(i), Parent->Controls(i)->AliveToken());
    for (const auto& [child, alive] : children) {
        if (!alive)
            continue;
        if (auto* custom = dynamic_cast<TCustomControl*>(child);
            custom && (custom->ControlStyle() & csMenuEvents))
            if (const LRESULT result = custom->Perform(Message.Msg, Message.WParam, Message.LParam))
                return result;
        if (alive)
            if (const LRESULT result = OfferMenuKey(child, Message))
                return result;
    }
    return 0;
}

} // namespace

void TForm::WndProc(TMessage& Message)
{
    auto it = FMessageHandlers.find(Message.Msg);
    if (it != FMessageHandlers.end() && it->second) {
        it->second(Message);
        return;
    }
    if (Message.Msg == WM_CLOSE) {
        Close();
        return;
    }
    if (Message.Msg == WM_SYSCOMMAND && (Message.WParam & 0xFFF0) == SC_KEYMENU) {
        Message.Result = OfferMenuKey(this, Message);
        return;
    }
    if (Message.Msg == WM_SYSCOMMAND && SystemCommand(Message.WParam))
        return;
    DefaultHandler(Message);
}

void TForm::SetMessageHandler(UINT msg, TWndMethod handler)
{
    if (handler)
        FMessageHandlers[msg] = std::move(handler);
    else
        FMessageHandlers.erase(msg);
}

LRESULT TForm::Perform(UINT msg, WPARAM wParam, LPARAM lParam)
{
    TMessage message { msg, wParam, lParam, 0, {} };
    WndProc(message);
    return message.Result;
}

void TForm::CaptionChanged()
{
    // A title is one line: a control character would show as a box (or cut it short).
    Widget()->setWindowTitle(QString::fromStdString(SingleLineText(Caption())));
}

void TForm::DoShow()
{
    RunHooks(true, [this](TFormHook& h) {
        if (h.BeforeShow)
            HandleHookException([&] {
                const TNotifyEvent handler = h.BeforeShow;
                handler(this);
            });
    });
    if (OnShow)
        HandleHookException([this] { OnShow(this); });
}

void TForm::DoHide()
{
    const TAliveToken alive = AliveToken();
    if (OnHide)
        HandleHookException([this] {
            const TNotifyEvent handler = OnHide;
            handler(this);
        });
    if (alive)
        RunNotifyHooks(&TFormHook::AfterHide);
}

namespace {

// The window a modal form belongs to: its owning form's, else the one active as it opens; a tool
// window stands for the window it belongs to.
QWidget* ModalOwnerWindow(const TForm& Form)
{
    QWidget* owner = nullptr;
    for (const TComponent* c = Form.Owner(); c && !owner; c = c->Owner())
        if (const auto* form = dynamic_cast<const TForm*>(c))
            owner = form->Widget()->window();
    if (!owner)
        owner = QApplication::activeWindow();
    while (owner && owner->windowType() == Qt::Tool && owner->parentWidget())
        owner = owner->parentWidget()->window();
    return owner == Form.Widget()->window() ? nullptr : owner;
}

// A window manager may minimize a modal window all the same: another window of the program taking
// the activation brings it back, since nothing else can be used meanwhile.
void BringBackMinimized(QWidget* Window, const QWindow* Focus)
{
    if (!Focus || Focus == Window->windowHandle() || !Window->isMinimized())
        return;
    Window->setWindowState(Window->windowState() & ~Qt::WindowMinimized);
    Window->show();
    Window->raise();
    Window->activateWindow();
}

} // namespace

int TForm::ShowModal()
{
    FModal = true;
    FModalResult = mrNone;
    QWidget* window = Widget();
    ApplyWindowFlags();
    window->setWindowModality(Qt::ApplicationModal);
    if (QWidget* owner = ModalOwnerWindow(*this); owner && owner->windowHandle() && !Parent()) {
        window->winId(); // its window, to be given its owner before it maps
        window->windowHandle()->setTransientParent(owner->windowHandle());
    }
    if (Position == TPosition::poScreenCenter || Position == TPosition::poDesktopCenter) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            SetBounds(area.x() + (area.width() - Width()) / 2, area.y() + (area.height() - Height()) / 2,
                Width(), Height());
        }
    }
    if (FixedForWindowManager(*this))
        Widget()->setFixedSize(Widget()->size());
    const TAliveToken alive = AliveToken();
    gModalForms.emplace_back(this, alive);
    struct TModalEnd {
        TForm* Form;
        ~TModalEnd()
        {
            std::erase_if(gModalForms, [this](const auto& f) { return f.first == Form || !f.second; });
        }
    } modalEnd { this };
    Show();
    QEventLoop loop;
    // Watched in whatever loop runs meanwhile (a handler's own wait included).
    const QMetaObject::Connection comeBack = QObject::connect(qApp, &QGuiApplication::focusWindowChanged,
        window, [window](QWindow* Focus) { BringBackMinimized(window, Focus); });
    // A program told to end (its main form closed) leaves the loop too.
    while (alive && FModalResult == mrNone && Visible() && !(Application && Application->Terminated()))
        loop.processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
    QObject::disconnect(comeBack);
    if (!alive)
        return mrCancel; // freed while shown
    FModal = false;
    const int result = FModalResult == mrNone ? mrCancel : FModalResult;
    Hide();
    window->setWindowModality(Qt::NonModal);
    ApplyWindowFlags();
    ApplyConstraints();
    return result;
}

std::vector<TForm*> ModalForms()
{
    std::vector<TForm*> forms;
    for (const auto& [form, alive] : gModalForms)
        if (alive)
            forms.push_back(form);
    return forms;
}

bool TForm::ClickDialogButton(bool isDefault)
{
    std::vector<TControl*> pending { this };
    while (!pending.empty()) {
        TControl* control = pending.back();
        pending.pop_back();
        auto* button = dynamic_cast<TButton*>(control);
        if (button && (isDefault ? button->Default() : button->Cancel()) && button->Showing()
            && button->Enabled()) {
            button->Click();
            return true;
        }
        for (int i = 0; i < control->ControlCount(); ++i)
            pending.push_back(control->Controls(i));
    }
    return false;
}

} // namespace plat
