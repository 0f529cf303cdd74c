#include "MetafileFuzz.h"

#include "FuzzInputs.h"

#include "platform/gdiplus/Metafile.h"

#include <QImage>
#include <QPainter>

namespace {

QImage Played(const QByteArray& bytes)
{
    QImage image(40, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    plat::PlayMetafile(painter, bytes, QRectF(1, 2, 37, 25));
    return image;
}

} // namespace

void FuzzMetafile(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes
        = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    plat::MetafileInfo info;
    if (plat::ReadMetafileInfo(bytes, info))
        testenv::fuzzRequire(info.size.width() > 0 && info.size.height() > 0, "a picture read with no size");
    QImage image = Played(bytes);
    // Nothing lands outside the target, and the same bytes draw the same pixels again.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (x < 1 || x >= 38 || y < 2 || y >= 27)
                testenv::fuzzRequire(image.pixel(x, y) == 0xFFFFFFFFu, "a record drew outside the target");
    testenv::fuzzRequire(Played(bytes) == image, "the same picture drawn twice differs");
    QPainter painter(&image);
    // As a control draws it through its parent: clipped and turned.
    painter.setClipRect(5, 5, 20, 20);
    painter.rotate(30);
    plat::PlayMetafile(painter, bytes, QRectF(0, 0, 30, 20));
}
