// Object calls of the GDI+ layer: status values for bad input, start-up, pens, brushes,
// paths, regions, matrices and string formats.
#include "GdiplusScene.h"

#include <functional>

using namespace gptest;

// Each row holds a call as a lambda and the status it must give. The lambdas capture the shared
// objects by reference and run only in the loop below, so a row sees whatever the rows before it
// changed.
TEST(GdiplusStatus, NullObjectsAndBadValuesAreRefusedNotCrashed)
{
    Scene s;
    GpPen* pen = nullptr;
    GdipCreatePen1(0xFF000000, 1, GpUnit::UnitWorld, &pen);
    GpBrush* brush = nullptr;
    GdipCreateSolidFill(0xFF000000, &brush);
    GpPath* path = nullptr;
    // The path has to stay empty through the whole table. The refused arc and curve rows must add
    // nothing to it, because the later gradient row expects a path with no points.
    GdipCreatePath(GpFillMode::FillModeAlternate, &path);
    GpMatrix* m = nullptr;
    GdipCreateMatrix(&m);
    // Both points are zeroed, so they coincide, and a line gradient from the first to the second
    // has no length.
    GpPointF pts[2] = {};
    GpPoint ipts[2] = {};
    ARGB colors[2] = {};
    REAL positions[2] = { 0, 1 };
    GpImage* bmp = nullptr;
    GpBrush* pg = nullptr;
    GpBrush* lg = nullptr;
    GpRegion* region = nullptr;
    const GpRectF zero { 0, 0, 0, 10 };
    struct Row {
        const char* name;
        std::function<GpStatus()> call;
        GpStatus expected;
    } rows[] = {
        { "draw path without pen", [&] { return GdipDrawPath(s.g, nullptr, path); },
            GpStatus::InvalidParameter },
        { "draw path without path", [&] { return GdipDrawPath(s.g, pen, nullptr); },
            GpStatus::InvalidParameter },
        { "fill without surface", [&] { return GdipFillRectangle(nullptr, brush, 0, 0, 1, 1); },
            GpStatus::InvalidParameter },
        { "fill without brush", [&] { return GdipFillPath(s.g, nullptr, path); },
            GpStatus::InvalidParameter },
        { "fill an empty path", [&] { return GdipFillPath(s.g, brush, path); }, GpStatus::Ok },
        { "negative rectangle", [&] { return GdipFillRectangle(s.g, brush, 5, 5, -3, -3); }, GpStatus::Ok },
        { "arc of zero width", [&] { return GdipAddPathArc(path, 0, 0, 0, 10, 0, 90); },
            GpStatus::InvalidParameter },
        { "draw arc of negative size", [&] { return GdipDrawArc(s.g, pen, 0, 0, -5, 5, 0, 90); },
            GpStatus::InvalidParameter },
        { "polygon of two points",
            [&] { return GdipFillPolygon(s.g, brush, pts, 2, GpFillMode::FillModeAlternate); },
            GpStatus::InvalidParameter },
        { "beziers of wrong count", [&] { return GdipDrawBeziers(s.g, pen, pts, 2); },
            GpStatus::InvalidParameter },
        { "curve of one point", [&] { return GdipAddPathCurveI(path, ipts, 1); },
            GpStatus::InvalidParameter },
        { "bitmap of negative size",
            [&] { return GdipCreateBitmapFromScan0(-1, 5, 0, gdip::PixelFormat32bppARGB, nullptr, &bmp); },
            GpStatus::InvalidParameter },
        { "bitmap of unknown format",
            [&] { return GdipCreateBitmapFromScan0(4, 4, 0, 12345, nullptr, &bmp); },
            GpStatus::InvalidParameter },
        { "gradient of an empty path", [&] { return GdipCreatePathGradientFromPath(path, &pg); },
            GpStatus::InvalidParameter },
        { "gradient of a flat rectangle",
            [&] {
                // The rectangle is 0 wide and 10 high. A vertical gradient would have 10 units to
                // run along, yet the call must refuse it, as one flat side is enough.
                return GdipCreateLineBrushFromRect(&zero, 0, 0,
                    GpLinearGradientMode::LinearGradientModeVertical, GpWrapMode::WrapModeTile, &lg);
            },
            GpStatus::InvalidParameter },
        { "gradient of one point",
            [&] { return GdipCreateLineBrush(&pts[0], &pts[1], 0, 0, GpWrapMode::WrapModeTile, &lg); },
            GpStatus::InvalidParameter },
        { "preset blend of one colour", [&] { return GdipSetLinePresetBlend(lg, colors, positions, 1); },
            GpStatus::InvalidParameter },
        { "negative pen width",
            [&] {
                // A local pointer keeps this call away from the shared pen, which later rows and
                // the clean-up still use.
                GpPen* p = nullptr;
                return GdipCreatePen1(0, -1, GpUnit::UnitWorld, &p);
            },
            GpStatus::InvalidParameter },
        { "unknown end cap", [&] { return GdipSetPenEndCap(pen, 99); }, GpStatus::InvalidParameter },
        { "singular matrix",
            [&] {
                // The determinant is 1 * 4 - 2 * 2 = 0, so no inverse exists.
                GdipSetMatrixElements(m, 1, 2, 2, 4, 0, 0);
                return GdipInvertMatrix(m);
            },
            GpStatus::InvalidParameter },
        { "surface on no context",
            [&] {
                // A missing context is reported as OutOfMemory, unlike the other null arguments in
                // this table, which give InvalidParameter.
                GpGraphics* g = nullptr;
                return GdipCreateFromHDC(nullptr, &g);
            },
            GpStatus::OutOfMemory },
        { "region of no path", [&] { return GdipCreateRegionPath(nullptr, &region); },
            GpStatus::InvalidParameter },
        { "delete nothing", [&] { return GdipDeletePen(nullptr); }, GpStatus::InvalidParameter },
        { "bad combine mode", [&] { return GdipSetClipRect(s.g, 0, 0, 1, 1, static_cast<GpCombineMode>(9)); },
            GpStatus::InvalidParameter },
        { "bad matrix order", [&] { return GdipTranslateMatrix(m, 1, 1, static_cast<GpMatrixOrder>(5)); },
            GpStatus::InvalidParameter },
    };
    // The rows share state, so they run in table order. EXPECT lets the rest go on after a
    // failure, and the name tells which row it was.
    for (const Row& r : rows)
        EXPECT_EQ(r.call(), r.expected) << r.name;
    // Turned the right way round, the rectangle 5, 5, -3, -3 would cover 2 to 5 on both axes and
    // so ink (4, 4).
    EXPECT_TRUE(s.finish().pixel(4, 4) == 0xFFFFFFFF); // the negative rectangle drew nothing
    // Only these four objects need deleting. The bitmap, gradient and region pointers are passed
    // to calls that are expected to fail.
    GdipDeletePen(pen);
    GdipDeleteBrush(brush);
    GdipDeletePath(path);
    GdipDeleteMatrix(m);
}

