#pragma once
// TGPImage and TGPBitmap: a picture decoded by GDI+ (from a file or a COM stream) and a bitmap
// with pixel access; one GDI+ image each, each operation one call, the last failure kept.

#include "ui/foundation/GdiplusBase.h"

#include <memory>
#include <string>

enum class TGPImageFormat {
    ifUndefined,
    ifMemoryBMP,
    ifBMP,
    ifEMF,
    ifWMF,
    ifJPEG,
    ifPNG,
    ifGIF,
    ifTIFF,
    ifEXIF,
    ifIcon
};

// The format a GDI+ raw format identifier names.
TGPImageFormat GPImageFormatOf(const TGUID& raw);

class TGPImage : public TGdiplusBase {
public:
    TGPImage(const std::string& filename, bool useEmbeddedColorManagement = false);
    TGPImage(plat::IStream* stream, bool useEmbeddedColorManagement = false);
    TGPImage(plat::GpImage* nativeImage, Status status); // adopts
    ~TGPImage() override;

    TGPImageFormat GetFormat();
    unsigned GetWidth();
    unsigned GetHeight();
    int GetPixelFormat();
    int GetPixelDepth();
    bool HasPalette();
    bool HasAlphaChannel();
    std::unique_ptr<TGPImage> GetThumbnailImage(unsigned thumbWidth, unsigned thumbHeight,
        ImageAbort callback = nullptr, void* callbackData = nullptr);
    Status Save(const std::string& filename, const TGUID& clsidEncoder,
        const EncoderParameters* encoderParams = nullptr);
    Status Save(
        plat::IStream* stream, const TGUID& clsidEncoder, const EncoderParameters* encoderParams = nullptr);
    Status SaveAdd(TGPImage* newImage, const EncoderParameters* encoderParams);
    Status RotateFlip(RotateFlipType rotateFlipType);
    // Frames in time of an animation (1 for a still picture); selecting one (from 0) draws it.
    unsigned GetFrameCount();
    Status SelectActiveFrame(unsigned frameIndex);
    Status GetLastStatus();

    plat::GpImage* Native() const { return nativeImage; }

protected:
    TGPImage() = default;
    Status SetStatus(Status status);
    plat::GpImage* nativeImage = nullptr;
    Status lastResult = Status::Ok;
};

class TGPBitmap : public TGPImage {
public:
    TGPBitmap(plat::IStream* stream, bool useEmbeddedColorManagement = false);
    TGPBitmap(int width, int height, int format = plat::gdip::PixelFormat32bppARGB);
    explicit TGPBitmap(plat::GpImage* nativeBitmap); // adopts, status Ok

    static std::unique_ptr<TGPBitmap> FromStream(
        plat::IStream* stream, bool useEmbeddedColorManagement = false);
    Status GetPixel(int x, int y, ARGB& color);
    Status SetPixel(int x, int y, ARGB color);
    // The caller owns the device-context bitmap.
    Status GetHBITMAP(ARGB colorBackground, plat::HBITMAP& hbmReturn);
};
