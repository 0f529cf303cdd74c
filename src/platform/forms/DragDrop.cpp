// Drag and drop between controls, done by the forms layer itself rather than the host's drag
// loop: the pointer stays with the source control, and each move asks the control under it.

#include "platform/forms/Control.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>
#include <QWidget>

#include <cstdlib>

namespace plat {

namespace {

// The state of one drag, from the press or BeginDrag until Finish. A null Source means no drag is
// pending; Active turns true only once the pointer has gone far enough.
struct TDragSession {
    TControl* Source = nullptr;
    TControl* Target = nullptr; // the control last asked, while it exists
    QPoint Start;
    int Threshold = 0;
    bool Active = false; // past the threshold
    bool Accepted = false;
    bool CursorShown = false; // the drag cursor overrides the controls' own
};

// One session for the whole program, as there is one pointer. Callers hold a reference, so a reset
// made inside an event handler shows through it at once.
TDragSession& Session()
{
    static TDragSession session;
    return session;
}

int SystemThreshold()
{
    return QApplication::styleHints()->startDragDistance();
}

TControl* ControlAt(const QPoint& global)
{
    return TControl::FromWidget(QApplication::widgetAt(global));
}

QPoint ClientPoint(TControl* control, const QPoint& global)
{
    return control->Widget()->mapFromGlobal(global);
}

// Asks the target in its own client coordinates and keeps the answer for the cursor and the drop.
// DragOver runs user code that may end the drag, so the source is checked again before storing;
// the answer to a leave has no use.
void AskTarget(TControl* target, TDragState state, const QPoint& global)
{
    TDragSession& s = Session();
    const QPoint p = ClientPoint(target, global);
    const bool accepted = target->DragOver(s.Source, p.x(), p.y(), state);
    if (Session().Source && state != TDragState::dsDragLeave)
        s.Accepted = accepted;
}

// The pointer says whether a drop here would be taken.
void ShowDragCursor()
{
    TDragSession& s = Session();
    const QCursor cursor(s.Accepted ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
    // Override cursors form a stack in Qt. Changing the top one on later moves keeps a single
    // entry, which one restore in HideDragCursor removes.
    if (s.CursorShown)
        QApplication::changeOverrideCursor(cursor);
    else
        QApplication::setOverrideCursor(cursor);
    s.CursorShown = true;
}

void HideDragCursor(TDragSession& s)
{
    if (s.CursorShown)
        QApplication::restoreOverrideCursor();
    s.CursorShown = false;
}

// Tells the old target it was left before the new one is entered. Going from A to B sends leave to
// A and enter to B; the next move inside B sends only a move.
void MoveTo(const QPoint& global)
{
    TDragSession& s = Session();
    TControl* target = ControlAt(global);
    if (target != s.Target) {
        if (TControl* old = s.Target) {
            // Cleared before the call, so that code run by the leave handler no longer finds the
            // old control as target.
            s.Target = nullptr;
            AskTarget(old, TDragState::dsDragLeave, global);
        }
        // Over no control nobody is asked, so the refusal set here stands and the forbidden cursor
        // shows.
        s.Accepted = false;
        s.Target = target;
        if (target)
            AskTarget(target, TDragState::dsDragEnter, global);
    } else if (target) {
        AskTarget(target, TDragState::dsDragMove, global);
    }
    // A handler may have ended the drag; showing the cursor then would leave an override that
    // nothing takes back.
    if (Session().Source)
        ShowDragCursor();
}

// Works on a copy and clears the shared session before calling the target, so a drop handler sees
// no drag running and may begin a new one without having it wiped afterwards. A target that
// refused, or a cancelled drag, gets a leave instead of a drop.
void Finish(const QPoint& global, bool drop)
{
    TDragSession s = Session();
    HideDragCursor(s);
    Session() = TDragSession {};
    if (!s.Active || !s.Target)
        return;
    const QPoint p = ClientPoint(s.Target, global);
    if (drop && s.Accepted)
        s.Target->DragDrop(s.Source, p.x(), p.y());
    else
        s.Target->DragOver(s.Source, p.x(), p.y(), TDragState::dsDragLeave);
}

// Watches the source's widget (and the viewport of a scrolled one) for the pointer's road.
class DragWatcher : public QObject {
public:
    explicit DragWatcher(TControl* control)
        : control_(control)
    {
        Watch(control->Widget());
        // A scroll area receives its mouse events on the viewport, not on the outer widget.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(control->Widget()))
            Watch(area->viewport());
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        TDragSession& s = Session();
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* me = static_cast<QMouseEvent*>(event);
            // Only the press depends on the drag mode. Moves and releases check the source alone,
            // which lets drags started by BeginDrag go through the same path.
            if (me->button() == Qt::LeftButton && control_->DragMode() == TDragMode::dmAutomatic
                && control_->Enabled()) {
                HideDragCursor(s);
                s = TDragSession {};
                s.Source = control_;
                s.Start = me->globalPosition().toPoint();
                s.Threshold = SystemThreshold();
            }
            return false;
        }
        case QEvent::MouseMove: {
            if (s.Source != control_)
                return false;
            auto* me = static_cast<QMouseEvent*>(event);
            const QPoint global = me->globalPosition().toPoint();
            // The left button is up without a release having arrived here, so the drag is
            // cancelled, not dropped.
            if (!(me->buttons() & Qt::LeftButton)) {
                Finish(global, false);
                return false;
            }
            // The distance is the sum of both axes: with a threshold of 10, a move by (6, 3) still
            // waits and (6, 4) starts the drag.
            if (!s.Active && (global - s.Start).manhattanLength() < s.Threshold)
                return false;
            s.Active = true;
            MoveTo(global);
            // The source must not treat the drag as its own selection sweep.
            return true;
        }
        case QEvent::MouseButtonRelease: {
            if (s.Source != control_)
                return false;
            auto* me = static_cast<QMouseEvent*>(event);
            // Read before Finish, which resets the session that s refers to.
            const bool active = s.Active;
            Finish(me->globalPosition().toPoint(), true);
            // A drag that happened is not also a click of the source.
            return active;
        }
        default:
            return false;
        }
    }

private:
    void Watch(QWidget* widget)
    {
        if (widget)
            widget->installEventFilter(this);
    }