// While the context is handed out, the surface answers ObjectBusy to a second request, to a plain
// getter and to its own deletion. Handing back the same context ends that state.
TEST(GdiplusStatus, BusyWhileTheContextIsOutAndReleasedOnlyWithIt)
{
    Scene s;
    HDC dc = nullptr;
    ASSERT_EQ(GdipGetDC(s.g, &dc), GpStatus::Ok);
    HDC again = nullptr;
    EXPECT_EQ(GdipGetDC(s.g, &again), GpStatus::ObjectBusy);
    int mode = 0;
    EXPECT_EQ(GdipGetSmoothingMode(s.g, &mode), GpStatus::ObjectBusy);
    // The refused deletion must leave the surface alive, since the calls below go on using it.
    EXPECT_EQ(GdipDeleteGraphics(s.g), GpStatus::ObjectBusy);
    // A handle other than the one given out is refused and must not end the loan: the real handle
    // still has to be accepted on the next line.
    EXPECT_EQ(GdipReleaseDC(s.g, reinterpret_cast<HDC>(0x10)), GpStatus::InvalidParameter);
    EXPECT_EQ(GdipReleaseDC(s.g, dc), GpStatus::Ok);
    EXPECT_EQ(GdipGetSmoothingMode(s.g, &mode), GpStatus::Ok);
}

