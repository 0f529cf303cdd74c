// Glow button painting: the colour set of each state and the glow mixes, the pixels each state
// shows, transparency and rounded corners against the form, automatic size (measured outside any
// paint), the small size states and the sizes the ribbon asks for.

#include "ui/controls/DizGlowButton.h"
#include "ui/controls/GlowDrawing.h"

#include "ui/foundation/DizStyleIF.h"

#include "platform/classes/Thread.h"
#include "platform/forms/Application.h"

#include "CaptionInk.h"
#include "ControlHost.h"
#include "GlowButtonFixture.h"
#include "GlowFaceFixture.h"
#include "PictureBytes.h"
#include "PixelProbe.h"

#include <QBuffer>
#include <QCursor>
#include <QTest>

#include <gtest/gtest.h>

using namespace plat;
using controlstest::Host;
using controlstest::kFormColor;
using controlstest::Rgb;
using picturetest::PngBytes;

namespace {

// Process-wide glow interval for a scope.
struct IntervalScope {
    // The member initialiser reads the current interval before the body replaces it, which gives
    // the destructor the former value to put back. The tests here declare the scope ahead of their
    // fixture: locals are destroyed in reverse order, so the button goes away while the scope's
    // interval still applies.
    explicit IntervalScope(int ms)
        : old(GlowTimerInterval())
    {
        SetGlowTimerInterval(ms);
    }
    // A failed ASSERT leaves a test by a plain return, so this still runs then. Without it the
    // interval would carry over into later tests of the same process.
    ~IntervalScope() { SetGlowTimerInterval(old); }
    int old;
};

// Flat looks, one colour per state and half, so a pixel tells the state.
void FlatLooks(TGlowButtonAppearance& a)
{
    // Start and end of a half's gradient get the same colour, so the half is flat and a probe may
    // sit at any height within it. With the normal colours, row 10 of the 41 reads 0xC0C0C0 and
    // row 30 reads 0xA0A0A0.
    auto set
        = [](auto setUpper, auto setUpperTo, auto setMirror, auto setMirrorTo, TColor upper, TColor lower) {
              setUpper(upper);
              setUpperTo(upper);
              setMirror(lower);
              setMirrorTo(lower);
          };
    using A = TGlowButtonAppearance;
    // Turns a setter into a callable taking just the colour. The member pointer is captured by
    // copy because bind's parameter is gone once bind returns; the appearance is captured by
    // reference so that the call changes the caller's object.
    auto bind = [&a](void (A::*f)(TColor)) { return [&a, f](TColor c) { (a.*f)(c); }; };
    set(bind(&A::SetColor), bind(&A::SetColorTo), bind(&A::SetColorMirror), bind(&A::SetColorMirrorTo),
        0xC0C0C0, 0xA0A0A0);
    set(bind(&A::SetColorHot), bind(&A::SetColorHotTo), bind(&A::SetColorMirrorHot),
        bind(&A::SetColorMirrorHotTo), 0x00FFFF, 0x00C0C0);
    set(bind(&A::SetColorDown), bind(&A::SetColorDownTo), bind(&A::SetColorMirrorDown),
        bind(&A::SetColorMirrorDownTo), 0x0080FF, 0x0060C0);
    set(bind(&A::SetColorChecked), bind(&A::SetColorCheckedTo), bind(&A::SetColorMirrorChecked),
        bind(&A::SetColorMirrorCheckedTo), 0xFF8000, 0xC06000);
    set(bind(&A::SetColorDisabled), bind(&A::SetColorDisabledTo), bind(&A::SetColorMirrorDisabled),
        bind(&A::SetColorMirrorDisabledTo), 0xF0F0F0, 0xE0E0E0);
    // Upper and mirror half for each of the five states. With one direction set everywhere, the
    // result does not depend on the gradient kinds the appearance had before.
    for (auto k : { &A::SetGradient, &A::SetGradientMirror, &A::SetGradientHot, &A::SetGradientMirrorHot,
             &A::SetGradientDown, &A::SetGradientMirrorDown, &A::SetGradientChecked,
             &A::SetGradientMirrorChecked, &A::SetGradientDisabled, &A::SetGradientMirrorDisabled })
        (a.*k)(TGDIPGradient::ggVertical);
    // The five frame colours differ from one another and from the face colours above, so a frame
    // taken from the wrong state shows up as a wrong value instead of passing by chance.
    a.SetBorderColor(0x404040);
    a.SetBorderColorHot(0x008080);
    a.SetBorderColorDown(0x004080);
    a.SetBorderColorChecked(0x804000);
    a.SetBorderColorDisabled(0x909090);
}

struct Fixture : glowtest::ButtonFixture {
    explicit Fixture(const std::string& caption = "")
        : ButtonFixture(caption)
    {
        // The base constructor has built the button by now, so the flat colours replace what its
        // appearance held. The default empty caption keeps text away from the probed pixels.
        FlatLooks(button.Appearance());
    }
};

struct Expected {
    TColor color, mirror, frame;
    // Expected true for the hot and the pressed set and false for the checked one, even while the
    // mouse is over the button.
    bool hotLook;
};

TEST(DizGlowButtonPaint, StateToColourSet)
{
    // With interval 0 a state change gives its final colours at once. With a fade running,
    // FaceInputs would return a mix of two sets, and the exact comparisons below would fail.
    IntervalScope noFade(0);
    struct Row {
        const char* name;
        std::function<void(Fixture&)> act;
        Expected expected;
    };
    const Row rows[] = {
        { "normal", [](Fixture&) {}, { 0xC0C0C0, 0xA0A0A0, 0x404040, false } },
        { "hot", [](Fixture& f) { f.Enter(); }, { 0x00FFFF, 0x00C0C0, 0x008080, true } },
        { "pressed",
            [](Fixture& f) {
                f.Enter();
                // The button stays held while the row is checked; the release comes at the end of
                // the loop body.
                QTest::mousePress(f.button.Widget(), Qt::LeftButton, {}, { 20, 20 });
            },
            { 0x0080FF, 0x0060C0, 0x004080, true } },
        { "group down",
            [](Fixture& f) {
                // A grouped button and a check button that are down both expect the checked set,
                // 0xFF8000 over 0xC06000, and not the pressed set that a held mouse button gives.
                f.button.SetGroupIndex(1);
                f.button.SetDown(true);
            },
            { 0xFF8000, 0xC06000, 0x804000, false } },
        { "check down",
            [](Fixture& f) {
                f.button.Style = TDizButtonStyle::bsCheck;
                f.button.SetDown(true);
            },
            { 0xFF8000, 0xC06000, 0x804000, false } },
        { "check down, hovered, checked-hot frame",
            [](Fixture& f) {
                f.button.Style = TDizButtonStyle::bsCheck;
                f.button.SetDown(true);
                // Hovering a checked button changes the frame alone: the face stays 0xFF8000 over
                // 0xC06000 and the hot look stays off. The odd value 0x123456 occurs in no other
                // set, so it can only come from this property.
                f.button.Appearance().BorderColorCheckedHot = 0x123456;
                f.Enter();
            },
            { 0xFF8000, 0xC06000, 0x123456, false } },
        { "disabled", [](Fixture& f) { f.button.SetEnabled(false); },
            { 0xF0F0F0, 0xE0E0E0, 0x909090, false } },
        { "disabled without ShowDisabled",
            [](Fixture& f) {
                // With ShowDisabled off, a disabled button is expected to paint with the normal
                // set, frame included.
                f.button.SetShowDisabled(false);
                f.button.SetEnabled(false);
            },
            { 0xC0C0C0, 0xA0A0A0, 0x404040, false } },
        { "focused, focus type hot",
            [](Fixture& f) {
                f.button.FocusType = TFocusType::ftHot;
                f.button.SetFocus();
                // Focus may arrive only after events have been processed, so the row waits for it
                // before the colours are read.
                testenv::waitUntil([&] { return f.button.Focused(); });
            },
            { 0x00FFFF, 0x00C0C0, 0x008080, true } },
        { "kept down", [](Fixture& f) { f.button.KeepDown = true; }, { 0x0080FF, 0x0060C0, 0x004080, true } },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A new button for each row, so that hover, Down or a disabled state of one row cannot
        // reach the next.
        Fixture f;
        r.act(f);
        const TGlowFaceInputs in = f.button.FaceInputs();
        EXPECT_EQ(in.Color, r.expected.color);
        EXPECT_EQ(in.ColorMirror, r.expected.mirror);
        EXPECT_EQ(in.BorderColor, r.expected.frame);
        EXPECT_EQ(in.HotLook, r.expected.hotLook);
        // The pixels agree: upper half, lower half.
        const QImage face = f.Face();
        // The face is 41 rows high, so row 10 lies in the upper half and row 30 in the mirror
        // half. Column 50 is clear of the frame at both sides.
        EXPECT_EQ(face.pixelColor(50, 10), Rgb(r.expected.color));
        EXPECT_EQ(face.pixelColor(50, 30), Rgb(r.expected.mirror));
        // Runs for each row, though only the "pressed" one holds the button. It ends that press
        // before the fixture is destroyed.
        QTest::mouseRelease(f.button.Widget(), Qt::LeftButton, {}, { 20, 20 });
    }
}

TEST(DizGlowButtonPaint, JoinedOffice2003ButtonsKeepTheirFrameWhileHeld)
{
    IntervalScope noFade(0);
    struct Row {
        TKelStyle style;
        TButtonPosition position;
        // True where the held button is expected to keep the normal frame. The rows show that this
        // takes both an Office 2003 style and a joined position: the standalone 2003 button and
        // the joined Luna button get the down frame.
        bool normalFrame;
    };
    const Row rows[] = {
        { TKelStyle::tsOffice2003Blue, TButtonPosition::bpLeft, true },
        { TKelStyle::tsOffice2003Classic, TButtonPosition::bpMiddle, true },
        { TKelStyle::tsOffice2003Blue, TButtonPosition::bpStandalone, false },
        { TKelStyle::tsOffice2007Luna, TButtonPosition::bpLeft, false },
        { TKelStyle::tsCustom, TButtonPosition::bpRight, false },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.style));
        Fixture f;
        f.button.SetComponentStyle(r.style);
        f.button.SetPosition(r.position);
        f.Enter();
        QTest::mousePress(f.button.Widget(), Qt::LeftButton, {}, { 20, 20 });
        const TGlowFaceInputs in = f.button.FaceInputs();
        // The expected colours are read from the button's appearance and not from the flat
        // constants, so the test holds for whatever colours the component style brings. The face
        // must be the down colour in both cases; the frame alone depends on the row.
        EXPECT_EQ(in.Color, f.button.Appearance().ColorDown());
        EXPECT_EQ(in.BorderColor,
            r.normalFrame ? f.button.Appearance().BorderColor() : f.button.Appearance().BorderColorDown());
        QTest::mouseRelease(f.button.Widget(), Qt::LeftButton, {}, { 20, 20 });
    }
}

