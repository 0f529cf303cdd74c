/*
 * Checks the numbers behind the glass button's drawing without painting anything: the layers of
 * its body, the outlines as lists of steps, the parts of the background symbols and the places of
 * caption and picture. Expected values are written out for a few fixed sizes, mostly 81 x 32, so a
 * change in rounding or in the order of steps shows up as a failed number. The path tests feed in
 * the same rectangles that the geometry test expects, which ties the two stages together. Integer
 * rectangles are compared exactly and float boxes within a small tolerance.
 */
#include "ui/controls/GlassButtonContent.h"
#include "ui/controls/GlassButtonShapes.h"

#include <gtest/gtest.h>

using namespace plat;

namespace {

// Compares each side with a tolerance of 0.0001, since values such as -25.95 have no exact float
// form. The label tells which box failed.
void ExpectBox(const TBoxF& got, float x, float y, float w, float h, const char* what)
{
    EXPECT_NEAR(got.X, x, 1e-4) << what;
    EXPECT_NEAR(got.Y, y, 1e-4) << what;
    EXPECT_NEAR(got.W, w, 1e-4) << what;
    EXPECT_NEAR(got.H, h, 1e-4) << what;
}

} // namespace

TEST(GlassButtonShapes, LayersOfAnEightyOneByThirtyTwoButton)
{
    const TGlassBodyGeometry g = GlassBodyGeometry(81, 32, TButtonShape::btsRectangle);
    // The outer rectangle ends at width - 1 and height - 1, that is 80 and 31.
    EXPECT_EQ(g.Outer, (TRect { 0, 0, 80, 31 }));
    EXPECT_EQ(g.Inner, (TRect { 1, 1, 78, 29 }));
    // The tested heights fit (h - 3) div 2: 14 for 32, 1 for 5 and 0 for 3 and 4.
    EXPECT_EQ(g.ShineHeight, 14);
    EXPECT_EQ(g.Shine, (TRect { 1, 1, 78, 15 }));
    ExpectBox(g.ShineGradient, 1, 1, 77, 15, "shine gradient");
    // The ellipse is 1.7 times as wide and 2.3 times as high as the inner rectangle's 77 x 28:
    // 130.9 by 64.4. Its centre lies at the middle of the inner width and on the inner bottom
    // edge, 29.
    ExpectBox(g.GlowEllipse, -25.95f, -3.2f, 130.9f, 64.4f, "glow ellipse");
    EXPECT_NEAR(g.GlowEllipse.X + g.GlowEllipse.W / 2, 39.5f, 1e-4) << "glow centre x";
    EXPECT_NEAR(g.GlowEllipse.Y + g.GlowEllipse.H / 2, 29.0f, 1e-4) << "glow centre y";
    // The last two numbers are the size left inside the margins, not the far edges: 81 - 2 * 4 =
    // 73 and 32 - 2 * 4 = 24. The curved shape has margins of 6 and 5, which gives 70 - 12 = 58
    // and 32 - 10 = 22.
    EXPECT_EQ(g.FocusFrame, (TRect { 4, 4, 73, 24 }));
    EXPECT_EQ(
        GlassBodyGeometry(70, 32, TButtonShape::btsCurvedRectangle).FocusFrame, (TRect { 6, 5, 58, 22 }));
}

TEST(GlassButtonShapes, LowButtonsHaveNoShine)
{
    for (int h : { 3, 4 })
        EXPECT_EQ(GlassBodyGeometry(50, h, TButtonShape::btsRectangle).ShineHeight, 0) << h;
    EXPECT_EQ(GlassBodyGeometry(50, 5, TButtonShape::btsRectangle).ShineHeight, 1);
}

