#pragma once
// Pixel probes shared by the canvas tests: a white image with a canvas painting into it.

#include "platform/canvas/Canvas.h"

#include <QImage>
#include <QPainter>

#include <memory>

namespace canvastest {

struct Surface {
    explicit Surface(int w = 40, int h = 40) : image(w, h, QImage::Format_ARGB32_Premultiplied)
    {
        image.fill(Qt::white);
        painter = std::make_unique<QPainter>(&image);
        canvas.BeginPaint(painter.get());
    }
    ~Surface() { finish(); }
    // Ends painting so the pixels can be read.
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

inline bool IsInk(QRgb c) { return qRed(c) < 160 || qGreen(c) < 160 || qBlue(c) < 160; }

// Bounding box of every pixel that is not (nearly) white; null when there is none.
inline QRect InkBox(const QImage& image, QRect within = {})
{
    if (within.isNull())
        within = image.rect();
    QRect box;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (IsInk(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace canvastest
