// The status bar's drawing routines on a bitmap: colour blending, banded and two-half gradients,
// gauges, and shortening of text and paths.

#include "ui/controls/StatusPanelDrawing.h"

#include "ui/controls/GlowDrawing.h"

#include "platform/classes/SysUtils.h"

#include <gtest/gtest.h>

using namespace plat;

namespace {

// A bitmap filled with one known colour, with pixels to read back. Many tests fill it with
// 0x00FF00, which their drawing does not use, so a pixel still in that colour was not touched.
struct Paper {
    explicit Paper(int w, int h, TColor fill = clWhite)
    {
        bitmap.SetSize(w, h);
        FillColorRect(*bitmap.Canvas(), Rect(0, 0, w, h), fill);
    }
    TCanvas& canvas() { return *bitmap.Canvas(); }
    TColor at(int x, int y) { return bitmap.Canvas()->Pixel(x, y); }
    TBitmap bitmap;
};

// TColor keeps red in the lowest byte and blue in the third, the reverse of the usual web
// notation: 0x0000FF is pure red and 0xFF0000 pure blue in these tests.
int Red(TColor c)
{
    return GetRValue(static_cast<COLORREF>(c));
}
int Green(TColor c)
{
    return GetGValue(static_cast<COLORREF>(c));
}
int Blue(TColor c)
{
    return GetBValue(static_cast<COLORREF>(c));
}

// Within a few steps of a band colour in every channel.
bool Near(TColor a, TColor b, int tolerance = 3)
{
    return std::abs(Red(a) - Red(b)) <= tolerance && std::abs(Green(a) - Green(b)) <= tolerance
        && std::abs(Blue(a) - Blue(b)) <= tolerance;
}

// The gradient as its bands draw it one after the other, each a pen-and-brush rectangle.
void BandByBand(TCanvas& c, TColor from, TColor to, int steps, const TRect& r, bool alongX)
{
    // Zero steps count as one band; without this the division below would be by zero.
    steps = std::max(steps, 1);
    const double d = (alongX ? r.Right - r.Left : r.Bottom - r.Top) / static_cast<double>(steps);
    // Each band is one pixel thicker than the rounded step, so rounding leaves no gaps. For 20
    // rows and 4 steps, bands of 6 rows start at 0, 5, 10 and 15; each covers the previous one's
    // extra row, and the last reaches row 20, just outside the rectangle.
    const int band = static_cast<int>(Round(d)) + 1;
    for (int n = 0; n < steps; ++n) {
        const int o = static_cast<int>(Round(n * d));
        // The colour is taken before the band is drawn, and bands must run in ascending order
        // because a later one overwrites the shared pixels of an earlier one.
        const TColor step = GradientStepColor(from, to, n, steps);
        c.Pen()->SetColor(step);
        c.Brush()->SetColor(step);
        c.Brush()->SetStyle(TBrushStyle::bsSolid);
        // Only the downward direction treats narrow rectangles separately: below two pixels of
        // width, FillRect paints exactly one column. This holds for zero width too, where column
        // r.Left is still painted.
        if (alongX)
            c.Rectangle(r.Left + o, r.Top, r.Left + o + band, r.Bottom);
        else if (r.Right - r.Left >= 2)
            c.Rectangle(r.Left, r.Top + o, r.Right, r.Top + o + band);
        else
            c.FillRect(Rect(r.Left, r.Top + o, r.Left + 1, r.Top + o + band));
    }
}

} // namespace

TEST(StatusPanelDrawing, BlendColor)
{
    EXPECT_EQ(BlendColor(0xFF0000, clWhite, 50), 0xFF8080); // 127.5 goes to the even 128
    // At 100 and 0 percent one colour comes back as it was given, so clBtnFace stays the system
    // colour constant and is not turned into RGB.
    EXPECT_EQ(BlendColor(clBtnFace, clWhite, 100), clBtnFace);
    EXPECT_EQ(BlendColor(clWhite, clBtnFace, 0), clBtnFace);
    // The percentage is the share of the first colour: 20% black and 80% white give 255 * 0.8 =
    // 204, which is 0xCC.
    EXPECT_EQ(BlendColor(0x000000, 0xFFFFFF, 20), 0xCCCCCC);
    EXPECT_EQ(BlendColor(0x102030, 0x102030, 37), 0x102030);
}

