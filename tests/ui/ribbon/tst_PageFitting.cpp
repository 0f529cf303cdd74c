// A ribbon page fitting its toolbars into its width: placement, the order of shrink steps across
// toolbars, the compact request when nothing can shrink, widening undoing it, scrolling state
// and the cap on re-evaluation.

#include "GallerySheet.h"
#include "PagerFixture.h"

#include "ui/ribbon/PageScrollButton.h"
#include "ui/ribbon/ToolBarSizeSteps.h"
#include "ui/ribbon/ZuzAdirAdo.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using pagertest::Ribbon;
using S = TButtonSizeState;

namespace {

// A page of equal toolbars of captioned glow buttons, measured for real (a step's probe and the
// step itself then agree, as the size-step tests show).
struct Page {
    explicit Page(int Bars, int Buttons = 3)
    {
        r.Add("T40");
        r.pager->SetActivePageIndex(0);
        page = r.Page(0);
        for (int t = 0; t < Bars; ++t) {
            auto* bar = new TZuzAdirAdo(&r.form);
            bar->SetName("Group" + std::to_string(t + 1));
            page->AddZuzAdirAdo(bar);
            bar->MarkPropertiesLoaded();
            for (int k = 0; k < Buttons; ++k) {
                auto* b = new TDizGlowButton(&r.form);
                b->SetCaption("Format");
                b->SetParent(bar);
                b->SetAutoSize(true);
            }
            bars.push_back(bar);
        }
        page->ArrangeToolBars();
    }
    // Each toolbar's buttons as L (large), M (label) or G (glyph), toolbars split by '|'.
    std::string States() const
    {
        std::string s;
        for (auto* bar : bars) {
            if (!s.empty())
                s += '|';
            for (int i = 0; i < bar->ToolBarControlCount(); ++i)
                if (auto* b = dynamic_cast<TDizCustomGlowButton*>(bar->ToolBarControls(i)))
                    s += b->ButtonSizeState() == S::bsLarge  ? 'L'
                        : b->ButtonSizeState() == S::bsLabel ? 'M'
                                                             : 'G';
        }
        return s;
    }
    int Right() const { return bars.back()->Left() + bars.back()->Width(); }
    // The pager lays its pages out: the page follows the pager's width.
    void SetWidth(int W)
    {
        const int extra = r.pager->Width() - page->Width();
        r.pager->SetBounds(0, 0, W + extra, r.pager->Height());
    }

    Ribbon r { 1100 };
    TDizPage* page;
    std::vector<TZuzAdirAdo*> bars;
};

} // namespace

TEST(PageFitting, ToolBarsSitSideBySideWithThreePixelMargins)
{
    Page p(3);
    int x = 3;
    for (auto* bar : p.bars) {
        EXPECT_EQ(bar->Left(), x);
        EXPECT_EQ(bar->Top(), 3);
        EXPECT_EQ(bar->Height(), p.page->Height() - 6);
        x += bar->Width() + 3;
    }
    // A hidden toolbar takes no place.
    p.bars[1]->SetVisible(false);
    p.page->ArrangeToolBars();
    EXPECT_EQ(p.bars[2]->Left(), 3 + p.bars[0]->Width() + 3);
}

TEST(PageFitting, NarrowingShrinksFromTheRightThenAsksToCompactAndWideningGrowsBack)
{
    Page p(3);
    p.SetWidth(p.Right() + 3);
    EXPECT_EQ(p.States(), "LLL|LLL|LLL");
    // One pixel short each time: the page takes one step. Large runs go first, from the right,
    // then the label columns, from the right.
    for (const char* states :
        { "LLL|LLL|MMM", "LLL|MMM|MMM", "MMM|MMM|MMM", "MMM|MMM|GGG", "MMM|GGG|GGG", "GGG|GGG|GGG" }) {
        SCOPED_TRACE(states);
        const int width = p.Right() + 2 - 1;
        p.SetWidth(width);
        EXPECT_EQ(p.States(), states);
        EXPECT_LE(p.Right() + 2, width);
        EXPECT_LE(p.page->LastFittingPasses(), TDizPage::FittingPassCap(3));
    }
    // Nothing left to shrink: the last toolbar is asked to collapse.
    p.SetWidth(p.Right() + 2 - 1);
    EXPECT_GE(p.bars[2]->SeamCalls().SetCompactState, 1);
    EXPECT_EQ(p.bars[0]->SeamCalls().SetCompactState, 0);
    EXPECT_EQ(p.bars[1]->SeamCalls().SetCompactState, 0);

    // Widening grows back from the left: captions first, then the large runs.
    p.SetWidth(p.Right() + 2 + 40);
    EXPECT_EQ(p.States().substr(0, 3), "MMM");
    p.SetWidth(2000);
    EXPECT_EQ(p.States(), "LLL|LLL|LLL");
    EXPECT_LE(p.Right() + 2, 2000);
}

