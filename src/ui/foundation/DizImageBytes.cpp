/*
 * Turns the bytes of an image file into GDI+ images and draws them on a canvas, whole or as one
 * frame. The drawing calls that take bytes decode through DecodeImageBytes and hand the result to
 * the matching DrawDecoded function, so a caller that keeps the decoded image can call that
 * directly and save the decoding. ImageBytesInfo goes another way and reads only the header.
 * Failed decoding shows as null, false or a 0 x 0 size, while running out of memory for the stream
 * copy raises an exception.
 */
#include "ui/foundation/DizImageBytes.h"
#include "ui/foundation/GPColor.h"

#include "platform/classes/SysUtils.h"
#include "ui/foundation/GPGraphics.h"
#include "ui/foundation/GPMatrix.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>

using namespace plat;

namespace {

// Folds related GDI+ formats into one: a memory bitmap counts as BMP, EXIF as JPEG, and EMF and
// WMF both as MetaFile.
TImageBytesFormat FormatOf(TGPImageFormat format)
{
    switch (format) {
    case TGPImageFormat::ifBMP:
    case TGPImageFormat::ifMemoryBMP:
        return TImageBytesFormat::Bmp;
    case TGPImageFormat::ifGIF:
        return TImageBytesFormat::Gif;
    case TGPImageFormat::ifJPEG:
    case TGPImageFormat::ifEXIF:
        return TImageBytesFormat::Jpeg;
    case TGPImageFormat::ifPNG:
        return TImageBytesFormat::Png;
    case TGPImageFormat::ifIcon:
        return TImageBytesFormat::Icon;
    case TGPImageFormat::ifTIFF:
        return TImageBytesFormat::Tiff;
    case TGPImageFormat::ifEMF:
    case TGPImageFormat::ifWMF:
        return TImageBytesFormat::MetaFile;
    default:
        return TImageBytesFormat::Unknown;
    }
}

TImageBytesInfo InfoOf(bool streamed, TGPImage* image)
{
    TImageBytesInfo info;
    info.Streamed = streamed;
    if (!image || image->GetLastStatus() != Status::Ok)
        return info;
    // GDI+ sizes are unsigned; capping them at the largest int keeps the casts from turning
    // negative.
    const unsigned limit = std::numeric_limits<int>::max();
    info.Width = static_cast<int>(std::min(image->GetWidth(), limit));
    info.Height = static_cast<int>(std::min(image->GetHeight(), limit));
    info.Format = FormatOf(image->GetFormat());
    // The status is asked again after the three queries, so a failure in them gives 0 x 0 and
    // Unknown instead of a half-filled result.
    if (image->GetLastStatus() != Status::Ok)
        info = { streamed, 0, 0, TImageBytesFormat::Unknown };
    return info;
}

} // namespace

std::unique_ptr<TGPImage> DecodeImageBytes(const std::string& bytes, bool& Streamed)
{
    Streamed = false;
    if (bytes.empty())
        return nullptr;
    std::unique_ptr<IStream> stream;
    try {
        stream = CreateStreamOnHGlobal();
        if (!stream)
            return nullptr;
        size_t done = 0;
        while (done < bytes.size()) {
            // Write takes a 32-bit count, so longer data goes in several chunks.
            const auto chunk = static_cast<std::uint32_t>(
                std::min<size_t>(bytes.size() - done, std::numeric_limits<std::uint32_t>::max()));
            const std::uint32_t written = stream->Write(bytes.data() + done, chunk);
            done += written;
            if (written < chunk)
                return nullptr; // the stream took less than it was given
        }
    } catch (const std::bad_alloc&) {
        throw Exception("Could not allocate memory for image");
    }
    // Writing leaves the position at the end; decoding has to start at the first byte.
    stream->Seek(0, STREAM_SEEK_SET, nullptr);
    // Set before the decoding, so it stays true for bytes that GDI+ then cannot read. The caller
    // checks the image's status for that.
    Streamed = true;
    return std::make_unique<TGPImage>(stream.get(), false);
}

