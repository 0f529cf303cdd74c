#pragma once
// The GDI+ wrapper family's base: the enumerations and records of the drawing interface under
// the names the controls use, the wrapper base class whose objects live in GDI+'s own memory,
// and the process-wide start-up and shut-down of GDI+.

#include "platform/gdiplus/Gdiplus.h"

#include <array>
#include <cstddef>

using Status = plat::GpStatus;
using FillMode = plat::GpFillMode;
using Unit_ = plat::GpUnit;
using HatchStyle = plat::GpHatchStyle;
using DashStyle = plat::GpDashStyle;
using WrapMode = plat::GpWrapMode;
using LinearGradientMode = plat::GpLinearGradientMode;
using CombineMode = plat::GpCombineMode;
using MatrixOrder = plat::GpMatrixOrder;
using TextRenderingHint = plat::GpTextRenderingHint;
using StringAlignment = plat::GpStringAlignment;
using StringTrimming = plat::GpStringTrimming;
using HotkeyPrefix = plat::GpHotkeyPrefix;
using FlushIntention = plat::GpFlushIntention;
using RotateFlipType = plat::GpRotateFlipType;
using ColorAdjustType = plat::GpColorAdjustType;
using ColorMatrixFlags = plat::GpColorMatrixFlags;
using ColorChannelFlags = plat::GpColorChannelFlags;
using ColorMatrix = plat::GpColorMatrix;
using ColorMap = plat::GpColorMap;
using ColorPalette = plat::GpColorPalette;
using EncoderParameters = plat::GpEncoderParameters;
using ImageAbort = plat::GpImageAbort;
using ARGB = plat::ARGB;
using TGPPoint = plat::GpPoint;
using TGPPointF = plat::GpPointF;
using TGPRect = plat::GpRect;
using TGPRectF = plat::GpRectF;
using TGUID = plat::GUID;
using TMatrixArray = std::array<float, 6>; // m11, m12, m21, m22, dx, dy

// How a control renders its text: GDI, or GDI+ with ClearType grid fitting or anti-aliasing.
enum class TAntiAlias { aaNone, aaClearType, aaAntiAlias };

// Every wrapper object is allocated from GDI+'s own memory; the first allocation starts GDI+
// when the unit's start-up has not run yet.
class TGdiplusBase {
public:
    virtual ~TGdiplusBase() = default;
    static void* operator new(std::size_t size);
    static void operator delete(void* ptr) noexcept;

protected:
    TGdiplusBase() = default;
    TGdiplusBase(const TGdiplusBase&) = delete;
    TGdiplusBase& operator=(const TGdiplusBase&) = delete;
};

// Process-wide GDI+ start-up (run once, also by the unit's initialisation) and shut-down.
void GdiplusUnitStartup();
void GdiplusUnitShutdown();
bool GdiplusUnitStarted();
