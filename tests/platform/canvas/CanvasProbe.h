#pragma once
// Pixel probes shared by the canvas tests: a white image with a canvas painting into it.

#include "CanvasSurface.h"
#include "PixelProbe.h"

namespace canvastest {

struct Surface : testpaint::CanvasSurface {
    explicit Surface(int w = 40, int h = 40)
        : CanvasSurface(w, h)
    {
    }
};

// The canvas tests draw in solid colours: ink is anything clearly darker than light grey.
inline bool IsInk(QRgb c)
{
    return testpaint::IsInk(c, 160);
}

// Bounding box of every pixel that is not (nearly) white; null when there is none.
inline QRect InkBox(const QImage& image, QRect within = {})
{
    return testpaint::InkBox(image, within, 160);
}

} // namespace canvastest
