#pragma once
// An offscreen image with a canvas and a GDI+ surface made through the wrapper classes.

#include "platform/canvas/Canvas.h"
#include "ui/foundation/DizGDIP.h"

#include <QImage>
#include <QPainter>

#include <memory>

namespace wraptest {

struct Scene {
    explicit Scene(int w = 80, int h = 40) : image(w, h, QImage::Format_ARGB32_Premultiplied)
    {
        image.fill(Qt::white);
        painter = std::make_unique<QPainter>(&image);
        canvas.BeginPaint(painter.get());
        graphics = std::make_unique<TGPGraphics>(canvas.Handle());
    }
    ~Scene() { finish(); }
    QImage& finish()
    {
        if (graphics) {
            graphics.reset();
            canvas.EndPaint();
            painter->end();
        }
        return image;
    }
    QImage image;
    std::unique_ptr<QPainter> painter;
    plat::TCanvas canvas;
    std::unique_ptr<TGPGraphics> graphics;
};

inline QRect InkBox(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (qRed(c) < 200 || qGreen(c) < 200 || qBlue(c) < 200)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

} // namespace wraptest
