/*
 * Drives the glass button with mouse, key and library messages on a form, then checks its state,
 * click counts, repaint requests and the pixels of its grabbed face. Many of the tests start from
 * ButtonFixture, which sets up one configured button and offers helpers for pressing, dragging,
 * focusing and grabbing. Painting is part of the behaviour: the disabled state and the down look
 * of a check button are taken over when the button is drawn, so some tests grab a face only to
 * bring the state up to date. Pixel positions rest on the fixture's size of 81 x 32, and blended
 * colours are worked out with Over and compared with a small tolerance. Groups, loading and
 * freeing inside a handler use buttons of their own.
 */
#include "ui/controls/DizGlassButton.h"
#include "ui/controls/ShortCutHintWindow.h"

#include "ControlHost.h"
#include "GlassButtonConfigs.h"
#include "PictureBytes.h"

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

// Counts its repaint requests: the repaint policy, whatever the window system coalesces.
class CountingButton : public TDizGlassButton {
public:
    using TDizGlassButton::TDizGlassButton;
    // Building the fixture also requests repaints, so a test sets this to 0 just before the step
    // it measures.
    int invalidations = 0;

    // The call is passed on to the base class, so counting does not keep the button from being
    // redrawn.
    void Invalidate() override
    {
        ++invalidations;
        TDizGlassButton::Invalidate();
    }
    void Repaint() override
    {
        ++invalidations;
        TDizGlassButton::Repaint();
    }
};

// A glass button of the main window's kind, 81 x 32, on a shown form.
struct ButtonFixture {
    // The default caption carries the accelerator D, which the input tests rely on. The order of
    // the calls matters: the configuration is applied first and the settings after it replace
    // parts of it, so applying it later would bring back its base colour, focus mark and caption.
    explicit ButtonFixture(const std::string& caption = "GET &DATA")
    {
        button.SetParent(&host.form);
        button.SetBounds(10, 10, 81, 32);
        ApplyGlassConfig(button, controlstest::ApplicationGlassButtons()[0]);
        // The glass itself is under test: its body over the parent and the library's focus default,
        // without the application's base and focus mark.
        button.SetBackgroundColor(clNone);
        button.SetShowFocusRect(false);
        button.SetCaption(caption);
        button.OnClick = [this](TObject*) { ++clicks; };
    }
    // More than a picture: drawing also lets the button adjust its State, so a call whose result
    // is dropped still has a purpose.
    QImage Face() { return host.Grab(button); }
    // Points are in the button's own coordinates, here and in Release and Move, so x runs from 0
    // to 80 and y from 0 to 31 while the pointer is inside.
    void Press(QPoint at = { 20, 20 }) { QTest::mousePress(button.Widget(), Qt::LeftButton, {}, at); }
    void Release(QPoint at = { 20, 20 }) { QTest::mouseRelease(button.Widget(), Qt::LeftButton, {}, at); }
    void Move(QPoint at)
    {
        // Sent straight to the button's widget with the left button marked as held, so it arrives
        // even for a point outside the button, as in a drag that began on it.
        QMouseEvent e(QEvent::MouseMove, at, button.Widget()->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
            Qt::NoModifier);
        QApplication::sendEvent(button.Widget(), &e);
    }
    void Focus()
    {
        // Focus may arrive late. Waiting for both Focused and Active keeps the following keys and
        // grabs from meeting a button that has only half taken it.
        button.SetFocus();
        testenv::waitUntil([&] { return button.Focused() && button.Active(); });
    }
    // Declared before the button, so the button is destroyed first, while the form it sits on
    // still exists.
    Host host;
    CountingButton button { nullptr };
    int clicks = 0;
};

// Colour of src at alpha a over dst, as the surface blends it.
QColor Over(QColor src, int alpha, QColor dst)
{
    // Adding 127 before the division rounds to the nearest value. A channel of 128 at alpha 127
    // over 0 gives (16256 + 0 + 127) / 255 = 64, and one of 255 gives 127.
    auto mix = [alpha](int s, int d) { return (s * alpha + d * (255 - alpha) + 127) / 255; };
    return QColor(mix(src.red(), dst.red()), mix(src.green(), dst.green()), mix(src.blue(), dst.blue()));
}

// The tolerance holds for each channel by itself, which allows for the rounding of several
// blending steps.
void ExpectNear(QColor got, QColor expected, int tolerance, const std::string& what)
{
    EXPECT_NEAR(got.red(), expected.red(), tolerance) << what;
    EXPECT_NEAR(got.green(), expected.green(), tolerance) << what;
    EXPECT_NEAR(got.blue(), expected.blue(), tolerance) << what;
}

// The darkest pixel in a part of an image (the caption's ink).
int Darkest(const QImage& img, QRect r)
{
    // Starts at white, so an empty rectangle gives 255. The rectangle has to lie within the image.
    // QRect's right and bottom are its last pixels, hence the inclusive loops: QRect(15, 8, 50,
    // 16) covers x 15 to 64 and y 8 to 23.
    int least = 255;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            least = std::min(least, qGray(img.pixel(x, y)));
    return least;
}

} // namespace

