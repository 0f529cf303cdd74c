// The glow face by pixels (exact where a line or a plain fill lands on whole pixels), its
// geometry by tables.
#include "ui/controls/GlowButtonFace.h"
#include "ui/controls/GlowDrawing.h"

#include "ui/foundation/GPColor.h"

#include "GlowFaceFixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace plat;
using namespace glowtest;

namespace {

// The hexadecimal values are in TColor order with red in the low byte, so 0x0000C8 is a red of
// 200. In the solid test face red is the upper half, blue the lower half and green the border;
// white shows where nothing has been painted.
const QColor kRed = Rgb(0x0000C8), kBlue = Rgb(0xC80000), kGreen = Rgb(0x00A000), kWhite(255, 255, 255);

QColor At(const QImage& img, int x, int y)
{
    return img.pixelColor(x, y);
}

// Per-channel distance of two colours.
int Distance(const QColor& a, const QColor& b)
{
    // The largest of the three channel differences, so one channel that is far off is enough to
    // make two colours distant.
    return std::max(
        { std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue()) });
}

// Rows of a column whose colour is c.
int RowsOf(const QImage& img, int x, const QColor& c)
{
    // Counts rows anywhere in the column, not a connected run. A count equal to the image height
    // means an unbroken line from top to bottom.
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        n += At(img, x, y) == c;
    return n;
}

// The columns run from x0 up to but not including x1. The limit of 60 counts near-black pixels and
// leaves out the green border colour, whose grey value is 80.
int DarkPixelsInRow(const QImage& img, int y, int x0, int x1)
{
    int n = 0;
    for (int x = x0; x < x1; ++x)
        n += qGray(img.pixel(x, y)) < 60;
    return n;
}

} // namespace

TEST(GlowButtonFace, Height41UpperHalfCoversTheOverlap)
{
    Fonts f;
    TGlowFaceInputs in = SolidFace(&f.font);
    // Without this the frame would cover rows 0 and 40, which the loops below expect in the face
    // colours.
    in.HasBorder = false;
    const std::vector<TGlowFill> fills = GlowFaceFills(in, 1.0f);
    ASSERT_EQ(fills.size(), 2u);
    // Half of 41 is 20. The lower fill starts one row above it and the upper one ends one row
    // below, so they share rows 19 and 20. The order of painting decides these rows: with the
    // upper fill last they are red, and blue starts at row 21.
    EXPECT_EQ(fills[0].R, (TRect { 0, 19, 100, 41 })); // lower first
    EXPECT_FALSE(fills[0].UpperHalf);
    EXPECT_EQ(fills[1].R, (TRect { 0, 0, 100, 21 })); // upper over it
    EXPECT_TRUE(fills[1].UpperHalf);
    const QImage img = Render(in);
    for (int y = 0; y <= 20; ++y)
        EXPECT_EQ(At(img, 50, y), kRed) << "row " << y;
    for (int y = 21; y <= 40; ++y)
        EXPECT_EQ(At(img, 50, y), kBlue) << "row " << y;
}

TEST(GlowButtonFace, MissingMirrorColoursTakeTheUpperColour)
{
    Fonts f;
    TGlowFaceInputs in = SolidFace(&f.font);
    // Row 35 lies in the lower half, which would be blue if the mirror colours were set.
    in.ColorMirror = in.ColorMirrorTo = clNone;
    in.HasBorder = false;
    EXPECT_EQ(At(Render(in), 50, 35), kRed);
}

