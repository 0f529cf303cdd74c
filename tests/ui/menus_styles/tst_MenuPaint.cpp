#include "ui/menus_styles/MenuDrawing.h"

#include "ui/menus_styles/MenuDrawingParts.h"
#include "ui/menus_styles/MenuGlyphsSideBar.h"
#include "ui/menus_styles/MenuSystem.h"

#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "PixelProbe.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace plat;
using menutest::At;
using menutest::DropDownItem;
using menutest::FixedMenu;

namespace {

constexpr int W = 160, H = 22;

// One drop-down item filling a menu of its own, painted at S = 1.
QImage PaintOne(
    const TMenuItemFacts& f, TDizMenuStyler& s, TOwnerDrawState state, bool sideBar = false, int height = H)
{
    FixedMenu m(W, height);
    DrawMenuItem(f, &s, m, m.client.canvas, { 0, 0, W - MenuArrowWidth(), height }, sideBar, state);
    return m.client.finish().copy();
}

constexpr int kRight = W - 17; // the item's right edge at S = 1

bool Near(TColor a, TColor b, int tolerance = 1)
{
    const COLORREF x = static_cast<COLORREF>(a), y = static_cast<COLORREF>(b);
    return std::abs(GetRValue(x) - GetRValue(y)) <= tolerance
        && std::abs(GetGValue(x) - GetGValue(y)) <= tolerance
        && std::abs(GetBValue(x) - GetBValue(y)) <= tolerance;
}

TEST(MenuPaint, NormalItemShowsIconColumnAndBackground)
{
    TDizMenuStyler s(nullptr);
    const QImage img = PaintOne(DropDownItem("Open"), s, 0);
    EXPECT_EQ(At(img, 0, 5), 0xFFF9F9); // the column's gradient starts at its Color
    EXPECT_EQ(At(img, 23, 5), 0xBEA4A5); // 23/24 of the way to ColorTo $BBA0A1
    EXPECT_EQ(At(img, 60, 1), 0xFFFAFD); // background
    EXPECT_EQ(At(img, kRight - 1, H - 1), 0xFFFAFD);
    EXPECT_EQ(At(img, kRight + 2, 5), clWhite); // the arrow column is not painted
    // The caption, left-aligned 8 pixels after the column, in the window-text colour.
    const QRect ink = testpaint::InkBox(img, QRect(24, 0, kRight - 24, H));
    ASSERT_FALSE(ink.isNull());
    EXPECT_GE(ink.left(), 24 + 8);
    EXPECT_LE(ink.left(), 24 + 8 + 2);
}

TEST(MenuPaint, NoneColoursPaintWhite)
{
    TDizMenuStyler s(nullptr);
    s.IconBar().SetColor(clNone);
    s.IconBar().SetColorTo(clNone);
    s.Background().SetColor(clNone);
    s.Background().SetColorTo(clNone);
    FixedMenu m(W, H);
    // Grey canvas first, so white paint shows.
    m.client.canvas.Brush()->SetColor(0x808080);
    m.client.canvas.FillRect({ 0, 0, W, H });
    DrawMenuItem(DropDownItem(""), &s, m, m.client.canvas, { 0, 0, kRight, H }, false, 0);
    const QImage& img = m.client.finish();
    EXPECT_EQ(At(img, 5, 5), clWhite);
    EXPECT_EQ(At(img, 80, 5), clWhite);
    EXPECT_EQ(At(img, kRight + 2, 5), 0x808080);
}

TEST(MenuPaint, SelectedItemHasMirrorHalvesAndFrame)
{
    TDizMenuStyler s(nullptr);
    s.SelectedItem().SetColor(0x00C0FF);
    s.SelectedItem().SetColorMirror(0x0080FF);
    const QImage img = PaintOne(DropDownItem(""), s, odSelected);
    EXPECT_EQ(At(img, 0, 0), 0x6F4B4B); // BorderColor frame
    EXPECT_EQ(At(img, kRight - 1, H - 1), 0x6F4B4B);
    EXPECT_EQ(At(img, 40, 5), 0x00C0FF); // upper half
    EXPECT_EQ(At(img, 40, H / 2 - 1), 0x00C0FF);
    EXPECT_EQ(At(img, 40, H / 2), 0x0080FF); // lower half from row 11 (22 div 2)
    EXPECT_EQ(At(img, 5, 5), 0x00C0FF); // over the icon column
    // A highlight whose Color is clNone paints only its frame.
    s.SelectedItem().SetColor(clNone);
    const QImage frameOnly = PaintOne(DropDownItem(""), s, odSelected);
    EXPECT_EQ(At(frameOnly, 0, 0), 0x6F4B4B);
    EXPECT_EQ(At(frameOnly, 40, 5), 0xFFFAFD);
}

// The check glyph is centred in the cell (2, 1)-(22, 21): its black pixel (11, 4) lands at (15, 7).
TEST(MenuPaint, CheckAndRadioCellsWithTheirGlyphs)
{
    TDizMenuStyler s(nullptr);
    TMenuItemFacts f = DropDownItem("Bold");
    f.Checked = true;
    const QImage check = PaintOne(f, s, 0);
    EXPECT_EQ(At(check, 2, 1), 0x6F4B4B); // IconBar.CheckBorder
    EXPECT_EQ(At(check, 21, 20), 0x6F4B4B);
    EXPECT_EQ(At(check, 5, 5), 0x6FC0FF); // IconBar.CheckColor
    EXPECT_EQ(At(check, 15, 7), clBlack); // glyph row 4, column 11
    EXPECT_EQ(At(check, 14, 7), 0x6FC0FF);

    f.RadioItem = true;
    const QImage radio = PaintOne(f, s, odSelected);
    EXPECT_EQ(At(radio, 5, 5), 0x3E80FE); // SelectedItem.RadioColor
    EXPECT_EQ(At(radio, 4 + 5, 3 + 6), clBlack); // dot row 6, column 5
    EXPECT_EQ(At(radio, 4 + 5, 3 + 5), 0x3E80FE); // row 5 starts at column 6
    EXPECT_EQ(At(radio, 0, 0), 0x6F4B4B); // the selected item is framed

    // Disabled: the cell is framed but not filled.
    const QImage off = PaintOne(f, s, odDisabled);
    EXPECT_EQ(At(off, 2, 1), 0x6F4B4B);
    EXPECT_NE(At(off, 5, 5), 0x6FC0FF);
}

TEST(MenuPaint, ImagesAndACheckedImageShowTheCellBehindIt)
{
    TDizMenuStyler s(nullptr);
    TCustomImageList images(nullptr);
    TBitmap strip;
    strip.SetSize(16, 16);
    strip.Canvas()->Brush()->SetColor(0x0000C0);
    strip.Canvas()->FillRect({ 0, 0, 16, 16 });
    images.Add(strip);
    TMenuItemFacts f = DropDownItem("Save");
    f.Images = &images;
    f.ImageIndex = 0;
    const QImage plain = PaintOne(f, s, 0);
    EXPECT_EQ(At(plain, 4, 3), 0x0000C0);
    EXPECT_EQ(At(plain, 19, 18), 0x0000C0);
    EXPECT_NE(At(plain, 3, 2), 0x0000C0);
    f.Checked = true;
    const QImage checked = PaintOne(f, s, 0);
    EXPECT_EQ(At(checked, 2, 1), 0x6F4B4B); // the check cell's frame
    EXPECT_EQ(At(checked, 3, 2), 0x6FC0FF); // its fill around the image
    EXPECT_EQ(At(checked, 10, 10), 0x0000C0); // the image, no check glyph on it
}

TEST(MenuPaint, SeparatorRowsFromItsWidth)
{
    TDizMenuStyler s(nullptr);
    s.Separator().Width = 3;
    s.Separator().Margin = 0;
    TMenuItemFacts f = DropDownItem("-");
    const QImage img = PaintOne(f, s, 0, false, 10);
    for (int y : { 4, 5, 6 })
        EXPECT_EQ(At(img, 60, y), 0x8F6D6E) << y;
    EXPECT_EQ(At(img, 60, 3), 0xFFFAFD);
    EXPECT_EQ(At(img, 60, 7), 0xFFFAFD);
    EXPECT_EQ(At(img, 24, 5), 0x8F6D6E); // from the icon column's edge
    EXPECT_NE(At(img, 23, 5), 0x8F6D6E);
}

TEST(MenuPaint, SubMenuArrowAndRightAlignedShortcut)
{
    TDizMenuStyler s(nullptr);
    TMenuItemFacts f = DropDownItem("More");
    f.HasSubItems = true;
    const QImage arrow = PaintOne(f, s, 0);
    // The 4 x 7 arrow centred on the cell (R.Right - 8, 8)-(R.Right - 5, 14) with R.Right 143:
    // right (135 + 138 + 4) div 2 = 138, bottom (8 + 14 + 7) div 2 = 14, so columns 134 to 137, rows 7 to 13.
    const int L = 134;
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(At(arrow, L + x, 10), clBlack) << x;
    EXPECT_EQ(At(arrow, L, 7), clBlack);
    EXPECT_NE(At(arrow, L + 1, 7), clBlack);
    EXPECT_NE(At(arrow, L + 4, 10), clBlack);

    TMenuItemFacts k = DropDownItem("Save");
    k.ShortCut = static_cast<TShortCut>(scCtrl | 'S');
    const QImage sc = PaintOne(k, s, 0);
    const QRect ink = testpaint::InkBox(sc, QRect(80, 0, kRight - 80, H));
    ASSERT_FALSE(ink.isNull());
    EXPECT_LE(ink.right(), kRight - 10);
    EXPECT_GE(ink.right(), kRight - 10 - 2);
}

// The sub-menu arrow grows with the menu's scale like the rest of the item: the built-in arrow is
// drawn at the scale, a right-pointing triangle as wide as the 4 pixels of 1x scaled and twice that
// less one high, so its edges stay even; a glyph of the user's is stretched. The 5 pixels between
// it and the item's edge at 1x grow too.
TEST(MenuPaint, SubMenuArrowGrowsWithTheScale)
{
    struct Row {
        int ppi;
        bool own; // a glyph of the user's: a 4 x 7 block
        QSize size;
    } rows[] = { { 96, false, { 4, 7 } }, { 144, false, { 6, 11 } }, { 192, false, { 8, 15 } },
        { 192, true, { 8, 14 } } };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.ppi) + (r.own ? " own glyph" : ""));
        menutest::ScreenDpi dpi(r.ppi);
        const double scale = r.ppi / 96.0;
        TDizMenuStyler s(nullptr);
        if (r.own) {
            TBitmap block;
            block.SetSize(4, 7);
            block.Canvas()->Brush()->SetColor(clBlack);
            block.Canvas()->FillRect({ 0, 0, 4, 7 });
            s.Glyphs().SetSubMenu(block);
        }
        TMenuItemFacts f = DropDownItem("More");
        f.HasSubItems = true;
        const int height = static_cast<int>(H * scale);
        const QImage img = PaintOne(f, s, 0, false, height);
        const int right = W - MenuArrowWidth();
        QRect ink;
        for (int y = 0; y < height; ++y)
            for (int x = right - 30; x < right; ++x)
                if (At(img, x, y) == clBlack)
                    ink |= QRect(x, y, 1, 1);
        ASSERT_FALSE(ink.isNull());
        EXPECT_EQ(ink.size(), r.size);
        EXPECT_NEAR(right - ink.right() - 1, 5 * scale, 1.0) << "from the item's right edge";
        if (r.own)
            continue;
        // Right-pointing and even: the left column is full, each row one longer than the one above
        // down to the middle, the tip a single pixel.
        for (int y = ink.top(); y <= ink.bottom(); ++y) {
            int run = 0;
            while (run < ink.width() && At(img, ink.left() + run, y) == clBlack)
                ++run;
            const int middle = ink.height() / 2;
            EXPECT_EQ(run, ink.width() - std::abs(y - ink.top() - middle)) << "row " << y - ink.top();
        }
    }
}

