// The canvas over a paint event's painter: shapes with GDI's pixel rules, text, and colours.
#include "CanvasProbe.h"

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/Colors.h"

#include <gtest/gtest.h>

#include <vector>

using namespace plat;
using canvastest::InkBox;
using canvastest::Surface;

// Three outcomes are covered: a system index is looked up, a plain colour and clNone come back
// untouched, and an index that stands for no system colour gives 0, which is black.
TEST(Colors, SystemColoursResolveAndOthersPassThrough)
{
    // The two grey values read the same in either byte order, so plain hex will do. The highlight
    // goes through RGB() because this colour layout keeps red in the lowest byte.
    struct Row {
        const char* name;
        TColor in;
        TColor out;
    } rows[] = {
        { "button face", clBtnFace, 0xF0F0F0 },
        { "window", clWindow, 0xFFFFFF },
        { "highlight", clHighlight, static_cast<TColor>(RGB(51, 153, 255)) },
        { "plain red", clRed, clRed },
        { "none stays none", clNone, clNone },
        { "unknown system index", static_cast<TColor>(0xFF0000FF), 0 },
    };
    for (const Row& r : rows)
        EXPECT_EQ(ColorToRGB(r.in), r.out) << r.name;
}

TEST(Canvas, RectangleOutlinesWithPenAndFillsWithBrushRightBottomExclusive)
{
    Surface s;
    s.canvas.Pen()->SetColor(clBlue);
    s.canvas.Brush()->SetColor(clRed);
    // Right and bottom are exclusive, so the box covers x 5 to 14 and y 5 to 11. The pen takes the
    // outermost ring, which leaves x 6 to 13 and y 6 to 10 to the brush.
    s.canvas.Rectangle(5, 5, 15, 12);
    QImage& img = s.finish();
    EXPECT_EQ(img.pixel(5, 5), qRgb(0, 0, 255));
    EXPECT_EQ(img.pixel(14, 11), qRgb(0, 0, 255)); // last pixel inside
    // The first column right of the box, then the first row below it, must still be background.
    EXPECT_EQ(img.pixel(15, 11), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(14, 12), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(6, 6), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(13, 10), qRgb(255, 0, 0));
}

// Pen and brush of one colour: the whole box in that colour, cut by the context's clip like the
// two-colour rectangle, every other pixel left alone.
TEST(Canvas, RectangleInOneColourFillsItsBoxWithinTheClip)
{
    struct Case {
        const char* name;
        // The last case removes everything from (6, 6) on, so only row 5 and column 5 of the box
        // remain: 10 + 7 - 1 = 16 pixels.
        QRect excluded; // taken out of the clip; empty: no clip
    } cases[] = {
        { "no clip", {} },
        { "clip with a hole across the box", QRect(QPoint(8, 0), QPoint(10, 39)) },
        { "clip leaving one corner", QRect(QPoint(6, 6), QPoint(39, 39)) },
    };
    for (const Case& c : cases) {
        // A new surface for each case, because an exclusion stays in the context's clip and would
        // carry over to the next one.
        Surface s;
        s.canvas.Pen()->SetColor(clBlue);
        s.canvas.Brush()->SetColor(clBlue);
        // QRect's right() and bottom() name the last pixel inside, while ExcludeClipRect wants the
        // first one outside, hence the + 1. The hole over x 8 to 10 is passed as 8 and 11.
        if (!c.excluded.isEmpty())
            ExcludeClipRect(s.canvas.Handle(), c.excluded.left(), c.excluded.top(), c.excluded.right() + 1,
                c.excluded.bottom() + 1);
        s.canvas.Rectangle(5, 5, 15, 12);
        const QImage& img = s.finish();
        const QRect box(QPoint(5, 5), QPoint(14, 11));
        int wrong = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                // An empty QRect contains no point, so the case without a clip needs no branch
                // here.
                const bool drawn = box.contains(x, y) && !c.excluded.contains(x, y);
                wrong += img.pixel(x, y) != (drawn ? qRgb(0, 0, 255) : qRgb(255, 255, 255));
            }
        // Mismatches are counted over the whole picture, so spilled paint fails as well as missing
        // paint, with one message instead of one per pixel.
        EXPECT_EQ(wrong, 0) << c.name;
    }
}

TEST(Canvas, RectangleWithoutPenFillsOnePixelLess)
{
    Surface s;
    s.canvas.Pen()->SetStyle(TPenStyle::psClear);
    s.canvas.Brush()->SetColor(clRed);
    // Without a pen the fill also gives up the last column and row: x 5 to 13 and y 5 to 10, so 9
    // by 6 pixels where the outlined box has 10 by 7.
    s.canvas.Rectangle(5, 5, 15, 12);
    EXPECT_EQ(InkBox(s.finish()), QRect(QPoint(5, 5), QPoint(13, 10)));
}

