/*
 * Forwards path and region building to GDI+ functions, each object working on the one native
 * handle that it frees at its end. Constructors store their status directly; later operations pass
 * theirs through SetStatus, which records failures only, so a success does not hide an earlier
 * error. Overloads taking points or rectangles mostly unpack them into the float forms or use the
 * whole-number GDI+ variant. A finished path can be turned into a region or combined with one
 * through its native handle.
 */
#include "ui/foundation/GPGraphicsPath.h"

#include "ui/foundation/GPFont.h"
#include "ui/foundation/GPMatrix.h"
#include "ui/foundation/GPPen.h"
#include "ui/foundation/GPStringFormat.h"

#include <utility>

using namespace plat;

TGPGraphicsPath::TGPGraphicsPath(FillMode fillMode)
{
    lastResult = GdipCreatePath(fillMode, &nativePath);
}

TGPGraphicsPath::TGPGraphicsPath(
    const TGPPointF* points, const std::uint8_t* types, int count, FillMode fillMode)
{
    // The two arrays run in parallel: types[i] says what role points[i] plays, so both need count
    // entries.
    lastResult = GdipCreatePath2(points, types, count, fillMode, &nativePath);
}

// Takes over the handle, which the destructor will delete; the caller must not delete it too.
TGPGraphicsPath::TGPGraphicsPath(GpPath* native)
    : nativePath(native)
{
}

TGPGraphicsPath::~TGPGraphicsPath()
{
    GdipDeletePath(nativePath);
}

Status TGPGraphicsPath::SetStatus(Status status)
{
    // If AddLine fails and CloseFigure then succeeds, CloseFigure returns Ok while lastResult
    // still holds the AddLine failure.
    if (status != Status::Ok)
        lastResult = status;
    return status;
}

// GDI+ also puts the fill mode back to alternate, so a path created with winding loses that choice
// here.
Status TGPGraphicsPath::Reset()
{
    return SetStatus(GdipResetPath(nativePath));
}

Status TGPGraphicsPath::CloseFigure()
{
    // Joins the last point to the figure's first one; the next segment added begins a new figure.
    return SetStatus(GdipClosePathFigure(nativePath));
}

// While a figure is open, GDI+ links its last point to the new segment's start, so separate lines
// come out connected unless a new figure is begun.
Status TGPGraphicsPath::AddLine(float x1, float y1, float x2, float y2)
{
    return SetStatus(GdipAddPathLine(nativePath, x1, y1, x2, y2));
}

Status TGPGraphicsPath::AddLine(const TGPPointF& pt1, const TGPPointF& pt2)
{
    return AddLine(pt1.X, pt1.Y, pt2.X, pt2.Y);
}

Status TGPGraphicsPath::AddLines(const TGPPoint* points, int count)
{
    return SetStatus(GdipAddPathLine2I(nativePath, points, count));
}

Status TGPGraphicsPath::AddRectangle(const TGPRectF& r)
{
    return SetStatus(GdipAddPathRectangle(nativePath, r.X, r.Y, r.Width, r.Height));
}

Status TGPGraphicsPath::AddRectangle(const TGPRect& r)
{
    return SetStatus(GdipAddPathRectangleI(nativePath, r.X, r.Y, r.Width, r.Height));
}

Status TGPGraphicsPath::AddArc(
    float x, float y, float width, float height, float startAngle, float sweepAngle)
{
    return SetStatus(GdipAddPathArc(nativePath, x, y, width, height, startAngle, sweepAngle));
}

Status TGPGraphicsPath::AddArc(const TGPRectF& r, float startAngle, float sweepAngle)
{
    return AddArc(r.X, r.Y, r.Width, r.Height, startAngle, sweepAngle);
}

// Unlike an arc, this adds the two radii as well and forms a closed figure.
Status TGPGraphicsPath::AddPie(
    float x, float y, float width, float height, float startAngle, float sweepAngle)
{
    return SetStatus(GdipAddPathPie(nativePath, x, y, width, height, startAngle, sweepAngle));
}

Status TGPGraphicsPath::AddPie(const TGPRectF& r, float startAngle, float sweepAngle)
{
    return AddPie(r.X, r.Y, r.Width, r.Height, startAngle, sweepAngle);
}

Status TGPGraphicsPath::AddEllipse(float x, float y, float width, float height)
{
    return SetStatus(GdipAddPathEllipse(nativePath, x, y, width, height));
}

Status TGPGraphicsPath::AddEllipse(const TGPRectF& r)
{
    return AddEllipse(r.X, r.Y, r.Width, r.Height);
}

Status TGPGraphicsPath::AddPolygon(const TGPPointF* points, int count)
{
    return SetStatus(GdipAddPathPolygon(nativePath, points, count));
}

Status TGPGraphicsPath::AddPolygon(const TGPPoint* points, int count)
{
    return SetStatus(GdipAddPathPolygonI(nativePath, points, count));
}

// The spline runs through the given points, with GDI+'s default tension.
Status TGPGraphicsPath::AddCurve(const TGPPointF* points, int count)
{
    return SetStatus(GdipAddPathCurve(nativePath, points, count));
}

