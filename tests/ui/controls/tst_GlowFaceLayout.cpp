// Glow face layout: measured sizes and places for the eight layouts in both text engines, the
// caption's text, and which glyph source wins.
#include "ui/controls/GlowButtonFace.h"

#include "ui/foundation/DizGPPicture.h"

#include "GlowFaceFixture.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace plat;
using namespace glowtest;
using L = TButtonLayout;

namespace {

// Encodes a square of one colour as a PNG in memory, so the tests need no image files. The string
// keeps the byte count, so zero bytes in the data don't cut it short.
std::string PngOf(const QColor& c, int size = 16)
{
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(c);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes.toStdString();
}

// Makes the face plain white without a frame, so any other colour found in the image comes from
// the glyph or the text.
TGlowFaceInputs WhiteFace(TFont* font)
{
    TGlowFaceInputs in = SolidFace(font);
    in.Color = in.ColorTo = in.ColorMirror = in.ColorMirrorTo = clWhite;
    in.HasBorder = false;
    return in;
}

// Takes the record by value: switching Measure on changes only this copy, and callers can go on
// rendering with theirs. Render leaves the result in Size.
TPoint Measure(TGlowFaceInputs in)
{
    in.Measure = true;
    Render(in);
    return in.Size;
}

} // namespace

// For the side layouts the GDI width with notes is 18 + 40 + 2 = 60 and the GDI+ width 18 + 50 + 2
// = 70, as GDI+ takes the wider of caption and notes. The height is 15 + 12 + 2 = 29, or 16 + 2 =
// 18 when the glyph is taller than the text. With the glyph above, GDI gives 18 + 15 + 2 = 35 and
// GDI+ leaves out the last 2.
TEST(GlowFaceLayout, MeasuredSizeTable)
{
    // Caption 40 x 15, notes 50 x 12, spacing 2. The glyph is 16 x 16 plus the spacing the layout
    // adds: beside the text for the side layouts, above it for the top ones, none for the bottom.
    const TGlowTextMetrics withNotes { 0, 40, 15, 50, 12 }, noNotes { 0, 40, 15, 0, 0 };
    // Four expected sizes per layout: each engine with and without notes. The engines disagree on
    // purpose in this table. GDI leaves the notes out for both right layouts, and neither engine
    // counts them for the top and bottom ones, where the columns with and without notes are equal.
    struct Row {
        L layout;
        TPoint glyph;
        TPoint gdi, gdiPlus, gdiNoNotes, gdiPlusNoNotes;
    } rows[] = {
        { L::blGlyphLeft, { 18, 16 }, { 60, 29 }, { 70, 29 }, { 60, 18 }, { 60, 18 } },
        { L::blGlyphLeftAdjusted, { 18, 16 }, { 70, 29 }, { 70, 29 }, { 60, 18 }, { 60, 18 } },
        { L::blGlyphRight, { 18, 16 }, { 60, 18 }, { 70, 29 }, { 60, 18 }, { 60, 18 } },
        { L::blGlyphRightAdjusted, { 18, 16 }, { 60, 18 }, { 70, 29 }, { 60, 18 }, { 60, 18 } },
        { L::blGlyphTop, { 16, 18 }, { 42, 35 }, { 42, 33 }, { 42, 35 }, { 42, 33 } },
        { L::blGlyphTopAdjusted, { 16, 18 }, { 42, 35 }, { 42, 33 }, { 42, 35 }, { 42, 33 } },
        { L::blGlyphBottom, { 16, 16 }, { 42, 33 }, { 42, 31 }, { 42, 33 }, { 42, 31 } },
        { L::blGlyphBottomAdjusted, { 16, 16 }, { 42, 33 }, { 42, 31 }, { 42, 33 }, { 42, 31 } },
    };
    // Every row is measured four times with the same glyph and spacing, so only the engine and the
    // notes vary.
    for (const Row& r : rows) {
        const int i = static_cast<int>(r.layout);
        EXPECT_EQ(GlowMeasuredSize(r.layout, false, withNotes, r.glyph, 2), r.gdi) << "GDI, layout " << i;
        EXPECT_EQ(GlowMeasuredSize(r.layout, true, withNotes, r.glyph, 2), r.gdiPlus) << "GDI+, layout " << i;
        EXPECT_EQ(GlowMeasuredSize(r.layout, false, noNotes, r.glyph, 2), r.gdiNoNotes)
            << "GDI, layout " << i;
        EXPECT_EQ(GlowMeasuredSize(r.layout, true, noNotes, r.glyph, 2), r.gdiPlusNoNotes)
            << "GDI+, layout " << i;
    }
}

