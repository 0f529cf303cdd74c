// Drawing through the GDI+ layer, checked by pixel probes on an offscreen image. Anti-aliased
// surfaces put pixel centres on whole coordinates, so pixel (x, y) shows the point (x, y).
#include "GdiplusScene.h"

#include <cmath>

using namespace gptest;

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
// ARGB has the same layout as QRgb, alpha in the top byte, so these values can be compared with
// pixels directly.
constexpr ARGB kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kGreen = 0xFF00FF00, kBlack = 0xFF000000;

// The caller owns the path and has to delete it. EXPECT is used because ASSERT cannot return from
// a function that yields a value.
GpPath* EllipsePath(float x, float y, float w, float h)
{
    GpPath* path = nullptr;
    EXPECT_EQ(GdipCreatePath(GpFillMode::FillModeAlternate, &path), GpStatus::Ok);
    EXPECT_EQ(GdipAddPathEllipse(path, x, y, w, h), GpStatus::Ok);
    return path;
}

// Where the ray from c through p crosses the ellipse, found by bisection: p's share of the way.
double RayFraction(QPointF c, QPointF p, QRectF e)
{
    // With offsets divided by the half axes the ellipse becomes the unit circle, so s is inside
    // while the sum of squares is at most 1.
    auto inside = [&](double s) {
        const QPointF q = c + (p - c) * s;
        const double dx = (q.x() - e.center().x()) / (e.width() / 2);
        const double dy = (q.y() - e.center().y()) / (e.height() / 2);
        return dx * dx + dy * dy <= 1.0;
    };
    // s = 1 is p itself. Doubling hi until it lies outside brackets the crossing, and 60 halvings
    // narrow it to the precision of a double. From (40, 30) through (55, 30) with a half axis of
    // 30 the crossing is at s = 2, so the share is 0.5. A p outside the ellipse gives 1. p must
    // differ from a c within the ellipse, or the doubling would never end.
    double lo = 1, hi = 1;
    while (inside(hi))
        hi *= 2;
    for (int i = 0; i < 60; ++i) {
        const double mid = (lo + hi) / 2;
        (inside(mid) ? lo : hi) = mid;
    }
    return 1.0 / lo;
}

} // namespace

// Colour runs from the surround colour on the boundary to the centre colour, linearly along
// each ray from the centre; nothing outside the path changes.
TEST(GdiplusPathGradient, EllipseMatchesTheRuleAtSampledPixelsAndLeavesOutsideAlone)
{
    Scene s(80, 60);
    GpPath* path = EllipsePath(10, 10, 60, 40);
    GpBrush* brush = nullptr;
    ASSERT_EQ(GdipCreatePathGradientFromPath(path, &brush), GpStatus::Ok);
    // One surround colour stands for the whole boundary.
    int count = 1;
    const ARGB surround = kBlue;
    ASSERT_EQ(GdipSetPathGradientSurroundColorsWithCount(brush, &surround, &count), GpStatus::Ok);
    ASSERT_EQ(GdipSetPathGradientCenterColor(brush, kRed), GpStatus::Ok);
    GpPointF centre;
    // Without a centre set, the brush takes the middle of the ellipse: 10 + 60 / 2 and 10 + 40 /
    // 2.
    ASSERT_EQ(GdipGetPathGradientCenterPoint(brush, &centre), GpStatus::Ok);
    EXPECT_FLOAT_EQ(centre.X, 40);
    EXPECT_FLOAT_EQ(centre.Y, 30);
    ASSERT_EQ(GdipFillPath(s.g, brush, path), GpStatus::Ok);
    GdipDeleteBrush(brush);
    GdipDeletePath(path);

    const QPoint samples[]
        = { { 40, 30 }, { 50, 30 }, { 40, 40 }, { 25, 22 }, { 62, 35 }, { 15, 30 }, { 40, 13 } };
    for (QPoint p : samples) {
        // From the middle of the ellipse the share of the way is simply the scaled distance. At
        // (50, 30) it is 10 / 30, so the expected colour is a third of the way from red to blue:
        // (170, 0, 85).
        const double dx = (p.x() - 40.0) / 30.0, dy = (p.y() - 30.0) / 20.0;
        const double f = std::sqrt(dx * dx + dy * dy);
        // Keeps the samples clear of the smoothed edge, where the background mixes in.
        ASSERT_LT(f, 0.95);
        // Tolerance 2: rounding of the brush and of the premultiplied pixel.
        EXPECT_TRUE(Near(s.px(p.x(), p.y()), Mix(qRgb(255, 0, 0), qRgb(0, 0, 255), f), 2))
            << p.x() << "," << p.y();
    }
    // (10, 10) is inside the bounding box but outside the ellipse, and (72, 30) is just past its
    // right end at x = 70.
    for (QPoint p : { QPoint(5, 5), QPoint(10, 10), QPoint(75, 55), QPoint(40, 2), QPoint(72, 30) })
        EXPECT_EQ(s.px(p.x(), p.y()), kWhite) << p.x() << "," << p.y();
}

