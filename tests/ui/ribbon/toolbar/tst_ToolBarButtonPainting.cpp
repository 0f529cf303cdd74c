// The toolbar button's faces by pixel probes, the placement of its image and caption, its shadow
// and its generated disabled glyph.

#include "ButtonPaintFixture.h"
#include "PixelProbe.h"

#include "ui/menus_styles/DizMenuStyler.h"
#include "ui/ribbon/toolbar/ToolBarButtonPainting.h"

#include "platform/canvas/CanvasText.h"
#include "platform/forms/ActnList.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace toolbartest;
using plat::TRect;

namespace {

// One state of the button and the two pixels that tell it apart: one well inside the face and one
// in the corner, where a frame would lie.
struct FaceRow {
    const char* name;
    std::function<void(OpenButton&)> setUp;
    QRgb fill; // at (5, 5)
    QRgb border; // at (0, 0)
};

class ButtonFaces : public ::testing::TestWithParam<FaceRow> { };

TEST_P(ButtonFaces, FillAndBorderOfTheState)
{
    StyledBar f;
    OpenButton* b = f.Add();
    // The button gets a colour of its own and no border, so a face that takes its colours from the
    // button instead of the styler shows up at once. The row's setUp runs after this and may still
    // change anything.
    b->Appearance().SetColor(kOwnColor);
    b->Appearance().SetColorTo(plat::clNone);
    b->Appearance().SetBorderColor(plat::clNone);
    GetParam().setUp(*b);
    const QImage img = Face(*b);
    EXPECT_EQ(At(img, 5, 5), GetParam().fill);
    EXPECT_EQ(At(img, 0, 0), GetParam().border);
}

// What a probe reads where the button paints nothing, so the transparent rows expect it at both
// points.
const QRgb kWhite = qRgb(255, 255, 255);

INSTANTIATE_TEST_SUITE_P(Table, ButtonFaces,
    ::testing::Values(FaceRow { "NormalTransparentFillsNothing", [](OpenButton&) {}, kWhite, kWhite },
        FaceRow { "Hot", [](OpenButton& b) { b.SetHot(true); }, Rgb(kHot), Rgb(kBorderHot) },
        FaceRow { "Pressed", [](OpenButton& b) { b.Press(5, 5); }, Rgb(kDown), Rgb(kBorderDown) },
        FaceRow { "CheckedGroupButton",
            [](OpenButton& b) {
                // The group must come before SetDown, because a plain button without a group
                // ignores being set down.
                b.SetGroupIndex(1);
                b.SetDown(true);
            },
            Rgb(kChecked), Rgb(kBorderChecked) },
        FaceRow { "HotCheckedGroupButtonShowsPressed",
            [](OpenButton& b) {
                b.SetGroupIndex(1);
                // Hot and checked together take the pressed colours, not the hot or the checked
                // ones.
                b.SetHot(true);
                b.SetDown(true);
            },
            Rgb(kDown), Rgb(kBorderDown) },
        FaceRow { "PressedCheckButtonShowsChecked",
            [](OpenButton& b) {
                // The state is set through SetDown, not by a mouse press. The check style can be
                // down without a group, and it shows the checked colours.
                b.SetStyle(TDizToolButtonStyle::tasCheck);
                b.SetDown(true);
            },
            Rgb(kChecked), Rgb(kBorderChecked) },
        FaceRow {
            "DisabledTransparentFillsNothing", [](OpenButton& b) { b.SetEnabled(false); }, kWhite, kWhite },
        FaceRow { "DisabledOpaqueTakesItsOwnColours",
            [](OpenButton& b) {
                // With the border colour set to none no frame is drawn, so the corner shows the
                // same fill as the inside.
                b.SetTransparent(false);
                b.SetEnabled(false);
            },
            Rgb(kOwnColor), Rgb(kOwnColor) }),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ButtonFaces, NormalCaptionTakesTheStylersCaptionColour)
{
    StyledBar f;
    // A TColor holds blue in its high byte and red in its low byte, the reverse of the usual web
    // order, so 0xFF0000 is blue.
    f.bar->CurrentStyler()->ButtonAppearance().SetCaptionTextColor(0xFF0000); // blue
    OpenButton* b = f.Add();
    b->SetCaption("WWW");
    b->SetShowCaption(true);
    b->Appearance().SetCaptionTextColor(0x0000FF); // red, unused with ParentStyler
    const QImage img = Face(*b);
    int blue = 0, red = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = At(img, x, y);
            // Text edges are blended, so no exact colour is asked for: a pixel counts when its
            // blue is above 200 and the other two are below 120. The comparison adds 0 or 1.
            blue += qBlue(p) > 200 && qRed(p) < 120 && qGreen(p) < 120;
            red += qRed(p) > 200 && qBlue(p) < 120 && qGreen(p) < 120;
        }
    EXPECT_GT(blue, 3);
    EXPECT_EQ(red, 0);
}

