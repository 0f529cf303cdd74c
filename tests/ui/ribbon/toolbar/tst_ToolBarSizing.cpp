// Toolbar button sizing: the extent from image, caption, spacing and margins, and the fit of a
// button's thickness to its toolbar. Caption widths and the text height are measured here with
// the same font the button measures with.

#include "ToolBarFixture.h"

#include "ui/menus_styles/ToolBarStyler.h"

#include "platform/canvas/CanvasText.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

using namespace toolbartest;

namespace {

// One row of the extent table: the measured parts of a button and the size they must give. Length
// runs along the toolbar and thickness across it. The name becomes part of the test's name, so it
// must be unique and hold only letters, digits or underscores.
struct ExtentRow {
    const char* name;
    TButtonSizeParts parts;
    int length;
    int thickness;
};

// The text height is fixed at 13, so the expected numbers in the table hold whatever fonts the
// machine has. A zero length, thickness or text width stands for a missing image or caption.
TButtonSizeParts Parts(int L, int T, int TW, TGlyphPosition G = TGlyphPosition::gpLeft, bool dropDown = false,
    bool quickAccess = false)
{
    TButtonSizeParts p;
    p.ImageLength = L;
    p.ImageThickness = T;
    p.TextWidth = TW;
    p.TextHeight = 13;
    p.GlyphPosition = G;
    p.DropDownButton = dropDown;
    p.QuickAccessPadding = quickAccess;
    return p;
}

class ButtonExtents : public ::testing::TestWithParam<ExtentRow> { };

// Checks the arithmetic alone: no toolbar, control or font takes part, only the parts of the row.
TEST_P(ButtonExtents, LengthAndThickness)
{
    const TButtonExtent e = ButtonExtent(GetParam().parts);
    EXPECT_EQ(e.Length, GetParam().length);
    EXPECT_EQ(e.Thickness, GetParam().thickness);
}

// Both margins of a direction add up to 8, and 4 separates image and caption. Side by side, 16 + 4
// + 40 + 8 = 68 long and max(16, 13) + 8 = 24 thick. Stacked, the longer part counts, 40 + 8 = 48,
// and the thicknesses add up, 16 + 4 + 13 + 8 = 41, even without a caption. A length under 15 is
// raised to it: 6 + 8 = 14 gives 15. The drop-down part adds 12 after that (15 + 12 = 27) and the
// quick access padding adds 8 (68 + 8 = 76).
INSTANTIATE_TEST_SUITE_P(Table, ButtonExtents,
    ::testing::Values(ExtentRow { "Empty", Parts(0, 0, 0), 15, 21 },
        ExtentRow { "EmptyWithDropDown", Parts(0, 0, 0, TGlyphPosition::gpLeft, true), 27, 21 },
        ExtentRow { "ImageAndCaption", Parts(16, 16, 40), 68, 24 },
        ExtentRow { "ImageAndCaptionOnTheRight", Parts(16, 16, 40, TGlyphPosition::gpRight), 68, 24 },
        ExtentRow { "ImageAndCaptionOnAQuickAccessToolBar",
            Parts(16, 16, 40, TGlyphPosition::gpLeft, false, true), 76, 24 },
        ExtentRow { "CaptionOnly", Parts(0, 0, 30), 38, 21 },
        ExtentRow { "ImageOnly", Parts(16, 16, 0), 24, 24 },
        ExtentRow { "SmallImageStillFifteen", Parts(6, 6, 0), 15, 21 },
        ExtentRow { "ImageOnTopKeepsTheTextLine", Parts(16, 16, 0, TGlyphPosition::gpTop), 24, 41 },
        ExtentRow { "ImageOnTopWithCaption", Parts(16, 16, 40, TGlyphPosition::gpTop), 48, 41 },
        ExtentRow { "ImageBelowWithDropDown", Parts(16, 16, 40, TGlyphPosition::gpBottom, true), 60, 41 }),
    [](const auto& row) { return std::string(row.param.name); });

// What the button measures: the caption in one line with the prefix processed, and "gh".
int CaptionWidth(const plat::TFont& font, const std::string& caption)
{
    plat::TCustomControl probe(nullptr);
    probe.Canvas()->Font()->Assign(font);
    plat::TRect r { 0, 0, 1000, 100 };
    // DT_CALCRECT draws nothing and writes the needed size into r. As prefixes are processed, the
    // ampersand of "Open &file" marks a letter and adds no width of its own.
    plat::DrawTextEx(*probe.Canvas(), caption, r, plat::DT_CALCRECT | plat::DT_SINGLELINE);
    return r.Right - r.Left;
}

int TextHeight(const plat::TFont& font)
{
    plat::TCustomControl probe(nullptr);
    probe.Canvas()->Font()->Assign(font);
    return probe.Canvas()->TextHeight("gh");
}

// Encodes a plain picture in memory, so that a test can load one of a known size without a file on
// disk.
std::string PngBytes(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes.toStdString();
}

struct Sized {
    int width;
    int height;
};

// The expected size is worked out by the row itself because it depends on the font in use, which
// is only known once the button stands on its toolbar.
struct FitRow {
    const char* name;
    // Sets the button up and answers the size it should take.
    std::function<Sized(Bar&, ProbeButton&)> setUp;
};

class ButtonFits : public ::testing::TestWithParam<FitRow> { };

TEST_P(ButtonFits, TakesTheMeasuredSize)
{
    Bar f;
    // A toolbar 26 high whatever its buttons: sized to them it would hand its height back.
    f.bar->SetAutoSize(false);
    auto images = Images(16);
    f.bar->SetImages(images.get());
    // The floor for a button's height follows from this: 26 - 4 = 22, the number that recurs in
    // the rows below.
    f.bar->SetHeight(26);
    ProbeButton* b = f.AddButton();
    // The setup runs first and the button is read afterwards, so the row's changes must have
    // resized it by then, through the setters or an explicit AdjustSize.
    const Sized want = GetParam().setUp(f, *b);
    EXPECT_EQ(b->Width(), want.width);
    EXPECT_EQ(b->Height(), want.height);
}

INSTANTIATE_TEST_SUITE_P(Table, ButtonFits,
    ::testing::Values(FitRow { "NoImageNoCaption",
                          [](Bar&, ProbeButton& b) {
                              b.SetShowCaption(false);
                              // The length is the minimum of 15. The height is the text line with
                              // its margins, or 22 if that is more: a text 13 high needs only 21
                              // and gets 22.
                              return Sized { 15, std::max(TextHeight(*b.Font()) + 8, 22) };
                          } },
        FitRow { "DropDown",
            [](Bar&, ProbeButton& b) {
                b.SetDropDownButton(true);
                return Sized { 27, std::max(TextHeight(*b.Font()) + 8, 22) };
            } },
        FitRow { "ImageAndCaptionInTheStylersFont",
            [](Bar& f, ProbeButton& b) {
                plat::TFont big;
                big.SetSize(20);
                f.bar->CurrentStyler()->ButtonAppearance().SetCaptionFont(big);
                b.SetCaption("Open &file");
                b.SetImageIndex(0);
                b.SetShowCaption(true);
                const int tw = CaptionWidth(big, "Open &file");
                // Guards the row against proving nothing: if both fonts gave the same width, the
                // expected size could not tell which one was measured.
                EXPECT_GT(tw, CaptionWidth(*b.Font(), "Open &file"));
                // The styler's font decides the width only; the height still goes by the button's
                // own font.
                return Sized { 16 + 4 + tw + 8, std::max(std::max(16, TextHeight(*b.Font())) + 8, 22) };
            } },
        FitRow { "ImageAndCaptionInItsOwnFont",
            [](Bar& f, ProbeButton& b) {
                plat::TFont big;
                big.SetSize(20);
                f.bar->CurrentStyler()->ButtonAppearance().SetCaptionFont(big);
                // Cut off from the toolbar's styler, the button measures its caption in its own
                // font, although the styler still holds the big one.
                b.SetParentStyler(false);
                b.SetCaption("Open &file");
                b.SetImageIndex(0);
                b.SetShowCaption(true);
                const int tw = CaptionWidth(*b.Font(), "Open &file");
                return Sized { 16 + 4 + tw + 8, std::max(std::max(16, TextHeight(*b.Font())) + 8, 22) };
            } },
        FitRow { "ImageOnTopWithoutCaption",
            [](Bar&, ProbeButton& b) {
                b.SetImageIndex(0);
                b.SetGlyphPosition(TGlyphPosition::gpTop);
                // Room for the text line is kept under the image although no caption is set, as in
                // the extent table.
                return Sized { 24, 16 + 4 + TextHeight(*b.Font()) + 8 };
            } },
        FitRow { "GlyphDisabledAloneThenAPicture",
            [](Bar&, ProbeButton& b) {
                plat::TBitmap g;
                g.SetSize(20, 18);
                b.SetGlyphDisabled(g);
                b.AdjustSize();
                // The disabled glyph counts with no other image set: 20 + 8 = 28.
                EXPECT_EQ(b.Width(), 28);
                TDizGPPicture picture;
                EXPECT_TRUE(picture.LoadFromBytes(PngBytes(30, 12)));
                b.SetPicture(picture);
                b.AdjustSize();
                // The picture now decides the length in place of the glyph: 30 + 8 = 38, not 28.
                // It is only 12 high, so the text line may set the height.
                return Sized { 38, std::max(std::max(12, TextHeight(*b.Font())) + 8, 22) };
            } },
        FitRow { "AutoSizeOffChangesNothing",
            [](Bar&, ProbeButton& b) {
                // Must come before the bounds and the image: with sizing still on, each later
                // change could replace the 50 by 40.
                b.SetAutoSize(false);
                b.SetBounds(0, 0, 50, 40);
                b.SetDropDownButton(true);
                b.SetImageIndex(0);
                return Sized { 50, 40 };
            } },
        FitRow { "ALeftToolBarStacksTheButton",
            [](Bar&, ProbeButton& b) {
                b.SetImageIndex(0);
                b.SetPosition(TDockAlign::daLeft);
                // Length and thickness change places: the thickness becomes the width, and the
                // image's length 16 + 8 = 24 the height.
                return Sized { std::max(16, TextHeight(*b.Font())) + 8, 24 };
            } },
        FitRow { "NoAutoPositionKeepsTheHeight",
            [](Bar& f, ProbeButton& b) {
                f.bar->SetAutoPositionControls(false);
                EXPECT_FALSE(f.bar->AutoPositionControls() && f.bar->AutoSize());
                b.SetBounds(0, 0, 23, 40);
                b.SetDropDownButton(true);
                // The length is still fitted, 15 + 12 = 27, while the height stays at the 40 set
                // by hand.
                return Sized { 27, 40 };
            } },
        FitRow { "ATallToolBarGrowsTheButton",
            [](Bar& f, ProbeButton& b) {
                f.bar->SetHeight(60);
                b.AdjustSize();
                // The same margin of 4 as above, now larger than the content needs: 60 - 4 = 56.
                return Sized { 15, 56 };
            } }),
    [](const auto& row) { return std::string(row.param.name); });

// There is no toolbar to fit to, so the setters that would otherwise resize the button leave it at
// its initial 23 by 22.
TEST(ButtonSizing, WithoutAParentNothingChanges)
{
    ProbeButton b(nullptr);
    b.SetDropDownButton(true);
    b.SetShowCaption(true);
    EXPECT_EQ(b.Width(), 23);
    EXPECT_EQ(b.Height(), 22);
}

} // namespace