Status TGPGraphicsPath::AddCurve(const TGPPoint* points, int count)
{
    return SetStatus(GdipAddPathCurveI(nativePath, points, count));
}

// Tension 0 gives straight segments between the points; larger values bend the curve more.
Status TGPGraphicsPath::AddCurve(const TGPPoint* points, int count, float tension)
{
    return SetStatus(GdipAddPathCurve2I(nativePath, points, count, tension));
}

Status TGPGraphicsPath::AddBezier(
    float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4)
{
    return SetStatus(GdipAddPathBezier(nativePath, x1, y1, x2, y2, x3, y3, x4, y4));
}

Status TGPGraphicsPath::AddBezier(
    const TGPPointF& p1, const TGPPointF& p2, const TGPPointF& p3, const TGPPointF& p4)
{
    return AddBezier(p1.X, p1.Y, p2.X, p2.Y, p3.X, p3.Y, p4.X, p4.Y);
}

Status TGPGraphicsPath::AddBezier(
    const TGPPoint& p1, const TGPPoint& p2, const TGPPoint& p3, const TGPPoint& p4)
{
    // Goes through the float form; float holds whole numbers exactly up to 16777216, far beyond
    // usual coordinates.
    return AddBezier(static_cast<float>(p1.X), static_cast<float>(p1.Y), static_cast<float>(p2.X),
        static_cast<float>(p2.Y), static_cast<float>(p3.X), static_cast<float>(p3.Y),
        static_cast<float>(p4.X), static_cast<float>(p4.Y));
}

Status TGPGraphicsPath::AddString(const std::string& string_, int length, const TGPFontFamily* family,
    int style, float emSize, const TGPRectF& layoutRect, const TGPStringFormat* format)
{
    // The named local keeps the buffer behind c_str() alive during the call. From here on length
    // counts UTF-16 units of this widened text, not bytes of string_; -1 means up to the
    // terminator.
    const std::u16string text = GdipWideText(string_);
    return SetStatus(GdipAddPathString(nativePath, text.c_str(), length, family ? family->Native() : nullptr,
        style, emSize, &layoutRect, format ? format->Native() : nullptr));
}

Status TGPGraphicsPath::AddString(const std::string& string_, int length, const TGPFontFamily* family,
    int style, float emSize, const TGPPointF& origin, const TGPStringFormat* format)
{
    // A rectangle of zero width and height sets no limits for GDI+: the text starts at the origin
    // and is neither wrapped nor cut.
    return AddString(string_, length, family, style, emSize, TGPRectF { origin.X, origin.Y, 0, 0 }, format);
}

// Without a matrix the bounds are in the path's own coordinates; with a pen they grow to allow for
// its line width.
Status TGPGraphicsPath::GetBounds(TGPRectF& bounds, const TGPMatrix* matrix, const TGPPen* pen)
{
    return SetStatus(GdipGetPathWorldBounds(
        nativePath, &bounds, matrix ? matrix->Native() : nullptr, pen ? pen->Native() : nullptr));
}

int TGPGraphicsPath::GetPointCount()
{
    int count = 0;
    // A failure also answers 0, the same as an empty path; the kept status tells the two apart.
    if (SetStatus(GdipGetPointCount(nativePath, &count)) != Status::Ok)
        return 0;
    return count;
}

// The buffer must hold count points, so ask GetPointCount first and size this one and the
// GetPathTypes buffer alike.
Status TGPGraphicsPath::GetPathPoints(TGPPointF* points, int count)
{
    return SetStatus(GdipGetPathPoints(nativePath, points, count));
}

Status TGPGraphicsPath::GetPathTypes(std::uint8_t* types, int count)
{
    return SetStatus(GdipGetPathTypes(nativePath, types, count));
}

Status TGPGraphicsPath::GetLastStatus()
{
    // Reading clears: a second call straight after a reported failure answers Ok, so store the
    // value if it is needed twice.
    return std::exchange(lastResult, Status::Ok);
}

TGPRegion::TGPRegion(const TGPRectF& rect)
{
    lastResult = GdipCreateRegionRect(&rect, &nativeRegion);
}

TGPRegion::TGPRegion(const TGPGraphicsPath* path)
{
    // The region takes the path's area as it is now; later changes to the path do not reach it.
    lastResult = GdipCreateRegionPath(path ? path->Native() : nullptr, &nativeRegion);
}

TGPRegion::~TGPRegion()
{
    GdipDeleteRegion(nativeRegion);
}

Status TGPRegion::SetStatus(Status status)
{
    if (status != Status::Ok)
        lastResult = status;
    return status;
}

// Cuts the path's area out of this region in place; the path itself is unchanged.
Status TGPRegion::Exclude(const TGPGraphicsPath* path)
{
    return SetStatus(GdipCombineRegionPath(
        nativeRegion, path ? path->Native() : nullptr, CombineMode::CombineModeExclude));
}

// Grows this region in place and leaves the argument as it was.
Status TGPRegion::Union(const TGPRegion* region)
{
    return SetStatus(GdipCombineRegionRegion(
        nativeRegion, region ? region->nativeRegion : nullptr, CombineMode::CombineModeUnion));
}

Status TGPRegion::GetLastStatus()
{
    return std::exchange(lastResult, Status::Ok);
}