// Each colour of the appearance and of the menu bar's root item its own value: 0xA0 + n.
struct StateSources {
    StateSources()
    {
        // The order of this list fixes the values: four writers per state (fill, fill end, border,
        // caption) for normal, hot, down and checked. SetBorderDownColor is at index 10 and so
        // writes 0xAA, the border expected in the Down row. Moving an entry breaks the table
        // below.
        const std::vector<void (TButtonAppearance::*)(plat::TColor)> writers { &TButtonAppearance::SetColor,
            &TButtonAppearance::SetColorTo, &TButtonAppearance::SetBorderColor,
            &TButtonAppearance::SetCaptionTextColor, &TButtonAppearance::SetColorHot,
            &TButtonAppearance::SetColorHotTo, &TButtonAppearance::SetBorderHotColor,
            &TButtonAppearance::SetCaptionTextColorHot, &TButtonAppearance::SetColorDown,
            &TButtonAppearance::SetColorDownTo, &TButtonAppearance::SetBorderDownColor,
            &TButtonAppearance::SetCaptionTextColorDown, &TButtonAppearance::SetColorChecked,
            &TButtonAppearance::SetColorCheckedTo, &TButtonAppearance::SetBorderCheckedColor,
            &TButtonAppearance::SetCaptionTextColorChecked };
        for (size_t i = 0; i < writers.size(); ++i)
            (appearance.*writers[i])(static_cast<plat::TColor>(0xA0 + i));
        // Only hot and checked are made horizontal; the table expects false for normal and down,
        // which keep their defaults.
        appearance.SetGradientDirectionHot(TGradientDirection::gdHorizontal);
        appearance.SetGradientDirectionChecked(TGradientDirection::gdHorizontal);
        TRootItem& r = menu.RootItem();
        // The root item's values run from 0x10 to 0x1A, well away from the 0xA0 range, so a colour
        // read from the wrong source cannot match by chance.
        r.SetColor(0x10);
        r.SetColorTo(0x11);
        r.Font().SetColor(0x12);
        r.SetHoverColor(0, 0x13);
        r.SetHoverColor(1, 0x14);
        r.HoverBorderColor = 0x15;
        r.HoverTextColor = 0x16;
        r.SetSelectedColor(0, 0x17);
        r.SetSelectedColor(1, 0x18);
        r.SelectedBorderColor = 0x19;
        r.SelectedTextColor = 0x1A;
        r.SetGradientDirection(TMenuGradientDirection::gdVertical);
        // Set against the appearance, where hot is horizontal, so the direction too shows which
        // source was used.
        r.HoverGradientDirection = TMenuGradientDirection::gdVertical;
        r.SelectedGradientDirection = TMenuGradientDirection::gdHorizontal;
    }
    TButtonAppearance appearance;
    TDizMenuStyler menu { nullptr };
};

struct StateRow {
    const char* name;
    ribbon::TFaceState state;
    // Chooses the source: true passes the menu bar's root item, false passes null so that the
    // appearance supplies everything.
    bool root;
    ribbon::TFaceStateColours colours;
};

class FaceStateColours : public ::testing::TestWithParam<StateRow> { };

TEST_P(FaceStateColours, ColoursOfTheStateFromTheirSource)
{
    StateSources s;
    const StateRow& row = GetParam();
    const ribbon::TFaceStateColours c
        = ribbon::FaceStateColours(row.state, s.appearance, row.root ? &s.menu.RootItem() : nullptr);
    const ribbon::TFaceStateColours& e = row.colours;
    // Comparing the six colours as one list makes a failure print them all, which shows whether a
    // single field or the whole source is wrong.
    EXPECT_EQ(std::vector<plat::TColor>({ c.Fill, c.FillTo, c.Border, c.Caption, c.Section, c.SectionTo }),
        std::vector<plat::TColor>({ e.Fill, e.FillTo, e.Border, e.Caption, e.Section, e.SectionTo }));
    EXPECT_EQ(c.Horizontal, e.Horizontal);
}

