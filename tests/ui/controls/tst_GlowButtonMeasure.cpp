// The glow button's sizes come from a measure that paints nothing: for every kind of button they
// equal what painting the face into a scratch image measures, in each size state, with AutoSize
// on and off, and for the size AutoSize gives the button itself. The keyboard cues still reach
// every text with a hot-key mark.

#include "ui/controls/DizGlowButton.h"
#include "ui/controls/GlowButtonFace.h"

#include "platform/canvas/Bitmap.h"
#include "platform/forms/ControlMessages.h"
#include "platform/forms/Menus.h"

#include "CanvasSurface.h"
#include "ControlHost.h"
#include "GlowFaceFixture.h"
#include "PictureBytes.h"

#include <QCursor>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace plat;

namespace {

// Measures by painting the whole face into a scratch image of its own size: the reference.
class TPaintMeasuredButton : public TDizGlowButton {
public:
    using TDizGlowButton::TDizGlowButton;
    // Counts the calls of the override, so the test can prove that the reference really was
    // measured by painting.
    int painted = 0;

protected:
    // In is passed by reference, so the sizes that painting leaves in it reach the caller, while
    // the scratch bitmap is thrown away. The bitmap is kept at least 1 x 1 because a button's
    // width or height may be 0.
    void MeasureFace(TGlowFaceInputs& In) override
    {
        TBitmap scratch;
        scratch.SetSize(std::max(Width(), 1), std::max(Height(), 1));
        In.Measure = true;
        PaintGlowButtonFace(*scratch.Canvas(), In);
        ++painted;
    }
};

// What the cases share: images, a picture and a menu.
struct Parts {
    // The tests declare Parts before the buttons, so the lists and the menu outlive the buttons
    // that point to them. Both buttons of a case share one set, which rules out a difference
    // caused by the images.
    std::unique_ptr<TCustomImageList> images16
        = glowtest::SquareList(TColorDepth::cd32Bit, QColor(0, 0, 200), 0, 16);
    std::unique_ptr<TCustomImageList> images32
        = glowtest::SquareList(TColorDepth::cd32Bit, QColor(0, 160, 0), 0, 32);
    TPopupMenu menu { nullptr };
};

using Setup = std::function<void(TDizGlowButton&, Parts&)>;

// One kind of button. The setup is applied to the measured button and to the painted one alike, so
// it must not depend on which it gets or on being run once. The name also becomes part of the
// test's name.
struct Case {
    const char* name;
    Setup setup;
    float scale = 1.0F;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

// Sets the index along with the list, so that the button has a particular image to show.
void Images(TDizGlowButton& b, TCustomImageList* list)
{
    b.SetImages(list);
    b.SetImageIndex(0);
}

void Picture(TDizGlowButton& b, int size)
{
    b.Picture()->LoadFromBytes(picturetest::PngBytes(QColor(200, 0, 0), size));
}

// Each row changes the few properties it names and leaves the rest at their defaults. Setups run
// after the button has its parent and its 90 x 60 bounds.
const Case kCases[] = {
    { "caption only", [](TDizGlowButton& b, Parts&) { b.SetCaption("Paste"); } },
    { "images, glyph left",
        [](TDizGlowButton& b, Parts& p) {
            b.SetCaption("Format");
            Images(b, p.images16.get());
        } },
    { "large images, glyph top",
        [](TDizGlowButton& b, Parts& p) {
            b.SetCaption("Paste");
            b.SetLayout(TButtonLayout::blGlyphTop);
            Images(b, p.images32.get());
        } },
    { "picture, glyph top",
        [](TDizGlowButton& b, Parts&) {
            b.SetCaption("Painter");
            b.SetLayout(TButtonLayout::blGlyphTop);
            Picture(b, 32);
        } },
    { "picture, glyph right",
        [](TDizGlowButton& b, Parts&) {
            b.SetCaption("Next");
            b.SetLayout(TButtonLayout::blGlyphRight);
            Picture(b, 24);
        } },
    { "images, glyph bottom",
        [](TDizGlowButton& b, Parts& p) {
            b.SetCaption("Below");
            b.SetLayout(TButtonLayout::blGlyphBottom);
            Images(b, p.images32.get());
        } },
    { "images, adjusted left",
        [](TDizGlowButton& b, Parts& p) {
            b.SetCaption("Adjusted");
            b.SetLayout(TButtonLayout::blGlyphLeftAdjusted);
            Images(b, p.images16.get());
        } },
    { "picture, adjusted top",
        [](TDizGlowButton& b, Parts&) {
            b.SetCaption("Top");
            b.SetLayout(TButtonLayout::blGlyphTopAdjusted);
            Picture(b, 32);
        } },
    { "images, adjusted right",
        [](TDizGlowButton& b, Parts& p) {
            b.SetCaption("Right");
            b.SetLayout(TButtonLayout::blGlyphRightAdjusted);
            Images(b, p.images16.get());
        } },
    { "images, adjusted bottom",
        [](TDizGlowButton& b, Parts& p) {
            b.SetCaption("Bottom");
            b.SetLayout(TButtonLayout::blGlyphBottomAdjusted);
            Images(b, p.images32.get());
        } },
    { "two-line caption, glyph top",
        [](TDizGlowButton& b, Parts& p) {
            // The doubled backslash puts a backslash and the letter n into the caption, two
            // characters rather than a real line feed. The other captions of several lines are
            // written the same way.
            b.SetCaption("Paste\\nSpecial");
            b.SetLayout(TButtonLayout::blGlyphTop);
            Images(b, p.images32.get());
        } },
    { "three-line caption without word wrap",
        [](TDizGlowButton& b, Parts&) {
            b.SetCaption("One\\nTwo two\\nThree");
            b.SetWordWrap(false);
        } },
    { "no caption, images", [](TDizGlowButton& b, Parts& p) { Images(b, p.images32.get()); } },
    { "no caption, nothing", [](TDizGlowButton&, Parts&) {} },
    { "caption hidden",
        [](TDizGlowButton& b, Parts& p) {
            // Differs from having no caption: the text is present but switched off, so both ways
            // of measuring have to treat it alike.
            b.SetCaption("Hidden");
            b.SetShowCaption(false);
            Images(b, p.images16.get());
        } },
    { "wide caption only", [](TDizGlowButton& b, Parts&) { b.SetWideCaption("Wide caption"); } },
    { "drop-down at the right",
        [](TDizGlowButton& b, Parts& p) {
            b.SetCaption("Colour");
            Images(b, p.images16.get());
            b.SetDropDownButton(true);
        } },
    { "drop-down at the bottom, glyph top",
        [](TDizGlowButton& b, Parts& p) {
            b.SetCaption("Paste");
            b.SetLayout(TButtonLayout::blGlyphTop);
            Images(b, p.images32.get());
            b.SetDropDownButton(true);
            b.SetDropDownPosition(TDropDownPosition::dpBottom);
        } },
    { "menu button",
        [](TDizGlowButton& b, Parts& p) {
            b.SetCaption("Options\\nmenu");
            b.SetLayout(TButtonLayout::blGlyphTop);
            Picture(b, 32);
            b.SetDropDownButton(true);
            b.SetDropDownPosition(TDropDownPosition::dpBottom);
            b.SetDropDownMenu(&p.menu);
        } },
    { "notes under the caption",
        [](TDizGlowButton& b, Parts& p) {
            b.SetCaption("Styles");
            Images(b, p.images16.get());
            b.SetNotes({ "first note", "a second, longer note" });
        } },
    { "GDI text (no anti-aliasing)",
        [](TDizGlowButton& b, Parts& p) {
            b.SetCaption("Plain &text\\nlines");
            // Combines the text path without anti-aliasing with a hot-key mark and a line break,
            // all of which bear on how the text is measured.
            b.SetAntiAlias(TAntiAlias::aaNone);
            b.SetLayout(TButtonLayout::blGlyphTop);
            Images(b, p.images32.get());
        } },
    { "bold 12 pt font, hot-key mark",
        [](TDizGlowButton& b, Parts&) {
            b.Font()->SetSize(12);
            b.Font()->SetStyle({ TFontStyle::fsBold });
            b.SetCaption("&Bold");
        } },
    { "spacing and margins",
        [](TDizGlowButton& b, Parts& p) {
            b.SetCaption("Roomy");
            b.SetSpacing(5);
            b.SetMarginHorz(4);
            b.SetMarginVert(3);
            Images(b, p.images16.get());
        } },
    { "scaled 1.5, drop-down at the bottom",
        [](TDizGlowButton& b, Parts& p) {
            b.SetCaption("Scaled");
            b.SetLayout(TButtonLayout::blGlyphTop);
            Images(b, p.images32.get());
            b.SetDropDownButton(true);
            b.SetDropDownPosition(TDropDownPosition::dpBottom);
        },
        1.5F },
    { "scaled 2, drop-down at the right",
        [](TDizGlowButton& b, Parts&) {
            b.SetCaption("Twice");
            Picture(b, 24);
            b.SetDropDownButton(true);
        },
        2.0F },
};

// The order is also the route the second half of the test takes: large, then label, then glyph.
constexpr std::array<TButtonSizeState, 3> kStates
    = { TButtonSizeState::bsLarge, TButtonSizeState::bsLabel, TButtonSizeState::bsGlyph };

// Used in failure messages; a value that is neither large nor label is reported as "glyph".
const char* StateName(TButtonSizeState s)
{
    return s == TButtonSizeState::bsLarge ? "large" : s == TButtonSizeState::bsLabel ? "label" : "glyph";
}

// Holds no state of its own; it is there to carry the Case parameter to the test.
class GlowButtonMeasure : public ::testing::TestWithParam<Case> { };

// Takes two buttons with identical settings through the same calls, one with the measure that
// paints nothing and one with the painting override, and compares after every step. Because both
// take the same route, a difference comes from the measure and not from what happened earlier.
TEST_P(GlowButtonMeasure, SizesEqualThePaintedMeasurement)
{
    const Case& c = GetParam();
    // Comes before the host and the buttons so that they are created, set up and destroyed under
    // the case's scale.
    glowtest::ScaleScope scale(c.scale);
    controlstest::Host host(600, 300);
    Parts parts;
    TDizGlowButton measured(nullptr);
    TPaintMeasuredButton painted(nullptr);
    // The casts give both pointers the base type, which the braced list needs in order to have a
    // single element type.
    for (TDizGlowButton* b :
        { static_cast<TDizGlowButton*>(&measured), static_cast<TDizGlowButton*>(&painted) }) {
        b->SetParent(&host.form);
        b->SetBounds(10, 10, 90, 60);
        c.setup(*b, parts);
    }
    // The order matters: the loop ends with AutoSize on, and the part after it depends on that.
    for (const bool autoSize : { false, true }) {
        measured.SetAutoSize(autoSize);
        painted.SetAutoSize(autoSize);
        for (const TButtonSizeState asked : kStates) {
            // The two points start out different, so a call that leaves its point untouched on
            // both sides fails the comparison instead of passing it.
            TPoint a { -1, -1 }, b { -2, -2 };
            measured.GetButtonSizeForState(asked, a);
            painted.GetButtonSizeForState(asked, b);
            EXPECT_EQ(a, b) << "asked " << StateName(asked) << ", AutoSize " << autoSize;
        }
    }
    // AutoSize on: the button's own size in each state, and the states asked from each.
    for (const TButtonSizeState state : kStates) {
        // The changes build on each other: the label state is entered from the large size and the
        // glyph state from the label size. Asking for all three sizes in each state gives nine
        // pairs, which shows whether an answer depends on the state the button is in.
        measured.SetButtonSizeState(state);
        painted.SetButtonSizeState(state);
        EXPECT_EQ(measured.Width(), painted.Width()) << "in state " << StateName(state);
        EXPECT_EQ(measured.Height(), painted.Height()) << "in state " << StateName(state);
        for (const TButtonSizeState asked : kStates) {
            TPoint a { -1, -1 }, b { -2, -2 };
            measured.GetButtonSizeForState(asked, a);
            painted.GetButtonSizeForState(asked, b);
            EXPECT_EQ(a, b) << "in state " << StateName(state) << ", asked " << StateName(asked);
        }
    }
    // Without a single call of the override both buttons would have used the same measure, and
    // every comparison above would hold without proving anything.
    EXPECT_GT(painted.painted, 0) << "the reference measured by painting";
    // Rules out agreement on an empty result. It is checked in the last state, glyph, and holds
    // even for the case with neither caption nor image.
    EXPECT_GT(measured.Width(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, GlowButtonMeasure, ::testing::ValuesIn(kCases), [](const ::testing::TestParamInfo<Case>& param) {
        // Turns the case name into a name GoogleTest accepts by replacing whatever is not a letter
        // or digit with an underscore: "images, glyph left" becomes "images__glyph_left". Two
        // cases whose names differ in punctuation alone would end up with the same name, which is
        // not allowed.
        std::string name;
        for (const char ch : std::string(param.param.name))
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

// A text with a hot-key mark shows its underline only while the window shows keyboard cues: with
// them hidden the face is the face of the text without the mark, wherever the mark is.
struct MarkCase {
    // Describes a pair of buttons: the first set of texts carries the mark, and the plain set is
    // the same text with the ampersand taken out.
    const char* name;
    std::string caption, wideCaption;
    std::vector<std::string> notes;
    std::string plainCaption, plainWideCaption;
    std::vector<std::string> plainNotes;
    TAntiAlias antiAlias;
};

TEST(GlowButtonMeasure, KeyboardCuesReachEveryTextWithAHotKeyMark)
{
    // Each case marks one text and leaves the others empty or unmarked, so a failure points to the
    // text the cues did not reach. The caption appears twice, once for each text engine.
    const MarkCase cases[] = {
        { "caption, GDI+", "&Bold", "", {}, "Bold", "", {}, TAntiAlias::aaClearType },
        { "caption, GDI", "&Bold", "", {}, "Bold", "", {}, TAntiAlias::aaNone },
        { "wide caption", "", "&Wide", {}, "", "Wide", {}, TAntiAlias::aaClearType },
        { "a note, GDI", "Notes", "", { "&first" }, "Notes", "", { "first" }, TAntiAlias::aaNone },
    };
    QCursor::setPos(0, 0); // no button hot
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(c.name);
        controlstest::Host host(400, 200);
        TDizGlowButton marked(nullptr), plain(nullptr);
        // Gives both buttons the same size and text engine, so that their pictures can differ
        // through the texts alone.
        const auto place = [&](TDizGlowButton& b, int top, const std::string& caption,
                               const std::string& wide, const std::vector<std::string>& notes) {
            b.SetParent(&host.form);
            b.SetBounds(10, top, 120, 60);
            b.SetAntiAlias(c.antiAlias);
            b.SetCaption(caption);
            b.SetWideCaption(wide);
            b.SetNotes(notes);
        };
        // The buttons are 60 high and start at 10 and 100, so they do not overlap on the form.
        place(marked, 10, c.caption, c.wideCaption, c.notes);
        place(plain, 100, c.plainCaption, c.plainWideCaption, c.plainNotes);
        // The flag means "hide", so clearing it shows the cues and setting it hides them. The
        // message goes to the marked button; the other has no mark to underline.
        marked.Perform(WM_UPDATEUISTATE, MakeWParam(UIS_CLEAR, UISF_HIDEACCEL), 0);
        // This half gives the next one its meaning: if the underline were not drawn at all, the
        // pictures would match with the cues hidden whatever the message did.
        EXPECT_NE(host.Grab(marked), host.Grab(plain)) << "cues shown: the mark is underlined";
        marked.Perform(WM_UPDATEUISTATE, MakeWParam(UIS_SET, UISF_HIDEACCEL), 0);
        EXPECT_EQ(host.Grab(marked), host.Grab(plain)) << "cues hidden: no underline";
    }
}

// The face alone, for what no button hands it: a word-wrapped caption within a maximum width or
// height measures the same without painting as painted.
TEST(GlowButtonMeasure, FaceWithinMaximumsMeasuresAsPainted)
{
    // Lives outside the loops because the inputs hold pointers to these fonts.
    glowtest::Fonts fonts;
    for (const TAntiAlias engine : { TAntiAlias::aaClearType, TAntiAlias::aaNone })
        for (const TButtonLayout layout : { TButtonLayout::blGlyphLeft, TButtonLayout::blGlyphTop }) {
            // The width measured without a maximum, kept separately for each pair of engine and
            // layout.
            int unbounded = 0;
            // A 0 means no maximum in that direction. The unlimited entry has to stay first,
            // because the other two are compared with the width it gives. The second limits the
            // width alone, and the third limits both.
            for (const TPoint maximum : { TPoint { 0, 0 }, TPoint { 60, 0 }, TPoint { 30, 20 } }) {
                SCOPED_TRACE(testing::Message()
                    << "engine " << static_cast<int>(engine) << ", layout " << static_cast<int>(layout)
                    << ", max " << maximum.X << " x " << maximum.Y);
                TGlowFaceInputs in;
                in.R = { 0, 0, 120, 60 };
                in.Caption = "A caption long enough to wrap";
                in.Font = &fonts.font;
                in.NotesFont = &fonts.notes;
                in.Notes = { "and a note" };
                in.WordWrap = true;
                in.AntiAlias = engine;
                in.Layout = layout;
                in.MaxWidth = maximum.X;
                in.MaxHeight = maximum.Y;
                // Both copies are taken from the untouched inputs, since each of the two calls
                // writes its results into the structure it is given.
                TGlowFaceInputs painted = in;
                // Painting has to be told to measure, whereas MeasureGlowButtonFace sets this flag
                // itself, as the check further down confirms.
                painted.Measure = true;
                // The surface has the same 120 x 60 as the face rectangle.
                testpaint::CanvasSurface surface(120, 60);
                PaintGlowButtonFace(surface.canvas, painted);
                TGlowFaceInputs measured = in;
                MeasureGlowButtonFace(measured);
                EXPECT_EQ(measured.Size, painted.Size);
                EXPECT_TRUE(measured.Measure);
                // The first pass records the unlimited width and later passes must come out
                // narrower, which shows that the maximum had an effect and that the equal sizes
                // are not just two unwrapped results. The comparison is with that width, not with
                // the maximum of 60 or 30 itself.
                if (maximum.X == 0)
                    unbounded = measured.Size.X;
                else
                    EXPECT_LT(measured.Size.X, unbounded) << "wrapped within the maximum";
            }
        }
}

} // namespace