TEST(GdiplusPathGradient, MovedCentreFollowsTheRayToTheBoundary)
{
    Scene s(80, 60);
    const QRectF e(10, 10, 60, 40);
    GpPath* path = EllipsePath(10, 10, 60, 40);
    GpBrush* brush = nullptr;
    ASSERT_EQ(GdipCreatePathGradientFromPath(path, &brush), GpStatus::Ok);
    // Off the middle, at 5 below the top edge, so the rays up and down differ in length.
    const GpPoint centre { 40, 15 };
    ASSERT_EQ(GdipSetPathGradientCenterPointI(brush, &centre), GpStatus::Ok);
    ASSERT_EQ(GdipSetPathGradientCenterColor(brush, 0xFFFFFFFF), GpStatus::Ok);
    int count = 1;
    const ARGB surround = kBlack;
    ASSERT_EQ(GdipSetPathGradientSurroundColorsWithCount(brush, &surround, &count), GpStatus::Ok);
    ASSERT_EQ(GdipFillRectangle(s.g, brush, 0, 0, 80, 60), GpStatus::Ok); // bigger than the path
    GdipDeleteBrush(brush);
    GdipDeletePath(path);
    for (QPoint p : { QPoint(40, 20), QPoint(40, 40), QPoint(20, 30), QPoint(60, 25), QPoint(30, 44) }) {
        // At (40, 40) the ray runs straight down from y = 15 to the boundary at y = 50, so the
        // share is 25 / 35 and the grey about 73.
        const double f = RayFraction(QPointF(40, 15), QPointF(p), e);
        EXPECT_TRUE(Near(s.px(p.x(), p.y()), Mix(qRgb(255, 255, 255), qRgb(0, 0, 0), f), 2))
            << p.x() << "," << p.y();
    }
    // The filled rectangle reaches these corners, but the path does not; a boundary colour carried
    // outwards would make them black.
    EXPECT_EQ(s.px(2, 2), kWhite);
    EXPECT_EQ(s.px(78, 58), kWhite);
}