TEST(DizGlowButtonPaint, GlowMixesFollowTheSteps)
{
    // A non-zero interval turns the fades on. Time comes from the fixture's ticks, so the steps
    // below are exact and do not depend on how fast the test runs.
    IntervalScope fade(20);
    const TColor normal = 0xC0C0C0, hot = 0x00FFFF, down = 0x0080FF, checked = 0xFF8000;
    {
        Fixture f;
        f.Enter();
        // Forty ticks into the hover the mix stands at 40, with the hot colour as the first
        // argument and the normal one as the second. Face and frame move by the same step, and the
        // painted pixel must agree with the reported colour.
        f.ticks.Advance(40);
        const TGlowFaceInputs in = f.button.FaceInputs();
        EXPECT_EQ(in.Color, MixColors(hot, normal, 40)) << "hover fade";
        EXPECT_EQ(in.BorderColor, MixColors(0x008080, 0x404040, 40));
        EXPECT_EQ(f.Face().pixelColor(50, 10), Rgb(in.Color));
        // Far past the end of the fade: the step must stop at its maximum and give exactly the hot
        // colour.
        f.ticks.Advance(200);
        EXPECT_EQ(f.button.FaceInputs().Color, hot) << "faded in: the hot set";
    }
    {
        Fixture f;
        f.Enter();
        // Lets the hover fade finish first, so that the push fade starts from the pure hot colour.
        // Otherwise the expected value would be a mix of three colours.
        f.ticks.Advance(200);
        QTest::mousePress(f.button.Widget(), Qt::LeftButton, {}, { 20, 20 });
        f.ticks.Advance(60);
        EXPECT_EQ(f.button.FaceInputs().Color, MixColors(down, hot, 60)) << "push fade";
        QTest::mouseRelease(f.button.Widget(), Qt::LeftButton, {}, { 20, 20 });
    }
    {
        // A check button pressed while hovered mixes checked into down by the push step.
        Fixture f;
        f.button.Style = TDizButtonStyle::bsCheck;
        // Here the press follows the hover with no ticks between them, and yet the expected mix
        // has no hot or normal part: for a check button it is made of checked and down alone, in
        // both halves.
        f.Enter();
        QTest::mousePress(f.button.Widget(), Qt::LeftButton, {}, { 20, 20 });
        f.ticks.Advance(40);
        const TGlowFaceInputs in = f.button.FaceInputs();
        EXPECT_EQ(in.Color, MixColors(checked, down, 40));
        EXPECT_EQ(in.ColorMirror, MixColors(0xC06000, 0x0060C0, 40));
        QTest::mouseRelease(f.button.Widget(), Qt::LeftButton, {}, { 20, 20 });
    }
}

