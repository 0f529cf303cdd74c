#pragma once
// A white image with a canvas painting into it, set up with a fixed font, for the HTML tests.

#include "platform/canvas/Canvas.h"
#include "ui/foundation/HTMLRender.h"

#include <QImage>
#include <QPainter>

#include <memory>

namespace htmltest {

struct Paper {
    explicit Paper(int w = 300, int h = 120)
        : image(w, h, QImage::Format_ARGB32_Premultiplied)
    {
        image.fill(Qt::white);
        painter = std::make_unique<QPainter>(&image);
        canvas.BeginPaint(painter.get());
        UseFont(canvas);
        canvas.Brush()->SetColor(plat::clWhite);
    }
    ~Paper() { Finish(); }

    static void UseFont(plat::TCanvas& c)
    {
        c.Font()->SetName("Liberation Sans");
        c.Font()->SetSize(10);
        c.Font()->SetColor(plat::clBlack);
        c.Font()->SetStyle({});
    }

    // Ends painting so that the pixels can be read.
    QImage& Finish()
    {
        if (painter && painter->isActive()) {
            canvas.EndPaint();
            painter->end();
        }
        return image;
    }

    bool Render(
        const std::string& text, const plat::TRect& rect, const THTMLRenderOptions& o, THTMLRenderResult& r)
    {
        return RenderHTML(canvas, text, rect, o, r);
    }

    QImage image;
    std::unique_ptr<QPainter> painter;
    plat::TCanvas canvas;
};

inline bool IsInk(QRgb c)
{
    return qRed(c) < 200 || qGreen(c) < 200 || qBlue(c) < 200;
}

// Bounding box of every pixel that is not (nearly) white within the area; null when none.
inline QRect InkBox(const QImage& image, QRect within = {})
{
    within = within.isNull() ? image.rect() : within.intersected(image.rect());
    QRect box;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (IsInk(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

// Pixels within the area that match the predicate.
template <typename Pred> int CountPixels(const QImage& image, QRect within, Pred pred)
{
    within = within.intersected(image.rect());
    int n = 0;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            n += pred(image.pixel(x, y)) ? 1 : 0;
    return n;
}

inline bool IsReddish(QRgb c)
{
    return qRed(c) > 150 && qGreen(c) < 110 && qBlue(c) < 110;
}
inline bool IsBluish(QRgb c)
{
    return qBlue(c) > 150 && qRed(c) < 110 && qGreen(c) < 110;
}

} // namespace htmltest