// Round rectangles have four alike corners: the picture equals its mirror images, and the
// pen's outline keeps to the shape's box (right and bottom exclusive).
TEST(Canvas, RoundRectCornersAreSymmetric)
{
    struct Case {
        int w, h, cw, ch;
        bool pen;
    };
    // Even and odd sizes, unequal corner axes, no pen, and corners of 40 by 40 on a box of only 20
    // by 20, where the corner is larger than the shape.
    for (const Case k : { Case { 128, 18, 6, 6, true }, Case { 17, 17, 3, 3, true },
             Case { 40, 21, 9, 5, true }, Case { 30, 12, 6, 6, false }, Case { 20, 20, 40, 40, true } }) {
        // The shape starts at (2, 2), so there is a margin on all sides and paint outside the box
        // would widen the ink box.
        Surface s(k.w + 4, k.h + 4);
        s.canvas.Pen()->SetColor(clBlue);
        s.canvas.Pen()->SetStyle(k.pen ? TPenStyle::psSolid : TPenStyle::psClear);
        s.canvas.Brush()->SetColor(clRed);
        s.canvas.RoundRect(2, 2, 2 + k.w, 2 + k.h, k.cw, k.ch);
        const QImage& img = s.finish();
        // Without a pen the shape is one pixel smaller each way: 30 by 12 becomes 29 by 11.
        const int w = k.pen ? k.w : k.w - 1, h = k.pen ? k.h : k.h - 1;
        // The mirror axis is the middle of the image, so the shape is cut out first. Otherwise the
        // 29 wide shape, with margins of 2 and 3, would never match its mirror image.
        const QImage shape = img.copy(2, 2, w, h);
        const std::string what = std::to_string(k.w) + "x" + std::to_string(k.h) + " corners "
            + std::to_string(k.cw) + "x" + std::to_string(k.ch);
        EXPECT_EQ(shape, shape.mirrored(true, false)) << what << ": left and right";
        EXPECT_EQ(shape, shape.mirrored(false, true)) << what << ": top and bottom";
        EXPECT_EQ(InkBox(img), QRect(2, 2, w, h)) << what;
        // The middle of the top edge is clear of the corners: it shows the pen, or the brush when
        // there is no pen.
        EXPECT_EQ(img.pixel(2 + w / 2, 2), k.pen ? qRgb(0, 0, 255) : qRgb(255, 0, 0)) << what;
        // Of the cases, only the one with 3 by 3 corners is not held to a blank corner pixel.
        if (k.cw >= 6) {
            EXPECT_EQ(img.pixel(2, 2), qRgb(255, 255, 255)) << what << ": the corner is cut";
        }
    }
}

TEST(Canvas, LineLeavesOutItsEndPointAndMovesThePen)
{
    Surface s;
    s.canvas.MoveTo(2, 3);
    s.canvas.LineTo(10, 3);
    // The pen position moves to the end point although that pixel was not drawn. The second line
    // starts there and fills it in.
    EXPECT_EQ(s.canvas.PenPos(), Point(10, 3));
    s.canvas.LineTo(10, 8);
    QImage& img = s.finish();
    EXPECT_EQ(img.pixel(2, 3), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(9, 3), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(10, 3), qRgb(0, 0, 0)); // start of the second line
    EXPECT_EQ(img.pixel(10, 7), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(10, 8), qRgb(255, 255, 255));
}

TEST(Canvas, LinesRunningLeftOrUpAlsoLeaveOutTheirEndPointAndKeepTheStart)
{
    // Left, up, both diagonals that run left, and a steep line running up, so neither axis can
    // rely on its end being the larger value.
    const struct {
        int x1, y1, x2, y2;
    } cases[] = { { 10, 3, 2, 3 }, { 4, 9, 4, 1 }, { 9, 9, 2, 2 }, { 9, 2, 2, 9 }, { 2, 9, 6, 1 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x1) + "," + std::to_string(c.y1) + " -> " + std::to_string(c.x2) + ","
            + std::to_string(c.y2));
        Surface s;
        s.canvas.MoveTo(c.x1, c.y1);
        s.canvas.LineTo(c.x2, c.y2);
        QImage& img = s.finish();
        EXPECT_EQ(img.pixel(c.x1, c.y1), qRgb(0, 0, 0));
        EXPECT_EQ(img.pixel(c.x2, c.y2), qRgb(255, 255, 255));
        int ink = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                ink += img.pixel(x, y) == qRgb(0, 0, 0);
        // Counting the start but not the end gives one pixel for each step along the longer axis:
        // from (2, 9) to (6, 1) that is max(4, 8) = 8.
        EXPECT_EQ(ink, std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1))) << "one pixel per step";
    }
}

