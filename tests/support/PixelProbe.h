#pragma once
// Pixel probes shared by the drawing tests: what counts as ink on a white picture and where it is.

#include <QImage>
#include <QRect>

#include <string>

namespace testpaint {

// Ink: some component below threshold, so nearly white pixels (antialiased edges) are not.
bool IsInk(QRgb c, int threshold = 200);

// Bounding box of every ink pixel within the area (the whole image when null, cut to the image);
// null when there is none.
QRect InkBox(const QImage& image, QRect within = {}, int threshold = 200);

// The image's file bytes in a format Qt writes ("PNG", "BMP"), as the picture loaders take them.
std::string ImageBytes(const QImage& image, const char* format);

} // namespace testpaint