using ribbon::TFaceState;
// Stands for no section colours: in the table only the Down rows have any.
constexpr plat::TColor kNo = plat::clNone;

// Down borrows its section from the hot state: 0xA4 and 0xA5 from the appearance, 0x13 and 0x14
// from the root item. Two root rows fall back on the appearance: the normal one for its frame,
// 0xA2, and the checked one for everything.
INSTANTIATE_TEST_SUITE_P(Table, FaceStateColours,
    ::testing::Values(
        StateRow { "Normal", TFaceState::fsNormal, false, { 0xA0, 0xA1, 0xA2, 0xA3, kNo, kNo, false } },
        StateRow { "Hot", TFaceState::fsHot, false, { 0xA4, 0xA5, 0xA6, 0xA7, kNo, kNo, true } },
        StateRow { "DownWithTheHotSection", TFaceState::fsDown, false,
            { 0xA8, 0xA9, 0xAA, 0xAB, 0xA4, 0xA5, false } },
        StateRow { "Checked", TFaceState::fsChecked, false, { 0xAC, 0xAD, 0xAE, 0xAF, kNo, kNo, true } },
        StateRow { "RootNormalKeepsTheAppearancesFrame", TFaceState::fsNormal, true,
            { 0x10, 0x11, 0xA2, 0x12, kNo, kNo, false } },
        StateRow { "RootHot", TFaceState::fsHot, true, { 0x13, 0x14, 0x15, 0x16, kNo, kNo, false } },
        StateRow { "RootDownWithTheHoverSection", TFaceState::fsDown, true,
            { 0x17, 0x18, 0x19, 0x1A, 0x13, 0x14, true } },
        StateRow { "RootCheckedIsTheAppearances", TFaceState::fsChecked, true,
            { 0xAC, 0xAD, 0xAE, 0xAF, kNo, kNo, true } }),
    [](const auto& row) { return std::string(row.param.name); });

// A 27 x 22 drop-down button: section (15, 0, 27, 22), body (0, 0, 15, 22).
OpenButton* DropDown(StyledBar& f, bool split)
{
    OpenButton* b = f.Add();
    b->SetDropDownButton(true);
    b->SetDropDownSplit(split);
    // Auto size goes off before the bounds are written, so that the 27 x 22 the probes rely on is
    // kept.
    b->SetAutoSize(false);
    b->SetBounds(0, 0, 27, 22);
    return b;
}

TEST(ButtonFaces, PressedSectionRunsFromColorHotToColorHotToBesideTheDownBody)
{
    StyledBar f;
    f.bar->CurrentStyler()->ButtonAppearance().SetColorHotTo(0xFF00FF);
    // The section is filled with the hot colours but follows the direction of the down state, so
    // this setting makes it run from top to bottom.
    f.bar->CurrentStyler()->ButtonAppearance().SetGradientDirectionDown(TGradientDirection::gdVertical);
    OpenButton* b = DropDown(f, true);
    // x = 3 lies on the body, so the body is pressed and the menu section beside it is not.
    b->Press(3, 5);
    const QImage img = Face(*b);
    EXPECT_EQ(At(img, 5, 5), Rgb(kDown));
    // 40 bands from top to bottom: orange (255, 128, 0) at the top towards magenta below.
    const QRgb top = At(img, 20, 1), low = At(img, 20, 20);
    EXPECT_EQ(qRed(top), 255);
    EXPECT_NEAR(qGreen(top), 128, 12);
    EXPECT_LT(qBlue(top), 24);
    EXPECT_LT(qGreen(low), 24);
    EXPECT_GT(qBlue(low), 220);
}

TEST(ButtonFaces, SplitFramesBodyAndButtonWithoutSplitOneFrame)
{
    for (bool split : { true, false }) {
        StyledBar f;
        OpenButton* b = DropDown(f, split);
        b->SetHot(true);
        const QImage img = Face(*b);
        SCOPED_TRACE(split);
        EXPECT_EQ(At(img, 26, 10), Rgb(kBorderHot)); // the whole button's right edge
        // x = 14 is the last column of the body (0 to 15). With the split the body has a frame of
        // its own there; without it the column is plain hot fill.
        EXPECT_EQ(At(img, 14, 10), split ? Rgb(kBorderHot) : Rgb(kHot)); // the body's own edge
    }
}