// The check and radio marks grow with the menu's scale like the item and its arrow, and stay in the
// middle of their cell: at 1x the built-in glyph as it is; scaled, the tick a line of columns as
// thick as its 3 pixels scaled, down to its bend and up again, and the dot a disc, the same seen from
// any side.
TEST(MenuPaint, CheckAndRadioMarksGrowWithTheScale)
{
    struct Row {
        int ppi;
        bool radio;
    } rows[] = { { 96, false }, { 144, false }, { 192, false }, { 96, true }, { 144, true }, { 192, true } };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.ppi) + (r.radio ? " radio" : " check"));
        menutest::ScreenDpi dpi(r.ppi);
        const double scale = r.ppi / 96.0;
        TDizMenuStyler s(nullptr);
        TMenuItemFacts f = DropDownItem("Bold");
        f.Checked = true;
        f.RadioItem = r.radio;
        const int height = static_cast<int>(H * scale);
        const QImage img = PaintOne(f, s, 0, false, height);
        const int cell = static_cast<int>(std::lround(s.IconBar().Size() * scale)); // the column scales too
        QRect ink;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < cell; ++x)
                if (At(img, x, y) == clBlack)
                    ink |= QRect(x, y, 1, 1);
        ASSERT_FALSE(ink.isNull());
        const auto black = [&](int X, int Y) { return At(img, ink.left() + X, ink.top() + Y) == clBlack; };
        TBitmap stock;
        LoadMenuGlyph(stock, r.radio ? kRadioGlyphName : kCheckGlyphName);
        const QRect mark = testpaint::InkBox(stock.Image(), {}, 128);
        ASSERT_FALSE(mark.isNull());
        EXPECT_NEAR(ink.width(), mark.width() * scale, 1.0);
        EXPECT_NEAR(ink.height(), mark.height() * scale, 1.0);
        // In the middle of the square cell (its top 1 below the item's, in the middle of the column).
        const int side = std::min(cell, height - 2), top = 1 + (height - 2 - side) / 2;
        const int left = (cell - side) / 2;
        EXPECT_LE(std::abs((ink.left() - left) - (left + side - 1 - ink.right())), 1);
        EXPECT_LE(std::abs((ink.top() - top) - (top + side - 1 - ink.bottom())), 1);
        int wrong = 0;
        if (r.ppi == 96) {
            for (int y = 0; y < mark.height(); ++y)
                for (int x = 0; x < mark.width(); ++x)
                    wrong += black(x, y)
                        != (ColorToRGB(stock.Canvas()->Pixel(mark.left() + x, mark.top() + y)) == 0);
            EXPECT_EQ(wrong, 0) << "pixels unlike the glyph's";
            continue;
        }
        if (r.radio) {
            for (int y = 0; y < ink.height(); ++y)
                for (int x = 0; x < ink.width(); ++x)
                    wrong += black(x, y) != black(ink.width() - 1 - x, y)
                        || black(x, y) != black(x, ink.height() - 1 - y) || black(x, y) != black(y, x);
            EXPECT_EQ(wrong, 0) << "pixels unlike their mirror images";
            for (int x = 0; x < ink.width(); ++x)
                EXPECT_TRUE(black(x, ink.height() / 2)) << "the middle row, column " << x;
            continue;
        }
        // One run in each column, all as long; the tops falling to the bend in the first third and
        // rising from there.
        std::vector<int> tops;
        for (int x = 0; x < ink.width(); ++x) {
            int y = 0;
            while (y < ink.height() && !black(x, y))
                ++y;
            int run = 0;
            while (y + run < ink.height() && black(x, y + run))
                ++run;
            EXPECT_NEAR(run, 3 * scale, 1.0) << "column " << x;
            for (int below = y + run; below < ink.height(); ++below)
                wrong += black(x, below);
            tops.push_back(y);
        }
        EXPECT_EQ(wrong, 0) << "pixels below a column's run";
        const auto bend = std::max_element(tops.begin(), tops.end());
        EXPECT_LE(bend - tops.begin(), ink.width() / 3);
        EXPECT_TRUE(std::is_sorted(tops.begin(), bend + 1)) << "falling to the bend";
        EXPECT_TRUE(std::is_sorted(bend, tops.end(), std::greater<>())) << "rising from it";
        EXPECT_EQ(tops.back(), 0) << "the long stroke's end at the top";
    }
}

