// Images and bitmaps: decoding from files and streams, pixel formats, pixel access, saving,
// rotation, conversion to a device-context bitmap, and drawing on a surface.
#include "platform/gdiplus/GpObjects.h"

#include "platform/canvas/PictureFormat.h"
#include "platform/gdiplus/Metafile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>

namespace plat {

// An animation's reader over its own copy of the file, and the frame it read last (from 0).
struct GpImage::FrameReader {
    explicit FrameReader(const QByteArray& bytes)
    {
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        reader.setDevice(&buffer);
        NameFormat(reader, bytes.constData(), static_cast<size_t>(bytes.size()));
    }
    QBuffer buffer;
    QImageReader reader;
    int read = -1;
};

namespace {

constexpr GpStatus kOk = GpStatus::Ok;
constexpr GpStatus kBad = GpStatus::InvalidParameter;

GUID RawFormatOf(const QByteArray& format)
{
    const QByteArray f = format.toLower();
    if (f == "png")
        return gdip::ImageFormatPNG;
    if (f == "bmp")
        return gdip::ImageFormatBMP;
    if (f == "jpeg" || f == "jpg")
        return gdip::ImageFormatJPEG;
    if (f == "gif")
        return gdip::ImageFormatGIF;
    if (f == "tif" || f == "tiff")
        return gdip::ImageFormatTIFF;
    if (f == "ico" || f == "cur")
        return gdip::ImageFormatIcon;
    return gdip::ImageFormatUndefined;
}

int PixelFormatOf(const QImage& image)
{
    if (image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB)
        return gdip::PixelFormat1bppIndexed;
    if (image.format() == QImage::Format_Indexed8) {
        if (image.colorCount() <= 2)
            return gdip::PixelFormat1bppIndexed;
        return image.colorCount() <= 16 ? gdip::PixelFormat4bppIndexed : gdip::PixelFormat8bppIndexed;
    }
    if (image.format() == QImage::Format_ARGB32_Premultiplied)
        return gdip::PixelFormat32bppPARGB;
    if (image.hasAlphaChannel())
        return gdip::PixelFormat32bppARGB;
    if (image.format() == QImage::Format_RGB16)
        return gdip::PixelFormat16bppRGB565;
    if (image.format() == QImage::Format_RGB32)
        return gdip::PixelFormat32bppRGB;
    return gdip::PixelFormat24bppRGB;
}

// The largest picture decoded: 4096 x 4096, 64 MB at 32 bits a pixel.
constexpr int64_t kMaxDecodedPixels = int64_t { 4096 } * 4096;

// Decoded pixels in a form the layer keeps: indexed and one-bit pictures stay so, the rest
// becomes 32-bit colour with or without alpha.
QImage Stored(QImage image)
{
    if (image.isNull() || image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Mono
        || image.format() == QImage::Format_MonoLSB || image.format() == QImage::Format_ARGB32
        || image.format() == QImage::Format_RGB32)
        return image;
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

// The size of a raster copy of a picture of the given size: scaled down to the budget.
QSize Budgeted(QSize size)
{
    const double pixels = static_cast<double>(size.width()) * size.height();
    if (pixels <= static_cast<double>(kMaxDecodedPixels))
        return size;
    const double scale = std::sqrt(static_cast<double>(kMaxDecodedPixels) / pixels);
    return QSize(std::clamp(static_cast<int>(size.width() * scale), 1, size.width()),
        std::clamp(static_cast<int>(size.height() * scale), 1, size.height()));
}

// Part of a metafile (in its pixels at natural size) played into an ARGB raster of the given size.
QImage Played(const QByteArray& metafile, QSize natural, const QRectF& part, QSize size)
{
    CountImageMade();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.fill(Qt::transparent);
    {
        const double sx = size.width() / part.width(), sy = size.height() / part.height();
        QPainter painter(&image);
        PlayMetafile(painter, metafile,
            QRectF(-part.x() * sx, -part.y() * sy, natural.width() * sx, natural.height() * sy));
    }
    return image.convertToFormat(QImage::Format_ARGB32);
}

// A metafile is kept as its records and drawn from them at the size asked; an image of it makes
// no pixels until a call asks for them. A bitmap made from one holds only its pixels, at natural
// size or scaled down to the budget.
template <typename T>
GpStatus DecodeMetafile(const QByteArray& bytes, const MetafileInfo& info, GpImage** out)
{
    auto result = std::make_unique<T>();
    result->bitmap = std::is_same_v<T, GpBitmap>;
    if (result->bitmap) {
        result->image
            = Played(bytes, info.size, QRectF(QPointF(0, 0), QSizeF(info.size)), Budgeted(info.size));
        if (result->image.isNull())
            return GpStatus::OutOfMemory;
    } else {
        result->metafile = bytes;
        result->natural = info.size;
        result->rawFormat = info.enhanced ? gdip::ImageFormatEMF : gdip::ImageFormatWMF;
    }
    result->pixelFormat = gdip::PixelFormat32bppRGB;
    *out = result.release();
    return kOk;
}

// Little-endian fields of a file's header; 0 past its end.
std::uint32_t Field(const QByteArray& b, qsizetype at, int bytes)
{
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | (at + i < b.size() ? static_cast<std::uint8_t>(b[at + i]) : 0u);
    return value;
}

// A bitmap file whose pixel rows end before its header says they do. The reader makes the picture
// at the stated size all the same and leaves what it could not read as it found it in memory: a few
// bytes would stand for millions of pixels. Such a file is refused as damaged. The header is taken
// as the reader takes it: a header size it does not know stands for the old 12-byte header. Only the
// padding of the last row may be missing, as some writers leave it out.
bool BitmapCutShort(const QByteArray& b)
{
    if (b.size() < 2 || b[0] != 'B' || b[1] != 'M')
        return false;
    const std::int64_t offBits = Field(b, 10, 4), headerSize = Field(b, 14, 4);
    const bool full = headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 64
        || headerSize == 108 || headerSize == 124;
    std::int64_t width, height, used = 0, packed = 0;
    std::uint32_t bits, compression = 0;
    if (full) {
        width = static_cast<std::int32_t>(Field(b, 18, 4));
        height = static_cast<std::int32_t>(Field(b, 22, 4));
        bits = Field(b, 28, 2);
        compression = Field(b, 30, 4);
        packed = Field(b, 34, 4);
        used = Field(b, 46, 4);
    } else {
        width = static_cast<std::int16_t>(Field(b, 18, 2));
        height = static_cast<std::int16_t>(Field(b, 20, 2));
        bits = Field(b, 24, 2);
    }
    height = std::abs(height);
    if (width <= 0 || height == 0
        || (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return false; // refused by the reader itself
    const std::int64_t colours = bits <= 8 ? (used > 0 ? used : std::int64_t { 1 } << bits) : 0;
    const std::int64_t start = std::max(
        offBits, 14 + (full ? std::min<std::int64_t>(headerSize, 40) : 12) + colours * (full ? 4 : 3));
    if (compression == 1 || compression == 2) // run lengths: the data's size is stated, if at all
        return start >= b.size() || start + packed > b.size();
    const std::int64_t stride = (width * bits + 31) / 32 * 4;
    // In floating point: rows of gigabytes times billions of rows overflow 64 bits.
    const double end = static_cast<double>(start)
        + static_cast<double>(stride) * static_cast<double>(height - 1)
        + static_cast<double>((width * bits + 7) / 8);
    return end > static_cast<double>(b.size());
}

// The size the reader decodes a GIF at: its logical screen, each side of it the first frame's
// reach where the screen states none. The reader's size query answers the first frame's size
// instead when the screen is far larger than that frame.
QSize GifScreen(const QByteArray& b)
{
    if (!b.startsWith("GIF8") || b.size() < 13)
        return {};
    int width = static_cast<int>(Field(b, 6, 2)), height = static_cast<int>(Field(b, 8, 2));
    if (width > 0 && height > 0)
        return QSize(width, height);
    const std::uint32_t flags = Field(b, 10, 1);
    qsizetype at = 13 + ((flags & 0x80) ? 3 << ((flags & 7) + 1) : 0);
    while (at < b.size() && static_cast<std::uint8_t>(b[at]) == 0x21) { // extensions before the frame
        at += 2;
        while (at < b.size() && b[at] != 0)
            at += 1 + static_cast<std::uint8_t>(b[at]);
        ++at;
    }
    if (at >= b.size() || static_cast<std::uint8_t>(b[at]) != 0x2C)
        return {};
    if (width == 0)
        width = static_cast<int>(Field(b, at + 1, 2) + Field(b, at + 5, 2));
    if (height == 0)
        height = static_cast<int>(Field(b, at + 3, 2) + Field(b, at + 7, 2));
    return QSize(width, height);
}

// The size a decode makes: the reader's answer from the header, or for a GIF its screen.
QSize ClaimedSize(QImageReader& reader, const QByteArray& bytes)
{
    if (reader.format() == "gif")
        if (const QSize screen = GifScreen(bytes); screen.isValid())
            return screen;
    return reader.size();
}

bool OverBudget(QSize claimed)
{
    return claimed.isValid() && static_cast<int64_t>(claimed.width()) * claimed.height() > kMaxDecodedPixels;
}

template <typename T> GpStatus Decode(const QByteArray& bytes, GpImage** out, T* = nullptr)
{
    if (!GdiplusStarted())
        return GpStatus::GdiplusNotInitialized;
    if (MetafileInfo info; ReadMetafileInfo(bytes, info))
        return DecodeMetafile<T>(bytes, info, out);
    // Readers that cannot tell the size before decoding stop at the same budget.
    QImageReader::setAllocationLimit(static_cast<int>(kMaxDecodedPixels * 4 / (1024 * 1024)));
    auto frames = std::make_shared<GpImage::FrameReader>(bytes);
    QImageReader& reader = frames->reader;
    const QByteArray format = reader.format();
    // A few header bytes can claim a picture of gigabytes, which every draw would decode again.
    if (OverBudget(ClaimedSize(reader, bytes)))
        return GpStatus::OutOfMemory;
    if (format == "bmp" && BitmapCutShort(bytes))
        return kBad;
    CountImageMade();
    const QImage image = Stored(reader.read());
    if (image.isNull())
        return GpStatus::UnknownImageFormat;
    auto* result = new T;
    result->image = image;
    result->keepsDrawn = true;
    if (reader.supportsAnimation() && reader.imageCount() > 1) {
        result->frameCount = static_cast<std::uint32_t>(reader.imageCount());
        result->source = bytes;
        frames->read = 0;
        result->frames = std::move(frames);
    }
    result->rawFormat = RawFormatOf(format);
    result->pixelFormat = PixelFormatOf(image);
    if (image.format() == QImage::Format_RGB32)
        result->pixelFormat = gdip::PixelFormat24bppRGB; // opaque pictures decode as 24-bit colour
    result->bitmap = std::is_same_v<T, GpBitmap>;
    // The reader leaves its default where a file states no resolution; that default is read as
    // the screen's resolution (a file that states exactly that default is taken the same way).
    const QImage unstated(1, 1, QImage::Format_RGB32);
    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterX() != unstated.dotsPerMeterX())
        result->dpiX = image.dotsPerMeterX() * 0.0254;
    if (image.dotsPerMeterY() > 0 && image.dotsPerMeterY() != unstated.dotsPerMeterY())
        result->dpiY = image.dotsPerMeterY() * 0.0254;
    *out = result;
    return kOk;
}

QByteArray ReadFile(const WCHAR* filename, GpStatus& status)
{
    QFile file(QString::fromUtf16(filename));
    if (!file.open(QIODevice::ReadOnly)) {
        status = GpStatus::FileNotFound;
        return {};
    }
    status = kOk;
    return file.readAll();
}

QByteArray ReadStream(IStream* stream)
{
    return QByteArray::fromStdString(ReadRemaining(*stream));
}

const char* EncoderFormat(const GUID& encoder)
{
    if (encoder == gdip::EncoderBMP)
        return "BMP";
    if (encoder == gdip::EncoderPNG)
        return "PNG";
    if (encoder == gdip::EncoderJPEG)
        return "JPEG";
    if (encoder == gdip::EncoderTIFF)
        return "TIFF";
    return nullptr;
}

GpStatus Encode(GpImage* image, const GUID* encoder, QByteArray& bytes)
{
    if (!image || !encoder)
        return kBad;
    const char* format = EncoderFormat(*encoder);
    if (!format)
        return GpStatus::UnknownImageFormat;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image->Pixels()))
        return GpStatus::Win32Error;
    return kOk;
}

// The standard palette of a fresh indexed bitmap: a colour cube with greys.
QList<QRgb> DefaultPalette(int count)
{
    QList<QRgb> palette;
    if (count == 2)
        return { qRgb(0, 0, 0), qRgb(255, 255, 255) };
    if (count == 16) {
        for (int i = 0; i < 16; ++i) {
            const int level = (i & 8) ? 255 : 128;
            palette << qRgb((i & 1) ? level : 0, (i & 2) ? level : 0, (i & 4) ? level : 0);
        }
        palette[7] = qRgb(192, 192, 192);
        palette[8] = qRgb(128, 128, 128);
        return palette;
    }
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                palette << qRgb(r * 51, g * 51, b * 51);
    while (palette.size() < 256) {
        const int grey = (palette.size() - 216) * 255 / 39;
        palette << qRgb(grey, grey, grey);
    }
    return palette;
}

GpStatus NewBitmap(const QImage& image, int pixelFormat, GpImage** bitmap)
{
    if (image.isNull())
        return GpStatus::OutOfMemory;
    auto* b = new GpBitmap;
    b->image = image;
    b->pixelFormat = pixelFormat;
    b->bitmap = true;
    *bitmap = b;
    return kOk;
}

} // namespace

QImage GpImage::Drawable() const
{
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage& GpImage::Pixels()
{
    if (image.isNull() && !metafile.isEmpty() && !natural.isEmpty())
        image = Played(metafile, natural, QRectF(QPointF(0, 0), QSizeF(natural)), Budgeted(natural));
    return image;
}

const QImage& GpImage::Raster(const QRectF& part, QSize size)
{
    if (raster.size() != size || rasterPart != part) {
        raster = Played(metafile, natural, part, size);
        rasterPart = part;
    }
    return raster;
}

const QImage& GpImage::Drawn(const QRectF& part, QSize size)
{
    if (drawn.size() != size || drawnPart != part || drawnFrom != image.cacheKey()) {
        drawnPart = part;
        drawnFrom = image.cacheKey();
        if (part.size() == QSizeF(size) && part.toRect() == part) { // unscaled: converted alone
            const QRect whole = part.toRect();
            if (whole == image.rect()
                && (image.format() == QImage::Format_RGB32
                    || image.format() == QImage::Format_ARGB32_Premultiplied)) {
                drawn = image; // draws as it is: shared, nothing made
                return drawn;
            }
            CountImageMade();
            drawn = (whole == image.rect() ? image : image.copy(whole))
                        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            return drawn;
        }
        CountImageMade();
        drawn = QImage(size, QImage::Format_ARGB32_Premultiplied);
        if (drawn.isNull())
            return drawn;
        drawn.fill(Qt::transparent);
        {
            QPainter painter(&drawn);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), image, part);
        }
    }
    return drawn;
}

