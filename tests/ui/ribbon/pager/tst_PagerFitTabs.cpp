// Tab geometry and tab fitting with fixed fake text widths: every tab caption "T<n>" measures n
// pixels of content, so each tab is n + its margins wide and the tables below are exact. The tab
// strip is the pager's width less 8 (a 4-pixel border each side, StartMargin 0).

#include "PagerFixture.h"

#include <gtest/gtest.h>

#include <optional>

using pagertest::Ribbon;

namespace {

// Fits rows of tabs into strips of known width and compares the resulting widths, margins and
// rectangles with numbers worked out by hand. For the fitting tests a FitCase holds both the input
// and the expected state: Build adds its tabs and groups and sets the strip, and Check reads the
// pager back. Later widths set on the same ribbon start from the margins and tab widths the
// previous fit left, which is how growing back is tested. The geometry tests skip these helpers
// and probe the rectangles of the caption, tabs, page, groups and buttons directly. Group's start
// and end are tab indices, both included.
struct Group {
    int start;
    int end;
    const char* caption;
};

// Build reads captions, groups and strip; Check reads strip and everything after it. A case meant
// only for Check can therefore leave name, captions and groups empty.
struct FitCase {
    const char* name;
    std::vector<std::string> captions;
    std::vector<Group> groups;
    int strip;
    std::vector<int> clients;
    int spacing;
    int left;
    int right;
    // Tab widths with their margins plus the spacing between them: three T42 tabs at margins 4 and
    // 4 and spacing 4 give 3 * 50 + 2 * 4 = 158.
    int total;
    std::vector<int> extra; // current extra margin per group
};

void Build(Ribbon& r, const FitCase& k)
{
    r.AddAll(k.captions);
    for (const auto& g : k.groups) {
        TTabGroupItem* item = r.pager->TabGroups().Add();
        item->SetCaption(g.caption);
        item->SetTabIndexStart(g.start);
        item->SetTabIndexEnd(g.end);
    }
    // Comes after the groups are added, so that their captions count when the extra margins are
    // worked out, and before the strip is set, so that the fit starts from full sizes.
    r.pager->ResetTabSizes();
    r.SetStrip(k.strip); // a new width fits the tabs
}

void Check(Ribbon& r, const FitCase& k)
{
    EXPECT_EQ(r.StripWidth(), k.strip);
    EXPECT_EQ(r.ClientWidths(), k.clients);
    EXPECT_EQ(r.pager->CurrentTabSpacing(), k.spacing);
    EXPECT_EQ(r.pager->CurrentTabLeftMargin(), k.left);
    EXPECT_EQ(r.pager->CurrentTabRightMargin(), k.right);
    EXPECT_EQ(r.pager->TotalTabsWidth(), k.total);
    std::vector<int> extra;
    for (int g = 0; g < r.pager->TabGroups().Count(); ++g)
        extra.push_back(r.pager->TabGroups().Items(g)->FTabCurrentExtraXMargin);
    EXPECT_EQ(extra, k.extra);
    // The tabs sit side by side from the strip's left edge.
    int x = r.pager->GetTabsRect().Left;
    // Recomputes each left edge from the widths before it. A hidden tab takes neither width nor
    // spacing in this walk.
    for (int i = 0; i < r.pager->DizPageCount(); ++i) {
        if (!r.Page(i)->TabVisible())
            continue;
        EXPECT_EQ(r.Page(i)->TabLeft(), x) << "tab " << i;
        x += r.Page(i)->GetTabWidth() + r.pager->CurrentTabSpacing();
    }
}

} // namespace