// Ellipse gradients are filled by Qt's focal radial gradient; every pixel well inside the
// ellipse still follows the ray rule within the tolerance above, for a moved or boundary
// centre, an ellipse turned by the world transform, and without smoothing.
TEST(GdiplusPathGradient, EllipseFillFollowsTheRayRuleAtEveryInnerPixel)
{
    // e and centre are in the path's own coordinates; turn is in degrees and is applied by the
    // world transform.
    struct Case {
        const char* name;
        QRectF e;
        QPointF centre;
        float turn;
        bool antialias;
    } const cases[] = {
        { "centred", { 10, 10, 60, 40 }, { 40, 30 }, 0, true },
        { "centre moved up", { 10, 10, 60, 40 }, { 40, 15 }, 0, true },
        { "centre on the bottom edge", { 10, 20, 60, 30 }, { 40, 50 }, 0, false },
        { "turned 30 degrees", { 20, 15, 40, 30 }, { 45, 25 }, 30, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s(80, 60, c.antialias);
        // Each call is prepended, so a point is first moved by (-40, -30), then turned, then moved
        // back: a turn about the middle of the image.
        if (c.turn != 0) {
            ASSERT_EQ(
                GdipTranslateWorldTransform(s.g, 40, 30, GpMatrixOrder::MatrixOrderPrepend), GpStatus::Ok);
            ASSERT_EQ(GdipRotateWorldTransform(s.g, c.turn, GpMatrixOrder::MatrixOrderPrepend), GpStatus::Ok);
            ASSERT_EQ(
                GdipTranslateWorldTransform(s.g, -40, -30, GpMatrixOrder::MatrixOrderPrepend), GpStatus::Ok);
        }
        GpPath* path = EllipsePath(float(c.e.x()), float(c.e.y()), float(c.e.width()), float(c.e.height()));
        GpBrush* brush = nullptr;
        ASSERT_EQ(GdipCreatePathGradientFromPath(path, &brush), GpStatus::Ok);
        const GpPointF centre { float(c.centre.x()), float(c.centre.y()) };
        ASSERT_EQ(GdipSetPathGradientCenterPoint(brush, &centre), GpStatus::Ok);
        ASSERT_EQ(GdipSetPathGradientCenterColor(brush, 0xFFFFF0C0), GpStatus::Ok);
        int count = 1;
        const ARGB surround = 0xFF2040A0;
        ASSERT_EQ(GdipSetPathGradientSurroundColorsWithCount(brush, &surround, &count), GpStatus::Ok);
        ASSERT_EQ(GdipFillPath(s.g, brush, path), GpStatus::Ok);
        GdipDeleteBrush(brush);
        GdipDeletePath(path);
        // QTransform puts each further step in front as well, so the same order of calls builds
        // the same matrix. Its inverse takes a pixel back to the coordinates in which the ellipse
        // is upright.
        QTransform world;
        world.translate(40, 30).rotate(c.turn).translate(-40, -30);
        const QTransform toWorld = world.inverted();
        // Without smoothing a pixel shows the point at its middle, half a unit further right and
        // down.
        const double half = c.antialias ? 0 : 0.5;
        int checked = 0, wrong = 0;
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 80; ++x) {
                const QPointF at = toWorld.map(QPointF(x + half, y + half));
                const QPointF d = at - c.centre;
                // At the centre itself there is no ray to follow and RayFraction would not end, so
                // the share is set to 0. Points outside the ellipse get 1 and are skipped with the
                // edge below.
                const double f = d.x() * d.x() + d.y() * d.y() < 1e-9 ? 0 : RayFraction(c.centre, at, c.e);
                if (f > 0.9)
                    continue; // the smoothed edge
                ++checked;
                const QRgb expected = Mix(qRgb(255, 240, 192), qRgb(32, 64, 160), f);
                // wrong is counted up only for a mismatch, since && stops earlier otherwise; the
                // first three are reported in full and the rest just counted.
                if (!Near(s.px(x, y), expected, 2) && wrong++ < 3)
                    ADD_FAILURE() << "pixel " << x << "," << y << ": "
                                  << Near(s.px(x, y), expected, 2).message();
            }
        }
        // Guards against a loop that skipped nearly everything. Even the smallest ellipse, 40 by
        // 30, has about 760 pixels within a share of 0.9.
        EXPECT_GT(checked, 300);
        EXPECT_EQ(wrong, 0);
    }
}

TEST(GdiplusPathGradient, PolygonPathUsesOurPixelPass)
{
    Scene s(60, 60);
    GpPath* path = nullptr;
    ASSERT_EQ(GdipCreatePath(GpFillMode::FillModeAlternate, &path), GpStatus::Ok);
    // A square of half side 20 about (30, 30), which the check below takes as the gradient's
    // centre.
    const GpPoint square[] = { { 10, 10 }, { 50, 10 }, { 50, 50 }, { 10, 50 } };
    ASSERT_EQ(GdipAddPathPolygonI(path, square, 4), GpStatus::Ok);
    GpBrush* brush = nullptr;
    ASSERT_EQ(GdipCreatePathGradientFromPath(path, &brush), GpStatus::Ok);
    ASSERT_EQ(GdipSetPathGradientCenterColor(brush, kGreen), GpStatus::Ok);
    int count = 1;
    ASSERT_EQ(GdipSetPathGradientSurroundColorsWithCount(brush, &kBlack, &count), GpStatus::Ok);
    ASSERT_EQ(GdipFillPath(s.g, brush, path), GpStatus::Ok);
    GdipDeleteBrush(brush);
    GdipDeletePath(path);
    // In a square around its centre the share of the way is the larger of the two offsets.
    for (QPoint p : { QPoint(30, 30), QPoint(40, 30), QPoint(30, 45), QPoint(20, 25), QPoint(45, 15) }) {
        // For (30, 45) the larger offset is 15, so the share is 15 / 20 = 0.75 and a quarter of
        // the green is left, about 64.
        const double f = std::max(std::abs(p.x() - 30.0), std::abs(p.y() - 30.0)) / 20.0;
        EXPECT_TRUE(Near(s.px(p.x(), p.y()), Mix(qRgb(0, 255, 0), qRgb(0, 0, 0), f), 2))
            << p.x() << "," << p.y();
    }
    EXPECT_EQ(s.px(5, 30), kWhite);
}

