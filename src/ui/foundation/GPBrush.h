/*
 * Wraps native GDI+ brushes so that drawing code can take a TGPBrush pointer and ask Native() for
 * the handle, whatever kind of brush it is. The handle and the last status live in the base class;
 * the derived classes add their ways of creating a brush and the properties that fit its kind. A
 * constructor cannot return a status, so a caller who needs to know whether creation worked asks
 * GetLastStatus() afterwards.
 */
#pragma once
// The GDI+ brush wrappers: solid, hatch, linear gradient, path gradient and texture brushes.
// A bare constructor makes no brush (status Ok); the base class's bare constructor stands for a
// brush of a kind it cannot show (status NotImplemented).

#include "ui/foundation/GdiplusBase.h"

#include <memory>

class TGPGraphicsPath;
// A forward declaration is enough for the pointers here, but GetImage returns a unique_ptr to this
// type. Code that receives that result must include the full class, because unique_ptr cannot
// delete an incomplete type.
class TGPImage;
class TGPImageAttributes;

class TGPBrush : public TGdiplusBase {
public:
    TGPBrush(); // status NotImplemented
    TGPBrush(plat::GpBrush* nativeBrush, Status status); // adopts
    ~TGPBrush() override;

    Status GetLastStatus();
    // Lends the handle: the wrapper still owns it, so callers must not delete it or keep it longer
    // than the wrapper. It is null while no brush has been made or handed over.
    plat::GpBrush* Native() const { return nativeBrush; }
    // Hands a brush made elsewhere to this wrapper (which then frees it).
    void SetNativeBrush(plat::GpBrush* brush) { nativeBrush = brush; }

protected:
    // For derived classes that set their own starting status instead of the NotImplemented of the
    // bare constructor; nativeBrush stays null until they fill it.
    explicit TGPBrush(Status status)
        : lastResult(status)
    {
    }
    Status SetStatus(Status status);
    plat::GpBrush* nativeBrush = nullptr;
    Status lastResult = Status::Ok;
};

class TGPSolidBrush : public TGPBrush {
public:
    explicit TGPSolidBrush(ARGB color);
    TGPSolidBrush();
    Status GetColor(ARGB& color);
    Status SetColor(ARGB color);
};

class TGPHatchBrush : public TGPBrush {
public:
    // Colours carry alpha in the top byte, so the default background 0xFF000000 is opaque black,
    // not transparent.
    TGPHatchBrush(HatchStyle hatchStyle, ARGB foreColor, ARGB backColor = 0xFF000000);
    TGPHatchBrush();
    HatchStyle GetHatchStyle();
    Status GetForegroundColor(ARGB& color);
    Status GetBackgroundColor(ARGB& color);
};

class TGPLinearGradientBrush : public TGPBrush {
public:
    TGPLinearGradientBrush(const TGPPointF& point1, const TGPPointF& point2, ARGB color1, ARGB color2);
    TGPLinearGradientBrush(const TGPPoint& point1, const TGPPoint& point2, ARGB color1, ARGB color2);
    TGPLinearGradientBrush(const TGPRectF& rect, ARGB color1, ARGB color2, LinearGradientMode mode);
    TGPLinearGradientBrush(const TGPRect& rect, ARGB color1, ARGB color2, LinearGradientMode mode);
    TGPLinearGradientBrush(
        const TGPRectF& rect, ARGB color1, ARGB color2, float angle, bool isAngleScalable = false);
    TGPLinearGradientBrush(
        const TGPRect& rect, ARGB color1, ARGB color2, float angle, bool isAngleScalable = false);
    TGPLinearGradientBrush();
    Status SetGammaCorrection(bool useGammaCorrection);
    // The two arrays run in parallel, count entries each. GDI+ expects the positions to rise from
    // 0 to 1, for example 0, 0.5, 1 for three colours.
    Status SetInterpolationColors(const ARGB* presetColors, const float* blendPositions, int count);

private:
    friend class TGPPen;
    // Private, but open to TGPPen as a friend: it yields a wrapper with a chosen status and no
    // handle, which SetNativeBrush can then supply.
    explicit TGPLinearGradientBrush(Status status)
        : TGPBrush(status)
    {
    }
};

class TGPPathGradientBrush : public TGPBrush {
public:
    explicit TGPPathGradientBrush(const TGPGraphicsPath* path);
    Status GetCenterColor(ARGB& color);
    Status SetCenterColor(ARGB color);
    int GetPointCount();
    Status GetSurroundColors(ARGB* colors, int& count);
    // count is a non-const reference, so its value may differ after the call; keep a copy if the
    // original number is still needed.
    Status SetSurroundColors(const ARGB* colors, int& count);
    Status GetCenterPoint(TGPPointF& point);
    Status GetCenterPoint(TGPPoint& point);
    Status SetCenterPoint(const TGPPointF& point);
    Status SetCenterPoint(const TGPPoint& point);
    Status SetWrapMode(WrapMode wrapMode);
    Status SetGammaCorrection(bool useGammaCorrection);
    Status SetInterpolationColors(const ARGB* presetColors, const float* blendPositions, int count);
};

class TGPTextureBrush : public TGPBrush {
public:
    TGPTextureBrush(TGPImage* image, WrapMode wrapMode = WrapMode::WrapModeTile);
    TGPTextureBrush(TGPImage* image, WrapMode wrapMode, const TGPRectF& dstRect);
    TGPTextureBrush(
        TGPImage* image, WrapMode wrapMode, float dstX, float dstY, float dstWidth, float dstHeight);
    TGPTextureBrush(TGPImage* image, WrapMode wrapMode, const TGPRect& dstRect);
    TGPTextureBrush(TGPImage* image, WrapMode wrapMode, int dstX, int dstY, int dstWidth, int dstHeight);
    TGPTextureBrush(TGPImage* image, const TGPRectF& dstRect, TGPImageAttributes* imageAttributes = nullptr);
    TGPTextureBrush(TGPImage* image, const TGPRect& dstRect, TGPImageAttributes* imageAttributes = nullptr);
    TGPTextureBrush();
    Status ResetTransform();
    // Prepending applies the new step before the existing ones: after ScaleTransform(2, 2),
    // TranslateTransform(10, 0) shifts the texture by 20, while appending would shift it by 10.
    Status TranslateTransform(float dx, float dy, MatrixOrder order = MatrixOrder::MatrixOrderPrepend);
    Status ScaleTransform(float sx, float sy, MatrixOrder order = MatrixOrder::MatrixOrderPrepend);
    Status RotateTransform(float angle, MatrixOrder order = MatrixOrder::MatrixOrderPrepend);
    Status SetWrapMode(WrapMode wrapMode);
    WrapMode GetWrapMode();
    // A new image owned by the caller.
    std::unique_ptr<TGPImage> GetImage();
};