GpStatus GdipLoadImageFromFile(const WCHAR* filename, GpImage** image)
{
    if (!filename || !image)
        return kBad;
    *image = nullptr;
    GpStatus status = kOk;
    const QByteArray bytes = ReadFile(filename, status);
    if (status != kOk)
        return status;
    return Decode<GpImage>(bytes, image);
}

GpStatus GdipLoadImageFromFileICM(const WCHAR* filename, GpImage** image)
{
    return GdipLoadImageFromFile(filename, image);
}

GpStatus GdipLoadImageFromStream(IStream* stream, GpImage** image)
{
    if (!stream || !image)
        return kBad;
    *image = nullptr;
    return Decode<GpImage>(ReadStream(stream), image);
}

std::uint64_t ImagePixelsMade()
{
    return ImagesMade();
}

GpStatus ReadImageHeader(const void* data, std::size_t size, GpImageHeader* header)
{
    if (!header || (!data && size > 0))
        return kBad;
    *header = GpImageHeader {};
    const QByteArray bytes
        = QByteArray::fromRawData(static_cast<const char*>(data), static_cast<qsizetype>(size));
    QSize claimed;
    if (MetafileInfo info; ReadMetafileInfo(bytes, info)) {
        header->rawFormat = info.enhanced ? gdip::ImageFormatEMF : gdip::ImageFormatWMF;
        claimed = info.size;
    } else {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        NameFormat(reader, data, size);
        claimed = ClaimedSize(reader, bytes); // the handler's size query reads the header alone
        if (!claimed.isValid() || claimed.isEmpty())
            return GpStatus::UnknownImageFormat;
        if (OverBudget(claimed))
            return GpStatus::OutOfMemory;
        if (reader.format() == "bmp" && BitmapCutShort(bytes))
            return kBad;
        header->rawFormat = RawFormatOf(reader.format());
    }
    header->width = static_cast<std::uint32_t>(claimed.width());
    header->height = static_cast<std::uint32_t>(claimed.height());
    return kOk;
}

