#pragma once
// The X11 window manager's move, asked for with the pointer's hold given: the window system's own
// request takes the pointer's last reported place as the hold, which is wrong once the pointer
// has travelled since the press that should hold the window.

class QWindow;
class QPoint;

namespace plat {

// Asks the window manager to move Window with the pointer holding it where the left button went
// down at the screen point Grip; false outside an X11 session or where the window manager offers
// no such move.
bool StartX11MoveFrom(QWindow* Window, const QPoint& Grip);

} // namespace plat