TEST(DizGlowButtonPaint, TransparentButtonShowsOnlyCaptionAndGlyphUntilHovered)
{
    IntervalScope noFade(0);
    Fixture f("Caption");
    f.button.SetTransparent(true);
    QImage face = f.Face();
    // Pixel (3, 3) lies inside the frame and past the rounded corner, so it shows the face
    // whenever there is one. The two probes after it sit on the top edge and just inside the left
    // edge.
    EXPECT_EQ(face.pixelColor(3, 3), kFormColor) << "no face";
    EXPECT_EQ(face.pixelColor(50, 0), kFormColor) << "no frame";
    EXPECT_EQ(face.pixelColor(1, 20), kFormColor);
    // Looks for at least one dark pixel, grey value below 40. The form colour has to be lighter
    // than that for the test to mean anything, and the position of the text does not matter.
    bool ink = false;
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x)
            ink = ink || qGray(face.pixel(x, y)) < 40;
    EXPECT_TRUE(ink) << "the caption is drawn";

    f.Enter();
    face = f.Face();
    EXPECT_EQ(face.pixelColor(3, 3), Rgb(0x00FFFF)) << "hovered: the face comes back";
    // The mouse has to leave first. A hovered button shows its face anyway, so without this step
    // the last check would not prove that Down alone brings it back.
    f.button.Perform(CM_MOUSELEAVE, 0, 0);
    f.button.Style = TDizButtonStyle::bsCheck;
    f.button.SetDown(true);
    EXPECT_EQ(f.Face().pixelColor(3, 3), Rgb(0xFF8000)) << "Down brings the face back";
}

