#pragma once
// Glow faces rendered offscreen from one input record, with the fonts and image lists the face
// tests and the gallery share.

#include "ui/controls/GlowButtonFace.h"
#include "ui/support/ToolBarMetrics.h"

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/Font.h"
#include "platform/canvas/ImageList.h"

#include "CanvasSurface.h"

#include <QColor>
#include <QImage>

#include <memory>

namespace glowtest {

inline QColor Rgb(plat::TColor c)
{
    const auto v = static_cast<plat::COLORREF>(plat::ColorToRGB(c));
    return QColor(plat::GetRValue(v), plat::GetGValue(v), plat::GetBValue(v));
}

// The face painted on a white surface of the rectangle's size.
inline QImage Render(TGlowFaceInputs& in)
{
    testpaint::CanvasSurface s(in.R.Right, in.R.Bottom);
    PaintGlowButtonFace(s.canvas, in);
    return s.finish().convertToFormat(QImage::Format_RGB32);
}

// Sets the ribbon's DPI scale for a scope.
struct ScaleScope {
    explicit ScaleScope(float s)
        : old(RibbonDPIScale())
    {
        SetRibbonDPIScale(s);
    }
    ~ScaleScope() { SetRibbonDPIScale(old); }
    float old;
};

// A 16 x 16 image list of one image: a filled square of colour with a transparent rim of
// rim pixels, and a half-transparent pixel at (8, 8) when the list keeps alpha.
inline std::unique_ptr<plat::TCustomImageList> SquareList(
    plat::TColorDepth depth, QColor colour, int rim = 2, int size = 16)
{
    auto list = std::make_unique<plat::TCustomImageList>(nullptr);
    list->SetSize(size, size);
    list->SetColorDepth(depth);
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    for (int y = rim; y < size - rim; ++y)
        for (int x = rim; x < size - rim; ++x)
            img.setPixelColor(x, y, colour);
    img.setPixelColor(size / 2, size / 2, QColor(colour.red(), colour.green(), colour.blue(), 100));
    plat::TBitmap bitmap;
    bitmap.SetImage(img);
    list->Add(bitmap);
    return list;
}

struct Fonts {
    Fonts()
    {
        font.SetName("DejaVu Sans");
        font.SetSize(9);
        font.SetColor(plat::clBlack);
        notes.SetName("DejaVu Sans");
        notes.SetSize(7);
        notes.SetColor(0x606060);
    }
    plat::TFont font;
    plat::TFont notes;
};

// A 100 x 41 face with distinct solid colours: upper half red, lower half blue, blue frame.
inline TGlowFaceInputs SolidFace(plat::TFont* font, int w = 100, int h = 41)
{
    TGlowFaceInputs in;
    in.R = { 0, 0, w, h };
    in.Color = in.ColorTo = 0x0000C8; // red
    in.ColorMirror = in.ColorMirrorTo = 0xC80000; // blue
    in.BorderColor = 0x00A000; // green
    in.Font = font;
    return in;
}

} // namespace glowtest
