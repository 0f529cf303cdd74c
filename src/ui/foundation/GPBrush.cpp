/*
 * Wraps native GDI+ brushes in classes that own them. A derived constructor creates the native
 * brush and stores the outcome in lastResult, since it has no return value; the base destructor
 * deletes the brush. The methods forward to the flat GDI+ functions and pass each status through
 * SetStatus, which remembers failures until GetLastStatus reads them. After construction, callers
 * should therefore ask GetLastStatus before relying on the brush.
 */
#include "ui/foundation/GPBrush.h"

#include "ui/foundation/GPGraphicsPath.h"
#include "ui/foundation/GPImage.h"
#include "ui/foundation/GPImageAttributes.h"

#include <utility>

using namespace plat;

// A plain brush has no native object behind it, hence NotImplemented; the derived classes start
// from Ok instead.
TGPBrush::TGPBrush()
    : lastResult(Status::NotImplemented)
{
}

// Takes over a brush that already exists: the destructor deletes it, so the caller must not delete
// it or hand it to a second wrapper.
TGPBrush::TGPBrush(GpBrush* native, Status status)
    : nativeBrush(native)
    , lastResult(status)
{
}

TGPBrush::~TGPBrush()
{
    GdipDeleteBrush(nativeBrush);
}

// Keeps the last failure and ignores successes, so a run of calls can be checked once at the end:
// after Ok, InvalidParameter, Ok the stored status is InvalidParameter. The return value is this
// call's own status.
Status TGPBrush::SetStatus(Status status)
{
    if (status != Status::Ok)
        lastResult = status;
    return status;
}

// Reading clears the stored status, so a second call in a row returns Ok.
Status TGPBrush::GetLastStatus()
{
    return std::exchange(lastResult, Status::Ok);
}

TGPSolidBrush::TGPSolidBrush(ARGB color)
    : TGPBrush(Status::Ok)
{
    lastResult = GdipCreateSolidFill(color, &nativeBrush);
}

// Creates no native brush, although the status starts as Ok; the other default constructors below
// do the same.
TGPSolidBrush::TGPSolidBrush()
    : TGPBrush(Status::Ok)
{
}

Status TGPSolidBrush::GetColor(ARGB& color)
{
    return SetStatus(GdipGetSolidFillColor(nativeBrush, &color));
}

Status TGPSolidBrush::SetColor(ARGB color)
{
    return SetStatus(GdipSetSolidFillColor(nativeBrush, color));
}

TGPHatchBrush::TGPHatchBrush(HatchStyle hatchStyle, ARGB foreColor, ARGB backColor)
    : TGPBrush(Status::Ok)
{
    lastResult = GdipCreateHatchBrush(hatchStyle, foreColor, backColor, &nativeBrush);
}

TGPHatchBrush::TGPHatchBrush()
    : TGPBrush(Status::Ok)
{
}

HatchStyle TGPHatchBrush::GetHatchStyle()
{
    // Also the answer when the call fails. As horizontal is a real style too, only GetLastStatus
    // tells the two apart.
    HatchStyle style = HatchStyle::HatchStyleHorizontal;
    SetStatus(GdipGetHatchStyle(nativeBrush, &style));
    return style;
}

Status TGPHatchBrush::GetForegroundColor(ARGB& color)
{
    return SetStatus(GdipGetHatchForegroundColor(nativeBrush, &color));
}

Status TGPHatchBrush::GetBackgroundColor(ARGB& color)
{
    return SetStatus(GdipGetHatchBackgroundColor(nativeBrush, &color));
}

// The colours run from color1 at point1 to color2 at point2. Tile wrapping, used by all the
// constructors of this class that create a brush, repeats the gradient beyond that stretch.
TGPLinearGradientBrush::TGPLinearGradientBrush(
    const TGPPointF& point1, const TGPPointF& point2, ARGB color1, ARGB color2)
    : TGPBrush(Status::Ok)
{
    lastResult = GdipCreateLineBrush(&point1, &point2, color1, color2, WrapMode::WrapModeTile, &nativeBrush);
}

