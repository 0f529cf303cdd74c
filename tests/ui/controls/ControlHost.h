#pragma once
// A shown form for the control tests: controls placed on it paint as they would for a user, and
// Grab renders a part of it as the user would see it.

#include "platform/forms/Form.h"

#include "TestEnv.h"

#include <QImage>
#include <QPalette>
#include <QWidget>

namespace controlstest {

constexpr QColor kFormColor(0, 128, 128);

struct Host {
    explicit Host(int w = 320, int h = 200)
    {
        form.SetBounds(40, 40, w, h);
        // A window colour no control uses, so that whatever shows through is easy to tell.
        QPalette palette = form.Widget()->palette();
        palette.setColor(QPalette::Window, kFormColor);
        form.Widget()->setPalette(palette);
        form.Widget()->setAutoFillBackground(true);
        form.Show();
        form.Widget()->activateWindow();
        testenv::waitUntil([&] { return form.Widget()->isActiveWindow(); }, std::chrono::seconds(2));
    }
    // Renders the form and returns the part inside r (form coordinates).
    QImage Grab(const QRect& r) const { return form.Widget()->grab(r).toImage(); }
    QImage Grab(const plat::TControl& c) const
    {
        return Grab(QRect(c.Left(), c.Top(), c.Width(), c.Height()));
    }

    plat::TForm form { nullptr };
};

inline QColor Rgb(plat::TColor c)
{
    const auto v = static_cast<plat::COLORREF>(plat::ColorToRGB(c));
    return QColor(plat::GetRValue(v), plat::GetGValue(v), plat::GetBValue(v));
}

} // namespace controlstest
