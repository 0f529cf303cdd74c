/*
 * Declares the surface that the drawing code paints through. A surface is made from a device
 * context or an image, then set up with quality, clip and transform state, and that state applies
 * to the drawing calls that follow it. Pens, brushes, paths, regions and fonts are passed in per
 * call as pointers. Most operations return a Status, while getters and text helpers return their
 * value directly.
 */
#pragma once
// TGPGraphics: a GDI+ drawing surface on a device context or an image. Each operation is one
// GDI+ call whose failure is kept; the text helpers bridge the class library's fonts.

#include "platform/canvas/Font.h"
#include "platform/canvas/Gdi.h"
#include "ui/foundation/GdiplusBase.h"

#include <memory>
#include <string>

// Names are enough here, since these types appear only behind pointers and references; code that
// uses their members has to include their own headers.
class TGPBrush;
class TGPFont;
class TGPGraphicsPath;
class TGPImage;
class TGPImageAttributes;
class TGPMatrix;
class TGPPen;
class TGPRegion;
class TGPStringFormat;

class TGPGraphics : public TGdiplusBase {
public:
    explicit TGPGraphics(plat::HDC hdc);
    explicit TGPGraphics(TGPImage* image); // null: a surface without a handle, status Ok
    ~TGPGraphics() override;
    // Hands back an owning pointer, so the surface ends with that pointer.
    static std::unique_ptr<TGPGraphics> FromImage(TGPImage* image);

    void Flush(FlushIntention intention = FlushIntention::FlushIntentionFlush);
    Status Clear(ARGB color);
    // GDI+ treats the surface as busy from here until ReleaseHDC gets the same handle back, and
    // drawing calls in between fail. Keep the pair close together.
    plat::HDC GetHDC();
    void ReleaseHDC(plat::HDC hdc);
    Status SetCompositingQuality(int compositingQuality);
    int GetCompositingQuality();
    // Governs text only; the edges of lines, curves and filled shapes follow SetSmoothingMode
    // instead.
    Status SetTextRenderingHint(TextRenderingHint newMode);
    TextRenderingHint GetTextRenderingHint();
    Status SetSmoothingMode(int smoothingMode);
    int GetSmoothingMode();

    Status DrawPath(const TGPPen* pen, const TGPGraphicsPath* path);
    Status FillPath(const TGPBrush* brush, const TGPGraphicsPath* path);
    Status FillRectangle(const TGPBrush* brush, float x, float y, float width, float height);
    Status FillRectangle(const TGPBrush* brush, const TGPRectF& rect);
    Status DrawRectangle(const TGPPen* pen, float x, float y, float width, float height);
    Status DrawRectangle(const TGPPen* pen, const TGPRectF& rect);
    Status DrawLine(const TGPPen* pen, float x1, float y1, float x2, float y2);
    // Angles are in degrees, clockwise from the x axis: start 0 and sweep 90 give the lower right
    // quarter of the ellipse that fits the box.
    Status DrawArc(
        const TGPPen* pen, float x, float y, float width, float height, float startAngle, float sweepAngle);
    Status DrawArc(const TGPPen* pen, const TGPRectF& rect, float startAngle, float sweepAngle);
    Status DrawBezier(
        const TGPPen* pen, float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);
    Status DrawBezier(const TGPPen* pen, const TGPPointF& pt1, const TGPPointF& pt2, const TGPPointF& pt3,
        const TGPPointF& pt4);
    // Each curve after the first starts at the end of the one before, so count must be 4, 7, 10
    // and so on: four points, then three more per curve.
    Status DrawBeziers(const TGPPen* pen, const TGPPointF* points, int count);
    Status DrawEllipse(const TGPPen* pen, float x, float y, float width, float height);
    Status DrawEllipse(const TGPPen* pen, const TGPRectF& rect);
    // The whole-number and float forms compete in overload resolution: a call that mixes the two,
    // such as 1, 2, 3.0f, 4.0f, is ambiguous and does not compile.
    Status DrawEllipse(const TGPPen* pen, int x, int y, int width, int height);
    Status DrawEllipse(const TGPPen* pen, const TGPRect& rect);
    Status FillEllipse(const TGPBrush* brush, float x, float y, float width, float height);
    Status FillEllipse(const TGPBrush* brush, const TGPRectF& rect);
    Status FillEllipse(const TGPBrush* brush, int x, int y, int width, int height);
    Status FillEllipse(const TGPBrush* brush, const TGPRect& rect);
    // Alternate leaves areas enclosed an even number of times unfilled, such as the centre of a
    // five-pointed star drawn in one stroke; winding fills that centre.
    Status FillPolygon(const TGPBrush* brush, const TGPPointF* points, int count,
        FillMode fillMode = FillMode::FillModeAlternate);
    Status FillPolygon(const TGPBrush* brush, const TGPPoint* points, int count,
        FillMode fillMode = FillMode::FillModeAlternate);
    Status ExcludeClip(const TGPRectF& rect);
    Status ExcludeClip(const TGPRegion* region);
    // The default replaces the current clip; pass another mode to combine the new area with what
    // is already set.
    Status SetClip(const TGPRegion* region, CombineMode combineMode = CombineMode::CombineModeReplace);
    Status SetClip(const TGPGraphicsPath* path, CombineMode combineMode = CombineMode::CombineModeReplace);
    Status ResetClip();