// Read from a button without parent or configuration, so these are the constructor's own values.
// The version setter takes a text and drops it; the property always reads the built-in one.
TEST(DizGlassButton, DefaultsAndFixedVersion)
{
    TDizGlassButton b(nullptr);
    EXPECT_EQ(b.Width(), 100);
    EXPECT_EQ(b.Height(), 32);
    EXPECT_EQ(b.Font()->Name(), "Tahoma");
    EXPECT_TRUE(b.TabStop());
    EXPECT_FALSE(b.ShowHint);
    EXPECT_EQ(b.BackColor(), clBlack);
    EXPECT_EQ(b.GlowColor(), 0xFFBD8D);
    EXPECT_EQ(b.CornerRadius(), 4);
    EXPECT_EQ(b.ShortCutHintPos(), TShortCutHintPos::shpTop);
    EXPECT_EQ(b.BackgroundColor(), clNone);
    b.SetVersion("9.9.9.9");
    EXPECT_EQ(b.Version(), "1.3.0.3");
    b.SetCornerRadius(-1);
    EXPECT_EQ(b.CornerRadius(), 4) << "a negative radius is ignored";
}

TEST(DizGlassButton, BodyShowsTheParentThroughHalfTransparentBackColor)
{
    ButtonFixture f;
    const QImage face = f.Face();
    // Below the shine and away from any glow: BackColor at alpha 127 over the window.
    ExpectNear(face.pixelColor(40, 24), Over(Rgb(0x00FF80), 127, kFormColor), 2, "body");
    EXPECT_EQ(face.pixelColor(40, 0), QColor(255, 255, 255)) << "white outer frame";
    EXPECT_EQ(face.pixelColor(40, 1), QColor(0, 0, 0)) << "black inner frame";
    EXPECT_GT(face.pixelColor(40, 5).red(), face.pixelColor(40, 24).red() + 40)
        << "the shine lightens the upper half";

    // With a background colour the glass lies over that colour and no longer over the form. Over
    // black the body comes to about (64, 127, 0).
    f.button.SetBackgroundColor(clBlack);
    ExpectNear(
        f.Face().pixelColor(40, 24), Over(Rgb(0x00FF80), 127, QColor(0, 0, 0)), 2, "opaque under the glass");
}

TEST(DizGlassButton, SystemColoursAreResolvedForTheFill)
{
    ButtonFixture f;
    // A system colour is a flagged index and not a red, green and blue value. Blended without
    // being resolved first, its low bytes would give an almost black body.
    f.button.SetBackColor(clBtnFace);
    ExpectNear(
        f.Face().pixelColor(40, 24), Over(Rgb(clBtnFace), 127, kFormColor), 2, "button face, not near-black");
}

TEST(DizGlassButton, HoverChangesNothingAndPressingLightsTheGlow)
{
    ButtonFixture f;
    const QImage up = f.Face();
    // The message stands in for a real pointer, whose position on the test machine is not under
    // control.
    f.button.Perform(CM_MOUSEENTER, 0, 0);
    EXPECT_TRUE(f.button.MouseInControl());
    EXPECT_EQ(f.Face(), up) << "hover draws the same face";

    f.Press();
    EXPECT_EQ(f.button.State(), TDizButtonState::absDown);
    const QImage held = f.Face();
    // The glow comes from the bottom centre in GlowColor $FFBD8D (blue-ish).
    EXPECT_GT(held.pixelColor(40, 28).blue(), up.pixelColor(40, 28).blue() + 60);
    // Compares the gain in blue at the bottom centre with the gain near the left edge, so an
    // evenly lightened face would not pass as a glow.
    EXPECT_GT(held.pixelColor(40, 28).blue() - up.pixelColor(40, 28).blue(),
        held.pixelColor(4, 20).blue() - up.pixelColor(4, 20).blue())
        << "strongest in the middle";

    f.Move({ 200, 20 }); // dragged off the button, still held
    // Dragging off the button changes State to absUp but keeps MouseDownInControl. The glow
    // depends on the second, the click on where the button is released.
    EXPECT_EQ(f.button.State(), TDizButtonState::absUp);
    EXPECT_TRUE(f.button.MouseDownInControl());
    EXPECT_GT(f.Face().pixelColor(40, 28).blue(), up.pixelColor(40, 28).blue() + 60)
        << "the glow follows the held button";
    f.Move({ 20, 20 });
    EXPECT_EQ(f.button.State(), TDizButtonState::absDown);
    f.Move({ 200, 20 });
    f.Release({ 200, 20 });
    EXPECT_EQ(f.clicks, 0) << "released outside: no click";
    EXPECT_EQ(f.button.State(), TDizButtonState::absUp);
    EXPECT_EQ(f.Face(), up);
}

// The state lags behind Enabled: SetEnabled(false) leaves absUp in place, and the next painting
// turns it into absDisabled. That is why State is read once before and once after a face is
// grabbed.
TEST(DizGlassButton, DisabledCaptionIsGreyInGdiPlusModeAndKeepsItsColourInGdiMode)
{
    ButtonFixture f("GET DATA");
    // Lies inside the two frames, so the black inner frame in row 1 cannot be mistaken for the
    // darkest ink of the caption.
    const QRect caption(15, 8, 50, 16);
    EXPECT_LT(Darkest(f.Face(), caption), 60) << "enabled: black text";
    f.button.SetEnabled(false);
    EXPECT_EQ(f.button.State(), TDizButtonState::absUp);
    const int grey = Darkest(f.Face(), caption);
    EXPECT_EQ(f.button.State(), TDizButtonState::absDisabled);
    EXPECT_GT(grey, 100) << "GDI+ text of a disabled button is $808080";
    f.button.SetAntiAlias(TAntiAlias::aaNone);
    EXPECT_LT(Darkest(f.Face(), caption), 60) << "GDI text keeps the font colour";
    f.button.SetEnabled(true);
    // Grabbed for its effect alone: the painting brings State back from absDisabled.
    f.Face();
    EXPECT_EQ(f.button.State(), TDizButtonState::absUp) << "enabled again: back to up";
}