TGPLinearGradientBrush::TGPLinearGradientBrush(
    const TGPPoint& point1, const TGPPoint& point2, ARGB color1, ARGB color2)
    : TGPBrush(Status::Ok)
{
    lastResult = GdipCreateLineBrushI(&point1, &point2, color1, color2, WrapMode::WrapModeTile, &nativeBrush);
}

TGPLinearGradientBrush::TGPLinearGradientBrush(
    const TGPRectF& rect, ARGB color1, ARGB color2, LinearGradientMode mode)
    : TGPBrush(Status::Ok)
{
    lastResult
        = GdipCreateLineBrushFromRect(&rect, color1, color2, mode, WrapMode::WrapModeTile, &nativeBrush);
}

TGPLinearGradientBrush::TGPLinearGradientBrush(
    const TGPRect& rect, ARGB color1, ARGB color2, LinearGradientMode mode)
    : TGPBrush(Status::Ok)
{
    lastResult
        = GdipCreateLineBrushFromRectI(&rect, color1, color2, mode, WrapMode::WrapModeTile, &nativeBrush);
}

TGPLinearGradientBrush::TGPLinearGradientBrush(
    const TGPRectF& rect, ARGB color1, ARGB color2, float angle, bool isAngleScalable)
    : TGPBrush(Status::Ok)
{
    // GDI+ takes a BOOL here, an integer in which any value but 0 means true; -1 serves as true
    // throughout these wrappers.
    lastResult = GdipCreateLineBrushFromRectWithAngle(
        &rect, color1, color2, angle, isAngleScalable ? -1 : 0, WrapMode::WrapModeTile, &nativeBrush);
}

TGPLinearGradientBrush::TGPLinearGradientBrush(
    const TGPRect& rect, ARGB color1, ARGB color2, float angle, bool isAngleScalable)
    : TGPBrush(Status::Ok)
{
    lastResult = GdipCreateLineBrushFromRectWithAngleI(
        &rect, color1, color2, angle, isAngleScalable ? -1 : 0, WrapMode::WrapModeTile, &nativeBrush);
}

TGPLinearGradientBrush::TGPLinearGradientBrush()
    : TGPBrush(Status::Ok)
{
}

Status TGPLinearGradientBrush::SetGammaCorrection(bool useGammaCorrection)
{
    return SetStatus(GdipSetLineGammaCorrection(nativeBrush, useGammaCorrection ? -1 : 0));
}

// Both arrays must hold count entries, since GDI+ reads a colour and its position in pairs. A
// count of 0 or less is refused before GDI+ is called, and the refusal is remembered like any
// other failure.
Status TGPLinearGradientBrush::SetInterpolationColors(
    const ARGB* presetColors, const float* blendPositions, int count)
{
    if (count <= 0)
        return SetStatus(Status::InvalidParameter);
    return SetStatus(GdipSetLinePresetBlend(nativeBrush, presetColors, blendPositions, count));
}

TGPPathGradientBrush::TGPPathGradientBrush(const TGPGraphicsPath* path)
    : TGPBrush(Status::Ok)
{
    // A null path is handed on as a null native path, so the outcome shows in lastResult and
    // nothing is dereferenced here.
    lastResult = GdipCreatePathGradientFromPath(path ? path->Native() : nullptr, &nativeBrush);
}

Status TGPPathGradientBrush::GetCenterColor(ARGB& color)
{
    SetStatus(GdipGetPathGradientCenterColor(nativeBrush, &color));
    // This is the stored status, not just this call's: an earlier failure that nobody has read is
    // returned even when the colour was fetched. SetCenterColor does the same.
    return lastResult;
}

Status TGPPathGradientBrush::SetCenterColor(ARGB color)
{
    SetStatus(GdipSetPathGradientCenterColor(nativeBrush, color));
    return lastResult;
}

int TGPPathGradientBrush::GetPointCount()
{
    // Stays 0 if GDI+ fails without writing it, which SetSurroundColors then refuses as a path
    // without points.
    int count = 0;
    SetStatus(GdipGetPathGradientPointCount(nativeBrush, &count));
    return count;
}