TEST(PagerFitTabs, ShrinkAndFitTable)
{
    // Shrinking goes spacing, left margin, right margin, group extra margins, then tab widths. In
    // the 120 strip the total falls from 192 to 184 through the first three, and the wide tab
    // gives the other 64, going from 100 to 36. An extra margin counts on both sides of each
    // grouped tab, so 5 on two tabs adds 20 (158 to 178) and 4 adds 16. In the 162 strip 178 falls
    // to 170, then extras of 3 instead of 5 save the last 8.
    const std::vector<FitCase> cases {
        { "room to spare", { "T42", "T42", "T42" }, {}, 200, { 42, 42, 42 }, 4, 4, 4, 158, {} },
        { "spacing, then the left margin", { "T42", "T42", "T42" }, {}, 155, { 42, 42, 42 }, 3, 3, 4, 153,
            {} },
        { "the widest tab gives way in steps of 5", { "T100", "T30", "T30" }, {}, 120, { 36, 30, 30 }, 3, 3,
            3, 120, {} },
        { "never below 24: the excess stays", { "T30", "T30" }, {}, 20, { 18, 18 }, 3, 3, 3, 51, {} },
        { "group caption shortfall 19 rounds to 20, 5 a tab", { "T42", "T42", "T42" }, { { 1, 2, "G101" } },
            400, { 42, 42, 42 }, 4, 4, 4, 178, { 5 } },
        { "group caption shortfall 18, 4 a tab", { "T42", "T42", "T42" }, { { 1, 2, "G100" } }, 400,
            { 42, 42, 42 }, 4, 4, 4, 174, { 4 } },
        { "group extra margins give way before the tab widths", { "T42", "T42", "T42" }, { { 1, 2, "G101" } },
            162, { 42, 42, 42 }, 3, 3, 3, 162, { 3 } },
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // A fresh ribbon for each case, because a fit starts from the sizes left by the one
        // before.
        Ribbon r;
        Build(r, k);
        Check(r, k);
    }
}

TEST(PagerFitTabs, GrowingRestoresShrunkTabsBeforeSpacingAndMargins)
{
    Ribbon r;
    const FitCase squeezed { "", { "T100", "T30", "T30" }, {}, 120, { 36, 30, 30 }, 3, 3, 3, 120, {} };
    Build(r, squeezed);
    Check(r, squeezed);
    // The wide tab takes all 30, from 36 to 66: 72 + 36 + 36 + 2 * 3 = 150.
    r.SetStrip(150); // 30 pixels: only the shrunk tab grows, spacing and margins wait
    Check(r, { "", {}, {}, 150, { 66, 30, 30 }, 3, 3, 3, 150, {} });
    // Getting back to 100 takes 34 and brings the total to 184. Restoring both margins on three
    // tabs and two spacings adds 8, giving 192, which still fits in 200.
    r.SetStrip(200); // the tab is whole again, then spacing and margins come back
    Check(r, { "", {}, {}, 200, { 100, 30, 30 }, 4, 4, 4, 192, {} });
}

TEST(PagerFitTabs, GroupExtraMarginsComeBackWhenThereIsRoom)
{
    Ribbon r;
    const FitCase tight { "", { "T42", "T42", "T42" }, { { 1, 2, "G101" } }, 162, { 42, 42, 42 }, 3, 3, 3,
        162, { 3 } };
    Build(r, tight);
    Check(r, tight);
    r.SetStrip(300);
    Check(r, { "", {}, {}, 300, { 42, 42, 42 }, 4, 4, 4, 178, { 5 } });
    // FTabExtraXMargin is the full margin the group asks for; the FTabCurrentExtraXMargin read by
    // Check is what the last fit left of it.
    EXPECT_EQ(r.pager->TabGroups().Items(0)->FTabExtraXMargin, 5);
}

TEST(PagerFitTabs, AFitWithUpToFivePixelsOfGroupShrinkage)
{
    Ribbon r;
    // Only the tabs, group and strip matter here; Check is not called, so the zeros are not
    // expectations. G10 is narrower than its two tabs and adds no extra margin.
    Build(r, { "", { "T42", "T42", "T42" }, { { 1, 2, "G10" } }, 200, {}, 0, 0, 0, 0, {} });
    // A grouped tab 3 pixels short in a strip it fills exactly: it grows back and stands out.
    r.Page(1)->SetTabClientWidth(39);
    // With tab 1 at 39 the total is 155, exactly the strip set next. The fit still restores it to
    // 42, so the row ends 3 pixels too wide at 158.
    r.pager->ResetTabPositions();
    r.SetStrip(155);
    EXPECT_EQ(r.ClientWidths(), (std::vector<int> { 42, 42, 42 }));
    EXPECT_EQ(r.pager->TotalTabsWidth(), 158);
    // The same shortfall on a tab outside every group stays.
    r.Page(0)->SetTabClientWidth(39);
    r.Page(1)->SetTabClientWidth(39);
    r.pager->ResetTabPositions();
    // 152 is the full 158 less 3 for each of the two shortened tabs. Only tab 1, which is in the
    // group, is restored.
    r.SetStrip(152);
    r.pager->FitTabs();
    EXPECT_EQ(r.ClientWidths(), (std::vector<int> { 39, 42, 42 }));
}

