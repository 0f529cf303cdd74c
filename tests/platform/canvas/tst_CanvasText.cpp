// DrawTextEx through a canvas, clipping scopes and the image list.
#include "CanvasProbe.h"

#include "platform/canvas/CanvasClip.h"
#include "platform/canvas/CanvasText.h"
#include "platform/canvas/DeviceContext.h"
#include "platform/canvas/ImageList.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

#include <functional>

using namespace plat;
using canvastest::InkBox;
using canvastest::Surface;

namespace {

// Sets the font only and leaves the brush as it is, so tests that want the background untouched
// set bsClear themselves.
void UseFont(TCanvas& canvas)
{
    canvas.Font()->SetName("Liberation Sans");
    canvas.Font()->SetSize(12);
    canvas.Font()->SetColor(clBlack);
}

} // namespace

TEST(CanvasText, MeasuringGivesTheCanvasTextExtentAndLeavesThePictureAlone)
{
    Surface s(120, 40);
    UseFont(s.canvas);
    const TSize extent = s.canvas.TextExtent("Hello");
    TRect r = Rect(5, 5, 100, 30);
    // DT_CALCRECT turns r from the box offered into the box needed: the top left corner stays at
    // (5, 5), right and bottom become that corner plus the extent. The result is the height, and
    // nothing is painted.
    const int h = DrawTextEx(s.canvas, "Hello", r, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(h, extent.cy);
    EXPECT_EQ(r, Rect(5, 5, 5 + extent.cx, 5 + extent.cy));
    EXPECT_TRUE(InkBox(s.finish()).isNull());
}

TEST(CanvasText, MeasuringWorksWithoutASurface)
{
    TCanvas canvas;
    UseFont(canvas);
    TRect r = Rect(0, 0, 100, 100);
    EXPECT_GT(DrawTextEx(canvas, "Hello", r, DT_SINGLELINE | DT_CALCRECT), 0);
    EXPECT_EQ(r.Width(), canvas.TextWidth("Hello"));
    TRect d = Rect(0, 0, 100, 100);
    // The same call without DT_CALCRECT returns 0, so a caller can't use the return value as the
    // text height when there is no surface.
    EXPECT_EQ(DrawTextEx(canvas, "Hello", d, DT_SINGLELINE), 0); // nothing to draw on
}

TEST(CanvasText, ExternalLeadingIsAddedToMeasuredHeight)
{
    Surface s(60, 40);
    UseFont(s.canvas);
    TEXTMETRIC tm;
    // GetTextMetrics reports on the font selected in the context, so the canvas font has to be
    // selected before it is asked.
    SelectObject(s.canvas.Handle(), s.canvas.Font()->Handle());
    GetTextMetrics(s.canvas.Handle(), tm);
    // Both boxes start out equal, so a difference in height afterwards comes from
    // DT_EXTERNALLEADING alone.
    TRect plain = Rect(0, 0, 60, 40), leading = plain;
    DrawTextEx(s.canvas, "gh", plain, DT_SINGLELINE | DT_CALCRECT);
    DrawTextEx(s.canvas, "gh", leading, DT_SINGLELINE | DT_CALCRECT | DT_EXTERNALLEADING);
    EXPECT_EQ(leading.Height(), plain.Height() + tm.tmExternalLeading);
}

TEST(CanvasText, ClearBrushKeepsTheBackgroundAndSolidBrushFillsIt)
{
    for (bool solid : { false, true }) {
        Surface s(100, 30);
        UseFont(s.canvas);
        s.canvas.Font()->SetColor(clBlue);
        s.canvas.Brush()->SetColor(clYellow);
        // The style has to be set after the colour, because setting a colour makes a clear brush
        // solid again.
        if (!solid)
            s.canvas.Brush()->SetStyle(TBrushStyle::bsClear);
        TRect r = Rect(0, 0, 100, 30);
        DrawTextEx(s.canvas, "Wide", r, DT_SINGLELINE | DT_BOTTOM);
        QImage& img = s.finish();
        const QRect ink = InkBox(img);
        ASSERT_FALSE(ink.isNull());
        // Row 29 is the last one inside a rectangle whose bottom is 30.
        EXPECT_EQ(ink.bottom() <= 29, true);
        // Text sits at the bottom of the rectangle; above the line the background shows.
        EXPECT_EQ(img.pixel(1, 2), qRgb(255, 255, 255)) << solid;
        // Between the letters: yellow under a solid brush, white under a clear one.
        bool sawYellow = false, sawBlue = false;
        // The scan covers only the rows that hold ink. Under a solid brush the yellow cell counts
        // as ink too, as it differs from the white surface.
        for (int x = 0; x < ink.right(); ++x)
            for (int y = ink.top(); y <= ink.bottom(); ++y) {
                sawYellow |= img.pixel(x, y) == qRgb(255, 255, 0);
                // Smoothed letter edges mix with the background, so blue is accepted by threshold.
                // Neither white nor yellow passes, as both have red at 255.
                sawBlue |= qBlue(img.pixel(x, y)) > 200 && qRed(img.pixel(x, y)) < 80;
            }
        EXPECT_EQ(sawYellow, solid);
        EXPECT_TRUE(sawBlue);
    }
}

// A shortened line keeps its leading blank: the text starts where the full line would.
TEST(CanvasText, EndEllipsisKeepsTheLeadingBlank)
{
    Surface full(300, 30), cut(300, 30);
    UseFont(full.canvas);
    UseFont(cut.canvas);
    const std::string text = "   that is a long sentence";
    // The same text goes into a box of 300 as the reference and into one of 90, which is too
    // narrow for it.
    TRect wide = Rect(0, 0, 300, 30), narrow = Rect(0, 0, 90, 30);
    DrawTextEx(full.canvas, text, wide, DT_SINGLELINE | DT_END_ELLIPSIS);
    DrawTextEx(cut.canvas, text, narrow, DT_SINGLELINE | DT_END_ELLIPSIS);
    const QRect a = InkBox(full.finish()), b = InkBox(cut.finish());
    ASSERT_FALSE(a.isNull());
    ASSERT_FALSE(b.isNull());
    EXPECT_LT(b.right(), 90) << "the line was shortened";
    // Had the three blanks been dropped when the line was cut, its ink would start further left
    // than in the full line.
    EXPECT_EQ(b.left(), a.left());
}

TEST(CanvasText, RightToLeftReadingPlacesTheLineAsAligned)
{
    Surface s(200, 30);
    UseFont(s.canvas);
    s.canvas.Brush()->SetStyle(TBrushStyle::bsClear);
    TRect r = Rect(0, 0, 200, 30);
    // The reading direction must not mirror the alignment: DT_RIGHT still means the right edge, so
    // three letters in a 200 wide box lie beyond x 150 and not near 0.
    DrawTextEx(s.canvas, "abc", r, DT_SINGLELINE | DT_BOTTOM | DT_RIGHT | DT_RTLREADING);
    const QRect ink = InkBox(s.finish());
    ASSERT_FALSE(ink.isNull());
    EXPECT_GT(ink.left(), 150);
    EXPECT_LE(ink.right(), 199);
}

// A program started with -reverse paints with right-to-left painters: lines drawn from their kept
// shaping or from their characters still land where they do left to right.
TEST(CanvasText, RightToLeftPaintersDrawTheTextInItsPlace)
{
    const struct {
        const char* name;
        // Each case draws through its own function, so the same calls can be run once per layout
        // direction.
        std::function<void(TCanvas&)> draw;
    } cases[] = {
        { "a fitting line",
            [](TCanvas& c) {
                TRect r = Rect(10, 5, 190, 30);
                DrawTextEx(c, "disconnected", r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
            } },
        { "TextOut", [](TCanvas& c) { c.TextOut(12, 6, "10.9.0.2"); } },
        { "a line cut short",
            [](TCanvas& c) {
                TRect r = Rect(10, 5, 60, 30);
                // Without DT_NOPREFIX the doubled ampersand is drawn as a single one, and the 50
                // pixel wide box forces the ellipsis.
                DrawTextEx(c, "Click && get update", r, DT_SINGLELINE | DT_END_ELLIPSIS);
            } },
        { "two lines",
            [](TCanvas& c) {
                TRect r = Rect(10, 0, 190, 40);
                DrawTextEx(c, "first\nsecond", r, DT_WORDBREAK);
            } },
    };
    for (const auto& c : cases) {
        QRect ink[2];
        // Pass 0 draws left to right and gives the reference box, pass 1 repeats the drawing right
        // to left.
        for (int rtl = 0; rtl < 2; ++rtl) {
            // Set before the surface is made, so that whatever the surface sets up already sees
            // this direction.
            QGuiApplication::setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
            Surface s(200, 40);
            UseFont(s.canvas);
            s.canvas.Brush()->SetStyle(TBrushStyle::bsClear);
            c.draw(s.canvas);
            ink[rtl] = InkBox(s.finish());
        }
        // The direction belongs to the whole application, so it is put back before the checks and
        // later tests start from left to right.
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        // Two empty boxes would compare equal, so the second pass has to show some ink as well.
        EXPECT_FALSE(ink[1].isNull()) << c.name;
        EXPECT_EQ(ink[1], ink[0]) << c.name;
    }
}

TEST(CanvasText, AStandInFontIsUsedAndReleased)
{
    Surface s(60, 80);
    UseFont(s.canvas);
    LOGFONT lf;
    ASSERT_TRUE(GetObject(s.canvas.Font()->Handle(), lf));
    lf.lfEscapement = lf.lfOrientation = 900; // reads upwards
    HFONT rotated = CreateFontIndirect(lf);
    TRect r = Rect(20, 0, 60, 70);
    // The turned text does not follow the line's usual box, and DT_NOCLIP lets it run past the
    // rectangle.
    DrawTextEx(s.canvas, "WWWW", r, DT_SINGLELINE | DT_BOTTOM | DT_NOCLIP, rotated);
    // Deleted while the surface is still in use, so success means that DrawTextEx took the font
    // out of the context again before it returned.
    EXPECT_TRUE(DeleteObject(rotated)); // no longer selected
    const QRect ink = InkBox(s.finish());
    ASSERT_FALSE(ink.isNull());
    EXPECT_GT(ink.height(), ink.width());
}

TEST(CanvasClip, DrawingStaysInsideAndTheOldClippingComesBack)
{
    Surface s(40, 40);
    s.canvas.Brush()->SetColor(clRed);
    s.canvas.Pen()->SetColor(clRed);
    {
        // The clip lasts as long as this object: the rectangle below covers the whole surface, but
        // only x and y 10 to 19 take paint.
        TCanvasClip clip(s.canvas, Rect(10, 10, 20, 20));
        s.canvas.Rectangle(0, 0, 40, 40);
    }
    // Lies wholly outside the clip above, so it appears only if the old clipping is back.
    s.canvas.Rectangle(30, 30, 35, 35);
    QImage& img = s.finish();
    EXPECT_EQ(img.pixel(15, 15), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(5, 5), qRgb(255, 255, 255));
    // The first pixel past the exclusive corner of the clip.
    EXPECT_EQ(img.pixel(20, 20), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(32, 32), qRgb(255, 0, 0));
}

// Kept pixels come out exactly as they went in, whether read back from the surface or cut out of
// the clipping, on a painter placed and scaled as a paint event's may be; the pixels around them
// take the drawing.
TEST(CanvasKeptPixels, KeptPixelsSurviveDrawingOverThemOnEverySurface)
{
    struct Row {
        const char* name;
        QImage::Format format;
        QPoint origin; // where the painter's (0, 0) falls on the surface
        qreal scale;
        // What ReadBack() must report: true where the pixels are read from the surface and put
        // back, false where they are cut out of the clipping. The 24-bit and the scaled row expect
        // the second way.
        bool readBack;
    };
    const Row rows[] = {
        { "RGB32", QImage::Format_RGB32, { 0, 0 }, 1, true },
        { "premultiplied, placed", QImage::Format_ARGB32_Premultiplied, { 7, 3 }, 1, true },
        { "24-bit", QImage::Format_RGB888, { 7, 3 }, 1, false },
        { "scaled", QImage::Format_RGB32, { 0, 0 }, 2, false },
    };
    // The four corners of the 30 by 20 clip and one pixel inside, which both shapes below paint
    // over.
    const std::vector<TPoint> kept = { { 0, 0 }, { 29, 0 }, { 0, 19 }, { 29, 19 }, { 12, 9 } };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        QImage image(100, 50, r.format);
        // The colours vary with the position, so a pixel put back in the wrong place would show
        // up.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb(x * 3, y * 5, (x * y) % 256));
        const QImage before = image.copy();
        // Maps canvas to surface coordinates as the painter does: (29, 19) becomes (36, 22) with
        // the origin at (7, 3), and (58, 38) at scale 2.
        const auto at = [&](TPoint p) { return (QPointF(p.X, p.Y) * r.scale + r.origin).toPoint(); };
        {
            QPainter painter(&image);
            // Translating before scaling keeps the origin in surface pixels, which is what the
            // mapping above assumes.
            painter.translate(r.origin);
            painter.scale(r.scale, r.scale);
            TCanvas canvas;
            canvas.BeginPaint(&painter);
            {
                // The clip is declared first, so it is destroyed last: the kept pixels are dealt
                // with while the clip is still in force.
                TCanvasClip clip(canvas, Rect(0, 0, 30, 20));
                TCanvasKeptPixels keep(canvas, kept);
                EXPECT_EQ(keep.ReadBack(), r.readBack);
                canvas.Brush()->SetColor(clRed);
                canvas.Pen()->SetColor(clBlue);
                // Larger than the clip on all sides, so its blue outline falls outside and the
                // whole clip area takes the red fill.
                canvas.Rectangle(-5, -5, 40, 25);
                canvas.Ellipse(2, 2, 28, 18);
            }
            canvas.Brush()->SetColor(clLime);
            // Starts at x 40, outside the former clip, so it shows only once both scopes have
            // ended.
            canvas.FillRect(Rect(40, 0, 45, 5));
            canvas.EndPaint();
        }
        for (const TPoint& p : kept)
            EXPECT_EQ(image.pixel(at(p)), before.pixel(at(p))) << p.X << "," << p.Y;
        EXPECT_NE(image.pixel(at({ 1, 0 })), before.pixel(at({ 1, 0 }))) << "next to a kept pixel";
        EXPECT_NE(image.pixel(at({ 12, 8 })), before.pixel(at({ 12, 8 })));
        EXPECT_EQ(image.pixel(at({ 42, 2 })), qRgb(0, 255, 0)) << "after the scope nothing is kept";
        // Inside the big rectangle but right of the clip, so it must have kept its old colour.
        EXPECT_EQ(image.pixel(at({ 35, 10 })), before.pixel(at({ 35, 10 }))) << "the clip still holds";
    }
}

TEST(ImageList, AddCutsPiecesAndDrawsWithTransparency)
{
    TCustomImageList list(nullptr);
    list.SetSize(4, 4);
    // Two pieces of 4 by 4 side by side: the left one lime with a fuchsia 2 by 2 corner, the right
    // one red.
    TBitmap strip;
    strip.SetSize(8, 4);
    strip.Canvas()->Brush()->SetColor(clLime);
    strip.Canvas()->FillRect(Rect(0, 0, 8, 4));
    strip.Canvas()->Brush()->SetColor(clRed);
    strip.Canvas()->FillRect(Rect(4, 0, 8, 4));
    strip.Canvas()->Brush()->SetColor(clFuchsia);
    strip.Canvas()->FillRect(Rect(0, 0, 2, 2));
    int changes = 0;
    TChangeLink link;
    link.OnChange = [&](TObject*) { ++changes; };
    list.RegisterChanges(&link);
    // The result is the index of the first piece added. The strip yields two images, yet listeners
    // hear of a single change.
    EXPECT_EQ(list.AddMasked(strip, clFuchsia), 0);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(changes, 1);

    Surface s(20, 20);
    list.Draw(s.canvas, 10, 10, 0);
    list.Draw(s.canvas, 0, 0, 1);
    list.Draw(s.canvas, 0, 10, 7); // out of range: nothing
    QImage& img = s.finish();
    // Image 0 was drawn at (10, 10), and its fuchsia corner covers 10 and 11 each way, so the
    // surface shows through there.
    EXPECT_EQ(img.pixel(10, 10), qRgb(255, 255, 255)); // masked corner
    EXPECT_EQ(img.pixel(13, 13), qRgb(0, 255, 0));
    EXPECT_EQ(img.pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(1, 11), qRgb(255, 255, 255));

    TBitmap out;
    ASSERT_TRUE(list.GetBitmap(1, out));
    EXPECT_EQ(out.Width(), 4);
    // With two images, index 2 is the first one out of range.
    EXPECT_FALSE(list.GetBitmap(2, out));
    // The link is taken off before Clear(), so the count stays at 1 whatever the list announces
    // from then on.
    list.UnRegisterChanges(&link);
    list.Clear();
    EXPECT_EQ(changes, 1);
}

TEST(ImageList, ALinkOutlivingItsListIsLetGo)
{
    // Declared outside the inner scope so that it outlives the list. The list has to reset
    // Sender() as it goes, or the link would keep a dangling pointer.
    TChangeLink link;
    {
        TCustomImageList list(nullptr);
        list.RegisterChanges(&link);
        EXPECT_EQ(link.Sender(), &list);
    }
    EXPECT_EQ(link.Sender(), nullptr);
}

// Text drawn from its kept shaping lands on exactly the pixels of Qt's own drawText, in every
// kind of font and text, twice in a row (the second draw uses the kept glyphs), under a context
// origin that moves the painter, and by DrawText in a box that holds the line or cuts it.
TEST(CanvasText, KeptShapingDrawsTheSamePixelsAsDrawText)
{
    struct Case {
        const char* face;
        // As in GDI, a negative height is the character height and a positive one the height of
        // the whole cell.
        int height;
        int weight;
        bool italic;
        bool underline;
        bool strikeOut;
        int quality;
        const char* text;
    };
    const Case cases[] = {
        { "Liberation Sans", -12, FW_NORMAL, false, false, false, DEFAULT_QUALITY,
            "Clock: connected to 192.168.1.10" },
        { "DejaVu Sans", -11, FW_BOLD, false, false, false, DEFAULT_QUALITY, "fi ffl AVAWAY To. Ty, 1.2.3" },
        { "Liberation Serif", -13, FW_NORMAL, true, false, false, DEFAULT_QUALITY, "Zażółć gęślą jaźń ÄÖÜ" },
        { "Tahoma", -11, FW_NORMAL, false, false, false, NONANTIALIASED_QUALITY, "  blanks around  " },
        { "Segoe UI", -12, FW_NORMAL, false, true, false, DEFAULT_QUALITY, "underlined link " },
        { "Liberation Sans", -15, FW_BOLD, false, true, true, DEFAULT_QUALITY, "192.168.1.10 struck" },
        { "Liberation Serif", 17, FW_NORMAL, true, false, true, DEFAULT_QUALITY, "jagged strike" },
        { "Liberation Serif", -16, FW_NORMAL, true, false, false, DEFAULT_QUALITY, "jiff of" },
        { "DejaVu Serif", -15, FW_BOLD, true, false, false, DEFAULT_QUALITY, "jump ff" },
        { "Liberation Sans", -12, FW_NORMAL, false, true, false, DEFAULT_QUALITY,
            "arrows \u2192 \u2713 and \u2603" },
        { "Liberation Sans", -12, FW_NORMAL, false, false, false, DEFAULT_QUALITY,
            "mixed \u05e9\u05dc\u05d5\u05dd text" },
        { "Liberation Sans", -12, FW_NORMAL, false, false, false, DEFAULT_QUALITY, "tab\there" },
    };
    for (const Case& c : cases) {
        LOGFONT lf;
        lf.lfFaceName = c.face;
        lf.lfHeight = c.height;
        lf.lfWeight = c.weight;
        lf.lfItalic = c.italic;
        lf.lfUnderline = c.underline;
        lf.lfStrikeOut = c.strikeOut;
        lf.lfQuality = c.quality;
        // Both sides get their font from the same LOGFONT: Qt through this conversion, the context
        // through CreateFontIndirect.
        const QFont font = FontFromLogFont(lf);
        const QString text = QString::fromUtf8(c.text);
        for (const TPoint origin : { TPoint { 0, 0 }, TPoint { 7, 3 } }) {
            // Rows 0 and 1 by TextOut; by DrawText row 2 inside a wide box, row 3 in a narrow one,
            // row 4 in its own width, row 5 right-aligned in a narrow one.
            const QFontMetrics fm(font);
            const int top[] = { 5, 30, 55, 80, 105, 130 };
            const int extent = fm.horizontalAdvance(text);
            // The last box is 40 wide and ends where the full line would end, so right alignment
            // cuts off the beginning of the text instead of its end.
            const TRect boxes[] = { Rect(3, top[2], 250, top[2] + 25), Rect(3, top[3], 43, top[3] + 25),
                Rect(3, top[4], 3 + extent, top[4] + 25),
                Rect(3 + extent - 40, top[5], 3 + extent, top[5] + 25) };
            // Size and format have to equal the surface's, because images that differ in either
            // never compare equal.
            QImage expected(260, 160, QImage::Format_ARGB32_Premultiplied);
            expected.fill(Qt::white);
            {
                QPainter p(&expected);
                p.setFont(font);
                p.setPen(QColor(0, 0, 160));
                p.translate(origin.X, origin.Y);
                for (int row = 0; row < 6; ++row) {
                    p.save();
                    // DrawText clips to its box, so the reference does the same. The two TextOut
                    // rows are not clipped.
                    if (row >= 2) {
                        const TRect& b = boxes[row - 2];
                        p.setClipRect(QRect(b.Left, b.Top, b.Width(), b.Height()));
                    }
                    // For row 5 this gives (3 + extent) - extent = 3, so the text starts at the
                    // same x in every row.
                    const int left = row == 5 ? boxes[3].Right - extent : 3;
                    // Qt places text by its baseline and TextOut by the top of the line, so the
                    // ascent is added.
                    p.drawText(QPointF(left, top[row] + fm.ascent()), text);
                    p.restore();
                }
            }
            Surface s(260, 160);
            HDC dc = s.canvas.Handle();
            HFONT handle = CreateFontIndirect(lf);
            HFONT old = SelectObject(dc, handle);
            SetTextColor(dc, RGB(0, 0, 160));
            // The reference draws glyphs only, so an opaque text background would add filled cells
            // that it lacks.
            SetBkMode(dc, TRANSPARENT);
            SetViewportOrgEx(dc, origin.X, origin.Y, nullptr);
            for (int row = 0; row < 2; ++row)
                TextOut(dc, 3, top[row], c.text);
            // A copy of each box, since DrawText may write to the rectangle it is given and the
            // reference boxes are const.
            for (TRect box : boxes)
                DrawText(dc, c.text, box, DT_SINGLELINE | DT_NOPREFIX | (box.Top == top[5] ? DT_RIGHT : 0));
            SetViewportOrgEx(dc, 0, 0, nullptr);
            // The font leaves the context before it is deleted, and the origin is already back at
            // (0, 0) when the picture is taken.
            SelectObject(dc, old);
            DeleteObject(handle);
            // No tolerance: a single pixel that differs in any of the six rows fails the case.
            EXPECT_TRUE(s.finish() == expected) << c.face << " \"" << c.text << "\" at " << origin.X;
        }
    }
}
