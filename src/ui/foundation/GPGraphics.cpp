/*
 * Draws, measures and clips through one native GDI+ graphics object. Wrapper arguments are turned
 * into native handles, the flat GDI+ function is called, and its result goes through SetStatus,
 * which remembers failures until GetLastStatus is read. Many overloads merely unpack a rectangle
 * or point and call a sibling. At the end stand helpers that work from a TFont: they build a
 * temporary GDI+ font through MakeFont, then measure or draw with it.
 */
#include "ui/foundation/GPGraphics.h"

#include "platform/classes/SysUtils.h"
#include "ui/foundation/GPBrush.h"
#include "ui/foundation/GPColor.h"
#include "ui/foundation/GPFont.h"
#include "ui/foundation/GPGraphicsPath.h"
#include "ui/foundation/GPImage.h"
#include "ui/foundation/GPImageAttributes.h"
#include "ui/foundation/GPMatrix.h"
#include "ui/foundation/GPPen.h"
#include "ui/foundation/GPStringFormat.h"

#include <utility>

using namespace plat;

namespace {

// A null wrapper becomes a null handle, so the decision about a missing object is left to GDI+ and
// comes back as a status. The helpers below do the same for their types.
GpPen* PenOf(const TGPPen* pen)
{
    return pen ? pen->Native() : nullptr;
}

GpBrush* BrushOf(const TGPBrush* brush)
{
    return brush ? brush->Native() : nullptr;
}

const GpFont* FontOf(const TGPFont* font)
{
    return font ? font->Native() : nullptr;
}

// Null is an ordinary value here: GDI+ then uses its default text layout, which the overloads
// without a format rely on.
const GpStringFormat* FormatOf(const TGPStringFormat* format)
{
    return format ? format->Native() : nullptr;
}

GpImage* ImageOf(TGPImage* image)
{
    return image ? image->Native() : nullptr;
}

} // namespace

TGPGraphics::TGPGraphics(HDC hdc)
{
    lastResult = GdipCreateFromHDC(hdc, &nativeGraphics);
}

// Drawing goes into the image itself, so the image must stay alive as long as this object.
TGPGraphics::TGPGraphics(TGPImage* image)
{
    if (image)
        lastResult = GdipGetImageGraphicsContext(image->Native(), &nativeGraphics);
}

TGPGraphics::~TGPGraphics()
{
    GdipDeleteGraphics(nativeGraphics);
}

// The pointer returned is never null, even when the native object could not be made; check
// GetLastStatus() on the result.
std::unique_ptr<TGPGraphics> TGPGraphics::FromImage(TGPImage* image)
{
    return std::make_unique<TGPGraphics>(image);
}

// Stores failures but lets success pass without a trace, so an early error survives later good
// calls. If DrawLine fails and FillPath then succeeds, GetLastStatus still gives the DrawLine
// error; of two failures the later one is kept.
Status TGPGraphics::SetStatus(Status status)
{
    if (status != Status::Ok)
        lastResult = status;
    return status;
}

void TGPGraphics::Flush(FlushIntention intention)
{
    GdipFlush(nativeGraphics, intention);
}

Status TGPGraphics::Clear(ARGB color)
{
    return SetStatus(GdipGraphicsClear(nativeGraphics, color));
}

// Until the handle is given back through ReleaseHDC, GDI+ refuses other calls on this graphics as
// busy, so keep the stretch between the two short and free of drawing through this object. A null
// result means failure.
HDC TGPGraphics::GetHDC()
{
    HDC hdc = nullptr;
    SetStatus(GdipGetDC(nativeGraphics, &hdc));
    return hdc;
}

void TGPGraphics::ReleaseHDC(HDC hdc)
{
    SetStatus(GdipReleaseDC(nativeGraphics, hdc));
}

Status TGPGraphics::SetCompositingQuality(int compositingQuality)
{
    return SetStatus(GdipSetCompositingQuality(nativeGraphics, compositingQuality));
}