// This test changes state shared by the whole process. It has to leave the layer started again, or
// later tests would get GdiplusNotInitialized from their first call.
TEST(GdiplusStatus, NothingIsMadeBeforeStartUp)
{
    // The test environment started the layer once; take it down for a moment.
    GdiplusShutdown(0);
    GpPen* pen = nullptr;
    EXPECT_EQ(GdipCreatePen1(0, 1, GpUnit::UnitWorld, &pen), GpStatus::GdiplusNotInitialized);
    // The allocator has no status to return, so a null block is its only sign that the layer is
    // down.
    EXPECT_EQ(GdipAlloc(16), nullptr);
    std::uintptr_t token = 0;
    GdiplusStartupInput input;
    GdiplusStartupOutput output;
    // This start is the one that stays in force after the test, so there is no matching shutdown
    // at the end.
    ASSERT_EQ(GdiplusStartup(&token, &input, &output), GpStatus::Ok);
    EXPECT_NE(output.NotificationHook, nullptr);
    void* block = GdipAlloc(16);
    EXPECT_NE(block, nullptr);
    GdipFree(block);
    // The first start used the structure's default version. Only this field changes, so the
    // refusal can come from nothing else in the input.
    input.GdiplusVersion = 2;
    EXPECT_EQ(GdiplusStartup(&token, &input, nullptr), GpStatus::UnsupportedGdiplusVersion);
}

TEST(GdiplusPen, BrushFillTypesAndWorldUnits)
{
    GpPen* pen = nullptr;
    ASSERT_EQ(GdipCreatePen1(0xFF112233, 1, GpUnit::UnitWorld, &pen), GpStatus::Ok);
    // Starting at -1 makes a getter that writes nothing fail the check, because PenTypeSolidColor
    // is 0 and a zeroed variable would pass.
    int type = -1;
    GdipGetPenFillType(pen, &type);
    EXPECT_EQ(type, gdip::PenTypeSolidColor);
    const GpRectF rect { 0, 0, 10, 10 };
    GpBrush* lg = nullptr;
    GdipCreateLineBrushFromRect(&rect, 0xFF000000, 0xFFFFFFFF,
        GpLinearGradientMode::LinearGradientModeHorizontal, GpWrapMode::WrapModeTile, &lg);
    // Setting a brush replaces the solid colour the pen was made with, and the reported fill type
    // follows the brush.
    ASSERT_EQ(GdipSetPenBrushFill(pen, lg), GpStatus::Ok);
    GdipGetPenFillType(pen, &type);
    EXPECT_EQ(type, gdip::PenTypeLinearGradient);
    // The brush handed out is the caller's to delete, separately from the gradient and the pen.
    GpBrush* copy = nullptr;
    ASSERT_EQ(GdipGetPenBrushFill(pen, &copy), GpStatus::Ok);
    int brushType = -1;
    GdipGetBrushType(copy, &brushType);
    EXPECT_EQ(brushType, gdip::BrushTypeLinearGradient);
    GdipDeleteBrush(copy);
    GdipDeleteBrush(lg);
    GdipDeletePen(pen);

    // A pen one unit wide is as wide as the world transform makes it.
    Scene s(40, 40, false);
    GpPen* thin = nullptr;
    GdipCreatePen1(0xFF000000, 1, GpUnit::UnitWorld, &thin);
    // The line from x 1 to 9 becomes 4 to 36, which is 32 pixels long, and the pen of width 1
    // becomes 4 pixels thick. Both still fit the 40 pixel surface.
    GdipScaleWorldTransform(s.g, 4, 4, GpMatrixOrder::MatrixOrderPrepend);
    GdipDrawLine(s.g, thin, 1, 5, 9, 5);
    GdipDeletePen(thin);
    const QRect ink = InkBox(s.finish());
    EXPECT_EQ(ink.height(), 4);
    EXPECT_EQ(ink.width(), 32);
}