TEST(StatusPanelDrawing, BandedGradientRunsFromTheFirstColourAndOverlapsByAPixel)
{
    Paper p(20, 40, 0x00FF00);
    DrawBandedGradient(p.canvas(), 0x000000, 0x0000FF, 4, Rect(0, 0, 10, 20), false);
    EXPECT_EQ(p.at(5, 0), 0x000000); // band 0
    EXPECT_EQ(Red(p.at(5, 19)), 191); // band 3: Round(3 * 255 / 4)
    EXPECT_EQ(p.at(5, 20), p.at(5, 19)); // the last band reaches one row further
    EXPECT_EQ(p.at(5, 21), 0x00FF00);
    EXPECT_EQ(p.at(10, 5), 0x00FF00); // nothing right of the rectangle

    Paper q(20, 20, 0x00FF00);
    DrawBandedGradient(q.canvas(), 0x0000FF, 0xFF0000, 0, Rect(2, 2, 12, 12), true); // 0 steps: one band
    EXPECT_EQ(q.at(2, 2), 0x0000FF);
    EXPECT_EQ(q.at(11, 11), 0x0000FF);
}

// However few lines the bands share, the picture is the one the bands drawn one by one give.
TEST(StatusPanelDrawing, BandedGradientEqualsItsBandsDrawnOneByOne)
{
    struct Case {
        int steps;
        TRect rect;
        bool alongX;
    };
    // The cases mix many bands on few lines, fewer bands than lines, both directions, and widths
    // of two, one and zero pixels. With 128 steps on 12 rows a step is 0.09 rows, so bands are one
    // row high and about ten compete for each row.
    const Case cases[] = { { 128, Rect(3, 2, 80, 14), false }, { 128, Rect(3, 14, 80, 25), false },
        { 128, Rect(2, 3, 60, 20), true }, { 40, Rect(7, 1, 8, 13), false },
        { 40, Rect(7, 12, 9, 25), false }, { 11, Rect(0, 0, 30, 7), false }, { 4, Rect(0, 0, 10, 20), false },
        { 3, Rect(1, 1, 50, 30), false }, { 7, Rect(5, 5, 5, 20), false }, { 1, Rect(2, 2, 12, 12), true },
        { 200, Rect(0, 0, 3, 3), true } };
    for (const Case& k : cases) {
        // Both bitmaps start in the same colour, so a pixel painted by only one of the two
        // routines counts as a difference too, including those outside the rectangle.
        Paper fast(100, 40, 0x00FF00), slow(100, 40, 0x00FF00);
        DrawBandedGradient(fast.canvas(), 0x2040C0, 0xF0E0A0, k.steps, k.rect, k.alongX);
        BandByBand(slow.canvas(), 0x2040C0, 0xF0E0A0, k.steps, k.rect, k.alongX);
        int differing = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 100; ++x)
                differing += fast.at(x, y) != slow.at(x, y);
        EXPECT_EQ(differing, 0) << k.steps << " steps in " << k.rect.Left << "," << k.rect.Top << ","
                                << k.rect.Right << "," << k.rect.Bottom << (k.alongX ? " across" : " down");
        // The brush is left in the last band's colour, and the faster drawing has to leave the
        // canvas in that same state.
        EXPECT_EQ(fast.canvas().Brush()->Color(), slow.canvas().Brush()->Color()) << "the last band's colour";
    }
}

TEST(StatusPanelDrawing, BandedGradientInAOnePixelColumnStaysInThatColumn)
{
    Paper p(10, 30, 0x00FF00);
    DrawBandedGradient(p.canvas(), 0x0000FF, 0xFF0000, 40, Rect(4, 0, 5, 20), false);
    // 40 bands on 20 rows: two bands share each row, the later one shows.
    EXPECT_GT(Red(p.at(4, 0)), 240);
    // The last band to touch row 18 is near the end of the 40, where blue is about 230 or more, so
    // 200 leaves some margin.
    EXPECT_GT(Blue(p.at(4, 18)), 200);
    // Checks the neighbours on both sides over the full height, including the rows below the
    // gradient.
    for (int y = 0; y < 30; ++y) {
        EXPECT_EQ(p.at(3, y), 0x00FF00) << y;
        EXPECT_EQ(p.at(5, y), 0x00FF00) << y;
    }
}

