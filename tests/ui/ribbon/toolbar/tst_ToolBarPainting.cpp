// The toolbar's own painting by pixel probes (grip styles, right handle and chevron, background
// and a transparent styler, full size, borders, rotated captions) and the mouse tracking of the
// right handle and the caption option indicator with its glow.

#include "ButtonPaintFixture.h"
#include "PixelProbe.h"
#include "RibbonSettingsGuard.h"
#include "TestEnv.h"
#include "ui/ribbon/toolbar/CaptionButtonFace.h"
#include "ui/ribbon/toolbar/ToolBarPainting.h"
#include "ui/support/DrawingPrimitives.h"
#include "ui/support/ToolBarMetrics.h"

#include "ui/controls/DizGlowButton.h"

#include "platform/forms/Timer.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

using namespace toolbartest;

namespace {

// Two colours that are easy to tell apart, so one pixel is enough to say whether background or
// border was painted there.
constexpr plat::TColor kGround = 0xE0E0E0, kBarBorder = 0x008000;

// A styler of the test's own, which may set what no published writer sets.
class TestStyler : public TCustomZuzAdirAdoStyler {
public:
    // Without a second colour the background is flat, so a probe reads kGround wherever nothing
    // else is painted. Tests that need a gradient set the second colour themselves.
    explicit TestStyler(plat::TComponent* AOwner)
        : TCustomZuzAdirAdoStyler(AOwner)
    {
        Color().SetColor(kGround);
        Color().SetColorTo(plat::clNone);
        SetBorderColor(kBarBorder);
    }
    using TCustomZuzAdirAdoStyler::SetTransparent;
    // Assigns the inherited field and nothing more, so the colours set in the constructor stay as
    // they are.
    void SetStyle(TKelStyle S) { FKelStyle = S; }
};

// A fixed toolbar on a shown white form, painted by its own styler.
struct Painted {
    explicit Painted(int buttons = 2)
    {
        form.SetBounds(0, 0, 400, 200);
        form.SetColor(plat::clWhite);
        bar = new OpenToolBar(&form);
        bar->SetParent(&form);
        bar->SetToolBarStyler(&styler);
        for (int i = 0; i < buttons; ++i) {
            auto* b = new SizedButton(&form);
            // Each button starts 30 pixels after the last and far beyond the toolbar, which keeps
            // them in the order of creation when they are laid out.
            b->SetBounds(1000 + 30 * i, 2, 23, 22);
            b->SetParent(bar);
        }
        form.Show();
        testenv::waitUntil([&] { return form.Widget()->isVisible(); }, std::chrono::seconds(2));
    }
    QImage Grab() { return bar->Widget()->grab().toImage(); }

