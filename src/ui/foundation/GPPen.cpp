/*
 * Owns a GDI+ pen and forwards its settings to the flat functions, with the same kept-error scheme
 * as the matrix wrapper. GetBrush is the one method with real logic: it asks GetPenType which
 * wrapper class fits, then attaches the native brush to it.
 */
#include "ui/foundation/GPPen.h"

#include "ui/foundation/GPBrush.h"

#include <utility>

using namespace plat;

TGPPen::TGPPen(ARGB color, float width)
{
    lastResult = GdipCreatePen1(color, width, Unit_::UnitWorld, &nativePen);
}

TGPPen::TGPPen(const TGPBrush* brush, float width)
{
    // A null brush reaches GDI+ as null, and the result of creation lands in lastResult.
    lastResult = GdipCreatePen2(brush ? brush->Native() : nullptr, width, Unit_::UnitWorld, &nativePen);
}

TGPPen::~TGPPen()
{
    GdipDeletePen(nativePen);
}

Status TGPPen::SetStatus(Status status)
{
    if (status != Status::Ok)
        lastResult = status;
    return status;
}

Status TGPPen::SetBrush(const TGPBrush* brush)
{
    return SetStatus(GdipSetPenBrushFill(nativePen, brush ? brush->Native() : nullptr));
}

// The wrapper class is chosen before the native brush is fetched, as the class must match its
// kind. A path gradient gets the plain TGPBrush.
std::unique_ptr<TGPBrush> TGPPen::GetBrush()
{
    std::unique_ptr<TGPBrush> brush;
    switch (GetPenType()) {
    case gdip::PenTypeSolidColor:
        brush = std::make_unique<TGPSolidBrush>();
        break;
    case gdip::PenTypeHatchFill:
        brush = std::make_unique<TGPHatchBrush>();
        break;
    case gdip::PenTypeTextureFill:
        brush = std::make_unique<TGPTextureBrush>();
        break;
    case gdip::PenTypePathGradient:
        brush = std::make_unique<TGPBrush>();
        break;
    case gdip::PenTypeLinearGradient:
        // Made by the base class's bare constructor, so its status says NotImplemented.
        brush.reset(new TGPLinearGradientBrush(Status::NotImplemented));
        break;
    default:
        // GetPenType answers PenTypeUnknown when its query fails, so that case ends here too, with
        // the error kept.
        return nullptr;
    }
    GpBrush* native = nullptr;
    SetStatus(GdipGetPenBrushFill(nativePen, &native));
    // Runs even if the fetch failed, so the caller can get a brush that wraps null; GetLastStatus
    // on the pen tells the difference.
    brush->SetNativeBrush(native);
    return brush;
}

DashStyle TGPPen::GetDashStyle()
{
    // The starting value is what the caller gets if the call fails without writing a style.
    DashStyle style = DashStyle::DashStyleSolid;
    SetStatus(GdipGetPenDashStyle(nativePen, &style));
    return style;
}

Status TGPPen::SetDashStyle(DashStyle dashStyle)
{
    return SetStatus(GdipSetPenDashStyle(nativePen, dashStyle));
}

Status TGPPen::SetEndCap(int endCap)
{
    return SetStatus(GdipSetPenEndCap(nativePen, endCap));
}

int TGPPen::GetPenType()
{
    int type = gdip::PenTypeUnknown;
    SetStatus(GdipGetPenFillType(nativePen, &type));
    return type;
}

Status TGPPen::GetLastStatus()
{
    // Hands over the kept error and clears it in one step.
    return std::exchange(lastResult, Status::Ok);
}
