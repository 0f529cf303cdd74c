/*
 * Checks the sizes that MeasureMenuItem reports and the text that MenuShortCutText makes of a
 * shortcut. The parameterised tests run at three screen scales: each sets the scale, measures
 * reference text with Line in the font the item should use, builds the expected size from it and
 * compares that with the result of Measure. A drop-down item's width is expected in scaled pixels,
 * its height divided by the scale again. The shortcut tests either replace the key names in the
 * shared MenuSystem with a fake layout or compare with ShortCutToText.
 */
#include "ui/menus_styles/MenuDrawing.h"

#include "ui/menus_styles/MenuSystem.h"

#include "platform/canvas/CanvasText.h"
#include "platform/canvas/ImageList.h"

#include <gtest/gtest.h>

#include "MenuFixture.h"

#include <cmath>
#include <functional>
#include <vector>

using namespace plat;
using menutest::DropDownItem;
using menutest::ScreenDpi;

namespace {

// One line as the platform measures it in the canvas's font.
TSize Line(TCanvas& c, const std::string& s)
{
    // DT_CALCRECT writes the text's size into the empty rectangle and draws nothing.
    TRect r;
    DrawTextEx(c, s, r, DT_CALCRECT | DT_SINGLELINE);
    return { r.Width(), r.Height() };
}

// In the default rounding mode nearbyint takes a half to the even neighbour: at 144 ppi 7 pixels
// become 10.5 and then 10, and 15 become 22.5 and then 22. Rounding halves up would put the
// expected sizes a pixel off.
int RoundHalfEven(float v)
{
    return static_cast<int>(std::nearbyint(v));
}

// Compared as a whole, so one failure shows width and height together through PrintTo.
struct Measured {
    int w, h;
    friend bool operator==(const Measured&, const Measured&) = default;
};

void PrintTo(const Measured& m, std::ostream* os)
{
    *os << m.w << " x " << m.h;
}

// Measures as the platform asks: the menu font on the canvas, 0 x 18 proposed.
Measured Measure(const TMenuItemFacts& f, TDizMenuStyler& s, bool sideBar)
{
    testpaint::CanvasSurface surface(10, 10);
    GetMenuFont(*surface.canvas.Font());
    int w = 0, h = 18;
    MeasureMenuItem(f, &s, surface.canvas, w, h, sideBar);
    return { w, h };
}

class MenuMeasure : public ::testing::TestWithParam<int> { };

TEST_P(MenuMeasure, ItemKindsAtTheScreenScale)
{
    const int ppi = GetParam();
    // Comes before anything that depends on the scale, such as the arrow width and the menu font
    // below.
    ScreenDpi dpi(ppi);
    const float S = static_cast<float>(ppi) / 96.0f;
    const int AW = MenuArrowWidth();
    // The numbers agree with 17 pixels scaled: 21.25 gives 21, and 25.5 gives the even 26.
    EXPECT_EQ(AW, ppi == 96 ? 17 : ppi == 120 ? 21 : 26);
    TDizMenuStyler s(nullptr);
    testpaint::CanvasSurface ref(10, 10);
    TCanvas& c = ref.canvas;
    GetMenuFont(*c.Font());
    TFont notes;
    notes.Assign(s.NotesFont());
    TFont menuFont;
    GetMenuFont(menuFont);
    // A drop-down item's fixed spacings at the scale: the icon column, 15 and 7 around the text, 6
    // above and below it.
    auto px = [S](int pixels) { return RoundHalfEven(S * static_cast<float>(pixels)); };
    // Rounds an odd height up: 17 gives 18, while 16 stays 16.
    auto even = [](int h) { return (h + 1) / 2 * 2; };
    // The drop-down height: 18 proposed, less 3 without an image, plus 2, made even, then the
    // text's; all divided by S at the end.
    auto high = [&](int base, int a) { return RoundHalfEven(static_cast<float>(std::max(base, a)) / S); };
    const TSize open = Line(c, "Open");
    const int icon = px(s.IconBar().Size());
    // At 96 ppi this is the text's width plus 24 + 15 + 7 + 17 = 63 pixels.
    const int plainW = icon + px(15) + open.cx + px(7) + AW;
    // At 96 ppi 18 - 3 + 2 = 17 becomes 18; at 120 ppi 18 - 4 + 2 = 16 stays.
    const int plainBase = even(18 - px(3) + px(2));
    const int plainH = high(plainBase, open.cy + px(6));
    // The notes font is on the canvas for these two measurements only. The menu font must be back
    // before the table below is built, since its entries measure their shortcut texts on the same
    // canvas.
    c.Font()->Assign(notes);
    const int LH = Line(c, "gh").cy;
    const int notesW = Line(c, "the files you had").cx;
    c.Font()->Assign(menuFont);

    // A drop-down item with an image list or a bitmap starts from the picture's height instead.
    TCustomImageList images(nullptr);
    // Taller than the 18 proposed, so the bitmap's height shows in the result: at 96 ppi the base
    // is 24 + 2 = 26.
    TBitmap tall;
    tall.SetSize(10, 24);

    struct Case {
        const char* what;
        std::function<void(TMenuItemFacts&, TDizMenuStyler&)> set;
        bool sideBar;
        Measured expected;
    };
    // The expected sizes are worked out here, once, while the changes in the lambdas run later, in
    // the loop. The side bar adds its 24 scaled pixels and 1 more that does not scale.
    const std::vector<Case> cases {
        { "plain", [](auto&, auto&) {}, false, { plainW, plainH } },
        { "side bar", [](auto&, auto&) {}, true, { plainW + px(24) + 1, plainH } },
        { "side bar in a broken column", [](auto& f, auto&) { f.InBrokenColumn = true; }, true,
            { plainW, plainH } },
        { "shortcut", [](auto& f, auto&) { f.ShortCut = static_cast<TShortCut>(scCtrl | 'O'); }, false,
            { icon + px(15) + Line(c, "OpenCtrl+O").cx + px(7) + AW, plainH } },
        { "Win+ shortcut", [](auto& f, auto&) { f.ShortCut = static_cast<TShortCut>(scWin | scCtrl | 'O'); },
            false,
            { icon + px(15) + Line(c, "OpenWin+Ctrl+O").cx + px(7) + c.TextWidth("Win+") + AW, plainH } },
        { "notes", [](auto& f, auto&) { f.Caption = "Open\\nthe files you had"; }, false,
            { std::max(plainW, notesW + AW + icon + px(8)), high(plainBase, open.cy + px(6) + LH) } },
        { "notes off",
            [](auto& f, auto&) {
                f.Caption = "Open\\nthe files you had";
                // The caption holds a backslash and an n, not a line break; without notes it is
                // measured as one line with both characters in it.
                f.ShowNotes = false;
            },
            false, { icon + px(15) + Line(c, "Open\\nthe files you had").cx + px(7) + AW, plainH } },
        { "wide icon column", [](auto&, auto& st) { st.IconBar().SetSize(30); }, false,
            { plainW + px(30) - px(24), plainH } },
        { "image list", [&](auto& f, auto&) { f.Images = &images; }, false,
            { plainW, high(even(18 + px(2)), open.cy + px(6)) } },
        { "bitmap", [&](auto& f, auto&) { f.Bitmap = &tall; }, false,
            { plainW, high(even(24 + px(2)), open.cy + px(6)) } },
        { "invisible", [](auto& f, auto&) { f.Visible = false; }, false, { 0, 0 } },
        { "separator",
            [](auto& f, auto& st) {
                f.Caption = "-";
                st.Separator().Width = 3;
            },
            // The row as at 1x, scaled by the platform: the space around the line grows with it.
            false, { -2, 5 } },
    };
    // Each case starts from a new styler and new facts, so a change such as the icon column of 30
    // does not reach the next one.
    for (const Case& k : cases) {
        TDizMenuStyler styler(nullptr);
        TMenuItemFacts f = DropDownItem("Open");
        k.set(f, styler);
        EXPECT_EQ(Measure(f, styler, k.sideBar), k.expected) << k.what << " at " << ppi;
    }
}

TEST_P(MenuMeasure, BarItemsTakeTheBarButtonHeightAndTheirText)
{
    const int ppi = GetParam();
    ScreenDpi dpi(ppi);
    // A fixed height instead of the system's; where it exceeds the text's, the results are 30, 24
    // and 20 at the three scales.
    MenuSystem().MenuBarButtonHeight = [] { return 30; };
    const float S = static_cast<float>(ppi) / 96.0f;
    TDizMenuStyler s(nullptr);
    testpaint::CanvasSurface ref(10, 10);
    GetMenuFont(*ref.canvas.Font());
    const TSize file = Line(ref.canvas, "File");
    TMenuItemFacts f = menutest::BarItem("File");
    // The two sevens cancel out, leaving the bare text width. Unlike a drop-down item's spacings,
    // the 7 and the 6 are not scaled.
    EXPECT_EQ(Measure(f, s, false),
        (Measured { -7 + file.cx + 7, RoundHalfEven(static_cast<float>(std::max(30, file.cy + 6)) / S) }));
}

TEST_P(MenuMeasure, TheStylersOwnFontIsScaled)
{
    const int ppi = GetParam();
    ScreenDpi dpi(ppi);
    const float S = static_cast<float>(ppi) / 96.0f;
    TDizMenuStyler s(nullptr);
    TFont big;
    big.SetName(s.Font().Name());
    big.SetSize(12);
    s.SetFont(big);
    s.SetUseSystemFont(false);
    testpaint::CanvasSurface ref(10, 10);
    ref.canvas.Font()->Assign(big);
    // The reference font is scaled by hand, as the styler's own font is expected to be when the
    // item is measured.
    ref.canvas.Font()->SetHeight(RoundHalfEven(S * static_cast<float>(big.Height())));
    const TSize open = Line(ref.canvas, "Open");
    const Measured m = Measure(DropDownItem("Open"), s, false);
    const auto px = [S](int pixels) { return RoundHalfEven(S * static_cast<float>(pixels)); };
    EXPECT_EQ(m.w, px(s.IconBar().Size()) + px(15) + open.cx + px(7) + MenuArrowWidth());
    const int base = (18 - px(3) + px(2) + 1) / 2 * 2;
    EXPECT_EQ(m.h, RoundHalfEven(static_cast<float>(std::max(base, open.cy + px(6))) / S));
}

// The scales are 1, 1.25 and 1.5; the last two give fractions, so the rounding is tested as well.
INSTANTIATE_TEST_SUITE_P(Scales, MenuMeasure, ::testing::Values(96, 120, 144));

TEST(MenuMeasure, NothingWithoutAStyler)
{
    testpaint::CanvasSurface surface(10, 10);
    // Values other than the usual 0 and 18, to show that both are left as they were.
    int w = 5, h = 7;
    MeasureMenuItem(DropDownItem("Open"), nullptr, surface.canvas, w, h, false);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 7);
}

