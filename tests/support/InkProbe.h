#pragma once
// Whether something is drawn inside a rectangle of a grab: the pixels far from the rectangle's
// commonest colour, which is taken as the ground a caption or picture sits on.

#include <QImage>
#include <QRect>

#include <cstdlib>
#include <map>

namespace inkprobe {

// How many pixels of Rect (clipped to the image) have each colour.
inline std::map<QRgb, int> Colours(const QImage& Image, QRect Rect)
{
    std::map<QRgb, int> counts;
    Rect = Rect.intersected(Image.rect());
    for (int y = Rect.top(); y <= Rect.bottom(); ++y)
        for (int x = Rect.left(); x <= Rect.right(); ++x)
            ++counts[Image.pixel(x, y)];
    return counts;
}

// The colour most pixels have; 0 for no pixels.
inline QRgb Commonest(const std::map<QRgb, int>& Counts)
{
    QRgb ground = 0;
    int most = -1;
    for (const auto& [colour, n] : Counts)
        if (n > most) {
            most = n;
            ground = colour;
        }
    return ground;
}

// The pixels of Rect whose red, green and blue differ from the ground's by more than Distance
// taken together.
inline int InkIn(const QImage& Image, QRect Rect, int Distance)
{
    const std::map<QRgb, int> counts = Colours(Image, Rect);
    const QRgb ground = Commonest(counts);
    int ink = 0;
    for (const auto& [colour, n] : counts)
        if (std::abs(qRed(colour) - qRed(ground)) + std::abs(qGreen(colour) - qGreen(ground))
                + std::abs(qBlue(colour) - qBlue(ground))
            > Distance)
            ink += n;
    return ink;
}

} // namespace inkprobe