TEST(GlassButtonShapes, RoundedRectangleRunsArcsAndEdgesClockwise)
{
    // The path reads the third and fourth numbers as width and height. The right side is thus 1 +
    // 78 = 79 and the bottom 1 + 29 = 30, and the radius of 4 makes corner boxes of 8 x 8.
    const TFigure f = CreateRoundRectPath(TRect { 1, 1, 78, 29 }, 4);
    ASSERT_EQ(f.steps.size(), 8u);
    using K = TFigureStep::Kind;
    EXPECT_EQ(f.steps[0].kind, K::Arc);
    ExpectBox(f.steps[0].box, 1, 1, 8, 8, "top-left arc");
    EXPECT_EQ(f.steps[0].start, 180);
    EXPECT_EQ(f.steps[0].sweep, 90);
    EXPECT_EQ(f.steps[1].kind, K::Line);
    // The top edge runs between the arcs, from 1 + 4 = 5 to 79 - 4 = 75.
    EXPECT_EQ(f.steps[1].x1, 5);
    EXPECT_EQ(f.steps[1].x2, 75);
    // The box ends at the far corner: 79 - 8 = 71 and 30 - 8 = 22.
    ExpectBox(f.steps[4].box, 71, 22, 8, 8, "bottom-right arc");
    EXPECT_EQ(f.steps[4].start, 0);
    EXPECT_TRUE(f.closed);
    const TFigure top = CreateTopRoundedRectPath(TRect { 1, 1, 78, 15 }, 4);
    // Two steps fewer than the full shape, as the bottom corners have no arcs. The bottom is at 1
    // + 15 = 16.
    ASSERT_EQ(top.steps.size(), 6u);
    EXPECT_EQ(top.steps[4].y1, 16) << "square bottom corners";
}

TEST(GlassButtonShapes, CurvedOutlineOfTheUploadButton)
{
    // The 70 x 32 curved button: the concave left side and the half circle on the right.
    const TFigure f = CreateCurvedRectPath(TRect { 0, 0, 69, 31 }, TButtonDirection::bdRight);
    ASSERT_EQ(f.steps.size(), 4u);
    ASSERT_EQ(f.steps[0].kind, TFigureStep::Kind::Curve);
    EXPECT_EQ(
        f.steps[0].points, (std::vector<TPoint> { { 0, 0 }, { 5, 7 }, { 6, 15 }, { 5, 23 }, { 0, 31 } }));
    // Angles count clockwise from the right, as in GDI+. Starting at 90, the bottom, a sweep of
    // -180 passes the right side and ends at the top. The box is as wide as the button is high, so
    // it begins at 69 - 31 = 38.
    EXPECT_EQ(f.steps[2].kind, TFigureStep::Kind::Arc);
    ExpectBox(f.steps[2].box, 38, 0, 31, 31, "round end");
    EXPECT_EQ(f.steps[2].start, 90);
    EXPECT_EQ(f.steps[2].sweep, -180);

    // Turned to the left, the outline starts with the round end and the arc sweeps the other way.
    // The concave side is now on the right and goes 7 pixels deep instead of 6.
    const TFigure left = CreateCurvedRectPath(TRect { 0, 0, 69, 31 }, TButtonDirection::bdLeft);
    ExpectBox(left.steps[0].box, 0, 0, 31, 31, "round end on the left");
    EXPECT_EQ(left.steps[0].sweep, 180);
    EXPECT_EQ(left.steps[2].points,
        (std::vector<TPoint> { { 69, 0 }, { 64, 7 }, { 62, 15 }, { 64, 23 }, { 69, 31 } }))
        << "bulges in by h / 4.7";

    // The shine follows the upper part of the concave side, ending at y = 1 + 15 = 16. The arc's
    // box is twice the height, 30, and ends at x = 1 + 67 = 68, hence 38.
    const TFigure shine = CreateCurvedShinePath(TRect { 1, 1, 67, 15 }, TButtonDirection::bdRight);
    EXPECT_EQ(shine.steps[0].points, (std::vector<TPoint> { { 1, 1 }, { 6, 8 }, { 7, 16 } }));
    ExpectBox(shine.steps[2].box, 38, 1, 30, 30, "quarter circle of radius h");
}

