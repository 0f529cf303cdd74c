// The ribbon form's frame: the pager's hide state by width, the edges' hit tests and the resize
// they start, the client rectangle and grip of the tones mode, schemes set while loading and
// adopted by new forms, side-line widths, the plain frame's snap to the top, AutoScale, and the
// ribbon-form question the status bar asks.
#include "RibbonFormFixture.h"
#include "RibbonSettingsGuard.h"

#include "CanvasSurface.h"
#include "TestEnv.h"

#include "ui/controls/DizOfficeStatusBar.h"
#include "ui/ribbon/unit/RibbonUnit.h"
#include "ui/support/ToolBarMetrics.h"

#include "platform/forms/Application.h"
#include "platform/forms/WindowResize.h"

#include <gtest/gtest.h>

using namespace formtest;
using plat::TRect;

namespace {

// Fields not set here keep what ClearColorTones gives them. Selected.BrushColor matters most:
// later tests expect it back as the form's border colour and as the colour of the side lines.
TColorTones SampleTones()
{
    TColorTones t;
    ClearColorTones(t);
    t.Background.BrushColor = 0xF0F0F0;
    t.Background.TextColor = 0x202020;
    t.Foreground.BorderColor = 0x808080;
    t.Selected.BrushColor = 0x2080F0;
    t.Selected.TextColor = 0xFFFFFF;
    t.Hover.BrushColor = 0xE0E0E0;
    t.Hover.TextColor = 0x101010;
    return t;
}

// Every test starts and ends without a scheme kept for later forms, and puts the ribbon's other
// process-wide settings back.
class RibbonFormTest : public ::testing::Test {
protected:
    // SetColorTones also writes its scheme to MetroTones, and new forms start from that. Without
    // the clearing, a test that sets a scheme would put the next test's form into tones mode.
    void SetUp() override { ClearColorTones(MetroTones()); }
    void TearDown() override { ClearColorTones(MetroTones()); }
    // As a member it is built before SetUp runs and destroyed after TearDown, so the settings are
    // put back last.
    TRibbonSettingsGuard settings;
};

// A TColor holds red in its lowest byte, while qRgb takes red first. 0x2080F0 therefore becomes
// red 0xF0, green 0x80, blue 0x20.
QRgb Rgb(plat::TColor C)
{
    return qRgb(C & 0xFF, (C >> 8) & 0xFF, (C >> 16) & 0xFF);
}

} // namespace

// The widths run 320, 300, 299, 300, 301 on one form, because the answer at exactly 300 depends on
// the state before it: only a width below 300 hides the pager and only one above 300 brings it
// back.
TEST_F(RibbonFormTest, TheHideStateStartsBelowThreeHundredPixels)
{
    RibbonForm f(320, 300);
    EXPECT_FALSE(f.pager->HideState());
    f.form.SetBounds(100, 100, 300, 300);
    EXPECT_FALSE(f.pager->HideState()) << "exactly 300 keeps the pager";
    f.form.SetBounds(100, 100, 299, 300);
    EXPECT_TRUE(f.pager->HideState());
    f.form.SetBounds(100, 100, 300, 300);
    EXPECT_TRUE(f.pager->HideState()) << "exactly 300 changes nothing";
    f.form.SetBounds(100, 100, 301, 300);
    EXPECT_FALSE(f.pager->HideState());
}

// A point in a form of 400 by 300 pixels and the hit code expected there.
struct HitCase {
    const char* name;
    int x, y, expected;
};

class RibbonFormHitTest : public RibbonFormTest, public ::testing::WithParamInterface<HitCase> { };

TEST_P(RibbonFormHitTest, EdgesAnswerTheirSide)
{
    RibbonForm f(400, 300);
    EXPECT_EQ(f.form.HitTest(GetParam().x, GetParam().y), GetParam().expected);
}