TEST(GlowButtonFace, SplitLookDarkensThePartNotUnderTheMouse)
{
    Fonts f;
    const QColor redDark = Rgb(ScaleColor(0x0000C8, -10)), blueDark = Rgb(ScaleColor(0xC80000, -10));
    // Part 1 is the drop-down, part 2 the button and 0 neither; 0 gives the same colours as 1. The
    // sample points lie in the upper and lower button fills and in the drop-down, away from its
    // arrow in the middle. At dpBottom the drop-down is a single fill in the upper colours, so row
    // 35 is red there and not blue.
    struct Row {
        const char* name;
        TDropDownPosition pos;
        int hotPart;
        QPoint buttonUpper, buttonLower, drop;
        QColor buttonUpperColour, buttonLowerColour, dropColour;
    } rows[] = {
        { "right, mouse over the drop-down", TDropDownPosition::dpRight, 1, { 40, 5 }, { 40, 35 }, { 93, 5 },
            redDark, blueDark, kRed },
        { "right, mouse over the button", TDropDownPosition::dpRight, 2, { 40, 5 }, { 40, 35 }, { 93, 35 },
            kRed, kBlue, blueDark },
        { "right, mouse away", TDropDownPosition::dpRight, 0, { 40, 5 }, { 40, 35 }, { 93, 5 }, redDark,
            blueDark, kRed },
        // dpBottom, 41 high: drop-down rows 27-40, button upper rows 0-13, lower from row 12.
        { "bottom, mouse over the drop-down", TDropDownPosition::dpBottom, 1, { 40, 5 }, { 40, 20 },
            { 40, 35 }, redDark, blueDark, kRed },
        { "bottom, mouse over the button", TDropDownPosition::dpBottom, 2, { 40, 5 }, { 40, 20 }, { 40, 35 },
            kRed, kBlue, redDark },
    };
    for (const Row& r : rows) {
        TGlowFaceInputs in = SolidFace(&f.font);
        in.HasBorder = false;
        in.DropDownButton = true;
        in.HotLook = true;
        in.DropDownPosition = r.pos;
        in.DropDownHotPart = r.hotPart;
        const QImage img = Render(in);
        EXPECT_EQ(At(img, r.buttonUpper.x(), r.buttonUpper.y()), r.buttonUpperColour) << r.name;
        EXPECT_EQ(At(img, r.buttonLower.x(), r.buttonLower.y()), r.buttonLowerColour) << r.name;
        EXPECT_EQ(At(img, r.drop.x(), r.drop.y()), r.dropColour) << r.name;
    }
}

TEST(GlowButtonFace, SplitPartsGeometry)
{
    // No fonts or colours are needed, as the fills are computed without painting.
    TGlowFaceInputs in;
    in.R = { 0, 0, 100, 41 };
    in.DropDownButton = true;
    in.HotLook = true;
    in.DropDownPosition = TDropDownPosition::dpBottom;
    const std::vector<TGlowFill> fills = GlowFaceFills(in, 1.0f);
    ASSERT_EQ(fills.size(), 3u);
    // The drop-down takes the lowest 14 rows and leaves 27 for the button. Half of 27 is 13, so
    // the lower fill starts at 12 and the upper one ends at 14, the same overlap of two rows as in
    // a whole face.
    EXPECT_EQ(fills[0].R, (TRect { 0, 12, 100, 27 }));
    EXPECT_EQ(fills[1].R, (TRect { 0, 0, 100, 14 }));
    EXPECT_EQ(fills[2].R, (TRect { 0, 27, 100, 41 }));
    EXPECT_TRUE(fills[2].UpperHalf);
    EXPECT_EQ(fills[2].Kind, TGDIPGradient::ggRadial) << "the part under the mouse is always radial";
    // With the two button fills gone, the drop-down's fill remains.
    in.TranspHoverFace = true;
    EXPECT_EQ(GlowFaceFills(in, 1.0f).size(), 1u) << "a transparent hover face leaves the button part out";
}

TEST(GlowButtonFace, FramesOfTheFourPositions)
{
    Fonts f;
    // The darker colour is for the edges where two buttons of a group meet; the light grey is the
    // left edge of a button that has a neighbour on its left.
    const QColor darker = Rgb(ScaleColor(0x00A000, -5)), light = Rgb(0xE6E6E6);
    struct Row {
        const char* name;
        TButtonPosition pos;
        bool emphasised;
        QColor left, right; // at row 20
        bool topLeftCornerRound;
    } rows[] = {
        { "standalone", TButtonPosition::bpStandalone, false, kGreen, kGreen, true },
        { "left", TButtonPosition::bpLeft, false, kGreen, darker, true },
        { "middle", TButtonPosition::bpMiddle, false, light, darker, false },
        { "middle emphasised", TButtonPosition::bpMiddle, true, darker, darker, false },
        { "right", TButtonPosition::bpRight, false, light, kGreen, false },
        { "right emphasised", TButtonPosition::bpRight, true, darker, kGreen, false },
    };
    // Row 20 is well away from the corners and shows the side edges. The outer ends of a group
    // keep the plain border colour, a joined right edge is darker, and a joined left edge is light
    // until the mouse enters.
    for (const Row& r : rows) {
        TGlowFaceInputs in = SolidFace(&f.font);
        in.Position = r.pos;
        in.MouseEnter = r.emphasised;
        const QImage img = Render(in);
        EXPECT_EQ(At(img, 0, 20), r.left) << r.name;
        EXPECT_EQ(At(img, 99, 20), r.right) << r.name;
        EXPECT_EQ(At(img, 50, 0), kGreen) << r.name << " top edge";
        EXPECT_EQ(At(img, 50, 40), kGreen) << r.name << " bottom edge";
        // A rounded corner leaves pixel (0, 0) without the full border colour. For the square
        // positions the corner is not checked.
        if (r.topLeftCornerRound) {
            EXPECT_NE(At(img, 0, 0), kGreen) << r.name;
        }
    }
    // A light left edge is inset by 2 at both ends.
    TGlowFaceInputs in = SolidFace(&f.font);
    in.Position = TButtonPosition::bpRight;
    const QImage img = Render(in);
    // Rows 1 and 39 fall into the gaps at the ends, rows 3 and 37 into the line itself.
    EXPECT_NE(At(img, 0, 1), light);
    EXPECT_EQ(At(img, 0, 3), light);
    EXPECT_EQ(At(img, 0, 37), light);
    EXPECT_NE(At(img, 0, 39), light);
}

