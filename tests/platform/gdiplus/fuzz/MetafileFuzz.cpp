#include "MetafileFuzz.h"

#include "platform/gdiplus/Metafile.h"

#include <QImage>
#include <QPainter>

void FuzzMetafile(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes
        = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    plat::MetafileInfo info;
    plat::ReadMetafileInfo(bytes, info);
    QImage image(40, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    plat::PlayMetafile(painter, bytes, QRectF(1, 2, 37, 25));
    // As a control draws it through its parent: clipped and turned.
    painter.setClipRect(5, 5, 20, 20);
    painter.rotate(30);
    plat::PlayMetafile(painter, bytes, QRectF(0, 0, 30, 20));
}