int TGPGraphics::GetCompositingQuality()
{
    // Preset to the invalid value so that the variable holds something defined if the call fails
    // without writing to it.
    int quality = gdip::CompositingQualityInvalid;
    SetStatus(GdipGetCompositingQuality(nativeGraphics, &quality));
    return quality;
}

Status TGPGraphics::SetTextRenderingHint(TextRenderingHint newMode)
{
    return SetStatus(GdipSetTextRenderingHint(nativeGraphics, newMode));
}

TextRenderingHint TGPGraphics::GetTextRenderingHint()
{
    // The starting value is also a genuine hint, so the return value alone does not tell a failed
    // query from a real answer; the status does.
    TextRenderingHint hint = TextRenderingHint::TextRenderingHintSystemDefault;
    SetStatus(GdipGetTextRenderingHint(nativeGraphics, &hint));
    return hint;
}

Status TGPGraphics::SetSmoothingMode(int smoothingMode)
{
    return SetStatus(GdipSetSmoothingMode(nativeGraphics, smoothingMode));
}

int TGPGraphics::GetSmoothingMode()
{
    int mode = gdip::SmoothingModeInvalid;
    // Failure gives the invalid mode whatever the call wrote. Code that saves the mode to restore
    // it later should check for that value before passing it back to SetSmoothingMode.
    if (SetStatus(GdipGetSmoothingMode(nativeGraphics, &mode)) != Status::Ok)
        return gdip::SmoothingModeInvalid;
    return mode;
}

Status TGPGraphics::DrawPath(const TGPPen* pen, const TGPGraphicsPath* path)
{
    return SetStatus(GdipDrawPath(nativeGraphics, PenOf(pen), path ? path->Native() : nullptr));
}

Status TGPGraphics::FillPath(const TGPBrush* brush, const TGPGraphicsPath* path)
{
    return SetStatus(GdipFillPath(nativeGraphics, BrushOf(brush), path ? path->Native() : nullptr));
}

Status TGPGraphics::FillRectangle(const TGPBrush* brush, float x, float y, float width, float height)
{
    return SetStatus(GdipFillRectangle(nativeGraphics, BrushOf(brush), x, y, width, height));
}

Status TGPGraphics::FillRectangle(const TGPBrush* brush, const TGPRectF& r)
{
    return FillRectangle(brush, r.X, r.Y, r.Width, r.Height);
}

Status TGPGraphics::DrawRectangle(const TGPPen* pen, float x, float y, float width, float height)
{
    return SetStatus(GdipDrawRectangle(nativeGraphics, PenOf(pen), x, y, width, height));
}

Status TGPGraphics::DrawRectangle(const TGPPen* pen, const TGPRectF& r)
{
    return DrawRectangle(pen, r.X, r.Y, r.Width, r.Height);
}

Status TGPGraphics::DrawLine(const TGPPen* pen, float x1, float y1, float x2, float y2)
{
    return SetStatus(GdipDrawLine(nativeGraphics, PenOf(pen), x1, y1, x2, y2));
}

// Angles are in degrees, clockwise from the x axis, and sweepAngle is an extent, not an end: start
// 90 with sweep 90 ends at 180. The rectangle bounds the whole ellipse that the arc is cut from.
Status TGPGraphics::DrawArc(
    const TGPPen* pen, float x, float y, float width, float height, float startAngle, float sweepAngle)
{
    return SetStatus(GdipDrawArc(nativeGraphics, PenOf(pen), x, y, width, height, startAngle, sweepAngle));
}

Status TGPGraphics::DrawArc(const TGPPen* pen, const TGPRectF& r, float startAngle, float sweepAngle)
{
    return DrawArc(pen, r.X, r.Y, r.Width, r.Height, startAngle, sweepAngle);
}