TEST(DizGlowButtonPaint, RoundedFrameLeavesTheCornersToTheParent)
{
    IntervalScope noFade(0);
    struct Row {
        TButtonPosition position;
        // True where the form must show through. A joined button is rounded at its outer side
        // only: bpLeft keeps the two left corners round and has square ones at the right, and
        // bpMiddle has no round corner.
        std::array<bool, 4> parentShows; // top-left, top-right, bottom-left, bottom-right
    };
    const Row rows[] = {
        { TButtonPosition::bpStandalone, { true, true, true, true } },
        { TButtonPosition::bpLeft, { true, false, true, false } },
        { TButtonPosition::bpRight, { false, true, false, true } },
        { TButtonPosition::bpMiddle, { false, false, false, false } },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.position));
        Fixture f;
        f.button.SetPosition(r.position);
        const QImage face = f.Face();
        // Same order as parentShows. The face is 100 x 41, so its last column is 99 and its last
        // row 40.
        const QPoint corners[] = { { 0, 0 }, { 99, 0 }, { 0, 40 }, { 99, 40 } };
        // Compares two booleans, so a row fails both when a rounded corner is painted over and
        // when a square corner is left unpainted.
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(face.pixelColor(corners[i]) == kFormColor, r.parentShows[i]) << i;
    }
    // The standalone frame: from (0, 0), 99 x 40, radius 3.
    Fixture f;
    // A frame 99 wide and 40 high that starts at (0, 0) has its far edges on column 99 and row 40,
    // the last ones of the face. The probes take the middle of each side, away from the arcs.
    const QImage face = f.Face();
    EXPECT_EQ(face.pixelColor(50, 0), Rgb(0x404040)) << "top edge";
    EXPECT_EQ(face.pixelColor(50, 40), Rgb(0x404040)) << "bottom edge";
    EXPECT_EQ(face.pixelColor(0, 20), Rgb(0x404040)) << "left edge";
    EXPECT_EQ(face.pixelColor(99, 20), Rgb(0x404040)) << "right edge";
    f.button.SetRounded(false);
    EXPECT_NE(f.Face().pixelColor(0, 0), kFormColor) << "square corners are painted";
}

