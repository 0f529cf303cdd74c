#include "platform/forms/WindowResize.h"

#include <QWidget>
#include <QWindow>

namespace plat {

namespace {

TSizeGripDragHandler& Handler()
{
    static TSizeGripDragHandler handler;
    return handler;
}

} // namespace

bool StartSizeGripDrag(TControl* Control)
{
    if (!Control || !Control->Widget())
        return false;
    if (Handler())
        return Handler()(Control);
    QWindow* window = Control->Widget()->window()->windowHandle();
    return window && window->startSystemResize(Qt::BottomEdge | Qt::RightEdge);
}

TSizeGripDragHandler SetSizeGripDragHandler(TSizeGripDragHandler Handler_)
{
    TSizeGripDragHandler old = std::move(Handler());
    Handler() = std::move(Handler_);
    return old;
}

} // namespace plat
