#include "platform/forms/PopupForm.h"

#include "platform/forms/Application.h"
#include "platform/forms/CustomControl.h"
#include "platform/forms/KeyWatch.h"
#include "platform/forms/Monitors.h"

#include <QApplication>
#include <QCursor>
#include <QMetaObject>
#include <QMouseEvent>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <set>

namespace plat {

using namespace std::chrono_literals;

namespace {

constexpr int kGripSize = 9;

struct OpenPopup {
    TPopupForm* popup;
    TAliveToken alive;
};

std::vector<OpenPopup>& OpenList()
{
    static std::vector<OpenPopup> list;
    return list;
}

// A popup its loss of the activation closed while the pointer lay on its opener: the press that
// moved the activation may reach the program only after the popup hid, and must not open it again.
struct ClosedOverOpener {
    TPopupForm* popup = nullptr;
    TAliveToken alive;
    std::chrono::steady_clock::time_point until;
};

ClosedOverOpener& RecentClose()
{
    static ClosedOverOpener recent;
    return recent;
}

// How long the press behind a lost activation may take to arrive.
constexpr std::chrono::milliseconds kPressLag { 1500 };

// The buttons the program saw go down and not yet up, and when the last went down.
struct Presses {
    Qt::MouseButtons down;
    std::chrono::steady_clock::time_point last;
};

Presses& SeenPresses()
{
    static Presses presses;
    return presses;
}

// When the program last saw a key go down: a key the program handles (Escape in a popup that
// gives the focus back to its form) moves the activation too, and no press is on its way then.
std::chrono::steady_clock::time_point& LastKeyPress()
{
    static std::chrono::steady_clock::time_point last;
    return last;
}

// How long the activation change a key asked for may take to arrive.
constexpr std::chrono::milliseconds kKeyLag { 500 };

// How long the window manager may go on moving the activation a level that a key closed had.
constexpr std::chrono::milliseconds kHandBackLag { 1500 };

// A press the program is handling now: the popup it opens was opened by a press.
bool PressUnderWay()
{
    const Presses& p = SeenPresses();
    return p.down != Qt::NoButton && std::chrono::steady_clock::now() < p.last + kPressLag;
}

// The form of the top-level window a mouse event's window target stands for.
TControl* FormOfWindow(QObject* target)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (static_cast<QObject*>(w->windowHandle()) == target)
            for (QWidget* x = w; x; x = x->parentWidget())
                if (TControl* c = TControl::FromWidget(x))
                    return c;
    return nullptr;
}

// Sees each press where the window system hands it to a window, before any widget does. A press
// a popup took goes no further, nor does its release.
class PopupPressFilter : public QObject {
public:
    explicit PopupPressFilter(QObject* app)
        : QObject(app)
    {
        app->installEventFilter(this);
    }
    bool eventFilter(QObject* target, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::KeyPress && target->isWindowType())
            LastKeyPress() = std::chrono::steady_clock::now();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick
            && type != QEvent::MouseButtonRelease)
            return false;
        if (!target->isWindowType())
            return false;
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        if (type == QEvent::MouseButtonRelease) {
            SeenPresses().down &= ~mouse->button();
            const bool taken = (FTaken & mouse->button()) != 0;
            FTaken &= ~mouse->button();
            return taken;
        }
        SeenPresses().down |= mouse->button();
        SeenPresses().last = std::chrono::steady_clock::now();
        // The second press of a double click comes as a press and then a double click: a taken
        // press takes its double click too, which would otherwise open the popup again.
        if (type == QEvent::MouseButtonDblClick && (FTaken & mouse->button()))
            return true;
        // An open menu of Qt's has the pointer: its presses are its own.
        if (QApplication::activePopupWidget())
            return false;
        const QPoint g = mouse->globalPosition().toPoint();
        bool taken = false;
        HandleHookException([&] { taken = TPopupForm::PressAt(FormOfWindow(target), { g.x(), g.y() }); });
        if (taken)
            FTaken |= mouse->button();
        return taken;
    }

private:
    Qt::MouseButtons FTaken;
};

void EnsurePressFilter()
{
    static PopupPressFilter* filter = nullptr;
    if (!filter && qApp)
        filter = new PopupPressFilter(qApp);
}

// Whether Start (or a control or component above it, by parent, owner or a popup's opener) is
// Target.
bool Reaches(const TComponent* Start, const TComponent* Target)
{
    std::vector<const TComponent*> todo { Start };
    std::set<const TComponent*> seen;
    while (!todo.empty()) {
        const TComponent* c = todo.back();
        todo.pop_back();
        if (!c || !seen.insert(c).second)
            continue;
        if (c == Target)
            return true;
        if (const auto* control = dynamic_cast<const TControl*>(c))
            todo.push_back(control->Parent());
        if (const auto* popup = dynamic_cast<const TPopupForm*>(c))
            todo.push_back(popup->Opener());
        todo.push_back(c->Owner());
    }
    return false;
}

} // namespace

