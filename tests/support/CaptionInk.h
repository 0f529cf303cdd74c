#pragma once
// Where a control's caption shows: the pixels that change when nothing but the caption's colour
// changes, rendered as a window shows them (RGB32). Pictures, faces and frames stay as they were,
// so whatever differs is the text alone, whatever the look.

#include "platform/forms/Control.h"

#include <QImage>
#include <QRect>
#include <QWidget>

#include <functional>

namespace captionink {

// The control rendered by itself into the 32-bit format of a window's backing store.
inline QImage Rendered(plat::TControl& Control)
{
    QImage image(Control.Width(), Control.Height(), QImage::Format_RGB32);
    image.fill(Qt::black);
    Control.Widget()->render(&image);
    return image;
}

// The box of the caption's pixels in the control's client coordinates, null when none differ.
// SetColour paints the caption in the given colour (and makes the control repaint).
inline QRect CaptionBox(plat::TControl& Control, const std::function<void(plat::TColor)>& SetColour)
{
    SetColour(0x000000);
    const QImage black = Rendered(Control);
    SetColour(0x0000FF); // red, written $BBGGRR
    const QImage red = Rendered(Control);
    QRect box;
    for (int y = 0; y < black.height(); ++y)
        for (int x = 0; x < black.width(); ++x)
            if (black.pixel(x, y) != red.pixel(x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace captionink
