// Text of the GDI+ layer: families and fonts, measuring, wrapping, trimming, prefixes,
// alignment, drawing and glyph outlines in paths.
#include "GdiplusScene.h"

#include "platform/canvas/Gdi.h"

using namespace gptest;

namespace {

// Holds the family, font and format that one test works with. The font is made from the family, so
// the family comes first, and the destructor releases the three in the opposite order. A failed
// creation is recorded by EXPECT_EQ but does not stop the test, so later failures may only follow
// from it.
struct Text {
    Text(const char* family = "Arial", float size = 20, int style = 0, GpUnit unit = GpUnit::UnitPixel)
    {
        // Kept in a variable because the call below takes a bare pointer into it.
        const std::u16string name = W(family);
        EXPECT_EQ(GdipCreateFontFamilyFromName(name.c_str(), nullptr, &fam), GpStatus::Ok);
        EXPECT_EQ(GdipCreateFont(fam, size, style, unit, &font), GpStatus::Ok);
        EXPECT_EQ(GdipCreateStringFormat(0, 0, &format), GpStatus::Ok);
    }
    ~Text()
    {
        GdipDeleteStringFormat(format);
        GdipDeleteFont(font);
        GdipDeleteFontFamily(fam);
    }
    // Measures with the current state of format, so flags or trimming set between two calls change
    // the next result. The length of -1 means the text ends at its null character. fitted and
    // lines may be left out and are then passed on as null.
    GpRectF Measure(
        GpGraphics* g, const char* text, GpRectF layout, int* fitted = nullptr, int* lines = nullptr)
    {
        GpRectF box;
        const std::u16string s = W(text);
        EXPECT_EQ(
            GdipMeasureString(g, s.c_str(), -1, font, &layout, format, &box, fitted, lines), GpStatus::Ok);
        return box;
    }
    GpFontFamily* fam = nullptr;
    GpFont* font = nullptr;
    GpStringFormat* format = nullptr;
};

} // namespace

TEST(GdiplusFonts, FamiliesByNameSubstituteOrFail)
{
    struct Row {
        const char* name;
        GpStatus status;
    } rows[] = {
        { "Arial", GpStatus::Ok },
        { "Segoe UI", GpStatus::Ok },
        { "Tahoma", GpStatus::Ok },
        { "DejaVu Sans", GpStatus::Ok },
        { "No Such Family 42", GpStatus::FontFamilyNotFound },
        { "", GpStatus::FontFamilyNotFound },
    };
    for (const Row& r : rows) {
        // Starts as a non-null dummy so that the null check below proves a failing call wrote the
        // pointer. Starting from null, a call that left it untouched would pass as well.
        GpFontFamily* family = reinterpret_cast<GpFontFamily*>(1);
        const std::u16string name = W(r.name);
        EXPECT_EQ(GdipCreateFontFamilyFromName(name.c_str(), nullptr, &family), r.status) << r.name;
        EXPECT_EQ(family == nullptr, r.status != GpStatus::Ok) << r.name;
        GdipDeleteFontFamily(family);
    }
    GpFontFamily* arial = nullptr;
    const std::u16string a = W("Arial");
    GdipCreateFontFamilyFromName(a.c_str(), nullptr, &arial);
    WCHAR name[32];
    ASSERT_EQ(GdipGetFamilyName(arial, name, 0), GpStatus::Ok);
    // Creation by the name "Arial" succeeds through a substitute, and the family reports the name
    // of that substitute rather than the one asked for.
    EXPECT_EQ(QString::fromUtf16(name), "Liberation Sans");
    GdipDeleteFontFamily(arial);
    GpFontFamily* generic = nullptr;
    EXPECT_EQ(GdipGetGenericFontFamilySansSerif(&generic), GpStatus::Ok);
    GdipDeleteFontFamily(generic);

    // Stays null through the three rejected calls that follow; the last check of this test relies
    // on it.
    GpFont* font = nullptr;
    EXPECT_EQ(GdipCreateFont(nullptr, 10, 0, GpUnit::UnitPoint, &font), GpStatus::InvalidParameter);
    // Supplies a valid family, so that the next two calls can fail only on the zero size and on
    // the display unit.
    Text t;
    EXPECT_EQ(GdipCreateFont(t.fam, 0, 0, GpUnit::UnitPoint, &font), GpStatus::InvalidParameter);
    EXPECT_EQ(GdipCreateFont(t.fam, 10, 0, GpUnit::UnitDisplay, &font), GpStatus::InvalidParameter);
    EXPECT_EQ(font, nullptr);
}