TEST(PagerFitTabs, AHiddenLastTabStillAddsSpacing)
{
    Ribbon r;
    r.AddAll({ "T42", "T42", "T42" });
    r.Page(2)->SetTabVisible(false);
    // Spacing follows each visible tab except the one with the last index. With tab 2 hidden, tab
    // 1 is not the last, so its spacing stays in the total.
    EXPECT_EQ(r.pager->TotalTabsWidth(), 50 + 4 + 50 + 4);
    EXPECT_EQ(r.pager->GetTabRect(2).Left, -1);
    r.Page(1)->SetTabVisible(false);
    EXPECT_EQ(r.pager->TotalTabsWidth(), 50 + 4);
}

TEST(PagerGeometry, CaptionHiddenAndDockedLeft)
{
    Ribbon r(400);
    r.Add("T42");
    const plat::TRect caption = r.pager->GetCaptionRect();
    // The bands overlap: the caption ends at 27 but the tab area starts at 26, and the tabs reach
    // down to 56 while the page starts at 52.
    EXPECT_EQ(caption.Bottom, 27);
    EXPECT_EQ(r.pager->GetTabsArea().Top, 26);
    EXPECT_EQ(r.pager->GetTabsRect().Top, 30);
    EXPECT_EQ(r.pager->GetTabsRect().Bottom, 56);
    const plat::TRect page = r.pager->GetPageRect();
    EXPECT_EQ(page.Left, 4);
    EXPECT_EQ(page.Top, 52);
    EXPECT_EQ(page.Right, 396);
    EXPECT_EQ(page.Bottom, 144);
    EXPECT_EQ(r.Page(0)->Left(), 4);
    EXPECT_EQ(r.Page(0)->Height(), 92);
    // Without the caption its rectangle is all -1 and the tab geometry moves up by 26, the tab
    // area from 26 to 0 and the tabs from 30 to 4.
    r.pager->Caption().SetVisible(false);
    const plat::TRect none = r.pager->GetCaptionRect();
    EXPECT_EQ(none.Left, -1);
    EXPECT_EQ(none.Top, -1);
    EXPECT_EQ(none.Right, -1);
    EXPECT_EQ(none.Bottom, -1);
    EXPECT_EQ(r.pager->GetTabsArea().Top, 0);
    EXPECT_EQ(r.pager->GetTabsArea().Bottom, 26);
    EXPECT_EQ(r.pager->GetTabsRect().Top, 4);
    EXPECT_EQ(r.pager->CaptionCloseButton(), nullptr); // no caption band, no caption buttons
    // Docked at the side there is no tab row layout, and all three rectangles become the whole
    // client area.
    r.pager->SetDockAlign(TDockAlign::daLeft);
    const plat::TRect client = r.pager->ClientRect();
    for (const plat::TRect& got :
        { r.pager->GetTabsArea(), r.pager->GetTabsRect(), r.pager->GetPageRect() }) {
        EXPECT_EQ(got.Left, client.Left);
        EXPECT_EQ(got.Top, client.Top);
        EXPECT_EQ(got.Right, client.Right);
        EXPECT_EQ(got.Bottom, client.Bottom);
    }
}