TEST(GdiplusPathGradient, PresetColoursRunFromBoundaryToCentre)
{
    Scene s(60, 60);
    GpPath* path = EllipsePath(0, 0, 60, 60);
    GpBrush* brush = nullptr;
    ASSERT_EQ(GdipCreatePathGradientFromPath(path, &brush), GpStatus::Ok);
    // Positions count from the boundary inwards: black at the edge, red halfway, white at the
    // centre.
    const ARGB colors[] = { kBlack, kRed, 0xFFFFFFFF };
    const REAL positions[] = { 0.0f, 0.5f, 1.0f };
    ASSERT_EQ(GdipSetPathGradientPresetBlend(brush, colors, positions, 3), GpStatus::Ok);
    ASSERT_EQ(GdipFillPath(s.g, brush, path), GpStatus::Ok);
    GdipDeleteBrush(brush);
    GdipDeletePath(path);
    EXPECT_TRUE(Near(s.px(30, 30), qRgb(255, 255, 255), 2));
    EXPECT_TRUE(Near(s.px(45, 30), qRgb(255, 0, 0), 2)); // halfway out
    // 23 of 30 pixels out lies between red at 15 and black at 30: 23 / 15 - 1 is about 0.53 of the
    // way, leaving red at about 119.
    EXPECT_TRUE(Near(s.px(53, 30), Mix(qRgb(255, 0, 0), qRgb(0, 0, 0), 23.0 / 15.0 - 1.0), 3));
}

// Without smoothing pixel (x, y) shows the point (x + 0.5, y + 0.5).
TEST(GdiplusLinearGradient, ModesPutTheColoursWhereTheyBelongAndTile)
{
    // first and second are pixels next to where the ramp starts and ends, middle lies halfway, and
    // same1 and same2 lie on one line of equal colour, across the direction of the ramp.
    struct Row {
        const char* name;
        GpLinearGradientMode mode;
        QPoint first, second, middle, same1, same2;
    } rows[] = {
        { "horizontal", GpLinearGradientMode::LinearGradientModeHorizontal, { 10, 5 }, { 29, 5 }, { 20, 15 },
            { 15, 2 }, { 15, 18 } },
        { "vertical", GpLinearGradientMode::LinearGradientModeVertical, { 15, 0 }, { 15, 19 }, { 5, 10 },
            { 11, 7 }, { 28, 7 } },
        { "forward diagonal", GpLinearGradientMode::LinearGradientModeForwardDiagonal, { 10, 0 }, { 29, 19 },
            { 20, 9 }, { 29, 0 }, { 10, 19 } },
        { "backward diagonal", GpLinearGradientMode::LinearGradientModeBackwardDiagonal, { 29, 0 },
            { 10, 19 }, { 20, 9 }, { 10, 0 }, { 29, 19 } },
    };
    for (const Row& r : rows) {
        Scene s(60, 20, false);
        // A square, so the lines of equal colour of both diagonal modes run from corner to corner.
        const GpRectF rect { 10, 0, 20, 20 };
        GpBrush* brush = nullptr;
        ASSERT_EQ(GdipCreateLineBrushFromRect(&rect, kRed, kBlue, r.mode, GpWrapMode::WrapModeTile, &brush),
            GpStatus::Ok);
        ASSERT_EQ(GdipFillRectangle(s.g, brush, 0, 0, 60, 20), GpStatus::Ok);
        GdipDeleteBrush(brush);
        // Tolerance 14: one pixel of a 20-pixel ramp is 13 steps of a channel.
        EXPECT_TRUE(Near(s.px(r.first.x(), r.first.y()), qRgb(255, 0, 0), 14)) << r.name;
        EXPECT_TRUE(Near(s.px(r.second.x(), r.second.y()), qRgb(0, 0, 255), 14)) << r.name;
        EXPECT_TRUE(Near(s.px(r.middle.x(), r.middle.y()), qRgb(128, 0, 128), 14)) << r.name;
        EXPECT_TRUE(Near(s.px(r.same1.x(), r.same1.y()), s.px(r.same2.x(), r.same2.y()), 3)) << r.name;
    }
    // Tiling: the horizontal ramp starts again every 20 pixels on both sides.
    Scene s(60, 4, false);
    const GpRectF rect { 10, 0, 20, 4 };
    GpBrush* brush = nullptr;
    ASSERT_EQ(GdipCreateLineBrushFromRect(&rect, kRed, kBlue,
                  GpLinearGradientMode::LinearGradientModeHorizontal, GpWrapMode::WrapModeTile, &brush),
        GpStatus::Ok);
    GdipFillRectangle(s.g, brush, 0, 0, 60, 4);
    GdipDeleteBrush(brush);
    for (int x : { 15, 20, 25 })
        EXPECT_TRUE(Near(s.px(x + 20, 1), s.px(x, 1), 2)) << x;
    // The tile to the left covers -10 to 10, so pixel 0 is as far into its tile as pixel 20 is
    // into the one from 10 to 30.
    EXPECT_TRUE(Near(s.px(0, 1), s.px(20, 1), 2));
    EXPECT_TRUE(Near(s.px(10, 1), qRgb(255, 0, 0), 14));
    // The ramp jumps back to red at x = 30; a clamped or mirrored one would be blue here.
    EXPECT_TRUE(Near(s.px(30, 1), qRgb(255, 0, 0), 14));
}

