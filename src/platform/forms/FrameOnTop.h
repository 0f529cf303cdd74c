#pragma once
// The frame of a scroll area (memo, list, rich edit) painted once more above its viewport.

class QWidget;

namespace plat {

// When Widget is a framed scroll area, gives it a see-through child that paints the frame after
// the viewport: at a fractional scale the viewport, rounded out to whole device pixels, covers
// the frame's lines along one or more sides. Nothing for other widgets.
void KeepFrameOnTop(QWidget* Widget);

} // namespace plat