// The count is passed by pointer and works both ways: it says how many colours go in or fit, and
// comes back as the number in use.
TEST(GdiplusPathGradient, SurroundColourCountsAndCentre)
{
    GpPath* path = nullptr;
    GdipCreatePath(GpFillMode::FillModeAlternate, &path);
    GdipAddPathRectangle(path, 0, 0, 10, 10);
    GpBrush* brush = nullptr;
    ASSERT_EQ(GdipCreatePathGradientFromPath(path, &brush), GpStatus::Ok);
    int points = 0;
    GdipGetPathGradientPointCount(brush, &points);
    EXPECT_EQ(points, 4);
    // Fewer colours than points are allowed: three for the rectangle's four points.
    const ARGB three[] = { 1, 2, 3 };
    int count = 3;
    EXPECT_EQ(GdipSetPathGradientSurroundColorsWithCount(brush, three, &count), GpStatus::Ok);
    EXPECT_EQ(count, 3);
    ARGB back[4] = {};
    // Two places cannot hold the three colours set above, so the call must refuse rather than hand
    // back a part of them.
    int room = 2;
    EXPECT_EQ(GdipGetPathGradientSurroundColorsWithCount(brush, back, &room), GpStatus::InsufficientBuffer);
    room = 4;
    EXPECT_EQ(GdipGetPathGradientSurroundColorsWithCount(brush, back, &room), GpStatus::Ok);
    // The call replaces the room of 4 with the number of colours that were set, not with the
    // number of points.
    EXPECT_EQ(room, 3);
    EXPECT_EQ(back[2], 3u);
    // Five colours are more than the four points can take. The refusal must also leave the
    // caller's count as it was.
    const ARGB five[5] = {};
    count = 5;
    EXPECT_EQ(GdipSetPathGradientSurroundColorsWithCount(brush, five, &count), GpStatus::InvalidParameter);
    EXPECT_EQ(count, 5);
    // Nothing here sets a centre, so this one is derived from the path: halfway between 0 and 10
    // on both axes.
    GpPoint centre;
    GdipGetPathGradientCenterPointI(brush, &centre);
    EXPECT_EQ(centre.X, 5);
    EXPECT_EQ(centre.Y, 5);
    GdipDeleteBrush(brush);
    GdipDeletePath(path);
}

TEST(GdiplusPath, FiguresPointTypesAndBounds)
{
    GpPath* path = nullptr;
    GdipCreatePath(GpFillMode::FillModeAlternate, &path);
    GdipAddPathLine(path, 0, 0, 10, 0);
    // The arc's ellipse has its centre at (15, 5) and radius 5. It starts at the top, (15, 0), and
    // a quarter turn ends it at (20, 5).
    GdipAddPathArc(path, 10, 0, 10, 10, 270, 90); // joins the line's end with a line
    GdipClosePathFigure(path);
    GdipAddPathRectangle(path, 30, 30, 5, 5);
    int count = 0;
    GdipGetPointCount(path, &count);
    // Two points for the line, one for the joining line to (15, 0), three for the single Bezier of
    // the arc, four for the rectangle. The fixed indexes below rely on this total of 10.
    ASSERT_EQ(count, 2 + 1 + 3 + 4);
    std::vector<std::uint8_t> types(static_cast<size_t>(count));
    GdipGetPathTypes(path, types.data(), count);
    EXPECT_EQ(types[0], gdip::PathPointTypeStart);
    EXPECT_EQ(types[1], gdip::PathPointTypeLine);
    EXPECT_EQ(types[2], gdip::PathPointTypeLine);
    EXPECT_EQ(types[3], gdip::PathPointTypeBezier);
    // Closing a figure adds no point. It sets a flag on the last one, so the type has to be
    // compared with both bits.
    EXPECT_EQ(types[5], gdip::PathPointTypeBezier | gdip::PathPointTypeCloseSubpath);
    EXPECT_EQ(types[6], gdip::PathPointTypeStart);
    std::vector<GpPointF> pts(static_cast<size_t>(count));
    EXPECT_EQ(GdipGetPathPoints(path, pts.data(), 3), GpStatus::InsufficientBuffer);
    GdipGetPathPoints(path, pts.data(), count);
    EXPECT_FLOAT_EQ(pts[2].X, 15);
    EXPECT_FLOAT_EQ(pts[5].X, 20);
    EXPECT_FLOAT_EQ(pts[5].Y, 5);
    GpRectF bounds;
    GdipGetPathWorldBounds(path, &bounds, nullptr, nullptr);
    EXPECT_FLOAT_EQ(bounds.X, 0);
    // The bounds span both figures, from the line's start at 0 to the rectangle's right edge at 30
    // + 5.
    EXPECT_FLOAT_EQ(bounds.Width, 35);
    GpMatrix* m = nullptr;
    // The matrix doubles and then shifts by 1 in x, so the left edge goes to 0 * 2 + 1 = 1 and the
    // width to 35 * 2 = 70.
    GdipCreateMatrix2(2, 0, 0, 2, 1, 0, &m);
    GdipGetPathWorldBounds(path, &bounds, m, nullptr);
    EXPECT_FLOAT_EQ(bounds.X, 1);
    EXPECT_FLOAT_EQ(bounds.Width, 70);
    GdipDeleteMatrix(m);
    BOOL inside = 0;
    GdipIsVisiblePathPoint(path, 32, 32, nullptr, &inside);
    EXPECT_TRUE(inside);
    // A reset empties the path but keeps the object, which can still be queried and must still be
    // deleted.
    GdipResetPath(path);
    GdipGetPointCount(path, &count);
    EXPECT_EQ(count, 0);
    GdipDeletePath(path);
}

