#pragma once
// Clipping of a canvas to a rectangle for a stretch of drawing; the clipping the canvas had before
// comes back when the scope ends.

#include "platform/canvas/Canvas.h"

#include <memory>

namespace plat {

class TCanvasClip {
public:
    TCanvasClip(TCanvas& canvas, const TRect& rect);
    ~TCanvasClip();
    TCanvasClip(const TCanvasClip&) = delete;
    TCanvasClip& operator=(const TCanvasClip&) = delete;

private:
    struct TSaved;
    HDC FDC = nullptr;
    std::unique_ptr<TSaved> FSaved;
};

} // namespace plat