    // length -1: up to the end; the font and format may be null; the counters may be null.
    Status MeasureString(const std::string& string_, int length, const TGPFont* font,
        const TGPRectF& layoutRect, const TGPStringFormat* stringFormat, TGPRectF& boundingBox,
        int* codepointsFitted = nullptr, int* linesFilled = nullptr);
    Status MeasureString(const std::string& string_, int length, const TGPFont* font, const TGPPointF& origin,
        const TGPStringFormat* stringFormat, TGPRectF& boundingBox);
    Status MeasureString(const std::string& string_, int length, const TGPFont* font,
        const TGPRectF& layoutRect, TGPRectF& boundingBox);
    // The whole text is drawn whatever length says.
    Status DrawString(const std::string& string_, int length, const TGPFont* font, const TGPRectF& layoutRect,
        const TGPStringFormat* stringFormat, const TGPBrush* brush);
    Status DrawString(const std::string& string_, int length, const TGPFont* font, const TGPPointF& origin,
        const TGPStringFormat* stringFormat, const TGPBrush* brush);
    Status DrawString(const std::string& string_, int length, const TGPFont* font, const TGPPointF& origin,
        const TGPBrush* brush);
    Status GetLastStatus();

    // Transforms and pictures.
    Status SetTransform(const TGPMatrix* matrix);
    Status ResetTransform();
    Status MultiplyTransform(const TGPMatrix* matrix, MatrixOrder order = MatrixOrder::MatrixOrderPrepend);
    // Prepend makes the newest transform act on points first. After TranslateTransform(10, 0) and
    // ScaleTransform(2, 2), the point (1, 1) is scaled to (2, 2), then moved to (12, 2); appending
    // the scale instead gives (22, 2).
    Status TranslateTransform(float dx, float dy, MatrixOrder order = MatrixOrder::MatrixOrderPrepend);
    Status RotateTransform(float angle, MatrixOrder order = MatrixOrder::MatrixOrderPrepend);
    Status ScaleTransform(float sx, float sy, MatrixOrder order = MatrixOrder::MatrixOrderPrepend);
    // The only form with just a position takes whole numbers, so float arguments lose their
    // fraction on the way in: 1.5f arrives as 1.
    Status DrawImage(TGPImage* image, int x, int y);
    Status DrawImage(TGPImage* image, float x, float y, float width, float height);
    Status DrawImage(TGPImage* image, const TGPRectF& rect);
    Status DrawImageRect(TGPImage* image, int x, int y, int w, int h);
    // Position and size round separately, so the right edge can shift: X 2.5 and Width 2.5 become
    // 2 and 2, ending at 4 and not 5.
    Status DrawImageRect(TGPImage* image, const TGPRectF& ARect); // fields rounded, halves to even
    Status DrawImage(TGPImage* image, const TGPRectF& destRect, float srcx, float srcy, float srcwidth,
        float srcheight, Unit_ srcUnit, const TGPImageAttributes* imageAttributes = nullptr,
        ImageAbort callback = nullptr, void* callbackData = nullptr);

    // Text with the class library's fonts.
    std::unique_ptr<TGPFont> MakeFont(plat::TFont* AFont);
    int TextWidth(const std::string& string_, plat::TFont* font);
    int TextHeight(const std::string& string_, plat::TFont* font);
    // Measures (DT_CALCRECT, or a background colour) and/or draws one line at the rectangle's
    // top left; answers the rectangle's height.
    int DrawText(const std::string& string_, int len, plat::TRect& rect, plat::TFont* font, unsigned style,
        plat::TColor bkColor);

    // Lends the handle for direct GDI+ calls; it may be null, as for a surface made from a null
    // image.
    plat::GpGraphics* Native() const { return nativeGraphics; }

protected:
    Status SetStatus(Status status);
    plat::GpGraphics* nativeGraphics = nullptr;
    // Starts as Ok, so a surface on which nothing has failed reports success.
    Status lastResult = Status::Ok;
};
