// Pens: a brush, a width in world units, a dash style and line caps.
#include "platform/gdiplus/GpObjects.h"

namespace plat {

namespace {

// Implements the GDI+ pen calls over a GpPen that owns its brush. The create calls need the layer
// started and hand the caller a pen to release with GdipDeletePen. The other calls check their
// pointers first and then read or write one field, so a refused call leaves the pen as it was.
constexpr GpStatus kOk = GpStatus::Ok;
constexpr GpStatus kBad = GpStatus::InvalidParameter;

// Caps form two separate ranges, plain caps and anchors. With GDI+'s values 3 passes, 4 to 15 are
// refused and 16 to 20 pass.
bool ValidCap(int cap)
{
    return (cap >= gdip::LineCapFlat && cap <= gdip::LineCapTriangle)
        || (cap >= gdip::LineCapNoAnchor && cap <= gdip::LineCapArrowAnchor);
}

} // namespace

GpStatus GdipCreatePen1(ARGB color, REAL width, GpUnit unit, GpPen** pen)
{
    if (!pen)
        return kBad;
    *pen = nullptr;
    if (!GdiplusStarted())
        return GpStatus::GdiplusNotInitialized;
    // A width of 0 is accepted; only negative widths and UnitDisplay are refused, with *pen
    // already null.
    if (width < 0 || unit == GpUnit::UnitDisplay)
        return kBad;
    auto solid = std::make_unique<GpSolidFill>();
    solid->color = color;
    *pen = new GpPen { std::move(solid), width, unit };
    return kOk;
}

// Clones the brush, so the caller keeps its own and may change or delete it without touching the
// pen.
GpStatus GdipCreatePen2(GpBrush* brush, REAL width, GpUnit unit, GpPen** pen)
{
    if (!pen)
        return kBad;
    *pen = nullptr;
    if (!GdiplusStarted())
        return GpStatus::GdiplusNotInitialized;
    if (!brush || width < 0 || unit == GpUnit::UnitDisplay)
        return kBad;
    *pen = new GpPen { brush->Clone(), width, unit };
    return kOk;
}

GpStatus GdipDeletePen(GpPen* pen)
{
    if (!pen)
        return kBad;
    delete pen;
    return kOk;
}

GpStatus GdipGetPenWidth(GpPen* pen, REAL* width)
{
    if (!pen || !width)
        return kBad;
    *width = pen->width;
    return kOk;
}

GpStatus GdipGetPenColor(GpPen* pen, ARGB* color)
{
    if (!pen || !color)
        return kBad;
    // Only a solid brush has one colour; for other brushes the result is WrongState and *color is
    // not written.
    const auto* solid = dynamic_cast<const GpSolidFill*>(pen->brush.get());
    if (!solid)
        return GpStatus::WrongState;
    *color = solid->color;
    return kOk;
}

GpStatus GdipSetPenBrushFill(GpPen* pen, GpBrush* brush)
{
    if (!pen || !brush)
        return kBad;
    pen->brush = brush->Clone();
    return kOk;
}

// Hands out a fresh clone that the caller owns; changing it does not affect the pen.
GpStatus GdipGetPenBrushFill(GpPen* pen, GpBrush** brush)
{
    if (!pen || !brush)
        return kBad;
    *brush = pen->brush->Clone().release();
    return kOk;
}

GpStatus GdipGetPenFillType(GpPen* pen, int* type)
{
    if (!pen || !type)
        return kBad;
    *type = pen->brush->type;
    return kOk;
}

GpStatus GdipGetPenDashStyle(GpPen* pen, GpDashStyle* style)
{
    if (!pen || !style)
        return kBad;
    *style = pen->dashStyle;
    return kOk;
}

GpStatus GdipSetPenDashStyle(GpPen* pen, GpDashStyle style)
{
    if (!pen)
        return kBad;
    const int s = static_cast<int>(style);
    // The enum may arrive holding any integer, so its range is checked before it is stored.
    if (s < 0 || s > static_cast<int>(GpDashStyle::DashStyleCustom))
        return kBad;
    pen->dashStyle = style;
    return kOk;
}

GpStatus GdipSetPenStartCap(GpPen* pen, int cap)
{
    if (!pen || !ValidCap(cap))
        return kBad;
    pen->startCap = cap;
    return kOk;
}

GpStatus GdipSetPenEndCap(GpPen* pen, int cap)
{
    if (!pen || !ValidCap(cap))
        return kBad;
    pen->endCap = cap;
    return kOk;
}

GpStatus GdipGetPenEndCap(GpPen* pen, int* cap)
{
    if (!pen || !cap)
        return kBad;
    *cap = pen->endCap;
    return kOk;
}

} // namespace plat