TEST(MenuPaint, NotesLinesBelowTheCaptionInTheNotesFont)
{
    TDizMenuStyler s(nullptr);
    TFont notes;
    notes.Assign(s.NotesFont());
    notes.SetColor(clRed);
    s.SetNotesFont(notes);
    TMenuItemFacts f = DropDownItem("Open\\nrecent files");
    const int h = 40;
    const QImage img = PaintOne(f, s, 0, false, h);
    // Red ink (the notes font) lies below the dark caption ink.
    int darkBottom = -1, redTop = h;
    for (int y = 0; y < h; ++y)
        for (int x = 32; x < kRight; ++x) {
            const QRgb c = img.pixel(x, y);
            if (qRed(c) < 80 && qGreen(c) < 80)
                darkBottom = std::max(darkBottom, y);
            if (qRed(c) > 180 && qGreen(c) < 80 && qBlue(c) < 80)
                redTop = std::min(redTop, y);
        }
    ASSERT_GE(darkBottom, 0);
    EXPECT_LT(redTop, h);
    EXPECT_GE(redTop, darkBottom - 2);
    // With ShowNotes off the whole caption is one line: no grey line below.
    f.ShowNotes = false;
    const QImage one = PaintOne(f, s, 0, false, h);
    const QRect ink = testpaint::InkBox(one, QRect(32, 0, kRight - 32, h));
    const QRect inkNotes = testpaint::InkBox(img, QRect(32, 0, kRight - 32, h));
    EXPECT_GT(ink.width(), inkNotes.width());
}

