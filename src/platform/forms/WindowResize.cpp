#include "platform/forms/WindowResize.h"

#include "platform/forms/ControlMessages.h"
#include "platform/forms/Form.h"
#include "platform/forms/LayoutDirection.h"
#include "platform/forms/X11WindowMove.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace plat {

namespace {

TWindowDragHandler& Handler()
{
    static TWindowDragHandler handler;
    return handler;
}

// Where the latest left press went down on the screen: a drag started from its handler counts
// the pointer's travel from there.
struct LastPress {
    QPoint at;
    bool known = false;
    QRect window; // the pressed window's place then
};
LastPress& LatestPress()
{
    static LastPress press;
    return press;
}

// The window follows the pointer until a button goes up: for platforms that move no window for us.
class PlainDrag : public QObject {
public:
    // Owned by the window: a drag that never sees its release goes with it.
    PlainDrag(QWidget* window, bool move, TWindowEdges edges)
        : QObject(window)
        , window_(window)
        , move_(move)
        , edges_(edges)
        , start_(window->geometry())
    {
        // Counted from the press, unless the window was placed anew since (under the pointer).
        if (LatestPress().known && (QGuiApplication::mouseButtons() & Qt::LeftButton)
            && window->geometry() == LatestPress().window) {
            anchor_ = LatestPress().at;
            anchored_ = true;
        }
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        // A drag begun without a button held (from the window menu) ends with the next click or key.
        if (!window_ || event->type() == QEvent::MouseButtonRelease
            || event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress) {
            qApp->removeEventFilter(this);
            deleteLater();
            return false;
        }
        if (event->type() != QEvent::MouseMove)
            return false;
        const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        if (!anchored_) {
            anchor_ = at;
            anchored_ = true;
        }
        follow(at - anchor_);
        return true; // the window's content sees no moves while it is dragged
    }

private:
    void follow(QPoint delta)
    {
        TControl* control = TControl::FromWidget(window_);
        if (move_) {
            if (control)
                control->SetBounds(
                    start_.x() + delta.x(), start_.y() + delta.y(), control->Width(), control->Height());
            else
                window_->move(start_.topLeft() + delta);
            return;
        }
        int left = start_.x(), top = start_.y(), width = start_.width(), height = start_.height();
        const int dx = delta.x(), dy = delta.y();
        if (edges_ & weLeft)
            width -= dx;
        if (edges_ & weRight)
            width += dx;
        if (edges_ & weTop)
            height -= dy;
        if (edges_ & weBottom)
            height += dy;
        width = std::max(width, window_->minimumWidth());
        height = std::max(height, window_->minimumHeight());
        if (control) {
            width = control->Constraints().ClampWidth(width);
            height = control->Constraints().ClampHeight(height);
        }
        // A dragged left or top edge moves; the opposite one stays where it was.
        if (edges_ & weLeft)
            left = start_.x() + start_.width() - width;
        if (edges_ & weTop)
            top = start_.y() + start_.height() - height;
        if (control)
            control->SetBounds(left, top, width, height);
        else
            window_->setGeometry(left, top, width, height);
    }

