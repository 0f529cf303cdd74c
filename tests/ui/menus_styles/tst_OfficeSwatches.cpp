// A sheet per look for the eye: toolbar, dock, caption, tabs, page, group, quick access toolbar
// and glow button states, painted from the styler's values. Written when TESSALY_SWATCH_DIR names
// a folder; otherwise the sheet is painted and checked in memory only.

#include "ui/menus_styles/OfficeStyler.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace plat;
using B = TToolBarStyle;

namespace {

// A TColor keeps red in its lowest byte and blue in its third, so $FDEADA becomes red DA, green
// EA, blue FD. ColorToRGB resolves system colours before the bytes are split. clNone is caught
// first, because it means "paint nothing" and is not a colour.
QColor Q(TColor c)
{
    if (c == clNone)
        return QColor(Qt::transparent);
    const TColor rgb = ColorToRGB(c);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// The gradient runs from top to bottom. An end colour of clNone gives a flat band, since both
// stops then hold the start colour.
void Band(QPainter& p, const QRect& r, TColor from, TColor to, TColor border, const char* label)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, Q(from));
    g.setColorAt(1, Q(to == clNone ? from : to));
    p.fillRect(r, g);
    if (border != clNone) {
        p.setPen(Q(border));
        // Qt draws a one pixel outline one pixel past the rectangle's right and bottom edges, so
        // the rectangle is shrunk to keep it on the band.
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    p.setPen(Qt::black);
    p.drawText(r.adjusted(4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, label);
}

// Eleven rows of 22 pixels, 26 apart, start at y = 4. The last one begins at 264 and ends before
// 286, so it fits the 300 pixel image; a twelfth would need a taller one.
QImage Sheet(TZuzAdirAdoOfficeStyler& s)
{
    QImage image(360, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    int y = 4;
    const auto row = [&](TColor from, TColor to, TColor border, const char* label) {
        Band(p, QRect(4, y, 352, 22), from, to, border, label);
        y += 26;
    };
    row(s.Color().Color(), s.Color().ColorTo(), s.BorderColor(), "toolbar");
    row(s.DockColor().Color(), s.DockColor().ColorTo(), clNone, "dock");
    auto& c = s.CaptionAppearance();
    row(c.CaptionColor(), c.CaptionColorTo(), c.CaptionBorderColor(), "caption");
    auto& t = s.TabAppearance();
    row(t.ColorSelected(), t.ColorSelectedTo(), t.BorderColorSelected(), "tab selected");
    row(t.ColorHot(), t.ColorHotTo(), t.BorderColorHot(), "tab hot");
    auto& pg = s.PageAppearance();
    row(pg.Color(), pg.ColorMirrorTo(), pg.BorderColor(), "page");
    auto& gr = s.GroupAppearance();
    row(gr.Color(), gr.ColorMirrorTo(), gr.BorderColor(), "group");
    row(s.QATAppearance().Color(), s.QATAppearance().ColorTo(), s.QATAppearance().BorderColor(),
        "quick access");
    auto& gl = s.GlowButtonAppearance();
    row(gl.ColorHot(), gl.ColorMirrorHotTo(), gl.BorderColorHot(), "glow hot");
    row(gl.ColorDown(), gl.ColorMirrorDownTo(), gl.BorderColorDown(), "glow down");
    row(gl.ColorChecked(), gl.ColorMirrorCheckedTo(), gl.BorderColorChecked(), "glow checked");
    return image;
}

TEST(OfficeSwatches, EveryLookPaintsItsToolbarColour)
{
    const char* folder = std::getenv("TESSALY_SWATCH_DIR");
    for (int look = 0; look < 25; ++look) {
        if (static_cast<B>(look) == B::bsCustom)
            continue;
        TZuzAdirAdoOfficeStyler s(nullptr);
        s.SetStyle(static_cast<B>(look));
        const QImage sheet = Sheet(s);
        // Top left of the toolbar band, inside its border: the toolbar gradient's start.
        const QColor top = sheet.pixelColor(8, 5);
        const QColor from = Q(s.Color().Color());
        // The sampled pixel lies about 1.5/21 down the gradient, so a channel has already moved by
        // some 7 percent of its span. The tolerance of 6 covers spans up to about 84.
        EXPECT_NEAR(top.red(), from.red(), 6) << look;
        EXPECT_NEAR(top.green(), from.green(), 6) << look;
        EXPECT_NEAR(top.blue(), from.blue(), 6) << look;
        // The number is padded to two digits, so look 3 is saved as look03.png and a sorted
        // listing follows the enumeration.
        if (folder)
            sheet.save(QString("%1/look%2.png").arg(folder).arg(look, 2, 10, QChar('0')));
    }
}

} // namespace
