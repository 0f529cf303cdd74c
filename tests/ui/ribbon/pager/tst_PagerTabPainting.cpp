// The tab row painted: every tab state by pixel probes in a styler look and the tones look, the
// group colours per group style, squeeze separators and a tab cut by the strip's edge.

#include "ui/ribbon/pager/PageScrollButton.h"

#include "ui/menus_styles/ToolBarStyler.h"

#include "PagerFixture.h"
#include "RibbonSettingsGuard.h"
#include "TestEnv.h"

#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

using namespace plat;

namespace {

// Resolves the colour first, then reads it as a COLORREF, whose low byte is red. kSelected,
// 0x000000C0, thus becomes QColor(192, 0, 0), a red, while kNormal, 0x00C00000, is a blue.
QColor Rgb(TColor c)
{
    const auto v = static_cast<COLORREF>(ColorToRGB(c));
    return QColor(GetRValue(v), GetGValue(v), GetBValue(v));
}

// Flat, distinct colours per state (no second colours, no lines), so a probe names the state.
constexpr TColor kRow = 0x00E0E0E0, kSelected = 0x000000C0, kHot = 0x0000C000, kNormal = 0x00C00000;
constexpr TColor kDisabled = 0x00808080, kBorderDown = 0x00008080, kBorder = 0x00404040;

// Writes the probe colours into one appearance. The styler, a group and a pager with tones each
// hold an appearance of their own, so a test calls this on the one its tabs are painted from.
// Whatever writes that appearance, such as setting tones, has to come first or it overwrites these
// colours.
void FlatLook(TCustomTabAppearance& a)
{
    a.BackGround().SetColor(kRow);
    a.BackGround().SetColorTo(clNone);
    // The list deduces one member pointer type, so a setter added here needs the same signature as
    // the others. With the end and mirror colours at clNone a face is one flat colour, and it
    // doesn't matter at what height it is probed.
    for (auto set : { &TCustomTabAppearance::SetColorTo, &TCustomTabAppearance::SetColorMirror,
             &TCustomTabAppearance::SetColorMirrorTo, &TCustomTabAppearance::SetColorSelectedTo,
             &TCustomTabAppearance::SetColorMirrorSelected, &TCustomTabAppearance::SetColorMirrorSelectedTo,
             &TCustomTabAppearance::SetColorHotTo, &TCustomTabAppearance::SetColorMirrorHot,
             &TCustomTabAppearance::SetColorMirrorHotTo, &TCustomTabAppearance::SetColorDisabledTo,
             &TCustomTabAppearance::SetColorMirrorDisabled, &TCustomTabAppearance::SetColorMirrorDisabledTo,
             &TCustomTabAppearance::SetShadowColor, &TCustomTabAppearance::SetHighLightColor,
             &TCustomTabAppearance::SetHighLightColorHot, &TCustomTabAppearance::SetHighLightColorSelected,
             &TCustomTabAppearance::SetHighLightColorSelectedHot,
             &TCustomTabAppearance::SetHighLightColorDown })
        (a.*set)(clNone);
    a.SetColor(kNormal);
    a.SetColorSelected(kSelected);
    a.SetColorHot(kHot);
    a.SetColorDisabled(kDisabled);
    // These borders share one colour on purpose. Only the pressed border, set after the loop,
    // differs, so the left edge tells pressed from not pressed and nothing else.
    for (auto set : { &TCustomTabAppearance::SetBorderColor, &TCustomTabAppearance::SetBorderColorHot,
             &TCustomTabAppearance::SetBorderColorSelected, &TCustomTabAppearance::SetBorderColorSelectedHot,
             &TCustomTabAppearance::SetBorderColorDisabled })
        (a.*set)(kBorder);
    a.SetBorderColorDown(kBorderDown);
}

// A shown ribbon with four equal tabs and the flat colours in its styler. Width reaches the strip
// less 8 pixels, so 600 gives 592, where the tabs have room, and 200 gives 192, less than the 240
// pixels of their four contents.
struct Painted : pagertest::Ribbon {
    explicit Painted(int Width = 600)
        : Ribbon(1000)
    {
        AddAll({ "T60", "T60", "T60", "T60" });
        SetStrip(Width - 8); // a width given after the tabs fits them
        FlatLook(pager->CurrentToolBarStyler()->TabAppearance());
        pager->CurrentToolBarStyler()->SetShow3D(false);
        form.Show();
        testenv::waitUntil([&] { return form.Widget()->isVisible(); });
    }
    // Renders the widget anew on each call, so a state set just before a probe is already in the
    // picture and no paint event has to be awaited.
    QImage Grab() { return pager->Widget()->grab().toImage(); }
    // Inside the face, clear of the caption, the border and the lines.
    QColor Face(int Index)
    {
        // The rectangle is asked for at each probe because a setting changed in between may have
        // moved the tabs. The point lies 3 pixels in from the right edge and 6 above the bottom.
        const TRect t = pager->GetTabRect(Index);
        return Grab().pixelColor(t.Right - 3, t.Bottom - 6);
    }
    // Takes the outermost left column at half the tab's height, away from the corners, where the
    // outline may bend inwards.
    QColor LeftBorder(int Index)
    {
        const TRect t = pager->GetTabRect(Index);
        return Grab().pixelColor(t.Left, (t.Top + t.Bottom) / 2);
    }
};

} // namespace