TPopupForm::TPopupForm(TComponent* AOwner)
    : TForm(AOwner)
{
    SetBorderStyle(TFormBorderStyle::bsNone);
    SetPopupWindow(true);
    // Seeing presses from the start: the one that opens the first popup counts.
    EnsurePressFilter();
}

TPopupForm::~TPopupForm()
{
    Forget();
}

void TPopupForm::SetParent(TControl* AParent)
{
    const QRect geometry = Widget()->geometry();
    TForm::SetParent(AParent);
    // In the control's list, but a window of its own over the control's window.
    ApplyWindowFlags();
    Widget()->setGeometry(geometry);
}

void TPopupForm::SetOpener(TControl* Opener, const TRect& Area, bool OpenerDecides)
{
    FOpener = Opener;
    FOpenerAlive = Opener ? Opener->AliveToken() : TAliveToken();
    FOpenerArea = Area;
    FOpenerDecides = OpenerDecides;
}

TControl* TPopupForm::Opener() const
{
    return FOpenerAlive ? FOpener : nullptr;
}

bool TPopupForm::OnOpener(TPoint Screen) const
{
    const TControl* opener = Opener();
    if (!opener || !opener->Showing())
        return false;
    const TRect area = FOpenerArea.IsEmpty() ? Rect(0, 0, opener->Width(), opener->Height()) : FOpenerArea;
    const TPoint at = ScreenPoint(opener, { area.Left, area.Top });
    return Rect(at.X, at.Y, at.X + area.Width(), at.Y + area.Height()).Contains(Screen.X, Screen.Y);
}

bool TPopupForm::HeldBy(const TPopupForm* Popup) const
{
    if (Popup == this)
        return false;
    return Reaches(Opener(), Popup) || Reaches(Parent(), Popup) || Reaches(Owner(), Popup);
}

std::vector<TPopupForm*> TPopupForm::OpenPopups()
{
    std::vector<TPopupForm*> out;
    for (const OpenPopup& o : OpenList())
        if (o.alive && o.popup->Visible())
            out.push_back(o.popup);
    return out;
}

TPopupForm* TPopupForm::ParentPopup() const
{
    const std::vector<TPopupForm*> open = OpenPopups();
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if (*it != this && HeldBy(*it))
            return *it;
    return nullptr;
}

bool TPopupForm::HasOpenChild() const
{
    for (TPopupForm* p : OpenPopups())
        if (p != this && p->HeldBy(this))
            return true;
    return false;
}

TPopupForm* TPopupForm::ChainOf(const TControl* C)
{
    TPopupForm* outermost = nullptr;
    for (TPopupForm* p : OpenPopups())
        if (!outermost && (C == p || Reaches(C, p)))
            outermost = p;
    return outermost;
}

void TPopupForm::ShowPopup(int X, int Y)
{
    EnsurePressFilter();
    // A second popup of a chain replaces the first: only its ancestors stay.
    for (TPopupForm* p : OpenPopups())
        if (p != this && !HeldBy(p) && p->Visible()) {
            const TAliveToken alive = AliveToken();
            p->ClosePopup();
            if (!alive)
                return;
        }
    PlaceWithin(X, Y);
    if (std::none_of(
            OpenList().begin(), OpenList().end(), [this](const OpenPopup& o) { return o.popup == this; }))
        OpenList().push_back({ this, AliveToken() });
    if (!FKeyWatch)
        // Watched for the whole program: a window manager may keep the activation from the popup,
        // when its keys still reach the form below.
        FKeyWatch = std::make_unique<TKeyWatch>([this](const TKeyWatchInfo& Info, bool& Handled) {
            if (Info.Down && Info.Key == VK_ESCAPE)
                EscapeKey(Info.Window, Handled);
        });
    FOpenedByPress = PressUnderWay();
    FShownAt = std::chrono::steady_clock::now();
    FHandedBackAt = {};
    const TAliveToken alive = AliveToken();
    Show();
    if (!alive)
        return;
    // Asked for: a window manager need not hand a tool window the activation by itself.
    if (Visible() && !Active())
        SetFocus();
}