TEST(ButtonFaces, NavyThreeSidedFrameOnlyWithSplitWhileTheMenuIsOpen)
{
    for (bool split : { true, false }) {
        StyledBar f;
        OpenButton* b = DropDown(f, split);
        ScriptedMenu menu(&f.form);
        b->SetDropDownMenu(&menu);
        QImage open;
        // The frame exists only while the menu is shown, so the face is captured from inside the
        // menu's callback, before Press returns.
        menu.onShow = [&] { open = Face(*b); };
        b->Press(25, 5);
        // Had the menu not been shown, the image would be empty and the probes below meaningless,
        // so the test stops here.
        ASSERT_EQ(menu.shown, 1);
        SCOPED_TRACE(split);
        const QRgb navy = Rgb(plat::clNavy);
        // Comparing the match with split checks both cases in one line: navy must be there with
        // the split and must be missing without it.
        EXPECT_EQ(At(open, 0, 10) == navy, split);
        EXPECT_EQ(At(open, 10, 0) == navy, split);
        EXPECT_EQ(At(open, 26, 10) == navy, split);
        EXPECT_NE(At(open, 10, 21), navy); // open at the bottom
        EXPECT_NE(At(Face(*b), 0, 10), navy); // closed again
    }
}

struct ArrowRow {
    const char* name;
    TDockAlign position;
    int w, h;
    // The pixels in ink must be black and those in blank must not be. The blank ones lie right
    // beside the arrow, so an arrow that is too large or shifted by one pixel fails.
    std::vector<std::pair<int, int>> ink, blank;
};

class DropDownArrows : public ::testing::TestWithParam<ArrowRow> { };

TEST_P(DropDownArrows, FiveThreeOnePixelsAtTheAnchor)
{
    StyledBar f;
    OpenButton* b = DropDown(f, true);
    // Takes the button off the toolbar, so that the row's own dock position and size are the ones
    // used for painting.
    b->SetParent(nullptr);
    b->SetPosition(GetParam().position);
    b->SetBounds(0, 0, GetParam().w, GetParam().h);
    const QImage img = Face(*b);
    const QRgb black = qRgb(0, 0, 0);
    for (auto [x, y] : GetParam().ink)
        EXPECT_EQ(At(img, x, y), black) << x << "," << y;
    for (auto [x, y] : GetParam().blank)
        EXPECT_NE(At(img, x, y), black) << x << "," << y;
}

// Lists n neighbouring points from (x, y): downwards when column is true, otherwise to the right.
// Run(18, 10, 5, false) gives x = 18 to 22 on row 10.
std::vector<std::pair<int, int>> Run(int x, int y, int n, bool column)
{
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < n; ++i)
        out.push_back(column ? std::pair { x, y + i } : std::pair { x + i, y });
    return out;
}