// The first half runs with non-selected tabs left without a face, so normal and disabled tabs both
// show the row. The second half switches ShowNonSelectedTabs on and the same two tabs get their
// own faces.
TEST(PagerTabPainting, TabStatesInAStylerLook)
{
    Painted p;
    p.pager->SetActivePageIndex(0);
    p.pager->SetHotPageIndex(1);
    p.Page(3)->SetTabEnabled(false);
    EXPECT_EQ(p.Face(0), Rgb(kSelected)) << "selected";
    EXPECT_EQ(p.Face(1), Rgb(kHot)) << "hot";
    EXPECT_EQ(p.Face(2), Rgb(kRow)) << "plain: no face";
    EXPECT_EQ(p.Face(3), Rgb(kRow)) << "a disabled tab is plain without ShowNonSelectedTabs";
    EXPECT_EQ(p.LeftBorder(0), Rgb(kBorder));

    // Being pressed is read from the border, as kBorderDown against the kBorder seen just before
    // on the same tab. The index goes back to -1 so that the second half differs from the first in
    // one setting only.
    p.pager->SetDownPageIndex(0);
    EXPECT_EQ(p.LeftBorder(0), Rgb(kBorderDown)) << "pressed";
    p.pager->SetDownPageIndex(-1);

    p.pager->SetShowNonSelectedTabs(true);
    EXPECT_EQ(p.Face(2), Rgb(kNormal)) << "normal";
    EXPECT_EQ(p.Face(3), Rgb(kDisabled)) << "disabled";
    // The hot tab had a face before the switch too, and it must come out the same after it.
    EXPECT_EQ(p.Face(1), Rgb(kHot));
}

// No hot index is set here, so a hot face on tab 2 can only come from the focus. Without focus the
// active tab would show kSelected.
TEST(PagerTabPainting, AFocusedPagerShowsItsActiveTabHot)
{
    Painted p;
    p.pager->SetActivePageIndex(2);
    p.pager->SetTabStop(true);
    p.form.Widget()->activateWindow();
    p.pager->SetFocus();
    // Window activation arrives through the event loop, hence the wait. A platform that gives no
    // focus leaves nothing to check, so the test is skipped and not failed.
    if (!testenv::waitUntil([&] { return p.pager->Focused(); }))
        GTEST_SKIP() << "the offscreen platform gave no focus";
    EXPECT_EQ(p.Face(2), Rgb(kHot));
}