// The edges are several pixels deep: 395 and 295 lie five pixels before the far sides of the 400
// by 300 form and still count as right and bottom. Where two edges meet, the corner's code wins
// over either side.
INSTANTIATE_TEST_SUITE_P(Table, RibbonFormHitTest,
    ::testing::Values(HitCase { "topLeft", 1, 1, plat::HTTOPLEFT },
        HitCase { "right", 399, 150, plat::HTRIGHT }, HitCase { "top", 150, 1, plat::HTTOP },
        HitCase { "left", 1, 150, plat::HTLEFT }, HitCase { "bottom", 150, 295, plat::HTBOTTOM },
        HitCase { "bottomRight", 395, 295, plat::HTBOTTOMRIGHT },
        HitCase { "topRight", 395, 1, plat::HTTOPRIGHT },
        HitCase { "bottomLeft", 1, 295, plat::HTBOTTOMLEFT }, HitCase { "inside", 150, 200, plat::HTCLIENT }),
    [](const auto& i) { return std::string(i.param.name); });

// The point (1, 1) answers HTTOPLEFT in the table above. Here it must answer HTCLIENT twice, first
// because the form has no frame of its own, then because it is maximized.
TEST_F(RibbonFormTest, OnlyTheOwnFrameOfANormalWindowHasEdges)
{
    RibbonForm f(400, 300);
    f.form.SetSubclassAsRibbon(false);
    EXPECT_EQ(f.form.BorderStyle(), plat::TFormBorderStyle::bsSizeable);
    EXPECT_EQ(f.form.HitTest(1, 1), plat::HTCLIENT) << "the window manager's frame resizes a plain form";
    f.form.SetSubclassAsRibbon(true);
    EXPECT_EQ(f.form.BorderStyle(), plat::TFormBorderStyle::bsNone);
    f.form.Show();
    f.form.SetWindowState(plat::TWindowState::wsMaximized);
    EXPECT_EQ(f.form.HitTest(1, 1), plat::HTCLIENT);
}

// A handler put in place of the real window drag records which edges each press asks for, so no
// window is actually resized.
TEST_F(RibbonFormTest, PressesOnTheEdgesReachTheFrameThroughThePager)
{
    RibbonForm f(400, 300);
    f.form.Show();
    ASSERT_TRUE(testenv::waitUntil([&] { return f.form.Widget()->isVisible(); }));
    std::vector<plat::TWindowEdges> asked;
    // Installed only after the ASSERT above, which may leave the test early: the handler refers to
    // locals and must not outlive them. The old handler is put back before the results are
    // compared.
    const plat::TWindowDragHandler old
        = plat::SetWindowDragHandler([&](plat::TControl* c, bool move, plat::TWindowEdges e) {
              EXPECT_EQ(c, &f.form);
              EXPECT_FALSE(move);
              asked.push_back(e);
              return true;
          });
    PressAt(f.form, 399, 150); // beside the pager, on the frame's right edge
    PressAt(f.form, 1, 1); // on the pager's transparent edge
    PressAt(f.form, 200, 60); // inside the pager: no resize
    plat::SetWindowDragHandler(old);
    // Two entries for three presses, in the order of the presses. The one inside the pager must
    // not reach the handler at all.
    const std::vector<plat::TWindowEdges> expected { plat::weRight, plat::weLeft | plat::weTop };
    EXPECT_EQ(asked, expected);
}