// Puts the runs of an arrow end to end in one list. A single point, such as the tip, is given as a
// list of one pair.
std::vector<std::pair<int, int>> Join(std::initializer_list<std::vector<std::pair<int, int>>> parts)
{
    std::vector<std::pair<int, int>> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Each arrow is three lines of 5, 3 and 1 pixels, every line starting one pixel further in, so the
// tip sits at the middle of the first. On the side toolbars the anchor's x is the rightmost
// column: the tip for daLeft (columns 9, 10, 11) and the base for daRight (columns 10, 9, 8).
INSTANTIATE_TEST_SUITE_P(Table, DropDownArrows,
    ::testing::Values(
        // Section (15, 0, 27, 22): anchor (18, 10), pointing down.
        ArrowRow { "DownOnHorizontal", TDockAlign::daTop, 27, 22,
            Join({ Run(18, 10, 5, false), Run(19, 11, 3, false), { { 20, 12 } } }),
            { { 17, 10 }, { 23, 10 }, { 18, 11 }, { 19, 12 }, { 20, 13 } } },
        // Section (0, 15, 22, 27): daLeft anchor (11, 18), pointing right.
        ArrowRow { "RightOnLeftToolbar", TDockAlign::daLeft, 22, 27,
            Join({ Run(9, 18, 5, true), Run(10, 19, 3, true), { { 11, 20 } } }),
            { { 9, 17 }, { 9, 23 }, { 10, 18 }, { 11, 19 }, { 12, 20 } } },
        // daRight anchor (10, 18), pointing left.
        ArrowRow { "LeftOnRightToolbar", TDockAlign::daRight, 22, 27,
            Join({ Run(10, 18, 5, true), Run(9, 19, 3, true), { { 8, 20 } } }),
            { { 10, 17 }, { 10, 23 }, { 9, 18 }, { 8, 19 }, { 7, 20 } } }),
    [](const auto& row) { return std::string(row.param.name); });

// Placement: a body of 60 x 40 (vertical 40 x 60), an image of 16 x 16, a caption of 20 x 10 and
// spacing 4.
struct PlaceRow {
    const char* name;
    bool horizontal;
    TGlyphPosition position;
    int x, y;
    // The rectangle the caption is drawn in. Its free side reaches to the edge of the body;
    // alignment inside it comes from the flags.
    TRect tr;
    // Where a vertical caption starts. Horizontal rows leave it empty because the test does not
    // compare it for them.
    plat::TPoint p;
    // Given without DT_SINGLELINE, which the test adds for all rows.
    unsigned flags;
};

class GlyphPlacement : public ::testing::TestWithParam<PlaceRow> { };

TEST_P(GlyphPlacement, ImageTextRectangleStartAndFlags)
{
    const PlaceRow& r = GetParam();
    // The vertical body is the horizontal one with width and height exchanged, so both directions
    // have the same room along the toolbar.
    const TRect body = r.horizontal ? TRect { 0, 0, 60, 40 } : TRect { 0, 0, 40, 60 };
    const ribbon::TGlyphPlace g = ribbon::PlaceGlyphAndCaption(
        r.horizontal, r.position, body, body.Bottom, { 16, 16 }, { 20, 10 }, 4, true);
    EXPECT_EQ(g.X, r.x);
    EXPECT_EQ(g.Y, r.y);
    EXPECT_EQ(g.TR, r.tr);
    if (!r.horizontal) {
        EXPECT_EQ(g.P, r.p);
    }
    EXPECT_EQ(g.Flags, r.flags | plat::DT_SINGLELINE);
}

using plat::DT_BOTTOM, plat::DT_CENTER, plat::DT_LEFT, plat::DT_RIGHT, plat::DT_TOP, plat::DT_VCENTER;

// Image, gap and caption are centred as one block. HLeft: 16 + 4 + 20 = 40 of 60 leaves 10 on
// either side, so the image is at x = 10 and the text starts at 10 + 16 + 4 = 30. HTop: 16 + 4 +
// 10 = 30 of 40 gives y = 5 and text from 25. A vertical caption is turned, so its 20 runs down
// the button: VLeftImageAbove has the image at y = 10 and the text at 30.
INSTANTIATE_TEST_SUITE_P(Table, GlyphPlacement,
    ::testing::Values(PlaceRow { "HLeft", true, TGlyphPosition::gpLeft, 10, 12, { 30, 0, 60, 40 }, {},
                          DT_VCENTER | DT_LEFT },
        PlaceRow { "HTop", true, TGlyphPosition::gpTop, 22, 5, { 0, 25, 60, 40 }, {}, DT_CENTER | DT_TOP },
        PlaceRow {
            "HRight", true, TGlyphPosition::gpRight, 34, 12, { 10, 0, 30, 40 }, {}, DT_VCENTER | DT_RIGHT },
        PlaceRow {
            "HBottom", true, TGlyphPosition::gpBottom, 22, 19, { 0, 5, 60, 19 }, {}, DT_CENTER | DT_VCENTER },
        PlaceRow { "VLeftImageAbove", false, TGlyphPosition::gpLeft, 12, 10, { 25, 30, 40, 60 }, { 25, 30 },
            DT_CENTER | DT_TOP },
        PlaceRow { "VTopImageRight", false, TGlyphPosition::gpTop, 19, 22, { 13, 20, 15, 60 }, { 13, 20 },
            DT_CENTER | DT_VCENTER },
        PlaceRow { "VRightImageBelow", false, TGlyphPosition::gpRight, 12, 34, { 25, 10, 40, 30 }, { 25, 10 },
            DT_CENTER | DT_BOTTOM },
        PlaceRow { "VBottomImageLeft", false, TGlyphPosition::gpBottom, 5, 22, { 38, 0, 40, 60 }, { 38, 20 },
            DT_CENTER | DT_VCENTER }),
    [](const auto& row) { return std::string(row.param.name); });

TEST(GlyphPlacement, CaptionlessTopImageIsCentredVertically)
{
    const ribbon::TGlyphPlace g = ribbon::PlaceGlyphAndCaption(
        true, TGlyphPosition::gpTop, { 0, 0, 23, 22 }, 22, { 16, 16 }, { 0, 0 }, 0, true);
    // With no caption and no spacing only the image is left to centre: (22 - 16) / 2 = 3.
    EXPECT_EQ(g.Y, 3);
}

TEST(GlyphPlacement, WithoutAutoSizeANarrowBodyPutsTheImageAtOneAndCutsTheCaption)
{
    // The block needs 40 but the body has 20, so centring gives (20 - 40) / 2 = -10. Without auto
    // size the image is moved to 1 instead, which is a shift of 11, and the caption's left edge
    // moves by the same amount.
    const ribbon::TGlyphPlace h = ribbon::PlaceGlyphAndCaption(
        true, TGlyphPosition::gpLeft, { 0, 0, 20, 22 }, 22, { 16, 16 }, { 20, 10 }, 4, false);
    EXPECT_EQ(h.X, 1);
    EXPECT_EQ(h.TR.Left, 10 + 11); // -10 + 16 + 4, grown by |X| + 1
    EXPECT_TRUE(h.Flags & plat::DT_END_ELLIPSIS);
    // The same shortage along the height: 20 for a block of 40, so here Y is the coordinate that
    // is moved to 1.
    const ribbon::TGlyphPlace v = ribbon::PlaceGlyphAndCaption(
        false, TGlyphPosition::gpLeft, { 0, 0, 22, 20 }, 20, { 16, 16 }, { 20, 10 }, 4, false);
    EXPECT_EQ(v.Y, 1);
    EXPECT_TRUE(v.Flags & plat::DT_END_ELLIPSIS);
    // A body of 60 holds the block of 40, so the caption is not cut although auto size is off.
    const ribbon::TGlyphPlace wide = ribbon::PlaceGlyphAndCaption(
        true, TGlyphPosition::gpLeft, { 0, 0, 60, 22 }, 22, { 16, 16 }, { 20, 10 }, 4, false);
    EXPECT_FALSE(wide.Flags & plat::DT_END_ELLIPSIS);
}

// An 8 x 8 glyph: a red 4 x 4 square at (2, 2) on Ground.
std::unique_ptr<plat::TBitmap> Glyph(plat::TColor Ground)
{
    auto g = std::make_unique<plat::TBitmap>();
    g->SetSize(8, 8);
    // The ground also fills the corners. The hot shadow test expects it not to be painted at all,
    // for fuchsia and for black, so it acts as the transparent colour.
    g->Canvas()->Brush()->SetColor(Ground);
    g->Canvas()->FillRect({ 0, 0, 8, 8 });
    g->Canvas()->Brush()->SetColor(0x0000FF);
    g->Canvas()->FillRect({ 2, 2, 6, 6 });
    return g;
}

TEST(ButtonGlyphs, AutoSizeOffPaintsTheImageAtOneBesideALongCaption)
{
    StyledBar f;
    OpenButton* b = f.Add();
    b->SetGlyph(*Glyph(plat::clFuchsia));
    b->SetCaption("A caption far too long for the button");
    b->SetShowCaption(true);
    b->SetAutoSize(false);
    // With a height of 22 the 8-pixel glyph is centred at Y = (22 - 8) / 2 = 7. The caption cannot
    // fit in 40, which forces the image to X = 1.
    b->SetBounds(0, 0, 40, 22);
    const QImage img = Face(*b);
    EXPECT_EQ(At(img, 1 + 2, 7 + 2), qRgb(255, 0, 0)); // the square's corner at X = 1, Y = 7
    // The pixel just left of the square's corner. Together with the line above it pins X to
    // exactly 1.
    EXPECT_NE(At(img, 2 + 2 - 2, 7 + 2), qRgb(255, 0, 0));
}

TEST(ButtonGlyphs, ShadowUnderAHotImageOnlyAndNoneForABlackCornerGlyph)
{
    for (plat::TColor ground : { plat::clFuchsia, plat::clBlack }) {
        StyledBar f;
        // Without a hot fill or border the background stays white, so whatever else appears is the
        // glyph or its shadow.
        f.bar->CurrentStyler()->ButtonAppearance().SetColorHot(plat::clNone);
        f.bar->CurrentStyler()->ButtonAppearance().SetBorderHotColor(plat::clNone);
        OpenButton* b = f.Add();
        b->SetGlyph(*Glyph(ground));
        b->SetShaded(true);
        // The image at (X, Y): red square from X + 2, its shadow's from X + 4.
        const int X = (b->Width() - 8) / 2, Y = (b->Height() - 8) / 2;
        const QImage cold = Face(*b);
        b->Perform(plat::CM_MOUSEENTER, 0, 0);
        ASSERT_TRUE(b->Hot());
        const QImage hot = Face(*b);
        SCOPED_TRACE(ground);
        // The red square covers X + 2 to X + 5 and the shadow, two pixels further on, X + 4 to X +
        // 7. So X + 7 can only be coloured by the shadow, while X + 3 below is glyph alone.
        EXPECT_EQ(At(cold, X + 7, Y + 7), qRgb(255, 255, 255));
        EXPECT_EQ(At(hot, X + 3, Y + 3), qRgb(255, 0, 0));
        EXPECT_EQ(At(hot, X + 7, Y + 7), ground == plat::clFuchsia ? Rgb(plat::clGray) : qRgb(255, 255, 255));
        EXPECT_EQ(At(hot, X + 1, Y + 1), qRgb(255, 255, 255));
    }
}

TEST(ButtonGlyphs, BlackCornerGlyphShadowIsGreyThroughout)
{
    StyledBar f;
    OpenButton* b = f.Add();
    b->SetGlyph(*Glyph(plat::clBlack));
    b->SetShaded(true);
    plat::TBitmap& shade = b->GlyphShade();
    ASSERT_EQ(shade.Width(), 8);
    // Even the corner is grey, so nothing sets a shadow apart from its ground. That agrees with
    // the test above, where a black-cornered glyph shows no shadow when hot.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(shade.Canvas()->Pixel(x, y), plat::clGray) << x << "," << y;
}

TEST(ButtonGlyphs, DisabledGreyTable)
{
    const struct {
        // The rows fit 96 plus half the mean of the three channels, rounded down at each step.
        // (200, 0, 0) has the mean 66, half is 33, and the result is 129; black gives the lowest
        // value, 96, and white the highest, 223.
        int r, g, b, want;
    } rows[] = { { 0, 0, 0, 96 }, { 255, 255, 255, 223 }, { 1, 1, 2, 96 }, { 2, 2, 3, 97 },
        { 30, 60, 90, 126 }, { 100, 101, 101, 146 }, { 200, 0, 0, 129 } };
    for (const auto& r : rows)
        EXPECT_EQ(ribbon::DisabledGrey(r.r, r.g, r.b), r.want) << r.r << "," << r.g << "," << r.b;
}

TEST(ButtonGlyphs, GlyphWriteMakesTheDisabledGlyphOnlyWhenEmpty)
{
    StyledBar f;
    OpenButton* b = f.Add();
    plat::TBitmap g;
    g.SetSize(2, 2);
    g.Canvas()->Brush()->SetColor(static_cast<plat::TColor>(plat::RGB(30, 60, 90)));
    g.Canvas()->FillRect({ 0, 0, 2, 2 });
    // The first write finds no disabled glyph and makes one: (30, 60, 90) has the mean 60, and 96
    // + 30 = 126 in all three channels.
    b->SetGlyph(g);
    EXPECT_EQ(b->GlyphDisabled().Canvas()->Pixel(1, 1), static_cast<plat::TColor>(plat::RGB(126, 126, 126)));
    plat::TBitmap other;
    other.SetSize(2, 2);
    // The second write replaces the glyph but finds a disabled one already there and keeps it, so
    // changing the glyph later does not refresh its grey version.
    b->SetGlyph(other);
    EXPECT_EQ(b->GlyphDisabled().Canvas()->Pixel(1, 1), static_cast<plat::TColor>(plat::RGB(126, 126, 126)));
}

TEST(ButtonGlyphs, DisabledCaptionIsEmbossed)
{
    StyledBar f;
    OpenButton* b = f.Add();
    b->SetTransparent(false);
    // Yellow, with red at 255 and blue at 0, is far from white and from any grey, so the ground
    // itself is not counted as highlight or shadow.
    b->Appearance().SetColor(0x00FFFF);
    b->Appearance().SetColorTo(plat::clNone);
    b->SetCaption("MMM");
    b->SetShowCaption(true);
    b->SetEnabled(false);
    const QImage img = Face(*b);
    const QRgb highlight = Rgb(plat::clBtnHighlight), shadow = Rgb(plat::clBtnShadow);
    // Allows a difference below 40 in each channel, since the edges of the letters are blended
    // with the ground.
    auto near = [](QRgb a, QRgb c) {
        return std::abs(qRed(a) - qRed(c)) < 40 && std::abs(qGreen(a) - qGreen(c)) < 40
            && std::abs(qBlue(a) - qBlue(c)) < 40;
    };
    int lit = 0, dark = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            lit += near(At(img, x, y), highlight);
            dark += near(At(img, x, y), shadow);
        }
    EXPECT_GT(lit, 3);
    EXPECT_GT(dark, 3);
}