// The face painted straight over the parent's pixels (read back and restored at the corners)
// matches, pixel for pixel, the face painted through a clipping that cuts the corners out (what a
// surface that cannot be read back gets), for each position and state; the corners keep the
// parent's pixels exactly.
TEST(DizGlowButtonPaint, CornersKeptByReadingBackMatchTheCutOutClipping)
{
    IntervalScope noFade(0);
    struct Row {
        TButtonPosition position;
        bool hot;
        bool transparent;
    };
    const Row rows[] = {
        { TButtonPosition::bpStandalone, false, false },
        { TButtonPosition::bpStandalone, true, false },
        { TButtonPosition::bpLeft, false, false },
        { TButtonPosition::bpRight, true, false },
        { TButtonPosition::bpMiddle, false, false },
        { TButtonPosition::bpStandalone, true, true },
    };
    // A parent whose every pixel differs from its neighbours.
    const auto parent = [](QImage::Format format) {
        QImage image(100, 41, format);
        // Red rises by 2 for each column and green by 6 for each row, and no channel leaves
        // 0..255: pixel (99, 40) is (198, 240, 156). A corner restored from a place one pixel off
        // therefore gets a visibly different value.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb(x * 2, y * 6, 255 - x));
        return image;
    };
    for (const Row& r : rows) {
        // Packs the row into one number for the failure message, two bits of it for the flags: a
        // position of value 1, hot and opaque, gives 1 * 4 + 2 + 0 = 6.
        SCOPED_TRACE(static_cast<int>(r.position) * 4 + r.hot * 2 + r.transparent);
        Fixture f("&Save");
        f.button.SetComponentStyle(TKelStyle::tsOffice2007Luna);
        f.button.SetPosition(r.position);
        f.button.SetTransparent(r.transparent);
        if (r.hot)
            f.Enter();
        // Both images start with the same parent pixels and differ only in format, so the format
        // alone decides which of the two ways of keeping the corners is taken.
        QImage readBack = parent(QImage::Format_RGB32);
        QImage cutOut = parent(QImage::Format_RGB888);
        // Taken before the rendering, which overwrites readBack. It serves as the reference for
        // the corners and for the check that something was painted.
        const QImage under = readBack.copy();
        // Passing DrawChildren alone leaves out DrawWindowBackground, so Qt does not fill the
        // widget's background first and the pattern stays under the face.
        f.W()->render(&readBack, {}, {}, QWidget::DrawChildren);
        f.W()->render(&cutOut, {}, {}, QWidget::DrawChildren);
        // QImage counts images of different formats as unequal, so both have to be RGB32 for the
        // comparison. Nothing is lost, as both formats hold eight bits per channel.
        cutOut.convertTo(QImage::Format_RGB32);
        // Without this, two renderings that drew nothing would be equal and the test would pass.
        ASSERT_NE(readBack, under) << "the face is painted";
        EXPECT_EQ(readBack, cutOut);
        for (const QPoint c : { QPoint(0, 0), QPoint(99, 0), QPoint(0, 40), QPoint(99, 40) }) {
            // Only the standalone button is rounded at all four corners. The joined positions
            // paint some or all of them, so no general rule holds for those rows beyond the two
            // images being equal.
            if (r.position == TButtonPosition::bpStandalone) {
                EXPECT_EQ(readBack.pixel(c), under.pixel(c)) << c.x() << "," << c.y();
            }
        }
    }
}

// Records whether a resize ever happens inside a paint.
class WatchedButton : public TDizGlowButton {
public:
    using TDizGlowButton::TDizGlowButton;
    bool painting = false;
    int resizesInPaint = 0;
    int paints = 0;
    void SetBounds(int l, int t, int w, int h) override
    {
        // Counts a change of size and lets a mere move pass. It compares before calling the base
        // method, since afterwards Width and Height would already be the new ones.
        if (painting && (w != Width() || h != Height()))
            ++resizesInPaint;
        TDizGlowButton::SetBounds(l, t, w, h);
    }

protected:
    void Paint() override
    {
        // The flag is up exactly while the base class paints, so SetBounds can tell a resize that
        // comes from inside the paint from one made by a property setter.
        painting = true;
        ++paints;
        TDizGlowButton::Paint();
        painting = false;
    }
};

// What the face painter measures for the button as it stands.
TPoint Measured(TDizGlowButton& b)
{
    // Runs the face painter in measuring mode on the button's own inputs and returns the size it
    // reports. Font and glyph are locals passed by pointer; they outlive the call, which is as
    // long as they are needed.
    TGlowFaceInputs in = b.FaceInputs();
    TFont font;
    font.Assign(*b.Font());
    // With SystemFont on, the default font's name replaces the button's own. The remaining font
    // properties stay as assigned.
    if (b.Appearance().SystemFont())
        font.SetName(GetDefaultFontName());
    TBitmap glyph;
    glyph.SetSize(1, 1);
    in.Font = &font;
    in.NotesFont = b.NotesFont();
    in.GlyphBitmap = &glyph;
    in.Measure = true;
    testpaint::CanvasSurface s(200, 100);
    PaintGlowButtonFace(s.canvas, in);
    return in.Size;
}