    // Stands before the form so that it outlives every control that takes its timer ticks from it.
    plat::TManualTickSource ticks;
    plat::TForm form { nullptr };
    TestStyler styler { &form };
    OpenToolBar* bar;
};

// Points of the toolbar grouped by the colour expected there: shadow, white, or the grey of the
// flat dots. A style leaves a list empty when it has no such colour.
struct GripRow {
    const char* name;
    TDragGripStyle style;
    std::vector<std::pair<int, int>> shadow, white, flat;
};

class GripStyles : public ::testing::TestWithParam<GripRow> { };

TEST_P(GripStyles, PixelsOfTheStyle)
{
    Painted p;
    p.styler.SetDragGripStyle(GetParam().style);
    const QImage img = p.Grab();
    for (auto [x, y] : GetParam().shadow)
        EXPECT_EQ(At(img, x, y), Rgb(plat::clBtnShadow)) << x << "," << y;
    for (auto [x, y] : GetParam().white)
        EXPECT_EQ(At(img, x, y), qRgb(255, 255, 255)) << x << "," << y;
    for (auto [x, y] : GetParam().flat)
        EXPECT_EQ(At(img, x, y), Rgb(0xA5A5A5)) << x << "," << y;
    // No grip leaves nothing to probe for, so the whole area where one would be is checked. The
    // bounds keep clear of the toolbar's border.
    if (GetParam().style == TDragGripStyle::dsNone) {
        for (int x = 1; x < 7; ++x)
            for (int y = 3; y < img.height() - 3; ++y)
                ASSERT_EQ(At(img, x, y), Rgb(kGround)) << x << "," << y;
    }
}

// In the raised style both (4, 5) and (5, 6) are shadow while (6, 7) is white, so the dark part
// lies on top where the two overlap. The second row is four pixels down, hence (4, 9) and (6, 11).
// Flat dots have no white part and stand two pixels apart: x = 3 and 5, y = 5, 7 and 9.
INSTANTIATE_TEST_SUITE_P(Table, GripStyles,
    ::testing::Values(
        // Grip (1, 1, 7, H): dots from (4, 5) every 4 pixels, white one pixel down-right.
        GripRow {
            "Dots", TDragGripStyle::dsDots, { { 4, 5 }, { 5, 6 }, { 4, 9 } }, { { 6, 7 }, { 6, 11 } }, {} },
        GripRow {
            "FlatDots", TDragGripStyle::dsFlatDots, {}, {}, { { 3, 5 }, { 5, 5 }, { 3, 7 }, { 5, 9 } } },
        GripRow { "None", TDragGripStyle::dsNone, {}, {}, {} }),
    [](const auto& row) { return std::string(row.param.name); });

TEST(GripStyles, SingleAndDoubleLinesAreRaisedBars)
{
    for (TDragGripStyle style : { TDragGripStyle::dsSingleLine, TDragGripStyle::dsDoubleLine }) {
        Painted p;
        p.styler.SetDragGripStyle(style);
        const QImage img = p.Grab();
        // A bar at x = 5 (single) or at 3 and 6 (double): white on its upper left, shadow below.
        int whites = 0, shadows = 0;
        // Counts colours along the row y = 12 instead of probing fixed points, so the test doesn't
        // hang on a bar's exact column. White must appear exactly once for each bar; for the
        // shadow a lower bound is enough.
        for (int x = 1; x < 9; ++x) {
            whites += At(img, x, 12) == qRgb(255, 255, 255);
            shadows += At(img, x, 12) == Rgb(plat::clBtnShadow);
        }
        SCOPED_TRACE(static_cast<int>(style));
        EXPECT_EQ(whites, style == TDragGripStyle::dsSingleLine ? 1 : 2);
        EXPECT_GE(shadows, style == TDragGripStyle::dsSingleLine ? 1 : 2);
    }
}

TEST(RightHandle, ChevronOnlyWhileControlsAreHidden)
{
    DockedBar d("bbbbb");
    d.bar->SetShowPopupIndicator(true);
    const int full = d.bar->Width();
    // Reads the width again at each call, since the handle moves with the toolbar's end. H.Left is
    // w - 15, which puts the two strokes at w - 7 and w - 11, in row 8.
    const auto chevronInk = [&] {
        const QImage img = d.bar->Widget()->grab().toImage();
        // Embossed: black strokes at x = H.Left + 8 and H.Left + 4, H = (W - 15, 2, W - 1, H - 2).
        const int w = d.bar->Width();
        return At(img, w - 7, 2 + 6) == qRgb(0, 0, 0) && At(img, w - 11, 2 + 6) == qRgb(0, 0, 0);
    };
    EXPECT_EQ(d.bar->GetGrowableLength(), 0);
    EXPECT_FALSE(chevronInk());
    // Five buttons need 138 and get 108. Hiding one leaves 115, so two have to go and 92 fits.
    d.bar->SetWidth(full - 30);
    ASSERT_FALSE(d.HiddenIndexes().empty());
    ASSERT_GT(d.bar->GetGrowableLength(), 0);
    EXPECT_TRUE(chevronInk());
}

// Runs the same scene twice, so each probe that must vanish under a transparent styler is first
// shown to be there without it. Grip and border must read the same in both runs.
TEST(ToolBarBackground, TransparentStylerSkipsTheBackgroundAndPictureOnly)
{
    for (bool transparent : { false, true }) {
        Painted p;
        p.styler.SetDragGripStyle(TDragGripStyle::dsDots);
        // The gradient runs from light grey to blue along the toolbar, so red falls from 224
        // towards 0. Twenty pixels from the end it is well below 120, which neither the start
        // colour nor the white form behind can give.
        p.styler.Color().SetColorTo(0xFF0000);
        p.styler.Color().SetDirection(TGradientDirection::gdHorizontal);
        plat::TBitmap picture;
        picture.SetSize(4, 4);
        picture.Canvas()->Brush()->SetColor(0x00C000);
        picture.Canvas()->FillRect({ 0, 0, 4, 4 });
        p.styler.SetBackGround(picture);
        p.styler.SetBackGroundDisplay(TBackGroundDisplay::bdCenter);
        p.styler.SetTransparent(transparent);
        const QImage img = p.Grab();
        const int w = p.bar->Width(), h = p.bar->Height();
        SCOPED_TRACE(transparent);
        EXPECT_EQ(At(img, w / 2, h / 2) == Rgb(0x00C000), !transparent); // the picture
        EXPECT_EQ(qRed(At(img, w - 20, h - 4)) < 120, !transparent); // far end of the gradient
        EXPECT_EQ(At(img, 4, 5), Rgb(plat::clBtnShadow)); // grip
        EXPECT_EQ(At(img, 3, 0), Rgb(kBarBorder)); // border
    }
}

// At full size the toolbar loses its border and takes the dock colour as its background. The point
// (3, 0) lies on the top edge just past the rounded corner, so it tells a border from none; (20,
// 10) tells which background was used.
TEST(ToolBarBorder, RoundedUnlessFullSizeAndStillRoundedForWindows7)
{
    const struct {
        const char* name;
        bool fullSize;
        TKelStyle style;
        bool border;
    } rows[] = { { "rounded", false, TKelStyle::tsOffice2003Blue, true },
        { "windows7", false, TKelStyle::tsWindows7, true },
        { "fullSize", true, TKelStyle::tsOffice2003Blue, false } };
    for (const auto& r : rows) {
        Painted p;
        p.styler.SetStyle(r.style);
        // A colour used nowhere else in this scene, so finding it can only mean that the dock
        // colour was painted.
        p.styler.DockColor().SetColor(0x00E0FF);
        p.styler.DockColor().SetColorTo(plat::clNone);
        p.bar->SetFullSize(r.fullSize);
        p.bar->Invalidate();
        const QImage img = p.Grab();
        SCOPED_TRACE(r.name);
        EXPECT_NE(At(img, 0, 0), Rgb(kBarBorder)); // corner cut by the 6 x 6 ellipse, or square
        EXPECT_EQ(At(img, 3, 0) == Rgb(kBarBorder), r.border);
        EXPECT_EQ(At(img, 20, 10) == Rgb(0x00E0FF), r.fullSize);
    }
}

TEST(ToolBarCaption, RotatedCaptionIsCentredBetweenGripAndHandleOnARightToolbar)
{
    Painted p(1);
    // Black text on a flat white band, so the ink box holds the text and nothing of the
    // background.
    p.styler.CaptionAppearance().SetCaptionColor(plat::clWhite);
    p.styler.CaptionAppearance().SetCaptionColorTo(plat::clNone);
    p.styler.CaptionAppearance().SetCaptionTextColor(plat::clBlack);
    p.bar->SetPosition(TDockAlign::daRight);
    p.bar->SetShowPopupIndicator(true);
    p.bar->SetShowCaption(true);
    p.bar->SetToolBarCaption("Tools");
    p.bar->SetCaptionAlignment(plat::TAlignment::taCenter);
    p.bar->SetBounds(p.bar->Left(), p.bar->Top(), p.bar->Width(), 160);
    // Grabbed before the caption rectangle is read; nothing changes the layout in between, so both
    // describe the same toolbar.
    const QImage img = p.Grab();
    const plat::TRect cr = p.bar->GetCaptionRect();
    const QRect ink = testpaint::InkBox(img, QRect(cr.Left, cr.Top, cr.Right - cr.Left, cr.Bottom - cr.Top));
    ASSERT_FALSE(ink.isNull());
    EXPECT_GT(ink.height(), ink.width()); // turned
    // The text is centred in what grip and handle leave free, not in the whole band: 10 pixels go
    // at the top and 16 at the bottom, which moves the middle up by 3. The tolerance of 4 allows
    // for the uneven shape of the letters.
    const int top = cr.Top + 7 + 3, bottom = cr.Bottom - (14 + 2);
    EXPECT_NEAR(ink.center().y(), (top + bottom) / 2, 4);
}

TEST(RightHandle, HotAndPressedColoursClearedWhenTheMouseLeaves)
{
    Painted p;
    // Each state gets one flat colour, the same at both ends of its gradient, so a single point of
    // the handle tells which state was painted.
    p.styler.SetRoundEdges(false);
    p.styler.SetRightHandleColor(0x101080);
    p.styler.SetRightHandleColorTo(0x101080);
    p.styler.SetRightHandleColorHot(0x10C010);
    p.styler.SetRightHandleColorHotTo(0x10C010);
    p.styler.SetRightHandleColorDown(0xC01010);
    p.styler.SetRightHandleColorDownTo(0xC01010);
    p.bar->SetShowPopupIndicator(true);
    QWidget* w = p.bar->Widget();
    // Five pixels from the end is well within the handle's 14.
    const int x = p.bar->Width() - 5, y = p.bar->Height() / 2;
    auto face = [&] { return At(p.Grab(), x, y); };
    EXPECT_EQ(face(), Rgb(0x101080));
    // From elsewhere first: Qt drops a move to where the pointer already is, and a test before
    // this one may have left it on the same spot of its own toolbar.
    QTest::mouseMove(w, QPoint(1, y));
    QTest::mouseMove(w, QPoint(x, y));
    EXPECT_TRUE(p.bar->Painting().ElementStates().HandleHot);
    EXPECT_EQ(face(), Rgb(0x10C010));
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(x, y));
    EXPECT_TRUE(p.bar->Painting().ElementStates().HandleDown);
    EXPECT_EQ(face(), Rgb(0xC01010));
    // The mouse button is still held here. Leaving must clear the pressed state as well as the hot
    // one, without waiting for the release.
    p.bar->Perform(plat::CM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(p.bar->Painting().ElementStates().HandleHot);
    EXPECT_FALSE(p.bar->Painting().ElementStates().HandleDown);
    EXPECT_EQ(face(), Rgb(0x101080));
    // Sent only to end the press begun above, so that Qt doesn't carry a held button into a later
    // test.
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(x, y));
}

