// The demo's ribbon form as a person sees it: in its own frame, in the flat tones look, and
// collapsed with the floating ribbon open below the tabs.
#include "ChildRun.h"
#include "DemoClock.h"
#include "GallerySheet.h"
#include "RibbonSettingsGuard.h"
#include "TestEnv.h"

#include "ui/ribbon/demo/RibbonDemoForm.h"
#include "ui/ribbon/form/PagerFormSide.h"
#include "ui/ribbon/pager/MinimizedRibbonWindow.h"
#include "ui/ribbon/pager/RibbonPager.h"
#include "ui/ribbon/unit/RibbonUnit.h"

#include "platform/forms/Application.h"

#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Renders the control's own widget and its children. Another top-level window lying over it is not
// in the picture.
QImage Grab(plat::TControl& Control)
{
    return Control.Widget()->grab().toImage();
}

// Colours have red in the lowest byte: the selected 0xD77800 is red 0x00, green 0x78, blue 0xD7,
// which the test below looks for in the frame.
TColorTones FlatTones()
{
    TColorTones t;
    ClearColorTones(t);
    t.Background = { 0xF3F3F3, 0xD0D0D0, 0x444444 };
    t.Foreground = { 0xFFFFFF, 0xC8C8C8, 0x222222 };
    t.Selected = { 0xD77800, 0xD77800, 0xFFFFFF };
    t.Hover = { 0xF7E6CC, 0xE8C48A, 0x222222 };
    t.Disabled = { 0xF3F3F3, 0xD0D0D0, 0xA0A0A0 };
    return t;
}

// Distinct colours in a picture: a blank one has one or two.
int Colours(const QImage& Image)
{
    // Looks at every third pixel of every third row and stops collecting at 64 colours, which
    // keeps the linear search short. The result is a lower bound, good enough to tell a picture
    // from a blank one.
    QList<QRgb> seen;
    for (int y = 0; y < Image.height(); y += 3)
        for (int x = 0; x < Image.width(); x += 3)
            if (!seen.contains(Image.pixel(x, y)) && seen.size() < 64)
                seen.push_back(Image.pixel(x, y));
    return static_cast<int>(seen.size());
}

} // namespace

TEST(RibbonFormGallery, TheDemoInItsFrameInTonesAndCollapsed)
{
    if (!testenv::InAProcessOfItsOwn())
        return;
    TRibbonSettingsGuard settings; // the looks are process-wide
    // A new form adopts the scheme kept here, so it must be empty for the first form to show its
    // own frame.
    ClearColorTones(MetroTones());
    gallery::Items items;
    {
        TRibbonDemoForm form(nullptr);
        demotest::PinClock(form);
        form.SetBounds(0, 0, 760, 360);
        form.Show();
        ASSERT_TRUE(testenv::waitUntil([&] { return form.Widget()->isVisible(); }));
        const QImage own = Grab(form);
        EXPECT_GT(Colours(own), 8);
        // The frame's line runs round the window.
        EXPECT_NE(own.pixel(0, 200), own.pixel(5, 200));
        items.emplace_back("own frame", own);
    }
    {
        TRibbonDemoForm form(nullptr);
        demotest::PinClock(form);
        form.SetBounds(0, 0, 760, 360);
        // Besides colouring this form, the call keeps the scheme for later ones.
        form.SetColorTones(FlatTones());
        form.SetSizeGrip(true);
        form.Show();
        ASSERT_TRUE(testenv::waitUntil([&] { return form.Widget()->isVisible(); }));
        const QImage tones = Grab(form);
        EXPECT_EQ(tones.pixel(0, 200), QColor(0x00, 0x78, 0xD7).rgb()) << "the scheme's border";
        items.emplace_back("tones", tones);
    }
    // Drops the scheme the second form left behind. Otherwise the collapsed form would come up in
    // tones.
    ClearColorTones(MetroTones());
    {
        TRibbonDemoForm form(nullptr);
        demotest::PinClock(form);
        form.SetBounds(0, 0, 760, 360);
        form.Show();
        ASSERT_TRUE(testenv::waitUntil([&] { return form.Widget()->isVisible(); }));
        TPagerFormSide& side = FormSideOf(*form.Pager());
        // The ribbon is collapsed first, then its page is opened in a window of its own.
        side.Collaps();
        side.ShowFloatingRibbon();
        TMinimizedRibbonWindow* w = side.MinimizedRibbonWindow();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(testenv::waitUntil([&] { return w->Widget()->isVisible(); }));
        // The floating ribbon is a separate window and missing from the form's picture, so it is
        // painted in at the distance between the two windows' positions.
        QImage both = Grab(form);
        QPainter p(&both);
        p.drawImage(w->Left() - form.Left(), w->Top() - form.Top(), Grab(*w));
        p.end();
        EXPECT_GT(Colours(Grab(*w)), 4) << "the page's groups show in the floating ribbon";
        items.emplace_back("collapsed, floating ribbon open", both);
        // Closed, and its pending messages handled, while the form still exists.
        side.HideFloatingRibbon();
        plat::ProcessMessages();
    }
    gallery::SaveSheet(items, "ribbon_form_demo");
}