GpStatus GdipImageGetFrameCount(GpImage* image, const GUID* dimensionID, std::uint32_t* count)
{
    if (!image || !dimensionID || !count)
        return kBad;
    *count = image->frameCount;
    return kOk;
}

GpStatus GdipImageSelectActiveFrame(GpImage* image, const GUID* dimensionID, std::uint32_t frameIndex)
{
    if (!image || !dimensionID || frameIndex >= image->frameCount)
        return kBad;
    if (image->source.isEmpty())
        return kOk; // a single frame is always the active one
    // Each frame is drawn over the ones before it: the kept reader goes on from the frame it read
    // last, and starts again only for an earlier frame.
    auto& frames = image->frames;
    const int wanted = static_cast<int>(frameIndex);
    if (frames && frames->read == wanted)
        return kOk;
    if (!frames || frames->read > wanted)
        frames = std::make_shared<GpImage::FrameReader>(image->source);
    CountImageMade();
    QImage frame;
    while (frames->read < wanted) {
        frame = frames->reader.read();
        ++frames->read;
        if (frame.isNull())
            break;
    }
    frame = Stored(frame);
    if (frame.isNull()) {
        frames.reset(); // its reader is spent: the next choice starts again
        return GpStatus::GenericError;
    }
    image->image = frame;
    image->pixelFormat
        = frame.format() == QImage::Format_RGB32 ? gdip::PixelFormat24bppRGB : PixelFormatOf(frame);
    return kOk;
}