// With the glyph on the left, the text starts at 2 + 18 = 20 and gets the remaining 80 pixels. The
// glyph's top is (61 - 16) / 2, cut to 22. With the glyph above, its left is (100 - 16) / 2 = 42.
// The right adjusted layouts put it flush with the edge, at 100 - 18 = 82.
TEST(GlowFaceLayout, PlacementTable)
{
    // A 100 x 61 button part; caption 40 x 15, measured by GDI+ from x = 30 (GDI reports the
    // layout rectangle's left, 0).
    struct Row {
        L layout;
        bool gdiPlus;
        // The glyph's size includes the spacing the layout adds, as GlowGlyphSize returns it: 18
        // wide beside the text, 18 high above it, and plain 16 x 16 below.
        TPoint glyph;
        TBoxF text;
        TPoint at;
    } rows[] = {
        { L::blGlyphLeft, false, { 18, 16 }, { 20, 0, 80, 61 }, { 19, 22 } },
        { L::blGlyphLeft, true, { 18, 16 }, { 20, 0, 80, 61 }, { 21, 22 } },
        { L::blGlyphLeftAdjusted, false, { 18, 16 }, { 20, 0, 80, 61 }, { 2, 22 } },
        { L::blGlyphLeftAdjusted, true, { 18, 16 }, { 20, 0, 80, 61 }, { 21, 22 } },
        { L::blGlyphTop, false, { 16, 18 }, { 0, 18, 100, 41 }, { 42, 2 } },
        { L::blGlyphTop, true, { 16, 18 }, { 0, 18, 100, 41 }, { 42, 6 } },
        { L::blGlyphTopAdjusted, false, { 16, 18 }, { 0, 18, 100, 41 }, { 42, 2 } },
        { L::blGlyphTopAdjusted, true, { 16, 18 }, { 0, 18, 100, 41 }, { 42, 2 } },
        { L::blGlyphRight, false, { 18, 16 }, { 2, 0, 78, 61 }, { 65, 22 } },
        { L::blGlyphRight, true, { 18, 16 }, { 2, 0, 78, 61 }, { 65, 22 } },
        { L::blGlyphRightAdjusted, false, { 18, 16 }, { 2, 0, 78, 61 }, { 82, 22 } },
        { L::blGlyphRightAdjusted, true, { 18, 16 }, { 2, 0, 78, 61 }, { 82, 22 } },
        { L::blGlyphBottom, false, { 16, 16 }, { 0, 2, 100, 43 }, { 42, 34 } },
        { L::blGlyphBottom, true, { 16, 16 }, { 0, 2, 100, 43 }, { 42, 31 } },
        { L::blGlyphBottomAdjusted, false, { 16, 16 }, { 0, 2, 100, 41 }, { 42, 43 } },
        { L::blGlyphBottomAdjusted, true, { 16, 16 }, { 0, 2, 100, 43 }, { 42, 43 } },
    };
    for (const Row& r : rows) {
        TGlowFaceInputs in;
        in.R = { 0, 0, 100, 61 };
        in.Layout = r.layout;
        // For GDI+ the caption starts at (100 - 40) / 2 = 30, the place of centred text. The GLYPH
        // position of blGlyphLeft depends on it, which is why the two engines give 21 and 19
        // there.
        const TGlowTextMetrics m { r.gdiPlus ? 30.0f : 0.0f, 40, 15, 0, 0 };
        const TGlowPlacement p = PlaceGlowContent(in, in.R, r.gdiPlus, m, r.glyph, 100, 61);
        const std::string name
            = "layout " + std::to_string(static_cast<int>(r.layout)) + (r.gdiPlus ? " GDI+" : " GDI");
        EXPECT_EQ(p.Text, r.text) << name;
        EXPECT_EQ(p.Glyph, r.at) << name;
    }
}

// The text box must start at 0 and be 44 wide whatever the engine. Subtracting the glyph as if it
// stood beside the text would give 44 - 32 - 2 = 10.
TEST(GlowFaceLayout, WrappedTextAboveOrBelowAGlyphKeepsTheButtonsWidth)
{
    // A large ribbon button: a 32 pixel picture over a caption, 44 pixels wide. Taking the
    // glyph's width from the text as beside it left 10 pixels: one letter a line at the left edge.
    for (const L layout :
        { L::blGlyphTop, L::blGlyphTopAdjusted, L::blGlyphBottom, L::blGlyphBottomAdjusted })
        for (const bool gdiPlus : { false, true }) {
            TGlowFaceInputs in;
            in.R = { 0, 0, 44, 65 };
            in.Layout = layout;
            in.WordWrap = true;
            // For GDI+ the caption's left is (44 - 30) / 2 = 7. A nonzero start makes sure that
            // the text box does not take its X from the measured text.
            const TGlowTextMetrics m { gdiPlus ? 7.0f : 0.0f, 30, 15, 0, 0 };
            const TGlowPlacement p = PlaceGlowContent(in, in.R, gdiPlus, m, { 32, 34 }, 44, 65);
            EXPECT_EQ(p.Text.X, 0) << static_cast<int>(layout) << " " << gdiPlus;
            EXPECT_EQ(p.Text.W, 44) << static_cast<int>(layout) << " " << gdiPlus;
            // (44 - 32) / 2 = 6. The glyph is centred across the button in all four layouts.
            EXPECT_EQ(p.Glyph.X, 6) << "centred";
        }
}