TEST(StatusPanelDrawing, VistaGradientHalvesAndFrame)
{
    Paper p(30, 30, 0x00FF00);
    DrawVistaGradient(
        p.canvas(), Rect(2, 2, 22, 22), 0xF9E6D7, 0xF8DCC7, 0xF5D0B3, 0xF7E0CD, true, 0x0000FF, true);
    // The frame takes the outermost pixels, so the colours of the halves are read one pixel
    // further in. The rectangle covers rows 2 to 21 and the lower half starts at row 12.
    EXPECT_EQ(p.at(2, 2), 0x0000FF); // frame
    EXPECT_EQ(p.at(21, 21), 0x0000FF);
    EXPECT_TRUE(Near(p.at(10, 3), 0xF9E6D7)); // upper half starts at Color
    EXPECT_TRUE(Near(p.at(10, 11), 0xF8DCC7, 5)); // ... and ends at ColorTo
    EXPECT_TRUE(Near(p.at(10, 12), 0xF5D0B3)); // lower half starts at MirrorColor
    EXPECT_TRUE(Near(p.at(10, 20), 0xF7E0CD, 5));
    EXPECT_EQ(p.at(23, 10), 0x00FF00);

    // With equal colours, no mirror colours and no border, the one colour must fill the rectangle
    // right into its corners.
    Paper flat(30, 30, 0x00FF00);
    DrawVistaGradient(
        flat.canvas(), Rect(0, 0, 20, 20), 0x808080, 0x808080, clNone, clNone, true, clNone, true);
    EXPECT_EQ(flat.at(0, 0), 0x808080);
    EXPECT_EQ(flat.at(19, 19), 0x808080);

    // A clNone first colour means nothing is drawn, even though a second colour is given.
    Paper none(30, 30, 0x00FF00);
    DrawVistaGradient(
        none.canvas(), Rect(0, 0, 20, 20), clNone, 0x808080, clNone, clNone, true, clNone, true);
    EXPECT_EQ(none.at(10, 10), 0x00FF00);
}

TEST(StatusPanelDrawing, GaugeAtZeroDrawsBackgroundFrameAndText)
{
    Paper p(100, 20, 0x00FF00);
    TStatusGaugeSettings s;
    s.BackgroundColor = 0xFFFFFF;
    s.ShowBorder = true;
    s.BorderColor = 0x000000;
    s.Prefix = "<";
    s.Suffix = ">";
    DrawStatusGauge(p.canvas(), Rect(0, 0, 100, 20), 0, s);
    EXPECT_EQ(p.at(0, 0), 0x00FF00); // the border sits one pixel in
    EXPECT_EQ(p.at(1, 1), 0x000000);
    EXPECT_EQ(p.at(98, 18), 0x000000);
    EXPECT_EQ(p.at(5, 5), 0xFFFFFF); // no bar
    // Counts pixels that differ from the white background in the middle of the gauge. The limit is
    // low because the exact shape of the glyphs depends on the font.
    int ink = 0;
    for (int x = 30; x < 70; ++x)
        for (int y = 3; y < 17; ++y)
            ink += p.at(x, y) != 0xFFFFFF;
    EXPECT_GT(ink, 20) << "the text \"<0%>\" is drawn in the middle";
}

TEST(StatusPanelDrawing, StackedGaugeAtFullEndsAtTheUsableLength)
{
    Paper p(107, 20, 0xFFFFFF);
    TStatusGaugeSettings s;
    s.Stacked = true;
    // The bar has to be unbroken here, since the checks below read the pixels on both sides of
    // each border between two parts.
    s.CompletionSmooth = true;
    s.ShowGradient = false;
    s.ShowPercentage = false;
    // The usable length leaves out one pixel at each end. The last part takes what remains instead
    // of being rounded itself, so 74 + 21 + 10 adds up to exactly 105.
    DrawStatusGauge(p.canvas(), Rect(0, 0, 107, 20), 100, s);
    // Q = 105: part 0 = Round(73.5) = 74, part 1 = Round(21) = 21, part 2 = 105 - 95 = 10.
    EXPECT_EQ(p.at(1, 5), s.Level0Color);
    EXPECT_EQ(p.at(74, 5), s.Level0Color);
    EXPECT_EQ(p.at(75, 5), s.Level1Color);
    EXPECT_EQ(p.at(95, 5), s.Level1Color);
    EXPECT_EQ(p.at(96, 5), s.Level2Color);
    EXPECT_EQ(p.at(105, 5), s.Level2Color);
    EXPECT_EQ(p.at(106, 5), 0xFFFFFF);
}