GpStatus GdipLoadImageFromStreamICM(IStream* stream, GpImage** image)
{
    return GdipLoadImageFromStream(stream, image);
}

GpStatus GdipCreateBitmapFromStream(IStream* stream, GpImage** bitmap)
{
    if (!stream || !bitmap)
        return kBad;
    *bitmap = nullptr;
    return Decode<GpBitmap>(ReadStream(stream), bitmap);
}

GpStatus GdipCreateBitmapFromStreamICM(IStream* stream, GpImage** bitmap)
{
    return GdipCreateBitmapFromStream(stream, bitmap);
}

GpStatus GdipCloneImage(GpImage* image, GpImage** clone)
{
    if (!image || !clone)
        return kBad;
    GpImage* copy = image->bitmap ? static_cast<GpImage*>(new GpBitmap) : new GpImage;
    copy->image = image->image.copy();
    copy->metafile = image->metafile;
    copy->natural = image->natural;
    copy->rawFormat = image->rawFormat;
    copy->pixelFormat = image->pixelFormat;
    copy->bitmap = image->bitmap;
    *clone = copy;
    return kOk;
}

GpStatus GdipDisposeImage(GpImage* image)
{
    if (!image)
        return kBad;
    delete image;
    return kOk;
}

GpStatus GdipGetImageRawFormat(GpImage* image, GUID* format)
{
    if (!image || !format)
        return kBad;
    *format = image->rawFormat;
    return kOk;
}