TEST(DizGlowButtonPaint, AutoSizeMeasuresBeforeAPaintNeverInsideOne)
{
    // A plain host instead of the fixture, because the button has to be the watching subclass. It
    // is declared before the button, so the button is destroyed first, while its parent form still
    // exists.
    Host host;
    WatchedButton b(nullptr);
    b.SetParent(&host.form);
    b.SetBounds(10, 10, 100, 41);
    b.SetCaption("Measured");
    b.SetAutoSize(true);
    const TPoint m = Measured(b);
    // The 10 is 3 * 2 for the spacing, 2 * 1 for the horizontal margins and 2 more; the last lines
    // of SizesForEachStateAsTheRibbonAsks spell out the same sum.
    EXPECT_EQ(b.Width(), m.X + 10) << "caption, Spacing 2, MarginHorz 1";
    EXPECT_EQ(b.Height(), m.Y + 4 + 2);
    b.SetCaption("A much longer caption");
    EXPECT_EQ(b.Width(), Measured(b).X + 10) << "re-measured at once";
    b.SetCaption("");
    // With neither caption nor picture the extra width shrinks from 10 to 1. The drop-down part
    // then adds its fixed 14.
    EXPECT_EQ(b.Width(), Measured(b).X + 1) << "no caption";
    b.SetDropDownButton(true);
    EXPECT_EQ(b.Width(), Measured(b).X + 1 + 14);
    int asked = 0;
    // The handler has the last word on the size: 77 x 33 replaces what was measured. One caption
    // change must ask exactly once.
    b.OnSetButtonSize = [&](TObject*, int& w, int& h) {
        ++asked;
        w = 77;
        h = 33;
    };
    b.SetCaption("x");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(b.Width(), 77);
    EXPECT_EQ(b.Height(), 33);
    host.Grab(b);
    // Makes sure a paint has really happened, as zero resizes would prove nothing otherwise. The
    // messages are processed afterwards so that a resize still queued comes to light too.
    testenv::waitUntil([&] { return b.paints > 0; });
    plat::ProcessMessages();
    EXPECT_EQ(b.resizesInPaint, 0);
}

TEST(DizGlowButtonPaint, NotesShowUnderTheCaptionAndResizeAnAutoSizedButton)
{
    IntervalScope noFade(0);
    Fixture f("Caption");
    f.button.SetAutoSize(true); // glyph left: the notes add to the height
    const int plainHeight = f.button.Height();
    const QRect plainInk = testpaint::InkBox(f.Face(), {}, 100);
    f.button.SetNotes({ "first note", "second" });
    EXPECT_GT(f.button.Height(), plainHeight) << "re-measured with the notes";
    const QRect ink = testpaint::InkBox(f.Face(), {}, 100);
    EXPECT_GT(ink.bottom(), plainInk.bottom()) << "the notes stand below the caption";
    f.button.SetNotes({});
    // Removing the notes must bring back the exact former height, which shows that the button is
    // measured again and not just enlarged.
    EXPECT_EQ(f.button.Height(), plainHeight);
}

// The box of clearly red pixels.
QRect RedBox(const QImage& face)
{
    // Starts as a null rectangle. Uniting with a null rectangle gives the other one, so the first
    // hit sets the box and later ones widen it. With no red pixel the result stays null.
    QRect red;
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x) {
            const QColor c = face.pixelColor(x, y);
            if (c.red() > 150 && c.green() < 60 && c.blue() < 60)
                red |= QRect(x, y, 1, 1);
        }
    return red;
}

TEST(DizGlowButtonPaint, GlyphStateDrawsASixteenPixelGlyphWithoutCaption)
{
    IntervalScope noFade(0);
    Fixture f("Caption");
    f.button.Picture()->LoadFromBytes(PngBytes(QColor(220, 0, 0), 32));
    EXPECT_EQ(RedBox(f.Face()).size(), QSize(32, 32)) << "large: the picture's own size";
    // Limiting the state to bsGlyph takes effect here with AutoSize on. The limit empties the
    // caption in the inputs and cuts the 32-pixel picture to 16 x 16, although the button still
    // has both.
    f.button.SetAutoSize(true);
    f.button.SetMaxButtonSizeState(TButtonSizeState::bsGlyph);
    const TGlowFaceInputs in = f.button.FaceInputs();
    EXPECT_TRUE(in.Caption.empty());
    EXPECT_EQ(in.GlyphSize, (TPoint { 16, 16 }));
    const QImage face = f.Face();
    EXPECT_EQ(RedBox(face).size(), QSize(16, 16)) << "the glyph drawn 16 x 16";
    bool dark = false;
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x)
            dark = dark || qGray(face.pixel(x, y)) < 40;
    EXPECT_FALSE(dark) << "no caption";
}