TEST(StatusPanelDrawing, BlockGaugeGapsShowThePanelBackgroundWhenTheGaugeIsClear)
{
    Paper p(100, 20, 0xFFFFFF);
    // A panel background with distinct rows, so a gap filled with the snapshot is recognisable.
    DrawBandedGradient(p.canvas(), 0x202020, 0xE0E0E0, 20, Rect(0, 0, 100, 20), false);
    // Twenty bands on twenty rows give each row its own grey; row 5 is 0x20 + 5 * 192 / 20 = 80,
    // or 0x505050. It is read before the gauge paints over it.
    const TColor row5 = p.at(0, 5);
    TStatusGaugeSettings s;
    s.ShowGradient = false;
    s.ShowPercentage = false;
    DrawStatusGauge(p.canvas(), Rect(0, 0, 100, 20), 50, s);
    // Piece (2, 2, 49, 17); first gap at x 10..11, next at 19..20.
    EXPECT_EQ(p.at(5, 5), s.Level0Color);
    EXPECT_EQ(p.at(10, 5), row5);
    EXPECT_EQ(p.at(11, 5), row5);
    EXPECT_EQ(p.at(12, 5), s.Level0Color);
    EXPECT_EQ(p.at(19, 5), row5);

    Paper q(100, 20, 0xFFFFFF);
    // The same settings with a background colour: now both the gaps and the part beyond 50% show
    // that colour instead of what lay underneath.
    s.BackgroundColor = 0x0000FF;
    DrawStatusGauge(q.canvas(), Rect(0, 0, 100, 20), 50, s);
    EXPECT_EQ(q.at(10, 5), 0x0000FF);
    EXPECT_EQ(q.at(60, 5), 0x0000FF);
}

TEST(StatusPanelDrawing, TrimPathFolderSteps)
{
    // Each call shortens the path in place by one step: the first folder becomes "...", the folder
    // after it goes next, then the dots, then the root. An empty path stays empty, so calling it
    // again is harmless.
    std::string path = "\\dir1\\dir2\\";
    TrimPathFolder(path);
    EXPECT_EQ(path, "\\...\\dir2\\");
    TrimPathFolder(path);
    EXPECT_EQ(path, "\\...\\");
    TrimPathFolder(path);
    EXPECT_EQ(path, "\\");
    TrimPathFolder(path);
    EXPECT_EQ(path, "");
    TrimPathFolder(path);
    EXPECT_EQ(path, "");
    // A path with forward slashes keeps them.
    std::string unix = "/home/user/";
    TrimPathFolder(unix);
    EXPECT_EQ(unix, "/.../user/");
}

TEST(StatusPanelDrawing, FitFilePathShortensFolderByFolder)
{
    Paper p(10, 10);
    const std::string path = "C:\\alphabet\\betamax\\c.txt";
    const std::vector<std::string> steps
        = { path, "C:\\...\\betamax\\c.txt", "C:\\...\\c.txt", "...\\c.txt", "c.txt" };
    // The limit is the measured width of the expected text on the same canvas, so the test does
    // not depend on the font. An exact fit counts as fitting, and the drive is dropped only after
    // the folders.
    for (const std::string& fits : steps) {
        std::string result;
        FitFilePath(path, p.canvas(), p.canvas().TextWidth(fits), result);
        EXPECT_EQ(result, fits);
    }
    std::string result;
    FitFilePath(path, p.canvas(), 1, result);
    EXPECT_EQ(result, "c.txt"); // nothing shorter exists
}