GpStatus GdipGetImageWidth(GpImage* image, std::uint32_t* width)
{
    if (!image || !width)
        return kBad;
    *width = static_cast<std::uint32_t>(image->Size().width());
    return kOk;
}

GpStatus GdipGetImageHeight(GpImage* image, std::uint32_t* height)
{
    if (!image || !height)
        return kBad;
    *height = static_cast<std::uint32_t>(image->Size().height());
    return kOk;
}

GpStatus GdipGetImagePixelFormat(GpImage* image, int* format)
{
    if (!image || !format)
        return kBad;
    *format = image->pixelFormat;
    return kOk;
}

GpStatus GdipGetImageThumbnail(GpImage* image, std::uint32_t thumbWidth, std::uint32_t thumbHeight,
    GpImage** thumbImage, GpImageAbort callback, void* callbackData)
{
    if (!image || !thumbImage)
        return kBad;
    *thumbImage = nullptr;
    if (callback && callback(callbackData))
        return GpStatus::Aborted;
    const int w = thumbWidth ? static_cast<int>(thumbWidth) : 120;
    const int h = thumbHeight ? static_cast<int>(thumbHeight) : 120;
    auto* thumb = new GpBitmap;
    if (!image->metafile.isEmpty()) // played at the size asked
        thumb->image = image->Raster(QRectF(QPointF(0, 0), QSizeF(image->Size())), QSize(w, h));
    else
        thumb->image = image->Drawable()
                           .scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                           .convertToFormat(QImage::Format_ARGB32);
    thumb->bitmap = true;
    *thumbImage = thumb;
    return kOk;
}