void TPopupForm::EscapeKey(TControl* Window, bool& Handled)
{
    // Not an open menu's own key (no form), and the innermost popup's alone.
    if (!Visible() || !Window || HasOpenChild())
        return;
    bool ours = false;
    for (const TPopupForm* p = this; p && !ours; p = p->ParentPopup())
        ours = Window == p;
    // Sent to a popup of its own that has just closed (the window system may keep the focus
    // there a while): the next level's key.
    if (const auto* closed = dynamic_cast<const TPopupForm*>(Window);
        !ours && closed && closed != this && !closed->Visible() && closed->HeldBy(this))
        ours = true;
    if ((!ours && !IsFormBelow(Window)) || !EscapeCloses())
        return;
    Handled = true;
    // One level a key: the popup below takes the keyboard back for the next Escape.
    TPopupForm* parent = ParentPopup();
    const TAliveToken parentAlive = parent ? parent->AliveToken() : TAliveToken();
    ClosePopup();
    if (parentAlive && parent->Visible()) {
        parent->FHandedBackAt = std::chrono::steady_clock::now();
        parent->SetFocus();
    }
}

bool TPopupForm::IsFormBelow(const TControl* Window) const
{
    // The form may keep the activation (a floating toolbar's passes its keys to the form it is a
    // tool window of).
    const TPopupForm* outermost = this;
    for (const TPopupForm* p = ParentPopup(); p; p = p->ParentPopup())
        outermost = p;
    TControl* below = outermost->Opener() ? outermost->Opener() : outermost->Parent();
    TControl* form = below ? GetParentForm(below) : nullptr;
    const auto* tool = dynamic_cast<const TForm*>(form);
    return Window && form
        && (Window == form || (tool && tool->PopupParent() && Window == tool->PopupParent()));
}

bool TPopupForm::KeepsKeyboardHandedBack()
{
    // Escape closed the level above and asked the window manager to activate this one; the
    // activation the closed level had may still be on its way to the form below (the window
    // manager's own choice once a window unmaps), after this one took it.
    const auto lag = FHandedBackAt + kHandBackLag;
    if (FHandedBackAt == std::chrono::steady_clock::time_point {} || FDeactivatedAt < FHandedBackAt
        || FDeactivatedAt > lag)
        return false;
    QWidget* active = QApplication::activeWindow();
    if (!active) {
        // Between two windows: decided once the lag is over.
        const auto now = std::chrono::steady_clock::now();
        if (now >= lag)
            return false;
        const TAliveToken alive = AliveToken();
        QTimer::singleShot(
            std::chrono::duration_cast<std::chrono::milliseconds>(lag - now) + 1ms, Widget(), [this, alive] {
                if (alive)
                    HandleHookException([this] { DeferredHide(); });
            });
        return true;
    }
    if (!IsFormBelow(TControl::FromWidget(active)))
        return false;
    SetFocus();
    return true;
}

void TPopupForm::ClosePopup()
{
    Hide();
}

void TPopupForm::CloseChain()
{
    TPopupForm* outermost = this;
    for (TPopupForm* p = ParentPopup(); p; p = p->ParentPopup())
        outermost = p;
    outermost->ClosePopup();
}

bool TPopupForm::PressAt(TControl* Target, TPoint Screen)
{
    ClosedOverOpener recent = std::exchange(RecentClose(), {});
    const std::vector<TPopupForm*> open = OpenPopups();
    std::vector<TAliveToken> alive;
    for (TPopupForm* p : open)
        alive.push_back(p->AliveToken());
    for (size_t i = open.size(); i-- > 0;) {
        TPopupForm* p = open[i];
        if (!alive[i] || !p->Visible())
            continue;
        // On the popup or one of its own: the outer ones hold it too.
        if (Target && (Target == p || Reaches(Target, p)))
            return false;
        const bool onOpener = p->OnOpener(Screen);
        if (onOpener && p->FOpenerDecides)
            return false;
        p->ClosePopup();
        if (onOpener)
            return true;
    }
    return recent.alive && std::chrono::steady_clock::now() < recent.until && !recent.popup->Visible()
        && recent.popup->OnOpener(Screen);
}

void TPopupForm::DoDeactivate()
{
    FDeactivatedAt = std::chrono::steady_clock::now();
    const TAliveToken alive = AliveToken();
    TForm::DoDeactivate();
    if (!alive)
        return;
    // Deferred: the activation may come straight back (a click on the popup's own owner that
    // reopens it), and a handler above may free the popup.
    QMetaObject::invokeMethod(
        Widget(),
        [this, alive] {
            if (alive)
                HandleHookException([this] { DeferredHide(); });
        },
        Qt::QueuedConnection);
}

