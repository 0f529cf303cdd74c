/*
 * Tests the object that holds a styled menu's look: its starting values, its limits, what Assign
 * copies, and how a change to it reaches the menu. SetMenu links the styler and its parts to a
 * component; a writer on a part can then call the menu's RefreshDizMenu, where the flag says
 * whether the items need measuring again or just painting. A fake menu counts both kinds of call,
 * and linking itself makes one, so the counters are cleared before the change under test. Without
 * a link, or with a component that is no styled menu, the writers still work and ask nobody.
 */
#include "ui/menus_styles/DizMenuStyler.h"

#include "ui/menus_styles/MenuSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace plat;

namespace {

// A styled menu that counts the refreshes it is asked for.
class FakeMenu : public TComponent, public IDizMenu {
public:
    FakeMenu()
        : TComponent(nullptr)
    {
    }
    // One call raises exactly one counter, so a repaint is not counted as a measuring or the other
    // way round.
    void RefreshDizMenu(bool Remeasure) override { (Remeasure ? remeasured : repainted)++; }
    TCustomDizMenuStyler* GetCurrentMenuStyler() override { return nullptr; }
    int repainted = 0;
    int remeasured = 0;
};

struct Linked {
    Linked()
    {
        styler.SetMenu(&menu);
        menu.repainted = menu.remeasured = 0;
    }
    // Declared before the styler, so the styler is destroyed first, while the menu it is linked to
    // still exists.
    FakeMenu menu;
    TDizMenuStyler styler { nullptr };
};

struct RefreshCase {
    const char* what;
    std::function<void(TDizMenuStyler&)> change;
    // Repaints have to match exactly. Remeasures is a lower bound, except that 0 means none at
    // all.
    int repaints;
    int remeasures;
};

TEST(DizMenuStyler, WritersRefreshTheMenuAsTheyShould)
{
    TFont font;
    TBitmap glyph;
    glyph.SetSize(4, 4);
    TBackground back(nullptr);
    // Check marks, glyphs and the background picture ask for a repaint; fonts, the icon bar's size
    // and the side bar's visibility affect the layout and ask for measuring. The icon bar's
    // gradient colour and direction, the menu border colour and the button appearance ask for
    // nothing. The root item's hover and selected colours ask for measuring, although the icon
    // bar's check colours only repaint.
    const std::vector<RefreshCase> cases {
        { "IconBar.Color", [](auto& s) { s.IconBar().SetColor(clRed); }, 0, 0 },
        { "IconBar.GradientDirection",
            [](auto& s) { s.IconBar().SetGradientDirection(TMenuGradientDirection::gdVertical); }, 0, 0 },
        { "IconBar.CheckColor", [](auto& s) { s.IconBar().SetCheckColor(0, clRed); }, 1, 0 },
        { "IconBar.RadioColorTo", [](auto& s) { s.IconBar().SetRadioColor(1, clRed); }, 1, 0 },
        { "SelectedItem.CheckColor", [](auto& s) { s.SelectedItem().SetCheckColor(0, clRed); }, 1, 0 },
        { "IconBar.Size", [](auto& s) { s.IconBar().SetSize(30); }, 0, 1 },
        { "SelectedItem.Font", [&](auto& s) { s.SelectedItem().SetFont(font); }, 0, 1 },
        { "SelectedItem.NotesFont", [&](auto& s) { s.SelectedItem().SetNotesFont(font); }, 0, 1 },
        { "SelectedItem.UseSystemFont", [](auto& s) { s.SelectedItem().SetUseSystemFont(false); }, 0, 1 },
        { "RootItem.HoverColor", [](auto& s) { s.RootItem().SetHoverColor(3, clRed); }, 0, 1 },
        { "RootItem.SelectedColor", [](auto& s) { s.RootItem().SetSelectedColor(0, clRed); }, 0, 1 },
        { "RootItem.Font", [&](auto& s) { s.RootItem().SetFont(font); }, 0, 1 },
        { "Glyphs.Check", [&](auto& s) { s.Glyphs().SetCheck(glyph); }, 1, 0 },
        { "Background.Image", [&](auto& s) { s.Background().SetImage(&glyph); }, 1, 0 },
        { "SideBar.Font", [&](auto& s) { s.SideBar().SetFont(font); }, 0, 1 },
        { "SideBar.Visible", [](auto& s) { s.SideBar().SetVisible(true); }, 0, 1 },
        { "SideBar.Background", [&](auto& s) { s.SideBar().SetBackground(back); }, 0, 1 },
        { "SideBar.Image direct", [](auto& s) { s.SideBar().Image().SetImage(nullptr); }, 0, 0 },
        { "styler Font", [&](auto& s) { s.SetFont(font); }, 0, 1 },
        { "styler AntiAlias", [](auto& s) { s.SetAntiAlias(TAntiAlias::aaAntiAlias); }, 0, 1 },
        { "styler UseSystemFont", [](auto& s) { s.SetUseSystemFont(false); }, 0, 1 },
        { "styler Separator", [](auto& s) { s.SetSeparator(TSeparator(nullptr)); }, 1, 0 },
        { "styler SideBar", [](auto& s) { s.SetSideBar(TSideBar(nullptr)); }, 0, 2 },
        { "styler MenuBorderColor", [](auto& s) { s.SetMenuBorderColor(clRed); }, 0, 0 },
        { "styler ButtonAppearance", [](auto& s) { s.SetButtonAppearance(TMenuButtonAppearance()); }, 0, 0 },
    };
    for (const RefreshCase& c : cases) {
        // A fresh pair for each case, so neither counts nor values carry over from the case
        // before.
        Linked l;
        c.change(l.styler);
        EXPECT_EQ(l.menu.repainted, c.repaints) << c.what;
        EXPECT_GE(l.menu.remeasured, c.remeasures) << c.what;
        if (c.remeasures == 0) {
            EXPECT_EQ(l.menu.remeasured, 0) << c.what;
        }
    }
}

TEST(DizMenuStyler, LinkingRefreshesOnceAndUnlinksWhenTheMenuGoes)
{
    TDizMenuStyler styler(nullptr);
    styler.IconBar().SetCheckColor(0, clRed); // no menu yet: nothing to refresh, nothing breaks
    auto menu = std::make_unique<FakeMenu>();
    styler.SetMenu(menu.get());
    EXPECT_EQ(menu->repainted, 1);
    EXPECT_EQ(menu->remeasured, 0);
    EXPECT_EQ(styler.Separator().Menu(), menu.get());
    EXPECT_EQ(styler.SideBar().Menu(), menu.get());
    // The side bar's inner background stays unlinked even though the side bar itself is linked.
    EXPECT_EQ(styler.SideBar().Background().Menu(), nullptr);
    menu.reset();
    // Destroying the menu has to clear the link in the styler and in its parts; the size written
    // last would otherwise go to a menu that no longer exists.
    EXPECT_EQ(styler.Menu(), nullptr);
    EXPECT_EQ(styler.IconBar().Menu(), nullptr);
    styler.IconBar().SetSize(40);
}

TEST(DizMenuStyler, AComponentThatIsNoStyledMenuIsNeverAsked)
{
    TComponent plain(nullptr);
    TDizMenuStyler styler(nullptr);
    // SetMenu accepts a component that does not implement IDizMenu. The write that follows then
    // has no menu to refresh but still stores its value.
    styler.SetMenu(&plain);
    styler.IconBar().SetSize(40); // nothing to ask, nothing raised
    EXPECT_EQ(styler.IconBar().Size(), 40);
}

TEST(DizMenuStyler, OutOfRangeIndexRaisesWithItsMessageAndStoresNothing)
{
    TDizMenuStyler s(nullptr);
    // Caught by hand because EXPECT_THROW checks the type but not the message, which has to name
    // the refused index.
    try {
        (void)s.Background().GetIndexedColor(2);
        FAIL() << "no exception";
    } catch (const EInvalidPropertyIndex& e) {
        EXPECT_STREQ(e.what(), "Invalid property index 2.");
    }
    // Both ends of the ranges are tried: check colours take 0 and 1, so 2 is refused, and hover
    // colours take 0 to 3, so 4 is refused.
    EXPECT_THROW(s.IconBar().SetIndexedColor(-1, clRed), EInvalidPropertyIndex);
    EXPECT_THROW(s.IconBar().SetCheckColor(2, clRed), EInvalidPropertyIndex);
    EXPECT_THROW((void)s.SelectedItem().GetRadioColor(5), EInvalidPropertyIndex);
    EXPECT_THROW(s.RootItem().SetHoverColor(4, clRed), EInvalidPropertyIndex);
    EXPECT_THROW((void)s.RootItem().GetSelectedColor(-1), EInvalidPropertyIndex);
    // Still the constructor's value, so the refused write to index 2 did not change the colour
    // read here.
    EXPECT_EQ(s.IconBar().CheckColor(), 0x6FC0FF);
    s.RootItem().SetHoverColor(3, 0x010203);
    EXPECT_EQ(s.RootItem().GetHoverColor(3), 0x010203);
    EXPECT_EQ(s.RootItem().GetHoverColor(0), 0xCFF6FF);
}

TEST(DizMenuStyler, ConstructorValuesAndRules)
{
    TDizMenuStyler s(nullptr);
    EXPECT_EQ(s.IconBar().Color(), 0xFFF9F9);
    EXPECT_EQ(s.IconBar().ColorTo(), 0xBBA0A1);
    EXPECT_EQ(s.IconBar().GradientDirection(), TMenuGradientDirection::gdHorizontal);
    EXPECT_EQ(s.SelectedItem().Color(), 0xC2EEFF);
    EXPECT_EQ(s.SelectedItem().GetCheckColor(0), 0x3E80FE);
    EXPECT_EQ(s.RootItem().GetSelectedColor(1), 0xCDB8B9);
    EXPECT_EQ(s.Background().Color(), 0xFFFAFD);
    EXPECT_EQ(s.Separator().Color(), 0x8F6D6E);
    EXPECT_EQ(s.Separator().GradientDirection(), TMenuGradientDirection::gdHorizontal);
    EXPECT_EQ(s.MenuBorderColor(), 0x7C7C94);
    EXPECT_EQ(s.AntiAlias(), TAntiAlias::aaNone);
    EXPECT_EQ(s.SideBar().Font().Name(), "Tahoma");
    EXPECT_EQ(s.SideBar().Font().Size(), 14);
    EXPECT_EQ(s.SideBar().Font().Color(), 0xFFFFFF);
    EXPECT_TRUE(s.SideBar().Font().Style().Contains(TFontStyle::fsBold));
    EXPECT_EQ(s.SideBar().VisibleIn, TSideBarVisibleIn::viFirstVisible);
    TFont other;
    other.SetName("Courier New");
    s.RootItem().SetFont(other);
    s.RootItem().UpdateFont(); // takes the menu font again while UseSystemFont is set
    EXPECT_EQ(s.RootItem().Font().Name(), s.Font().Name());
    // The font is set again because UpdateFont has just replaced it; with UseSystemFont off the
    // next UpdateFont leaves it alone.
    s.RootItem().SetFont(other);
    s.RootItem().SetUseSystemFont(false);
    s.RootItem().UpdateFont();
    EXPECT_EQ(s.RootItem().Font().Name(), "Courier New");
    // The size has a floor of 16: 10 is raised to 16, while 17 is kept as given.
    s.IconBar().SetSize(10);
    EXPECT_EQ(s.IconBar().Size(), 16);
    s.IconBar().SetSize(17);
    EXPECT_EQ(s.IconBar().Size(), 17);
}

TEST(DizMenuStyler, NotesFontsAreTwoPointsSmallerThanTheMenuFont)
{
    // The expected sizes are worked out from the menu font in use rather than written down, so
    // they follow the system's font: a 9 point menu font would give 7 point notes.
    TFont menu;
    GetMenuFont(menu);
    TDizMenuStyler s(nullptr);
    EXPECT_EQ(s.NotesFont().Size(), menu.Size() - 2);
    EXPECT_EQ(s.NotesFont().Color(), 0x808080);
    EXPECT_EQ(s.NotesFont().Name(), menu.Name());
    EXPECT_EQ(s.SelectedItem().NotesFont().Size(), menu.Size() - 2);
    EXPECT_EQ(s.SelectedItem().NotesFont().Color(), clWindowText);
    EXPECT_EQ(s.Font().Size(), menu.Size());
}

// Black pixels of a glyph as (row, column) pairs.
std::vector<std::pair<int, int>> Ink(TBitmap& b)
{
    // Rows are walked from the top and columns from the left, so the pairs come out sorted and can
    // be compared with a table as a whole. Only exact black counts.
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.Canvas()->Pixel(x, y) == clBlack)
                out.emplace_back(y, x);
    return out;
}

