#pragma once
// TGPPen: a GDI+ pen of a colour or a brush, its width in world units.

#include "ui/foundation/GdiplusBase.h"

#include <memory>

class TGPBrush;

class TGPPen : public TGdiplusBase {
public:
    TGPPen(ARGB color, float width = 1.0f);
    TGPPen(const TGPBrush* brush, float width = 1.0f);
    ~TGPPen() override;

    Status SetBrush(const TGPBrush* brush);
    // A new brush owned by the caller, of the kind the pen fills with (null for an unknown kind).
    std::unique_ptr<TGPBrush> GetBrush();
    DashStyle GetDashStyle();
    Status SetDashStyle(DashStyle dashStyle);
    Status SetEndCap(int endCap);
    int GetPenType();
    Status GetLastStatus();

    plat::GpPen* Native() const { return nativePen; }

protected:
    Status SetStatus(Status status);
    plat::GpPen* nativePen = nullptr;
    Status lastResult = Status::Ok;
};
