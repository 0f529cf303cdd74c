// Regions: areas from rectangles and paths combined in the six GDI+ ways; the infinite region
// stands for "everywhere".
#include "platform/gdiplus/GpObjects.h"

namespace plat {

namespace {

// Builds, combines and queries regions, each held as a painter path plus an infinite flag. When
// the flag is set it overrides the path, so code that changes a region must keep the two in step.
// The three GdipCombineRegion calls turn their argument into a path and a flag and pass it to
// Combine, which holds the set arithmetic. Creation needs the layer started, and the caller frees
// the result with GdipDeleteRegion.
constexpr GpStatus kOk = GpStatus::Ok;
constexpr GpStatus kBad = GpStatus::InvalidParameter;

GpStatus Combine(GpRegion* region, const QPainterPath& other, bool otherInfinite, GpCombineMode mode)
{
    if (!region)
        return kBad;
    // The argument is copied before region is written, so combining a region with itself still
    // works from the old path.
    GpRegion arg;
    arg.path = other;
    arg.infinite = otherInfinite;
    const QPainterPath a = region->Area();
    const QPainterPath b = arg.Area();
    switch (mode) {
    case GpCombineMode::CombineModeReplace:
        *region = arg;
        return kOk;
    case GpCombineMode::CombineModeIntersect:
        // Everywhere intersected with the argument is the argument itself, so it is taken over
        // whole, its infinite flag included.
        if (region->infinite) {
            *region = arg;
            return kOk;
        }
        if (otherInfinite)
            return kOk;
        region->path = a.intersected(b);
        return kOk;
    case GpCombineMode::CombineModeUnion:
        // A union with everywhere is everywhere; the path is dropped because the flag alone now
        // describes the region.
        if (region->infinite || otherInfinite) {
            region->infinite = true;
            region->path = QPainterPath();
            return kOk;
        }
        region->path = a.united(b);
        return kOk;
    case GpCombineMode::CombineModeXor:
        // Union less overlap: spans 0 to 10 and 5 to 15 leave 0 to 5 and 10 to 15.
        region->path = a.united(b).subtracted(a.intersected(b));
        break;
    case GpCombineMode::CombineModeExclude:
        region->path = a.subtracted(b);
        break;
    case GpCombineMode::CombineModeComplement:
        // Exclude with the operands swapped: what remains is the argument's area outside the
        // region.
        region->path = b.subtracted(a);
        break;
    default:
        // An unknown mode returns before anything is written, so the region keeps its area.
        return kBad;
    }
    // Xor, exclude and complement arrive here with their result in the path. A flag left set would
    // hide that path and make every point test as inside.
    region->infinite = false;
    return kOk;
}

} // namespace

QPainterPath PathFromRegion(const GpRegion& region)
{
    return region.Area();
}

GpStatus GdipCreateRegion(GpRegion** region)
{
    if (!region)
        return kBad;
    *region = nullptr;
    if (!GdiplusStarted())
        return GpStatus::GdiplusNotInitialized;
    *region = new GpRegion;
    (*region)->infinite = true;
    return kOk;
}

// The rectangle is normalized, so a negative size extends the other way: X 10 with Width -4 covers
// 6 to 10.
GpStatus GdipCreateRegionRect(const GpRectF* rect, GpRegion** region)
{
    if (!rect || !region)
        return kBad;
    *region = nullptr;
    if (!GdiplusStarted())
        return GpStatus::GdiplusNotInitialized;
    *region = new GpRegion;
    (*region)->path.addRect(QRectF(rect->X, rect->Y, rect->Width, rect->Height).normalized());
    return kOk;
}

GpStatus GdipCreateRegionPath(GpPath* path, GpRegion** region)
{
    if (!path || !region)
        return kBad;
    *region = nullptr;
    if (!GdiplusStarted())
        return GpStatus::GdiplusNotInitialized;
    *region = new GpRegion;
    (*region)->path = path->ToPainterPath();
    return kOk;
}

GpStatus GdipCloneRegion(GpRegion* region, GpRegion** clone)
{
    if (!region || !clone)
        return kBad;
    *clone = new GpRegion(*region);
    return kOk;
}

GpStatus GdipDeleteRegion(GpRegion* region)
{
    if (!region)
        return kBad;
    delete region;
    return kOk;
}

GpStatus GdipCombineRegionRect(GpRegion* region, const GpRectF* rect, GpCombineMode mode)
{
    if (!rect)
        return kBad;
    QPainterPath p;
    p.addRect(QRectF(rect->X, rect->Y, rect->Width, rect->Height).normalized());
    // A null region is not checked here; Combine refuses it.
    return Combine(region, p, false, mode);
}

GpStatus GdipCombineRegionPath(GpRegion* region, GpPath* path, GpCombineMode mode)
{
    if (!path)
        return kBad;
    return Combine(region, path->ToPainterPath(), false, mode);
}

GpStatus GdipCombineRegionRegion(GpRegion* region, GpRegion* other, GpCombineMode mode)
{
    if (!other)
        return kBad;
    return Combine(region, other->path, other->infinite, mode);
}

// An infinite region contains every point without its path being consulted. The graphics argument
// is ignored, so the point is tested in the region's own coordinates.
GpStatus GdipIsVisibleRegionPoint(GpRegion* region, REAL x, REAL y, GpGraphics*, BOOL* result)
{
    if (!region || !result)
        return kBad;
    *result = region->infinite || region->path.contains(QPointF(x, y)) ? 1 : 0;
    return kOk;
}

// Emptiness is judged by the bounding rectangle, so a path with no width or no height counts as
// empty.
GpStatus GdipIsEmptyRegion(GpRegion* region, GpGraphics*, BOOL* result)
{
    if (!region || !result)
        return kBad;
    *result = !region->infinite && region->path.boundingRect().isEmpty() ? 1 : 0;
    return kOk;
}

GpStatus GdipIsInfiniteRegion(GpRegion* region, GpGraphics*, BOOL* result)
{
    if (!region || !result)
        return kBad;
    *result = region->infinite ? 1 : 0;
    return kOk;
}

GpStatus GdipGetRegionBounds(GpRegion* region, GpGraphics*, GpRectF* rect)
{
    if (!region || !rect)
        return kBad;
    // Area() is used rather than the path, since an infinite region's path says nothing of its
    // extent.
    const QRectF r = region->Area().boundingRect();
    *rect = { static_cast<REAL>(r.x()), static_cast<REAL>(r.y()), static_cast<REAL>(r.width()),
        static_cast<REAL>(r.height()) };
    return kOk;
}

} // namespace plat