Status TGPGraphics::DrawBezier(
    const TGPPen* pen, float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4)
{
    return SetStatus(GdipDrawBezier(nativeGraphics, PenOf(pen), x1, y1, x2, y2, x3, y3, x4, y4));
}

Status TGPGraphics::DrawBezier(
    const TGPPen* pen, const TGPPointF& p1, const TGPPointF& p2, const TGPPointF& p3, const TGPPointF& p4)
{
    return DrawBezier(pen, p1.X, p1.Y, p2.X, p2.Y, p3.X, p3.Y, p4.X, p4.Y);
}

// Consecutive curves share an end point, so count must be 3n + 1: 4 points give one curve, 7 give
// two.
Status TGPGraphics::DrawBeziers(const TGPPen* pen, const TGPPointF* points, int count)
{
    return SetStatus(GdipDrawBeziers(nativeGraphics, PenOf(pen), points, count));
}

Status TGPGraphics::DrawEllipse(const TGPPen* pen, float x, float y, float width, float height)
{
    return SetStatus(GdipDrawEllipse(nativeGraphics, PenOf(pen), x, y, width, height));
}

Status TGPGraphics::DrawEllipse(const TGPPen* pen, const TGPRectF& r)
{
    return DrawEllipse(pen, r.X, r.Y, r.Width, r.Height);
}

// The four numbers should share one type. A mix such as two ints and two floats matches this
// overload and the float one equally well and does not compile.
Status TGPGraphics::DrawEllipse(const TGPPen* pen, int x, int y, int width, int height)
{
    return SetStatus(GdipDrawEllipseI(nativeGraphics, PenOf(pen), x, y, width, height));
}

Status TGPGraphics::DrawEllipse(const TGPPen* pen, const TGPRect& r)
{
    return DrawEllipse(pen, r.X, r.Y, r.Width, r.Height);
}

Status TGPGraphics::FillEllipse(const TGPBrush* brush, float x, float y, float width, float height)
{
    return SetStatus(GdipFillEllipse(nativeGraphics, BrushOf(brush), x, y, width, height));
}

Status TGPGraphics::FillEllipse(const TGPBrush* brush, const TGPRectF& r)
{
    return FillEllipse(brush, r.X, r.Y, r.Width, r.Height);
}

Status TGPGraphics::FillEllipse(const TGPBrush* brush, int x, int y, int width, int height)
{
    return SetStatus(GdipFillEllipseI(nativeGraphics, BrushOf(brush), x, y, width, height));
}

Status TGPGraphics::FillEllipse(const TGPBrush* brush, const TGPRect& r)
{
    return FillEllipse(brush, r.X, r.Y, r.Width, r.Height);
}

// fillMode matters where the outline crosses itself: it decides which of the enclosed areas count
// as inside.
Status TGPGraphics::FillPolygon(const TGPBrush* brush, const TGPPointF* points, int count, FillMode fillMode)
{
    return SetStatus(GdipFillPolygon(nativeGraphics, BrushOf(brush), points, count, fillMode));
}

Status TGPGraphics::FillPolygon(const TGPBrush* brush, const TGPPoint* points, int count, FillMode fillMode)
{
    return SetStatus(GdipFillPolygonI(nativeGraphics, BrushOf(brush), points, count, fillMode));
}

// Takes the rectangle out of the current clip, so repeated calls add up and affect drawing done
// afterwards, not what is already there.
Status TGPGraphics::ExcludeClip(const TGPRectF& r)
{
    return SetStatus(
        GdipSetClipRect(nativeGraphics, r.X, r.Y, r.Width, r.Height, CombineMode::CombineModeExclude));
}

Status TGPGraphics::ExcludeClip(const TGPRegion* region)
{
    return SetStatus(GdipSetClipRegion(
        nativeGraphics, region ? region->Native() : nullptr, CombineMode::CombineModeExclude));
}

