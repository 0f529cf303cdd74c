#pragma once
// A white offscreen image with a canvas painting into it, for tests that check drawing by pixels.
// Header-only, so that only the tests that link the canvas library need it.

#include "platform/canvas/Canvas.h"

#include <QImage>
#include <QPainter>

#include <memory>

namespace testpaint {

struct CanvasSurface {
    CanvasSurface(int w, int h)
        : image(w, h, QImage::Format_ARGB32_Premultiplied)
    {
        image.fill(Qt::white);
        painter = std::make_unique<QPainter>(&image);
        canvas.BeginPaint(painter.get());
    }
    ~CanvasSurface() { finish(); }
    CanvasSurface(const CanvasSurface&) = delete;
    CanvasSurface& operator=(const CanvasSurface&) = delete;

    // Ends painting so the pixels can be read; later calls only return the picture.
    QImage& finish()
    {
        if (painter && painter->isActive()) {
            canvas.EndPaint();
            painter->end();
        }
        return image;
    }

    QImage image;
    std::unique_ptr<QPainter> painter;
    plat::TCanvas canvas;
};

} // namespace testpaint