// The caption option indicator of a captioned toolbar without right handle.
struct Indicator : Painted {
    Indicator()
    {
        bar->SetShowRightHandle(false);
        bar->SetShowOptionIndicator(true);
        bar->SetShowCaption(true);
        bar->SetToolBarCaption("Tools");
        // Read last, because the settings above decide whether the indicator is there and where it
        // lies.
        r = bar->GetCaptionOptionIndicatorRect();
    }
    QPoint Centre() const { return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2); }
    // A point of the caption band away from the indicator.
    QPoint Away() const { return QPoint(r.Left - 20, (r.Top + r.Bottom) / 2); }
    // Starts from outside so that the second move is a real one, which Qt delivers even if the
    // pointer was left on the indicator before.
    void Enter()
    {
        QTest::mouseMove(bar->Widget(), Away());
        QTest::mouseMove(bar->Widget(), Centre());
    }
    // Advances the test's own clock by one glow interval at a time, so n is the number of glow
    // steps and no real time passes.
    void Tick(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            ticks.Advance(static_cast<unsigned>(GlowTimerInterval()));
    }
    plat::TRect r;
};

// The two ends aren't symmetric: the glow rises from 0 to 120 in six steps of 20, but falls from
// 120 to -20, which takes seven. The timer must stop at both ends.
TEST(CaptionOptionIndicator, HoverGlowsInAndFadesOutAndLeavingClearsIt)
{
    Indicator p;
    // The tests aim at the rectangle's centre, so it has to be a real one first.
    ASSERT_GE(p.r.Left, 0);
    QWidget* w = p.bar->Widget();
    p.Enter();
    auto s = p.bar->Painting().ElementStates();
    EXPECT_TRUE(s.IndicatorHot);
    EXPECT_TRUE(s.GlowRunning);
    p.Tick(6);
    s = p.bar->Painting().ElementStates();
    EXPECT_EQ(s.HoverStep, 120);
    EXPECT_FALSE(s.GlowRunning);
    QTest::mouseMove(w, p.Away());
    s = p.bar->Painting().ElementStates();
    EXPECT_FALSE(s.IndicatorHot);
    // Leaving starts the timer again, since it had stopped at 120 and the fade needs it.
    EXPECT_TRUE(s.GlowRunning);
    p.Tick(7);
    s = p.bar->Painting().ElementStates();
    EXPECT_EQ(s.HoverStep, -20);
    EXPECT_FALSE(s.GlowRunning);
}

