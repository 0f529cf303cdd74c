#include "platform/canvas/PictureFormat.h"

#include <QBuffer>
#include <QImageReader>

#include <string_view>

namespace plat {

const char* PictureFormatOf(const void* data, size_t size)
{
    struct Signature {
        std::string_view start;
        const char* format;
    };
    static constexpr Signature kSignatures[] = {
        { std::string_view("\x89PNG\r\n\x1a\n", 8), "png" },
        { std::string_view("BM", 2), "bmp" },
        { std::string_view("\xFF\xD8\xFF", 3), "jpeg" },
        { std::string_view("GIF87a", 6), "gif" },
        { std::string_view("GIF89a", 6), "gif" },
        { std::string_view("\0\0\1\0", 4), "ico" },
    };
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
    reader.setFormat(QByteArray());
    reader.setAutoDetectImageFormat(true);
}

QImage DecodePicture(const void* data, size_t size)
{
    QBuffer buffer;
    buffer.setData(static_cast<const char*>(data), static_cast<qsizetype>(size));
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    NameFormat(reader, data, size);
    return reader.read();
}

} // namespace plat