TEST(GlowButtonFace, FrameOnlyWithTheMouseWhenNoBorderDefault)
{
    Fonts f;
    TGlowFaceInputs in = SolidFace(&f.font);
    // With this switch the frame appears only when the mouse is over the button. Without a frame
    // column 0 shows the face, and row 20 is the last red row of the upper half.
    in.NoBorderDefault = true;
    EXPECT_EQ(At(Render(in), 0, 20), kRed);
    in.MouseEnter = true;
    EXPECT_EQ(At(Render(in), 0, 20), kGreen);
    in.MouseEnter = false;
    // No frame is drawn without HasBorder, even with NoBorderDefault switched off again.
    in.HasBorder = false;
    in.NoBorderDefault = false;
    EXPECT_EQ(At(Render(in), 0, 20), kRed);
}

TEST(GlowButtonFace, FocusRectangleSolidThenDotted)
{
    Fonts f;
    TGlowFaceInputs in = SolidFace(&f.font);
    in.BorderColorFocused = 0x00FFFF; // yellow
    in.FocusBorder = true;
    const QImage img = Render(in);
    // The solid focus frame lies one pixel inside the border, so column 1 is yellow and not green.
    EXPECT_EQ(At(img, 1, 20), Rgb(0x00FFFF));
    EXPECT_EQ(At(img, 98, 20), Rgb(0x00FFFF)); // 1 + (100 - 3)
    // The dotted frame, anti-aliased: along columns 2 and 97 the pixels swing towards grey and
    // back to the face on every other row.
    const QColor grey = Rgb(0x808080);
    for (int x : { 2, 97 })
        for (int y = 6; y < 34; ++y) {
            // Compares neighbouring rows instead of exact colours, as anti-aliasing blends the
            // dots with the face. The change from red to blue between rows 20 and 21 does not
            // disturb this: both colours are 128 away from the grey. Starting at 6 and stopping at
            // 33 keeps the loop clear of the corners.
            const bool nearer = Distance(At(img, x, y), grey) < Distance(At(img, x, y + 1), grey);
            EXPECT_EQ(nearer, y % 2 == 0) << "column " << x << " row " << y;
        }
}

TEST(GlowButtonFace, DropDownPartAtScaleOneAndAHalf)
{
    // Holds the scale at 1.5 for this test; it comes first so that everything created below sees
    // it.
    const ScaleScope scale(1.5f);
    Fonts f;
    TGlowFaceInputs in = SolidFace(&f.font);
    // A white face leaves the arrow as the only dark thing in the drop-down.
    in.Color = in.ColorTo = in.ColorMirror = in.ColorMirrorTo = clWhite;
    in.HasBorder = false;
    in.DropDownButton = true;
    const TGlowParts parts = GlowFaceParts(in, GetDPIScale());
    // The width of 14 at scale one becomes 14 * 1.5 = 21, so the drop-down starts at 100 - 21 =
    // 79, where the button ends.
    EXPECT_EQ(parts.DropDownWidth, 21);
    EXPECT_EQ(parts.DropDown, (TRect { 79, 0, 100, 41 }));
    EXPECT_EQ(parts.Button.Right, 79);
    const QImage img = Render(in);
    const TPoint p = GlowArrowPoint(parts.DropDown, TDropDownDirection::ddDown);
    // The place follows from the part's size: 79 + (21 - 3) / 2 = 88 and (41 - 3) / 2 + 1 = 20.
    EXPECT_EQ(p, (TPoint { 88, 20 }));
    // Four rows, 7, 5, 3 and 1 pixels wide; nothing below.
    const int widths[] = { 7, 5, 3, 1, 0 };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(DarkPixelsInRow(img, p.Y + i, 79, 100), widths[i]) << "row " << i;
    // The row above the arrow is empty, so the arrow really starts at p.Y.
    EXPECT_EQ(DarkPixelsInRow(img, p.Y - 1, 79, 100), 0);
}