GpStatus GdipSaveImageToFile(
    GpImage* image, const WCHAR* filename, const GUID* encoder, const GpEncoderParameters*)
{
    if (!filename)
        return kBad;
    QByteArray bytes;
    if (GpStatus s = Encode(image, encoder, bytes); s != kOk)
        return s;
    QFile file(QString::fromUtf16(filename));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return GpStatus::Win32Error;
    return kOk;
}

GpStatus GdipSaveImageToStream(
    GpImage* image, IStream* stream, const GUID* encoder, const GpEncoderParameters*)
{
    if (!stream)
        return kBad;
    QByteArray bytes;
    if (GpStatus s = Encode(image, encoder, bytes); s != kOk)
        return s;
    if (stream->Write(bytes.constData(), static_cast<std::uint32_t>(bytes.size()))
        != static_cast<std::uint32_t>(bytes.size()))
        return GpStatus::Win32Error;
    return kOk;
}

GpStatus GdipSaveAdd(GpImage* image, const GpEncoderParameters*)
{
    // Multi-frame files are not written by this layer.
    return image ? GpStatus::NotImplemented : kBad;
}

GpStatus GdipSaveAddImage(GpImage* image, GpImage* newImage, const GpEncoderParameters*)
{
    if (!image || !newImage)
        return kBad;
    return GpStatus::NotImplemented;
}

GpStatus GdipImageRotateFlip(GpImage* image, GpRotateFlipType type)
{
    if (!image)
        return kBad;
    const int t = static_cast<int>(type);
    if (t < 0 || t > static_cast<int>(GpRotateFlipType::Rotate270FlipX))
        return kBad;
    QImage result = image->Pixels();
    if (t % 4)
        result = result.transformed(QTransform().rotate(90.0 * (t % 4)));
    if (t >= 4)
        result = result.mirrored(true, false);
    image->image = result;
    image->metafile.clear(); // the turned pixels are the picture now
    return kOk;
}

