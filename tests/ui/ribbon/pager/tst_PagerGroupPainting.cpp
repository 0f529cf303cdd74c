// The tab-group headers painted, by pixel probes: the face, edge strips and caption of each group
// style, a group cut by the caption buttons, and what is left while the tabs are scrolled.

#include "ui/controls/StatusPanelDrawing.h"
#include "ui/foundation/DizStyleIF.h"
#include "ui/menus_styles/ToolBarStyler.h"

#include "PagerFixture.h"
#include "RibbonSettingsGuard.h"
#include "TestEnv.h"

#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using namespace plat;

namespace {

// Paints a ribbon whose middle tabs form a group and probes the grabbed header for the flat
// colours given to its face, background, edges and text. Grouped sets the style first, then the
// colours, then shows the form; the tests take the group's rectangle from the pager and measure
// their probes from it. Exact comparisons serve the flat areas, Near the edge strips, and Count
// with a loose colour test the caption's letters. The last test checks no pixels but collects a
// picture of each style for the gallery.
QColor Rgb(TColor c)
{
    const auto v = static_cast<COLORREF>(ColorToRGB(c));
    return QColor(GetRValue(v), GetGValue(v), GetBValue(v));
}

// Compares channel by channel, with the tolerance itself still accepted; one channel too far off
// is enough to fail.
bool Near(const QColor& a, const QColor& b, int Tolerance = 12)
{
    return std::abs(a.red() - b.red()) <= Tolerance && std::abs(a.green() - b.green()) <= Tolerance
        && std::abs(a.blue() - b.blue()) <= Tolerance;
}

// Distinct flat colours: red face, green background (Office header), blue border, yellow text.
// The lower edge strips are probed a few rows into the tab row, under the face's last row.
constexpr TColor kFace = 0x000000C0, kBack = 0x0000C000, kEdge = 0x00C00000, kText = clYellow;

// All four stops of the face gradient get the same colour, so a probe in the face needs no
// allowance for its position.
void GroupLook(TGroupAppearance& a)
{
    a.SetColor(kFace);
    a.SetColorTo(kFace);
    a.SetColorMirror(kFace);
    a.SetColorMirrorTo(kFace);
    a.SetBackground(kBack);
    a.SetBorderColor(kEdge);
    a.SetTextColor(kText);
}

// The Office tones write the process-wide tone records and the Windows 8 style the scenic look:
// the guard, destroyed after the ribbon, puts them back.
struct Grouped : TRibbonSettingsGuard, pagertest::Ribbon {
    // Tabs 1 and 2 of four form a group with its own look; Width 180 puts the caption buttons
    // over the group's right end.
    explicit Grouped(int Width = 600, TGroupStyle Style = TGroupStyle::gsClassic, bool Custom = true)
        : Ribbon(Width)
    {
        AddAll({ "T42", "T42", "T42", "T42" });
        group = pager->TabGroups().Add();
        group->SetCaption("Design");
        group->SetCaptionAlignment(TAlignment::taLeftJustify);
        group->SetTabIndexStart(1);
        group->SetTabIndexEnd(2);
        // Classic is left without tones. For the other styles GroupLook runs after SetOfficeTones,
        // so the probe colours are the last ones written.
        if (Style != TGroupStyle::gsClassic) {
            TOfficeTones tones;
            tones.Buttons = tones.Tab = tones.Pager = MakeFlatColorTones(true, 0x00A0522D, clNone);
            pager->SetOfficeTones(tones, Style);
        }
        // A group with the default appearance takes its look from the styler, so without Custom
        // the colours go there and not into the group's own appearance.
        group->SetDefaultAppearance(!Custom);
        GroupLook(Custom ? group->GroupAppearance() : pager->CurrentToolBarStyler()->GroupAppearance());
        // Page 0 lies outside the group, so neither of the grouped tabs is the active one.
        pager->SetActivePageIndex(0);
        form.Show();
        testenv::waitUntil([&] { return form.Widget()->isVisible(); });
    }
    QImage Grab() { return pager->Widget()->grab().toImage(); }
    TRect Group(bool* Whole = nullptr)
    {
        bool caption = true, whole = true;
        TRect g;
        pager->GetTabGroupRect(0, caption, g, whole);
        if (Whole)
            *Whole = whole;
        return g;
    }
    int TabsTop() const { return pager->GetTabsArea().Top; }
    // Pixels of the header rows Top..Bottom inside the group matching Want.
    int Count(const QImage& Img, int Top, int Bottom, const std::function<bool(const QColor&)>& Want)
    {
        // Bottom is exclusive, and two columns at each side are left out so that the edge strips
        // do not count as caption ink.
        const TRect g = Group();
        int n = 0;
        for (int y = Top; y < Bottom; ++y)
            for (int x = g.Left + 2; x < g.Right - 2; ++x)
                n += Want(Img.pixelColor(x, y)) ? 1 : 0;
        return n;
    }
    TTabGroupItem* group;
};

// The limits are wide because letter edges blend with what lies behind them, so only the stronger
// ink counts.
bool Yellowish(const QColor& c)
{
    return c.red() > 200 && c.green() > 200 && c.blue() < 80;
}
bool Blackish(const QColor& c)
{
    return c.red() < 60 && c.green() < 60 && c.blue() < 60;
}
// Takes in the face colour, whose red is 192, and rejects the background, whose green is 192
// against a limit of 110.
bool Reddish(const QColor& c)
{
    return c.red() > 150 && c.green() < 110 && c.blue() < 110;
}

} // namespace