TEST(GdiplusText, MeasuringPadsGrowsAndCountsPointsAsPixelsTimesFourThirds)
{
    Scene s;
    Text px("Arial", 20, 0, GpUnit::UnitPixel);
    Text pt("Arial", 15, 0, GpUnit::UnitPoint); // 15 pt = 20 px
    // A width and height of zero set no limit, so nothing wraps or is trimmed and the box shows
    // the natural size of the text.
    const GpRectF open { 0, 0, 0, 0 };
    const GpRectF a = px.Measure(s.g, "Hello", open);
    const GpRectF b = pt.Measure(s.g, "Hello", open);
    const GpRectF longer = px.Measure(s.g, "Hello, world", open);
    EXPECT_NEAR(a.Width, b.Width, 0.01);
    EXPECT_GT(longer.Width, a.Width);
    // Arial "Hello" advances 2.278 em; a sixth of an em of padding on each side.
    EXPECT_NEAR(a.Width, 20 * (2.278 + 1.0 / 3.0), 1.0);
    EXPECT_NEAR(a.Height, 20 * 1.149, 1.0); // the family's line spacing
    // Without text there is no padding either: the width is exactly zero, not a third of an em.
    const GpRectF empty = px.Measure(s.g, "", open);
    EXPECT_EQ(empty.Width, 0);
}

TEST(GdiplusText, WrappingLineLimitAndNoWrap)
{
    Scene s;
    Text t;
    int fitted = 0, lines = 0;
    // The height is far more than the text needs, so only the width of 80 px decides the breaks.
    const GpRectF narrow { 0, 0, 80, 1000 };
    t.Measure(s.g, "one two three four five", narrow, &fitted, &lines);
    EXPECT_GE(lines, 3);
    EXPECT_EQ(fitted, 23); // everything, blanks at the breaks included
    GdipSetStringFormatFlags(t.format, gdip::StringFormatFlagsNoWrap);
    // Same box as before: with wrapping off the text stays on one line although it is wider than
    // 80 px.
    t.Measure(s.g, "one two three four five", narrow, &fitted, &lines);
    EXPECT_EQ(lines, 1);
    // Setting the flags replaces the whole set, so this also takes NoWrap away and the text wraps
    // again.
    GdipSetStringFormatFlags(t.format, gdip::StringFormatFlagsLineLimit);
    // The second line starts near 23 px and would end near 46 px, so a height of 30 px cuts
    // through it. LineLimit drops such a line, and the default flags keep it.
    const GpRectF shortBox { 0, 0, 80, 30 }; // room for one whole line of about 23 px
    t.Measure(s.g, "one two three four five", shortBox, &fitted, &lines);
    EXPECT_EQ(lines, 1);
    EXPECT_GT(fitted, 2);
    // A break after "one " gives 4 and one after "one two " gives 8. Both lie in the range, while
    // "one two three" with its 13 characters would not.
    EXPECT_LT(fitted, 12); // up to the start of the first hidden line
    GdipSetStringFormatFlags(t.format, 0);
    t.Measure(s.g, "one two three four five", shortBox, &fitted, &lines);
    EXPECT_EQ(lines, 2); // the partly visible second line stays
}

TEST(GdiplusText, TrimmingShortensTheLastVisibleLine)
{
    Scene s;
    struct Row {
        GpStringTrimming trimming;
        bool shorter;
    } rows[] = {
        { GpStringTrimming::StringTrimmingNone, false },
        { GpStringTrimming::StringTrimmingCharacter, true },
        { GpStringTrimming::StringTrimmingWord, true },
        { GpStringTrimming::StringTrimmingEllipsisCharacter, true },
        { GpStringTrimming::StringTrimmingEllipsisWord, true },
        { GpStringTrimming::StringTrimmingEllipsisPath, true },
    };
    for (const Row& r : rows) {
        Text t;
        // Keeps the path on a single line, so that the right edge of the box is where trimming has
        // to act.
        GdipSetStringFormatFlags(t.format, gdip::StringFormatFlagsNoWrap);
        ASSERT_EQ(GdipSetStringFormatTrimming(t.format, r.trimming), GpStatus::Ok);
        // Read back to show that the format stored the mode; otherwise a row could pass with the
        // default trimming.
        GpStringTrimming back;
        GdipGetStringFormatTrimming(t.format, &back);
        EXPECT_EQ(back, r.trimming);
        int fitted = 0;
        const GpRectF box { 0, 0, 90, 30 };
        const GpRectF m = t.Measure(s.g, "C:\\folder\\subfolder\\file.txt", box, &fitted);
        // The path has 28 characters once the doubled backslashes are read as one. A trimmed line
        // fits fewer of them, and without trimming all 28 count even though they run past the box.
        EXPECT_EQ(fitted < 28, r.shorter) << static_cast<int>(r.trimming);
        if (r.shorter) {
            // Half a pixel of slack over the box width of 90. The untrimmed row is left out
            // because its line is wider than the box.
            EXPECT_LE(m.Width, 90.5f) << static_cast<int>(r.trimming);
        }
    }
}