// On entry count is the room in colors, on success the number of colours the brush has. With 4
// colours, a count of 10 comes back as 4, while a count of 3 gives InsufficientBuffer and stays 3.
Status TGPPathGradientBrush::GetSurroundColors(ARGB* colors, int& count)
{
    if (!colors)
        return SetStatus(Status::InvalidParameter);
    int n = 0;
    SetStatus(GdipGetPathGradientSurroundColorCount(nativeBrush, &n));
    // Tests the stored status, so an unread failure from an earlier call also stops here, before
    // any colour is read.
    if (lastResult != Status::Ok)
        return lastResult;
    if (count < n || n <= 0)
        return SetStatus(Status::InsufficientBuffer);
    // GDI+ may write to the count it is given; a local keeps the caller's value intact on failure.
    int room = count;
    SetStatus(GdipGetPathGradientSurroundColorsWithCount(nativeBrush, colors, &room));
    if (lastResult == Status::Ok)
        count = n;
    return lastResult;
}

// There can be at most one colour for each point of the path: with 4 points a count of 5 is
// InvalidParameter. On success count receives the number GDI+ reports as used; on failure it keeps
// the caller's value.
Status TGPPathGradientBrush::SetSurroundColors(const ARGB* colors, int& count)
{
    const int points = GetPointCount();
    if (!colors || count > points || points <= 0)
        return SetStatus(Status::InvalidParameter);
    int used = count;
    SetStatus(GdipSetPathGradientSurroundColorsWithCount(nativeBrush, colors, &used));
    if (lastResult == Status::Ok)
        count = used;
    return lastResult;
}

Status TGPPathGradientBrush::GetCenterPoint(TGPPointF& point)
{
    return SetStatus(GdipGetPathGradientCenterPoint(nativeBrush, &point));
}

Status TGPPathGradientBrush::GetCenterPoint(TGPPoint& point)
{
    return SetStatus(GdipGetPathGradientCenterPointI(nativeBrush, &point));
}

Status TGPPathGradientBrush::SetCenterPoint(const TGPPointF& point)
{
    const TGPPointF copy = point;
    return SetStatus(GdipSetPathGradientCenterPoint(nativeBrush, &copy));
}

Status TGPPathGradientBrush::SetCenterPoint(const TGPPoint& point)
{
    const TGPPoint copy = point;
    return SetStatus(GdipSetPathGradientCenterPointI(nativeBrush, &copy));
}

Status TGPPathGradientBrush::SetWrapMode(WrapMode wrapMode)
{
    return SetStatus(GdipSetPathGradientWrapMode(nativeBrush, wrapMode));
}

Status TGPPathGradientBrush::SetGammaCorrection(bool useGammaCorrection)
{
    return SetStatus(GdipSetPathGradientGammaCorrection(nativeBrush, useGammaCorrection ? -1 : 0));
}

Status TGPPathGradientBrush::SetInterpolationColors(
    const ARGB* presetColors, const float* blendPositions, int count)
{
    // Null colours are refused here along with an empty count, before GDI+ sees either.
    if (count <= 0 || !presetColors)
        return SetStatus(Status::InvalidParameter);
    return SetStatus(GdipSetPathGradientPresetBlend(nativeBrush, presetColors, blendPositions, count));
}

namespace {

// Lets the texture constructors accept a null image: GDI+ receives null and its answer lands in
// lastResult.
GpImage* ImageOf(TGPImage* image)
{
    return image ? image->Native() : nullptr;
}

} // namespace

TGPTextureBrush::TGPTextureBrush(TGPImage* image, WrapMode wrapMode)
    : TGPBrush(Status::Ok)
{
    lastResult = GdipCreateTexture(ImageOf(image), wrapMode, &nativeBrush);
}

TGPTextureBrush::TGPTextureBrush(TGPImage* image, WrapMode wrapMode, const TGPRectF& r)
    : TGPTextureBrush(image, wrapMode, r.X, r.Y, r.Width, r.Height)
{
}

