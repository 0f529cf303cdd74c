#pragma once
// The bytes of a PNG file of one colour, for tests that load pictures.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

#include <string>

namespace picturetest {

inline std::string PngBytes(QColor colour, int size)
{
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes.toStdString();
}

} // namespace picturetest
