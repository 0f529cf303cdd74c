// Sheets of the whole demo for a person to look at: in every look, under a dark palette and at
// one and a quarter, one and a half and twice the scale.
#include "ChildRun.h"
#include "DemoClock.h"
#include "GallerySheet.h"
#include "RibbonSettingsGuard.h"
#include "TestEnv.h"
#include "TextContrast.h"

#include "ui/ribbon/demo/RibbonDemoForm.h"
#include "ui/ribbon/pager/RibbonPager.h"
#include "ui/support/ToolBarMetrics.h"

#include "platform/forms/Application.h"

#include <QApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The form as shown, with the floating toolbar drawn where it floats, in the screen's pixels.
QImage Shot(TRibbonDemoForm& Form)
{
    plat::ProcessMessages();
    QImage image = Form.Widget()->grab().toImage();
    {
        QPainter p(&image);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != Form.Widget() && w->isVisible() && w->width() < Form.Width())
                p.drawImage(w->x() - Form.Widget()->x(), w->y() - Form.Widget()->y(), w->grab().toImage());
    }
    // Placed on the sheet pixel for pixel, not at its size in the program's units.
    image.setDevicePixelRatio(1);
    return image;
}

// Pictures in rows of PerRow, each labelled, saved at their own size.
void SaveGrid(const gallery::Items& Items, int PerRow, const QString& Name)
{
    std::vector<QImage> rows;
    for (size_t i = 0; i < Items.size(); i += static_cast<size_t>(PerRow))
        rows.push_back(gallery::LabelledSheet(gallery::Items(Items.begin() + static_cast<long>(i),
            Items.begin() + static_cast<long>(std::min(Items.size(), i + static_cast<size_t>(PerRow))))));
    int w = 0, h = 0;
    for (const QImage& r : rows) {
        w = std::max(w, r.width());
        h += r.height();
    }
    QImage sheet(w, h, QImage::Format_RGB32);
    sheet.fill(QColor(240, 240, 240));
    QPainter p(&sheet);
    int y = 0;
    for (const QImage& r : rows) {
        p.drawImage(0, y, r);
        y += r.height();
    }
    p.end();
    ASSERT_TRUE(sheet.save(gallery::GalleryDir() + "/" + Name + ".png"));
}

} // namespace

TEST(RibbonDemoGallery, EveryLook)
{
    if (!testenv::InAProcessOfItsOwn())
        return;
    TRibbonSettingsGuard settings; // the looks are process-wide
    TRibbonDemoForm form(nullptr);
    demotest::PinClock(form);
    form.SetBounds(0, 0, 1000, 620);
    form.Show();
    gallery::Items items;
    for (int look = 0; look < TRibbonDemoForm::LookCount(); ++look) {
        form.SetLook(look);
        const QImage shot = Shot(form);
        items.emplace_back(QString::fromStdString(TRibbonDemoForm::LookName(look)),
            shot.scaled(shot.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    SaveGrid(items, 4, "ribbon_demo_looks");
}

// The caption band's right end, where the minimize, maximize and close glyphs lie, in each look
// right after the dark colour tones: nothing of the dark look is left on them.
TEST(RibbonDemoGallery, CaptionBandAfterTheDarkTones)
{
    if (!testenv::InAProcessOfItsOwn())
        return;
    TRibbonSettingsGuard settings; // the looks are process-wide
    TRibbonDemoForm form(nullptr);
    demotest::PinClock(form);
    form.SetBounds(0, 0, 1000, 620);
    form.Show();
    gallery::Items items;
    for (int look = 0; look < TRibbonDemoForm::LookCount(); ++look) {
        form.SetLook(TRibbonDemoForm::LookCount() - 1);
        form.SetLook(look);
        const QImage shot = Shot(form);
        const QImage band = shot.copy(shot.width() - 120, 0, 120, 30);
        items.emplace_back(
            QString::fromStdString(TRibbonDemoForm::LookName(look)), band.scaled(band.size() * 2));
    }
    SaveGrid(items, 5, "ribbon_demo_caption_bands");
}

TEST(RibbonDemoGallery, UnderADarkPalette)
{
    if (!testenv::InAProcessOfItsOwn())
        return;
    TRibbonSettingsGuard settings; // the looks are process-wide
    const contrast::ScopedPalette dark(contrast::DarkPalette());
    gallery::Items items;
    {
        TRibbonDemoForm form(nullptr);
        demotest::PinClock(form);
        form.SetBounds(0, 0, 1000, 620);
        form.Show();
        items.emplace_back("default look", Shot(form));
        form.SetLook(TRibbonDemoForm::LookCount() - 1);
        items.emplace_back("dark tones", Shot(form));
    }
    SaveGrid(items, 1, "ribbon_demo_dark_palette");
}

// The program at a larger scale, as Qt's scale factor (the screen's or QT_SCALE_FACTOR) gives it:
// the ribbon, its pictures and its text grow with the rest of the form, and the ribbon does not
// scale its own sizes a second time. The sheet shows the start look and the dark tones.
class RibbonDemoScaled : public ::testing::TestWithParam<double> { };

TEST_P(RibbonDemoScaled, GrowsWithTheRest)
{
    TRibbonSettingsGuard settings; // the looks are process-wide
    const double scale = GetParam();
    const char* variable = "TESSALY_DEMO_SCALE_TEST";
    if (!testenv::InChildRun(variable)) {
        testenv::RunCurrentTestInChild(variable, { { "QT_SCALE_FACTOR", std::to_string(scale) } });
        return;
    }
    TRibbonDemoForm form(nullptr);
    demotest::PinClock(form);
    form.SetBounds(0, 0, 1000, 620);
    form.Show();
    ASSERT_TRUE(testenv::waitUntil([&] { return form.Widget()->isVisible(); }));
    const QImage shot = Shot(form);
    EXPECT_EQ(shot.width(), static_cast<int>(std::lround(form.Widget()->width() * scale)));
    EXPECT_EQ(form.Pager()->Widget()->grab().devicePixelRatio(), form.Widget()->grab().devicePixelRatio());
    EXPECT_FLOAT_EQ(RibbonDPIScale(), 1.0f) << "the ribbon's own sizes stay those of 96 dots per inch";
    EXPECT_EQ(form.Pager()->Height(), 149);
    char name[40];
    std::snprintf(name, sizeof name, "ribbon_demo_scaled_x%.2f", scale);
    form.SetLook(TRibbonDemoForm::LookCount() - 1);
    SaveGrid({ { QString("scale %1").arg(scale), shot },
                 { QString("scale %1, dark tones").arg(scale), Shot(form) } },
        1, name);
}

INSTANTIATE_TEST_SUITE_P(Scales, RibbonDemoScaled, ::testing::Values(1.25, 1.5, 2.0),
    [](const ::testing::TestParamInfo<double>& p) {
        return "x" + std::to_string(static_cast<int>(p.param * 100));
    });