TEST(GdiplusLinearGradient, FlipReflectsGammaBrightensBlendReshapes)
{
    // Fills two tiles of a black to white ramp, each 20 wide, after setup has changed the brush.
    // Smoothing is on, so pixel x shows the point x and its plain value is x / 20 of white. The
    // image is copied because the scene ends with the call.
    auto ramp = [](auto setup) {
        Scene s(40, 4);
        const GpRectF rect { 0, 0, 20, 4 };
        GpBrush* brush = nullptr;
        EXPECT_EQ(GdipCreateLineBrushFromRect(&rect, kBlack, 0xFFFFFFFF,
                      GpLinearGradientMode::LinearGradientModeHorizontal, GpWrapMode::WrapModeTile, &brush),
            GpStatus::Ok);
        setup(brush);
        GdipFillRectangle(s.g, brush, 0, 0, 40, 4);
        GdipDeleteBrush(brush);
        return s.finish().copy();
    };
    const QImage flipped = ramp(
        [](GpBrush* b) { EXPECT_EQ(GdipSetLineWrapMode(b, GpWrapMode::WrapModeTileFlipX), GpStatus::Ok); });
    EXPECT_TRUE(Near(flipped.pixel(25, 1), flipped.pixel(15, 1), 3)); // mirrored about x = 20
    // Mirrored, 22 shows what 18 does, 0.9 of white or about 230; a plain repeat would show 0.1,
    // about 26.
    EXPECT_GT(qRed(flipped.pixel(22, 1)), 200);

    const QImage plain = ramp([](GpBrush*) {});
    const QImage gamma = ramp([](GpBrush* b) { EXPECT_EQ(GdipSetLineGammaCorrection(b, -1), GpStatus::Ok); });
    EXPECT_NEAR(qRed(plain.pixel(10, 1)), 128, 8);
    EXPECT_NEAR(qRed(gamma.pixel(10, 1)), 186, 8); // (0.5)^(1/2.2) of full white

    const QImage blended = ramp([](GpBrush* b) {
        // A factor is the share of the second colour at its position. Pixel 1 is at 0.05, a fifth
        // of the way to 0.25, so it is about 51; pixel 6 is at 0.3, past the rise.
        const REAL factors[] = { 0.0f, 1.0f, 1.0f };
        const REAL positions[] = { 0.0f, 0.25f, 1.0f };
        EXPECT_EQ(GdipSetLineBlend(b, factors, positions, 3), GpStatus::Ok);
    });
    EXPECT_GT(qRed(blended.pixel(6, 1)), 240); // fully the second colour from a quarter on
    EXPECT_LT(qRed(blended.pixel(1, 1)), 80);
    // A linear gradient cannot clamp.
    ramp([](GpBrush* b) {
        EXPECT_EQ(GdipSetLineWrapMode(b, GpWrapMode::WrapModeClamp), GpStatus::InvalidParameter);
    });
}

TEST(GdiplusPen, DottedAndDashedPensFollowTheirPatternsInPenWidths)
{
    // pattern holds one character for each of the first 12 pixels of the line, '#' for ink. The
    // two dot rows show that dash lengths are counted in pen widths: one pixel on and off at width
    // 1, two at width 2.
    struct Row {
        const char* name;
        GpDashStyle style;
        float width;
        const char* pattern;
    } rows[] = {
        { "dot, width 1", GpDashStyle::DashStyleDot, 1, "#.#.#.#.#.#." },
        { "dot, width 2", GpDashStyle::DashStyleDot, 2, "##..##..##.." },
        { "dash, width 1", GpDashStyle::DashStyleDash, 1, "###.###.###." },
        { "dash dot, width 1", GpDashStyle::DashStyleDashDot, 1, "###.#.###.#." },
    };
    for (const Row& r : rows) {
        Scene s(20, 10, false);
        GpPen* pen = nullptr;
        ASSERT_EQ(GdipCreatePen1(kBlack, r.width, GpUnit::UnitWorld, &pen), GpStatus::Ok);
        ASSERT_EQ(GdipSetPenDashStyle(pen, r.style), GpStatus::Ok);
        ASSERT_EQ(GdipDrawLine(s.g, pen, 0, 5, 20, 5), GpStatus::Ok);
        GdipDeletePen(pen);
        std::string got;
        for (int x = 0; x < 12; ++x)
            got += Ink(s.px(x, 5)) ? '#' : '.';
        EXPECT_EQ(got, r.pattern) << r.name;
    }
}