// Pressing needs no hover beforehand, and the release must clear the pressed state. The second
// half checks the other way out, where the whole toolbar is left while the indicator is hot.
TEST(CaptionOptionIndicator, PressedUntilReleasedAndClearedWhenTheMouseLeaves)
{
    Indicator p;
    QWidget* w = p.bar->Widget();
    QTest::mousePress(w, Qt::LeftButton, {}, p.Centre());
    EXPECT_TRUE(p.bar->Painting().ElementStates().IndicatorDown);
    QTest::mouseRelease(w, Qt::LeftButton, {}, p.Centre());
    EXPECT_FALSE(p.bar->Painting().ElementStates().IndicatorDown);
    p.Enter();
    ASSERT_TRUE(p.bar->Painting().ElementStates().IndicatorHot);
    p.bar->Perform(plat::CM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(p.bar->Painting().ElementStates().IndicatorHot);
}

// Calls the timer's handler itself, so every single step can be seen and not just the two ends.
TEST(CaptionOptionIndicator, GlowTicksCalledDirectlyStepByTwentyToTheirEnds)
{
    Indicator p;
    p.Enter();
    std::vector<int> up;
    for (int i = 0; i < 6; ++i) {
        p.bar->Painting().OptionGlowTimer();
        up.push_back(p.bar->Painting().ElementStates().HoverStep);
    }
    EXPECT_EQ(up, (std::vector<int> { 20, 40, 60, 80, 100, 120 }));
    EXPECT_FALSE(p.bar->Painting().ElementStates().GlowRunning);
    // The handler must do nothing once the glow has stopped, or a late tick would push the step
    // past 120.
    p.bar->Painting().OptionGlowTimer(); // stopped: nothing moves
    EXPECT_EQ(p.bar->Painting().ElementStates().HoverStep, 120);
    // The direction follows the hot state: with the pointer away the same handler counts down.
    QTest::mouseMove(p.bar->Widget(), p.Away());
    std::vector<int> down;
    for (int i = 0; i < 7; ++i) {
        p.bar->Painting().OptionGlowTimer();
        down.push_back(p.bar->Painting().ElementStates().HoverStep);
    }
    EXPECT_EQ(down, (std::vector<int> { 100, 80, 60, 40, 20, 0, -20 }));
    EXPECT_FALSE(p.bar->Painting().ElementStates().IndicatorHot);
}

TEST(CaptionOptionIndicator, FaceBlendsFromTheCaptionColourToTheHotColour)
{
    Indicator p;
    p.styler.CaptionAppearance().SetCaptionColor(0x808080);
    p.styler.CaptionAppearance().SetCaptionColorTo(plat::clNone);
    TGlowButtonAppearance& a = p.styler.GlowButtonAppearance();
    // All four colours of the hot face are made equal, so the fully hot face is flat and the
    // probe's exact place within it doesn't matter.
    for (auto set : { &TGlowButtonAppearance::SetColorHot, &TGlowButtonAppearance::SetColorHotTo,
             &TGlowButtonAppearance::SetColorMirrorHot, &TGlowButtonAppearance::SetColorMirrorHotTo })
        (a.*set)(0x00C0FF);
    const QPoint c = p.Centre();
    p.Enter();
    // Already hot but with no tick yet, so the step is 0 and the face still has the caption's
    // colour. Only the six ticks after it bring in the hot colour.
    const QRgb start = At(p.Grab(), c.x(), c.y() - 2);
    p.Tick(6);
    const QRgb end = At(p.Grab(), c.x(), c.y() - 2);
    EXPECT_EQ(start, Rgb(0x808080));
    EXPECT_EQ(end, Rgb(0x00C0FF));
}

} // namespace