TEST(DizMenuStyler, GlyphsHoldThePixelTables)
{
    TDizMenuStyler s(nullptr);
    TMenuGlyphs& g = s.Glyphs();
    EXPECT_EQ(g.SubMenu().Width(), 4);
    EXPECT_EQ(g.SubMenu().Height(), 7);
    // One pair per black pixel: the rows widen from 1 to 4 pixels and narrow back to 1, 1 + 2 + 3
    // + 4 + 3 + 2 + 1 = 16 in all, an arrow pointing right.
    const std::vector<std::pair<int, int>> arrow { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 2, 0 }, { 2, 1 }, { 2, 2 },
        { 3, 0 }, { 3, 1 }, { 3, 2 }, { 3, 3 }, { 4, 0 }, { 4, 1 }, { 4, 2 }, { 5, 0 }, { 5, 1 }, { 6, 0 } };
    EXPECT_EQ(Ink(g.SubMenu()), arrow);
    const std::vector<std::pair<int, int>> check { { 4, 11 }, { 5, 10 }, { 5, 11 }, { 6, 9 }, { 6, 10 },
        { 6, 11 }, { 7, 4 }, { 7, 8 }, { 7, 9 }, { 7, 10 }, { 8, 4 }, { 8, 5 }, { 8, 7 }, { 8, 8 }, { 8, 9 },
        { 9, 4 }, { 9, 5 }, { 9, 6 }, { 9, 7 }, { 9, 8 }, { 10, 5 }, { 10, 6 }, { 10, 7 }, { 11, 6 } };
    EXPECT_EQ(Ink(g.Check()), check);
    const auto radio = Ink(g.Radio());
    // The sum stands for a first and a last row of 4 pixels with four rows of 6 between them, 32
    // in all, which fits the first pixel in row 5 and the last in row 10.
    EXPECT_EQ(radio.size(), 4u + 4 * 6 + 4);
    EXPECT_EQ(radio.front(), (std::pair<int, int> { 5, 6 }));
    EXPECT_EQ(radio.back(), (std::pair<int, int> { 10, 9 }));
    EXPECT_TRUE(g.Check().Transparent());
    EXPECT_EQ(g.Check().TransparentColor(), clWhite);
}

