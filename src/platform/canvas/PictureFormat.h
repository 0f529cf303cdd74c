#pragma once
// The format of a picture by its first bytes. Named to the image reader, it spares loading every
// image plugin (and the libraries behind them) only to ask each one whether it knows the bytes.

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <string>

class QImageReader;

namespace plat {

// "png", "bmp", "jpeg", "gif" or "ico"; null when the bytes start as none of them.
const char* PictureFormatOf(const void* data, size_t size);

// Has the reader of these bytes use the handler of the format they name alone; it finds the format
// itself, as before, when they name none or that handler refuses them.
void NameFormat(QImageReader& reader, const void* data, size_t size);

// The picture the bytes hold (null when they hold none).
QImage DecodePicture(const void* data, size_t size);

// Pictures decoded and copies of them made for drawing, by this layer and the GDI+ layer, so far:
// for the tests, which show with it that a repaint makes no new image.
void CountImageMade();
std::uint64_t ImagesMade();

// The image as a Windows bitmap file, 24 bits a pixel, byte for byte what Qt's own writer makes (alpha
// dropped): written here because Qt's writer loads every image plugin before it takes its own handler.
std::string EncodeBitmapFile(const QImage& image);

} // namespace plat
