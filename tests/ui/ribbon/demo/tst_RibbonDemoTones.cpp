// The demo's two colour-tone schemes: the dark one shows the accent the light one shows, a blue, in
// the tab row (an accent written in the wrong byte order read orange).
#include "RibbonSettingsGuard.h"

#include "ui/ribbon/demo/RibbonDemoForm.h"
#include "ui/ribbon/pager/RibbonPager.h"

#include "platform/forms/Application.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

// The most frequent colour of the tab row: its background, the accent in the tones looks.
QColor TabRowColour(TRibbonDemoForm& F)
{
    plat::ProcessMessages();
    const QImage shot = F.Pager()->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const plat::TRect r = F.Pager()->GetTabsArea();
    std::map<QRgb, int> counts;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            ++counts[shot.pixel(x, y)];
    const auto most = std::max_element(
        counts.begin(), counts.end(), [](const auto& A, const auto& B) { return A.second < B.second; });
    return most == counts.end() ? QColor() : QColor(most->first);
}

} // namespace

TEST(RibbonDemoTones, BothSchemesShowTheSameAccentInTheTabRow)
{
    TRibbonSettingsGuard settings; // the looks are process-wide
    TRibbonDemoForm form(nullptr);
    form.Show();
    form.SetBounds(0, 0, 1000, 620);
    const int light = TRibbonDemoForm::LookCount() - 2, dark = TRibbonDemoForm::LookCount() - 1;
    ASSERT_EQ(TRibbonDemoForm::LookName(light), "Colour tones: light");
    ASSERT_EQ(TRibbonDemoForm::LookName(dark), "Colour tones: dark");
    form.SetLook(light);
    const QColor lightAccent = TabRowColour(form);
    form.SetLook(dark);
    const QColor darkAccent = TabRowColour(form);
    ASSERT_TRUE(lightAccent.isValid() && darkAccent.isValid());
    EXPECT_GT(lightAccent.blue(), lightAccent.red()) << lightAccent.name().toStdString();
    EXPECT_GT(darkAccent.blue(), darkAccent.red()) << darkAccent.name().toStdString() << " reads orange";
    EXPECT_LT(std::abs(lightAccent.hue() - darkAccent.hue()), 30)
        << lightAccent.name().toStdString() << " against " << darkAccent.name().toStdString();
}