TEST(PagerTabPainting, TabStatesInTheTonesLook)
{
    Painted p;
    // The tones come before FlatLook because setting them writes the pager's own tab appearance,
    // which would undo the flat colours.
    p.pager->SetColorTones(MakeFlatColorTones(true, 0x00A0522D, clNone));
    ASSERT_TRUE(p.pager->ColorTonesMode());
    TTabAppearance* own = p.pager->TabAppearance();
    ASSERT_NE(own, nullptr);
    FlatLook(*own);
    // The styler's appearance still holds kSelected from the fixture. A different value here shows
    // which of the two appearances the selected tab is painted from.
    own->SetColorSelected(0x00123456);
    p.pager->SetActivePageIndex(1);
    p.pager->SetHotPageIndex(2);
    EXPECT_EQ(p.Face(1), Rgb(0x00123456)) << "the pager's own tab appearance";
    EXPECT_EQ(p.Face(2), Rgb(kHot));
    EXPECT_EQ(p.Face(0), Rgb(kRow));
}

TEST(PagerTabPainting, GroupColoursPerGroupStyle)
{
    // The Office tones write the process-wide metro and Office 2013 tone records.
    TRibbonSettingsGuard settings;
    struct Row {
        const char* name;
        TGroupStyle style;
        TColor hotFace; // the grouped hot tab 2
        TColor selectedFace; // the grouped active tab 1
    };
    constexpr TColor kGroupBackground = 0x0000FFFF, kGroupSelected = 0x00FF00FF;
    // In the Office rows the selected face stays kSelected, from the pager's own appearance, and
    // only the hot face turns to the group's Background. The classic row takes both from the
    // group's tab appearance, where FlatLook has left the hot face at kHot.
    const Row rows[] = {
        { "Office 2013: hot face in the group's Background", TGroupStyle::gsOffice2013, kGroupBackground,
            kSelected },
        { "Office 2016 as 2013", TGroupStyle::gsOffice2016, kGroupBackground, kSelected },
        { "classic: faces from the group's tab appearance, hot face kept", TGroupStyle::gsClassic, kHot,
            kGroupSelected },
    };
    for (const Row& r : rows) {
        Painted p;
        TTabGroupItem* g = p.pager->TabGroups().Add();
        g->SetTabIndexStart(1);
        // The end index is included, so 1 to 2 covers both probed tabs.
        g->SetTabIndexEnd(2);
        g->SetCaption("G30");
        // A classic pager keeps the styler's look. The other styles come with Office tones, which
        // give the pager its own tab appearance, and this is flattened after the tones have
        // written it.
        if (r.style != TGroupStyle::gsClassic) {
            TOfficeTones tones;
            tones.Buttons = tones.Tab = tones.Pager = MakeFlatColorTones(true, 0x00A0522D, clNone);
            p.pager->SetOfficeTones(tones, r.style);
            FlatLook(*p.pager->TabAppearance());
        }
        TGroupAppearance& ga = p.pager->CurrentToolBarStyler()->GroupAppearance();
        ga.SetBackground(kGroupBackground);
        FlatLook(ga.TabAppearance());
        // Set for each row, also where it must not show. An Office pager that painted its active
        // tab from the group would give kGroupSelected and fail the selected probe.
        ga.TabAppearance().SetColorSelected(kGroupSelected);
        ASSERT_EQ(p.pager->GroupStyle(), r.style) << r.name;
        p.pager->SetActivePageIndex(1);
        p.pager->SetHotPageIndex(2);
        EXPECT_EQ(p.Face(2), Rgb(r.hotFace)) << r.name;
        EXPECT_EQ(p.Face(1), Rgb(r.selectedFace)) << r.name;
    }
}