TEST(GlowButtonFace, DropDownArrowAndSplitLineAtScaleOne)
{
    Fonts f;
    // The line needs the split, and besides that either the hot look or the global switch. Neither
    // of these two draws it on its own.
    struct Row {
        const char* name;
        bool hotLook, split, always;
        bool line;
    } rows[] = {
        { "hot, split", true, true, false, true },
        { "not hot", false, true, false, false },
        { "not hot, switch on", false, true, true, true },
        { "hot, not split", true, false, false, false },
        { "switch on, not split", false, false, true, false },
    };
    for (const Row& r : rows) {
        TGlowFaceInputs in = SolidFace(&f.font);
        in.Color = in.ColorTo = in.ColorMirror = in.ColorMirrorTo = clWhite;
        in.HasBorder = false;
        in.DropDownButton = true;
        in.HotLook = r.hotLook;
        in.DropDownSplit = r.split;
        // The switch is shared by all faces, so it is set just for this one rendering and cleared
        // before the checks.
        SetDrawSplitLineAlways(r.always);
        const QImage img = Render(in);
        SetDrawSplitLineAlways(false);
        // Column 86 is the first of the drop-down's 14 columns, and 41 green rows mean that the
        // line spans the full height.
        EXPECT_EQ(RowsOf(img, 86, kGreen) == 41, r.line) << r.name;
        // The 5 x 3 arrow at (86 + (14 - 3) / 2, (41 - 3) / 2 + 1).
        EXPECT_EQ(DarkPixelsInRow(img, 20, 86, 100), 5) << r.name;
        // The arrow narrows from 5 pixels in row 20 to its tip in row 22. The split line does not
        // add to the count, as its green is too light to pass as dark.
        EXPECT_EQ(DarkPixelsInRow(img, 22, 86, 100), 1) << r.name;
    }
}

TEST(GlowButtonFace, CaptionAreaExcludesTheDropDownWithoutSplit)
{
    TGlowFaceInputs in;
    in.R = { 0, 0, 100, 41 };
    in.DropDownButton = true;
    in.DropDownSplit = false;
    // A drop-down on the right takes its 14 columns from the button even when there is no split:
    // 100 - 14 = 86.
    EXPECT_EQ(GlowFaceParts(in, 1.0f).Button, (TRect { 0, 0, 86, 41 }));
    in.DropDownPosition = TDropDownPosition::dpBottom;
    EXPECT_EQ(GlowFaceParts(in, 1.0f).Button, (TRect { 0, 0, 100, 41 })) << "dpBottom needs the split";
}

TEST(GlowButtonFace, PlainFaceOnlyWhenDroppedDownOrDown)
{
    Fonts f;
    struct Row {
        const char* name;
        bool plain, dropped, down;
        QColor centre;
    } rows[] = {
        { "face", false, false, false, kRed },
        { "plain", true, false, false, kWhite },
        { "plain, dropped down", true, true, false, kRed },
        { "plain, down", true, false, true, kRed },
    };
    // A plain face paints nothing, so the white ground shows through, until the button is dropped
    // down or held down.
    for (const Row& r : rows) {
        TGlowFaceInputs in = SolidFace(&f.font);
        in.PlainFace = r.plain;
        in.DroppedDown = r.dropped;
        in.DownChecked = r.down;
        const QImage img = Render(in);
        EXPECT_EQ(At(img, 50, 10), r.centre) << r.name;
        // Compares two truths: the frame must be there exactly when the face is.
        EXPECT_EQ(At(img, 0, 20) == kGreen, r.centre == kRed) << r.name << ": frame with the face";
    }
}

namespace {

// Where ink of one colour lies: rows and the pixel count; red caption, green notes.
struct Ink {
    // The starting values lose against the first pixel found. With no ink at all top stays huge
    // and bottom stays -1, so a comparison of rows would pass on an empty picture; callers have to
    // check count as well.
    int top = 1 << 20, bottom = -1, count = 0;
};
Ink InkOf(const QImage& img, bool red)
{
    Ink ink;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = At(img, x, y);
            // The caption is searched by its red channel and the notes by their green one; the
            // blue of the glyph counts against both.
            const int own = red ? c.red() : c.green(), other = red ? c.green() : c.red();
            // Text edges are blended with the white face, so the test is how far the own channel
            // stands above the other two. A pixel of (255, 180, 180) leads by 75 and counts as
            // red, (255, 210, 210) leads by 45 and does not. Darker pixels, below 200, need a lead
            // of just over 30.
            if (own - std::max(other, c.blue()) > 60 || (own < 200 && own - std::max(other, c.blue()) > 30)) {
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
                ++ink.count;
            }
        }
    return ink;
}

} // namespace