Status TGPGraphics::SetClip(const TGPRegion* region, CombineMode combineMode)
{
    return SetStatus(GdipSetClipRegion(nativeGraphics, region ? region->Native() : nullptr, combineMode));
}

Status TGPGraphics::SetClip(const TGPGraphicsPath* path, CombineMode combineMode)
{
    return SetStatus(GdipSetClipPath(nativeGraphics, path ? path->Native() : nullptr, combineMode));
}

// Drops the whole clip rather than undoing the latest change, so exclusions made earlier by a
// caller are lost too.
Status TGPGraphics::ResetClip()
{
    return SetStatus(GdipResetClip(nativeGraphics));
}

// length is passed on unchanged and counts UTF-16 units of the converted text, which need not
// match string_.size(); -1 measures up to the terminating zero. The layout rectangle limits the
// text, and boundingBox receives the space it takes.
Status TGPGraphics::MeasureString(const std::string& string_, int length, const TGPFont* font,
    const TGPRectF& layoutRect, const TGPStringFormat* stringFormat, TGPRectF& boundingBox,
    int* codepointsFitted, int* linesFilled)
{
    const std::u16string text = GdipWideText(string_);
    return SetStatus(GdipMeasureString(nativeGraphics, text.c_str(), length, FontOf(font), &layoutRect,
        FormatOf(stringFormat), &boundingBox, codepointsFitted, linesFilled));
}

Status TGPGraphics::MeasureString(const std::string& string_, int length, const TGPFont* font,
    const TGPPointF& origin, const TGPStringFormat* stringFormat, TGPRectF& boundingBox)
{
    // A width and height of 0 mean no limit to GDI+, so the text is measured without wrapping.
    return MeasureString(
        string_, length, font, TGPRectF { origin.X, origin.Y, 0, 0 }, stringFormat, boundingBox);
}

Status TGPGraphics::MeasureString(const std::string& string_, int length, const TGPFont* font,
    const TGPRectF& layoutRect, TGPRectF& boundingBox)
{
    return MeasureString(string_, length, font, layoutRect, nullptr, boundingBox);
}

// The length is unnamed because it is not used, unlike in MeasureString. To draw part of a text,
// pass a shortened string.
Status TGPGraphics::DrawString(const std::string& string_, int, const TGPFont* font,
    const TGPRectF& layoutRect, const TGPStringFormat* stringFormat, const TGPBrush* brush)
{
    // A fresh zero-terminated copy, all of it drawn.
    const std::u16string text = GdipWideText(string_);
    // With -1 GDI+ reads up to the first zero character, so the named local must hold the text
    // until the call returns.
    return SetStatus(GdipDrawString(
        nativeGraphics, text.c_str(), -1, FontOf(font), &layoutRect, FormatOf(stringFormat), BrushOf(brush)));
}

Status TGPGraphics::DrawString(const std::string& string_, int length, const TGPFont* font,
    const TGPPointF& origin, const TGPStringFormat* stringFormat, const TGPBrush* brush)
{
    return DrawString(string_, length, font, TGPRectF { origin.X, origin.Y, 0, 0 }, stringFormat, brush);
}

Status TGPGraphics::DrawString(const std::string& string_, int length, const TGPFont* font,
    const TGPPointF& origin, const TGPBrush* brush)
{
    return DrawString(string_, length, font, origin, nullptr, brush);
}

Status TGPGraphics::GetLastStatus()
{
    // Hands out the remembered failure and resets it to Ok. To test one group of calls, read it
    // once before them to clear older errors.
    return std::exchange(lastResult, Status::Ok);
}

Status TGPGraphics::SetTransform(const TGPMatrix* matrix)
{
    return SetStatus(GdipSetWorldTransform(nativeGraphics, matrix ? matrix->Native() : nullptr));
}

Status TGPGraphics::ResetTransform()
{
    return SetStatus(GdipResetWorldTransform(nativeGraphics));
}