TEST(PageFitting, HidingAToolBarLetsTheOthersGrowAndShowingItShrinksThem)
{
    Page p(3);
    p.SetWidth(p.Right() + 2 - 1);
    p.SetWidth(p.Right() + 2 - 1);
    ASSERT_EQ(p.States(), "LLL|MMM|MMM");
    const int width = p.page->Width();
    p.bars[2]->SetVisible(false);
    EXPECT_EQ(p.States(), "LLL|LLL|MMM"); // the hidden one keeps what it had
    p.bars[2]->SetVisible(true);
    EXPECT_EQ(p.page->Width(), width);
    EXPECT_LE(p.Right() + 2, width);
    EXPECT_NE(p.States(), "LLL|LLL|MMM");
}

TEST(PageFitting, ASingleNarrowingTakesAsManyStepsAsItNeeds)
{
    Page p(3);
    const int full = p.Right() + 3;
    p.SetWidth(full);
    p.SetWidth(full / 2);
    EXPECT_LE(p.Right() + 2, full / 2);
    EXPECT_NE(p.States(), "LLL|LLL|LLL");
    p.SetWidth(full);
    EXPECT_EQ(p.States(), "LLL|LLL|LLL");
}

TEST(PageFitting, FullReEvaluationFitsAndAWidthSweepStaysWithinTheCap)
{
    Page p(4, 4);
    const int full = p.Right() + 2;
    for (int pass = 0; pass < 2; ++pass) {
        for (int w = full; w > full / 3; w -= 17) {
            p.SetWidth(w);
            EXPECT_LE(p.page->LastFittingPasses(), TDizPage::FittingPassCap(4));
            p.page->UpdateAllToolBars();
            EXPECT_LE(p.page->LastFittingPasses(), TDizPage::FittingPassCap(4));
        }
        for (int w = full / 3; w <= full + 40; w += 23) {
            p.SetWidth(w);
            EXPECT_LE(p.page->LastFittingPasses(), TDizPage::FittingPassCap(4));
        }
        EXPECT_EQ(p.States(), "LLLL|LLLL|LLLL|LLLL");
    }
}

TEST(PageFitting, WithoutAutoCompactOrToolBarsNothingHappens)
{
    Page empty(0);
    empty.SetWidth(50);
    empty.page->UpdateAllToolBars();
    EXPECT_EQ(empty.page->LeftScrollButton(), nullptr);
    EXPECT_EQ(empty.page->RightScrollButton(), nullptr);

    Page hidden(2);
    for (auto* bar : hidden.bars)
        bar->SetVisible(false);
    hidden.SetWidth(60);
    EXPECT_EQ(hidden.States(), "LLL|LLL");
}

TEST(PageFitting, ScrollingNeedsEveryToolBarCompactAndAResizeResetsIt)
{
    Page p(3);
    p.SetWidth(100);
    // The toolbars never became compact here: no scrolling, no scroll buttons.
    EXPECT_FALSE(p.page->AllToolBarsCompact());
    EXPECT_EQ(p.page->ToolBarScroller().Max(), 0);
    EXPECT_EQ(p.page->ScrollToolBars(1), 0);
    EXPECT_EQ(p.page->LeftZADIndex(), 0);
    EXPECT_EQ(p.page->GetFittingToolBarCount(-1, true), 0);
    EXPECT_EQ(p.page->GetFittingToolBarCount(3, true), 0);
    // 3 + first toolbar's width must stay below the page width for one to fit.
    p.SetWidth(p.bars[0]->Width() + 3 + 1);
    EXPECT_EQ(p.page->GetFittingToolBarCount(0, true), 1);
}

// Writes gallery/ribbon_groups_widths.png for a person to look at: one page of three groups at
// its full width, narrowed until the groups show label buttons, and until they show glyphs.
TEST(PageFitting, GalleryOfOnePageAtThreeWidths)
{
    Page p(3);
    p.r.form.Show();
    gallery::Items items;
    const int full = p.Right() + 3;
    const struct {
        const char* label;
        int width;
        const char* states;
    } widths[] = {
        { "large", full, "LLL|LLL|LLL" },
        { "label", 0, "MMM|MMM|MMM" },
        { "glyph", 0, "GGG|GGG|GGG" },
    };
    for (const auto& w : widths) {
        int width = w.width ? w.width : p.Right() + 2 - 1;
        p.SetWidth(width);
        while (p.States() != w.states && width > 40)
            p.SetWidth(width = p.Right() + 2 - 1);
        EXPECT_EQ(p.States(), w.states);
        items.emplace_back(w.label, p.page->Widget()->grab().toImage());
    }
    gallery::SaveSheet(items, "ribbon_groups_widths");
}