TEST(GdiplusPath, CardinalSplinePassesThroughItsPoints)
{
    GpPath* path = nullptr;
    GdipCreatePath(GpFillMode::FillModeAlternate, &path);
    const GpPoint pts[] = { { 0, 0 }, { 10, 10 }, { 20, 0 }, { 30, 10 } };
    ASSERT_EQ(GdipAddPathCurve2I(path, pts, 4, 0.5f), GpStatus::Ok);
    int count = 0;
    GdipGetPointCount(path, &count);
    // One start point, then three Bezier points for each of the three segments between four
    // points. Every third point is therefore one of the points passed in.
    ASSERT_EQ(count, 1 + 3 * 3);
    std::vector<GpPointF> out(static_cast<size_t>(count));
    GdipGetPathPoints(path, out.data(), count);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(out[static_cast<size_t>(3 * i)].X, static_cast<float>(pts[i].X));
        EXPECT_FLOAT_EQ(out[static_cast<size_t>(3 * i)].Y, static_cast<float>(pts[i].Y));
    }
    // First control point: p1 + tension / 3 * (p2 - p0) with p0 = p1 at the start.
    EXPECT_NEAR(out[1].X, 10 * 0.5 / 3, 1e-5);
    GdipDeletePath(path);
}

TEST(GdiplusRegion, CombineModesIncludingExcludeAndComplement)
{
    const GpRectF a { 0, 0, 10, 10 };
    const GpRectF b { 5, 5, 10, 10 };
    // The three answers taken together are different for each of the six modes, so one mode
    // carried out as another fails at least one probe.
    struct Row {
        GpCombineMode mode;
        bool at2, at7, at12; // (2,2) only in a, (7,7) in both, (12,12) only in b
    } rows[] = {
        { GpCombineMode::CombineModeReplace, false, true, true },
        { GpCombineMode::CombineModeIntersect, false, true, false },
        { GpCombineMode::CombineModeUnion, true, true, true },
        { GpCombineMode::CombineModeXor, true, false, true },
        { GpCombineMode::CombineModeExclude, true, false, false },
        { GpCombineMode::CombineModeComplement, false, false, true },
    };
    for (const Row& r : rows) {
        GpRegion* region = nullptr;
        GdipCreateRegionRect(&a, &region);
        // The region is the left operand and b the right one. That order matters for Exclude,
        // which leaves a without b, and Complement, which leaves b without a.
        ASSERT_EQ(GdipCombineRegionRect(region, &b, r.mode), GpStatus::Ok);
        BOOL v = 0;
        GdipIsVisibleRegionPoint(region, 2, 2, nullptr, &v);
        EXPECT_EQ(v != 0, r.at2) << static_cast<int>(r.mode);
        GdipIsVisibleRegionPoint(region, 7, 7, nullptr, &v);
        EXPECT_EQ(v != 0, r.at7) << static_cast<int>(r.mode);
        GdipIsVisibleRegionPoint(region, 12, 12, nullptr, &v);
        EXPECT_EQ(v != 0, r.at12) << static_cast<int>(r.mode);
        GdipDeleteRegion(region);
    }
    // A new region covers the whole plane, so excluding a leaves a hole at (5, 5) and keeps points
    // as far out as (-500, 900).
    GpRegion* all = nullptr;
    GdipCreateRegion(&all);
    BOOL infinite = 0;
    GdipIsInfiniteRegion(all, nullptr, &infinite);
    EXPECT_TRUE(infinite);
    GdipCombineRegionRect(all, &a, GpCombineMode::CombineModeExclude);
    BOOL v = 0;
    GdipIsVisibleRegionPoint(all, 5, 5, nullptr, &v);
    EXPECT_FALSE(v);
    GdipIsVisibleRegionPoint(all, -500, 900, nullptr, &v);
    EXPECT_TRUE(v);
    GdipDeleteRegion(all);
}