TEST(DizGlassButton, FocusFrameOnlyWithShowFocusRect)
{
    ButtonFixture f;
    const QImage plain = f.Face();
    f.Focus();
    EXPECT_EQ(f.Face(), plain) << "no focus frame without ShowFocusRect";
    f.button.SetShowFocusRect(true);
    const QImage focused = f.Face();
    // The frame lies 4 pixels inside the edges, in $808080: on (4, 4, 73, 24).
    for (QPoint p : { QPoint(40, 28), QPoint(4, 15), QPoint(77, 15), QPoint(40, 4) }) {
        ExpectNear(focused.pixelColor(p), QColor(0x80, 0x80, 0x80), 16, "focus frame");
        EXPECT_NE(focused.pixel(p), plain.pixel(p));
    }
    // A pixel inside the frame must keep its colour; the focus mark is an outline and not a fill.
    EXPECT_EQ(focused.pixel(40, 24), plain.pixel(40, 24));
}

// With corners of radius 0 or 1 the focus frame is a plain rectangle: nothing it adds lies off
// its four sides.
TEST(DizGlassButton, FocusFrameWithSquareCornersStaysOnItsSides)
{
    for (int radius : { 0, 1, 2 }) {
        ButtonFixture f;
        f.button.SetCornerRadius(radius);
        f.button.SetShowFocusRect(true);
        // Taken with ShowFocusRect already on, so that the focus is the one difference between the
        // two pictures.
        const QImage plain = f.Face();
        f.Focus();
        const QImage focused = f.Face();
        // The frame's path runs on (4, 4) .. (77, 28); its one-pixel stroke may touch the next pixel.
        int off = 0, on = 0;
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x) {
                if (focused.pixel(x, y) == plain.pixel(x, y))
                    continue;
                // Each side is a band three pixels wide. A change at (40, 29) belongs to the
                // bottom side because 29 is one away from 28; a change at (40, 24) belongs to no
                // side and counts as off.
                const bool side = (x >= 3 && x <= 78 && (std::abs(y - 4) <= 1 || std::abs(y - 28) <= 1))
                    || (y >= 3 && y <= 29 && (std::abs(x - 4) <= 1 || std::abs(x - 77) <= 1));
                (side ? on : off) += 1;
            }
        EXPECT_EQ(off, 0) << "radius " << radius;
        // A one-pixel outline from (4, 4) to (77, 28) has 2 * 74 + 2 * 23 = 194 pixels. The limit
        // of 150 leaves room for some that come out unchanged.
        EXPECT_GT(on, 150) << "radius " << radius << ": the frame is drawn";
    }
}

TEST(DizGlassButton, CaptionLineBreakAndAcceleratorUnderline)
{
    for (TAntiAlias aa : { TAntiAlias::aaClearType, TAntiAlias::aaNone }) {
        Host host;
        TDizGlassButton b(nullptr);
        b.SetParent(&host.form);
        b.SetBounds(10, 10, 90, 48);
        b.SetBackColor(clWhite);
        b.Font()->SetColor(clBlack);
        b.SetAntiAlias(aa);
        // The caption holds a backslash and the letter n, two characters, and the button itself
        // turns them into a line break.
        b.SetCaption("SAVE\\nSPEED");
        const QImage img = host.Grab(b);
        // Rows with ink between the frames form two separate bands: two lines.
        std::vector<bool> inked;
        for (int y = 3; y < 45; ++y)
            inked.push_back(Darkest(img, QRect(6, y, 78, 1)) < 100);
        int bands = 0;
        // A band begins at an inked row whose predecessor has no ink. The rows 0 1 1 0 1 give two
        // bands. The test for i == 0 comes first and keeps the index from going below zero.
        for (size_t i = 0; i < inked.size(); ++i)
            bands += inked[i] && (i == 0 || !inked[i - 1]);
        EXPECT_EQ(bands, 2) << "anti-alias " << int(aa);
    }
    for (TAntiAlias aa : { TAntiAlias::aaClearType, TAntiAlias::aaNone }) {
        // The underscore is only a start value; both captions under comparison are set below on
        // the same button, so nothing but the ampersand differs.
        ButtonFixture f("_");
        f.button.SetBackColor(clWhite);
        f.button.SetAntiAlias(aa);
        f.button.SetCaption("OK");
        const QImage plain = f.Face();
        f.button.SetCaption("&OK");
        const QImage marked = f.Face();
        // Counts changed pixels over the whole face. The lower limit asks for a visible underline;
        // the upper one catches an ampersand that is drawn as a character or that shifts the
        // letters.
        int differing = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 81; ++x)
                differing += plain.pixel(x, y) != marked.pixel(x, y);
        EXPECT_GT(differing, 3) << "the ampersand underlines the O, anti-alias " << int(aa);
        EXPECT_LT(differing, 40) << "and changes nothing else, anti-alias " << int(aa);
    }
}