TEST(Canvas, DottedPenAlternatesRuns)
{
    Surface s;
    s.canvas.Pen()->SetStyle(TPenStyle::psDot);
    s.canvas.MoveTo(0, 2);
    s.canvas.LineTo(12, 2);
    QImage& img = s.finish();
    std::string runs;
    for (int x = 0; x < 12; ++x)
        runs += img.pixel(x, 2) == qRgb(0, 0, 0) ? '#' : '.';
    // The line covers x 0 to 11, which is two full periods of three pixels on and three off. A dot
    // stands for whatever is not black.
    EXPECT_EQ(runs, "###...###...");
}

TEST(Canvas, FillRectAndFrameRectUseTheBrush)
{
    Surface s;
    s.canvas.Brush()->SetColor(clLime);
    s.canvas.FillRect(Rect(2, 2, 6, 6));
    s.canvas.Brush()->SetColor(clBlue);
    s.canvas.FrameRect(Rect(10, 10, 20, 20));
    QImage& img = s.finish();
    // The search area ends at x and y 8, so the frame starting at 10 stays out of it. The filled
    // box is 4 by 4, right and bottom exclusive.
    EXPECT_EQ(InkBox(img, QRect(0, 0, 9, 9)), QRect(2, 2, 4, 4));
    EXPECT_EQ(img.pixel(10, 15), qRgb(0, 0, 255));
    EXPECT_EQ(img.pixel(19, 19), qRgb(0, 0, 255));
    // FrameRect paints a border one pixel wide in the brush colour and leaves the inside alone.
    EXPECT_EQ(img.pixel(15, 15), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(20, 19), qRgb(255, 255, 255));
}

TEST(Canvas, TextOutPaintsBackgroundUnlessTheBrushIsClear)
{
    Surface s(120, 40);
    s.canvas.Font()->SetName("Arial");
    s.canvas.Font()->SetSize(10);
    s.canvas.Font()->SetColor(clBlack);
    s.canvas.Brush()->SetColor(clYellow);
    s.canvas.TextOut(2, 2, "Hello");
    // One measurement serves both words, since text and font are the same for each.
    const TSize extent = s.canvas.TextExtent("Hello");
    s.canvas.Brush()->SetStyle(TBrushStyle::bsClear);
    s.canvas.TextOut(60, 2, "Hello");
    QImage& img = s.finish();
    EXPECT_GT(extent.cx, 20);
    EXPECT_EQ(img.pixel(2 + extent.cx - 1, 2 + extent.cy - 1), qRgb(255, 255, 0)); // cell corner
    EXPECT_EQ(img.pixel(2 + extent.cx + 1, 2), qRgb(255, 255, 255));
    // The search starts at x 58 to leave out the first word's yellow cell, yet it would still
    // catch ink spilling left of 60.
    const QRect ink = InkBox(img, QRect(58, 0, 62, 40));
    ASSERT_FALSE(ink.isNull());
    EXPECT_GE(ink.left(), 60);
    EXPECT_LE(ink.right(), 60 + extent.cx);
    EXPECT_LE(ink.bottom(), 2 + extent.cy);
    // The same cell corner that was yellow for the first word stays white here.
    EXPECT_EQ(img.pixel(60 + extent.cx - 1, 2 + extent.cy - 1), qRgb(255, 255, 255));
}

TEST(Canvas, RotatedFontRunsUpwards)
{
    Surface s(60, 120);
    s.canvas.Font()->SetName("Arial");
    s.canvas.Font()->SetSize(12);
    // Tenths of a degree, counterclockwise: 900 is a quarter turn, so the text climbs from y 110.
    s.canvas.Font()->SetOrientation(900);
    s.canvas.Brush()->SetStyle(TBrushStyle::bsClear);
    s.canvas.TextOut(10, 110, "Vertical");
    const QRect ink = InkBox(s.finish());
    ASSERT_FALSE(ink.isNull());
    // Upright text would be wider than tall. The two checks below keep the ink above and right of
    // the given point.
    EXPECT_GT(ink.height(), 2 * ink.width());
    EXPECT_LE(ink.bottom(), 110);
    EXPECT_GE(ink.left(), 10);
}