// The own frame takes one pixel on each side, which leaves 398 of 400 for the pager. The tones
// mode takes two at the left, right and bottom and none at the top.
TEST_F(RibbonFormTest, TheClientRectangleFollowsTheFrame)
{
    RibbonForm f(400, 300);
    EXPECT_EQ(f.pager->Left(), 1) << "the own frame's 1-pixel line";
    EXPECT_EQ(f.pager->Width(), 398);
    f.form.SetColorTones(SampleTones());
    ASSERT_TRUE(f.form.TonesMode());
    TRect r = f.form.ClientRect();
    f.form.AdjustClientRect(r);
    EXPECT_EQ(r, plat::Rect(2, 0, 398, 298));
    f.form.SetSizeGrip(true);
    // AdjustClientRect changes the rectangle it is given, so the second measurement starts from a
    // fresh one. The bottom moves from 298 to 284: the grip's 16 pixels count from the full height
    // of 300 and are not added to the two-pixel border.
    r = f.form.ClientRect();
    f.form.AdjustClientRect(r);
    EXPECT_EQ(r, plat::Rect(2, 0, 398, 284)) << "16 pixels shorter with the grip";
    EXPECT_EQ(f.pager->Left(), 2);
}

TEST_F(RibbonFormTest, TheSizeGripPaintsTenSquaresInItsColour)
{
    RibbonForm f(400, 300);
    f.form.SetColorTones(SampleTones());
    f.form.SetSizeGrip(true);
    f.form.SetSizeGripColor(0x00A000);
    const std::vector<TRect> squares = f.form.SizeGripSquares();
    // An ASSERT, since front() below needs at least one square.
    ASSERT_EQ(squares.size(), 10u);
    testpaint::CanvasSurface s(400, 300);
    f.form.PaintFrame(s.canvas);
    const QImage& img = s.finish();
    for (const TRect& q : squares)
        EXPECT_EQ(img.pixel(q.Left, q.Top), Rgb(0x00A000)) << q.Left << "," << q.Top;
    // The bottom row's rightmost square ends three pixels inside the corner.
    EXPECT_EQ(squares.front(), plat::Rect(395, 295, 397, 297));
    // Maximizing comes last because the squares and the picture above are measured at the normal
    // size of 400 by 300.
    f.form.Show();
    f.form.SetWindowState(plat::TWindowState::wsMaximized);
    EXPECT_TRUE(f.form.SizeGripSquares().empty()) << "none while maximized";
}

// secondColumn tells whether the side line is two pixels wide, covering x = 398 as well as 399, or
// only one.
struct SideLineCase {
    const char* name;
    TZuzAdirAdoForm::TCreation how;
    bool secondColumn;
};

class RibbonFormSideLines : public RibbonFormTest, public ::testing::WithParamInterface<SideLineCase> { };

TEST_P(RibbonFormSideLines, WidthFollowsTheConstructor)
{
    RibbonForm f(400, 300, GetParam().how);
    f.form.SetColorTones(SampleTones());
    testpaint::CanvasSurface s(400, 300);
    f.form.PaintFrame(s.canvas);
    const QImage& img = s.finish();
    const QRgb line = Rgb(SampleTones().Selected.BrushColor);
    EXPECT_EQ(img.pixel(399, 20), line);
    // Comparing two bools lets one line check both constructors: the pixel must have the line's
    // colour for Create and must not have it for CreateNew.
    EXPECT_EQ(img.pixel(398, 20) == line, GetParam().secondColumn);
    EXPECT_NE(img.pixel(398, 250), line) << "the side lines end below the tabs";
}

INSTANTIATE_TEST_SUITE_P(Table, RibbonFormSideLines,
    ::testing::Values(SideLineCase { "Create", TZuzAdirAdoForm::TCreation::Create, true },
        SideLineCase { "CreateNew", TZuzAdirAdoForm::TCreation::CreateNew, false }),
    [](const auto& i) { return std::string(i.param.name); });