TEST(GdiplusPen, ArrowAnchorCapSitsOnTheEndOnly)
{
    Scene s(60, 40);
    GpPen* pen = nullptr;
    ASSERT_EQ(GdipCreatePen1(kBlack, 2, GpUnit::UnitWorld, &pen), GpStatus::Ok);
    ASSERT_EQ(GdipSetPenEndCap(pen, gdip::LineCapArrowAnchor), GpStatus::Ok);
    int cap = 0;
    // The cap is read back as a plain int, so the number itself is checked too.
    ASSERT_EQ(GdipGetPenEndCap(pen, &cap), GpStatus::Ok);
    EXPECT_EQ(cap, 20);
    ASSERT_EQ(GdipDrawLine(s.g, pen, 10, 20, 50, 20), GpStatus::Ok);
    GdipDeletePen(pen);
    // An equilateral arrow two pen widths (4) high: base at x = 46 from y = 17.7 to 22.3, tip on
    // the end point; the line itself covers rows 19..21 with half-covered edge rows.
    EXPECT_TRUE(Ink(s.px(46, 18)));
    EXPECT_TRUE(Ink(s.px(46, 22)));
    EXPECT_FALSE(Ink(s.px(46, 17)));
    EXPECT_FALSE(Ink(s.px(46, 23)));
    // Just before the arrow's base the row is white, since the line reaches no higher than row 19.
    EXPECT_FALSE(Ink(s.px(44, 18)));
    EXPECT_TRUE(Ink(s.px(49, 20)));
    // The tip ends at x = 50 and must not run past the end point.
    EXPECT_FALSE(Ink(s.px(51, 20)));
    EXPECT_FALSE(Ink(s.px(30, 18)));
    EXPECT_FALSE(Ink(s.px(30, 22)));
    EXPECT_TRUE(Ink(s.px(30, 20)));
    EXPECT_FALSE(Ink(s.px(8, 20))); // a flat start
}

// The arrow's extent follows the pen width: as long as two widths along the line and as wide as
// an equilateral triangle of that height, its tip on the end point.
TEST(GdiplusPen, ArrowAnchorExtentFollowsThePenWidth)
{
    for (const float w : { 3.0f, 6.0f, 10.0f }) {
        SCOPED_TRACE(w);
        Scene s(120, 80);
        GpPen* pen = nullptr;
        ASSERT_EQ(GdipCreatePen1(kBlack, w, GpUnit::UnitWorld, &pen), GpStatus::Ok);
        ASSERT_EQ(GdipSetPenEndCap(pen, gdip::LineCapArrowAnchor), GpStatus::Ok);
        ASSERT_EQ(GdipDrawLine(s.g, pen, 10, 40, 100, 40), GpStatus::Ok);
        GdipDeletePen(pen);
        // Rows inked in each column; the head is where a column has more than the line's rows.
        int right = -1, headFrom = 1000, widest = 0;
        for (int x = 0; x < 120; ++x) {
            int rows = 0;
            for (int y = 0; y < 80; ++y)
                rows += Ink(s.px(x, y));
            if (rows > 0)
                right = x;
            // The margin of 2 leaves room for the half-covered rows above and below the line, so
            // the line alone does not pass for the head.
            if (rows > w + 2 && x > 50)
                headFrom = std::min(headFrom, x);
            widest = std::max(widest, rows);
        }
        EXPECT_NEAR(right, 100, 1);
        EXPECT_NEAR(headFrom, 100 - 2 * w, 1.5);
        // An equilateral triangle of height 2w has sides of 4w / sqrt(3): for a width of 6 the
        // arrow is 12 long and about 13.9 wide.
        EXPECT_NEAR(widest, 4 * w / std::sqrt(3.0), 1.5);
    }
}