GpStatus GdipCreateBitmapFromScan0(
    int width, int height, int stride, int format, std::uint8_t* scan0, GpImage** bitmap)
{
    if (!bitmap)
        return kBad;
    *bitmap = nullptr;
    if (!GdiplusStarted())
        return GpStatus::GdiplusNotInitialized;
    if (width <= 0 || height <= 0 || (scan0 && (stride == 0 || stride % 4 != 0)))
        return kBad;
    QImage::Format qformat;
    int colors = 0;
    switch (format) {
    case gdip::PixelFormat32bppARGB:
        qformat = QImage::Format_ARGB32;
        break;
    case gdip::PixelFormat32bppPARGB:
        qformat = QImage::Format_ARGB32_Premultiplied;
        break;
    case gdip::PixelFormat32bppRGB:
        qformat = QImage::Format_RGB32;
        break;
    case gdip::PixelFormat24bppRGB:
        qformat = QImage::Format_BGR888;
        break;
    case gdip::PixelFormat16bppRGB565:
        qformat = QImage::Format_RGB16;
        break;
    case gdip::PixelFormat8bppIndexed:
        qformat = QImage::Format_Indexed8;
        colors = 256;
        break;
    case gdip::PixelFormat4bppIndexed:
        qformat = QImage::Format_Indexed8;
        colors = 16;
        break;
    case gdip::PixelFormat1bppIndexed:
        qformat = QImage::Format_Indexed8;
        colors = 2;
        break;
    default:
        return kBad;
    }
    if (scan0 && colors == 0) // the caller's pixels, shared as GDI+ shares them
        return NewBitmap(QImage(scan0, width, height, stride, qformat), format, bitmap);
    QImage image(width, height, qformat);
    if (image.isNull())
        return GpStatus::OutOfMemory;
    if (colors) {
        image.setColorTable(DefaultPalette(colors));
        image.fill(0);
    } else {
        image.fill(Qt::transparent);
        if (!image.hasAlphaChannel())
            image.fill(Qt::black);
    }
    return NewBitmap(image, format, bitmap);
}

GpStatus GdipBitmapGetPixel(GpImage* handle, int x, int y, ARGB* color)
{
    auto* bitmap = dynamic_cast<GpBitmap*>(handle);
    if (!bitmap || !color || !bitmap->image.valid(x, y))
        return kBad;
    *color = bitmap->image.pixelColor(x, y).rgba();
    return kOk;
}

GpStatus GdipBitmapSetPixel(GpImage* handle, int x, int y, ARGB color)
{
    auto* bitmap = dynamic_cast<GpBitmap*>(handle);
    if (!bitmap || !bitmap->image.valid(x, y))
        return kBad;
    if (bitmap->image.format() == QImage::Format_Indexed8 || bitmap->image.format() == QImage::Format_Mono)
        return kBad; // indexed pixels are set through the palette, not one by one
    bitmap->image.setPixelColor(x, y, QColor::fromRgba(color));
    return kOk;
}

GpStatus GdipCreateHBITMAPFromBitmap(GpImage* handle, HBITMAP* hbmReturn, ARGB background)
{
    auto* bitmap = dynamic_cast<GpBitmap*>(handle);
    if (!bitmap || !hbmReturn)
        return kBad;
    QImage flat(bitmap->image.size(), QImage::Format_RGB32);
    flat.fill(ToQColor(background | 0xFF000000u));
    {
        QPainter p(&flat);
        p.drawImage(0, 0, bitmap->Drawable());
    }
    auto* result = new TGdiBitmap;
    result->image = flat;
    *hbmReturn = result;
    return kOk;
}

