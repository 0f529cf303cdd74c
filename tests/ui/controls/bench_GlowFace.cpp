// Time to paint one 100 x 41 glow face (caption, a notes line, a 16 x 16 image-list image, a
// split drop-down part hovered on its arrow) through the face painter on a bitmap's canvas,
// against the same look drawn with a bare QPainter in the same run. Argument 2 draws the image
// as a glass quick access toolbar's button does, through GDI+ from the list's picture file.
#include "ui/controls/GlowButtonFace.h"

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/Font.h"
#include "platform/canvas/ImageList.h"

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// Both benchmarks paint the same kind of face over and over onto one picture of W by H, with
// fonts, icon and inputs prepared before the loop. The first hands a filled input record to the
// face painter; the second composes the look itself from four calls to Half, then frame, texts,
// icon and arrow. Icon supplies the image for both. DW is the width of the drop-down part in the
// second one.
constexpr int W = 100, H = 41, DW = 14;
const QColor kTop(0xE1, 0xF0, 0xF5), kTopTo(0xB2, 0xD2, 0xF9), kMirror(0xAD, 0xC8, 0xF5),
    kMirrorTo(0xF4, 0xF8, 0xFF);

// An opaque square of 12 x 12 pixels, from 2 to 13 each way, inside a transparent rim; the format
// needs an alpha channel for that rim.
QImage Icon()
{
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    for (int y = 2; y < 14; ++y)
        for (int x = 2; x < 14; ++x)
            img.setPixelColor(x, y, QColor(40, 110, 200));
    return img;
}

void BM_GlowFacePainter(benchmark::State& state)
{
    plat::TBitmap bitmap;
    bitmap.SetPixelFormat(plat::TPixelFormat::pf32bit);
    bitmap.SetSize(W, H);
    plat::TCustomImageList images(nullptr);
    plat::TBitmap strip;
    strip.SetImage(Icon());
    images.Add(strip);
    plat::TFont font, notes;
    font.SetName("DejaVu Sans");
    font.SetSize(9);
    notes.SetName("DejaVu Sans");
    notes.SetSize(7);
    TGlowFaceInputs in;
    in.R = { 0, 0, W, H };
    // These colours hold blue in the high byte and red in the low one, so 0xF5F0E1 is the same
    // colour as kTop(0xE1, 0xF0, 0xF5). Change them together with the constants above, or the two
    // benchmarks no longer paint the same look.
    in.Color = 0xF5F0E1, in.ColorTo = 0xF9D2B2, in.ColorMirror = 0xF5C8AD, in.ColorMirrorTo = 0xFFF8F4;
    in.BorderColor = 0xFF0000;
    // Argument 0: the hot look's radial halves; 1 and 2: vertical gradients as the normal look has.
    in.Gradient = in.GradientMirror
        = state.range(0) == 0 ? TGDIPGradient::ggRadial : TGDIPGradient::ggVertical;
    in.ParentIsQuickAccessToolBar = in.IsOnGlassQAT = state.range(0) == 2;
    in.Caption = "&Save";
    in.Font = &font;
    in.Notes = { "Keeps it" };
    in.NotesFont = &notes;
    in.Images = &images;
    in.ImageIndex = 0;
    in.DropDownButton = true;
    in.HotLook = in.MouseEnter = true;
    in.DropDownHotPart = 1;
    for (auto _ : state) {
        PaintGlowButtonFace(*bitmap.Canvas(), in);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GlowFacePainter)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// Fills r with solid, then lays over it an ellipse whose radial gradient runs from centre back to
// solid. For the upper half of 86 x 21 at the origin the ellipse spans y from -8 to 13 around (43,
// 0), with a gradient radius of 43. Nothing clips it to r: the part above is cut off only because
// r starts at the picture's top edge.
void Half(QPainter& p, const QRect& r, const QColor& solid, const QColor& centre, bool upper)
{
    p.fillRect(r, solid);
    const QRectF e
        = upper ? QRectF(r.left(), r.top() - r.height() / 2 + 2, r.width(), r.height()) : QRectF(r);
    // QRect's bottom() is the last row inside, so the 1 puts the lower gradient's centre on the
    // edge itself, 40 + 1 = 41.
    const QPointF c(r.left() + r.width() / 2, upper ? r.top() : r.bottom() + 1);
    QRadialGradient g(c, std::max(e.width(), e.height()) / 2, c);
    g.setColorAt(0, centre);
    g.setColorAt(1, solid);
    QPainterPath ellipse;
    ellipse.addEllipse(e);
    p.fillPath(ellipse, g);
}

void BM_GlowFacePlainQPainter(benchmark::State& state)
{
    QImage image(W, H, QImage::Format_ARGB32_Premultiplied);
    const QImage icon = Icon();
    QFont font(QStringLiteral("DejaVu Sans")), notes(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(9);
    notes.setPointSizeF(7);
    for (auto _ : state) {
        QPainter p(&image);
        const int h2 = H / 2;
        // The halves overlap in rows 19 and 20, and the one drawn later keeps them: the upper half
        // here, the lower half in the drop-down part. The factor 111 divides the brightness by
        // 1.11, which sets the main part off from the lighter drop-down part.
        Half(p, QRect(0, h2 - 1, W - DW, H - h2 + 1), kMirrorTo.darker(111), kMirror.darker(111), false);
        Half(p, QRect(0, 0, W - DW, H - h2), kTop.darker(111), kTopTo.darker(111), true);
        Half(p, QRect(W - DW, 0, DW, H - h2), kTop, kTopTo, true);
        Half(p, QRect(W - DW, h2 - 1, DW, H - h2 + 1), kMirrorTo, kMirror, false);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath frame;
        frame.addRoundedRect(QRectF(0, 0, W - 1, H - 1), 3, 3);
        p.setPen(QPen(QColor(0, 0, 255), 1));
        p.drawPath(frame);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(
            QRectF(18, 6, W - DW - 18, 16), Qt::AlignCenter | Qt::TextShowMnemonic, QStringLiteral("&Save"));
        p.setFont(notes);
        p.setPen(QColor(96, 96, 96));
        p.drawText(QRectF(18, 22, W - DW - 18, 12), Qt::AlignCenter, QStringLiteral("Keeps it"));
        p.drawImage(10, 12, icon);
        // Switched off again so that the one-pixel separator and the arrow's rows stay sharp.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QColor(0, 0, 255));
        p.drawLine(W - DW, 0, W - DW, H);
        p.setPen(Qt::black);
        // Three shrinking rows make a downward arrow: x from 91 to 95, then 92 to 94, then the
        // single pixel 93.
        for (int i = 0; i < 3; ++i)
            p.drawLine(W - DW + 5 + i, 20 + i, W - DW + 9 - i, 20 + i);
        p.end();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GlowFacePlainQPainter)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // A platform chosen by the caller is kept. This must come before the application object, which
    // reads the variable when it is constructed.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