// With notes, each layout keeps the caption above its notes and the glyph clear of both, with
// GDI and with GDI+ text, in a tall and in a usual face.
TEST(GlowButtonFace, LayoutsWithNotesKeepTextAndGlyphApart)
{
    Fonts fonts;
    fonts.font.SetColor(0x0000FF);
    fonts.notes.SetColor(0x00C000);
    // Created once outside the loops, as the inputs hold a plain pointer to it through every
    // rendering.
    auto list = SquareList(TColorDepth::cd32Bit, QColor(0, 0, 255), 2);
    const TButtonLayout layouts[] = { TButtonLayout::blGlyphLeft, TButtonLayout::blGlyphTop,
        TButtonLayout::blGlyphRight, TButtonLayout::blGlyphBottom, TButtonLayout::blGlyphLeftAdjusted,
        TButtonLayout::blGlyphRightAdjusted, TButtonLayout::blGlyphTopAdjusted,
        TButtonLayout::blGlyphBottomAdjusted };
    // Two heights, two ways of drawing text and eight layouts give 32 pictures; the trace names
    // the one that failed.
    for (const int height : { 70, 56 })
        for (const bool gdi : { false, true })
            for (const TButtonLayout layout : layouts) {
                const std::string name = std::string(gdi ? "GDI" : "GDI+") + ", layout "
                    + std::to_string(static_cast<int>(layout)) + ", height " + std::to_string(height);
                SCOPED_TRACE(name);
                TGlowFaceInputs in;
                in.R = { 0, 0, 110, height };
                // Face and border are all white, so any other colour in the picture comes from the
                // text or the glyph.
                in.Color = in.ColorTo = in.ColorMirror = in.ColorMirrorTo = in.BorderColor = clWhite;
                in.Font = &fonts.font;
                in.NotesFont = &fonts.notes;
                in.Caption = "Save";
                in.Notes = { "Keeps the file" };
                in.Images = list.get();
                in.ImageIndex = 0;
                in.Layout = layout;
                // The caption and notes are drawn with GDI when anti-aliasing is off and with GDI+
                // otherwise.
                if (gdi)
                    in.AntiAlias = TAntiAlias::aaNone;
                const QImage img = Render(in);
                // The glyph: a 12 x 12 blue square; every pixel of it and of the ring around it
                // is free of text.
                int gx = -1, gy = -1;
                // Scanning row by row, the first pure blue pixel is the top left corner of the
                // square. The break leaves the row and the condition on gx ends the outer loop.
                for (int y = 0; y < img.height() && gx < 0; ++y)
                    for (int x = 0; x < img.width(); ++x)
                        if (At(img, x, y) == QColor(0, 0, 255)) {
                            gx = x, gy = y;
                            break;
                        }
                // Without a glyph the positions below would be meaningless, so the test stops
                // here.
                ASSERT_GE(gx, 0);
                int spoilt = 0;
                // The range covers 14 x 14 pixels: the square and one pixel around it on each
                // side, as gx + 12 is the first column past the square.
                for (int y = gy - 1; y <= gy + 12; ++y)
                    for (int x = gx - 1; x <= gx + 12; ++x) {
                        const QColor c = At(img, x, y);
                        const bool inner = x >= gx && x < gx + 12 && y >= gy && y < gy + 12;
                        const bool centre = x == gx + 6 && y == gy + 6;
                        // Inside the square each pixel must be pure blue, except the one at (gx +
                        // 6, gy + 6), which is exempt. In the ring red and green must both be at
                        // least 200, so faint traces pass but real text does not.
                        if (inner ? !centre && c != QColor(0, 0, 255) : (c.red() < 200 || c.green() < 200))
                            ++spoilt;
                    }
                EXPECT_EQ(spoilt, 0);
                const Ink caption = InkOf(img, true), notes = InkOf(img, false);
                // Both texts must have been drawn, or the comparison of rows below would hold
                // without proving anything.
                EXPECT_GT(caption.count, 20);
                EXPECT_GT(notes.count, 20);
                // The lowest caption row must lie above the highest notes row, so the two do not
                // even share a row.
                EXPECT_LT(caption.bottom, notes.top);
            }
}