// Combines with the present transform, where SetTransform replaces it. The order matters, since
// turning and then moving differs from moving and then turning.
Status TGPGraphics::MultiplyTransform(const TGPMatrix* matrix, MatrixOrder order)
{
    return SetStatus(GdipMultiplyWorldTransform(nativeGraphics, matrix ? matrix->Native() : nullptr, order));
}

Status TGPGraphics::TranslateTransform(float dx, float dy, MatrixOrder order)
{
    return SetStatus(GdipTranslateWorldTransform(nativeGraphics, dx, dy, order));
}

// Turns by degrees about the origin. To turn about (cx, cy) with prepended steps, translate by
// (cx, cy), rotate, then translate by (-cx, -cy).
Status TGPGraphics::RotateTransform(float angle, MatrixOrder order)
{
    return SetStatus(GdipRotateWorldTransform(nativeGraphics, angle, order));
}

Status TGPGraphics::ScaleTransform(float sx, float sy, MatrixOrder order)
{
    return SetStatus(GdipScaleWorldTransform(nativeGraphics, sx, sy, order));
}

// Without a given size GDI+ goes by the image's resolution, so the drawn size can differ from its
// pixel size; use an overload with width and height to fix it.
Status TGPGraphics::DrawImage(TGPImage* image, int x, int y)
{
    return SetStatus(GdipDrawImageI(nativeGraphics, ImageOf(image), x, y));
}

Status TGPGraphics::DrawImage(TGPImage* image, float x, float y, float width, float height)
{
    return SetStatus(GdipDrawImageRect(nativeGraphics, ImageOf(image), x, y, width, height));
}

Status TGPGraphics::DrawImage(TGPImage* image, const TGPRectF& r)
{
    return DrawImage(image, r.X, r.Y, r.Width, r.Height);
}

Status TGPGraphics::DrawImageRect(TGPImage* image, int x, int y, int w, int h)
{
    return SetStatus(GdipDrawImageRect(nativeGraphics, ImageOf(image), static_cast<float>(x),
        static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)));
}

// Snaps to whole units before drawing. Each value is rounded by itself, so the right edge can
// move: X 0.4 and Width 10.4 become 0 and 10, ending at 10 although 10.8 is nearer to 11.
Status TGPGraphics::DrawImageRect(TGPImage* image, const TGPRectF& r)
{
    return DrawImageRect(image, static_cast<int>(Round(r.X)), static_cast<int>(Round(r.Y)),
        static_cast<int>(Round(r.Width)), static_cast<int>(Round(r.Height)));
}

// Scales the source part, given in srcUnit, to fill the destination d. Without attributes the
// native call gets null and draws the image unaltered.
Status TGPGraphics::DrawImage(TGPImage* image, const TGPRectF& d, float srcx, float srcy, float srcwidth,
    float srcheight, Unit_ srcUnit, const TGPImageAttributes* imageAttributes, ImageAbort callback,
    void* callbackData)
{
    return SetStatus(GdipDrawImageRectRect(nativeGraphics, ImageOf(image), d.X, d.Y, d.Width, d.Height, srcx,
        srcy, srcwidth, srcheight, srcUnit, imageAttributes ? imageAttributes->Native() : nullptr, callback,
        callbackData));
}

// Builds a GDI+ font from a TFont, which must not be null. The caller owns the result and should
// expect a new native font on each call, which adds up in loops.
std::unique_ptr<TGPFont> TGPGraphics::MakeFont(TFont* AFont)
{
    auto family = std::make_unique<TGPFontFamily>(AFont->Name());
    // These two statuses alone switch to Arial. After another failure the family keeps its null
    // handle, and the error then shows in the status of the returned font.
    const Status status = family->GetLastStatus();
    if (status == Status::FontFamilyNotFound || status == Status::FontStyleNotFound)
        family = std::make_unique<TGPFontFamily>("Arial");
    // The font stays usable after the local family is released at the end of this function.
    return std::make_unique<TGPFont>(
        family.get(), static_cast<float>(AFont->Size()), AFont->Style().Bits(), Unit_::UnitPoint);
}