namespace {

// A metafile is played from its records, its part src scaled into dst. Colours adjusted pixel by
// pixel need pixels: the part is played into a raster copy at the size it shows on the device.
void DrawMetafile(QPainter& painter, GpImage& image, const QRectF& dst, const QRectF& src,
    const GpImageAttributes* attributes)
{
    const QSizeF natural(image.natural);
    if (!attributes) {
        const double sx = dst.width() / src.width(), sy = dst.height() / src.height();
        const QRectF target(
            dst.x() - src.x() * sx, dst.y() - src.y() * sy, natural.width() * sx, natural.height() * sy);
        painter.save();
        if (src != QRectF(QPointF(0, 0), natural))
            painter.setClipRect(dst, Qt::IntersectClip);
        PlayMetafile(painter, image.metafile, target);
        painter.restore();
        return;
    }
    const QRectF shown = painter.combinedTransform().mapRect(dst);
    const auto pixels = [](double length) {
        return length >= 1
            ? static_cast<int>(std::min(std::ceil(length), static_cast<double>(kMaxDecodedPixels)))
            : 1;
    };
    const QSize size = Budgeted(QSize(pixels(shown.width()), pixels(shown.height())));
    const QImage& raster = image.Raster(src, size);
    if (raster.isNull())
        return;
    painter.drawImage(dst, attributes->ApplyTo(raster).convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

// A decoded picture drawn upright onto whole device pixels is drawn from its pixels as they were
// last drawn there, scaled and premultiplied once; a repaint at the same size makes nothing new.
// False when
// the drawing is turned, mirrored or lands between pixels.
bool DrawKept(QPainter& painter, GpImage& image, const QRectF& dst, const QRectF& src)
{
    const QTransform device = painter.combinedTransform();
    if (device.type() > QTransform::TxScale || device.m11() <= 0 || device.m22() <= 0)
        return false; // turned or mirrored
    const QRectF shown = device.mapRect(dst);
    const QRect pixels = shown.toRect();
    constexpr double kExact = 1e-6;
    if (std::abs(shown.left() - pixels.left()) > kExact || std::abs(shown.top() - pixels.top()) > kExact
        || std::abs(shown.width() - pixels.width()) > kExact
        || std::abs(shown.height() - pixels.height()) > kExact || pixels.isEmpty())
        return false;
    const QImage& drawn = image.Drawn(src, pixels.size());
    if (drawn.isNull())
        return true;
    painter.save();
    painter.resetTransform();
    painter.drawImage(pixels.topLeft(), drawn);
    painter.restore();
    return true;
}

GpStatus Draw(
    GpGraphics* g, GpImage* image, const QRectF& dst, const QRectF& src, const GpImageAttributes* attributes)
{
    if (!g || !image)
        return kBad;
    GpPaintScope scope(g, false);
    if (!scope.painter || dst.isEmpty() || src.isEmpty())
        return scope.status;
    if (!image->metafile.isEmpty()) {
        DrawMetafile(*scope.painter, *image, dst, src, attributes);
        return kOk;
    }
    if (!attributes && image->keepsDrawn && DrawKept(*scope.painter, *image, dst, src))
        return kOk;
    QImage pixels;
    const QRect whole = src.toAlignedRect();
    if (attributes) {
        pixels = attributes->ApplyTo(image->image.copy(whole).convertToFormat(QImage::Format_ARGB32))
                     .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    } else if (image->keepsDrawn) { // turned or between pixels: kept premultiplied at its own size
        pixels = image->Drawn(QRectF(whole), whole.size());
    } else {
        pixels = whole == image->image.rect()
            ? image->Drawable()
            : image->image.copy(whole).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    const QRectF part(src.topLeft() - QPointF(whole.topLeft()), src.size());
    scope.painter->drawImage(dst, pixels, part);
    return kOk;
}

} // namespace

GpStatus GdipDrawImageI(GpGraphics* graphics, GpImage* image, int x, int y)
{
    if (!image)
        return kBad;
    // The natural size is the physical one: a picture of 300 dots per inch is a third as large
    // on a 96-dpi surface as its pixel count.
    constexpr double kSurfaceDpi = 96;
    const QRectF whole(QPointF(0, 0), QSizeF(image->Size()));
    const QRectF target(
        x, y, whole.width() * kSurfaceDpi / image->dpiX, whole.height() * kSurfaceDpi / image->dpiY);
    return Draw(graphics, image, target, whole, nullptr);
}

GpStatus GdipDrawImageRect(GpGraphics* graphics, GpImage* image, REAL x, REAL y, REAL width, REAL height)
{
    if (!image)
        return kBad;
    return Draw(
        graphics, image, QRectF(x, y, width, height), QRectF(QPointF(0, 0), QSizeF(image->Size())), nullptr);
}

GpStatus GdipDrawImageRectRect(GpGraphics* graphics, GpImage* image, REAL dstx, REAL dsty, REAL dstwidth,
    REAL dstheight, REAL srcx, REAL srcy, REAL srcwidth, REAL srcheight, GpUnit srcUnit,
    const GpImageAttributes* imageAttributes, GpImageAbort callback, void* callbackData)
{
    if (srcUnit == GpUnit::UnitDisplay || static_cast<int>(srcUnit) < 0 || srcUnit > GpUnit::UnitMillimeter)
        return kBad;
    if (callback && callback(callbackData))
        return GpStatus::Aborted;
    const QRectF src(UnitToPixels(srcx, srcUnit), UnitToPixels(srcy, srcUnit),
        UnitToPixels(srcwidth, srcUnit), UnitToPixels(srcheight, srcUnit));
    return Draw(graphics, image, QRectF(dstx, dsty, dstwidth, dstheight), src, imageAttributes);
}

} // namespace plat