TEST(Canvas, StateChangesBetweenCallsTakeEffect)
{
    Surface s;
    s.canvas.Brush()->SetColor(clRed);
    s.canvas.FillRect(Rect(0, 0, 5, 5));
    s.canvas.Brush()->SetColor(clBlue);
    // If the canvas went on using the brush from the first fill, this square would come out red.
    s.canvas.FillRect(Rect(5, 0, 10, 5));
    QImage& img = s.finish();
    EXPECT_EQ(img.pixel(2, 2), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(7, 2), qRgb(0, 0, 255));
}

// A colour set on a clear brush makes it solid again, the colour it already had too: a painter
// that fills with one colour each time keeps filling after a text drawn with a clear brush.
TEST(Canvas, AColourMakesAClearBrushSolidEvenTheSameColour)
{
    Surface s;
    // Blue is a real change of colour. Red equals the current colour, so a setter that returned
    // early on an equal value would leave the brush clear and the square unpainted.
    for (const TColor again : { clBlue, clRed }) {
        s.canvas.Brush()->SetColor(clRed);
        s.canvas.Brush()->SetStyle(TBrushStyle::bsClear);
        s.canvas.Brush()->SetColor(again);
        EXPECT_EQ(s.canvas.Brush()->Style(), TBrushStyle::bsSolid) << std::hex << again;
        s.canvas.FillRect(again == clRed ? Rect(0, 0, 5, 5) : Rect(5, 0, 10, 5));
    }
    QImage& img = s.finish();
    EXPECT_EQ(img.pixel(2, 2), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(7, 2), qRgb(0, 0, 255));
}

TEST(Canvas, WithoutSurfaceNothingHappensAndMeasuringStillWorks)
{
    // No painter is ever attached. Drawing calls must return quietly, text is still measured, and
    // reading a pixel reports CLR_INVALID.
    TCanvas canvas;
    EXPECT_EQ(canvas.Handle(), nullptr);
    canvas.Rectangle(0, 0, 10, 10);
    canvas.TextOut(0, 0, "x");
    EXPECT_GT(canvas.TextWidth("Hello"), 0);
    EXPECT_EQ(canvas.Pixel(0, 0), static_cast<TColor>(CLR_INVALID));
}

TEST(Canvas, BrushCopyDrawsTheKeyColourInTheBrushColour)
{
    // One row: red, the key, a colour one step off the key, black, the key.
    const TColor key = clFuchsia;
    // One step off in blue only, which shows that the key is matched exactly and not within a
    // tolerance.
    const TColor near = static_cast<TColor>(RGB(255, 0, 254));
    const TColor row[] = { clRed, key, near, clBlack, key };
    TBitmap bitmap;
    bitmap.SetSize(5, 1);
    for (int x = 0; x < 5; ++x)
        bitmap.Canvas()->SetPixel(x, 0, row[x]);
    const QRgb red = qRgb(255, 0, 0), lime = qRgb(0, 255, 0), off = qRgb(255, 0, 254), black = qRgb(0, 0, 0),
               white = qRgb(255, 255, 255);

    struct Case {
        const char* name;
        TRect dest;
        TRect source;
        // Each list ends with a white pixel past the right edge of the destination, so an overrun
        // fails too.
        std::vector<QRgb> expected; // along row 10 from x = 10
    };
    // Stretching two source pixels over four doubles each one. No blended colours may appear,
    // neither between neighbours nor between key and brush.
    const Case cases[] = {
        { "whole, one to one", Rect(10, 10, 15, 11), Rect(0, 0, 5, 1),
            { red, lime, off, black, lime, white } },
        { "part of it", Rect(10, 10, 12, 11), Rect(1, 0, 3, 1), { lime, off, white } },
        { "stretched twice", Rect(10, 10, 14, 11), Rect(0, 0, 2, 1), { red, red, lime, lime, white } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface s;
        s.canvas.Brush()->SetColor(clLime);
        s.canvas.BrushCopy(c.dest, &bitmap, c.source, key);
        QImage& img = s.finish();
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(img.pixel(10 + static_cast<int>(i), 10), c.expected[i]) << "x = " << 10 + i;
        // The row below and the column to the left stay blank: the destination is one row high and
        // starts at x 10.
        EXPECT_EQ(img.pixel(10, 11), white);
        EXPECT_EQ(img.pixel(9, 10), white);
    }
    // The bitmap itself keeps its key colour.
    EXPECT_EQ(bitmap.Canvas()->Pixel(1, 0), key);
}
