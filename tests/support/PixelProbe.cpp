/*
 * Finds the dark or coloured pixels of a picture and their bounding box, and encodes pictures in
 * memory.
 */
#include "PixelProbe.h"

#include <QBuffer>
#include <QByteArray>

namespace testpaint {

bool IsInk(QRgb c, int threshold)
{
    return qRed(c) < threshold || qGreen(c) < threshold || qBlue(c) < threshold;
}

QRect InkBox(const QImage& image, QRect within, int threshold)
{
    // An area wholly outside the image becomes empty here, so the loops do not run and the null
    // box is returned.
    within = within.isNull() ? image.rect() : within.intersected(image.rect());
    QRect box;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (IsInk(image.pixel(x, y), threshold))
                box |= QRect(x, y, 1, 1);
    return box;
}

std::string ImageBytes(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes.toStdString();
}

} // namespace testpaint