namespace {

// The toolbar keeps its painted gradient between paints, so a change of colour or size must make
// it draw a new one. The first grab is needed: without it there would be no old gradient to show
// by mistake.
TEST(ToolBarBackground, KeptGradientFollowsNewColoursAndSizes)
{
    Painted p;
    p.styler.Color().SetColorTo(0xFF0000);
    const int y = p.bar->Height() - 4;
    const QRgb before = At(p.Grab(), 30, y);
    p.styler.Color().SetColor(0x0000FF);
    // Both ends are strongly red, 255 and 192, so red stays above 180 along the whole gradient,
    // while the old grey to blue one loses its red.
    p.styler.Color().SetColorTo(0x0000C0);
    const QRgb after = At(p.Grab(), 30, y);
    EXPECT_NE(before, after);
    EXPECT_GT(qRed(after), 180);
    p.bar->SetAutoSize(false);
    // Sixty pixels wider, so the point twenty from the new end lies forty past the old one, where
    // a gradient of the old width wouldn't reach.
    p.bar->SetBounds(0, 0, p.bar->Width() + 60, p.bar->Height());
    const QImage wider = p.Grab();
    EXPECT_GT(qRed(At(wider, wider.width() - 20, y)), 180);
}

} // namespace

namespace {

// Four different colours, so a wrong source for any part of a face shows up as a wrong value.
constexpr plat::TColor kCaption = 0x505050, kCaptionText = 0x00FFFF, kPressed = 0x3060C0, kHover = 0x40E0A0;

// A styler whose caption band and menu root item have colours of the test's own.
struct CaptionButtonStyler {
    // An idle button takes its colours from the caption band, a hot or pressed one from the menu's
    // root item, so both sets are filled here.
    CaptionButtonStyler()
    {
        styler.CaptionAppearance().SetCaptionColor(kCaption);
        styler.CaptionAppearance().SetCaptionTextColor(kCaptionText);
        styler.CurrentDizMenuStyler()->RootItem().SetColor(kPressed);
        styler.CurrentDizMenuStyler()->RootItem().SetHoverColor(0, kHover);
    }
    TCustomZuzAdirAdoStyler styler { nullptr };
};

// The inputs down and hot, then the expected face in the order pen, brush, glyph.
struct CaptionButtonCase {
    const char* name;
    bool down, hot;
    TCaptionButtonFace face;
};

class CaptionButtonFaces : public ::testing::TestWithParam<CaptionButtonCase> { };

TEST_P(CaptionButtonFaces, ColoursOfTheState)
{
    CaptionButtonStyler s;
    const CaptionButtonCase& c = GetParam();
    const TCaptionButtonFace face = CaptionButtonFace(s.styler, c.down, c.hot);
    EXPECT_EQ(face.Pen, c.face.Pen);
    EXPECT_EQ(face.Brush, c.face.Brush);
    EXPECT_EQ(face.Glyph, c.face.Glyph);
}

// An idle button has pen and brush alike, so no frame stands out from the caption. Pressed is
// decided before hot: with both set the face is the pressed one, with its white glyph.
INSTANTIATE_TEST_SUITE_P(Table, CaptionButtonFaces,
    ::testing::Values(CaptionButtonCase { "Idle", false, false, { kCaption, kCaption, kCaptionText } },
        CaptionButtonCase { "Hot", false, true, { plat::clBlack, kHover, plat::clBlack } },
        CaptionButtonCase { "Down", true, false, { plat::clBlack, kPressed, plat::clWhite } },
        CaptionButtonCase { "DownWinsOverHot", true, true, { plat::clBlack, kPressed, plat::clWhite } }),
    [](const auto& row) { return std::string(row.param.name); });

// A missing text colour falls back to white so that the glyph can still be seen. A missing caption
// colour has no such fallback: clNone is passed on as the brush, which leaves the frame undrawn.
TEST(CaptionButtonFaces, AnIdleGlyphWithoutACaptionTextColourIsWhite)
{
    CaptionButtonStyler s;
    s.styler.CaptionAppearance().SetCaptionTextColor(plat::clNone);
    EXPECT_EQ(CaptionButtonFace(s.styler, false, false).Glyph, plat::clWhite);
    s.styler.CaptionAppearance().SetCaptionColor(plat::clNone);
    EXPECT_EQ(CaptionButtonFace(s.styler, false, false).Brush, plat::clNone);
}

TEST(CaptionButtonFaces, TheFrameTakesThePenAndIsFilledWithTheBrush)
{
    plat::TBitmap b;
    b.SetSize(20, 20);
    // Wipes the bitmap white before each case, so that nothing left by the case before can pass
    // for a new frame.
    auto paper = [&] {
        b.Canvas()->Brush()->SetColor(plat::clWhite);
        b.Canvas()->FillRect({ 0, 0, 20, 20 });
    };
    const plat::TRect K { 2, 2, 16, 16 };
    paper();
    DrawCaptionButtonFrame(*b.Canvas(), K, { plat::clBlack, kHover, plat::clBlack });
    // The three points lie on the left edge, inside the frame and just outside it; the last must
    // stay paper white.
    EXPECT_EQ(b.Canvas()->Pixel(2, 8), plat::clBlack);
    EXPECT_EQ(b.Canvas()->Pixel(8, 8), kHover);
    EXPECT_EQ(b.Canvas()->Pixel(17, 8), plat::clWhite);

    paper();
    DrawCaptionButtonFrame(*b.Canvas(), K, { plat::clNone, kPressed, plat::clWhite });
    EXPECT_EQ(b.Canvas()->Pixel(2, 8), kPressed) << "a frame without a pen takes the brush's colour";

    paper();
    // Without a brush nothing is drawn at all, not even the edge, although a pen colour is given.
    DrawCaptionButtonFrame(*b.Canvas(), K, { plat::clBlack, plat::clNone, plat::clWhite });
    EXPECT_EQ(b.Canvas()->Pixel(2, 8), plat::clWhite);
    EXPECT_EQ(b.Canvas()->Pixel(8, 8), plat::clWhite);
}

} // namespace