TEST(StatusPanelDrawing, EllipsisTextCutsAtTheEnd)
{
    Paper p(10, 10);
    TCanvas& c = p.canvas();
    const std::string text = "The quick brown fox jumps over the lazy dog";
    std::string result;
    EllipsisText(false, text, c, c.TextWidth(text), result);
    EXPECT_EQ(result, text);
    // The cut position depends on the font, so the result is tested by its properties: it ends in
    // dots, fits the width, and what precedes the dots is the beginning of the text.
    const int width = c.TextWidth("The quick brown...") + 1;
    EllipsisText(false, text, c, width, result);
    ASSERT_GE(result.size(), 3u);
    EXPECT_EQ(result.substr(result.size() - 3), "...");
    EXPECT_LE(c.TextWidth(result), width);
    EXPECT_EQ(text.rfind(result.substr(0, result.size() - 3), 0), 0u);
    // When there is no room even for three dots, the dots themselves are cut down and one remains.
    EllipsisText(false, text, c, 4, result);
    EXPECT_EQ(result, ".");
    // With the flag set, the text is shortened as a path, from the folders in the middle, so the
    // file name survives instead of being cut at the end.
    EllipsisText(true, "C:\\a\\b\\c.txt", c, c.TextWidth("C:\\...\\c.txt"), result);
    EXPECT_EQ(result, "C:\\...\\c.txt");
}

namespace {

// A form as the ribbon will present itself to the bar: maybe with a pager caption colour.
struct FakeRibbonForm : IRibbonForm {
    // An empty optional stands for a form without a pager colour.
    std::optional<TColor> caption;
    std::optional<TColor> PagerCaptionTextColor() const override { return caption; }
};

} // namespace

TEST(StatusPanelDrawing, RibbonFormCornerColourFallsFromStylerBorderToPagerToGrey)
{
    // clNone as the styler border means there is none, and the choice moves on to the caption.
    // White is replaced by black whichever of the two it came from.
    struct Row {
        const char* name;
        std::optional<TColor> caption;
        TColor stylerBorder;
        TColor expected;
    } rows[] = {
        { "no pager, no styler", std::nullopt, clNone, 0x808080 },
        { "pager caption", 0x123456, clNone, 0x123456 },
        { "styler border wins over the pager", 0x123456, 0x00AA00, 0x00AA00 },
        { "a white pager caption is drawn black", 0xFFFFFF, clNone, 0x000000 },
        { "a white styler border is drawn black", std::nullopt, 0xFFFFFF, 0x000000 },
    };
    for (const Row& r : rows) {
        FakeRibbonForm form;
        form.caption = r.caption;
        EXPECT_EQ(RibbonFormCornerColor(form, r.stylerBorder), r.expected) << r.name;
    }
}

TEST(StatusPanelDrawing, RibbonFormCornersRoundBothBottomCorners)
{
    Paper p(40, 20);
    DrawRibbonFormCorners(p.canvas(), clBlack, 40, 20);
    // Points on both sides of the curve's edge. The right corner mirrors the left, x becoming 39 -
    // x: on the bottom row ink reaches x = 6 on the left and starts at x = 33 on the right.
    struct Pixel {
        int x, y;
        bool ink;
    } pixels[] = {
        { 0, 13, true },
        { 0, 12, false },
        { 1, 16, true },
        { 1, 15, false },
        { 6, 19, true },
        { 7, 19, false },
        { 3, 18, true },
        { 4, 18, false },
        { 39, 13, true },
        { 38, 16, true },
        { 33, 19, true },
        { 32, 19, false },
        { 36, 18, true },
        { 35, 18, false },
        { 20, 19, false },
        { 2, 17, false },
    };
    for (const Pixel& px : pixels)
        EXPECT_EQ(p.at(px.x, px.y) == clBlack, px.ink) << px.x << "," << px.y;
}

TEST(StatusPanelDrawing, OnlyARibbonFormAnswersAsOne)
{
    // Has both TComponent and the ribbon interface as bases. The interface part may lie at another
    // address than the component, so the expected pointer is made with a cast to IRibbonForm.
    struct RibbonComponent : TComponent, FakeRibbonForm {
        RibbonComponent()
            : TComponent(nullptr)
        {
        }
    } ribbon;
    TComponent plain(nullptr);
    EXPECT_EQ(AsRibbonForm(&ribbon), static_cast<const IRibbonForm*>(&ribbon));
    EXPECT_EQ(AsRibbonForm(&plain), nullptr);
    EXPECT_EQ(AsRibbonForm(nullptr), nullptr);
}