    QPointer<QWidget> window_;
    bool move_;
    TWindowEdges edges_;
    QRect start_;
    QPoint anchor_;
    bool anchored_ = false;
};

bool StartDrag(TControl* Control, bool Move, TWindowEdges Edges)
{
    if (!Control || !Control->Widget() || (!Move && Edges == 0))
        return false;
    // A copy: the handler may replace itself.
    if (const TWindowDragHandler handler = Handler())
        return handler(Control, Move, Edges);
    QWidget* window = Control->Widget()->window();
    QWindow* handle = window->windowHandle();
    if (!handle)
        return false;
    Qt::Edges qtEdges;
    if (Edges & weLeft)
        qtEdges |= Qt::LeftEdge;
    if (Edges & weTop)
        qtEdges |= Qt::TopEdge;
    if (Edges & weRight)
        qtEdges |= Qt::RightEdge;
    if (Edges & weBottom)
        qtEdges |= Qt::BottomEdge;
    // A move asked for after the pointer has left the press holds the window where it was pressed,
    // as the plain drag below does: the window catches up with the pointer at its next motion. A
    // window placed anew since (under the pointer) is held where the pointer is.
    const LastPress& press = LatestPress();
    if (Move && press.known && (QGuiApplication::mouseButtons() & Qt::LeftButton)
        && QCursor::pos() != press.at && window->geometry() == press.window
        && StartX11MoveFrom(handle, press.at))
        return true;
    if (Move ? handle->startSystemMove() : handle->startSystemResize(qtEdges))
        return true;
    new PlainDrag(window, Move, Edges);
    return true;
}

// Asks the hit tests on each left press inside a form's window.
class HitTestWatch : public QObject {
public:
    HitTestWatch()
        : QObject(qApp)
    {
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject* target, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonPress || !target->isWidgetType())
            return false;
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() != Qt::LeftButton)
            return false;
        // An unwanted press goes on to each parent in turn: ask once.
        const QPoint at = press->globalPosition().toPoint();
        if (press->timestamp() == lastTime_ && at == lastAt_)
            return false;
        lastTime_ = press->timestamp();
        lastAt_ = at;
        auto* widget = static_cast<QWidget*>(target);
        LatestPress() = { at, true, widget->window()->geometry() };

        auto* form = dynamic_cast<TForm*>(TControl::FromWidget(widget->window()));
        TControl* control = TControl::FromWidget(widget);
        if (!form || !control)
            return false;
        const QPoint local = control->Widget()->mapFromGlobal(at);
        int hit = control->HitTest(local.x(), local.y());
        if (hit == HTTRANSPARENT && control != form) {
            const QPoint formLocal = form->Widget()->mapFromGlobal(at);
            hit = form->HitTest(formLocal.x(), formLocal.y());
        }
        if (hit == HTCAPTION)
            return StartWindowMove(form);
        if (const TWindowEdges edges = EdgesOfHitTest(hit))
            return StartWindowResize(form, edges);
        return false;
    }

private:
    quint64 lastTime_ = ~quint64(0);
    QPoint lastAt_;
};

} // namespace

int TControl::HitTest(int, int) const
{
    return HTCLIENT;
}

TWindowEdges EdgesOfHitTest(int Hit)
{
    switch (Hit) {
    case HTLEFT:
        return weLeft;
    case HTRIGHT:
        return weRight;
    case HTTOP:
        return weTop;
    case HTBOTTOM:
        return weBottom;
    case HTTOPLEFT:
        return weTop | weLeft;
    case HTTOPRIGHT:
        return weTop | weRight;
    case HTBOTTOMLEFT:
        return weBottom | weLeft;
    case HTBOTTOMRIGHT:
        return weBottom | weRight;
    default:
        return 0;
    }
}

bool StartWindowMove(TControl* Control)
{
    return StartDrag(Control, true, 0);
}

bool StartWindowResize(TControl* Control, TWindowEdges Edges)
{
    return StartDrag(Control, false, Edges);
}

bool StartSizeGripDrag(TControl* Control)
{
    const bool mirrored = Control && Control->Widget() && MirroredLayout(*Control);
    return StartWindowResize(Control, (mirrored ? weLeft : weRight) | weBottom);
}

int DragDistance()
{
    return QGuiApplication::styleHints()->startDragDistance();
}

TWindowDragHandler SetWindowDragHandler(TWindowDragHandler Handler_)
{
    TWindowDragHandler old = std::move(Handler());
    Handler() = std::move(Handler_);
    return old;
}

void WatchFormHitTests()
{
    // Goes with the application object.
    static QPointer<HitTestWatch> watch;
    if (!watch && qApp)
        watch = new HitTestWatch;
}

} // namespace plat