TEST(MenuPaint, DisabledTextTakesTheButtonShadowColour)
{
    TDizMenuStyler s(nullptr);
    const QImage img = PaintOne(DropDownItem("Quit"), s, odDisabled);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    int darkest = 255;
    QRgb found = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 32; x < kRight; ++x)
            if (qRed(img.pixel(x, y)) < darkest) {
                darkest = qRed(img.pixel(x, y));
                found = img.pixel(x, y);
            }
    EXPECT_NEAR(qRed(found), GetRValue(shadow), 12);
    EXPECT_NEAR(qBlue(found), GetBValue(shadow), 12);
}

// Side bar in a 3-item drop-down 90 pixels high: painted by the first visible item only.
QImage SideBarMenu(TDizMenuStyler& s, TMenuItemFacts f)
{
    FixedMenu m(W, 90);
    for (int i = 0; i < 3; ++i) {
        f.FirstVisibleInParent = i == 0;
        DrawMenuItem(
            f, &s, m, m.client.canvas, { 0, 30 * i, kRight, 30 * (i + 1) }, SideBarShownFor(f, s), 0);
    }
    return m.client.finish().copy();
}

TEST(MenuPaint, SideBarCaptionInBothDirectionsWithItsShadow)
{
    TDizMenuStyler s(nullptr);
    s.SideBar().SetVisible(true);
    s.SideBar().Caption = "Tessaly";
    s.SideBar().ShadowColor = clBlack;
    s.SideBar().Background().SetColor(0x800000);
    TMenuItemFacts f = DropDownItem("Item");
    const QImage up = SideBarMenu(s, f);
    EXPECT_EQ(At(up, 2, 45), 0x800000) << "band background";
    EXPECT_EQ(At(up, 0, 45), 0xA19D9D) << "border";
    EXPECT_EQ(At(up, 24, 45), 0x808080) << "splitter";
    EXPECT_EQ(At(up, 25, 45), 0xFFF9F9) << "icon column after the band";
    auto whiteBox = [](const QImage& img) {
        QRect box;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < 24; ++x)
                if (qRed(img.pixel(x, y)) > 200 && qBlue(img.pixel(x, y)) > 200)
                    box |= QRect(x, y, 1, 1);
        return box;
    };
    auto hasShadow = [](const QImage& img) {
        for (int y = 0; y < img.height(); ++y)
            for (int x = 1; x < 23; ++x)
                if (qRed(img.pixel(x, y)) < 30 && qBlue(img.pixel(x, y)) < 30)
                    return true;
        return false;
    };
    const QRect a = whiteBox(up);
    ASSERT_FALSE(a.isNull());
    EXPECT_GT(a.height(), a.width()) << "vertical text";
    EXPECT_GE(a.bottom(), 90 - 6 - 4) << "reads from the bottom";
    EXPECT_LT(a.bottom(), 90 - 6 + 2);
    EXPECT_TRUE(hasShadow(up));

    s.SideBar().Direction = TDirection::dUpToDown;
    const QImage down = SideBarMenu(s, f);
    const QRect b = whiteBox(down);
    ASSERT_FALSE(b.isNull());
    EXPECT_LE(b.top(), 6 + 4) << "reads from the top";
    EXPECT_GE(b.top(), 6 - 2);
    EXPECT_NEAR(a.height(), b.height(), 3);
}