TEST(PagerTabPainting, SeparatorsOnlyWhenSqueezed)
{
    // Looks into the gap just left of tab 2, 2 pixels before it. The row is flat, so anything but
    // kRow there is a separator.
    auto separatorShown = [](Painted& p) {
        const QImage img = p.Grab();
        const TRect t = p.pager->GetTabRect(2);
        return img.pixelColor(t.Left - 2, t.Bottom - 3) != Rgb(kRow);
    };
    Painted wide(600);
    EXPECT_FALSE(wide.pager->IsTabSeparatorNeeded(2));
    EXPECT_FALSE(separatorShown(wide));
    Painted narrow(200);
    // Makes sure the tabs are really squeezed before the separator is expected; otherwise a
    // failure below would say nothing about the painting.
    ASSERT_LE(narrow.pager->CurrentTabSpacing(), 3);
    EXPECT_TRUE(narrow.pager->IsTabSeparatorNeeded(2));
    EXPECT_FALSE(narrow.pager->IsTabSeparatorNeeded(0)) << "never before the first visible tab";
    EXPECT_TRUE(separatorShown(narrow));
}

TEST(PagerTabPainting, ATabCutByTheStripIsPaintedOnlyInsideIt)
{
    Painted p;
    // The margin leaves row to the left of the strip, so there is a pixel outside the strip to
    // probe.
    p.pager->TabSettings().SetStartMargin(40);
    p.pager->SetActivePageIndex(0);
    const TRect strip = p.pager->GetTabsRect();
    // All tabs move by the same 30 pixels, as they do when the row scrolls. The first then starts
    // left of the strip and reaches into it, while the others keep their distance from it.
    for (int i = 0; i < p.pager->DizPageCount(); ++i)
        p.Page(i)->SetTabLeft(p.Page(i)->TabLeft() - 30);
    const TRect t = p.pager->GetTabRect(0);
    ASSERT_LT(t.Left, strip.Left);
    const QImage img = p.Grab();
    // Both probes lie inside the moved tab's rectangle, one on each side of the strip's edge.
    // Without clipping both would show kSelected.
    const int y = t.Bottom - 6;
    EXPECT_EQ(img.pixelColor(strip.Left - 1, y), Rgb(kRow)) << "outside the strip";
    EXPECT_EQ(img.pixelColor(strip.Left + 1, y), Rgb(kSelected)) << "inside the strip";
}

#include "ui/menus_styles/OfficeStyler.h"

#include "ChildRun.h"
#include "GallerySheet.h"

namespace {

struct LookRibbon : pagertest::Ribbon {
    explicit LookRibbon(int Width)
        : Ribbon(1000)
    {
        pager->TabTextWidth = nullptr; // measured in the real font
        pager->TabSettings().SetStartMargin(30);
        AddAll({ "Home", "Insert", "Layout", "Review", "View", "Help", "Data", "Tools" });
        SetStrip(Width - 8);
        pager->SetActivePageIndex(1);
        pager->SetHotPageIndex(3);
        pager->Caption().SetCaption("Report - Tessaly");
        form.Show();
        testenv::waitUntil([&] { return form.Widget()->isVisible(); });
    }
    // Cuts the picture to the top 60 pixels and at most 420 across, so the wide ribbons give
    // pictures of one size and a narrow one is taken whole.
    QImage Picture()
    {
        return pager->Widget()->grab(QRect(0, 0, std::min(pager->Width(), 420), 60)).toImage();
    }
};

} // namespace