TEST(DizMenuStyler, GlyphsIgnoreAnotherClassAndCopyTheirOwn)
{
    TDizMenuStyler a(nullptr), b(nullptr);
    TIconBar other(nullptr);
    // Another class is passed over without an exception, unlike the appearance objects tested
    // further down, which raise EConvertError. The check mark keeps its 16 pixel width.
    EXPECT_NO_THROW(a.Glyphs().Assign(&other));
    EXPECT_EQ(a.Glyphs().Check().Width(), 16);
    TBitmap big;
    big.SetSize(20, 20);
    b.Glyphs().SetCheck(big);
    a.Glyphs().Assign(&b.Glyphs());
    EXPECT_EQ(a.Glyphs().Check().Width(), 20);
}

TEST(DizMenuStyler, AssignCopiesTheWholeLookButKeepsTheThreeStylerValues)
{
    TDizMenuStyler src(nullptr);
    src.IconBar().SetColor(0x010101);
    src.IconBar().SetColorTo(0x020202);
    src.IconBar().SetGradientDirection(TMenuGradientDirection::gdVertical);
    src.IconBar().SetSize(30);
    src.SelectedItem().SetColor(0x030303);
    src.SelectedItem().SetGradientDirection(TMenuGradientDirection::gdHorizontal);
    src.SelectedItem().Cells().CheckBorder = 0x040404;
    TFont notes;
    notes.SetSize(5);
    src.SelectedItem().SetNotesFont(notes);
    src.RootItem().SetColor(0x050505);
    src.RootItem().SetHoverColor(2, 0x060606);
    src.RootItem().SetHoverColor(3, 0x070707);
    src.SideBar().SplitterColor = 0x080808;
    src.SideBar().SplitterColorTo = 0x090909;
    src.SideBar().VisibleIn = TSideBarVisibleIn::viAnyLevel;
    src.SideBar().Caption = "Tessaly";
    src.Background().SetMarginX(3);
    src.Background().SetMarginY(4);
    src.Background().SetGradientDirection(TMenuGradientDirection::gdHorizontal);
    src.Separator().Width = 3;
    // Border colour, anti-aliasing and button appearance are the three values Assign leaves with
    // the target. They are changed here so that copying them would show: d has to keep 0x7C7C94,
    // aaNone and 0xB59285.
    src.SetMenuBorderColor(0x0A0A0A);
    src.SetAntiAlias(TAntiAlias::aaClearType);
    src.ButtonAppearance().SetColor(TMenuButtonAppearance::bcDown, 0x0B0B0B);
    src.SetUseSystemFont(false);

    Linked dst;
    dst.styler.Assign(&src);
    TDizMenuStyler& d = dst.styler;
    EXPECT_EQ(d.IconBar().Color(), 0x010101);
    EXPECT_EQ(d.IconBar().ColorTo(), 0x020202);
    EXPECT_EQ(d.IconBar().GradientDirection(), TMenuGradientDirection::gdVertical);
    EXPECT_EQ(d.IconBar().Size(), 30);
    EXPECT_EQ(d.SelectedItem().Color(), 0x030303);
    EXPECT_EQ(d.SelectedItem().GradientDirection(), TMenuGradientDirection::gdHorizontal);
    EXPECT_EQ(d.SelectedItem().Cells().CheckBorder, 0x040404);
    EXPECT_EQ(d.SelectedItem().NotesFont().Size(), 5);
    EXPECT_EQ(d.RootItem().Color(), 0x050505);
    EXPECT_EQ(d.RootItem().GetHoverColor(2), 0x060606);
    EXPECT_EQ(d.RootItem().GetHoverColor(3), 0x070707);
    EXPECT_EQ(d.SideBar().SplitterColor, 0x080808);
    EXPECT_EQ(d.SideBar().SplitterColorTo, 0x090909);
    EXPECT_EQ(d.SideBar().VisibleIn, TSideBarVisibleIn::viAnyLevel);
    EXPECT_EQ(d.SideBar().Caption, "Tessaly");
    EXPECT_EQ(d.Background().MarginX(), 3);
    EXPECT_EQ(d.Background().MarginY(), 4);
    EXPECT_EQ(d.Background().GradientDirection(), TMenuGradientDirection::gdHorizontal);
    EXPECT_EQ(d.Separator().Width, 3);
    EXPECT_FALSE(d.UseSystemFont());
    EXPECT_EQ(d.MenuBorderColor(), 0x7C7C94);
    EXPECT_EQ(d.AntiAlias(), TAntiAlias::aaNone);
    EXPECT_EQ(d.ButtonAppearance().GetColor(TMenuButtonAppearance::bcDown), 0xB59285);
    // The styler's UseSystemFont is stored without a refresh; the objects' writers refresh.
    EXPECT_GT(dst.menu.remeasured, 0);
    // Both counts are taken after the real copy, so the ignored Assign from a plain component can
    // be shown to cause no refresh at all.
    const int remeasured = dst.menu.remeasured, repainted = dst.menu.repainted;
    TComponent other(nullptr);
    d.Assign(&other); // ignored
    EXPECT_EQ(dst.menu.remeasured, remeasured);
    EXPECT_EQ(dst.menu.repainted, repainted);
    EXPECT_EQ(d.IconBar().Size(), 30);
}

