#pragma once
// Moving and resizing a window from inside it: a frameless form's caption and edges, a size grip.
// The window system does the drag where it can (the pointer's button going on as the drag); where
// it refuses (no window manager, the offscreen platform) the window follows the pointer itself
// until the button goes up. Tests put a handler of their own in place of both.

#include "platform/forms/Control.h"

#include <functional>

namespace plat {

// The sides of a window a resize drags; a corner is two of them.
enum TWindowEdge : unsigned { weLeft = 1, weTop = 2, weRight = 4, weBottom = 8 };
using TWindowEdges = unsigned;

// Starts moving, or resizing by the given edges, the window that holds Control; false when there
// is no such window (or no edge). A move started while the left button is still held from a press
// that the pointer has since left holds the window where it was pressed: it catches up with the
// pointer.
bool StartWindowMove(TControl* Control);
bool StartWindowResize(TControl* Control, TWindowEdges Edges);
// A size grip's drag: the bottom-right corner, the bottom-left one when the control's window is
// laid out right to left (where its grip sits).
bool StartSizeGripDrag(TControl* Control);

// How far, in pixels along either axis, the pointer goes with a button held before a press
// counts as a drag (the platform's setting).
int DragDistance();

// The edges a hit-test answer (HTLEFT .. HTBOTTOMRIGHT) stands for; 0 for any other answer.
TWindowEdges EdgesOfHitTest(int Hit);

// Move is true for a move (Edges then 0).
using TWindowDragHandler = std::function<bool(TControl* Control, bool Move, TWindowEdges Edges)>;
// Replaces how a move or resize is started (an empty handler brings the window system back);
// answers the handler it replaced.
TWindowDragHandler SetWindowDragHandler(TWindowDragHandler Handler);

// For the platform layer: makes a left press inside a form ask its hit tests (the control under
// the pointer, then the form) and start the move or resize they answer. Idempotent.
void WatchFormHitTests();

} // namespace plat