TEST(PagerTabPainting, GalleryOfLooksSqueezedAndScrolledTabs)
{
    // On false the body is left out here and the test simply ends, without a sheet.
    if (!testenv::InAProcessOfItsOwn())
        return;
    gallery::Items items;
    const std::pair<const char*, TToolBarStyle> looks[]
        = { { "Office 2007 Luna", TToolBarStyle::bsOffice2007Luna },
              { "Office 2007 Obsidian", TToolBarStyle::bsOffice2007Obsidian },
              { "Office 2003 Blue", TToolBarStyle::bsOffice2003Blue } };
    for (const auto& [name, style] : looks) {
        LookRibbon r(560);
        r.pager->OfficeToolBarStyler()->SetStyle(style);
        r.pager->Invalidate();
        items.emplace_back(name, r.Picture());
    }
    {
        LookRibbon r(560);
        r.pager->SetColorTones(MakeFlatColorTones(true, 0x00A0522D, clNone));
        items.emplace_back("tones", r.Picture());
    }
    gallery::SaveSheet(items, "ribbon_pager_paint_looks");
    // The second sheet collects in the same list, so the looks just saved have to go first.
    items.clear();
    {
        LookRibbon r(330);
        EXPECT_TRUE(r.pager->IsTabSeparatorNeeded(2));
        items.emplace_back("squeezed", r.Picture());
    }
    {
        LookRibbon r(120);
        r.pager->ScrollTabs(1);
        // The left button does not exist until the row has needed it, so the pointer is checked
        // before it is used.
        ASSERT_NE(r.pager->LeftScrollButton(), nullptr);
        EXPECT_TRUE(r.pager->LeftScrollButton()->Visible());
        items.emplace_back("scrolled", r.Picture());
    }
    gallery::SaveSheet(items, "ribbon_pager_paint_squeezed");
}

#include "ui/ribbon/toolbar/ZuzAdirAdo.h"

TEST(PagerTabPainting, ToolBarsOnAPageTakeGroupColoursAndTones)
{
    constexpr TColor kGroupBar = 0x0000A0FF, kToneBar = 0x00FF8040;
    struct Row {
        const char* name;
        bool grouped, active, tones;
        TColor expected; // clNone: neither colour
    };
    const Row rows[] = {
        { "active group page", true, true, false, kGroupBar },
        { "a group page that is not active", true, false, false, clNone },
        { "active page outside any group", false, true, false, clNone },
        { "tones", false, true, true, kToneBar },
    };
    for (const Row& r : rows) {
        Painted p;
        if (r.grouped) {
            TTabGroupItem* g = p.pager->TabGroups().Add();
            g->SetTabIndexStart(1);
            g->SetTabIndexEnd(2);
            g->SetCaption("G30");
        }
        // Filled in for the ungrouped rows as well. There the group colour must stay off the
        // toolbar although it is set, which is what the row outside any group checks.
        TToolBarAppearance& ga = p.pager->CurrentToolBarStyler()->GroupAppearance().ToolBarAppearance();
        ga.Color().SetColor(kGroupBar);
        // Start and end colour are equal, so the gradient is one colour and the probe's height
        // doesn't matter.
        ga.Color().SetColorTo(kGroupBar);
        // Setting the tones makes and fills the pager's own toolbar appearance, so kToneBar can
        // only be written afterwards.
        if (r.tones) {
            p.pager->SetColorTones(MakeFlatColorTones(true, 0x00A0522D, clNone));
            p.pager->ToolBarAppearance()->Color().SetColor(kToneBar);
            p.pager->ToolBarAppearance()->Color().SetColorTo(kToneBar);
        }
        auto* bar = new TZuzAdirAdo(&p.form);
        bar->SetParent(p.Page(1));
        bar->SetBounds(10, 10, 200, 70);
        // The toolbar sits on page 1, so page 0 becomes the active one in the row that wants it on
        // a page that is not active.
        p.pager->SetActivePageIndex(r.active ? 1 : 0);
        if (!r.active)
            p.Page(1)->Show(); // painted although not the active page
        testenv::waitUntil([&] { return bar->Widget()->isVisible(); });
        const QImage img = bar->Widget()->grab().toImage();
        ASSERT_GT(img.width(), 8) << r.name;
        const QColor got = img.pixelColor(img.width() / 2, 4);
        if (r.expected != clNone)
            EXPECT_EQ(got, Rgb(r.expected)) << r.name;
        else
            EXPECT_TRUE(got != Rgb(kGroupBar) && got != Rgb(kToneBar)) << r.name;
    }
}
