/*
 * Turns canvas calls into device-context calls, using a context that is either owned and freed
 * here or borrowed through SetHandle. Shape and text calls first go through RequireState, which
 * obtains the context and loads the canvas's current pen, brush or font into it; without a context
 * they draw nothing. FPenPos is the lasting record of the pen position and is copied into the
 * context each time. Before a context is let go, stock objects are selected so that it no longer
 * holds the canvas's own handles. The plat:: prefix reaches the free functions that the methods of
 * the same name hide.
 */
#include "platform/canvas/Canvas.h"

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/DeviceContext.h"
#include "platform/canvas/Graphic.h"

#include <QImage>

namespace plat {

TCanvas::TCanvas() = default;

TCanvas::~TCanvas()
{
    // Runs before the font, pen and brush members are destroyed, so their handles are no longer
    // selected when they are deleted.
    SetOwnedHandle(nullptr);
}

void TCanvas::DeselectHandles()
{
    if (!FHandle)
        return;
    SelectObject(FHandle, StockPen());
    SelectObject(FHandle, StockBrush());
    SelectObject(FHandle, StockFont());
}

void TCanvas::SetOwnedHandle(HDC dc)
{
    // Deselecting needs the old context alive, so it comes before DeleteDC. The new context must
    // not be the one owned now, which is deleted here.
    DeselectHandles();
    if (FOwnsHandle)
        DeleteDC(FHandle);
    FHandle = dc;
    FOwnsHandle = dc != nullptr;
}

void TCanvas::BeginPaint(QPainter* painter)
{
    // A null painter leaves the canvas without a context, just as EndPaint does.
    SetOwnedHandle(painter ? CreatePainterDC(painter) : nullptr);
}

void TCanvas::EndPaint()
{
    SetOwnedHandle(nullptr);
}

HDC TCanvas::Handle()
{
    // CreateHandle is expected to store a context through SetOwnedHandle. The base version does
    // nothing, so the result stays null and the next call tries again.
    if (!FHandle)
        CreateHandle();
    return FHandle;
}

void TCanvas::SetHandle(HDC dc)
{
    // A borrowed context outlives its use here, so it too is handed back with stock objects
    // selected.
    DeselectHandles();
    if (FOwnsHandle)
        DeleteDC(FHandle);
    FHandle = dc;
    FOwnsHandle = false;
}

bool TCanvas::RequireState(bool font, bool pen, bool brush)
{
    HDC dc = Handle();
    if (!dc)
        return false;
    // Handles are asked for on every call, because changing a font, pen or brush can replace its
    // handle.
    if (font) {
        SelectObject(dc, FFont.Handle());
        SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(FFont.Color())));
    }
    if (pen) {
        SelectObject(dc, FPen.Handle());
        SetROP2(dc, FPen.Rop2());
    }
    if (brush) {
        SelectObject(dc, FBrush.Handle());
        // The brush also supplies the background colour and mode, which is why text calls ask for
        // it; a clear brush leaves the background untouched.
        SetBkColor(dc, static_cast<COLORREF>(ColorToRGB(FBrush.Color())));
        SetBkMode(dc, FBrush.Style() == TBrushStyle::bsClear ? TRANSPARENT : OPAQUE);
    }
    // The position may have been set before this context existed, or moved by a call drawing on it
    // directly, so FPenPos wins.
    MoveToEx(dc, FPenPos.X, FPenPos.Y, nullptr);
    return true;
}

void TCanvas::MoveTo(int x, int y)
{
    FPenPos = { x, y };
    if (HDC dc = Handle())
        MoveToEx(dc, x, y, nullptr);
}

void TCanvas::LineTo(int x, int y)
{
    if (RequireState(false, true, true))
        plat::LineTo(FHandle, x, y);
    // Advances even when nothing could be drawn, so a chain of lines keeps its corners.
    FPenPos = { x, y };
}

// FPenPos is not moved, so a following LineTo starts where the pen stood before the polyline.
void TCanvas::Polyline(const std::vector<TPoint>& points)
{
    if (RequireState(false, true, true))
        plat::Polyline(FHandle, points);
}

void TCanvas::Polygon(const std::vector<TPoint>& points)
{
    if (RequireState(false, true, true))
        plat::Polygon(FHandle, points);
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    if (RequireState(false, true, true))
        plat::Rectangle(FHandle, x1, y1, x2, y2);
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3)
{
    if (RequireState(false, true, true))
        plat::RoundRect(FHandle, x1, y1, x2, y2, x3, y3);
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    if (RequireState(false, true, true))
        plat::Ellipse(FHandle, x1, y1, x2, y2);
}

void TCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    if (RequireState(false, true, true))
        plat::Arc(FHandle, x1, y1, x2, y2, x3, y3, x4, y4);
}

void TCanvas::FillRect(const TRect& rect)
{
    if (RequireState(false, false, true))
        plat::FillRect(FHandle, rect, FBrush.Handle());
}

