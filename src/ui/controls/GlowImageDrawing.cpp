/*
 * Paints an image-list picture on a GDI+ surface by turning it into encoded bytes, decoding those
 * into a GDI+ image and drawing that at its own pixel size. When the bytes do not decode, nothing
 * is drawn. The saturated helper goes straight to a device context and needs none of this.
 */
#include "ui/controls/GlowImageDrawing.h"

#include "ui/foundation/DizGDIP.h"
#include "ui/foundation/DizImageBytes.h"

#include "platform/canvas/Bitmap.h"

#include <memory>

using namespace plat;

namespace {

void DrawWhole(TGPGraphics& g, TGPImage& image, TPoint p, TGPImageAttributes* attributes)
{
    const float w = static_cast<float>(image.GetWidth()), h = static_cast<float>(image.GetHeight());
    // Source and target have the same size, and the source is measured in pixels, so the picture
    // is not scaled.
    g.DrawImage(&image, GPRectFFromXYWH(static_cast<float>(p.X), static_cast<float>(p.Y), w, h), 0, 0, w, h,
        Unit_::UnitPixel, attributes);
}

} // namespace

void DrawImageListImageGDIP(
    TGPGraphics* Graphics, TPoint P, TCustomImageList* Images, int Index, bool Enabled)
{
    if (!Images || Index < 0 || !Graphics)
        return;
    bool streamed = false;
    if (Images->ColorDepth() == TColorDepth::cd32Bit) {
        Images->SetDrawingStyle(TDrawingStyle::dsTransparent);
        const std::string icon = Images->GetIconBytes(Index);
        std::unique_ptr<TGPImage> image = DecodeImageBytes(icon, streamed);
        if (image && streamed)
            DrawWhole(*Graphics, *image, P, nullptr);
        return;
    }
    TBitmap bitmap;
    // This format carries no alpha, so the transparency has to come from the colour key below.
    bitmap.SetPixelFormat(TPixelFormat::pf24bit);
    bitmap.SetSize(Images->Width(), Images->Height());
    if (Enabled)
        Images->Draw(*bitmap.Canvas(), 0, 0, Index, true);
    else
        Images->DrawSaturated(bitmap.Canvas()->Handle(), 0, 0, Index);
    const std::string bytes = bitmap.SaveToBytes();
    std::unique_ptr<TGPImage> image = DecodeImageBytes(bytes, streamed);
    if (!image || !streamed)
        return;
    // In a 16 x 16 image the key is read at (0, 15). Low and high key are equal, so exactly this
    // one colour drops out, wherever it occurs in the picture.
    ARGB key = 0;
    if (!ImageBytesPixel(bytes, 0, static_cast<int>(image->GetHeight()) - 1, key))
        return;
    TGPImageAttributes attributes;
    attributes.SetColorKey(key, key);
    DrawWhole(*Graphics, *image, P, &attributes);
}

void DrawImageListSaturated(HDC DC, TCustomImageList* Images, int Index, int X, int Y)
{
    if (Images)
        Images->DrawSaturated(DC, X, Y, Index);
}