TEST(PagerGroupPainting, ClassicHeaderFaceEdgeStripsAndCaption)
{
    Grouped p;
    const TRect g = p.Group();
    const QImage img = p.Grab();
    // Rows Top + 7 and Top + 8 pin the start of the face to one pixel.
    EXPECT_EQ(img.pixelColor(g.Left + 2, g.Top + 8), Rgb(kFace)) << "face from 8 px down";
    EXPECT_NE(img.pixelColor(g.Left + 2, g.Top + 7), Rgb(kFace)) << "the caption band above it";
    EXPECT_TRUE(Near(img.pixelColor(g.Left, p.TabsTop() + 4), Rgb(kEdge), 40))
        << "left edge down the tab row";
    EXPECT_TRUE(Near(img.pixelColor(g.Right - 1, p.TabsTop() + 4), Rgb(kEdge), 40))
        << "right edge down the tab row";
    // More than 5 pixels shows that text was drawn, without tying the test to a font.
    EXPECT_GT(p.Count(img, g.Top + 8, p.TabsTop(), Yellowish), 5) << "the caption in the group's text colour";
}

TEST(PagerGroupPainting, ScrolledTabsKeepOnlyTheLowerClassicStrips)
{
    Grouped p;
    // Any position but the start counts as scrolled here; the group's rectangle is still reported,
    // so the same probes as in the unscrolled test apply.
    p.pager->TabScroller().SetPosition(1);
    p.pager->Invalidate();
    const TRect g = p.Group();
    const QImage img = p.Grab();
    EXPECT_NE(img.pixelColor(g.Left + 2, g.Top + 8), Rgb(kFace)) << "no face";
    EXPECT_EQ(p.Count(img, g.Top + 8, p.TabsTop(), Yellowish), 0) << "no caption";
    EXPECT_TRUE(Near(img.pixelColor(g.Left, p.TabsTop() + 4), Rgb(kEdge), 40)) << "the lower strip stays";
    // The tolerance is wider than in the positive checks: for a strip that must be absent, even a
    // faint trace of blue should fail.
    EXPECT_FALSE(Near(img.pixelColor(g.Left, g.Top + 7), Rgb(kEdge), 60)) << "no upper strip";
}

TEST(PagerGroupPainting, AGroupCutByTheCaptionButtonsHasNoRightStrip)
{
    Grouped p(180);
    bool whole = true;
    const TRect g = p.Group(&whole);
    // The probes below only make sense on a cut group, so the test stops if the layout leaves it
    // whole.
    ASSERT_FALSE(whole);
    const QImage img = p.Grab();
    const int y = p.TabsTop() + 4;
    EXPECT_TRUE(Near(img.pixelColor(g.Right - 1, p.TabsTop() + 1), Rgb(kEdge), 40))
        << "the upper strip ends there";
    // The last column inside the group is compared with one just outside it; equal colours mean
    // that the tab row runs through without a strip.
    EXPECT_EQ(img.pixelColor(g.Right - 1, y), img.pixelColor(g.Right + 1, y))
        << "no lower strip: the tab row";
}

