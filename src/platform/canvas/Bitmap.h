#pragma once
// The class library's bitmap: an image with a canvas that paints into it, a transparent colour
// for drawing it with a hole, and bitmap-file bytes in and out.

#include "platform/canvas/Canvas.h"
#include "platform/canvas/Graphic.h"

#include <cstdint>
#include <memory>

class QImage;

namespace plat {

enum class TPixelFormat { pfDevice, pf24bit, pf32bit };
enum class TTransparentMode { tmAuto, tmFixed };

class TBitmap : public TGraphic {
public:
    TBitmap();
    ~TBitmap() override;

    bool Empty() const override;
    int Width() const override;
    int Height() const override;
    void SetWidth(int value) { SetSize(value, Height()); }
    void SetHeight(int value) { SetSize(Width(), value); }
    // Keeps the part of the picture that still fits; new area is white. Negative sizes count as 0.
    void SetSize(int width, int height);
    TPixelFormat PixelFormat() const { return FPixelFormat; }
    void SetPixelFormat(TPixelFormat value);

    // The bytes of one pixel row of a 32-bit bitmap (blue, green, red, opacity per pixel), with any
    // painting of the canvas finished; null for another format or a row outside the bitmap.
    std::uint8_t* ScanLine(int row);

    TCanvas* Canvas();
    // The bitmap as a device-context bitmap (selected into its canvas's context).
    HBITMAP Handle();

    // In tmAuto mode the colour of the bottom-left pixel.
    TColor TransparentColor() const;
    void SetTransparentColor(TColor value);
    TTransparentMode TransparentMode() const { return FTransparentMode; }
    void SetTransparentMode(TTransparentMode value);

    void Assign(const TBitmap& source);
    bool LoadFromBytes(const std::string& bytes) override;
    std::string SaveToBytes() const override; // a bitmap file

    // For the platform layer: the pixels, with any painting of the canvas finished.
    const QImage& Image() const;
    void SetImage(const QImage& image);

protected:
    void Draw(TCanvas& canvas, const TRect& rect) override;

private:
    class BitmapCanvas;
    struct Kept;
    void FinishPainting() const;
    // The pixels as drawn: opaque or with the transparent colour cleared, premultiplied, made again
    // only when the pixels or the colour change.
    const QImage& Drawable();

    std::unique_ptr<TGdiBitmap> FBitmap;
    std::unique_ptr<BitmapCanvas> FCanvas;
    TPixelFormat FPixelFormat = TPixelFormat::pfDevice;
    TColor FTransparentColor = clNone;
    TTransparentMode FTransparentMode = TTransparentMode::tmAuto;
    std::unique_ptr<Kept> FKept; // what the last draw drew from
};

} // namespace plat
