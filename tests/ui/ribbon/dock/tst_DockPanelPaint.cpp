// The dock panel's painting and first bounds: the dock background kept for the toolbars' corners,
// hidden controls coming back after a toolbar's first paint on a panel, the unit's DPI metrics
// from the form's screen, the styler link, and the gallery of panels and a floating toolbar.
#include "DockFixture.h"
#include "RibbonSettingsGuard.h"

#include "ChildRun.h"
#include "GallerySheet.h"
#include "ScreenSetup.h"
#include "TestEnv.h"

#include "ui/menus_styles/DizMenuStyler.h"
#include "ui/menus_styles/DizMenus.h"
#include "ui/ribbon/toolbar/ToolBarHost.h"
#include "ui/ribbon/unit/RibbonUnit.h"

#include "platform/canvas/Canvas.h"

#include <QWidget>

using namespace docktest;

// Drives real dock panels, toolbars and stylers on a form and checks what painting, first bounds
// and styler changes leave behind. Results that come with painting are polled through the event
// loop with a five-second limit, so a test shows its form, waits on a condition and only then
// asserts. Tests that depend on process-wide conditions, such as the screen setup, return early
// unless a helper says that the current process is the one to run the body. The parameter struct
// here feeds one test body for both toolbar directions.
struct FirstPaintCase {
    const char* name;
    TDockAlign side;
};

class DockFirstPaint : public ::testing::TestWithParam<FirstPaintCase> { };

TEST_P(DockFirstPaint, HiddenControlsComeBackAfterTheFirstPaintOnAPanel)
{
    // A toolbar docked while its form was narrow hides what did not fit; the form grows before
    // it is first shown.
    DockForm f(120, 140);
    // The fixture already has a top panel, so only the vertical case adds one. Eight buttons must
    // overflow in both directions, which the next assertion confirms before anything else is
    // tested.
    auto* panel = GetParam().side == TDockAlign::daTop ? f.top : f.AddPanel("Side", GetParam().side);
    auto* t = f.AddBar(panel, "T", 8);
    ASSERT_GT(t->LUHidedControls().Count(), 0);
    f.form.SetBounds(100, 100, 640, 480);
    ASSERT_GT(t->LUHidedControls().Count(), 0) << "the toolbar has room now, but has not looked";
    f.form.Show();
    EXPECT_TRUE(
        testenv::waitUntil([&] { return t->LUHidedControls().Count() == 0; }, std::chrono::seconds(5)));
}

INSTANTIATE_TEST_SUITE_P(Table, DockFirstPaint,
    ::testing::Values(FirstPaintCase { "horizontal", TDockAlign::daTop },
        FirstPaintCase { "vertical", TDockAlign::daLeft }),
    [](const auto& i) { return std::string(i.param.name); });

TEST(DockPanel, TheFirstBoundsOnAFormSetTheUnitsDPIMetricsFromItsScreen)
{
    // On false the body is skipped: the 120 expected below holds only with this single 120 DPI
    // screen.
    if (!testenv::RunWithScreens({ { 0, 0, 1280, 1024, 120 } }))
        return;
    TRibbonSettingsGuard settings;
    // The flag belongs to the shared unit, so an earlier panel may have set it. Clearing it makes
    // the panel below do the work again.
    ToolBarUnit().DPIMetricsReady = false;
    plat::TForm form(nullptr);
    form.Scaled = false;
    form.SetBounds(50, 50, 500, 300);
    auto* panel = new TDizDockPanel(&form);
    panel->SetParent(&form);
    // The parent is set first, because the panel finds its screen through the form.
    panel->SetBounds(0, 0, 500, 3);
    EXPECT_TRUE(ToolBarUnit().DPIMetricsReady);
    EXPECT_EQ(ToolBarUnit().ScreenPixelsPerInch, 120);
    EXPECT_FALSE(ToolBarUnit().DPIScalingEnabled);
}

TEST(DockPanel, TheStylersDockColourAndMenuStylerReachThePanel)
{
    DockForm f;
    auto* styler = new TCustomZuzAdirAdoStyler(&f.form);
    auto* menu = new TDizPopupMenu(&f.form);
    f.top->SetPopupMenu(menu);
    EXPECT_EQ(menu->MenuStyler(), f.top->InternalToolBarStyler()->CurrentDizMenuStyler());
    f.top->SetToolBarStyler(styler);
    EXPECT_EQ(f.top->CurrentToolBarStyler(), styler);
    EXPECT_EQ(menu->MenuStyler(), styler->CurrentDizMenuStyler());
    styler->DockColor().SetColor(0x123456);
    // The panel's colour is checked only after both writes, so the border colour's broadcast may
    // be what carries the dock colour over.
    styler->SetBorderColor(0x010203); // a code-2 broadcast
    EXPECT_EQ(f.top->Color(), 0x123456);
    auto* menuStyler = new TCustomDizMenuStyler(&f.form);
    styler->SetDizMenuStyler(menuStyler);
    EXPECT_EQ(menu->MenuStyler(), menuStyler) << "code 6 re-applies the popup menu";
}