void TCanvas::FrameRect(const TRect& rect)
{
    if (RequireState(false, false, true))
        plat::FrameRect(FHandle, rect, FBrush.Handle());
}

void TCanvas::DrawFocusRect(const TRect& rect)
{
    if (RequireState(false, false, true))
        plat::DrawFocusRect(FHandle, rect);
}

void TCanvas::TextOut(int x, int y, const std::string& text)
{
    if (RequireState(true, false, true))
        plat::TextOut(FHandle, x, y, text);
    // The pen ends up after the text: a width of 40 drawn at (10, 5) leaves it at (50, 5). This
    // works without a context because TextExtent can measure on its own.
    FPenPos = { x + TextWidth(text), y };
}

void TCanvas::TextRect(const TRect& rect, int x, int y, const std::string& text)
{
    if (!RequireState(true, false, true))
        return;
    unsigned options = ETO_CLIPPED;
    // With a clear brush the rectangle only clips; otherwise it is also filled with the background
    // colour.
    if (FBrush.Style() != TBrushStyle::bsClear)
        options |= ETO_OPAQUE;
    plat::ExtTextOut(FHandle, x, y, options, &rect, text);
}

TSize TCanvas::TextExtent(const std::string& text)
{
    TSize size;
    if (RequireState(true, false, false)) {
        GetTextExtentPoint32(FHandle, text, size);
    } else {
        // Measuring needs no surface: use a context of its own.
        HDC dc = CreateCompatibleDC(nullptr);
        HFONT old = SelectObject(dc, FFont.Handle());
        GetTextExtentPoint32(dc, text, size);
        // The font handle belongs to FFont, so it is deselected before the temporary context goes.
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    return size;
}

void TCanvas::Draw(int x, int y, TGraphic* graphic)
{
    // Handle() is called for its effect too: it creates a bitmap canvas's context before the
    // graphic draws on it.
    if (graphic && !graphic->Empty() && Handle())
        graphic->Draw(*this, Bounds(x, y, graphic->Width(), graphic->Height()));
}

void TCanvas::StretchDraw(const TRect& rect, TGraphic* graphic)
{
    if (graphic && !graphic->Empty() && Handle())
        graphic->Draw(*this, rect);
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source)
{
    if (!canvas || !RequireState(false, false, true))
        return;
    // Stretches when the two sizes differ, and combines the pixels as CopyMode says.
    StretchBlt(FHandle, dest.Left, dest.Top, dest.Width(), dest.Height(), canvas->Handle(), source.Left,
        source.Top, source.Width(), source.Height(), CopyMode);
}

void TCanvas::BrushCopy(const TRect& Dest, TBitmap* Bitmap, const TRect& Source, TColor Color)
{
    if (!Bitmap || Bitmap->Empty() || Source.Width() <= 0 || Source.Height() <= 0
        || !RequireState(false, false, true))
        return;
    // Works on a copy, so the bitmap keeps its colours. Any part of Source outside the bitmap
    // comes out black, and so matches when Color is black.
    QImage part = Bitmap->Image()
                      .copy(Source.Left, Source.Top, Source.Width(), Source.Height())
                      .convertToFormat(QImage::Format_RGB32);
    // A COLORREF has red in its lowest byte and a QRgb has blue there, so red 0x0000FF becomes the
    // key 0xFF0000. The key drops opacity for comparing, while the fill has it set in full.
    const QRgb key = ToQColor(static_cast<COLORREF>(ColorToRGB(Color))).rgb() & RGB_MASK;
    const QRgb fill = ToQColor(static_cast<COLORREF>(ColorToRGB(FBrush.Color()))).rgb() | ~RGB_MASK;
    for (int y = 0; y < part.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(part.scanLine(y));
        for (int x = 0; x < part.width(); ++x)
            if ((row[x] & RGB_MASK) == key)
                row[x] = fill;
    }
    // The temporary bitmap gives StretchBlt a context to read from and lives until the copy is
    // done.
    TBitmap copy;
    copy.SetImage(part);
    StretchBlt(FHandle, Dest.Left, Dest.Top, Dest.Width(), Dest.Height(), copy.Canvas()->Handle(), 0, 0,
        part.width(), part.height(), SRCCOPY);
}

TColor TCanvas::Pixel(int x, int y)
{
    HDC dc = Handle();
    // CLR_INVALID tells a canvas without a context apart from a black pixel.
    return dc ? static_cast<TColor>(GetPixel(dc, x, y)) : static_cast<TColor>(CLR_INVALID);
}

void TCanvas::SetPixel(int x, int y, TColor color)
{
    if (HDC dc = Handle())
        plat::SetPixel(dc, x, y, static_cast<COLORREF>(ColorToRGB(color)));
}

TRect TCanvas::ClipRect()
{
    TRect box;
    if (HDC dc = Handle())
        GetClipBox(dc, box);
    return box;
}

} // namespace plat