TEST(GlassButtonShapes, GlowEllipseReachesWellBelowTheBody)
{
    // Here the third and fourth numbers are edges, so the size is 77 x 28 and the result equals
    // the GlowEllipse of the 81 x 32 geometry.
    const TFigure f = CreateGlowEllipsePath(Rect(1, 1, 78, 29));
    ASSERT_EQ(f.steps.size(), 1u);
    EXPECT_EQ(f.steps[0].kind, TFigureStep::Kind::Ellipse);
    ExpectBox(f.steps[0].box, -25.95f, -3.2f, 130.9f, 64.4f, "ellipse");
}

TEST(GlassButtonShapes, SymbolsOfAnEightyOneByThirtyTwoButton)
{
    using K = TSymbolPart::Kind;
    auto stop = BackGroundSymbolParts(TBackGroundSymbol::bsStop, 81, 32);
    ASSERT_EQ(stop.size(), 1u);
    EXPECT_EQ(stop[0].kind, K::FillRect);
    // The symbols scale with width - 1 = 80 and height - 1 = 31. The stop square starts at 0.3 of
    // each, 24 and 9.3, and covers 0.4 of each, 32 and 12.4.
    ExpectBox(stop[0].box, 24, 9.3f, 32, 12.4f, "stop");

    auto play = BackGroundSymbolParts(TBackGroundSymbol::bsPlay, 81, 32);
    ASSERT_EQ(play.size(), 1u);
    EXPECT_EQ(play[0].points, (std::vector<TPoint> { { 24, 7 }, { 64, 15 }, { 24, 24 } }));

    auto arrow = BackGroundSymbolParts(TBackGroundSymbol::bsArrowRight, 81, 32);
    ASSERT_EQ(arrow.size(), 1u);
    EXPECT_EQ(arrow[0].kind, K::ArrowLine);
    // A quarter of 31.
    EXPECT_FLOAT_EQ(arrow[0].penWidth, 7.75f);
    EXPECT_FLOAT_EQ(arrow[0].x1, 80.0f / 6);
    EXPECT_FLOAT_EQ(arrow[0].x2, 70.0f);

    EXPECT_EQ(BackGroundSymbolParts(TBackGroundSymbol::bsFastForward, 81, 32).size(), 3u);
    EXPECT_EQ(BackGroundSymbolParts(TBackGroundSymbol::bsForward, 81, 32)[0].points[0], (TPoint { 26, 7 }));
    EXPECT_EQ(BackGroundSymbolParts(TBackGroundSymbol::bsNoSpeaker, 81, 32).size(), 3u);
    EXPECT_TRUE(BackGroundSymbolParts(TBackGroundSymbol::bsNone, 81, 32).empty());

    auto record = BackGroundSymbolParts(TBackGroundSymbol::bsRecord, 81, 32);
    // The circle is centred across the width: 40 - 7.75 = 32.25.
    ExpectBox(record[0].box, 32.25f, 7.75f, 15.5f, 15.5f, "record circle of H' / 2");
}

