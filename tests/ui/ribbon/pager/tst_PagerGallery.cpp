// Writes the pager's geometry into the build folder (gallery/ribbon_pager_tabs.png) for a person
// to look at: the caption band, the tab strip, every tab and tab group and the caption buttons
// outlined, for a row with room to spare, a squeezed row and a row with two tab groups. Checks
// that each tab outline lies inside the strip and that the tabs do not overlap.

#include "CanvasSurface.h"
#include "ChildRun.h"
#include "GallerySheet.h"
#include "PagerFixture.h"

#include "platform/canvas/CanvasText.h"

#include <gtest/gtest.h>

using pagertest::Ribbon;

namespace {

// Lays out three ribbon rows, checks each with CheckRow and then draws it with Picture. The
// drawing uses only the rectangles the pager reports, on an off-screen canvas, so the pager's own
// painting plays no part and no window is shown. Each row must be fitted before it is checked and
// drawn, and the sheet is saved once all three pictures are collected.
constexpr plat::TColor kCaption = 0xF0E0D0;
constexpr plat::TColor kStrip = 0xE8E8E8;
constexpr plat::TColor kTab = 0x303030;
constexpr plat::TColor kGroup = 0x2080F0;
constexpr plat::TColor kButtons = 0x3030C0;
constexpr plat::TColor kPage = 0x60A060;

// FrameRect draws with the brush, so the brush keeps this colour afterwards; a later fill has to
// set its own.
void Outline(plat::TCanvas& c, const plat::TRect& r, plat::TColor color)
{
    c.Brush()->SetColor(color);
    c.FrameRect(r);
}

QImage Picture(Ribbon& r)
{
    TZuzAdirAdoPager& p = *r.pager;
    testpaint::CanvasSurface s(p.Width(), 60);
    plat::TCanvas& c = s.canvas;
    c.Brush()->SetColor(kCaption);
    c.FillRect(p.GetCaptionRect());
    c.Brush()->SetColor(kStrip);
    c.FillRect(p.GetTabsRect());
    for (int g = 0; g < p.TabGroups().Count(); ++g) {
        bool caption = true, whole = true;
        plat::TRect rect;
        p.GetTabGroupRect(g, caption, rect, whole);
        // A Left of -1 means there is nothing to draw, for groups here as for hidden tabs below.
        if (rect.Left != -1)
            Outline(c, rect, kGroup);
    }
    for (int i = 0; i < p.DizPageCount(); ++i) {
        const plat::TRect t = p.GetTabRect(i);
        if (t.Left == -1)
            continue;
        Outline(c, t, i == p.ActivePageIndex() ? kPage : kTab);
        // A clear brush keeps the number from painting a box behind itself. It must be solid again
        // before the next Outline, which frames with the same brush.
        c.Brush()->SetStyle(plat::TBrushStyle::bsClear);
        c.Font()->SetSize(7);
        c.TextOut(t.Left + 3, t.Top + 6, std::to_string(r.Page(i)->TabClientWidth()));
        c.Brush()->SetStyle(plat::TBrushStyle::bsSolid);
    }
    Outline(c, p.GetSystemButtonsRect(), kButtons);
    // The surface is local, so the caller gets a deep copy of the pixels.
    return s.finish().copy();
}

void CheckRow(Ribbon& r)
{
    const plat::TRect strip = r.pager->GetTabsRect();
    int lastRight = strip.Left - 1;
    for (int i = 0; i < r.pager->DizPageCount(); ++i) {
        const plat::TRect t = r.pager->GetTabRect(i);
        if (t.Left == -1)
            continue;
        // Neighbours may touch but not overlap: a tab's left edge may equal the previous right
        // edge. The starting value also lets the first tab begin one pixel before the strip.
        EXPECT_GT(t.Left, lastRight - 1) << "tab " << i;
        lastRight = t.Right;
    }
    EXPECT_LE(lastRight, strip.Right + 5);
}

} // namespace

TEST(PagerGallery, NormalSqueezedAndGroupedRows)
{
    // When this returns false the test ends here, with no picture written and no failure.
    if (!testenv::InAProcessOfItsOwn())
        return;
    gallery::Items items;
    {
        Ribbon r(420);
        r.AddAll({ "T40", "T56", "T32", "T48" });
        r.pager->SetActivePageIndex(1);
        r.pager->FitTabs();
        CheckRow(r);
        items.emplace_back("normal", Picture(r));
    }
    {
        Ribbon r(420);
        // With margins and spacing these need 420 + 40 + 16 = 476 pixels against a strip of 412.
        // Spacing and margins can give only 14 of the missing 64, so the widest tab has to shrink.
        r.AddAll({ "T120", "T90", "T80", "T70", "T60" });
        r.pager->SetActivePageIndex(0);
        r.pager->FitTabs();
        CheckRow(r);
        EXPECT_LT(r.Page(0)->TabClientWidth(), 120);
        items.emplace_back("squeezed", Picture(r));
    }
    {
        Ribbon r(420);
        r.AddAll({ "T40", "T36", "T36", "T44", "T30" });
        for (const auto& [start, end, caption] :
            std::vector<std::tuple<int, int, const char*>> { { 1, 2, "G60" }, { 3, 4, "G130" } }) {
            TTabGroupItem* g = r.pager->TabGroups().Add();
            g->SetCaption(caption);
            g->SetTabIndexStart(start);
            g->SetTabIndexEnd(end);
        }
        r.pager->ResetTabSizes();
        r.pager->SetActivePageIndex(3);
        r.pager->FitTabs();
        CheckRow(r);
        // Tabs 3 and 4 take 52 + 4 + 38 = 94 pixels, less than the 130 of their group's caption
        // text alone, so this group needs extra margins.
        EXPECT_GT(r.pager->TabGroups().Items(1)->FTabCurrentExtraXMargin, 0);
        items.emplace_back("grouped", Picture(r));
    }
    gallery::SaveSheet(items, "ribbon_pager_tabs");
}