TEST(MenuPaint, SideBarOnlyWhereItBelongs)
{
    TDizMenuStyler s(nullptr);
    s.SideBar().SetVisible(true);
    TMenuItemFacts first = DropDownItem("a");
    EXPECT_TRUE(SideBarShownFor(first, s));
    TMenuItemFacts second = first;
    second.ParentIsFirstVisibleBarItem = false;
    EXPECT_FALSE(SideBarShownFor(second, s));
    TMenuItemFacts popup = DropDownItem("a");
    popup.InPopupMenu = true;
    popup.Depth = 0;
    popup.ParentIsBarItem = popup.ParentIsFirstVisibleBarItem = false;
    EXPECT_FALSE(SideBarShownFor(popup, s));
    s.SideBar().VisibleIn = TSideBarVisibleIn::viFirstLevel;
    EXPECT_TRUE(SideBarShownFor(popup, s));
    EXPECT_TRUE(SideBarShownFor(second, s));
    TMenuItemFacts deep = second;
    deep.Depth = 2;
    deep.ParentIsBarItem = false;
    EXPECT_FALSE(SideBarShownFor(deep, s));
    s.SideBar().VisibleIn = TSideBarVisibleIn::viAnyLevel;
    EXPECT_TRUE(SideBarShownFor(deep, s));
    EXPECT_FALSE(SideBarShownFor(menutest::BarItem("File"), s));
    s.SideBar().SetVisible(false);
    EXPECT_FALSE(SideBarShownFor(deep, s));

    // Painted: the popup's items start with the icon column, the first bar item's drop-down with
    // the band.
    TDizMenuStyler look(nullptr);
    look.SideBar().SetVisible(true);
    look.SideBar().Background().SetColor(0x800000);
    popup.FirstVisibleInParent = first.FirstVisibleInParent = true;
    EXPECT_EQ(At(PaintOne(popup, look, 0, SideBarShownFor(popup, look)), 0, 5), 0xFFF9F9);
    EXPECT_EQ(At(PaintOne(first, look, 0, SideBarShownFor(first, look)), 2, 5), 0x800000);
}