// Paints the same gradient twice, once through TCachedGradient and once from a fresh picture, on
// two equal surfaces, and compares every pixel. It also checks that the caller's pen and brush
// come back unchanged.
TEST(ToolBarGradient, InPlaceOrAsAPictureItPaintsWhatThePictureShowsAndKeepsTheCanvasPen)
{
    // The picture as it was always made: a fresh bitmap of the rectangle's size, drawn at 0,0.
    auto picture = [](testpaint::CanvasSurface& S, plat::TColor From, plat::TColor To, int Steps,
                       const plat::TRect& R, bool Horizontal) {
        plat::TBitmap b;
        b.SetSize(R.Width(), R.Height());
        DrawSteppedGradient(*b.Canvas(), From, To, Steps, { 0, 0, R.Width(), R.Height() }, Horizontal);
        S.canvas.Draw(R.Left, R.Top, &b);
    };
    struct Case {
        int steps;
        plat::TRect r;
        bool horizontal;
    } cases[] = {
        { 40, { 3, 2, 83, 28 }, false }, // a toolbar's background: more bands than rows
        { 40, { 2, 3, 28, 90 }, true },
        { 2, { 0, 0, 6, 6 }, false }, // the last band stops a row short: the picture's white shows
        { 80, { 5, 5, 60, 22 }, false },
    };
    // At 1.25 the edges of bands fall between device pixels, where drawing straight onto the
    // canvas could differ from drawing a finished picture.
    for (const qreal scale : { 1.0, 1.25 })
        for (const Case& c : cases) {
            testpaint::CanvasSurface ours(120, 120), theirs(120, 120);
            for (testpaint::CanvasSurface* s : { &ours, &theirs }) {
                s->painter->scale(scale, scale);
                // A green ground that isn't part of the gradient, so a pixel left unpainted or
                // painted outside the rectangle differs from the reference.
                s->canvas.Brush()->SetColor(0x00FF00);
                s->canvas.FillRect({ 0, 0, 120, 120 });
                // An unusual width, colour and brush style, so that a gradient which sets its own
                // and doesn't put these back is noticed.
                s->canvas.Pen()->SetWidth(3);
                s->canvas.Pen()->SetColor(0x0000FF);
                s->canvas.Brush()->SetStyle(plat::TBrushStyle::bsClear);
            }
            TCachedGradient gradient;
            gradient.Draw(ours.canvas, 0xFCF3EB, 0x8A5A3B, c.steps, c.r, c.horizontal);
            // The second call has the same arguments, so it may use what the first one kept; the
            // result must still equal a picture drawn once.
            gradient.Draw(ours.canvas, 0xFCF3EB, 0x8A5A3B, c.steps, c.r, c.horizontal); // drawn again
            picture(theirs, 0xFCF3EB, 0x8A5A3B, c.steps, c.r, c.horizontal);
            EXPECT_EQ(ours.canvas.Pen()->Width(), 3);
            EXPECT_EQ(ours.canvas.Pen()->Color(), plat::TColor(0x0000FF));
            EXPECT_EQ(ours.canvas.Brush()->Style(), plat::TBrushStyle::bsClear);
            EXPECT_TRUE(ours.finish() == theirs.finish())
                << c.steps << " bands, " << c.r.Right - c.r.Left << "x" << c.r.Bottom - c.r.Top
                << " at scale " << scale;
        }
}