// A list of one 16 x 16 image in Colour.
std::unique_ptr<plat::TCustomImageList> OneImage(plat::TColor Colour, int count = 1)
{
    auto list = Images(16);
    for (int i = 0; i < count; ++i) {
        plat::TBitmap bmp;
        bmp.SetSize(16, 16);
        // Adding i changes the low byte, which is red, so the images of one list differ by one
        // step each and an exact probe can tell which index was drawn. A low byte of 0xFF would
        // carry into green with a second image.
        bmp.Canvas()->Brush()->SetColor(Colour + static_cast<plat::TColor>(i));
        bmp.Canvas()->FillRect({ 0, 0, 16, 16 });
        list->Add(bmp);
    }
    return list;
}

TEST(ButtonImages, DisabledButtonDrawsDisabledImagesEnabledElseTheListGreyed)
{
    for (bool withDisabledList : { true, false }) {
        StyledBar f;
        auto normal = OneImage(0x0000FF);
        auto disabled = OneImage(0xFF0000);
        f.bar->SetImages(normal.get());
        if (withDisabledList)
            f.bar->SetDisabledImages(disabled.get());
        OpenButton* b = f.Add();
        b->SetImageIndex(0);
        b->SetEnabled(false);
        const QImage img = Face(*b);
        // The centre of the button lies inside the 16 x 16 image, away from any frame.
        const QRgb centre = At(img, b->Width() / 2, b->Height() / 2);
        SCOPED_TRACE(withDisabledList);
        if (withDisabledList)
            EXPECT_EQ(centre, qRgb(0, 0, 255));
        else
            EXPECT_NE(centre, qRgb(255, 0, 0));
        // The lists are declared after the fixture and so are destroyed before the toolbar, which
        // has to let go of them first.
        f.bar->SetDisabledImages(nullptr);
        f.bar->SetImages(nullptr);
    }
}

