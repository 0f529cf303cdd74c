#pragma once
// A white image with a canvas painting into it, set up with a fixed font, for the HTML tests.

#include "platform/canvas/Canvas.h"
#include "ui/foundation/HTMLRender.h"

#include "CanvasSurface.h"
#include "PixelProbe.h"

namespace htmltest {

struct Paper : testpaint::CanvasSurface {
    explicit Paper(int w = 300, int h = 120)
        : CanvasSurface(w, h)
    {
        UseFont(canvas);
        canvas.Brush()->SetColor(plat::clWhite);
    }

    static void UseFont(plat::TCanvas& c)
    {
        c.Font()->SetName("Liberation Sans");
        c.Font()->SetSize(10);
        c.Font()->SetColor(plat::clBlack);
        c.Font()->SetStyle({});
    }

    // Ends painting so that the pixels can be read.
    QImage& Finish() { return finish(); }

    bool Render(
        const std::string& text, const plat::TRect& rect, const THTMLRenderOptions& o, THTMLRenderResult& r)
    {
        return RenderHTML(canvas, text, rect, o, r);
    }
};

using testpaint::InkBox;

// A one-argument predicate for CountPixels.
inline bool IsInk(QRgb c)
{
    return testpaint::IsInk(c);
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
