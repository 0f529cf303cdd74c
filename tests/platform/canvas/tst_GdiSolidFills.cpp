// Solid rectangle fills through a device context give the pixels the painter's own fill gives,
// whatever state the painter is in: stored straight where the state allows it, drawn by the
// painter where it does not.
#include "platform/canvas/DeviceContext.h"
#include "platform/canvas/Gdi.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

using namespace plat;

namespace {

constexpr int kW = 48, kH = 36;

// One painter state to compare under. The name becomes part of the test's name, where GoogleTest
// accepts only letters, digits and underscores, so it has no spaces.
struct FillCase {
    std::string name;
    QImage::Format format;
    std::function<void(QPainter&)> setup; // the painter's state before the context is made
    QRegion clip = {}; // the context's clip region, or none
};

const FillCase kCases[] = {
    { "Plain", QImage::Format_ARGB32_Premultiplied, [](QPainter&) {} },
    { "Rgb32", QImage::Format_RGB32, [](QPainter&) {} },
    { "WholePixelTranslation", QImage::Format_ARGB32_Premultiplied, [](QPainter& p) { p.translate(3, -4); } },
    { "HalfPixelTranslation", QImage::Format_RGB32, [](QPainter& p) { p.translate(2.5, 0.5); } },
    { "Scaled", QImage::Format_ARGB32_Premultiplied, [](QPainter& p) { p.scale(1.5, 2); } },
    { "PainterClip", QImage::Format_ARGB32_Premultiplied, [](QPainter& p) { p.setClipRect(5, 6, 20, 9); } },
    { "HalfOpacity", QImage::Format_ARGB32_Premultiplied, [](QPainter& p) { p.setOpacity(0.5); } },
    { "Multiply", QImage::Format_RGB32,
        [](QPainter& p) { p.setCompositionMode(QPainter::CompositionMode_Multiply); } },
    { "UnpremultipliedImage", QImage::Format_ARGB32, [](QPainter&) {} },
    { "ContextClipOfTwoPieces", QImage::Format_ARGB32_Premultiplied, [](QPainter&) {},
        QRegion(2, 2, 10, 30) + QRegion(20, 8, 30, 6) },
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a failing case in
// place of the raw bytes.
void PrintTo(const FillCase& c, std::ostream* os)
{
    *os << c.name;
}

// Builds the same uneven, partly transparent ground for both drawings, so that a missed pixel or a
// wrong blend shows. At (10, 5) the values before premultiplying are red 114, green 145, blue 50
// and alpha 170.
QImage Background(const FillCase& c)
{
    QImage image(kW, kH, c.format);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            image.setPixel(x, y, qPremultiply(qRgba((x * 37) & 255, (y * 29) & 255, (x * y) & 255, 160 + x)));
    return image;
}

// Bands as a stepped gradient draws them (Rectangle with pen and brush alike), one FillRect
// reaching past the image, and a framed rectangle.
struct Band {
    QRect r;
    COLORREF color;
};
// The last band runs from -5 to 64 across and from 20 to 49 down, past a 48 by 36 image on three
// sides, so fills have to be cut to the image.
const Band kBands[] = {
    { QRect(0, 0, 40, 3), RGB(250, 240, 230) },
    { QRect(0, 3, 40, 3), RGB(200, 100, 50) },
    { QRect(-5, 20, 70, 30), RGB(10, 200, 90) },
};

QImage DrawThroughContext(const FillCase& c)
{
    QImage image = Background(c);
    QPainter painter(&image);
    // The state is set before the context is made on the painter, so the context has to respect
    // what it finds there.
    c.setup(painter);
    HDC dc = CreatePainterDC(&painter);
    if (!c.clip.isEmpty()) {
        HRGN region = new TGdiRegion { c.clip };
        SelectClipRgn(dc, region);
        // The region can go before any drawing, since selecting it as the clip gives the context
        // its own copy.
        DeleteObject(region);
    }
    for (const Band& band : kBands) {
        HPEN pen = CreatePen(PS_SOLID, 1, band.color);
        HBRUSH brush = CreateSolidBrush(band.color);
        HPEN oldPen = SelectObject(dc, pen);
        HBRUSH oldBrush = SelectObject(dc, brush);
        // QRect::right() is the last pixel inside, while Rectangle takes exclusive edges, hence
        // the + 1. Pen and brush have one colour, so outline and inside together fill exactly
        // band.r.
        Rectangle(dc, band.r.left(), band.r.top(), band.r.right() + 1, band.r.bottom() + 1);
        // Matches adjusted(4, 1, 5, 2) in the reference: for the first band the exclusive right
        // edge is 39 + 6 = 45, and the reference's last pixel is 39 + 5 = 44.
        FillRect(dc, TRect { band.r.left() + 4, band.r.top() + 1, band.r.right() + 6, band.r.bottom() + 3 },
            brush);
        // Pen and brush have to leave the context before they can be deleted.
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        DeleteObject(pen);
        DeleteObject(brush);
    }
    DeleteDC(dc);
    return image;
}

// The reference: the same ground, state, clip and order of fills, drawn with the painter's own
// fillRect and no device context.
QImage DrawByThePainter(const FillCase& c)
{
    QImage image = Background(c);
    QPainter painter(&image);
    c.setup(painter);
    if (!c.clip.isEmpty())
        painter.setClipRegion(c.clip); // device coordinates, as the context keeps it (no transform here)
    for (const Band& band : kBands) {
        const QColor color(GetRValue(band.color), GetGValue(band.color), GetBValue(band.color));
        painter.fillRect(band.r, color);
        painter.fillRect(band.r.adjusted(4, 1, 5, 2), color);
    }
    return image;
}

class GdiSolidFills : public ::testing::TestWithParam<FillCase> { };

TEST_P(GdiSolidFills, GiveThePaintersPixels)
{
    const FillCase& c = GetParam();
    const QImage fast = DrawThroughContext(c), reference = DrawByThePainter(c);
    // Counts all differing pixels but records only the first, so a failure shows both its extent
    // and where to look.
    int differing = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (fast.pixel(x, y) != reference.pixel(x, y) && differing++ == 0)
                first = { x, y };
    EXPECT_EQ(differing, 0) << "first at " << first.x() << "," << first.y();
    // Two images that were both left untouched would also be equal, so this makes sure that
    // something was drawn.
    EXPECT_NE(fast, Background(c)) << "nothing was drawn";
}

INSTANTIATE_TEST_SUITE_P(Cases, GdiSolidFills, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<FillCase>& param) { return param.param.name; });

TEST(WholePixelShift, OnlyPlainShiftsByWholePixels)
{
    // A transform counts only if it is a pure translation by whole numbers. The quarter turn has
    // no fractional shift and is still refused.
    const struct {
        const char* name;
        QTransform t;
        bool whole;
    } rows[] = {
        { "none", QTransform(), true },
        { "whole shift", QTransform::fromTranslate(3, -4), true },
        { "half a pixel across", QTransform::fromTranslate(2.5, 0), false },
        { "a fraction down", QTransform::fromTranslate(0, -0.25), false },
        { "scaled", QTransform::fromScale(2, 2), false },
        { "rotated", QTransform().rotate(90), false },
    };
    for (const auto& row : rows)
        EXPECT_EQ(WholePixelShift(row.t), row.whole) << row.name;
}

} // namespace