// The scheme takes two ways: MetroTones has it at once, while the form itself stays out of tones
// mode through EndLoading and changes only when messages are processed. The check right after
// EndLoading must therefore come before waitUntil, which runs the loop.
TEST_F(RibbonFormTest, ASchemeSetWhileLoadingIsAppliedOnceAfterwards)
{
    TZuzAdirAdoForm form(nullptr);
    form.BeginLoading();
    auto* pager = new TZuzAdirAdoPager(&form);
    pager->SetParent(&form);
    form.SetColorTones(SampleTones());
    EXPECT_FALSE(form.TonesMode()) << "nothing while loading";
    EXPECT_EQ(MetroTones().Selected.BrushColor, SampleTones().Selected.BrushColor) << "kept at once";
    form.EndLoading();
    EXPECT_FALSE(form.TonesMode()) << "the scheme comes through the message loop";
    ASSERT_TRUE(testenv::waitUntil([&] { return form.TonesMode(); }));
    EXPECT_TRUE(pager->ColorTonesMode());
    EXPECT_EQ(form.BorderColor(), SampleTones().Selected.BrushColor);
}

TEST_F(RibbonFormTest, ANewFormAdoptsTheLastScheme)
{
    TZuzAdirAdoForm before(nullptr);
    EXPECT_FALSE(before.TonesMode());
    {
        // This form is gone before the next one is made, so the scheme can only come from what is
        // kept for the whole process, not from another living form.
        RibbonForm f;
        f.form.SetColorTones(SampleTones());
    }
    RibbonForm after;
    EXPECT_TRUE(after.form.TonesMode());
    EXPECT_TRUE(after.pager->ColorTonesMode());
    EXPECT_EQ(after.form.BorderStyle(), plat::TFormBorderStyle::bsNone);
    EXPECT_EQ(after.form.BorderColor(), SampleTones().Selected.BrushColor);
}

// The top counts from the top of the screen's work area, so the cases hold wherever a panel or bar
// of the desktop moves that area.
struct SnapCase {
    const char* name;
    int top;
    bool buttonDown;
    bool maximized;
};

class RibbonFormSnap : public RibbonFormTest, public ::testing::WithParamInterface<SnapCase> { };

TEST_P(RibbonFormSnap, APlainFormReleasedAtTheTopMaximizes)
{
    RibbonForm f(400, 300);
    f.form.SetSubclassAsRibbon(false);
    bool down = GetParam().buttonDown;
    // The form asks this function for the mouse button, so the test decides whether a move counts
    // as still being dragged or as released.
    f.form.LeftButtonDown = [&] { return down; };
    f.form.Show();
    const int top = plat::Screen().WorkAreaRect().Top + GetParam().top;
    f.form.SetBounds(120, top, 400, 300);
    EXPECT_EQ(f.form.WindowState() == plat::TWindowState::wsMaximized, GetParam().maximized);
}

// The limit lies between 19 and 20 pixels: released at 19 the form maximizes, at 20 it stays. With
// the button held even 5 pixels are not enough.
INSTANTIATE_TEST_SUITE_P(Table, RibbonFormSnap,
    ::testing::Values(SnapCase { "released19", 19, false, true }, SnapCase { "released20", 20, false, false },
        SnapCase { "held", 5, true, false }),
    [](const auto& i) { return std::string(i.param.name); });

// Button up and two pixels from the top would maximize a plain form, so only the own frame can
// make the difference here.
TEST_F(RibbonFormTest, TheOwnFrameNeverSnaps)
{
    RibbonForm f(400, 300);
    f.form.LeftButtonDown = [] { return false; };
    f.form.Show();
    f.form.SetBounds(120, plat::Screen().WorkAreaRect().Top + 2, 400, 300);
    EXPECT_EQ(f.form.WindowState(), plat::TWindowState::wsNormal);
}