// Each row gives one kind of input and the number of clicks it must cause, with the default
// caption "GET &DATA": D is the accelerator and X is not.
TEST(DizGlassButton, InputThatClicks)
{
    struct Row {
        const char* name;
        std::function<void(ButtonFixture&)> act;
        int clicks;
    } rows[] = {
        { "mouse click",
            [](ButtonFixture& f) {
                QTest::mouseClick(f.button.Widget(), Qt::LeftButton, {}, QPoint(20, 20));
            },
            1 },
        { "right click",
            [](ButtonFixture& f) {
                QTest::mouseClick(f.button.Widget(), Qt::RightButton, {}, QPoint(20, 20));
            },
            0 },
        { "Enter while focused",
            [](ButtonFixture& f) {
                f.Focus();
                QTest::keyClick(f.button.Widget(), Qt::Key_Return);
            },
            1 },
        { "Shift+Enter",
            [](ButtonFixture& f) {
                f.Focus();
                // Enter counts only without a modifier key; the Ctrl row below checks the same
                // rule.
                QTest::keyClick(f.button.Widget(), Qt::Key_Return, Qt::ShiftModifier);
            },
            0 },
        { "Ctrl+Enter",
            [](ButtonFixture& f) {
                f.Focus();
                QTest::keyClick(f.button.Widget(), Qt::Key_Return, Qt::ControlModifier);
            },
            0 },
        { "Space while focused",
            [](ButtonFixture& f) {
                f.Focus();
                QTest::keyClick(f.button.Widget(), Qt::Key_Space);
            },
            1 },
        { "Space key down alone",
            [](ButtonFixture& f) {
                f.Focus();
                // The click of the space bar comes with the character message and not with the key
                // going down. If both clicked, the full key stroke in the row above would count 2.
                f.button.Perform(WM_KEYDOWN, VK_SPACE, 0);
            },
            0 },
        { "Space character", [](ButtonFixture& f) { f.button.Perform(WM_CHAR, ' ', 0); }, 1 },
        { "accelerator letter",
            [](ButtonFixture& f) {
                f.Focus();
                QTest::keyClick(f.button.Widget(), Qt::Key_D);
            },
            1 },
        { "accelerator with Alt",
            [](ButtonFixture& f) {
                f.Focus();
                QTest::keyClick(f.button.Widget(), Qt::Key_D, Qt::AltModifier);
            },
            1 },
        { "another letter",
            [](ButtonFixture& f) {
                f.Focus();
                QTest::keyClick(f.button.Widget(), Qt::Key_X);
            },
            0 },
        { "button click notification",
            [](ButtonFixture& f) { f.button.Perform(CN_COMMAND, MakeWParam(0, BN_CLICKED), 0); }, 1 },
        { "other notification", [](ButtonFixture& f) { f.button.Perform(CN_COMMAND, MakeWParam(0, 5), 0); },
            0 },
    };
    for (const Row& r : rows) {
        // Built anew for each row, so that focus, a held button or a click count cannot carry over
        // to the next.
        ButtonFixture f;
        r.act(f);
        EXPECT_EQ(f.clicks, r.clicks) << r.name;
    }
}

// Perform hands a message directly to the button, past the host, which would hold back input for a
// disabled widget. The button itself must therefore refuse Enter, the accelerator and Space.
TEST(DizGlassButton, DisabledButtonsFireNothing)
{
    const std::function<void(ButtonFixture&)> acts[] = {
        [](ButtonFixture& f) { QTest::mouseClick(f.button.Widget(), Qt::LeftButton, {}, QPoint(20, 20)); },
        [](ButtonFixture& f) { f.button.Perform(CM_DIALOGKEY, VK_RETURN, 0); },
        [](ButtonFixture& f) { f.button.Perform(CM_DIALOGCHAR, 'd', 0); },
        [](ButtonFixture& f) { f.button.Perform(WM_KEYDOWN, VK_SPACE, 0); },
    };
    for (const auto& act : acts) {
        ButtonFixture f;
        // The focus is taken first, because a disabled button cannot receive it; the messages then
        // meet a button that was active a moment before.
        f.Focus();
        f.button.SetEnabled(false);
        act(f);
        EXPECT_EQ(f.clicks, 0);
        EXPECT_FALSE(f.button.MouseDownInControl());
    }
}

TEST(DizGlassButton, EnterClicksOnlyTheFocusedButton)
{
    ButtonFixture f;
    TDizGlassButton other(nullptr);
    other.SetParent(&f.host.form);
    // The fixture's button covers x 10 to 90 on the form, so the two do not overlap.
    other.SetBounds(100, 10, 60, 32);
    int otherClicks = 0;
    other.OnClick = [&](TObject*) { ++otherClicks; };
    other.SetFocus();
    // Asserted and not merely awaited: without the focus on this button the counts below would say
    // nothing about which button Enter belongs to.
    ASSERT_TRUE(testenv::waitUntil([&] { return other.Active(); }));
    EXPECT_FALSE(f.button.Active());
    QTest::keyClick(other.Widget(), Qt::Key_Return);
    EXPECT_EQ(otherClicks, 1);
    EXPECT_EQ(f.clicks, 0);
}

