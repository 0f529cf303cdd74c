/*
 * Gives the GDI+ tests a surface to paint on and the means to read it back. Scene stacks an image,
 * a painter, a device context and a graphics object; a test draws through g or dc and then probes
 * pixels. The first probe takes the stack down again, so drawing has to be complete before any
 * pixel is read. Near and Mix then compare a pixel with a colour worked out by the test.
 */
#pragma once
// A white offscreen image with a device context and a GDI+ surface on it, GDI+ started for the
// whole test program, and small pixel helpers.

#include "platform/canvas/DeviceContext.h"
#include "platform/gdiplus/Gdiplus.h"

#include "PixelProbe.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace gptest {

using namespace plat;

class GdiplusEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        GdiplusStartupInput input;
        ASSERT_EQ(GdiplusStartup(&token, &input, nullptr), GpStatus::Ok);
    }
    void TearDown() override { GdiplusShutdown(token); }
    std::uintptr_t token = 0;
};

// Its initializer runs before main, in time for the test run to call SetUp. Being inline, it
// registers the environment once however many sources include this header. GoogleTest owns and
// deletes the object.
inline const bool kEnvironment = [] {
    ::testing::AddGlobalTestEnvironment(new GdiplusEnvironment);
    return true;
}();

struct Scene {
    explicit Scene(int w = 60, int h = 40, bool antialias = true)
        : image(w, h, QImage::Format_ARGB32_Premultiplied)
    {
        image.fill(Qt::white);
        painter = std::make_unique<QPainter>(&image);
        dc = CreatePainterDC(painter.get());
        EXPECT_EQ(GdipCreateFromHDC(dc, &g), GpStatus::Ok);
        if (antialias) {
            EXPECT_EQ(GdipSetSmoothingMode(g, gdip::SmoothingModeAntiAlias), GpStatus::Ok);
        }
    }
    ~Scene() { finish(); }
    // Takes the layers down from the top: graphics, context, painter. Later calls find g null and
    // just return the image.
    QImage& finish()
    {
        if (g) {
            GdipDeleteGraphics(g);
            g = nullptr;
            DeleteDC(dc);
            painter->end();
        }
        return image;
    }
    QRgb px(int x, int y) { return finish().pixel(x, y); }

    // Declared before the painter so that it is destroyed after it.
    QImage image;
    std::unique_ptr<QPainter> painter;
    HDC dc = nullptr;
    GpGraphics* g = nullptr;
};

// Within tol in each of red, green and blue.
inline ::testing::AssertionResult Near(QRgb actual, QRgb expected, int tol)
{
    const int dr = std::abs(qRed(actual) - qRed(expected));
    const int dg = std::abs(qGreen(actual) - qGreen(expected));
    const int db = std::abs(qBlue(actual) - qBlue(expected));
    if (dr <= tol && dg <= tol && db <= tol)
        return ::testing::AssertionSuccess();
    char text[128];
    std::snprintf(text, sizeof text, "actual #%06X expected #%06X (tolerance %d)", actual & 0xFFFFFF,
        expected & 0xFFFFFF, tol);
    return ::testing::AssertionFailure() << text;
}

// Share t of the way from a to b in each channel: red to blue at 0.5 gives (128, 0, 128).
inline QRgb Mix(QRgb a, QRgb b, double t)
{
    auto ch = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return qRgb(ch(qRed(a), qRed(b)), ch(qGreen(a), qGreen(b)), ch(qBlue(a), qBlue(b)));
}

inline std::u16string W(const char* s)
{
    return QString::fromUtf8(s).toStdU16String();
}

inline bool Ink(QRgb c)
{
    return testpaint::IsInk(c);
}

using testpaint::InkBox;

} // namespace gptest
