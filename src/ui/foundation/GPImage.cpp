/*
 * Loads, inspects, converts and saves pictures through one GDI+ image handle. The bitmap class
 * adds pixel access but stores its handle in the inherited field, so the base destructor frees it
 * and the base queries work on it unchanged. Constructors do not throw on a failed load; they
 * leave the status for GetLastStatus, which should be asked before the picture is used.
 */
#include "ui/foundation/GPImage.h"

#include <utility>

using namespace plat;

TGPImage::TGPImage(const std::string& filename, bool useEmbeddedColorManagement)
{
    // Held in a local so that the pointer from c_str() lasts through whichever load call is
    // chosen; GDI+ keeps the file locked while the image lives.
    const std::u16string name = GdipWideText(filename);
    lastResult = useEmbeddedColorManagement ? GdipLoadImageFromFileICM(name.c_str(), &nativeImage)
                                            : GdipLoadImageFromFile(name.c_str(), &nativeImage);
}

TGPImage::TGPImage(IStream* stream, bool useEmbeddedColorManagement)
{
    lastResult = useEmbeddedColorManagement ? GdipLoadImageFromStreamICM(stream, &nativeImage)
                                            : GdipLoadImageFromStream(stream, &nativeImage);
}

// Adopts the handle and starts with the status of the call that produced it.
TGPImage::TGPImage(GpImage* native, Status status)
    : nativeImage(native)
    , lastResult(status)
{
}

TGPImage::~TGPImage()
{
    GdipDisposeImage(nativeImage);
}

Status TGPImage::SetStatus(Status status)
{
    if (status != Status::Ok)
        lastResult = status;
    return status;
}

TGPImageFormat GPImageFormatOf(const TGUID& raw)
{
    struct Entry {
        TGUID id;
        TGPImageFormat format;
    };
    static const Entry kFormats[] = {
        { gdip::ImageFormatMemoryBMP, TGPImageFormat::ifMemoryBMP },
        { gdip::ImageFormatBMP, TGPImageFormat::ifBMP },
        { gdip::ImageFormatEMF, TGPImageFormat::ifEMF },
        { gdip::ImageFormatWMF, TGPImageFormat::ifWMF },
        { gdip::ImageFormatJPEG, TGPImageFormat::ifJPEG },
        { gdip::ImageFormatPNG, TGPImageFormat::ifPNG },
        { gdip::ImageFormatGIF, TGPImageFormat::ifGIF },
        { gdip::ImageFormatTIFF, TGPImageFormat::ifTIFF },
        { gdip::ImageFormatEXIF, TGPImageFormat::ifEXIF },
        { gdip::ImageFormatIcon, TGPImageFormat::ifIcon },
    };
    // Compares the identifiers one by one; one that is not in the table gives ifUndefined.
    for (const Entry& e : kFormats)
        if (e.id == raw)
            return e.format;
    return TGPImageFormat::ifUndefined;
}

TGPImageFormat TGPImage::GetFormat()
{
    TGUID raw;
    GdipGetImageRawFormat(nativeImage, &raw);
    return GPImageFormatOf(raw);
}

unsigned TGPImage::GetWidth()
{
    // Preset so that a failed query answers 0.
    std::uint32_t width = 0;
    SetStatus(GdipGetImageWidth(nativeImage, &width));
    return width;
}

unsigned TGPImage::GetHeight()
{
    std::uint32_t height = 0;
    SetStatus(GdipGetImageHeight(nativeImage, &height));
    return height;
}

int TGPImage::GetPixelFormat()
{
    int format = 0;
    SetStatus(GdipGetImagePixelFormat(nativeImage, &format));
    return format;
}

int TGPImage::GetPixelDepth()
{
    // Bits 8 to 15 of a GDI+ pixel format hold the bits per pixel. For 32bppARGB, 0x26200A, the
    // shift gives 0x2620 and the mask 0x20, which is 32.
    return (GetPixelFormat() >> 8) & 0xFF;
}

bool TGPImage::HasPalette()
{
    // This bit marks indexed formats: it is set in 8bppIndexed, 0x30803, and clear in 32bppARGB,
    // 0x26200A.
    return (GetPixelFormat() & 0x10000) != 0;
}

bool TGPImage::HasAlphaChannel()
{
    // This bit marks formats with alpha; 0x26200A has it, 0x30803 does not. A failed format query
    // yields 0 and so answers false.
    return (GetPixelFormat() & 0x40000) != 0;
}