TEST(GdiplusText, HotkeyPrefixesAndAlignmentPlaceTheInk)
{
    struct Row {
        int prefix;
        bool underline;
        bool ampersand; // the mark stays in the text
    } rows[] = { { 0, false, true }, { 1, true, false }, { 2, false, false } };
    for (const Row& r : rows) {
        // A new surface for each row, so that the underline of mode 1 cannot show up as ink in
        // mode 2.
        Scene s(120, 40);
        Text t("Arial", 20);
        ASSERT_EQ(GdipSetStringFormatHotkeyPrefix(t.format, r.prefix), GpStatus::Ok);
        int fitted = 0;
        t.Measure(s.g, "&File", GpRectF { 0, 0, 120, 40 }, &fitted);
        // "&File" has five characters. Mode 0 keeps the ampersand as text and counts 5; modes 1
        // and 2 take it out and count 4.
        EXPECT_EQ(fitted, r.ampersand ? 5 : 4) << r.prefix;
        GpBrush* brush = nullptr;
        GdipCreateSolidFill(0xFF000000, &brush);
        const std::u16string text = W("&File");
        const GpRectF layout { 0, 0, 120, 40 };
        ASSERT_EQ(GdipDrawString(s.g, text.c_str(), -1, t.font, &layout, t.format, brush), GpStatus::Ok);
        GdipDeleteBrush(brush);
        // Below the baseline (ascent 18 px) only an underline leaves ink.
        const QRect under = InkBox(s.finish(), QRect(0, 20, 120, 3));
        // Neither "File" nor the ampersand has a descender, so rows 20 to 22 stay empty unless
        // mode 1 underlines the F.
        EXPECT_EQ(!under.isNull(), r.underline) << r.prefix;
    }

    // The second part checks placement: right-aligned and vertically centred in a layout that
    // covers the whole surface.
    Scene s(200, 60);
    Text t("Arial", 20);
    GdipSetStringFormatAlign(t.format, GpStringAlignment::StringAlignmentFar);
    GdipSetStringFormatLineAlign(t.format, GpStringAlignment::StringAlignmentCenter);
    GpBrush* brush = nullptr;
    GdipCreateSolidFill(0xFF000000, &brush);
    const std::u16string text = W("Right");
    const GpRectF layout { 0, 0, 200, 60 };
    ASSERT_EQ(GdipDrawString(s.g, text.c_str(), -1, t.font, &layout, t.format, brush), GpStatus::Ok);
    GdipDeleteBrush(brush);
    const QRect ink = InkBox(s.finish());
    ASSERT_FALSE(ink.isNull());
    // 200 - 3.33 = 196.67. The tolerance of 3 also takes in the blank that the last glyph may have
    // at its side.
    EXPECT_NEAR(ink.right(), 200 - 20.0 / 6, 3); // padding of a sixth of an em
    // A line of about 23 px centred in 60 px runs from 18.5 to 41.5. Text set at the top would
    // have ink above row 12, and text set at the bottom would have ink below row 48.
    EXPECT_GT(ink.top(), 12);
    EXPECT_LT(ink.bottom(), 48);
}

TEST(GdiplusText, DrawnTextIsClippedToItsRectangleUnlessToldNot)
{
    // Both passes turn wrapping off, so that one long line crosses the right edge and only the
    // NoClip flag differs.
    for (bool noClip : { false, true }) {
        Scene s(100, 40);
        Text t("Arial", 30);
        if (noClip)
            GdipSetStringFormatFlags(t.format, gdip::StringFormatFlagsNoClip | gdip::StringFormatFlagsNoWrap);
        else
            GdipSetStringFormatFlags(t.format, gdip::StringFormatFlagsNoWrap);
        // Trimming would remove the letters beyond the edge before clipping could matter, and the
        // NoClip pass would then find no ink there.
        GdipSetStringFormatTrimming(t.format, GpStringTrimming::StringTrimmingNone);
        GpBrush* brush = nullptr;
        GdipCreateSolidFill(0xFF000000, &brush);
        const std::u16string text = W("WWWWWW");
        const GpRectF layout { 0, 0, 40, 40 };
        GdipDrawString(s.g, text.c_str(), -1, t.font, &layout, t.format, brush);
        GdipDeleteBrush(brush);
        const QRect ink = InkBox(s.finish());
        // The layout covers columns 0 to 39, so ink in column 40 or later lies outside it. Six
        // capital W at 30 px are several times wider than the 40 px box.
        EXPECT_EQ(ink.right() >= 40, noClip) << noClip;
    }
}

