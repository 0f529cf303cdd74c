#pragma once
// Clipping of a canvas to a rectangle for a stretch of drawing; the clipping the canvas had before
// comes back when the scope ends.

#include "platform/canvas/Canvas.h"

#include <memory>
#include <vector>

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

// A few single pixels (logical coordinates) that the drawing in its scope leaves as they were:
// read from the surface at the start and written back at the end, so the drawing in between is
// not clipped to a region with holes. Where the surface cannot be read back (no image under the
// painter, a scaled or fractional transform) the pixels are cut out of the clipping instead.
class TCanvasKeptPixels {
public:
    TCanvasKeptPixels(TCanvas& canvas, const std::vector<TPoint>& pixels);
    ~TCanvasKeptPixels();
    TCanvasKeptPixels(const TCanvasKeptPixels&) = delete;
    TCanvasKeptPixels& operator=(const TCanvasKeptPixels&) = delete;
    // Whether the pixels are kept by reading them back (false: cut out of the clipping).
    bool ReadBack() const;

private:
    struct TSaved;
    HDC FDC = nullptr;
    std::unique_ptr<TSaved> FSaved;
};

} // namespace plat
