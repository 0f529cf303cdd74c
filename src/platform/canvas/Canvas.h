#pragma once
// The class library's canvas: drawing with its own pen, brush and font on a device context.
// The forms layer hands a canvas the painter of a paint event (BeginPaint/EndPaint); a bitmap's
// canvas paints into the bitmap. Handle() is the context the GDI+ layer draws on too.

#include "platform/canvas/Brush.h"
#include "platform/canvas/Font.h"
#include "platform/canvas/Gdi.h"
#include "platform/canvas/Pen.h"
#include "platform/canvas/Types.h"

#include <memory>
#include <string>
#include <vector>

class QPainter;

namespace plat {

class TBitmap;
class TGraphic;

class TCanvas : public TObject {
public:
    TCanvas();
    ~TCanvas() override;
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    // For the forms layer: draw with this painter until EndPaint.
    void BeginPaint(QPainter* painter);
    void EndPaint();

    // The device context; null when the canvas has nothing to draw on.
    HDC Handle();
    // Draws on a context made elsewhere (not freed by the canvas); null detaches.
    void SetHandle(HDC dc);
    bool HandleAllocated() const { return FHandle != nullptr; }

    TFont* Font() { return &FFont; }
    TPen* Pen() { return &FPen; }
    TBrush* Brush() { return &FBrush; }
    void SetFont(const TFont& font) { FFont.Assign(font); }

    TPoint PenPos() const { return FPenPos; }
    void SetPenPos(TPoint pos) { MoveTo(pos.X, pos.Y); }
    std::uint32_t CopyMode = SRCCOPY;

    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void Polyline(const std::vector<TPoint>& points);
    void Polygon(const std::vector<TPoint>& points);
    void Rectangle(int x1, int y1, int x2, int y2);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    void RoundRect(int x1, int y1, int x2, int y2, int x3, int y3);
    void Ellipse(int x1, int y1, int x2, int y2);
    void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
    void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void FillRect(const TRect& rect);
    void FrameRect(const TRect& rect);
    void DrawFocusRect(const TRect& rect);

    void TextOut(int x, int y, const std::string& text);
    void TextRect(const TRect& rect, int x, int y, const std::string& text);
    TSize TextExtent(const std::string& text);
    int TextWidth(const std::string& text) { return TextExtent(text).cx; }
    int TextHeight(const std::string& text) { return TextExtent(text).cy; }

    void Draw(int x, int y, TGraphic* graphic);
    void StretchDraw(const TRect& rect, TGraphic* graphic);
    void CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source);
    // Copies Source of the bitmap to Dest (stretched), its pixels of Color drawn in the brush colour.
    void BrushCopy(const TRect& Dest, TBitmap* Bitmap, const TRect& Source, TColor Color);

    TColor Pixel(int x, int y);
    void SetPixel(int x, int y, TColor color);
    TRect ClipRect();

    // Kept so that callers read like the class library's; painting is single-threaded here.
    void Lock() { }
    void Unlock() { }

protected:
    // A canvas that makes its context on demand (a bitmap's) overrides this.
    virtual void CreateHandle() { }
    // Adopts a context this canvas frees (or null).
    void SetOwnedHandle(HDC dc);

private:
    // Selects pen, brush and font and sets the text attributes; false without a context.
    bool RequireState(bool font, bool pen, bool brush);
    void DeselectHandles();

    TFont FFont;
    TPen FPen;
    TBrush FBrush;
    HDC FHandle = nullptr;
    bool FOwnsHandle = false;
    TPoint FPenPos;
};

} // namespace plat
