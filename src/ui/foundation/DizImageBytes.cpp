#include "ui/foundation/DizImageBytes.h"

#include "platform/classes/SysUtils.h"
#include "platform/gdiplus/Gdiplus.h"

#include <limits>
#include <memory>
#include <new>

using namespace plat;

namespace {

// The picture classes start GDI+ for themselves, once; start-ups are counted, so this is harmless
// next to the program's own.
void EnsureGdiplus()
{
    static const std::uintptr_t token = [] {
        std::uintptr_t t = 0;
        GdiplusStartupInput input;
        GdiplusStartup(&t, &input, nullptr);
        return t;
    }();
    (void)token;
}

struct TImageDeleter {
    void operator()(GpImage* image) const { GdipDisposeImage(image); }
};
using TImagePtr = std::unique_ptr<GpImage, TImageDeleter>;

struct TDecoded {
    bool streamed = false;
    TImagePtr image;
};

TDecoded Decode(const std::string& bytes)
{
    TDecoded d;
    if (bytes.empty())
        return d;
    std::unique_ptr<IStream> stream;
    try {
        stream = CreateStreamOnHGlobal();
        if (!stream)
            return d;
        size_t done = 0;
        while (done < bytes.size()) {
            const auto chunk = static_cast<std::uint32_t>(
                std::min<size_t>(bytes.size() - done, std::numeric_limits<std::uint32_t>::max()));
            const std::uint32_t written = stream->Write(bytes.data() + done, chunk);
            done += written;
            if (written < chunk)
                return d;   // the stream took less than it was given
        }
    } catch (const std::bad_alloc&) {
        throw Exception("Could not allocate memory for image");
    }
    stream->Seek(0, STREAM_SEEK_SET, nullptr);
    d.streamed = true;
    EnsureGdiplus();
    GpImage* image = nullptr;
    if (GdipLoadImageFromStream(stream.get(), &image) == GpStatus::Ok)
        d.image.reset(image);
    return d;
}

TImageBytesFormat FormatOf(GpImage* image)
{
    GUID raw;
    if (GdipGetImageRawFormat(image, &raw) != GpStatus::Ok)
        return TImageBytesFormat::Unknown;
    const std::pair<GUID, TImageBytesFormat> formats[] = {
        {gdip::ImageFormatBMP, TImageBytesFormat::Bmp},      {gdip::ImageFormatMemoryBMP, TImageBytesFormat::Bmp},
        {gdip::ImageFormatGIF, TImageBytesFormat::Gif},      {gdip::ImageFormatJPEG, TImageBytesFormat::Jpeg},
        {gdip::ImageFormatPNG, TImageBytesFormat::Png},      {gdip::ImageFormatIcon, TImageBytesFormat::Icon},
        {gdip::ImageFormatTIFF, TImageBytesFormat::Tiff},    {gdip::ImageFormatEMF, TImageBytesFormat::MetaFile},
        {gdip::ImageFormatWMF, TImageBytesFormat::MetaFile},
    };
    for (const auto& [guid, format] : formats)
        if (guid == raw)
            return format;
    return TImageBytesFormat::Unknown;
}

TImageBytesInfo InfoOf(const TDecoded& d)
{
    TImageBytesInfo info;
    info.Streamed = d.streamed;
    if (!d.image)
        return info;
    std::uint32_t w = 0, h = 0;
    GdipGetImageWidth(d.image.get(), &w);
    GdipGetImageHeight(d.image.get(), &h);
    info.Width = static_cast<int>(std::min<std::uint32_t>(w, std::numeric_limits<int>::max()));
    info.Height = static_cast<int>(std::min<std::uint32_t>(h, std::numeric_limits<int>::max()));
    info.Format = FormatOf(d.image.get());
    return info;
}

} // namespace

TImageBytesInfo ImageBytesInfo(const std::string& bytes)
{
    return InfoOf(Decode(bytes));
}

TImageBytesInfo DrawImageBytes(TCanvas& canvas, const TRect& rect, const std::string& bytes, int angle,
                               bool skipBitmaps)
{
    const TDecoded d = Decode(bytes);
    const TImageBytesInfo info = InfoOf(d);
    if (!d.image || (skipBitmaps && info.Format == TImageBytesFormat::Bmp))
        return info;
    GpGraphics* graphics = nullptr;
    if (GdipCreateFromHDC(canvas.Handle(), &graphics) != GpStatus::Ok)
        return info;
    GpMatrix* matrix = nullptr;
    if (angle != 0 && GdipCreateMatrix(&matrix) == GpStatus::Ok) {
        const auto cx = static_cast<REAL>(info.Width / 2 + rect.Left);
        const auto cy = static_cast<REAL>(info.Height / 2 + rect.Top);
        GdipTranslateMatrix(matrix, cx, cy, GpMatrixOrder::MatrixOrderPrepend);
        GdipRotateMatrix(matrix, static_cast<REAL>(angle), GpMatrixOrder::MatrixOrderPrepend);
        GdipTranslateMatrix(matrix, -cx, -cy, GpMatrixOrder::MatrixOrderPrepend);
        GdipSetWorldTransform(graphics, matrix);
    }
    GdipDrawImageRect(graphics, d.image.get(), static_cast<REAL>(rect.Left), static_cast<REAL>(rect.Top),
                      static_cast<REAL>(rect.Width()), static_cast<REAL>(rect.Height()));
    if (matrix) {
        GdipResetWorldTransform(graphics);
        GdipDeleteMatrix(matrix);
    }
    GdipDeleteGraphics(graphics);
    return info;
}