// The state and the click use different bounds. Row 32, one below the last pixel, still counts as
// inside for State but gives no click; column 81 is outside for both; (80, 31) is the last pixel
// and inside for both.
TEST(DizGlassButton, ReleaseOnTheEdges)
{
    struct Row {
        const char* name;
        QPoint at;
        TDizButtonState stateBeforeRelease;
        int clicks;
    } rows[] = {
        { "bottom edge row counts as inside for the state", { 20, 32 }, TDizButtonState::absDown, 0 },
        { "right edge column is outside", { 81, 20 }, TDizButtonState::absUp, 0 },
        { "last pixel", { 80, 31 }, TDizButtonState::absDown, 1 },
    };
    for (const Row& r : rows) {
        ButtonFixture f;
        f.Press();
        f.Move(r.at);
        // Read before the release, since releasing the button changes the state again.
        EXPECT_EQ(f.button.State(), r.stateBeforeRelease) << r.name;
        f.Release(r.at);
        EXPECT_EQ(f.clicks, r.clicks) << r.name;
    }
}

TEST(DizGlassButton, PushButtonsNeverStayDownAndCheckButtonsToggle)
{
    ButtonFixture f;
    // A push button without a group does not take Down from code, and a mouse click does not leave
    // it down either.
    f.button.SetDown(true);
    EXPECT_FALSE(f.button.Down());
    QTest::mouseClick(f.button.Widget(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(f.button.State(), TDizButtonState::absUp);

    f.button.SetStyle(TGlassToolButtonStyle::tasCheck);
    bool downAtClick = false;
    // Replaces the fixture's counting handler and keeps the value of Down as the handler sees it,
    // which a check made after the click could not tell.
    f.button.OnClick = [&](TObject*) { downAtClick = f.button.Down(); };
    QTest::mouseClick(f.button.Widget(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_TRUE(f.button.Down());
    EXPECT_TRUE(downAtClick) << "Click comes after Down changed";
    // The click has changed Down; it is the painting that carries this over into State.
    f.Face();
    EXPECT_EQ(f.button.State(), TDizButtonState::absDown) << "a down check button paints as down";
    QTest::mouseClick(f.button.Widget(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_FALSE(f.button.Down());
}

// At most one button of a group is down. A button that goes down tells the others, which let go if
// they share its group index; the fourth button, with index 2, must not react.
TEST(DizGlassButton, GroupButtonsReleaseEachOther)
{
    Host host;
    TDizGlassButton a(nullptr), b(nullptr), c(nullptr), stranger(nullptr);
    int x = 0;
    for (TDizGlassButton* btn : { &a, &b, &c, &stranger }) {
        btn->SetParent(&host.form);
        btn->SetBounds(x, 0, 50, 30);
        btn->SetGroupIndex(btn == &stranger ? 2 : 1);
        x += 60;
    }
    stranger.SetDown(true);
    auto click
        = [](TDizGlassButton& btn) { QTest::mouseClick(btn.Widget(), Qt::LeftButton, {}, QPoint(10, 10)); };
    click(a);
    EXPECT_TRUE(a.Down());
    EXPECT_EQ(a.State(), TDizButtonState::absExclusive);
    click(b);
    EXPECT_TRUE(b.Down());
    EXPECT_FALSE(a.Down()) << "the group lets go of the other one";
    EXPECT_EQ(a.State(), TDizButtonState::absUp);
    EXPECT_TRUE(stranger.Down()) << "another group is not touched";
    click(b);
    EXPECT_TRUE(b.Down()) << "clicking a down button without AllowAllUp leaves it down";
    // Without AllowAllUp neither a second click nor code can release the button that is down, so a
    // group that has had a choice keeps one.
    b.SetDown(false);
    EXPECT_TRUE(b.Down());

    // AllowAllUp set on one button spreads through the group when it broadcasts.
    b.SetAllowAllUp(true);
    EXPECT_TRUE(a.AllowAllUp());
    EXPECT_TRUE(c.AllowAllUp());
    EXPECT_FALSE(stranger.AllowAllUp());
    click(b);
    EXPECT_FALSE(b.Down()) << "now a down button may be released";
    c.SetDown(true);
    EXPECT_TRUE(c.Down());
    EXPECT_FALSE(b.Down());
}

// Stored values may come in any order. Applied at once, Down would be refused for both buttons, as
// neither has a group yet. It is therefore kept until EndLoading, when the group index is known:
// the button with index 3 goes down, the one with no group stays up.
TEST(DizGlassButton, DownReadWhileLoadingIsAppliedAfterwards)
{
    Host host;
    TDizGlassButton grouped(nullptr), plain(nullptr);
    grouped.SetParent(&host.form);
    plain.SetParent(&host.form);
    for (TDizGlassButton* b : { &grouped, &plain })
        b->BeginLoading();
    grouped.SetDown(true);
    grouped.SetGroupIndex(3); // read after Down, as stored values may come
    plain.SetDown(true);
    for (TDizGlassButton* b : { &grouped, &plain })
        b->EndLoading();
    EXPECT_TRUE(grouped.Down());
    EXPECT_FALSE(plain.Down()) << "a push button without a group stays up";
}

TEST(DizGlassButton, QuickSecondClickIsAClickUnlessDoubleClicksAreHandled)
{
    using E = QEvent::Type;
    auto doubleClick = [](TDizGlassButton& b) {
        // The second press arrives as a press and then as a double-click event, before its
        // release. A button that counted both would report three clicks instead of two.
        for (E type : { E::MouseButtonPress, E::MouseButtonRelease, E::MouseButtonPress,
                 E::MouseButtonDblClick, E::MouseButtonRelease }) {
            QMouseEvent e(type, QPointF(10, 10), b.Widget()->mapToGlobal(QPointF(10, 10)), Qt::LeftButton,
                type == E::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(b.Widget(), &e);
        }
    };
    for (bool handler : { false, true }) {
        ButtonFixture f;
        int doubles = 0;
        // The handler is assigned between BeginLoading and EndLoading, as when a form is read, so
        // it is already in place when loading ends.
        f.button.BeginLoading();
        if (handler)
            f.button.OnDblClick = [&](TObject*) { ++doubles; };
        f.button.EndLoading();
        doubleClick(f.button);
        // Without a handler both presses end in a click. With one, the second press becomes the
        // double click and is not counted as a click as well.
        EXPECT_EQ(f.clicks, handler ? 1 : 2) << handler;
        EXPECT_EQ(doubles, handler ? 1 : 0) << handler;
    }
}

// Every timer started here, on a clock the test moves.
struct StartedTimers : TManualTickSource {
    // Counts the start and then passes it on, so that the timer still runs on the manual clock.
    void Start(TTimer& Timer, unsigned Interval) override
    {
        ++starts;
        TManualTickSource::Start(Timer, Interval);
    }
    int starts = 0;
};

TEST(DizGlassButton, PointerTrackingComesFromTheHostWithoutAPoll)
{
    // Declared before the fixture, so it exists while the button is built and is destroyed only
    // after it.
    StartedTimers ticks;
    ButtonFixture f;
    int enters = 0, leaves = 0;
    f.button.OnMouseEnter = [&](TObject*) { ++enters; };
    f.button.OnMouseLeave = [&](TObject*) { ++leaves; };
    const QImage before = f.Face();
    // Timers started while the fixture was built or drawn are not in question; only a start after
    // this point would mean that the button polls the pointer.
    const int startsBefore = ticks.starts;
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(f.button.Widget(), &enter);
    EXPECT_EQ(enters, 1);
    EXPECT_TRUE(f.button.MouseInControl());

    // The pointer rests: nothing is started, nothing ticks, nothing is painted again.
    f.button.invalidations = 0;
    // Moves the clock far ahead without waiting. A poll would show here as a repaint or, if it
    // noticed that the real pointer is elsewhere, as a lost MouseInControl.
    ticks.Advance(2000);
    EXPECT_EQ(ticks.starts, startsBefore);
    EXPECT_EQ(f.button.invalidations, 0);
    EXPECT_TRUE(f.button.MouseInControl());

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(f.button.Widget(), &leave);
    EXPECT_EQ(leaves, 1);
    EXPECT_FALSE(f.button.MouseInControl());
    EXPECT_EQ(ticks.starts, startsBefore);
    EXPECT_TRUE(f.Face() == before) << "the look after the leave is the look before the enter";
}

// Which picture is shown depends on the state: the plain one at rest, PictureDown while pressed,
// PictureDisabled when disabled. The repaint checks ask for more than 0 and not for a fixed
// number, as one load may request several.
TEST(DizGlassButton, PicturesChooseByStateAndOnlyTwoOfThemRepaint)
{
    ButtonFixture f;
    EXPECT_EQ(f.button.CurrentPicture(), nullptr);

    f.button.invalidations = 0;
    f.button.PictureDown()->LoadFromBytes(PngBytes(Qt::red, 8));
    EXPECT_EQ(f.button.invalidations, 0) << "PictureDown alone does not repaint";
    f.button.Picture()->LoadFromBytes(PngBytes(Qt::blue, 8));
    EXPECT_GT(f.button.invalidations, 0);
    f.button.invalidations = 0;
    f.button.PictureDisabled()->LoadFromBytes(PngBytes(Qt::gray, 8));
    EXPECT_GT(f.button.invalidations, 0);

    EXPECT_EQ(f.button.CurrentPicture(), f.button.Picture());
    f.button.Perform(CM_MOUSEENTER, 0, 0);
    f.Press();
    EXPECT_EQ(f.button.CurrentPicture(), f.button.PictureDown());
    f.Release();
    f.button.SetEnabled(false);
    EXPECT_EQ(f.button.CurrentPicture(), f.button.PictureDisabled());

    // A picture with a caption sits left of it; a picture alone is centred.
    f.button.SetEnabled(true);
    f.button.SetShowCaption(false);
    const QImage centred = f.Face();
    // An 8 x 8 picture centred in 81 x 32 starts at (81 - 8) / 2 = 36 and (32 - 8) / 2 = 12, so
    // (36, 12) below is its corner and (40, 15) lies within it.
    EXPECT_EQ(centred.pixelColor(40, 15), QColor(0, 0, 255));
    EXPECT_EQ(centred.pixelColor(36, 12), QColor(0, 0, 255));
    f.button.SetShowCaption(true);
    const QImage beside = f.Face();
    EXPECT_NE(beside.pixelColor(40, 15), QColor(0, 0, 255));
    // Starts beyond the last column, 80, so a face without any blue keeps the 100 and fails the
    // upper limit below.
    int leftmostBlue = 100;
    for (int x = 0; x < 81; ++x)
        if (beside.pixelColor(x, 15) == QColor(0, 0, 255))
            leftmostBlue = std::min(leftmostBlue, x);
    EXPECT_GE(leftmostBlue, 2);
    EXPECT_LT(leftmostBlue, 30);
}

TEST(DizGlassButton, ColourChangesRepaintOnlyWhenTheyChange)
{
    ButtonFixture f;
    f.button.invalidations = 0;
    // Setting a colour again to the same value must not cost a repaint, and each real change asks
    // for exactly one.
    f.button.SetBackColor(0x00FF80); // the value it has
    f.button.SetInnerBorderColor(clBlack);
    EXPECT_EQ(f.button.invalidations, 0);
    f.button.SetBackColor(0x80FFFF);
    EXPECT_EQ(f.button.invalidations, 1);
    f.button.SetInnerBorderColor(clSilver);
    EXPECT_EQ(f.button.invalidations, 2);
    EXPECT_EQ(f.Face().pixelColor(40, 1), Rgb(clSilver));
}

// A button without a key tip shows no empty box; one whose tip was taken away shows none either.
TEST(DizGlassButton, AButtonWithoutAKeyTipShowsNoBox)
{
    ButtonFixture f;
    f.button.ShowShortCutHint();
    EXPECT_EQ(f.button.ShortCutHintWindow(), nullptr);
    f.button.SetShortCutHint("G");
    f.button.ShowShortCutHint();
    ASSERT_NE(f.button.ShortCutHintWindow(), nullptr);
    EXPECT_TRUE(f.button.ShortCutHintWindow()->Visible());
    f.button.SetShortCutHint("");
    // The window of the earlier call still exists at this point; asking for a tip with an empty
    // text has to free it and not just skip making a new one.
    f.button.ShowShortCutHint();
    EXPECT_EQ(f.button.ShortCutHintWindow(), nullptr);
}

TEST(DizGlassButton, KeyTipShowsBesideTheButton)
{
    ButtonFixture f;
    f.button.SetShortCutHint("G");
    // The tip is a window of its own and is placed in screen coordinates, so the expected
    // positions start from the button's corner on the screen.
    const TPoint origin = f.button.ClientToScreen({ 0, 0 });
    struct Row {
        TShortCutHintPos pos;
        // Takes the tip's size as arguments, since it depends on the font. The tip is centred on
        // one edge of the button and half of it overlaps: a tip of 21 x 17 at the top lies at (81
        // - 21) / 2 = 30 to the right of the corner and 17 / 2 = 8 above it.
        std::function<TPoint(int w, int h)> expected;
    } rows[] = {
        { TShortCutHintPos::shpTop,
            [&](int w, int h) {
                return TPoint { origin.X + (81 - w) / 2, origin.Y - h / 2 };
            } },
        { TShortCutHintPos::shpBottom,
            [&](int w, int h) {
                return TPoint { origin.X + (81 - w) / 2, origin.Y + 32 - h / 2 };
            } },
        { TShortCutHintPos::shpLeft,
            [&](int w, int h) {
                return TPoint { origin.X - w / 2, origin.Y + (32 - h) / 2 };
            } },
        { TShortCutHintPos::shpRight,
            [&](int w, int h) {
                return TPoint { origin.X + 81 - w / 2, origin.Y + (32 - h) / 2 };
            } },
    };
    for (const Row& r : rows) {
        f.button.SetShortCutHintPos(r.pos);
        // A first argument of 1 marks the request as one for a key tip; the second shows it with 1
        // and hides it with 0. A result of 1 means that the button has dealt with it.
        EXPECT_EQ(f.button.Perform(CM_HINTSHOW, 1, 1), 1);
        // Fetched again in each round, because hiding frees the window and leaves the former
        // pointer invalid.
        TShortCutHintWindow* tip = f.button.ShortCutHintWindow();
        ASSERT_NE(tip, nullptr);
        EXPECT_TRUE(tip->Visible());
        EXPECT_EQ(tip->Caption(), "G");
        EXPECT_EQ(tip->Width(), tip->Canvas()->TextWidth("O") + 8)
            << "a narrow letter is as wide as O plus 8";
        EXPECT_EQ((TPoint { tip->Left(), tip->Top() }), r.expected(tip->Width(), tip->Height()))
            << int(r.pos);
        EXPECT_EQ(f.button.Perform(CM_HINTSHOW, 1, 0), 1);
        EXPECT_EQ(f.button.ShortCutHintWindow(), nullptr) << "hiding frees the tip";
    }
    // shpCenter places nothing: the tip stays where its window was.
    f.button.SetShortCutHintPos(TShortCutHintPos::shpCenter);
    f.button.ShowShortCutHint();
    EXPECT_EQ((TPoint { f.button.ShortCutHintWindow()->Left(), f.button.ShortCutHintWindow()->Top() }),
        (TPoint { 0, 0 }));
    f.button.HideShortCutHint();
    EXPECT_EQ(f.button.Perform(CM_HINTSHOW, 0, 1), 0) << "an ordinary hint request is not a key tip";
    EXPECT_EQ(f.button.ShortCutHintWindow(), nullptr);

    TDizGlassButton orphan(nullptr);
    orphan.ShowShortCutHint();
    EXPECT_EQ(orphan.ShortCutHintWindow(), nullptr) << "no tip without a parent";
}

TEST(DizGlassButton, KeyTipIsAFlatInfoLabelWithAGreyFrame)
{
    TShortCutHintWindow tip(nullptr);
    tip.SetColor(clRed); // before the window exists: lost
    tip.SetCaption("Q");
    EXPECT_EQ(tip.Color(), clInfoBk);
    tip.Show();
    QImage img = tip.Widget()->grab().toImage();
    EXPECT_EQ(img.pixelColor(2, img.height() - 3), Rgb(clInfoBk));
    EXPECT_EQ(img.pixelColor(img.width() / 2, 0), QColor(0x80, 0x80, 0x80));
    tip.SetColor(clWhite); // afterwards: kept and drawn as a 16-band gradient
    tip.SetColorTo(clBlue);
    img = tip.Widget()->grab().toImage();
    // The gradient runs downwards from white, with red at 255, to blue, with red at 0. A high red
    // near the top and a low one near the bottom therefore prove both its direction and its two
    // end colours.
    EXPECT_GT(img.pixelColor(2, 1).red(), 200);
    EXPECT_LT(img.pixelColor(2, img.height() - 2).red(), 100);
}

// The handler frees its own sender on three ways into a click: the mouse, Enter and the space
// character. Whatever follows the handler on each way must not use the button any more, and the
// test does not delete it again.
TEST(DizGlassButton, AClickHandlerMayFreeTheButton)
{
    for (int path = 0; path < 3; ++path) {
        Host host;
        auto* b = new TDizGlassButton(nullptr);
        b->SetParent(&host.form);
        b->SetBounds(0, 0, 60, 30);
        bool clicked = false;
        b->OnClick = [&](TObject* sender) {
            // Written before Free, because the handler belongs to the button and its captures may
            // be gone once the button is.
            clicked = true;
            Free(static_cast<TComponent*>(sender));
        };
        if (path == 0) {
            QTest::mouseClick(b->Widget(), Qt::LeftButton, {}, QPoint(10, 10));
        } else if (path == 1) {
            b->SetFocus();
            testenv::waitUntil([&] { return b->Active(); });
            b->Perform(CM_DIALOGKEY, VK_RETURN, 0);
        } else {
            b->Perform(WM_CHAR, ' ', 0);
        }
        EXPECT_TRUE(clicked) << path;
    }
}

TEST(DizGlassButton, CustomSymbolIsAskedToDraw)
{
    ButtonFixture f;
    TRect asked {};
    int calls = 0;
    f.button.OnCustomBackgroundSymbol = [&](TObject*, const TRect& r, TGPGraphics&) {
        asked = r;
        ++calls;
    };
    f.button.SetBackGroundSymbol(TBackGroundSymbol::bsCustom);
    f.Face();
    EXPECT_GT(calls, 0);
    // The rectangle ends at the last pixel: 80 and 31 for a button of 81 x 32.
    EXPECT_EQ(asked, Rect(0, 0, 80, 31));
    calls = 0;
    f.button.SetBackGroundSymbolColor(clNone);
    f.Face();
    EXPECT_EQ(calls, 0) << "no symbol colour, no symbol";
}

TEST(DizGlassButton, StopSymbolFillsItsRectangle)
{
    // An empty caption keeps text from covering the symbol at the points that are checked.
    ButtonFixture f("");
    f.button.SetBackGroundSymbol(TBackGroundSymbol::bsStop);
    f.button.SetBackGroundSymbolColor(clRed);
    const QImage img = f.Face();
    // Rectangle x 24..56, y 9.3..21.7 in red at alpha 160 over the body.
    EXPECT_GT(img.pixelColor(40, 18).red(), 150);
    // Red at alpha 160 adds 255 * 160 / 255 = 160 to the red channel whatever lies below, and
    // leaves the green of the body at most 255 * 95 / 255 = 95. The columns 20 and 60 used next
    // lie outside the rectangle.
    EXPECT_LT(img.pixelColor(40, 18).green(), 150);
    EXPECT_LT(img.pixelColor(20, 18).red(), img.pixelColor(40, 18).red() - 50);
    EXPECT_LT(img.pixelColor(60, 18).red(), img.pixelColor(40, 18).red() - 50);
}

TEST(DizGlassButton, TheTwelveApplicationButtonsRender)
{
    for (const auto& config : controlstest::ApplicationGlassButtons()) {
        Host host;
        TDizGlassButton b(nullptr);
        b.SetParent(&host.form);
        b.SetBounds(5, 5, 10, 10);
        // Applied after SetBounds, so the configured size replaces the 10 x 10; the size of the
        // grabbed picture checks that it did.
        ApplyGlassConfig(b, config);
        const QImage img = host.Grab(b);
        ASSERT_EQ(img.size(), QSize(config.width, config.height)) << config.caption;
        const int y = config.height - 8; // below the shine
        const QColor body = img.pixelColor(
            config.width / 2 + (config.shape == TButtonShape::btsCurvedRectangle ? -4 : 0), y);
        // The fixture takes the base colour away, but here it stays, so the body is expected over
        // GlassButtonBase and not over the colour of the form.
        ExpectNear(body, Over(Rgb(config.backColor), 127, Rgb(GlassButtonBase)), 3, config.caption + " body");
        // The inset of 8 pixels at the sides and 4 above and below keeps the frames out of the
        // search, so that only the caption can supply the dark pixel.
        EXPECT_LT(Darkest(img, QRect(8, 4, config.width - 16, config.height - 8)), 90)
            << config.caption << " caption";
        if (config.shape == TButtonShape::btsRectangle) {
            EXPECT_EQ(img.pixelColor(config.width / 2, 1), Rgb(config.innerBorderColor)) << config.caption;
        }
    }
}