std::unique_ptr<TGPImage> TGPImage::GetThumbnailImage(
    unsigned thumbWidth, unsigned thumbHeight, ImageAbort callback, void* callbackData)
{
    GpImage* thumb = nullptr;
    SetStatus(GdipGetImageThumbnail(nativeImage, thumbWidth, thumbHeight, &thumb, callback, callbackData));
    // An object comes back even on failure, then carrying the failure status, so test its status
    // and not the pointer.
    return std::make_unique<TGPImage>(thumb, lastResult);
}

// The encoder identifier decides the file format; the extension in filename has no say.
Status TGPImage::Save(
    const std::string& filename, const TGUID& clsidEncoder, const EncoderParameters* encoderParams)
{
    const std::u16string name = GdipWideText(filename);
    return SetStatus(GdipSaveImageToFile(nativeImage, name.c_str(), &clsidEncoder, encoderParams));
}

Status TGPImage::Save(IStream* stream, const TGUID& clsidEncoder, const EncoderParameters* encoderParams)
{
    return SetStatus(GdipSaveImageToStream(nativeImage, stream, &clsidEncoder, encoderParams));
}

Status TGPImage::SaveAdd(TGPImage* newImage, const EncoderParameters* encoderParams)
{
    // Checked here because the next statement reads the argument's handle. GDI+ also expects an
    // earlier Save that opened a multi-frame file.
    if (!newImage)
        return SetStatus(Status::InvalidParameter);
    return SetStatus(GdipSaveAddImage(nativeImage, newImage->nativeImage, encoderParams));
}

// Changes the image in place; a quarter turn swaps what GetWidth and GetHeight answer.
Status TGPImage::RotateFlip(RotateFlipType rotateFlipType)
{
    return SetStatus(GdipImageRotateFlip(nativeImage, rotateFlipType));
}

namespace {
// The time dimension of animations.
constexpr plat::GUID kFrameDimensionTime { 0x6AEDBD6D, 0x3FB5, 0x418A,
    { 0x83, 0xA6, 0x7F, 0x45, 0x22, 0x9D, 0xC8, 0x72 } };
} // namespace

unsigned TGPImage::GetFrameCount()
{
    std::uint32_t count = 0;
    SetStatus(GdipImageGetFrameCount(nativeImage, &kFrameDimensionTime, &count));
    return count;
}

Status TGPImage::SelectActiveFrame(unsigned frameIndex)
{
    // Valid indexes run from 0 to GetFrameCount() - 1, both calls using the same time dimension.
    return SetStatus(GdipImageSelectActiveFrame(nativeImage, &kFrameDimensionTime, frameIndex));
}

Status TGPImage::GetLastStatus()
{
    return std::exchange(lastResult, Status::Ok);
}

TGPBitmap::TGPBitmap(IStream* stream, bool useEmbeddedColorManagement)
{
    lastResult = useEmbeddedColorManagement ? GdipCreateBitmapFromStreamICM(stream, &nativeImage)
                                            : GdipCreateBitmapFromStream(stream, &nativeImage);
}

TGPBitmap::TGPBitmap(int width, int height, int format)
{
    // Stride 0 with a null pixel pointer makes GDI+ allocate and own the pixel memory.
    lastResult = GdipCreateBitmapFromScan0(width, height, 0, format, nullptr, &nativeImage);
}

TGPBitmap::TGPBitmap(GpImage* native)
{
    // Assigned in the body because an inherited member cannot stand in this class's initializer
    // list.
    nativeImage = native;
}

std::unique_ptr<TGPBitmap> TGPBitmap::FromStream(IStream* stream, bool useEmbeddedColorManagement)
{
    return std::make_unique<TGPBitmap>(stream, useEmbeddedColorManagement);
}

Status TGPBitmap::GetPixel(int x, int y, ARGB& color)
{
    return SetStatus(GdipBitmapGetPixel(nativeImage, x, y, &color));
}

Status TGPBitmap::SetPixel(int x, int y, ARGB color)
{
    return SetStatus(GdipBitmapSetPixel(nativeImage, x, y, color));
}

Status TGPBitmap::GetHBITMAP(ARGB colorBackground, HBITMAP& hbmReturn)
{
    // A bitmap handle has no use for transparency here, so GDI+ blends see-through pixels with
    // colorBackground.
    return SetStatus(GdipCreateHBITMAPFromBitmap(nativeImage, &hbmReturn, colorBackground));
}