    TControl* control_;
};

} // namespace

// Removes the session's pointers to a control that must no longer be called. Losing the source
// ends the drag and restores the cursor; losing the target only leaves the drag without one until
// the next move.
void ForgetDragControl(TControl* control)
{
    TDragSession& s = Session();
    if (s.Source == control) {
        HideDragCursor(s);
        s = TDragSession {};
    } else if (s.Target == control) {
        s.Target = nullptr;
        s.Accepted = false;
    }
}

void TControl::SetDragMode(TDragMode value)
{
    FDragMode = value;
    // The watcher is created once and stays when the mode goes back to manual, since it reads the
    // mode at each press.
    if (value == TDragMode::dmAutomatic && !FDragWatcher)
        FDragWatcher = new DragWatcher(this);
}

// Starts a drag from code, replacing any pending one. Immediate asks the control under the pointer
// at once; otherwise the watcher waits for the threshold.
void TControl::BeginDrag(bool Immediate, int Threshold)
{
    if (!FDragWatcher)
        FDragWatcher = new DragWatcher(this);
    TDragSession& s = Session();
    HideDragCursor(s);
    s = TDragSession {};
    s.Source = this;
    s.Start = QCursor::pos();
    // A negative value selects the system's distance; 0 lets the first move start the drag.
    s.Threshold = Threshold < 0 ? SystemThreshold() : Threshold;
    if (Immediate) {
        s.Active = true;
        MoveTo(s.Start);
    }
}

// False while the pointer is still within the threshold.
bool TControl::Dragging() const
{
    return Session().Source == this && Session().Active;
}

bool TControl::DragOver(TObject* Source, int X, int Y, TDragState State)
{
    if (!OnDragOver)
        return false;
    // Starts as true, so a handler that leaves it alone accepts the drag; without a handler it is
    // refused.
    bool accept = true;
    OnDragOver(this, Source, X, Y, State, accept);
    return accept;
}

void TControl::DragDrop(TObject* Source, int X, int Y)
{
    if (OnDragDrop)
        OnDragDrop(this, Source, X, Y);
}

} // namespace plat