// Despite the dst names, the rectangle selects the part of the image that becomes the tile; it
// does not place the tile on the drawing surface.
TGPTextureBrush::TGPTextureBrush(
    TGPImage* image, WrapMode wrapMode, float dstX, float dstY, float dstWidth, float dstHeight)
    : TGPBrush(Status::Ok)
{
    lastResult = GdipCreateTexture2(ImageOf(image), wrapMode, dstX, dstY, dstWidth, dstHeight, &nativeBrush);
}

// Whole-number coordinates select the overload that calls GdipCreateTexture2I; the floating-point
// rectangle above leads to GdipCreateTexture2.
TGPTextureBrush::TGPTextureBrush(TGPImage* image, WrapMode wrapMode, const TGPRect& r)
    : TGPTextureBrush(image, wrapMode, r.X, r.Y, r.Width, r.Height)
{
}

TGPTextureBrush::TGPTextureBrush(
    TGPImage* image, WrapMode wrapMode, int dstX, int dstY, int dstWidth, int dstHeight)
    : TGPBrush(Status::Ok)
{
    lastResult = GdipCreateTexture2I(ImageOf(image), wrapMode, dstX, dstY, dstWidth, dstHeight, &nativeBrush);
}

// No wrap mode is passed in this form; SetWrapMode can choose one afterwards. Null attributes are
// allowed and passed on as null.
TGPTextureBrush::TGPTextureBrush(TGPImage* image, const TGPRectF& r, TGPImageAttributes* imageAttributes)
    : TGPBrush(Status::Ok)
{
    lastResult = GdipCreateTextureIA(ImageOf(image), imageAttributes ? imageAttributes->Native() : nullptr,
        r.X, r.Y, r.Width, r.Height, &nativeBrush);
}

TGPTextureBrush::TGPTextureBrush(TGPImage* image, const TGPRect& r, TGPImageAttributes* imageAttributes)
    : TGPBrush(Status::Ok)
{
    lastResult = GdipCreateTextureIAI(ImageOf(image), imageAttributes ? imageAttributes->Native() : nullptr,
        r.X, r.Y, r.Width, r.Height, &nativeBrush);
}

TGPTextureBrush::TGPTextureBrush()
    : TGPBrush(Status::Ok)
{
}

Status TGPTextureBrush::ResetTransform()
{
    return SetStatus(GdipResetTextureTransform(nativeBrush));
}

// The transform calls add up until ResetTransform, and order says on which side the new step goes.
// After a translation by 10, scaling by 2 with append moves the origin to 20, with prepend it
// stays at 10.
Status TGPTextureBrush::TranslateTransform(float dx, float dy, MatrixOrder order)
{
    return SetStatus(GdipTranslateTextureTransform(nativeBrush, dx, dy, order));
}

Status TGPTextureBrush::ScaleTransform(float sx, float sy, MatrixOrder order)
{
    return SetStatus(GdipScaleTextureTransform(nativeBrush, sx, sy, order));
}

// The angle is in degrees.
Status TGPTextureBrush::RotateTransform(float angle, MatrixOrder order)
{
    return SetStatus(GdipRotateTextureTransform(nativeBrush, angle, order));
}

Status TGPTextureBrush::SetWrapMode(WrapMode wrapMode)
{
    return SetStatus(GdipSetTextureWrapMode(nativeBrush, wrapMode));
}

WrapMode TGPTextureBrush::GetWrapMode()
{
    // Tile is also what a failed call returns, so check GetLastStatus where the difference
    // matters.
    WrapMode mode = WrapMode::WrapModeTile;
    SetStatus(GdipGetTextureWrapMode(nativeBrush, &mode));
    return mode;
}

// GDI+ hands out a new image object, which the returned wrapper takes. The pointer itself is never
// null; on failure the wrapper carries the failing status. As lastResult is passed, an older
// unread failure of the brush shows up in the wrapper too.
std::unique_ptr<TGPImage> TGPTextureBrush::GetImage()
{
    GpImage* image = nullptr;
    SetStatus(GdipGetTextureImage(nativeBrush, &image));
    return std::make_unique<TGPImage>(image, lastResult);
}