TEST(GdiplusText, TextOutlinePathMatchesDrawnText)
{
    Scene drawn(120, 60);
    Text t("Arial", 40);
    GpBrush* brush = nullptr;
    GdipCreateSolidFill(0xFF000000, &brush);
    const std::u16string text = W("Hg");
    const GpRectF layout { 10, 5, 100, 50 };
    ASSERT_EQ(GdipDrawString(drawn.g, text.c_str(), -1, t.font, &layout, t.format, brush), GpStatus::Ok);

    Scene outlined(120, 60);
    GpPath* path = nullptr;
    GdipCreatePath(GpFillMode::FillModeAlternate, &path);
    // Takes the family, style and em size in place of a font. The 40 must equal the size given to
    // t above, or the two images would differ in scale.
    ASSERT_EQ(GdipAddPathString(path, text.c_str(), -1, t.fam, 0, 40, &layout, t.format), GpStatus::Ok);
    int count = 0;
    GdipGetPointCount(path, &count);
    // The H alone has only twelve corners, so a count above 20 needs the curves of the g as well.
    EXPECT_GT(count, 20);
    GpRectF bounds;
    // The bounds are read while the path exists; they are compared with the ink after it has been
    // deleted.
    ASSERT_EQ(GdipGetPathWorldBounds(path, &bounds, nullptr, nullptr), GpStatus::Ok);
    ASSERT_EQ(GdipFillPath(outlined.g, brush, path), GpStatus::Ok);
    GdipDeletePath(path);
    GdipDeleteBrush(brush);

    const QRect a = InkBox(drawn.finish());
    const QRect b = InkBox(outlined.finish());
    // Guards the comparisons below, since two empty boxes would agree with each other.
    ASSERT_FALSE(a.isNull());
    // Tolerance 1 px: both fill the same outlines, the path through the half-pixel centre rule.
    EXPECT_NEAR(a.left(), b.left(), 1);
    EXPECT_NEAR(a.right(), b.right(), 1);
    EXPECT_NEAR(a.top(), b.top(), 1);
    EXPECT_NEAR(a.bottom(), b.bottom(), 1);
    EXPECT_NEAR(bounds.X, b.left(), 1.5);
    // right() is the last inked column, so one is added to get the outer edge that the path bounds
    // describe.
    EXPECT_NEAR(bounds.X + bounds.Width, b.right() + 1, 1.5);
    // 10 + 6.67 - 1 = 15.67: the layout starts at 10, the padding is a sixth of 40, and one pixel
    // is tolerance.
    EXPECT_GT(bounds.X, 10 + 40 / 6.0 - 1); // the padding before the first glyph
}

TEST(GdiplusText, BadArgumentsReportInvalidParameter)
{
    // Each rejected call below spoils one argument, so its status can be put down to that
    // argument. The missing format is no error for drawing, as the last call shows.
    Scene s;
    Text t;
    GpBrush* brush = nullptr;
    GdipCreateSolidFill(0xFF000000, &brush);
    const std::u16string text = W("x");
    const GpRectF layout { 0, 0, 10, 10 };
    GpRectF box;
    EXPECT_EQ(
        GdipDrawString(s.g, text.c_str(), -1, nullptr, &layout, nullptr, brush), GpStatus::InvalidParameter);
    EXPECT_EQ(
        GdipDrawString(s.g, text.c_str(), -1, t.font, &layout, nullptr, nullptr), GpStatus::InvalidParameter);
    EXPECT_EQ(GdipDrawString(nullptr, text.c_str(), -1, t.font, &layout, nullptr, brush),
        GpStatus::InvalidParameter);
    EXPECT_EQ(GdipMeasureString(s.g, nullptr, -1, t.font, &layout, nullptr, &box, nullptr, nullptr),
        GpStatus::InvalidParameter);
    // Among negative lengths -1 has a meaning, the null-terminated string; -2 has none and is
    // refused.
    EXPECT_EQ(GdipMeasureString(s.g, text.c_str(), -2, t.font, &layout, nullptr, &box, nullptr, nullptr),
        GpStatus::InvalidParameter);
    // The counterpart of the failures above: the same drawing call with valid arguments succeeds
    // without a format.
    EXPECT_EQ(GdipDrawString(s.g, text.c_str(), -1, t.font, &layout, nullptr, brush), GpStatus::Ok);
    GdipDeleteBrush(brush);
}