int TGPGraphics::TextWidth(const std::string& string_, TFont* font)
{
    const auto gpFont = MakeFont(font);
    TGPRectF box {};
    // The large box keeps ordinary text from wrapping, so the width is that of the unbroken line;
    // text wider than 10000 would still wrap. The box starts as zeros, which is the base for the
    // result if nothing is measured.
    MeasureString(string_, -1, gpFont.get(), TGPRectF { 0, 0, 10000, 10000 }, box);
    return static_cast<int>(Round(box.Width));
}

int TGPGraphics::TextHeight(const std::string& string_, TFont* font)
{
    const auto gpFont = MakeFont(font);
    TGPRectF box {};
    // Line breaks within the text add to the height, since the box leaves room for many lines.
    MeasureString(string_, -1, gpFont.get(), TGPRectF { 0, 0, 10000, 10000 }, box);
    return static_cast<int>(Round(box.Height));
}

// Measures, fills the background and draws, depending on style and bkColor. Of the style bits just
// the calculate bit is looked at; it suppresses the text. rect is an in-out argument: it shrinks
// or grows to the measured size when that bit is set or a background colour is given, and is
// otherwise left alone. font must not be null.
int TGPGraphics::DrawText(
    const std::string& string_, int len, TRect& rect, TFont* font, unsigned style, TColor bkColor)
{
    constexpr unsigned kCalcRect = 0x400;
    const auto gpFont = MakeFont(font);
    if ((style & kCalcRect) || bkColor != clNone) {
        int adj = 2;
        // GDI+ adds side padding to a measured width, and adj takes some of it off, more for
        // larger fonts: size 8 gives 2, size 14 gives 2 + 6 / 1.5 = 6.
        if (font->Size() > 8)
            adj = 2 + static_cast<int>(Round((font->Size() - 8) / 1.5));
        // A trailing blank would measure as nothing: measure an "i" in its place.
        std::string copy = string_;
        // Just the copy changes, so the text drawn below keeps its blank. A text of one single
        // blank is left as it is.
        if (copy.size() > 1 && copy.back() == ' ')
            copy.back() = 'i';
        // The extra 1000 lets text run past the right edge before it wraps: a rect from 10 to 110
        // is measured with a width of 1100.
        const TGPRectF layout { static_cast<float>(rect.Left), static_cast<float>(rect.Top),
            static_cast<float>(rect.Right - rect.Left + 1000), static_cast<float>(rect.Bottom - rect.Top) };
        TGPRectF box {};
        MeasureString(copy, len, gpFont.get(), layout, box);
        // Left and Top stay fixed while the far edges move. With Left 10, a measured width of 50
        // and adj 6, Right becomes 54.
        rect.Right = rect.Left + static_cast<int>(Round(box.Width - adj));
        rect.Bottom = rect.Top + static_cast<int>(Round(box.Height));
        if (bkColor != clNone) {
            TGPSolidBrush background(ColorToArgb(bkColor));
            // Filled before the text is drawn, so the text lies on top. In the same example the
            // fill starts at 11 and is 45 wide.
            FillRectangle(&background, static_cast<float>(rect.Left + 1), static_cast<float>(rect.Top),
                box.Width - adj + 1, box.Height);
        }
    }
    if (!(style & kCalcRect)) {
        TGPSolidBrush text(ColorToArgb(font->Color()));
        // Only the top left corner of rect is used here: the text is neither wrapped nor cut at
        // its other edges.
        DrawString(string_, len, gpFont.get(),
            TGPPointF { static_cast<float>(rect.Left), static_cast<float>(rect.Top) }, nullptr, &text);
    }
    // The measured height if rect was updated above, otherwise the height the caller passed in.
    return rect.Bottom - rect.Top;
}
