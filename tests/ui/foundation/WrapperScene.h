#pragma once
// An offscreen image with a canvas and a GDI+ surface made through the wrapper classes.

#include "ui/foundation/DizGDIP.h"

#include "CanvasSurface.h"
#include "PixelProbe.h"

#include <memory>

namespace wraptest {

struct Scene : testpaint::CanvasSurface {
    explicit Scene(int w = 80, int h = 40)
        : CanvasSurface(w, h)
    {
        graphics = std::make_unique<TGPGraphics>(canvas.Handle());
    }
    ~Scene() { finish(); }
    // The graphics object goes first: it paints through the canvas.
    QImage& finish()
    {
        graphics.reset();
        return CanvasSurface::finish();
    }
    std::unique_ptr<TGPGraphics> graphics;
};

using testpaint::InkBox;

} // namespace wraptest