TEST(GlassButtonShapes, CaptionLineBreaksAndPicturePlaces)
{
    // The caption holds a backslash followed by n or N as two characters, and the pair becomes a
    // line feed and a carriage return, in that order. A backslash before another letter stays as
    // it is.
    EXPECT_EQ(GlassCaptionText("SAVE\\nSPEED", true), "SAVE\n\rSPEED");
    EXPECT_EQ(GlassCaptionText("A\\Nb", true), "A\n\rb");
    EXPECT_EQ(GlassCaptionText("back\\slash", true), "back\\slash");
    EXPECT_EQ(GlassCaptionText("hidden", false), "");

    // A 16 x 16 picture and a caption 40 wide, 13 high on a 100 x 32 button: Z = 18.
    const TRect r = Rect(0, 0, 100, 32);
    const TBoxF b { 30, 9, 40, 13 };
    // With GDI+, picture and caption are centred as one group: (100 - 18 - 40) / 2 = 21 is where a
    // left picture starts, and a right one starts at 21 + 40 + 2 = 63. The adjusted layouts put
    // the picture at the edge instead, at 2 or at 100 - 18 - 2 = 80. The text keeps clear of the
    // picture's 18 pixels in each row.
    struct Row {
        TButtonLayout layout;
        bool gdiPlus;
        TPoint picture;
        float textX, textW;
    } rows[] = {
        { TButtonLayout::blGlyphLeft, true, { 21, 8 }, 20, 80 },
        { TButtonLayout::blGlyphLeft, false, { 30, 8 }, 20, 80 },
        { TButtonLayout::blGlyphLeftAdjusted, true, { 2, 8 }, 20, 80 },
        { TButtonLayout::blGlyphRight, true, { 63, 8 }, 2, 78 },
        { TButtonLayout::blGlyphRightAdjusted, true, { 80, 8 }, 2, 78 },
    };
    for (const Row& row : rows) {
        const TContentPlacement p = PlaceButtonContent(row.layout, row.gdiPlus, false, r, 18, 16, b);
        EXPECT_EQ(p.Picture, row.picture) << int(row.layout) << " " << row.gdiPlus;
        EXPECT_FLOAT_EQ(p.Text.X, row.textX) << int(row.layout);
        EXPECT_FLOAT_EQ(p.Text.W, row.textW) << int(row.layout);
    }
    // Curved shapes keep a quarter of the height clear at the concave side.
    EXPECT_FLOAT_EQ(
        PlaceButtonContent(TButtonLayout::blGlyphLeftAdjusted, true, true, r, 18, 16, b).Text.X, 28);
    // A quarter of 32 is 8, which moves the picture from 80 to 72, as it moved the text from 20 to
    // 28 above.
    EXPECT_EQ(
        PlaceButtonContent(TButtonLayout::blGlyphRightAdjusted, true, true, r, 18, 16, b).Picture.X, 72);
    // A picture never starts left of 2 pixels.
    EXPECT_EQ(PlaceButtonContent(TButtonLayout::blGlyphLeft, true, false, r, 18, 16, TBoxF { 0, 9, 100, 13 })
                  .Picture.X,
        2);
    // Above and below the caption.
    const TRect tall = Rect(0, 0, 80, 60);
    EXPECT_EQ(
        PlaceButtonContent(TButtonLayout::blGlyphTop, true, false, tall, 16, 16, TBoxF { 20, 30, 40, 13 })
            .Picture,
        (TPoint { 32, 14 }))
        << "text from y 16, 42 high: py = 16 - 16 + (42 - 13) div 2";
    // Centred across, (80 - 16) / 2 = 32, and 2 pixels above the bottom edge, 60 - 16 - 2 = 42.
    EXPECT_EQ(PlaceButtonContent(TButtonLayout::blGlyphBottomAdjusted, false, false, tall, 16, 16, b).Picture,
        (TPoint { 32, 42 }));
}

// An adjusted layout moves the caption along one axis, towards the side it names, and leaves the
// other centred. The plain layouts centre both.
TEST(GlassButtonContent, CaptionAlignmentFollowsTheAdjustedSideOfTheLayout)
{
    using A = StringAlignment;
    const struct {
        TButtonLayout layout;
        A across;
        A down;
    } rows[] = {
        { TButtonLayout::blGlyphLeft, A::StringAlignmentCenter, A::StringAlignmentCenter },
        { TButtonLayout::blGlyphTop, A::StringAlignmentCenter, A::StringAlignmentCenter },
        { TButtonLayout::blGlyphRight, A::StringAlignmentCenter, A::StringAlignmentCenter },
        { TButtonLayout::blGlyphBottom, A::StringAlignmentCenter, A::StringAlignmentCenter },
        { TButtonLayout::blGlyphLeftAdjusted, A::StringAlignmentNear, A::StringAlignmentCenter },
        { TButtonLayout::blGlyphRightAdjusted, A::StringAlignmentFar, A::StringAlignmentCenter },
        { TButtonLayout::blGlyphTopAdjusted, A::StringAlignmentCenter, A::StringAlignmentNear },
        { TButtonLayout::blGlyphBottomAdjusted, A::StringAlignmentCenter, A::StringAlignmentFar },
    };
    for (const auto& row : rows) {
        EXPECT_EQ(LayoutHorizontal(row.layout), row.across) << static_cast<int>(row.layout);
        EXPECT_EQ(LayoutVertical(row.layout), row.down) << static_cast<int>(row.layout);
    }
}