TEST(GlowFaceLayout, GlyphSizeAddsSpacingByLayout)
{
    auto list = SquareList(TColorDepth::cd32Bit, Qt::red);
    TGlowFaceInputs in;
    in.Images = list.get();
    in.ImageIndex = 0;
    // Differs from the 2 used in the tables above, so the result shows that the record's own
    // spacing is added: 16 + 3 = 19.
    in.Spacing = 3;
    struct Row {
        L layout;
        TPoint withText;
    } rows[] = {
        { L::blGlyphLeft, { 19, 16 } },
        { L::blGlyphRightAdjusted, { 19, 16 } },
        { L::blGlyphTop, { 16, 19 } },
        { L::blGlyphTopAdjusted, { 16, 19 } },
        { L::blGlyphBottom, { 16, 16 } },
        { L::blGlyphBottomAdjusted, { 16, 16 } },
    };
    for (const Row& r : rows) {
        in.Layout = r.layout;
        EXPECT_EQ(GlowGlyphSize(in, true), r.withText) << static_cast<int>(r.layout);
        // Without a caption there is nothing to keep a distance from, so every layout gives the
        // bare image size.
        EXPECT_EQ(GlowGlyphSize(in, false), (TPoint { 16, 16 })) << static_cast<int>(r.layout);
    }
    // An index of -1 selects no image even though a list is set. The size must be zero in both
    // directions, with no spacing added for the text.
    in.ImageIndex = -1;
    EXPECT_EQ(GlowGlyphSize(in, true), (TPoint { 0, 0 }));
}

TEST(GlowFaceLayout, CaptionMarkersAndMeasuredText)
{
    // The marker is the two characters backslash and n, in either case. It becomes a line feed
    // followed by a carriage return, or a single blank when the second argument is true. A
    // backslash before another letter stays as it is.
    EXPECT_EQ(GlowCaptionText("Save\\nAll", false), "Save\n\rAll");
    EXPECT_EQ(GlowCaptionText("Save\\NAll", true), "Save All");
    EXPECT_EQ(GlowCaptionText("a\\b", false), "a\\b");

    Fonts f;
    TGlowFaceInputs in = WhiteFace(&f.font);
    in.Layout = L::blGlyphTop; // no glyph: the height is the text's
    in.Caption = "Save";
    // The height of one line in this font, used as the unit below so that the test doesn't depend
    // on the font's real size.
    const int one = Measure(in).Y;
    // Stops the test if nothing was measured, since twice a height of 0 would match any other
    // empty result.
    ASSERT_GT(one, 5);
    in.Caption = "Save\\nAll";
    EXPECT_NEAR(Measure(in).Y, 2 * one, 2) << "two lines in GDI+";
    // A fixed glyph size puts the face in its small state, where the marker must not break the
    // line. It is set back to 0 two lines on, because the GDI check after it needs two lines
    // again.
    in.GlyphSize = { 16, 16 };
    EXPECT_EQ(Measure(in).Y, one) << "a blank in a small size state";
    in.GlyphSize = { 0, 0 };
    in.AntiAlias = TAntiAlias::aaNone;
    // The GDI check sets word wrap as well, unlike the GDI+ one above, which gets its two lines
    // from the marker alone.
    in.WordWrap = true;
    EXPECT_NEAR(Measure(in).Y, 2 * one, 2) << "two lines in GDI with word wrap";

    in = WhiteFace(&f.font);
    in.Layout = L::blGlyphTop;
    in.Caption = "";
    // The record is reset first, so the empty caption is measured with the same settings as the
    // "!" that follows. Equal sizes mean that an empty button keeps the height of a text line.
    const TPoint empty = Measure(in);
    in.Caption = "!";
    EXPECT_EQ(empty, Measure(in)) << "an empty caption is measured as \"!\"";
    EXPECT_GT(empty.Y, 5);
}