TEST(GdiplusClip, ReplaceIntersectAndExcludeRegions)
{
    Scene s(40, 40, false);
    const GpRectF outer { 5, 5, 30, 30 };
    GpRegion* region = nullptr;
    ASSERT_EQ(GdipCreateRegionRect(&outer, &region), GpStatus::Ok);
    // Replace sets the clip to 5..35, then Exclude cuts 15..25 out of it, so the red fill leaves a
    // square frame.
    ASSERT_EQ(GdipSetClipRegion(s.g, region, GpCombineMode::CombineModeReplace), GpStatus::Ok);
    ASSERT_EQ(GdipSetClipRect(s.g, 15, 15, 10, 10, GpCombineMode::CombineModeExclude), GpStatus::Ok);
    GpBrush* brush = nullptr;
    ASSERT_EQ(GdipCreateSolidFill(kRed, &brush), GpStatus::Ok);
    ASSERT_EQ(GdipFillRectangle(s.g, brush, 0, 0, 40, 40), GpStatus::Ok);
    ASSERT_EQ(GdipResetClip(s.g), GpStatus::Ok);
    ASSERT_EQ(GdipSetSolidFillColor(brush, kBlue), GpStatus::Ok);
    // Lies wholly outside the earlier clip, so blue shows here only if the reset took effect.
    ASSERT_EQ(GdipFillRectangle(s.g, brush, 36, 36, 4, 4), GpStatus::Ok);
    GdipDeleteBrush(brush);
    GdipDeleteRegion(region);
    EXPECT_EQ(s.px(4, 4), kWhite);
    EXPECT_EQ(s.px(5, 5), 0xFFFF0000);
    EXPECT_EQ(s.px(34, 34), 0xFFFF0000);
    // The right and bottom edges are exclusive: 5 + 30 = 35 is the first pixel outside.
    EXPECT_EQ(s.px(35, 35), kWhite);
    EXPECT_EQ(s.px(15, 15), kWhite); // excluded
    EXPECT_EQ(s.px(24, 24), kWhite);
    // The hole ends before 25 in the same way, so this pixel is filled again.
    EXPECT_EQ(s.px(25, 25), 0xFFFF0000);
    EXPECT_EQ(s.px(37, 37), 0xFF0000FF); // clipping gone after the reset
}

TEST(GdiplusClip, PathClipAndRegionExcludeFollowTheWorldTransform)
{
    Scene s(40, 40, false);
    GpPath* hole = EllipsePath(10, 10, 20, 20);
    const GpRectF all { 0, 0, 40, 40 };
    GpRegion* region = nullptr;
    // The region is built before the transform is set; the shift comes in when it is made the clip
    // of the surface.
    ASSERT_EQ(GdipCreateRegionRect(&all, &region), GpStatus::Ok);
    ASSERT_EQ(GdipCombineRegionPath(region, hole, GpCombineMode::CombineModeExclude), GpStatus::Ok);
    ASSERT_EQ(GdipTranslateWorldTransform(s.g, 5, 0, GpMatrixOrder::MatrixOrderPrepend), GpStatus::Ok);
    ASSERT_EQ(GdipSetClipRegion(s.g, region, GpCombineMode::CombineModeReplace), GpStatus::Ok);
    GpBrush* brush = nullptr;
    GdipCreateSolidFill(kGreen, &brush);
    // The shift of 5 takes this to 0..40 on the image, so any pixel left white was held back by
    // the clip.
    GdipFillRectangle(s.g, brush, -5, 0, 40, 40);
    GdipDeleteBrush(brush);
    GdipDeleteRegion(region);
    GdipDeletePath(hole);
    // The clip (0..40 with a hole at 10..30) moved 5 to the right with the transform.
    EXPECT_EQ(s.px(2, 20), kWhite);
    EXPECT_EQ(s.px(8, 20), 0xFF00FF00);
    // In a hole that had not moved, at 10..30, this pixel would be white.
    EXPECT_EQ(s.px(13, 20), 0xFF00FF00);
    EXPECT_EQ(s.px(25, 20), kWhite);
    EXPECT_EQ(s.px(38, 20), 0xFF00FF00);
}

TEST(GdiplusHatch, PatternsLineUpWithTheDeviceGrid)
{
    // fore is a pixel the pattern draws in black, back a neighbouring one left in the yellow
    // background colour.
    struct Row {
        GpHatchStyle style;
        QPoint fore, back;
    } rows[] = {
        { GpHatchStyle::HatchStyleHorizontal, { 3, 8 }, { 3, 9 } },
        { GpHatchStyle::HatchStyleVertical, { 8, 3 }, { 9, 3 } },
        { GpHatchStyle::HatchStyleForwardDiagonal, { 9, 9 }, { 10, 9 } },
        { GpHatchStyle::HatchStyle50Percent, { 8, 8 }, { 9, 8 } },
        { GpHatchStyle::HatchStyleLargeCheckerBoard, { 8, 8 }, { 12, 8 } },
    };
    for (const Row& r : rows) {
        Scene s(24, 24, false);
        GpBrush* brush = nullptr;
        ASSERT_EQ(GdipCreateHatchBrush(r.style, kBlack, 0xFFFFFF00, &brush), GpStatus::Ok);
        ASSERT_EQ(GdipFillRectangle(s.g, brush, 0, 0, 24, 24), GpStatus::Ok);
        GdipDeleteBrush(brush);
        EXPECT_EQ(s.px(r.fore.x(), r.fore.y()), 0xFF000000) << static_cast<int>(r.style);
        EXPECT_EQ(s.px(r.back.x(), r.back.y()), 0xFFFFFF00) << static_cast<int>(r.style);
    }
    GpBrush* bad = nullptr;
    // HatchStyleTotal is the number of styles, one past the last valid one.
    EXPECT_EQ(GdipCreateHatchBrush(GpHatchStyle::HatchStyleTotal, 0, 0, &bad), GpStatus::InvalidParameter);
}

