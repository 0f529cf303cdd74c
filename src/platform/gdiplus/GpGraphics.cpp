// Drawing surfaces: making them, their state (quality settings, transform, clipping) and the
// bracket every drawing call runs in.
#include "platform/gdiplus/GpObjects.h"

#include <QPainter>

namespace plat {

namespace {

// Stands for "everywhere" where an unbounded area must take part in path arithmetic.
const QRectF kEverywhere(-4194304.0, -4194304.0, 8388608.0, 8388608.0);

// Qt multiplies left to right in the order the steps act on a point. With a current scale of 2 and
// a new translation of 10, x = 0 goes to 20 when prepended (0 + 10, then doubled) but to 10 when
// appended.
QTransform Combine(const QTransform& current, const QTransform& step, GpMatrixOrder order)
{
    // Prepend: the new step acts first; append: it acts last.
    return order == GpMatrixOrder::MatrixOrderPrepend ? step * current : current * step;
}

// Combine treats whatever is not prepend as append, so callers check the order here first.
bool ValidOrder(GpMatrixOrder order)
{
    return order == GpMatrixOrder::MatrixOrderPrepend || order == GpMatrixOrder::MatrixOrderAppend;
}

// The common entry check: a surface is busy from GdipGetDC until GdipReleaseDC, and state getters
// are refused in that time as well as drawing.
GpStatus Usable(GpGraphics* g)
{
    if (!g)
        return GpStatus::InvalidParameter;
    if (g->busy)
        return GpStatus::ObjectBusy;
    return GpStatus::Ok;
}

} // namespace

// When the region is infinite its path is ignored, and a very large finite rectangle stands in so
// that path operations have an outline to work on.
QPainterPath GpRegion::Area() const
{
    if (!infinite)
        return path;
    QPainterPath all;
    all.addRect(kEverywhere);
    return all;
}

// Prepares the painter for one drawing call. Callers must test painter, not status: when the
// device context yields no painter, status stays Ok, and a caller such as GdipGraphicsClear
// returns Ok having drawn nothing.
GpPaintScope::GpPaintScope(GpGraphics* g, bool halfPixel, bool light)
    : graphics(g)
{
    status = Usable(g);
    if (status != GpStatus::Ok)
        return;
    FScope.emplace(g->dc, light && !g->clip);
    painter = FScope->painter();
    if (!painter)
        return;
    wholePixelClip = FScope->WholePixelClip() && !g->clip;
    // The stored clip is already in device coordinates, so it must be set before the world
    // transform; set afterwards, it would be transformed a second time. Intersecting keeps
    // whatever clip the painter already carries.
    if (g->clip)
        painter->setClipPath(*g->clip, Qt::IntersectClip);
    const bool aa = g->Antialiased();
    painter->setRenderHint(QPainter::Antialiasing, aa);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    QTransform t = g->world;
    // The shift is multiplied on the right, so it acts after the world transform and stays half a
    // device pixel at any scale. With a world scale of 10, x = 1 lands on 10.5; shifting first
    // would give 15.
    if (aa && halfPixel)
        t *= QTransform::fromTranslate(0.5, 0.5);
    // Passing true combines with the transform the painter already has instead of replacing it.
    painter->setWorldTransform(t, true);
}

GpPaintScope::~GpPaintScope() = default;

// With a clip set on the surface the answer is false without looking at its shape, so false does
// not prove that part of the box is hidden.
bool GpPaintScope::ClipCovers(const QRect& Box) const
{
    return painter && !graphics->clip && FScope->ClipCovers(Box);
}

// Only dc is set, not ownDC, so GdipDeleteGraphics leaves the caller's device context alone.
GpStatus GdipCreateFromHDC(HDC hdc, GpGraphics** graphics)
{
    if (!graphics)
        return GpStatus::InvalidParameter;
    *graphics = nullptr;
    if (!GdiplusStarted())
        return GpStatus::GdiplusNotInitialized;
    if (!hdc)
        return GpStatus::OutOfMemory;
    auto* g = new GpGraphics;
    g->dc = hdc;
    *graphics = g;
    return GpStatus::Ok;
}

// Pixels() must run before the device context is made: for a metafile that has no pixels yet it
// plays the records into image->image, whose address the context is given. The image has to
// outlive drawing on the surface, since GdipDisposeImage deletes it at once.
GpStatus GdipGetImageGraphicsContext(GpImage* image, GpGraphics** graphics)
{
    if (!graphics || !image)
        return GpStatus::InvalidParameter;
    *graphics = nullptr;
    if (!GdiplusStarted())
        return GpStatus::GdiplusNotInitialized;
    // Indexed pictures have no surface to draw on.
    const QImage::Format format = image->Pixels().format();
    if (format == QImage::Format_Indexed8 || format == QImage::Format_Mono
        || format == QImage::Format_MonoLSB)
        return GpStatus::OutOfMemory;
    image->keepsDrawn = false; // painted on from now, its pixels change under one cache key
    auto* g = new GpGraphics;
    g->image = image;
    g->ownDC = CreateImageDC(&image->image);
    g->dc = g->ownDC;
    *graphics = g;
    return GpStatus::Ok;
}

GpStatus GdipDeleteGraphics(GpGraphics* graphics)
{
    if (!graphics)
        return GpStatus::InvalidParameter;
    // A surface whose device context is still lent out is not deleted; GdipReleaseDC has to come
    // first.
    if (graphics->busy)
        return GpStatus::ObjectBusy;
    if (graphics->ownDC)
        DeleteDC(graphics->ownDC);
    delete graphics;
    return GpStatus::Ok;
}

GpStatus GdipFlush(GpGraphics* graphics, GpFlushIntention)
{
    // Every call paints at once; an image surface ends its painter so the pixels are complete.
    if (GpStatus s = Usable(graphics); s != GpStatus::Ok)
        return s;
    if (graphics->ownDC)
        graphics->ownDC->EndPainting();
    return GpStatus::Ok;
}

GpStatus GdipGraphicsClear(GpGraphics* graphics, ARGB color)
{
    GpPaintScope scope(graphics, false);
    if (!scope.painter)
        return scope.status;
    QPainter* p = scope.painter;
    // The fill is given in device pixels, so the world transform must not move or scale it. The
    // clip set by the scope still holds, so only the clipped part is cleared.
    p->resetTransform();
    // Source mode overwrites alpha as well: clearing with a transparent colour erases pixels,
    // where normal blending would leave them unchanged.
    p->setCompositionMode(QPainter::CompositionMode_Source);
    p->fillRect(QRect(0, 0, p->device()->width(), p->device()->height()), ToQColor(color));
    return GpStatus::Ok;
}

GpStatus GdipGetDC(GpGraphics* graphics, HDC* hdc)
{
    if (!hdc)
        return GpStatus::InvalidParameter;
    if (GpStatus s = Usable(graphics); s != GpStatus::Ok)
        return s;
    // From here each call that goes through Usable gets ObjectBusy, including a second GdipGetDC,
    // so loans do not nest.
    graphics->busy = true;
    *hdc = graphics->dc;
    return GpStatus::Ok;
}

GpStatus GdipReleaseDC(GpGraphics* graphics, HDC hdc)
{
    // Usable cannot serve here, as it refuses the very state this call ends. The handle must be
    // the one that was lent.
    if (!graphics || !graphics->busy || hdc != graphics->dc)
        return GpStatus::InvalidParameter;
    graphics->busy = false;
    return GpStatus::Ok;
}

GpStatus GdipSetCompositingQuality(GpGraphics* graphics, int quality)
{
    if (GpStatus s = Usable(graphics); s != GpStatus::Ok)
        return s;
    if (quality < gdip::CompositingQualityDefault || quality > gdip::CompositingQualityAssumeLinear)
        return GpStatus::InvalidParameter;
    graphics->compositing = quality;
    return GpStatus::Ok;
}

GpStatus GdipGetCompositingQuality(GpGraphics* graphics, int* quality)
{
    if (!quality)
        return GpStatus::InvalidParameter;
    if (GpStatus s = Usable(graphics); s != GpStatus::Ok)
        return s;
    *quality = graphics->compositing;
    return GpStatus::Ok;
}

GpStatus GdipSetTextRenderingHint(GpGraphics* graphics, GpTextRenderingHint mode)
{
    if (GpStatus s = Usable(graphics); s != GpStatus::Ok)
        return s;
    // Compared as an integer so that values outside the enumeration are caught at both ends.
    const int m = static_cast<int>(mode);
    if (m < 0 || m > static_cast<int>(GpTextRenderingHint::TextRenderingHintClearTypeGridFit))
        return GpStatus::InvalidParameter;
    graphics->textHint = mode;
    return GpStatus::Ok;
}

GpStatus GdipGetTextRenderingHint(GpGraphics* graphics, GpTextRenderingHint* mode)
{
    if (!mode)
        return GpStatus::InvalidParameter;
    if (GpStatus s = Usable(graphics); s != GpStatus::Ok)
        return s;
    *mode = graphics->textHint;
    return GpStatus::Ok;
}

GpStatus GdipSetSmoothingMode(GpGraphics* graphics, int mode)
{
    if (GpStatus s = Usable(graphics); s != GpStatus::Ok)
        return s;
    if (mode < gdip::SmoothingModeDefault || mode > gdip::SmoothingModeAntiAlias8x8)
        return GpStatus::InvalidParameter;
    graphics->smoothing = mode;
    return GpStatus::Ok;
}

GpStatus GdipGetSmoothingMode(GpGraphics* graphics, int* mode)
{
    if (!mode)
        return GpStatus::InvalidParameter;
    if (GpStatus s = Usable(graphics); s != GpStatus::Ok)
        return s;
    *mode = graphics->smoothing;
    return GpStatus::Ok;
}

GpStatus GdipSetWorldTransform(GpGraphics* graphics, GpMatrix* matrix)
{
    if (!matrix)
        return GpStatus::InvalidParameter;
    if (GpStatus s = Usable(graphics); s != GpStatus::Ok)
        return s;
    // The clip is kept in device coordinates, so changing the transform does not move a clip set
    // earlier.
    graphics->world = matrix->m;
    return GpStatus::Ok;
}

GpStatus GdipGetWorldTransform(GpGraphics* graphics, GpMatrix* matrix)
{
    if (!matrix)
        return GpStatus::InvalidParameter;
    if (GpStatus s = Usable(graphics); s != GpStatus::Ok)
        return s;
    matrix->m = graphics->world;
    return GpStatus::Ok;
}

GpStatus GdipResetWorldTransform(GpGraphics* graphics)
{
    if (GpStatus s = Usable(graphics); s != GpStatus::Ok)
        return s;
    graphics->world.reset();
    return GpStatus::Ok;
}

GpStatus GdipMultiplyWorldTransform(GpGraphics* graphics, const GpMatrix* matrix, GpMatrixOrder order)
{
    if (!matrix || !ValidOrder(order))
        return GpStatus::InvalidParameter;
    if (GpStatus s = Usable(graphics); s != GpStatus::Ok)
        return s;
    graphics->world = Combine(graphics->world, matrix->m, order);
    return GpStatus::Ok;
}

GpStatus GdipTranslateWorldTransform(GpGraphics* graphics, REAL dx, REAL dy, GpMatrixOrder order)
{
    if (!ValidOrder(order))
        return GpStatus::InvalidParameter;
    if (GpStatus s = Usable(graphics); s != GpStatus::Ok)
        return s;
    graphics->world = Combine(graphics->world, QTransform::fromTranslate(dx, dy), order);
    return GpStatus::Ok;
}

GpStatus GdipRotateWorldTransform(GpGraphics* graphics, REAL angle, GpMatrixOrder order)
{
    if (!ValidOrder(order))
        return GpStatus::InvalidParameter;
    if (GpStatus s = Usable(graphics); s != GpStatus::Ok)
        return s;
    // The angle is in degrees. With y pointing down a positive angle turns clockwise: 90 takes (1,
    // 0) to (0, 1).
    graphics->world = Combine(graphics->world, QTransform().rotate(angle), order);
    return GpStatus::Ok;
}

GpStatus GdipScaleWorldTransform(GpGraphics* graphics, REAL sx, REAL sy, GpMatrixOrder order)
{
    if (!ValidOrder(order))
        return GpStatus::InvalidParameter;
    if (GpStatus s = Usable(graphics); s != GpStatus::Ok)
        return s;
    // A factor of 0 is accepted and leaves a transform without an inverse, a case GdipGetClip has
    // to handle.
    graphics->world = Combine(graphics->world, QTransform::fromScale(sx, sy), order);
    return GpStatus::Ok;
}

namespace {

// Combines the surface's clipping with an area given in world coordinates.
GpStatus CombineClip(GpGraphics* g, const QPainterPath& worldArea, bool infinite, GpCombineMode mode)
{
    if (GpStatus s = Usable(g); s != GpStatus::Ok)
        return s;
    QPainterPath area;
    // The unbounded area is not mapped, as a small world scale would shrink it to a finite patch.
    // Other areas are fixed in device coordinates by the transform in force now.
    if (infinite)
        area.addRect(kEverywhere);
    else
        area = g->world.map(worldArea);
    // No clip means everything is visible, so it takes part as the huge rectangle; excluding a box
    // from it leaves that rectangle with a hole.
    QPainterPath current;
    if (g->clip)
        current = *g->clip;
    else
        current.addRect(kEverywhere);
    QPainterPath result;
    switch (mode) {
    case GpCombineMode::CombineModeReplace:
        result = area;
        break;
    case GpCombineMode::CombineModeIntersect:
        result = current.intersected(area);
        break;
    case GpCombineMode::CombineModeUnion:
        result = current.united(area);
        break;
    case GpCombineMode::CombineModeXor:
        // What lies in exactly one of the two: spans 0 to 10 and 5 to 15 give 0 to 5 and 10 to 15.
        result = current.united(area).subtracted(current.intersected(area));
        break;
    case GpCombineMode::CombineModeExclude:
        result = current.subtracted(area);
        break;
    // The reverse of exclude: with a current span of 0 to 10 and a new one of 5 to 15, exclude
    // leaves 0 to 5 and complement leaves 10 to 15.
    case GpCombineMode::CombineModeComplement:
        result = area.subtracted(current);
        break;
    // Returns before the clip is stored, so an unknown mode leaves the old one in place.
    default:
        return GpStatus::InvalidParameter;
    }
    // Only replacing with the unbounded area returns to the unclipped state. An empty result is
    // stored as a clip, which differs from having none.
    if (infinite && mode == GpCombineMode::CombineModeReplace)
        g->clip.reset();
    else
        g->clip = result;
    return GpStatus::Ok;
}

} // namespace

GpStatus GdipSetClipRect(GpGraphics* graphics, REAL x, REAL y, REAL width, REAL height, GpCombineMode mode)
{
    QPainterPath area;
    // A negative width or height is turned round: x = 20 with width -10 covers 10 to 20.
    area.addRect(QRectF(x, y, width, height).normalized());
    return CombineClip(graphics, area, false, mode);
}

GpStatus GdipSetClipRegion(GpGraphics* graphics, GpRegion* region, GpCombineMode mode)
{
    if (!region)
        return GpStatus::InvalidParameter;
    return CombineClip(graphics, region->path, region->infinite, mode);
}

GpStatus GdipSetClipPath(GpGraphics* graphics, GpPath* path, GpCombineMode mode)
{
    if (!path)
        return GpStatus::InvalidParameter;
    return CombineClip(graphics, path->ToPainterPath(), false, mode);
}

GpStatus GdipResetClip(GpGraphics* graphics)
{
    if (GpStatus s = Usable(graphics); s != GpStatus::Ok)
        return s;
    graphics->clip.reset();
    return GpStatus::Ok;
}

GpStatus GdipGetClip(GpGraphics* graphics, GpRegion* region)
{
    if (!region)
        return GpStatus::InvalidParameter;
    if (GpStatus s = Usable(graphics); s != GpStatus::Ok)
        return s;
    // An unclipped surface is reported through the infinite flag, and the region's old path is
    // dropped.
    if (!graphics->clip) {
        region->infinite = true;
        region->path = QPainterPath();
        return GpStatus::Ok;
    }
    // The clip goes back from device to world coordinates, so GdipSetClipRegion under the same
    // transform restores it: at a world scale of 2, a device span of 0 to 20 is returned as 0 to
    // 10. Without an inverse the device path is handed out as it stands.
    bool invertible = false;
    const QTransform back = graphics->world.inverted(&invertible);
    region->infinite = false;
    region->path = invertible ? back.map(*graphics->clip) : *graphics->clip;
    return GpStatus::Ok;
}

} // namespace plat