// A solid-colour string is copied from the pixels its first fill gave; the copy must leave
// exactly what the fill leaves, over a background that is not plain and at a fractional offset.
// A clip region on the surface makes the drawing fill the outlines, which gives the reference.
// Holes cut in the device context's clip (whole pixels) must leave the copy just as they leave
// the fill.
TEST(GdiplusDrawText, KeptPixelsMatchTheFilledOutlinesExactly)
{
    struct Case {
        const char* name;
        ARGB color;
        float dx;
        bool smooth;
    } const cases[] = {
        { "black, smoothed", 0xFF000000, 0, true },
        { "translucent blue, offset by a third", 0x804060C0, 0.33f, true },
        { "red, single bit per pixel", 0xFFC02020, 0.5f, false },
    };
    // Draws the same text twice on a new surface and returns the pixels. clipped selects the
    // reference that fills outlines, and holes cuts the clip of the device context in both
    // variants alike.
    auto draw = [](const Case& c, bool clipped, bool holes) {
        Scene s(120, 40);
        if (holes) {
            // Right and bottom are exclusive, so the holes are a single pixel, the whole of column
            // 12, and a block 40 px wide and 5 px high across the text.
            ExcludeClipRect(s.dc, 5, 5, 6, 6);
            ExcludeClipRect(s.dc, 12, 0, 13, 40);
            ExcludeClipRect(s.dc, 30, 14, 70, 19);
        }
        // Red changes with the column and green with the row, so a copy that brought along
        // background from another place would show.
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 120; ++x)
                s.image.setPixel(x, y, qRgb(x * 2, 255 - y * 5, 128));
        Text t("DejaVu Sans", 15);
        if (!c.smooth) {
            EXPECT_EQ(GdipSetTextRenderingHint(s.g, GpTextRenderingHint::TextRenderingHintSingleBitPerPixel),
                GpStatus::Ok);
        }
        if (clipped) {
            // The rectangle covers the whole surface and so hides nothing; its presence alone
            // matters. It is set before the translation, which would otherwise shift it by a
            // fraction of a pixel.
            EXPECT_EQ(GdipSetClipRect(s.g, 0, 0, 120, 40, GpCombineMode::CombineModeReplace), GpStatus::Ok);
        }
        EXPECT_EQ(GdipTranslateWorldTransform(s.g, c.dx, 0, GpMatrixOrder::MatrixOrderPrepend), GpStatus::Ok);
        GpBrush* brush = nullptr;
        EXPECT_EQ(GdipCreateSolidFill(c.color, &brush), GpStatus::Ok);
        const std::u16string text = W("Keeps &the file");
        // Drawing over the first text blends the translucent colour a second time, so the result
        // depends on both passes, and any deviation in the copy stays visible.
        const GpRectF box { 3, 4, 100, 30 };
        // Twice: the second is the copy of the first.
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(GdipDrawString(s.g, text.c_str(), -1, t.font, &box, t.format, brush), GpStatus::Ok);
        GdipDeleteBrush(brush);
        // A deep copy, because the scene ends with this call and the caller still compares the
        // pixels.
        return s.finish().copy();
    };
    for (const Case& c : cases) {
        for (bool holes : { false, true }) {
            SCOPED_TRACE(std::string(c.name) + (holes ? ", holes in the clip" : ""));
            const QImage kept = draw(c, false, holes), filled = draw(c, true, holes);
            int differing = 0;
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 120; ++x)
                    differing += kept.pixel(x, y) != filled.pixel(x, y);
            // No tolerance: a difference of one step in one channel of one pixel fails the case.
            EXPECT_EQ(differing, 0);
            if (holes) {
                // Column 12 is cut out completely. Its background at row 20 is 12 * 2 = 24 and 255
                // - 20 * 5 = 155, with a blue of 128.
                EXPECT_EQ(kept.pixel(12, 20), qRgb(24, 155, 128)); // the background, untouched
            }
        }
    }
}
