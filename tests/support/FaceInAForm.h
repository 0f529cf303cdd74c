#pragma once
// A control's face as its form shows it against the face it paints alone. The form is rendered
// whole, several times (a repeated fill may be drawn from kept pixels), into the 32-bit format of
// a window's backing store and of grab(); the control alone is rendered once into a format no
// kept drawing is written to, over the form's colour.

#include "platform/forms/Control.h"
#include "platform/forms/Form.h"

#include <QImage>
#include <QPalette>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace facetest {

constexpr QColor kFormColor(0, 128, 128);

// The places the table puts each control at, in the form's client area.
inline const std::vector<QPoint>& Offsets()
{
    static const std::vector<QPoint> offsets = { { 0, 0 }, { 0, 20 }, { 20, 20 }, { 13, 37 } };
    return offsets;
}

// The largest difference of one channel between two pictures of the same size, and where.
inline int WorstChannel(const QImage& a, const QImage& b, QPoint& where)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int d = std::max({ std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                std::abs(qBlue(p) - qBlue(q)) });
            if (d > worst) {
                worst = d;
                where = { x, y };
            }
        }
    return worst;
}

// A form in a colour no face uses, shown.
inline void PrepareForm(plat::TForm& form, int w, int h)
{
    form.SetBounds(40, 40, w, h);
    QPalette palette = form.Widget()->palette();
    palette.setColor(QPalette::Window, kFormColor);
    form.Widget()->setPalette(palette);
    form.Widget()->setAutoFillBackground(true);
    form.Show();
}

// The control's rectangle of the whole form rendered Renders times into RGB32; the last render.
inline QImage InForm(plat::TForm& form, plat::TControl& control, int renders = 3)
{
    QImage whole;
    for (int i = 0; i < renders; ++i) {
        whole = QImage(form.Widget()->size(), QImage::Format_RGB32);
        whole.fill(Qt::black);
        form.Widget()->render(&whole);
    }
    return whole.copy(control.Left(), control.Top(), control.Width(), control.Height())
        .convertToFormat(QImage::Format_ARGB32);
}

// The control rendered by itself over the form's colour.
inline QImage Alone(plat::TControl& control)
{
    QImage alone(control.Width(), control.Height(), QImage::Format_ARGB32);
    alone.fill(kFormColor);
    control.Widget()->render(&alone);
    return alone;
}

// One row of a face table: a named control made on the form, sized, at (0, 0), and the place the row
// moves it to.
struct Face {
    std::string name;
    std::function<plat::TControl*(plat::TForm&)> make;
};

struct Case {
    const Face* face;
    QPoint offset;
};

// Every face at every offset.
template <size_t N> std::vector<Case> Cases(const Face (&faces)[N])
{
    std::vector<Case> all;
    for (const Face& f : faces)
        for (const QPoint& o : Offsets())
            all.push_back({ &f, o });
    return all;
}

inline std::string CaseName(const ::testing::TestParamInfo<Case>& p)
{
    return p.param.face->name + "_At" + std::to_string(p.param.offset.x()) + "_"
        + std::to_string(p.param.offset.y());
}

// The row's control placed in a form of W x H shows within 2 levels per channel of its face alone.
inline void ExpectTheFaceItPaintsAlone(const Case& c, int w, int h)
{
    plat::TForm form(nullptr);
    PrepareForm(form, w, h);
    plat::TControl* control = c.face->make(form);
    control->SetBounds(c.offset.x(), c.offset.y(), control->Width(), control->Height());
    const QImage inForm = InForm(form, *control);
    const QImage alone = Alone(*control);
    QPoint where;
    EXPECT_LE(WorstChannel(inForm, alone, where), 2)
        << "at " << where.x() << "," << where.y() << ": " << std::hex << inForm.pixel(where)
        << " in the form, " << alone.pixel(where) << " alone";
}

} // namespace facetest