TEST(ButtonImages, ForceImageIndexKeepsTheButtonsIndexAndTheToolbarsList)
{
    for (bool force : { true, false }) {
        StyledBar f;
        auto barList = OneImage(0x0000F0, 2); // red-ish, index 1 is 0x0000F1
        auto actionList = OneImage(0xF00000); // blue-ish
        f.bar->SetImages(barList.get());
        plat::TActionList actions(&f.form);
        actions.Images = actionList.get();
        plat::TCustomAction action(&f.form);
        action.SetActionList(&actions);
        action.SetImageIndex(0);
        OpenButton* b = f.Add();
        b->SetAction(&action);
        // Written after the action is assigned, because assigning it hands the action's own index,
        // 0, to the button.
        b->SetImageIndex(1);
        b->SetForceImageIndex(force);
        const QImage img = Face(*b);
        SCOPED_TRACE(force);
        // Forced, the button draws its own index 1 from the toolbar's list. Otherwise it draws the
        // action's image from the action's list, which holds just one.
        EXPECT_EQ(At(img, b->Width() / 2, b->Height() / 2), force ? Rgb(0x0000F1) : Rgb(0xF00000));
        // The action and the lists are locals that go before the form, so the button and the
        // toolbar drop them here.
        b->SetAction(nullptr);
        f.bar->SetImages(nullptr);
    }
}

} // namespace