TEST(PagerGeometry, CaptionButtonsAndAGroupStoppingLeftOfThem)
{
    Ribbon r(180);
    r.AddAll({ "T42", "T42", "T42" });
    TTabGroupItem* g = r.pager->TabGroups().Add();
    g->SetCaption("G10");
    g->SetTabIndexStart(1);
    g->SetTabIndexEnd(2);
    r.pager->ResetTabSizes();
    r.pager->FitTabs();
    ASSERT_NE(r.pager->CaptionCloseButton(), nullptr);
    // The buttons sit 18 pixels apart. The right indent of 58 is the pager's width of 180 less the
    // minimize button's left edge, 122.
    EXPECT_EQ(r.pager->CaptionCloseButton()->Left(), 158);
    EXPECT_EQ(r.pager->CaptionMaxButton()->Left(), 140);
    EXPECT_EQ(r.pager->CaptionMinButton()->Left(), 122);
    EXPECT_EQ(r.pager->Caption().RightIndent(), 58);
    const plat::TRect sys = r.pager->GetSystemButtonsRect();
    EXPECT_EQ(sys.Left, 122);
    EXPECT_EQ(sys.Right, 174);
    bool caption = true, whole = true;
    plat::TRect rect;
    r.pager->GetTabGroupRect(0, caption, rect, whole);
    // Tab 0 covers 4 to 54 and tab 1 starts at 58, so the group begins 2 pixels before its first
    // tab. Uncut it would run past tab 2's end at 162, hence whole comes back false.
    EXPECT_EQ(rect.Left, 56);
    EXPECT_EQ(rect.Top, 0);
    EXPECT_EQ(rect.Right, 121); // one pixel left of the minimize button
    EXPECT_EQ(rect.Bottom, 56);
    EXPECT_TRUE(caption);
    EXPECT_FALSE(whole);
    EXPECT_EQ(r.pager->TabGroupAtPos(60, 5), 0);
    // x 130 lies above a grouped tab but past the cut at 121, so it no longer hits the group.
    EXPECT_EQ(r.pager->TabGroupAtPos(130, 5), -1);
    EXPECT_EQ(r.pager->TabAtPos(60, 40), 1);
    EXPECT_EQ(r.pager->TabGroupOfTab(2), 0);
    EXPECT_EQ(r.pager->TabGroupOfTab(0), -1);
    EXPECT_EQ(r.pager->TabGroupOfTab(7), -1);
    r.pager->SetCaptionButtons(static_cast<unsigned>(TCaptionButton::cbMinimize));
    EXPECT_FALSE(r.pager->CaptionCloseButton()->Visible());
    EXPECT_TRUE(r.pager->CaptionMinButton()->Visible());
    EXPECT_TRUE(r.pager->CaptionMaxButton()->Visible()); // shown beside minimize, disabled
    EXPECT_FALSE(r.pager->CaptionMaxButton()->Enabled());
}

TEST(PagerGeometry, TheTabsEndBeforeTheHelpAndExpandButtonsAtEveryWidth)
{
    Ribbon r(600);
    r.AddAll({ "T40", "T46", "T40", "T64" });
    TPagerFormSide& side = FormSideOf(*r.pager);
    side.SetShowHelpButton(true);
    side.SetShowExpandCollapsButton(true);
    // Goes pixel by pixel through the widths where the row stops fitting, since an error of one
    // step in the fitting may show at some widths only.
    for (int width = 280; width <= 340; ++width) {
        SCOPED_TRACE(width);
        r.pager->SetBounds(0, 0, width, r.pager->Height());
        const plat::TRect help = side.HelpButtonRect(), expand = side.ExpandCollapseButtonRect();
        ASSERT_GE(help.Left, 0);
        ASSERT_LT(expand.Right, help.Left + 1);
        EXPECT_EQ(r.pager->GetTabsRect().Right, expand.Left - 2);
        for (int i = 0; i < r.pager->DizPageCount(); ++i) {
            const plat::TRect t = r.pager->GetVisibleTabRect(i);
            if (t.Left < 0)
                continue;
            EXPECT_LT(t.Right, expand.Left) << "tab " << i << " runs under the expand button";
        }
        // Fitting works on the strip the buttons leave: the tabs fit it, or are at their least.
        if (r.pager->TotalTabsWidth() > r.StripWidth()) {
            for (int i = 0; i < r.pager->DizPageCount(); ++i)
                EXPECT_LE(r.Page(i)->GetTabWidth(), 24) << "tab " << i << " could still shrink";
        }
    }
    side.SetShowExpandCollapsButton(false);
    side.SetShowHelpButton(false);
    EXPECT_EQ(r.StripWidth(), r.pager->Width() - 8) << "without the buttons the strip reaches the border";
}

TEST(PagerGeometry, VisibleTabRectIsClippedToTheStrip)
{
    Ribbon r(100);
    r.AddAll({ "T42", "T42" });
    // Moved by hand to 70, the tab runs past the strip's right edge at 96 and is cut there. At 200
    // nothing of it is left, and both that and the invalid index 5 give -1.
    r.Page(1)->SetTabLeft(70);
    const plat::TRect v = r.pager->GetVisibleTabRect(1);
    EXPECT_EQ(v.Left, 70);
    EXPECT_EQ(v.Right, 96);
    r.Page(1)->SetTabLeft(200);
    EXPECT_EQ(r.pager->GetVisibleTabRect(1).Left, -1);
    EXPECT_EQ(r.pager->GetVisibleTabRect(5).Left, -1);
}