// First proves that the two engines give different sizes for an installed font, then that a
// missing family gives the GDI size even when GDI+ is asked for.
TEST(GlowFaceLayout, FontNotInstalledMeasuresWithGdi)
{
    Fonts f;
    TGlowFaceInputs in = WhiteFace(&f.font);
    in.Caption = "Caption wide enough";
    in.Layout = L::blGlyphLeft;
    in.AntiAlias = TAntiAlias::aaNone;
    const TPoint gdi = Measure(in);
    in.AntiAlias = TAntiAlias::aaAntiAlias;
    const TPoint gdiPlus = Measure(in);
    // If both engines gave the same size, the last check would pass whichever of them was used, so
    // the test stops here.
    ASSERT_NE(gdi, gdiPlus) << "the engines must measure apart for this test to tell them apart";

    TFont missing;
    missing.SetName("No Such Font Family 7");
    missing.SetSize(9);
    in.Font = &missing;
    in.AntiAlias = TAntiAlias::aaNone;
    // Measured again with the missing font, because the font that stands in for it need not have
    // the size of the first one.
    const TPoint missingGdi = Measure(in);
    in.AntiAlias = TAntiAlias::aaAntiAlias;
    EXPECT_EQ(Measure(in), missingGdi);
}

// Gives each source its own colour, so one pixel tells which of them was drawn. The bitmap comes
// before everything, the icon needs a picture beside it to count, and the image list is used when
// neither bitmap nor picture is set.
TEST(GlowFaceLayout, GlyphSourcesInTheirOrder)
{
    Fonts f;
    TBitmap glyphBitmap;
    glyphBitmap.SetSize(16, 16);
    // The bitmap and the icon are painted with $BBGGRR values: 0xC80000 is blue 200, which the
    // table expects as QColor(0, 0, 200), while the image list is red 200.
    glyphBitmap.Canvas()->Brush()->SetColor(0xFF00FF);
    glyphBitmap.Canvas()->FillRect(TRect { 0, 0, 16, 16 });
    TDizGPPicture picture;
    ASSERT_TRUE(picture.LoadFromBytes(PngOf(QColor(0, 160, 0))));
    TBitmap icon;
    icon.SetSize(16, 16);
    icon.Canvas()->Brush()->SetColor(0xC80000);
    icon.Canvas()->FillRect(TRect { 0, 0, 16, 16 });
    auto images = SquareList(TColorDepth::cd32Bit, QColor(200, 0, 0), 0);
    auto disabled = SquareList(TColorDepth::cd32Bit, QColor(0, 200, 200), 0);
    // What is left of the list's red once its colour is taken out. qGray weights red by 11/32, so
    // 200 becomes 68.
    const int grey = qGray(qRgb(200, 0, 0));
    // The flags say which sources are handed over. In the row where the list wins, the icon is set
    // but the picture is not, which shows that an icon alone is passed over.
    struct Row {
        const char* name;
        bool bitmap, picture, icon, images, disabledList, enabled;
        QColor expected;
    } rows[] = {
        { "bitmap first", true, true, true, true, true, true, QColor(255, 0, 255) },
        { "then the picture", false, true, false, true, true, true, QColor(0, 160, 0) },
        { "the icon with a picture and no text", false, true, true, true, true, true, QColor(0, 0, 200) },
        { "then the image list", false, false, true, true, true, true, QColor(200, 0, 0) },
        { "the disabled list when not enabled", false, false, false, true, true, false, QColor(0, 200, 200) },
        { "saturated without a disabled list", false, false, false, true, false, false,
            QColor(grey, grey, grey) },
    };
    for (const Row& r : rows) {
        // A fresh record for each row, so a source set for one case can't leak into the next.
        // Sources that are switched off are passed as null.
        TGlowFaceInputs in = WhiteFace(&f.font);
        in.GlyphBitmap = r.bitmap ? &glyphBitmap : nullptr;
        in.Picture = r.picture ? &picture : nullptr;
        in.Icon = r.icon ? &icon : nullptr;
        in.Images = r.images ? images.get() : nullptr;
        in.ImageIndex = 0;
        in.DisabledImages = r.disabledList ? disabled.get() : nullptr;
        in.ImagesEnabled = r.enabled;
        const QImage img = Render(in);
        // Centred: (42, 12) to (58, 28).
        EXPECT_EQ(img.pixelColor(46, 16), r.expected) << r.name;
        // Column 40 is two pixels left of the glyph. White here shows that the glyph was neither
        // stretched nor shifted and that the first check didn't hit a coloured face.
        EXPECT_EQ(img.pixelColor(40, 16), QColor(Qt::white)) << r.name;
    }
}