TEST(GdiplusMixing, DeviceContextDrawingAndGdiplusShareOnePaint)
{
    Scene s(40, 40, false);
    // GDI first, then GDI+, then GDI again through the surface's own context.
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(s.dc, Rect(0, 0, 10, 10), red);
    GpBrush* blue = nullptr;
    GdipCreateSolidFill(kBlue, &blue);
    GdipFillRectangle(s.g, blue, 10, 0, 10, 10);
    HDC dc = nullptr;
    // Between GdipGetDC and GdipReleaseDC the surface is lent out, and GDI+ calls on it answer
    // ObjectBusy without drawing.
    ASSERT_EQ(GdipGetDC(s.g, &dc), GpStatus::Ok);
    EXPECT_EQ(dc, s.dc);
    EXPECT_EQ(GdipFillRectangle(s.g, blue, 0, 0, 1, 1), GpStatus::ObjectBusy);
    FillRect(dc, Rect(20, 0, 30, 10), red);
    ASSERT_EQ(GdipReleaseDC(s.g, dc), GpStatus::Ok);
    // The context's clipping and origin hold for GDI+ too.
    IntersectClipRect(s.dc, 0, 20, 15, 40);
    // The clip was set first, so it stays at rows 20..40 of the image while the origin moves down
    // by 20. Set after the move, it would land on rows 40..60, off the image. The fill below then
    // covers rows 20..30 and is cut at x = 15.
    SetViewportOrgEx(s.dc, 0, 20, nullptr);
    EXPECT_EQ(GdipFillRectangle(s.g, blue, 0, 0, 30, 10), GpStatus::Ok);
    GdipDeleteBrush(blue);
    DeleteObject(red);
    EXPECT_EQ(s.px(5, 5), 0xFFFF0000);
    EXPECT_EQ(s.px(15, 5), 0xFF0000FF);
    EXPECT_EQ(s.px(25, 5), 0xFFFF0000);
    EXPECT_EQ(s.px(5, 25), 0xFF0000FF);
    EXPECT_EQ(s.px(20, 25), kWhite); // clipped away by the context
    EXPECT_EQ(s.px(5, 5 + 10), kWhite);
}

TEST(GdiplusSurface, SmoothingAndPixelCentres)
{
    Scene crisp(20, 10, false);
    GpBrush* brush = nullptr;
    GdipCreateSolidFill(kBlack, &brush);
    GdipFillRectangle(crisp.g, brush, 2, 2, 4, 4);
    Scene soft(20, 10, true);
    // A brush belongs to no surface, so one serves both scenes.
    GdipFillRectangle(soft.g, brush, 2, 2, 4, 4);
    GdipDeleteBrush(brush);
    // Without smoothing whole pixels 2..5; with it pixel centres sit on the edges, half covered.
    EXPECT_EQ(crisp.px(2, 3), 0xFF000000);
    EXPECT_EQ(crisp.px(6, 3), kWhite);
    EXPECT_EQ(soft.px(3, 3), 0xFF000000);
    // The pixel at 2 reaches from 1.5 to 2.5 and the square starts at 2, so black covers half of
    // it.
    EXPECT_NEAR(qRed(soft.px(2, 3)), 128, 2);
    EXPECT_NEAR(qRed(soft.px(6, 3)), 128, 2);
    int mode = 0;
    Scene any(4, 4, false);
    EXPECT_EQ(GdipGetSmoothingMode(any.g, &mode), GpStatus::Ok);
    // A new surface starts without smoothing; this scene did not set a mode.
    EXPECT_EQ(mode, gdip::SmoothingModeNone);
    // A mode outside the known range is refused.
    EXPECT_EQ(GdipSetSmoothingMode(any.g, 9), GpStatus::InvalidParameter);
    EXPECT_EQ(GdipGraphicsClear(any.g, 0xFF102030), GpStatus::Ok);
    // Reading the pixel finishes the scene, so it comes after the last call on any.g.
    EXPECT_EQ(any.px(3, 3), 0xFF102030);
}