bool TPopupForm::HandedToOwnPopup() const
{
    // A popup of this one's chain (owned, or held through its opener or parent) took the
    // activation: a cascade of drop-downs stays open while any of its popups is active.
    QWidget* active = QApplication::activeWindow();
    if (!active || active == Widget())
        return false;
    for (QWidget* w = active; w; w = w->parentWidget())
        if (TControl* c = TControl::FromWidget(w))
            return Reaches(c, this);
    return false;
}

void TPopupForm::DeferredHide()
{
    if (!FHideOnDeactivate || !Visible() || Active() || HandedToOwnPopup())
        return;
    // The press that opened it also made the window manager activate the pressed form, after
    // the popup took the activation: asked for once more.
    if (FOpenedByPress && std::chrono::steady_clock::now() < FShownAt + kPressLag) {
        const TControl* below = Opener() ? Opener() : Parent();
        const QWidget* active = QApplication::activeWindow();
        if (below && active
            && GetParentForm(const_cast<TControl*>(below))
                == TControl::FromWidget(const_cast<QWidget*>(active))) {
            FOpenedByPress = false;
            SetFocus();
            return;
        }
    }
    if (KeepsKeyboardHandedBack() || !CloseQuery())
        return;
    TPopupForm* parent = ParentPopup();
    const TAliveToken parentAlive = parent ? parent->AliveToken() : TAliveToken();
    const QPoint pointer = QCursor::pos();
    const auto now = std::chrono::steady_clock::now();
    const bool byKey = now < LastKeyPress() + kKeyLag && LastKeyPress() > SeenPresses().last;
    if (Opener() && !FOpenerDecides && !byKey && QApplication::activeWindow()
        && OnOpener({ pointer.x(), pointer.y() }))
        RecentClose() = { this, AliveToken(), std::chrono::steady_clock::now() + kPressLag };
    const TAliveToken alive = AliveToken();
    Hide();
    // OnHide may have freed the popup.
    if (!alive)
        return;
    if (OnDeactivateHide) {
        const TNotifyEvent handler = OnDeactivateHide;
        handler(this);
    }
    // The activation left the whole cascade: the ancestors that lost it close too.
    if (parentAlive && parent->Visible() && parent->FHideOnDeactivate && !parent->Active())
        parent->DeferredHide();
}

void TPopupForm::DoHide()
{
    // Its own popups close first.
    for (TPopupForm* p : OpenPopups())
        if (p != this && p->HeldBy(this) && p->Visible()) {
            const TAliveToken alive = AliveToken();
            p->ClosePopup();
            if (!alive)
                return;
        }
    Forget();
    TForm::DoHide();
}

void TPopupForm::Forget()
{
    std::vector<OpenPopup>& list = OpenList();
    list.erase(
        std::remove_if(list.begin(), list.end(), [this](const OpenPopup& o) { return o.popup == this; }),
        list.end());
    FKeyWatch.reset();
}

void TPopupForm::PlaceWithin(int X, int Y)
{
    const TRect area = MonitorFromPoint({ X, Y }).WorkareaRect;
    int left = X, top = Y;
    if (!area.IsEmpty()) {
        left = std::max(area.Left, std::min(left, area.Right - Width()));
        top = std::max(area.Top, std::min(top, area.Bottom - Height()));
    }
    SetBounds(left, top, Width(), Height());
    FPlaced = true;
    FPlacedAt = { left, top };
}

TPoint TPopupForm::ScreenPoint(const TControl* C, TPoint P)
{
    QPoint p(P.X, P.Y);
    const TControl* c = C;
    // Painted controls lie in their parent's client area.
    while (c && !c->Widget()) {
        p += QPoint(c->Left(), c->Top());
        c = c->Parent();
    }
    if (!c)
        return { p.x(), p.y() };
    for (const TControl* x = c; x; x = x->Parent())
        if (const auto* popup = dynamic_cast<const TPopupForm*>(x)) {
            if (!popup->FPlaced || !popup->Visible())
                break;
            const QPoint in = c->Widget()->mapTo(popup->Widget(), p);
            return { popup->FPlacedAt.X + in.x(), popup->FPlacedAt.Y + in.y() };
        }
    const QPoint g = c->Widget()->mapToGlobal(p);
    return { g.x(), g.y() };
}

void TPopupForm::SetMask(const std::vector<TRect>& Region)
{
    QRegion region;
    for (const TRect& r : Region)
        region += QRect(r.Left, r.Top, r.Width(), r.Height());
    if (region.isEmpty())
        Widget()->clearMask();
    else
        Widget()->setMask(region);
}

int TPopupForm::HitTest(int X, int Y) const
{
    if (X >= Width() - kGripSize && X < Width() && Y >= Height() - kGripSize && Y < Height())
        return HTBOTTOMRIGHT;
    return TForm::HitTest(X, Y);
}

} // namespace plat