// A German layout's key names, recording the extended-key flag asked with each.
struct GermanLayout {
    GermanLayout()
    {
        // The hook holds a pointer to this object, which is why copying is ruled out and the
        // destructor resets the system.
        MenuSystem().KeyName = [this](int key, bool extended) -> std::string {
            asked.emplace_back(key, extended);
            switch (key) {
            case 16:
                return "UMSCHALT";
            case 17:
                return "STRG";
            case 18:
                return "ALT";
            case 0x21:
                return "BILD-NACH-OBEN (ERWEITERT)";
            default:
                // Serves letter keys, whose code is the character itself.
                return std::string(1, static_cast<char>(key));
            }
        };
    }
    ~GermanLayout() { ResetMenuSystem(); }
    GermanLayout(const GermanLayout&) = delete;
    GermanLayout& operator=(const GermanLayout&) = delete;
    std::vector<std::pair<int, bool>> asked;
};

TEST(MenuShortCutText, InternationalReadsTheLayoutsKeyNamesCtrlFirst)
{
    GermanLayout layout;
    EXPECT_EQ(MenuShortCutText(static_cast<TShortCut>(scCtrl | scShift | 'S'), true), "Strg+Umschalt+S");
    // The key is asked for first, then Shift and Ctrl, though the text reads the other way round.
    // The list grows with every call, so this check has to follow the first one directly.
    EXPECT_EQ(
        layout.asked, (std::vector<std::pair<int, bool>> { { 'S', true }, { 16, false }, { 17, false } }));
    EXPECT_EQ(MenuShortCutText(static_cast<TShortCut>(scAlt | scCtrl | scShift | 'X'), true),
        "Alt+Strg+Umschalt+X");
    // F1 has code 112, so 116 is F5 and 135 is F24. The fake layout would answer "t" for 116, so
    // the name does not come from it.
    EXPECT_EQ(MenuShortCutText(static_cast<TShortCut>(scCtrl | 116), true), "Strg+F5");
    EXPECT_EQ(MenuShortCutText(135, true), "F24");
    // The layout's capitals are lowered except at the start and after the bracket; a hyphen does
    // not start a new capital.
    EXPECT_EQ(MenuShortCutText(0x21, true), "Bild-nach-oben (Erweitert)");
    // The Windows-key flag is not shown with the layout's names.
    EXPECT_EQ(MenuShortCutText(static_cast<TShortCut>(scWin | scCtrl | 'S'), true), "Strg+S");
}

TEST(MenuShortCutText, PlatformTextWithWinInFront)
{
    EXPECT_EQ(MenuShortCutText(static_cast<TShortCut>(scCtrl | scShift | 'S'), false),
        ShortCutToText(static_cast<TShortCut>(scCtrl | scShift | 'S')));
    // The Windows-key flag is left out of the platform's text and shown as a prefix.
    EXPECT_EQ(MenuShortCutText(static_cast<TShortCut>(scWin | scCtrl | 'S'), false),
        "Win+" + ShortCutToText(static_cast<TShortCut>(scCtrl | 'S')));
    EXPECT_EQ(MenuShortCutText(116, false), "F5");
}

} // namespace