TEST(MenuPaint, BarGradientContinuesAcrossBarItems)
{
    TDizMenuStyler s(nullptr);
    s.RootItem().SetColor(0x000000);
    s.RootItem().SetColorTo(0x0000FF);
    FixedMenu bar(300, 20);
    bar.barClient = TRect { 0, 0, 300, 20 };
    TMenuItemFacts a = menutest::BarItem(""), b = a, c = a;
    DrawMenuItem(a, &s, bar, bar.client.canvas, { 0, 0, 50, 20 }, false, 0);
    DrawMenuItem(b, &s, bar, bar.client.canvas, { 50, 0, 110, 20 }, false, 0);
    bar.lastInRow = true;
    DrawMenuItem(c, &s, bar, bar.client.canvas, { 110, 0, 160, 20 }, false, 0);
    const QImage& img = bar.client.finish();
    // One gradient over the client width and 100 pixels more: red = 255 x / 400.
    for (int x : { 0, 49, 50, 51, 109, 110, 200, 299 })
        EXPECT_TRUE(Near(At(img, x, 10), static_cast<TColor>(255 * x / 400), 1)) << x;
}

TEST(MenuPaint, BarItemsSelectedAndHot)
{
    TDizMenuStyler s(nullptr);
    FixedMenu bar(100, 20);
    bar.barClient = TRect { 0, 0, 100, 20 };
    TMenuItemFacts f = menutest::BarItem("");
    DrawMenuItem(f, &s, bar, bar.client.canvas, { 0, 0, 50, 20 }, false, odSelected);
    DrawMenuItem(f, &s, bar, bar.client.canvas, { 50, 0, 100, 20 }, false, odHotLight);
    const QImage& img = bar.client.finish();
    EXPECT_EQ(At(img, 0, 0), 0x947C7C); // SelectedBorderColor
    EXPECT_EQ(At(img, 10, 1), 0xF1E6E6); // SelectedColor $F2E8E8 one row of 20 towards $CDB8B9
    EXPECT_EQ(At(img, 10, 19), 0xFFFAFD); // the line joining the open drop-down
    EXPECT_EQ(At(img, 50, 0), 0x6F4B4B); // HoverBorderColor
    EXPECT_EQ(At(img, 60, 1), 0xCDF5FF); // HoverColor $CFF6FF one row towards $9DD8FF
    // A bar whose window does not exist paints no plain bar item.
    FixedMenu none(100, 20);
    TMenuItemFacts file = menutest::BarItem("File");
    DrawMenuItem(file, &s, none, none.client.canvas, { 0, 0, 50, 20 }, false, 0);
    EXPECT_TRUE(testpaint::InkBox(none.client.finish()).isNull());
    // With a bar window its caption is there.
    FixedMenu some(100, 20);
    some.barClient = TRect { 0, 0, 100, 20 };
    DrawMenuItem(file, &s, some, some.client.canvas, { 0, 0, 50, 20 }, false, 0);
    EXPECT_FALSE(testpaint::InkBox(some.client.finish(), {}, 128).isNull());
}