// A large button as a ribbon makes it (picture on top, 32 pixels, sized to fit, wrapping on): the
// caption shows whole under the picture, centred, as it shows beside the picture, in a window's RGB32.
TEST(DizGlowButtonPaint, ALargeButtonShowsItsCaptionWholeAndCentredUnderItsPicture)
{
    IntervalScope noFade(0);
    struct Shown {
        QRect picture, caption;
        int height = 0;
    };
    // Builds a fresh button for the given layout and returns where picture and caption appear.
    // Both calls use the same steps, so the caption beside the picture can serve as the measure
    // for the one under it.
    const auto show = [](const char* caption, TButtonLayout layout) {
        Fixture f(caption);
        f.button.Picture()->LoadFromBytes(PngBytes(QColor(0, 0, 200), 32));
        f.button.SetLayout(layout);
        f.button.SetAutoSize(true);
        EXPECT_TRUE(f.button.WordWrap());
        Shown s;
        s.caption = captionink::CaptionBox(f.button, [&](TColor c) { f.button.Font()->SetColor(c); });
        const QImage face = captionink::Rendered(f.button);
        // The picture is drawn in (0, 0, 200), so a pixel with blue above 150 and both other
        // channels below 60 belongs to it.
        for (int y = 0; y < face.height(); ++y)
            for (int x = 0; x < face.width(); ++x)
                if (const QColor c = face.pixelColor(x, y); c.blue() > 150 && c.red() < 60 && c.green() < 60)
                    s.picture |= QRect(x, y, 1, 1);
        s.height = f.button.Height();
        return s;
    };
    for (const char* caption : { "Paste", "Find", "New Page" }) {
        SCOPED_TRACE(caption);
        const Shown beside = show(caption, TButtonLayout::blGlyphLeft);
        const Shown under = show(caption, TButtonLayout::blGlyphTop);
        ASSERT_FALSE(beside.caption.isNull());
        ASSERT_FALSE(under.caption.isNull());
        ASSERT_EQ(under.picture.size(), QSize(32, 32));
        EXPECT_GT(under.caption.top(), under.picture.bottom()) << "under the picture";
        // The centre of a QRect is rounded to whole pixels, so boxes of even and odd width can
        // differ by one and still be centred. For a caption wrapped onto two lines, the width and
        // height checks below would fail.
        EXPECT_LE(std::abs(under.caption.center().x() - under.picture.center().x()), 1) << "centred under it";
        // Whole and on one line (antialiasing at another sub-pixel place may add a row or column).
        EXPECT_NEAR(under.caption.width(), beside.caption.width(), 1);
        EXPECT_NEAR(under.caption.height(), beside.caption.height(), 1);
        EXPECT_LT(under.caption.bottom(), under.height - 1) << "inside the frame";
    }
}

