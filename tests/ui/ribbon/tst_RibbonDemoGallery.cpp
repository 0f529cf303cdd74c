// Sheets of the whole demo for a person to look at: in every look, under a dark palette and at one
// and a half times the scale.
#include "GallerySheet.h"
#include "ScreenSetup.h"
#include "TestEnv.h"

#include "ui/ribbon/demo/RibbonDemoForm.h"

#include "platform/forms/Application.h"

#include <QApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The form as shown, with the floating toolbar drawn where it floats.
QImage Shot(TRibbonDemoForm& Form)
{
    // Lets pending layout and paint work finish, so that the picture shows the form's current
    // state.
    plat::ProcessMessages();
    QImage image = Form.Widget()->grab().toImage();
    QPainter p(&image);
    // Other visible top-level windows narrower than the form are taken for floating toolbars.
    // Their screen position less the form's gives the place in the picture: a window at x 150 over
    // a form at 100 is drawn at 50.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != Form.Widget() && w->isVisible() && w->width() < Form.Width())
            p.drawImage(w->x() - Form.Widget()->x(), w->y() - Form.Widget()->y(), w->grab().toImage());
    return image;
}

// Pictures in rows of PerRow, each labelled, saved at their own size.
void SaveGrid(const gallery::Items& Items, int PerRow, const QString& Name)
{
    std::vector<QImage> rows;
    // Cuts the items into rows; the min keeps the last one within the list, so 10 items at 4 per
    // row give rows of 4, 4 and 2. PerRow must be above zero or the loop would not advance.
    for (size_t i = 0; i < Items.size(); i += static_cast<size_t>(PerRow))
        rows.push_back(gallery::LabelledSheet(gallery::Items(Items.begin() + static_cast<long>(i),
            Items.begin() + static_cast<long>(std::min(Items.size(), i + static_cast<size_t>(PerRow))))));
    int w = 0, h = 0;
    for (const QImage& r : rows) {
        w = std::max(w, r.width());
        h += r.height();
    }
    QImage sheet(w, h, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and rows narrower than the widest leave a strip
    // uncovered on the right.
    sheet.fill(QColor(240, 240, 240));
    QPainter p(&sheet);
    int y = 0;
    for (const QImage& r : rows) {
        p.drawImage(0, y, r);
        y += r.height();
    }
    p.end();
    // A failed save fails the calling test, but the assertion returns from this helper only. An
    // empty list fails here too, since an image of 0 by 0 cannot be saved.
    ASSERT_TRUE(sheet.save(gallery::GalleryDir() + "/" + Name + ".png"));
}

} // namespace

TEST(RibbonDemoGallery, EveryLook)
{
    TRibbonDemoForm form(nullptr);
    form.SetBounds(0, 0, 1000, 620);
    form.Show();
    gallery::Items items;
    for (int look = 0; look < TRibbonDemoForm::LookCount(); ++look) {
        // One form goes through all the looks, so each picture also depends on the switch from the
        // look before it.
        form.SetLook(look);
        const QImage shot = Shot(form);
        items.emplace_back(QString::fromStdString(TRibbonDemoForm::LookName(look)),
            shot.scaled(shot.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    SaveGrid(items, 4, "ribbon_demo_looks");
}

TEST(RibbonDemoGallery, UnderADarkPalette)
{
    // The palette belongs to the whole application, so it is kept here and put back for the tests
    // that run later.
    const QPalette old = QApplication::palette();
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(45, 45, 48));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::Button, QColor(60, 60, 64));
    dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    dark.setColor(QPalette::Highlight, QColor(0, 120, 215));
    QApplication::setPalette(dark);
    gallery::Items items;
    {
        // The form lives in its own block: it is created under the dark palette and gone before
        // the old one returns. The pictures outlast it in items.
        TRibbonDemoForm form(nullptr);
        form.SetBounds(0, 0, 1000, 620);
        form.Show();
        items.emplace_back("default look", Shot(form));
        form.SetLook(TRibbonDemoForm::LookCount() - 1);
        items.emplace_back("dark tones", Shot(form));
    }
    QApplication::setPalette(old);
    SaveGrid(items, 1, "ribbon_demo_dark_palette");
}

TEST(RibbonDemoGallery, AtOneAndAHalfTheScale)
{
    // A false answer ends the test here, before a form is built.
    if (!testenv::RunWithScreens({ { 0, 0, 1920, 1200, 144 } }))
        return;
    TRibbonDemoForm form(nullptr);
    // The bounds grow with the scale: 144 / 96 = 1.5, so 1000 by 620 becomes 1500 by 930.
    form.SetBounds(0, 0, 1500, 930);
    form.Show();
    ASSERT_TRUE(testenv::waitUntil([&] { return form.Widget()->isVisible(); }));
    SaveGrid({ { "144 dots per inch", Shot(form) } }, 1, "ribbon_demo_scaled");
}
