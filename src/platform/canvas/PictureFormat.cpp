/*
 * Recognises picture files by their first bytes, decodes them through Qt and writes 24-bit bitmap
 * files by hand. DecodePicture wraps the bytes in a buffer and has NameFormat set up the reader,
 * which in turn asks PictureFormatOf for the format. The image counter is atomic, so it can be
 * raised from several threads.
 */
#include "platform/canvas/PictureFormat.h"

#include <QBuffer>
#include <QImageReader>

#include <atomic>
#include <cstdint>
#include <string_view>

namespace plat {

const char* PictureFormatOf(const void* data, size_t size)
{
    struct Signature {
        std::string_view start;
        const char* format;
    };
    // The lengths are given because the icon signature contains zero bytes, at which a plain C
    // string would end.
    static constexpr Signature kSignatures[] = {
        { std::string_view("\x89PNG\r\n\x1a\n", 8), "png" },
        { std::string_view("BM", 2), "bmp" },
        { std::string_view("\xFF\xD8\xFF", 3), "jpeg" },
        { std::string_view("GIF87a", 6), "gif" },
        { std::string_view("GIF89a", 6), "gif" },
        { std::string_view("\0\0\1\0", 4), "ico" },
    };
    // Null data counts as no bytes. substr stops at the end of the input, so bytes shorter than a
    // signature just fail to match.
    const std::string_view bytes(static_cast<const char*>(data), data ? size : 0);
    for (const Signature& s : kSignatures)
        if (bytes.substr(0, s.start.size()) == s.start)
            return s.format;
    return nullptr;
}

void NameFormat(QImageReader& reader, const void* data, size_t size)
{
    const char* format = PictureFormatOf(data, size);
    if (!format)
        return;
    // With detection on, a named format is still offered to every plugin first.
    reader.setFormat(format);
    reader.setAutoDetectImageFormat(false);
    if (reader.canRead())
        return;
    // Both settings are undone together, or the reader would stay tied to the handler that has
    // just refused the bytes.
    reader.setFormat(QByteArray());
    reader.setAutoDetectImageFormat(true);
}

namespace {

std::atomic<std::uint64_t> imagesMade { 0 };

} // namespace

void CountImageMade()
{
    ++imagesMade;
}

std::uint64_t ImagesMade()
{
    return imagesMade.load();
}

QImage DecodePicture(const void* data, size_t size)
{
    // Counted before the read, so bytes that fail to decode count too.
    CountImageMade();
    QBuffer buffer;
    buffer.setData(static_cast<const char*>(data), static_cast<qsizetype>(size));
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    NameFormat(reader, data, size);
    return reader.read();
}

std::string EncodeBitmapFile(const QImage& image)
{
    if (image.isNull())
        return {};
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const uint32_t width = static_cast<uint32_t>(rgb.width());
    const uint32_t height = static_cast<uint32_t>(rgb.height());
    // Rows are rounded up to a multiple of four bytes: a width of 5 needs 15, and (15 + 3) & ~3
    // gives 16.
    const uint32_t stride = (width * 3 + 3) & ~3u;
    constexpr uint32_t kHeaders = 14 + 40;
    // The string starts out as zeros, so the padding at the end of each row needs no writing.
    std::string file(kHeaders + stride * height, '\0');
    size_t at = 0;
    // Writes the low byte first, as the bitmap format wants: put(54, 4) gives 36 00 00 00 in hex.
    // The calls below must keep the order of the header fields, since each one moves at forward.
    const auto put = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            file[at++] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    file[at++] = 'B';
    file[at++] = 'M';
    put(static_cast<uint32_t>(file.size()), 4);
    put(0, 4);
    put(kHeaders, 4);
    put(40, 4);
    put(width, 4);
    // A positive height tells readers that the rows run bottom-up, which the loop below relies on.
    put(height, 4);
    put(1, 2); // planes
    put(24, 2);
    put(0, 4); // uncompressed
    put(stride * height, 4);
    put(static_cast<uint32_t>(rgb.dotsPerMeterX()), 4);
    put(static_cast<uint32_t>(rgb.dotsPerMeterY()), 4);
    put(0, 4); // no palette
    put(0, 4);
    // Rows bottom-up, each blue, green, red and padded to four bytes.
    for (uint32_t y = height; y-- > 0;) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(static_cast<int>(y)));
        // The bottom row, y = height - 1, lands right after the 54 header bytes, and y = 0 fills
        // the last stride.
        char* out = file.data() + kHeaders + static_cast<size_t>(height - 1 - y) * stride;
        for (uint32_t x = 0; x < width; ++x) {
            *out++ = static_cast<char>(qBlue(line[x]));
            *out++ = static_cast<char>(qGreen(line[x]));
            *out++ = static_cast<char>(qRed(line[x]));
        }
    }
    return file;
}

} // namespace plat