TEST(DizGlowButtonPaint, SizesForEachStateAsTheRibbonAsks)
{
    Fixture f("Open");
    auto list = glowtest::SquareList(TColorDepth::cd32Bit, QColor(0, 0, 200), 0, 16);
    f.button.SetImages(list.get());
    f.button.SetImageIndex(0);
    f.button.SetLayout(TButtonLayout::blGlyphTop);
    using B = TButtonSizeState;
    // Sets the drop-down part on the shared button and asks for the three sizes. The enum value is
    // the index into the result, so entry 0 is bsGlyph, 1 is bsLabel and 2 is bsLarge, as the
    // checks below use them.
    auto sizes = [&](bool dropDown, TDropDownPosition position) {
        f.button.SetDropDownButton(dropDown);
        f.button.SetDropDownPosition(position);
        std::array<TPoint, 3> out;
        for (B s : { B::bsGlyph, B::bsLabel, B::bsLarge })
            f.button.GetButtonSizeForState(s, out[static_cast<size_t>(s)]);
        return out;
    };
    const int dd = 14;
    for (const bool autoSize : { false, true }) {
        SCOPED_TRACE(autoSize);
        f.button.SetAutoSize(autoSize);
        const auto plain = sizes(false, TDropDownPosition::dpRight);
        const auto right = sizes(true, TDropDownPosition::dpRight);
        const auto bottom = sizes(true, TDropDownPosition::dpBottom);
        for (size_t s = 0; s < 3; ++s) {
            SCOPED_TRACE(s);
            EXPECT_EQ(right[s], (TPoint { plain[s].X + dd, plain[s].Y }));
            // Small states with AutoSize take the part at the right whatever is set.
            const bool atRight = autoSize && s != static_cast<size_t>(B::bsLarge);
            // A part at the right adds 14 to the width and one at the bottom adds 14 to the
            // height. With AutoSize on, bsGlyph and bsLabel are expected to give the same size for
            // dpBottom as for dpRight.
            EXPECT_EQ(bottom[s], (atRight ? right[s] : TPoint { plain[s].X, plain[s].Y + dd }));
        }
        EXPECT_LT(plain[0].X, plain[1].X) << "bsGlyph drops the text";
        if (autoSize) {
            // Small states: the glyph left of the text; large: the layout set for it (glyph on top).
            EXPECT_EQ(plain[0].Y, plain[1].Y);
            EXPECT_GT(plain[2].Y, plain[1].Y);
            EXPECT_LT(plain[2].X, plain[1].X);
        } else {
            EXPECT_EQ(plain[1], plain[2]) << "the button's own layout in every state";
        }
    }
    // The formula: what the painter measures plus spacing and margins.
    f.button.SetAutoSize(false);
    f.button.SetDropDownButton(false);
    TPoint large;
    f.button.GetButtonSizeForState(B::bsLarge, large);
    const TPoint m = Measured(f.button);
    EXPECT_EQ(large, (TPoint { m.X + 3 * 2 + 2 * 1 + 2, m.Y + 2 * 2 + 2 * 1 }));
    // The list was declared after the fixture and so is destroyed before it. Detaching it keeps
    // the button from holding a pointer to a list that is gone.
    f.button.SetImages(nullptr);
}

// The caption's rectangle as the button lays it out holds the caption's pixels and little more, in
// the sizes the ribbon shows (small: picture left of the text; large: picture on top); a button
// showing its picture alone has none.
TEST(DizGlowButtonPaint, CaptionRectHoldsTheCaptionsPixels)
{
    IntervalScope noFade(0);
    // Declared outside the loop and before the fixtures, so it outlives each button that uses it.
    auto list = glowtest::SquareList(TColorDepth::cd32Bit, QColor(0, 0, 200), 0, 16);
    using B = TButtonSizeState;
    using L = TButtonLayout;
    const struct {
        const char* caption;
        L layout;
        B state;
    } rows[] = { { "Bookmark", L::blGlyphLeft, B::bsLabel }, { "Page Number", L::blGlyphLeft, B::bsLabel },
        { "New Page", L::blGlyphTop, B::bsLarge }, { "Footer", L::blGlyphLeft, B::bsGlyph } };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.caption);
        Fixture f(r.caption);
        f.button.SetImages(list.get());
        f.button.SetImageIndex(0);
        f.button.SetLayout(r.layout);
        f.button.SetAutoSize(true);
        f.button.SetButtonSizeState(r.state);
        const QRect ink = captionink::CaptionBox(f.button, [&](TColor c) { f.button.Font()->SetColor(c); });
        const TRect rect = GlowButtonCaptionRect(f.button);
        // With the picture alone there is no text to enclose: no caption pixels, and a rectangle
        // whose right edge does not pass its left one.
        if (r.state == B::bsGlyph) {
            EXPECT_TRUE(ink.isNull());
            EXPECT_LE(rect.Right, rect.Left);
            continue;
        }
        ASSERT_FALSE(ink.isNull());
        // TRect's right and bottom edges lie outside the rectangle, so the differences are the
        // width and height QRect wants: Left 20 and Right 60 give 40 columns, 20 to 59.
        const QRect box(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top);
        // One pixel of slack on each side allows for antialiased edges. The two limits after it
        // keep the rectangle tight, or one covering the whole button would pass as well.
        EXPECT_TRUE(box.adjusted(-1, -1, 1, 1).contains(ink))
            << box.x() << "," << box.y() << " " << box.width() << "x" << box.height() << " for the ink at "
            << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
        EXPECT_LE(box.width(), ink.width() + 8);
        EXPECT_LE(box.height(), ink.height() + 8);
    }
}

} // namespace