TEST(PagerGroupPainting, WindowsEightStartsOnePixelLeftWithABlackCaption)
{
    Grouped p(600, TGroupStyle::gsWindows8);
    ASSERT_EQ(p.pager->GroupStyle(), TGroupStyle::gsWindows8);
    const TRect g = p.Group();
    const QImage img = p.Grab();
    // Columns Left - 1 and Left - 2 together fix the left edge of the face at exactly one pixel
    // outside the group's rectangle.
    EXPECT_EQ(img.pixelColor(g.Left - 1, g.Top + 4), Rgb(kFace)) << "face from 4 px down, one px left";
    EXPECT_NE(img.pixelColor(g.Left - 2, g.Top + 4), Rgb(kFace));
    EXPECT_TRUE(Near(img.pixelColor(g.Left - 1, p.TabsTop() + 2), Rgb(BlendColor(kFace, clWhite, 20)), 16))
        << "pale outer strip, opaque at its top";
    EXPECT_GT(p.Count(img, g.Top + 4, p.TabsTop() + 2, Blackish), 5) << "black caption";
    // The group's text colour is set to yellow, so finding none of it shows that this style
    // ignores that setting.
    EXPECT_EQ(p.Count(img, g.Top + 4, p.TabsTop() + 2, Yellowish), 0) << "not the group's text colour";
}

TEST(PagerGroupPainting, OfficeStylesTopStripThenBackgroundAndCaptionInTheGroupColour)
{
    for (const TGroupStyle style : { TGroupStyle::gsOffice2013, TGroupStyle::gsOffice2016 }) {
        // The false selects the default appearance, so these colours come from the styler's group
        // appearance.
        Grouped p(600, style, false);
        ASSERT_EQ(p.pager->GroupStyle(), style);
        const TRect g = p.Group();
        const QImage img = p.Grab();
        const int mid = (g.Left + g.Right) / 2;
        // The strip fills rows 1 to 3 and the background starts at row 4. The caption count also
        // starts at 4, so the red strip is not taken for red letters.
        EXPECT_EQ(img.pixelColor(mid, 1), Rgb(kFace)) << "strip from y 1";
        EXPECT_EQ(img.pixelColor(mid, 3), Rgb(kFace)) << "to y 4";
        EXPECT_EQ(img.pixelColor(g.Left + 1, 4), Rgb(kBack)) << "background below";
        EXPECT_GT(p.Count(img, 4, p.TabsTop() + 2, Reddish), 5) << "a default group's caption in its Color";
        // The yellow text colour is set in the appearance as well; its absence shows that the
        // caption uses Color and not TextColor.
        EXPECT_EQ(p.Count(img, 4, p.TabsTop() + 2, Yellowish), 0);
    }
}

#include "ChildRun.h"
#include "GallerySheet.h"

TEST(PagerGroupPainting, GalleryOfTheFourGroupStyles)
{
    if (!testenv::InAProcessOfItsOwn())
        return;
    // Declared before the ribbons, which live inside the loop, so it restores the process-wide
    // tones and look after the last of them is gone.
    TRibbonSettingsGuard settings;
    gallery::Items items;
    const std::pair<const char*, TGroupStyle> styles[]
        = { { "classic", TGroupStyle::gsClassic }, { "Office 2013", TGroupStyle::gsOffice2013 },
              { "Windows 8", TGroupStyle::gsWindows8 }, { "Office 2016", TGroupStyle::gsOffice2016 } };
    for (const auto& [name, style] : styles) {
        pagertest::Ribbon r(480);
        r.pager->TabTextWidth = nullptr; // measured in the real font
        r.AddAll({ "Home", "Insert", "Design", "Layout", "Review" });
        TTabGroupItem* g = r.pager->TabGroups().Add();
        g->SetCaption("Table Tools");
        g->SetTabIndexStart(2);
        g->SetTabIndexEnd(3);
        if (style != TGroupStyle::gsClassic) {
            TOfficeTones tones;
            // One set of tones serves all three parts, so the pictures differ by group style and
            // not by colour scheme.
            tones.Buttons = tones.Tab = tones.Pager = MakeFlatColorTones(true, 0x00A0522D, clNone);
            r.pager->SetOfficeTones(tones, style);
        }
        // The caption, the group and the tones are all in place by now, so the tabs are measured
        // with them before fitting.
        r.pager->ResetTabSizes();
        r.pager->FitTabs();
        r.pager->SetActivePageIndex(2);
        r.form.Show();
        testenv::waitUntil([&] { return r.form.Widget()->isVisible(); });
        ASSERT_EQ(r.pager->GroupStyle(), style) << name;
        // The top 60 rows hold the caption band and the tab row, where the group styles differ;
        // the page below is left out.
        items.emplace_back(name, r.pager->Widget()->grab(QRect(0, 0, 480, 60)).toImage());
    }
    gallery::SaveSheet(items, "ribbon_pager_paint_groups");
}