TEST(MenuPaint, AntiAliasedCaptionIsMeasuredWithoutPaintingAndDefaultStaysBold)
{
    TDizMenuStyler s(nullptr);
    s.SetAntiAlias(TAntiAlias::aaAntiAlias);
    testpaint::CanvasSurface surface(120, 30);
    TRect r { 0, 0, 120, 30 };
    DrawMenuText(DropDownItem("Open"), s, surface.canvas, "Open", r, 0, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(r, (TRect { 0, 0, 120, 30 }));
    EXPECT_TRUE(testpaint::InkBox(surface.finish()).isNull());

    TMenuItemFacts plain = DropDownItem("Options"), bold = plain;
    bold.Default = true;
    const QRect p = testpaint::InkBox(PaintOne(plain, s, 0), QRect(32, 0, kRight - 32, H), 128);
    const QRect b = testpaint::InkBox(PaintOne(bold, s, 0), QRect(32, 0, kRight - 32, H), 128);
    ASSERT_FALSE(p.isNull());
    EXPECT_GT(b.width(), p.width());
}

TEST(MenuPaint, NothingWithoutAStyler)
{
    FixedMenu m(W, H);
    DrawMenuItem(DropDownItem("Open"), nullptr, m, m.client.canvas, { 0, 0, kRight, H }, false, odSelected);
    EXPECT_TRUE(testpaint::InkBox(m.client.finish()).isNull());
}

struct FrameCase {
    const char* what;
    bool popup;
    int depth;
    bool opensRight;
    bool ownerRect;
    int outerRight; // x of the outer ring's right column
    bool openingLine;
};

TEST(MenuFrame, RingsAndTheOpeningUnderTheBarItem)
{
    const int AW = MenuArrowWidth();
    const int ww = W + 6, wh = H + 6; // the window
    const std::vector<FrameCase> cases {
        { "first level", false, 1, true, true, ww - 2 - AW, true },
        { "first level, no bar item rectangle", false, 1, true, false, ww - 2 - AW, false },
        { "popup", true, 0, true, true, ww - 2 - AW, false },
        // The frame follows the window's shape at every level, whichever side the sub-menu opens.
        { "second level to the right", false, 2, true, true, ww - 2 - AW, false },
        { "second level to the left", false, 2, false, true, ww - 2 - AW, false },
    };
    for (const FrameCase& c : cases) {
        TDizMenuStyler s(nullptr);
        FixedMenu m(W, H);
        m.opensRight = c.opensRight;
        if (c.ownerRect)
            m.ownerBarItem = TRect { 10, -20, 60, 0 };
        TMenuItemFacts f = DropDownItem("x");
        f.InPopupMenu = c.popup;
        f.Depth = c.depth;
        DrawMenuWindowFrame(f, s, m);
        const QImage& img = m.window.finish();
        EXPECT_EQ(At(img, 0, 5), clWhite) << c.what;
        EXPECT_EQ(At(img, 1, 5), 0x7C7C94) << c.what; // MenuBorderColor
        EXPECT_EQ(At(img, 2, 5), 0xFFFAFD) << c.what; // Background.Color
        EXPECT_EQ(At(img, 5, wh - 2), 0x7C7C94) << c.what;
        EXPECT_EQ(At(img, c.outerRight, 5), 0x7C7C94) << c.what;
        EXPECT_EQ(At(img, c.outerRight - 1, 5), 0xFFFAFD) << c.what;
        EXPECT_EQ(At(img, 30, 1), c.openingLine ? 0xFFFAFD : 0x7C7C94) << c.what;
        EXPECT_EQ(At(img, 5, 1), 0x7C7C94) << c.what;
    }
    // The bar itself gets no frame.
    TDizMenuStyler s(nullptr);
    FixedMenu m(W, H);
    DrawMenuWindowFrame(menutest::BarItem("File"), s, m);
    EXPECT_TRUE(testpaint::InkBox(m.window.finish()).isNull());
}

} // namespace