TEST_F(RibbonFormTest, AutoScaleRescalesAFormMadeForOtherPixels)
{
    // The pager's rescaling changes the unit's process-wide metrics: they are put back.
    TRibbonSettingsGuard guard;
    RibbonForm f(800, 300); // still wide enough for the whole ribbon at half the size
    const int screen = plat::Screen().PixelsPerInch();
    f.form.SetPixelsPerInch(screen * 2);
    // Read after the form is declared to be made for twice the screen's pixels and before the
    // scaling, as the base for the halves below. Halves round up: a height of 149 would become 75.
    const int height = f.pager->Height();
    f.form.SetAutoScale(true);
    EXPECT_FALSE(f.form.Scaled);
    EXPECT_EQ(f.form.PixelsPerInch(), screen);
    EXPECT_EQ(f.pager->Height(), (height + 1) / 2);
    // Switching it on again at the screen's pixels changes nothing.
    f.form.SetAutoScale(false);
    // The form already has the screen's pixels per inch by now. Were it scaled again, the height
    // would halve a second time.
    f.form.SetAutoScale(true);
    EXPECT_EQ(f.pager->Height(), (height + 1) / 2);
}

// A form without a pager answers with no value rather than some default colour, so a caller can
// tell the two apart. With a pager the answer is the caption text colour of its current styler.
TEST_F(RibbonFormTest, TheFormAnswersItsPagersCaptionTextColour)
{
    TZuzAdirAdoForm empty(nullptr);
    EXPECT_FALSE(AsRibbonForm(&empty)->PagerCaptionTextColor().has_value());
    RibbonForm f;
    ASSERT_NE(AsRibbonForm(&f.form), nullptr);
    f.pager->CurrentToolBarStyler()->CaptionAppearance().SetCaptionTextColor(0x123456);
    EXPECT_EQ(AsRibbonForm(&f.form)->PagerCaptionTextColor(), std::optional<plat::TColor>(0x123456));
}

TEST_F(RibbonFormTest, AStatusBarOnTheFormDrawsNoCornerLines)
{
    auto grab = [](plat::TForm& form) {
        auto* bar = new TDizOfficeStatusBar(&form);
        bar->SetParent(&form);
        bar->SetAlign(plat::TAlign::alBottom);
        return bar->Widget()->grab().toImage();
    };
    RibbonForm f(400, 300);
    plat::TForm plain(nullptr);
    // 398 is the ribbon form's 400 less its one-pixel line on each side, so both bars come out
    // equally wide and their pictures can be compared pixel by pixel.
    plain.SetBounds(0, 0, 398, 300);
    const QImage onRibbon = grab(f.form), onPlain = grab(plain);
    ASSERT_EQ(onRibbon.size(), onPlain.size());
    EXPECT_EQ(onRibbon, onPlain);
}

TEST_F(RibbonFormTest, SwitchingBetweenDockPanelAndRibbonSwitchesTheFrame)
{
    // Both belong to another window, where the one not shown waits.
    plat::TForm store(nullptr);
    auto* panel = new plat::TCustomControl(&store);
    panel->SetParent(&store);
    auto* pager = new TZuzAdirAdoPager(&store);
    pager->SetParent(&store);
    pager->Loaded();
    TZuzAdirAdoForm form(nullptr);
    form.SetBounds(100, 100, 600, 300);
    // The dock panel is the one shown first: it moves into the form while the pager stays in the
    // store.
    form.InitDockPanelAndRibbon(panel, pager);
    EXPECT_EQ(panel->Parent(), &form);
    EXPECT_EQ(pager->Parent(), &store);
    EXPECT_FALSE(form.SubclassAsRibbon());
    EXPECT_EQ(form.BorderStyle(), plat::TFormBorderStyle::bsSizeable) << "plain while the dock panel shows";
    EXPECT_EQ(form.HitTest(1, 1), plat::HTCLIENT);
    // The two change places, and the frame goes with them: the form draws its own one only while
    // it holds the pager, which the hit test at the corner confirms.
    form.SwitchFromDockPanelToRibbon(panel, pager);
    EXPECT_EQ(panel->Parent(), &store);
    EXPECT_EQ(pager->Parent(), &form);
    EXPECT_TRUE(form.SubclassAsRibbon());
    EXPECT_EQ(form.BorderStyle(), plat::TFormBorderStyle::bsNone);
    EXPECT_EQ(form.HitTest(1, 1), plat::HTTOPLEFT);
}