TEST(GdiplusMatrix, OrdersRotationAboutAPointAndInversion)
{
    GpMatrix* m = nullptr;
    GdipCreateMatrix(&m);
    // Rotation about (10, 10) built from prepended steps.
    GdipTranslateMatrix(m, 10, 10, GpMatrixOrder::MatrixOrderPrepend);
    GdipRotateMatrix(m, 90, GpMatrixOrder::MatrixOrderPrepend);
    GdipTranslateMatrix(m, -10, -10, GpMatrixOrder::MatrixOrderPrepend);
    // Prepended steps act on a point in reverse order of the calls: (20, 10) shifts to (10, 0),
    // turns to (0, 10) and shifts back to (10, 20).
    GpPointF p { 20, 10 };
    GdipTransformMatrixPoints(m, &p, 1);
    EXPECT_NEAR(p.X, 10, 1e-4);
    EXPECT_NEAR(p.Y, 20, 1e-4);
    GpPointF v { 20, 10 };
    GdipVectorTransformMatrixPoints(m, &v, 1); // no translation for vectors
    EXPECT_NEAR(v.X, -10, 1e-4);
    EXPECT_NEAR(v.Y, 20, 1e-4);

    GdipSetMatrixElements(m, 1, 0, 0, 1, 0, 0);
    GdipTranslateMatrix(m, 5, 0, GpMatrixOrder::MatrixOrderAppend);
    GdipScaleMatrix(m, 2, 2, GpMatrixOrder::MatrixOrderAppend); // scale after the shift
    // Appended steps act in call order: x is (1 + 5) * 2 = 12 and y is 1 * 2 = 2. The stored
    // offset is scaled too, from 5 to 10.
    GpPoint q { 1, 1 };
    GdipTransformMatrixPointsI(m, &q, 1);
    EXPECT_EQ(q.X, 12);
    EXPECT_EQ(q.Y, 2);
    REAL e[6];
    GdipGetMatrixElements(m, e);
    EXPECT_FLOAT_EQ(e[4], 10);
    ASSERT_EQ(GdipInvertMatrix(m), GpStatus::Ok);
    // The inverse halves and then takes 5 away, so 12 / 2 - 5 brings x back to 1.
    GdipTransformMatrixPointsI(m, &q, 1);
    EXPECT_EQ(q.X, 1);
    BOOL identity = 1;
    GdipIsMatrixIdentity(m, &identity);
    EXPECT_FALSE(identity);
    // The inverse has 0.5 on its diagonal and no shear yet, so m21 becomes 0 + 1 * 0.5, equal to
    // m22.
    GdipShearMatrix(m, 1, 0, GpMatrixOrder::MatrixOrderAppend);
    GdipGetMatrixElements(m, e);
    EXPECT_FLOAT_EQ(e[2], e[3]); // m21 = shearX * m22

    const GpRectF r { 0, 0, 10, 20 };
    // The points are the images of the top left, top right and bottom left corners. The 10 by 20
    // rectangle maps to 20 by 40, a scale of 2 and a shift of 5, which puts the fourth corner at
    // (25, 45).
    const GpPointF plg[3] = { { 5, 5 }, { 25, 5 }, { 5, 45 } };
    GpMatrix* fit = nullptr;
    ASSERT_EQ(GdipCreateMatrix3(&r, plg, &fit), GpStatus::Ok);
    GpPointF corner { 10, 20 };
    GdipTransformMatrixPoints(fit, &corner, 1);
    EXPECT_FLOAT_EQ(corner.X, 25);
    EXPECT_FLOAT_EQ(corner.Y, 45);
    GdipDeleteMatrix(fit);
    GdipDeleteMatrix(m);
}

