/*
 * Drives a flat speed button through its widget, then checks a group box and the primary work
 * area. SpeedFixture puts one 23 x 22 button with two pictures and a hint on a shown form; the
 * tests change its state or send it mouse and help events, then compare pixels of a fresh Shot,
 * the click count or the tool tip text. Colours of frames are compared with each other, not with
 * fixed values, so they do not depend on the palette.
 */
#include "platform/forms/Buttons.h"

#include "platform/forms/Application.h"

#include "platform/forms/Form.h"
#include "platform/forms/GroupBox.h"
#include "platform/forms/StdCtrls.h"

#include <QApplication>
#include <QGroupBox>
#include <QHelpEvent>
#include <QImage>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

#include <memory>

using namespace plat;

namespace {

// Two 8 x 8 pictures side by side on a fuchsia ground: a black square (up) and a grey one.
std::unique_ptr<TBitmap> TwoGlyphs()
{
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(qRgb(255, 0, 255));
    // The ink covers 2 to 5 both ways in its half, so the grey square lies at x 10 to 13 of the
    // whole image.
    for (int y = 2; y < 6; ++y)
        for (int x = 2; x < 6; ++x) {
            image.setPixel(x, y, qRgb(0, 0, 0));
            image.setPixel(x + 8, y, qRgb(128, 128, 128));
        }
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetImage(image);
    return bitmap;
}

struct SpeedFixture : ::testing::Test {
    TForm form { nullptr };
    // Declared after the form, because members are initialised in order and the button's
    // constructor takes the form.
    TSpeedButton* button = new TSpeedButton(&form);
    void SetUp() override
    {
        form.SetClientSize(100, 60);
        button->SetParent(&form);
        button->SetBounds(10, 10, 23, 22);
        button->SetFlat(true);
        button->SetNumGlyphs(2);
        button->SetGlyph(*TwoGlyphs());
        button->SetHint("Move Up");
        button->ShowHint = true;
        form.Show();
    }
    // The grab draws the button's widget alone, so (0, 0) is the button's own left top corner, not
    // the form's.
    QImage Shot() { return button->Widget()->grab().toImage(); }
};

} // namespace

TEST_F(SpeedFixture, AFlatButtonShowsItsGlyphWithoutAFrameUntilThePointerIsOverIt)
{
    QImage up = Shot();
    // 23 x 22 with an 8 x 8 glyph: the glyph's left top at (7, 7), its ink from (9, 9).
    EXPECT_EQ(up.pixelColor(10, 10), QColor(0, 0, 0));
    // (8, 8) is pixel (1, 1) of the glyph, still on its fuchsia ground.
    EXPECT_NE(up.pixelColor(8, 8), QColor(255, 0, 255)) << "the ground colour is see-through";
    EXPECT_EQ(up.pixelColor(0, 0), up.pixelColor(22, 21)) << "no frame";
    // The message is sent directly, so the test does not depend on where the real pointer is.
    button->Perform(CM_MOUSEENTER, 0, 0);
    QImage hot = Shot();
    // A raised frame is light on one side and dark on the other, so the left and right edges
    // differ at the same height.
    EXPECT_NE(hot.pixelColor(0, 5), hot.pixelColor(22, 5)) << "a raised frame";
    button->SetEnabled(false);
    QImage off = Shot();
    EXPECT_EQ(off.pixelColor(10, 10), QColor(128, 128, 128)) << "the second picture is the disabled one";
    EXPECT_EQ(off.pixelColor(0, 5), off.pixelColor(22, 5)) << "no frame while disabled";
}

TEST_F(SpeedFixture, PressAndReleaseInsideClickOnceAndShowThePressedFrame)
{
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    QTest::mousePress(button->Widget(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(button->Down());
    QImage down = Shot();
    EXPECT_EQ(down.pixelColor(11, 11), QColor(0, 0, 0)) << "the glyph moves by one";
    QTest::mouseRelease(button->Widget(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(button->Down());
    EXPECT_EQ(clicks, 1);
    // (60, 40) lies outside the 23 x 22 button, so this second press must leave the count at 1.
    QTest::mousePress(button->Widget(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(button->Widget(), Qt::LeftButton, {}, QPoint(60, 40));
    EXPECT_EQ(clicks, 1) << "released outside";
}

TEST_F(SpeedFixture, ThePointerRestingOnTheButtonShowsItsHint)
{
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), button->Widget()->mapToGlobal(QPoint(5, 5)));
    // The event is delivered before sendEvent returns, so the tip can be read at once, without
    // waiting for the hover delay.
    QApplication::sendEvent(button->Widget(), &help);
    EXPECT_EQ(QToolTip::text(), "Move Up");
    QToolTip::hideText();
}

TEST_F(SpeedFixture, OneGlyphMakesItsOwnEtchedDisabledPicture)
{
    QImage single(8, 8, QImage::Format_RGB32);
    single.fill(qRgb(255, 0, 255));
    single.setPixel(3, 3, qRgb(0, 0, 0));
    TBitmap bitmap;
    bitmap.SetImage(single);
    button->SetNumGlyphs(1);
    button->SetGlyph(bitmap);
    button->SetEnabled(false);
    const QImage off = Shot();
    // The glyph starts at (7, 7) and its one ink pixel is (3, 3), so the shadow is at (10, 10) and
    // the light copy is one pixel further right and down.
    const QColor shadow = off.pixelColor(7 + 3, 7 + 3);
    const QColor light = off.pixelColor(7 + 4, 7 + 4);
    EXPECT_NE(shadow, QColor(0, 0, 0));
    EXPECT_LT(shadow.lightness(), light.lightness());
}

TEST(GroupBox, HoldsItsControlsInsideItsFrame)
{
    TForm form(nullptr);
    auto* group = new TGroupBox(&form);
    group->SetParent(&form);
    group->SetBounds(9, 3, 200, 100);
    group->SetCaption("Items");
    // The form is the edit's owner and the group its parent; the nesting of the widgets must
    // follow SetParent.
    auto* edit = new TEdit(&form);
    edit->SetParent(group);
    edit->SetBounds(10, 20, 80, 21);
    EXPECT_EQ(edit->Widget()->parentWidget(), group->Widget());
    EXPECT_EQ(static_cast<QGroupBox*>(group->Widget())->title(), "Items");
    group->Hide();
    EXPECT_FALSE(edit->Showing());
}

TEST(Screen, TheWorkAreaIsThePrimaryMonitorsUsableArea)
{
    const TRect area = Screen().WorkAreaRect();
    // Only relations are checked, since the screen's size depends on where the test runs.
    EXPECT_GT(area.Right - area.Left, 0);
    EXPECT_GT(area.Bottom - area.Top, 0);
    EXPECT_LE(area.Right - area.Left, Screen().Width());
    EXPECT_EQ(Screen().MonitorWorkAreas().front().Right, area.Right);
}