// The right handle's option triangle, which opens the option drop-down, grows with the toolbar's
// scale as the floating caption's customize triangle does: as it always was at 1x (5 x 6 with its
// bar), each of its pixels a cell of the scale's size at 1.5x and 2x, still inside the handle.
TEST(RightHandle, TheOptionTriangleGrowsWithTheScale)
{
    const struct {
        float scale;
        QSize size;
    } rows[] = { { 1.0f, { 5, 6 } }, { 1.5f, { 8, 8 } }, { 2.0f, { 10, 10 } } };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.scale);
        // The scale set below holds beyond this toolbar, so the guard is declared first and ends
        // only after the toolbar is gone.
        TRibbonSettingsGuard settings;
        DockedBar d("bbbbb");
        d.bar->SetShowPopupIndicator(true);
        d.bar->SetShowOptionIndicator(true);
        // Set after the toolbar has been built, hence the Invalidate, so that the grab paints at
        // the new scale.
        SetRibbonDPIScale(r.scale);
        d.bar->Invalidate();
        const QImage img = d.bar->Widget()->grab().toImage();
        const int w = d.bar->Width(), piw = d.bar->PopupIndicatorWidth();
        // Starts null and grows to the box around all pure black pixels in the handle. All five
        // buttons fit, so no chevron is drawn and the triangle with its bar is the only black
        // there.
        QRect ink;
        // Clear of the handle's rounded corner at the foot.
        for (int y = 0; y < img.height() - 5; ++y)
            for (int x = w - piw + 1; x < w; ++x)
                if (At(img, x, y) == qRgb(0, 0, 0))
                    ink |= QRect(x, y, 1, 1);
        EXPECT_EQ(ink.size(), r.size);
        // The toolbar's last column is w - 1, so at least that one stays free to the right of the
        // triangle.
        EXPECT_LE(ink.right(), w - 2) << "inside the handle";
    }
}