TEST(GdiplusStringFormat, SettingsRoundTripAndCloneCopies)
{
    GpStringFormat* f = nullptr;
    ASSERT_EQ(GdipCreateStringFormat(gdip::StringFormatFlagsNoWrap, 0, &f), GpStatus::Ok);
    GpStringTrimming trimming;
    GdipGetStringFormatTrimming(f, &trimming);
    EXPECT_EQ(trimming, GpStringTrimming::StringTrimmingCharacter); // the default
    GdipSetStringFormatAlign(f, GpStringAlignment::StringAlignmentCenter);
    GdipSetStringFormatLineAlign(f, GpStringAlignment::StringAlignmentFar);
    GdipSetStringFormatHotkeyPrefix(f, 1);
    // Both values lie just past the valid range. The refusals must keep the earlier settings,
    // because the clone is checked for centre alignment and prefix 1 below.
    EXPECT_EQ(GdipSetStringFormatAlign(f, static_cast<GpStringAlignment>(3)), GpStatus::InvalidParameter);
    EXPECT_EQ(GdipSetStringFormatHotkeyPrefix(f, 3), GpStatus::InvalidParameter);
    GpStringFormat* c = nullptr;
    ASSERT_EQ(GdipCloneStringFormat(f, &c), GpStatus::Ok);
    GpStringAlignment a, la;
    int flags = 0, prefix = 0;
    // Reading from the clone checks two things at once: that the setters stored their values and
    // that cloning carried them over.
    GdipGetStringFormatAlign(c, &a);
    GdipGetStringFormatLineAlign(c, &la);
    GdipGetStringFormatFlags(c, &flags);
    GdipGetStringFormatHotkeyPrefix(c, &prefix);
    EXPECT_EQ(a, GpStringAlignment::StringAlignmentCenter);
    EXPECT_EQ(la, GpStringAlignment::StringAlignmentFar);
    EXPECT_EQ(flags, gdip::StringFormatFlagsNoWrap);
    EXPECT_EQ(prefix, 1);
    GdipDeleteStringFormat(c);
    GdipDeleteStringFormat(f);
}

TEST(GdiplusSurface, WorldTransformCalls)
{
    Scene s(40, 40, false);
    GdipTranslateWorldTransform(s.g, 10, 0, GpMatrixOrder::MatrixOrderAppend);
    // The prepended scale acts before the shift, so x maps to 2x + 10 and the offset stays 10.
    // Appended, it would have doubled the offset to 20.
    GdipScaleWorldTransform(s.g, 2, 2, GpMatrixOrder::MatrixOrderPrepend);
    GpMatrix* m = nullptr;
    GdipCreateMatrix(&m);
    GdipGetWorldTransform(s.g, m);
    REAL e[6];
    GdipGetMatrixElements(m, e);
    EXPECT_FLOAT_EQ(e[0], 2);
    EXPECT_FLOAT_EQ(e[4], 10);
    GpBrush* brush = nullptr;
    GdipCreateSolidFill(0xFF000000, &brush);
    // Under that transform the 5 by 5 square covers x 10 to 20 and y 0 to 10.
    GdipFillRectangle(s.g, brush, 0, 0, 5, 5);
    // Without the reset the rotation would be added to the scale and shift above, and the second
    // square would land elsewhere.
    GdipResetWorldTransform(s.g);
    GdipRotateWorldTransform(s.g, 90, GpMatrixOrder::MatrixOrderAppend);
    // The rotation takes (x, y) to (-y, x), which is off the surface to the left. The shift of 40
    // brings it back as (40 - y, x).
    GdipTranslateWorldTransform(s.g, 40, 0, GpMatrixOrder::MatrixOrderAppend);
    GdipFillRectangle(s.g, brush, 30, 0, 5, 5); // lands at x 35..40, y 30..35
    GdipDeleteBrush(brush);
    GdipDeleteMatrix(m);
    // Each search area holds just one of the two squares, so each is measured alone. The finish()
    // call comes before the next line reads the image.
    EXPECT_EQ(InkBox(s.finish(), QRect(0, 0, 30, 25)), QRect(10, 0, 10, 10));
    EXPECT_EQ(InkBox(s.image, QRect(30, 25, 10, 15)), QRect(35, 30, 5, 5));
}