TEST(DockPanel, AnExternalStylerFreedWhileInUseLeavesThePanelAndItsToolBarsOnTheInternalOne)
{
    DockForm f;
    auto* styler = new TCustomZuzAdirAdoStyler(&f.form);
    f.top->SetToolBarStyler(styler);
    auto* t = f.AddBar(f.top, "A");
    EXPECT_EQ(t->CurrentStyler(), styler);
    // The form owns the styler but it goes early here, while the panel and the toolbar both still
    // use it. Both must drop their pointer to it.
    plat::Free(styler);
    EXPECT_EQ(f.top->ToolBarStyler(), nullptr);
    EXPECT_EQ(f.top->CurrentToolBarStyler(), f.top->InternalToolBarStyler());
    EXPECT_EQ(t->CurrentStyler(), f.top->InternalToolBarStyler());
    // The writer takes nil at any time.
    f.top->SetToolBarStyler(nullptr);
    EXPECT_EQ(f.top->CurrentToolBarStyler(), f.top->InternalToolBarStyler());
}

TEST(DockGallery, PanelsInRowsAndATwoRowFloatingToolBar)
{
    if (!testenv::InAProcessOfItsOwn())
        return;
    DockForm f(560, 300);
    f.form.SetColor(0xFFFFFF);
    auto* bottom = f.AddPanel("Bottom", TDockAlign::daBottom);
    auto* left = f.AddPanel("Left", TDockAlign::daLeft);
    auto* a = f.AddBar(f.top, "A", 4);
    f.AddBeside(a, "B", 3);
    auto* c = f.AddBar(f.top, "C", 5);
    f.AddBeside(c, "D", 2);
    auto* v = f.AddBar(left, "V", 4);
    f.AddBeside(v, "W", 2);
    f.AddBar(bottom, "Bot", 6);
    auto* fl = f.AddBar(nullptr, "Floating", 8);
    fl->SetToolBarCaption("Tools");
    fl->SetParent(f.top);
    // Coloured squares on every button, so the rows and the wrap show.
    auto* images = new plat::TCustomImageList(&f.form);
    images->SetSize(16, 16);
    for (plat::TColor colour : { 0x2040D0, 0x30A030, 0xD06020 }) {
        plat::TBitmap b;
        b.SetSize(16, 16);
        b.Canvas()->Brush()->SetColor(colour);
        b.Canvas()->FillRect(plat::Rect(0, 0, 16, 16));
        images->Add(b);
    }
    // The index counts all the form's components, not just buttons, so k = 7 gives image 1. The
    // remainder stays within the three images added above.
    for (int k = 0; k < f.form.ComponentCount(); ++k)
        if (auto* button = dynamic_cast<TZuzAdirAdoButton*>(f.form.Components(k)))
            button->SetImageIndex(k % 3);
    for (int k = 0; k < f.form.ComponentCount(); ++k)
        if (auto* bar = dynamic_cast<TDizCustomToolBar*>(f.form.Components(k)))
            bar->SetImages(images);
    f.form.Show();
    fl->SetToolBarFloating(plat::TPoint { 400, 400 });
    fl->SetFloatingRows(2);
    // Fetched after floating, as the window belongs to the floating state; the null check guards
    // the uses below.
    TFloatingWindow* w = fl->FloatingState().FFloatingWindow;
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(testenv::waitUntil([&] { return w->Widget()->isVisible(); }, std::chrono::seconds(5)));
    EXPECT_EQ(fl->FloatingState().FFloatingRows, 2);
    EXPECT_TRUE(RowsHold(f.top));
    EXPECT_TRUE(RowsHold(left));
    EXPECT_TRUE(RowsHold(bottom));
    // Visible does not yet mean painted, so events run briefly before the grabs.
    testenv::pumpFor(std::chrono::milliseconds(50));
    gallery::SaveSheet({ { "form", f.form.Widget()->grab().toImage() } }, "ribbon_dock_panels");
    gallery::SaveSheet({ { "floating, 2 rows", w->Widget()->grab().toImage() } }, "ribbon_dock_floating");
}

TEST(DockPanel, ItsPaintedBackgroundIsKeptForTheToolBarsCornerPixels)
{
    DockForm f;
    f.AddBar(f.top, "A");
    TGradientBackground flat;
    flat.SetColor(0x336699);
    // No second colour means no gradient, so every painted background pixel has the same known
    // value.
    flat.SetColorTo(plat::clNone);
    f.top->InternalToolBarStyler()->SetDockColor(flat);
    EXPECT_EQ(f.top->HostBackgroundPixel(plat::TPoint { 1, 1 }), plat::clNone) << "before the first paint";
    f.form.Show();
    // Waiting for the full width matters: the first sample lies two pixels from the right edge,
    // beyond a narrower image.
    ASSERT_TRUE(testenv::waitUntil(
        [&] { return f.top->GetBackgroundImage().Width() == f.top->Width(); }, std::chrono::seconds(5)));
    EXPECT_EQ(f.top->HostBackgroundPixel(plat::TPoint { f.top->Width() - 2, 1 }), 0x336699);
    EXPECT_EQ(f.top->HostBackgroundPixel(plat::TPoint { 0, f.top->Height() - 1 }), 0x336699);
    // A point outside the panel gives clNone, just as an unpainted panel does.
    EXPECT_EQ(f.top->HostBackgroundPixel(plat::TPoint { -1, 0 }), plat::clNone);
}