TEST(DizMenuStyler, AppearanceObjectsRefuseAnotherClassWithTheLibraryError)
{
    TIconBar bar(nullptr);
    TBarCaption caption(nullptr);
    TMenuButtonAppearance button;
    EXPECT_THROW(bar.Assign(&caption), EConvertError);
    EXPECT_THROW(caption.Assign(&bar), EConvertError);
    EXPECT_THROW(button.Assign(&bar), EConvertError);
    // A gradient bar of another kind gives its colours and direction.
    TSeparator sep(nullptr);
    sep.SetColor(0x0C0C0C);
    bar.Assign(&sep);
    EXPECT_EQ(bar.Color(), 0x0C0C0C);
    EXPECT_EQ(bar.GradientDirection(), TMenuGradientDirection::gdHorizontal);
}

TEST(DizMenuStyler, ButtonAppearanceCopiesItsColoursWithoutChange)
{
    TMenuButtonAppearance a, b;
    int changes = 0;
    a.OnChange = [&](TObject*) { ++changes; };
    b.SetColor(TMenuButtonAppearance::bcHover, 0x0D0D0D);
    b.SetGradientDirection(TMenuGradientDirection::gdHorizontal);
    TFont f;
    f.SetName("Arial");
    b.SetCaptionFont(f);
    a.Assign(&b);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(a.GetColor(TMenuButtonAppearance::bcHover), 0x0D0D0D);
    EXPECT_EQ(a.GradientDirection(), TMenuGradientDirection::gdHorizontal);
    // The caption font is a part that Assign does not copy.
    EXPECT_NE(a.CaptionFont().Name(), "Arial");
    // Writing the value already held raises no event.
    a.SetColor(TMenuButtonAppearance::bcHover, 0x0D0D0D);
    EXPECT_EQ(changes, 0);
    // Switching the system font back on names the caption font again, without a change event.
    a.SetUseSystemFont(false);
    // Set through the font itself, so switching the system font back on has a name to replace.
    a.CaptionFont().SetName("Arial");
    a.SetUseSystemFont(true);
    EXPECT_EQ(a.CaptionFont().Name(), "Segoe UI");
    EXPECT_EQ(changes, 0);
    // A new value raises the event once, which shows that the zeros above are not due to a handler
    // that does not run.
    a.SetColor(TMenuButtonAppearance::bcHover, 0x0E0E0E);
    EXPECT_EQ(changes, 1);
}

} // namespace