namespace {

// A 20 x 20 blue picture, centred (bpCenter) on a menu of two 30-pixel items.
TEST(MenuPaint, BackgroundPictureRenderedOnceAtTheMenuSizeAndCopiedPerItem)
{
    TDizMenuStyler s(nullptr);
    TBitmap pic;
    pic.SetSize(20, 20);
    pic.Canvas()->Brush()->SetColor(0xC00000);
    pic.Canvas()->FillRect({ 0, 0, 20, 20 });
    pic.Canvas()->Brush()->SetColor(0x00FF00);
    pic.Canvas()->FillRect({ 0, 19, 1, 20 }); // bottom-left: the transparent colour
    s.Background().SetImage(&pic);
    FixedMenu m(W, 60);
    TMenuItemFacts f = DropDownItem("");
    DrawMenuItem(f, &s, m, m.client.canvas, { 0, 0, kRight, 30 }, false, 0);
    DrawMenuItem(f, &s, m, m.client.canvas, { 0, 30, kRight, 60 }, false, 0);
    const QImage& img = m.client.finish();
    EXPECT_EQ(s.BackgroundBitmap().Width(), kRight);
    EXPECT_EQ(s.BackgroundBitmap().Height(), 60);
    // Centred on the menu (143 x 60): columns 61 to 80, rows 20 to 39, across both items.
    EXPECT_EQ(At(img, 61, 20), 0xC00000);
    EXPECT_EQ(At(img, 80, 29), 0xC00000);
    EXPECT_EQ(At(img, 80, 30), 0xC00000);
    EXPECT_EQ(At(img, 70, 39), 0xC00000);
    EXPECT_EQ(At(img, 60, 25), 0xFFFAFD);
    EXPECT_EQ(At(img, 70, 40), 0xFFFAFD);
}

// The last top-level item of a popup paints the background one item height further down.
TEST(MenuPaint, LastPopupItemCoversTheRestBelowIt)
{
    TDizMenuStyler s(nullptr);
    s.Background().SetColor(0x00A000);
    FixedMenu m(W, 40);
    TMenuItemFacts f = DropDownItem("");
    f.InPopupMenu = true;
    f.Depth = 0;
    f.LastOfPopup = true;
    DrawMenuItem(f, &s, m, m.client.canvas, { 0, 0, kRight, 20 }, false, 0);
    f.LastOfPopup = false;
    FixedMenu n(W, 40);
    DrawMenuItem(f, &s, n, n.client.canvas, { 0, 0, kRight, 20 }, false, 0);
    EXPECT_EQ(At(m.client.finish(), 60, 30), 0x00A000);
    EXPECT_EQ(At(n.client.finish(), 60, 30), clWhite);
}

} // namespace