TImageBytesInfo ImageBytesInfo(const std::string& bytes)
{
    TImageBytesInfo info;
    info.Streamed = !bytes.empty();
    GpImageHeader header;
    if (ReadImageHeader(bytes.data(), bytes.size(), &header) != Status::Ok)
        return info;
    const std::uint32_t limit = std::numeric_limits<int>::max();
    info.Width = static_cast<int>(std::min(header.width, limit));
    info.Height = static_cast<int>(std::min(header.height, limit));
    info.Format = FormatOf(GPImageFormatOf(header.rawFormat));
    return info;
}

TImageBytesInfo DrawImageBytes(
    TCanvas& canvas, const TRect& rect, const std::string& bytes, int angle, bool skipBitmaps)
{
    bool streamed = false;
    const std::unique_ptr<TGPImage> image = DecodeImageBytes(bytes, streamed);
    return DrawDecodedImage(canvas, rect, image.get(), angle, skipBitmaps);
}

TImageBytesInfo DrawDecodedImage(
    TCanvas& canvas, const TRect& rect, TGPImage* image, int angle, bool skipBitmaps)
{
    // A null image stands for bytes that never reached a stream, which is why Streamed can be
    // derived from the pointer.
    const TImageBytesInfo info = InfoOf(image != nullptr, image);
    if (info.Width == 0 || (skipBitmaps && info.Format == TImageBytesFormat::Bmp))
        return info;
    TGPGraphics graphics(canvas.Handle());
    std::unique_ptr<TGPMatrix> matrix;
    if (angle != 0) {
        matrix = std::make_unique<TGPMatrix>();
        // The pivot comes from the image's own size, not from the size of rect. For a 101 x 50
        // image with rect at (10, 20) it is (50 + 10, 25 + 20) = (60, 45).
        matrix->RotateAt(static_cast<float>(angle),
            TGPPointF { static_cast<float>(info.Width / 2 + rect.Left),
                static_cast<float>(info.Height / 2 + rect.Top) },
            MatrixOrder::MatrixOrderPrepend);
        graphics.SetTransform(matrix.get());
    }
    graphics.DrawImageRect(image, rect.Left, rect.Top, rect.Width(), rect.Height());
    if (matrix)
        graphics.ResetTransform();
    return info;
}

void DrawImageBytesFrame(
    TCanvas& canvas, const TRect& rect, const std::string& bytes, int frame, const TRect& source)
{
    bool streamed = false;
    const std::unique_ptr<TGPImage> image = DecodeImageBytes(bytes, streamed);
    DrawDecodedFrame(canvas, rect, image.get(), frame, source);
}

void DrawDecodedFrame(TCanvas& canvas, const TRect& rect, TGPImage* image, int frame, const TRect& source)
{
    // Selecting the frame changes the image itself, so a kept image stays on this frame after the
    // call. An empty source or a frame that cannot be selected draws nothing.
    if (!image || frame < 0 || source.Width() <= 0 || source.Height() <= 0
        || image->SelectActiveFrame(static_cast<unsigned>(frame)) != Status::Ok)
        return;
    TGPGraphics graphics(canvas.Handle());
    graphics.DrawImage(image,
        GPRectFFromXYWH(float(rect.Left), float(rect.Top), float(rect.Width()), float(rect.Height())),
        float(source.Left), float(source.Top), float(source.Width()), float(source.Height()),
        Unit_::UnitPixel);
}

bool ImageBytesPixel(const std::string& bytes, int x, int y, ARGB& color)
{
    auto stream = CreateStreamOnHGlobal();
    // A size beyond 32 bits is cut by the cast; the written count then differs from the full size
    // and the answer is false.
    if (!stream || stream->Write(bytes.data(), static_cast<std::uint32_t>(bytes.size())) != bytes.size())
        return false;
    stream->Seek(0, STREAM_SEEK_SET, nullptr);
    TGPBitmap pixels(stream.get());
    return pixels.GetPixel(x, y, color) == Status::Ok;
}
