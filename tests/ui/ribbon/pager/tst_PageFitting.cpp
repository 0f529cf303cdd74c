// A ribbon page fitting its toolbars into its width: placement, the order of shrink steps across
// toolbars, the compact request when nothing can shrink, widening undoing it, scrolling state
// and the cap on re-evaluation.

#include "ChildRun.h"
#include "GallerySheet.h"
#include "PagerFixture.h"
#include "RibbonSettingsGuard.h"
#include "ToolBarCallCounter.h"

#include "ui/ribbon/pager/CompactWindow.h"
#include "ui/ribbon/pager/PageScrollButton.h"
#include "ui/ribbon/pager/ToolBarCompactMode.h"
#include "ui/ribbon/pager/ToolBarLadders.h"
#include "ui/ribbon/toolbar/ToolBarSizeSteps.h"
#include "ui/ribbon/toolbar/ZuzAdirAdo.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using pagertest::Ribbon;
using S = TButtonSizeState;
using Mode = TToolBarCompactMode;

namespace {

// A glow button counting what is done to it: moves to another parent and measurings of its face.
class TCountedButton : public TDizGlowButton {
public:
    using TDizGlowButton::TDizGlowButton;
    void SetParent(plat::TControl* AParent) override
    {
        ++moves;
        TDizGlowButton::SetParent(AParent);
    }
    int moves = 0;
    int measures = 0;

protected:
    void MeasureFace(TGlowFaceInputs& In) override
    {
        ++measures;
        TDizGlowButton::MeasureFace(In);
    }
};

// Hears of the end of the components it was told to watch.
class TEndWatch : public plat::TComponent {
public:
    TEndWatch()
        : plat::TComponent(nullptr)
    {
    }
    int ends = 0;

protected:
    void Notification(plat::TComponent* AComponent, plat::TOperation Operation) override
    {
        plat::TComponent::Notification(AComponent, Operation);
        if (Operation == plat::TOperation::opRemove)
            ++ends;
    }
};

// A page of equal toolbars of captioned glow buttons with a picture each, measured for real (a
// step's probe and the step itself then agree, as the size-step tests show).
struct Page {
    explicit Page(int Bars, int Buttons = 3, bool Counted = false)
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
                auto* b = Counted ? new TCountedButton(&r.form) : new TDizGlowButton(&r.form);
                if (Counted)
                    counted.push_back(static_cast<TCountedButton*>(b));
                b->SetCaption("Format");
                b->Picture()->LoadFromResourceName("ZADHELP_BTN");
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
    std::vector<TCountedButton*> counted; // the buttons of each toolbar in turn, when Counted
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
    TToolBarCallCounter calls;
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
    // Nothing left to shrink: the toolbars collapse into compact buttons of the minimum width. A
    // column of three glyphs is narrower than that, so collapsing one frees nothing and all go.
    p.SetWidth(p.Right() + 2 - 1);
    for (auto* bar : p.bars) {
        EXPECT_TRUE(bar->Compact());
        EXPECT_EQ(bar->Width(), TToolBarCompactMode::Of(*bar).CompactMinWidth());
        EXPECT_EQ(calls(bar, TToolBarCall::SetCompactState), 1);
    }

    // Widening expands them and grows back from the left: captions first, then the large runs.
    p.SetWidth(p.Right() + 2 + 40);
    for (auto* bar : p.bars)
        EXPECT_FALSE(bar->Compact());
    EXPECT_EQ(p.States().substr(0, 3), "MMM");
    p.SetWidth(2000);
    EXPECT_EQ(p.States(), "LLL|LLL|LLL");
    EXPECT_LE(p.Right() + 2, 2000);
}

// Four caption buttons stand three in a column and one alone in the next: the lone one shrinks by
// itself, and no grow step starts at a lone button. Widening back must still bring its caption back.
TEST(PageFitting, WideningBackGrowsALoneShrunkButtonAgain)
{
    Page p(2, 4);
    for (auto* bar : p.bars)
        for (int i = 0; i < bar->ToolBarControlCount(); ++i)
            if (auto* b = dynamic_cast<TDizCustomGlowButton*>(bar->ToolBarControls(i))) {
                b->SetButtonSizeState(S::bsLabel);
                b->SetMaxButtonSizeState(S::bsLabel);
            }
    p.page->ArrangeToolBars();
    const int wide = p.Right() + 3;
    p.SetWidth(wide);
    ASSERT_EQ(p.States(), "MMMM|MMMM");
    p.SetWidth(wide - 1);
    ASSERT_EQ(p.States(), "MMMM|MMMG");
    p.SetWidth(wide);
    EXPECT_EQ(p.States(), "MMMM|MMMM");
    // A step at a time, as a window's edge is dragged.
    for (int w = wide - 60; w <= wide; w += 5)
        p.SetWidth(w);
    EXPECT_EQ(p.States(), "MMMM|MMMM");
}

TEST(PageFitting, TheFirstLayoutIsTheOneARoundTripComesBackTo)
{
    // Built as a form builds its ribbon in code: inside its loading bracket, the page before its
    // groups and the groups before their buttons.
    Ribbon r { 900 };
    r.form.BeginLoading();
    TDizPage* page = r.Add("Home");
    std::vector<TZuzAdirAdo*> bars;
    for (int t = 0; t < 4; ++t) {
        auto* bar = new TZuzAdirAdo(&r.form);
        bar->SetName("Group" + std::to_string(t + 1));
        page->AddZuzAdirAdo(bar);
        for (int k = 0; k < 3; ++k) {
            auto* b = new TDizGlowButton(&r.form);
            b->SetCaption("Button " + std::to_string(k + 1));
            b->Picture()->LoadFromResourceName("ZADHELP_BTN");
            b->SetParent(bar);
            b->SetAutoSize(true);
        }
        bars.push_back(bar);
    }
    r.form.EndLoading();
    r.pager->SetActivePageIndex(0);
    const auto layout = [&] {
        std::string s;
        for (auto* bar : bars) {
            s += std::to_string(bar->Left()) + "+" + std::to_string(bar->Width()) + ":";
            for (int i = 0; i < bar->ToolBarControlCount(); ++i)
                if (auto* b = dynamic_cast<TDizCustomGlowButton*>(bar->ToolBarControls(i)))
                    s += b->ButtonSizeState() == S::bsLarge  ? 'L'
                        : b->ButtonSizeState() == S::bsLabel ? 'M'
                                                             : 'G';
            s += ' ';
        }
        return s;
    };
    const std::string first = layout();
    EXPECT_NE(first.find("LLL"), std::string::npos) << "the room there is grows the groups: " << first;
    for (int width : { 500, 900, 300, 900 }) {
        r.pager->SetBounds(0, 0, width, r.pager->Height());
        if (width == 900) {
            EXPECT_EQ(layout(), first) << "after a narrowing";
        }
    }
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
    {
        // While some toolbar is still expanded nothing scrolls: no offset, no scroll buttons.
        Page p(3, 9);
        int w = p.Right() + 3;
        while (!p.bars[2]->Compact() && w > 40)
            p.SetWidth(w -= 3);
        ASSERT_TRUE(p.bars[2]->Compact());
        EXPECT_FALSE(p.bars[0]->Compact());
        EXPECT_FALSE(p.page->AllToolBarsCompact());
        EXPECT_EQ(p.page->ToolBarScroller().Max(), 0);
        EXPECT_EQ(p.page->ScrollToolBars(1), 0);
        EXPECT_EQ(p.page->LeftZADIndex(), 0);
        EXPECT_EQ(p.page->RightScrollButton(), nullptr);
    }
    Page p(3);
    EXPECT_EQ(p.page->GetFittingToolBarCount(-1, true), 0);
    EXPECT_EQ(p.page->GetFittingToolBarCount(3, true), 0);
    // Three glyph columns need 89 pixels, three compact buttons of 45 need 146; 80 holds one.
    p.SetWidth(80);
    ASSERT_TRUE(p.page->AllToolBarsCompact());
    EXPECT_EQ(p.page->GetFittingToolBarCount(0, true), 1);
    EXPECT_GT(p.page->ToolBarScroller().Max(), 0);
    ASSERT_NE(p.page->RightScrollButton(), nullptr);
    EXPECT_TRUE(p.page->RightScrollButton()->Visible());
    EXPECT_TRUE(p.page->LeftScrollButton() == nullptr || !p.page->LeftScrollButton()->Visible());
    EXPECT_EQ(p.page->ScrollToolBars(1), 1);
    EXPECT_GT(p.page->LeftZADIndex(), 0);
    EXPECT_LT(p.bars[0]->Left(), 3);
    ASSERT_NE(p.page->LeftScrollButton(), nullptr);
    EXPECT_TRUE(p.page->LeftScrollButton()->Visible());
    // Any resize takes the offset away.
    p.SetWidth(81);
    EXPECT_EQ(p.page->LeftZADIndex(), 0);
    EXPECT_EQ(p.page->ToolBarScroller().Position(), 0);
    EXPECT_EQ(p.bars[0]->Left(), 3);
}

// Whether every toolbar's buttons are glyphs, how many toolbars are compact, whether it scrolls.
struct Phase {
    bool allGlyph;
    int compact;
    bool scrolls;
};

Phase PhaseOf(const Page& p)
{
    Phase ph { true, 0, p.page->ToolBarScroller().Max() > 0 };
    for (auto* bar : p.bars) {
        if (bar->Compact()) {
            ++ph.compact;
            continue;
        }
        for (int i = 0; i < bar->ToolBarControlCount(); ++i)
            if (auto* b = dynamic_cast<TDizCustomGlowButton*>(bar->ToolBarControls(i)))
                ph.allGlyph = ph.allGlyph && b->ButtonSizeState() == S::bsGlyph;
    }
    return ph;
}

TEST(PageFitting, NarrowingShrinksThenCompactsThenScrollsAndWideningUndoesIt)
{
    // Three columns of glyphs are wider than a compact button: collapsing pays here.
    Page p(3, 9);
    const int full = p.Right() + 3;
    int firstCompactAt = 0, firstScrollAt = 0;
    // Compacting starts only when nothing can shrink, scrolling only when all are compact.
    const auto inOrder = [](const Phase& ph) {
        if (ph.compact > 0) {
            EXPECT_TRUE(ph.allGlyph);
        }
        if (ph.scrolls) {
            EXPECT_EQ(ph.compact, 3);
        }
    };
    for (int w = full; w >= 40; w -= 3) {
        p.SetWidth(w);
        const Phase ph = PhaseOf(p);
        SCOPED_TRACE(w);
        inOrder(ph);
        if (ph.compact > 0 && !firstCompactAt) {
            firstCompactAt = w;
            EXPECT_EQ(ph.compact, 1);
            EXPECT_TRUE(p.bars[2]->Compact()); // the last toolbar goes first
            EXPECT_LE(p.Right() + 2, w);
        }
        if (ph.scrolls && !firstScrollAt)
            firstScrollAt = w;
        EXPECT_LE(p.page->LastFittingPasses(), TDizPage::FittingPassCap(3));
    }
    EXPECT_GT(firstCompactAt, firstScrollAt);
    EXPECT_GT(firstScrollAt, 0);
    for (int w = 40; w <= full; w += 3) {
        p.SetWidth(w);
        const Phase ph = PhaseOf(p);
        SCOPED_TRACE(w);
        inOrder(ph);
    }
    p.SetWidth(full);
    EXPECT_EQ(PhaseOf(p).compact, 0);
    EXPECT_EQ(p.States(), "LLLLLLLLL|LLLLLLLLL|LLLLLLLLL");
}

TEST(PageFitting, AnExplicitlyCompactToolBarStaysCompactAtAnyWidth)
{
    Page p(3);
    p.SetWidth(2000);
    TToolBarCompactMode::Of(*p.bars[1]).SetCompact(true);
    EXPECT_TRUE(p.bars[1]->Compact());
    p.SetWidth(150);
    p.SetWidth(3000);
    p.page->UpdateAllToolBars();
    EXPECT_TRUE(p.bars[1]->Compact());
    EXPECT_FALSE(p.bars[0]->Compact());
    EXPECT_FALSE(p.bars[2]->Compact());
    // Only its own property brings it back.
    TToolBarCompactMode::Of(*p.bars[1]).SetCompact(false);
    EXPECT_FALSE(p.bars[1]->Compact());
    EXPECT_EQ(p.States(), "LLL|LLL|LLL");
}

// Writes gallery/ribbon_groups_widths.png for a person to look at: one page of three groups at
// its full width, narrowed until the groups show label buttons, and until they show glyphs.
TEST(PageFitting, GalleryOfOnePageAtThreeWidths)
{
    if (!testenv::InAProcessOfItsOwn())
        return;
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

// Writes gallery/ribbon_groups_compact.png and ribbon_groups_compact_window.png: a page of three groups of
// nine buttons at its full width, narrowed until the groups show label and glyph columns, until the last
// group is compact, and that group's compact window dropped down below it.
TEST(PageFitting, GalleryOfCompactGroupsAndAnOpenCompactWindow)
{
    if (!testenv::InAProcessOfItsOwn())
        return;
    Page p(3, 9);
    for (size_t i = 0; i < p.bars.size(); ++i)
        TToolBarCompactMode::Of(*p.bars[i]).SetCompactCaption("Group " + std::to_string(i + 1));
    // The full width before the form shows: shown at the page's first width they are fitted to it.
    gallery::Items items;
    int width = p.Right() + 3;
    p.SetWidth(width);
    p.r.form.Show();
    items.emplace_back("large", p.page->Widget()->grab().toImage());
    const auto narrowUntil = [&](const std::function<bool()>& reached) {
        while (!reached() && width > 40)
            p.SetWidth(width -= 3);
        return reached();
    };
    ASSERT_TRUE(narrowUntil([&] {
        const std::string s = p.States();
        return s.find('M') != std::string::npos && s.find('G') != std::string::npos;
    }));
    items.emplace_back("label and glyph", p.page->Widget()->grab().toImage());
    ASSERT_TRUE(narrowUntil([&] { return p.bars[2]->Compact(); }));
    const QImage compact = p.page->Widget()->grab().toImage();
    items.emplace_back("compact", compact);
    gallery::SaveSheet(items, "ribbon_groups_compact");
    TToolBarCompactMode::Of(*p.bars[2]).CompactButton()->PerformClick();
    TCompactWindow* window = TToolBarCompactMode::Of(*p.bars[2]).CompactWindow();
    ASSERT_TRUE(window && window->Visible());
    const plat::TRect group
        = plat::Rect(p.bars[2]->Left(), p.bars[2]->Top(), p.bars[2]->Left() + p.bars[2]->Width(), 0);
    gallery::SaveSheet(
        { { "compact group", compact.copy(group.Left - 3, 0, group.Width() + 6, compact.height()) },
            { "its compact window", window->Widget()->grab().toImage() } },
        "ribbon_groups_compact_window");
}

TEST(PageFitting, ACompactGroupsCopyIsBuiltWhenItTurnsCompactAndLeftAloneWhileItStaysSo)
{
    TEndWatch watch; // outlives the page
    Page p(3, 3, true);
    int width = p.Right() + 3;
    p.SetWidth(width);
    TZuzAdirAdo* group = p.bars[2];
    const std::vector<TCountedButton*> buttons(p.counted.begin() + 6, p.counted.end());
    for (TCountedButton* b : buttons)
        b->moves = 0;
    while (!group->Compact() && width > 40)
        p.SetWidth(width -= 5);
    ASSERT_TRUE(group->Compact());
    TDizCustomToolBar* copy = Mode::Of(*group).SelfClone();
    TCompactWindow* window = Mode::Of(*group).CompactWindow();
    ASSERT_TRUE(copy && window);
    for (TCountedButton* b : buttons) {
        EXPECT_EQ(b->moves, 1) << "into the copy, once";
        EXPECT_EQ(b->Parent(), copy);
        b->moves = 0;
        b->measures = 0;
    }
    copy->FreeNotification(&watch);

    // Narrower in steps of 5 pixels, then wider until the group expands: while it stays compact
    // its copy is the same, nothing moves into or out of it and none of its buttons is measured.
    std::vector<int> widths;
    for (int w = width - 5; w >= width - 60; w -= 5)
        widths.push_back(w);
    for (int w = width - 55; w <= 2000; w += 5)
        widths.push_back(w);
    int compactSteps = 0;
    for (int w : widths) {
        SCOPED_TRACE("page width " + std::to_string(w));
        p.SetWidth(w);
        if (!group->Compact())
            break;
        ++compactSteps;
        EXPECT_EQ(Mode::Of(*group).SelfClone(), copy);
        EXPECT_EQ(Mode::Of(*group).CompactWindow(), window);
        EXPECT_EQ(watch.ends, 0);
        for (TCountedButton* b : buttons) {
            EXPECT_EQ(b->moves, 0);
            EXPECT_EQ(b->measures, 0);
        }
    }
    EXPECT_GE(compactSteps, 20);
    ASSERT_FALSE(group->Compact()) << "widened back";
    EXPECT_EQ(watch.ends, 1) << "the copy went with its window";
    for (TCountedButton* b : buttons) {
        EXPECT_EQ(b->moves, 1) << "back to the group, once";
        EXPECT_EQ(b->Parent(), group);
    }
}

TEST(PageFitting, GroupsTurnCompactBeforeTheHideStateAndNoButtonIsEverBlank)
{
    // A page like the demo's first one: each group a large button and small ones, a compact
    // caption and picture; some buttons have a caption and no picture, as the demo's first had.
    struct Button {
        const char* caption;
        bool large;
        bool picture;
    };
    struct Group {
        const char* caption;
        std::vector<Button> buttons;
    };
    const std::vector<Group> groups {
        { "Clipboard", { { "Paste", true, true }, { "Cut", false, true }, { "Copy", false, true } } },
        { "Font", { { "Bold", false, false }, { "Italic", false, false }, { "Font 3", false, true } } },
        { "Paragraph",
            { { "Bullets", false, true }, { "Numbering", false, true }, { "Align", false, false } } },
        { "Editing", { { "Find", true, true }, { "Replace", false, false }, { "Select All", false, true } } },
    };
    Ribbon r { 600 };
    r.Add("Home");
    r.pager->SetActivePageIndex(0);
    TDizPage* page = r.Page(0);
    std::vector<TZuzAdirAdo*> bars;
    for (const Group& g : groups) {
        auto* bar = new TZuzAdirAdo(&r.form);
        bar->SetToolBarCaption(g.caption);
        page->AddZuzAdirAdo(bar);
        bar->MarkPropertiesLoaded();
        Mode::Of(*bar).SetCompactCaption(g.caption);
        TToolBarCompactMode::Of(*bar).CompactPicture().LoadFromResourceName("ZADHELP_BTN");
        for (const Button& c : g.buttons) {
            auto* b = new TDizGlowButton(&r.form);
            b->SetCaption(c.caption);
            if (c.picture)
                b->Picture()->LoadFromResourceName("ZADHELP_BTN");
            if (c.large) {
                b->SetLayout(TButtonLayout::blGlyphTop);
            } else {
                b->SetButtonSizeState(S::bsLabel);
                b->SetMaxButtonSizeState(S::bsLabel);
            }
            b->SetParent(bar);
            b->SetAutoSize(true);
        }
        bars.push_back(bar);
    }
    page->ArrangeToolBars();

    int firstCompact = 0;
    for (int width = 600; width >= 300; width -= 10) {
        SCOPED_TRACE("ribbon width " + std::to_string(width));
        r.pager->SetBounds(0, 0, width, r.pager->Height());
        bool allCompact = true;
        for (TZuzAdirAdo* bar : bars) {
            SCOPED_TRACE(bar->ToolBarCaption());
            if (bar->Compact()) {
                // The compact button shows the group's picture and caption.
                TDizGlowButton* button = Mode::Of(*bar).CompactButton();
                ASSERT_NE(button, nullptr);
                EXPECT_EQ(button->Caption(), bar->ToolBarCaption());
                EXPECT_FALSE(button->Picture()->Empty());
                firstCompact = firstCompact ? firstCompact : width;
                continue;
            }
            allCompact = false;
            for (int i = 0; i < bar->ToolBarControlCount(); ++i) {
                auto* b = dynamic_cast<TDizCustomGlowButton*>(bar->ToolBarControls(i));
                if (!b || !b->Visible())
                    continue;
                const bool picture = TToolBarSizeSteps::ShowsPicture(*b);
                const bool caption
                    = b->ShowCaption() && !b->Caption().empty() && b->ButtonSizeState() != S::bsGlyph;
                EXPECT_TRUE(picture || caption) << b->Caption() << " shows neither picture nor caption";
            }
        }
        // What is not compact fits beside the rest; once all are compact they scroll.
        const TZuzAdirAdo* last = bars.back();
        if (!allCompact) {
            EXPECT_LE(last->Left() + last->Width(), page->Width()) << "the groups overlap the page's end";
        }
    }
    EXPECT_GE(firstCompact, 300) << "no group turned compact before the hide state";
}

namespace {

// The page's layout in full: each toolbar's place and compact state, each control's size state
// and place.
std::string FullLayout(const Page& P)
{
    std::string s;
    for (auto* bar : P.bars) {
        s += std::to_string(bar->Left()) + "+" + std::to_string(bar->Width()) + (bar->Compact() ? "c" : "")
            + "[";
        for (int i = 0; i < bar->ToolBarControlCount(); ++i) {
            const plat::TControl* c = bar->ToolBarControls(i);
            if (!c->Visible())
                continue;
            if (const auto* b = dynamic_cast<const TDizCustomGlowButton*>(c))
                s += b->ButtonSizeState() == S::bsLarge  ? 'L'
                    : b->ButtonSizeState() == S::bsLabel ? 'M'
                                                         : 'G';
            s += std::to_string(c->Left()) + "," + std::to_string(c->Top()) + ":" + std::to_string(c->Width())
                + "x" + std::to_string(c->Height()) + " ";
        }
        s += "] ";
    }
    return s;
}

TDizGlowButton* FirstButton(Page& P)
{
    return dynamic_cast<TDizGlowButton*>(P.bars[1]->ToolBarControls(0));
}

struct LadderChange {
    const char* name;
    std::function<void(Page&)> setup; // on both pages as they are built
    std::function<void(Page&)> change; // on the fitted page after its sweep, on the fresh one at once
};

} // namespace

// The page fits on what it remembers of its toolbars' steps: every change of what a toolbar
// measures must make it measure again. After each change a sweep of widths gives the layout a
// fresh page with the change gives at those widths, and no toolbar misses its remembered place.
TEST(PageFitting, WhatThePageRemembersOfItsToolBarsFollowsEveryChangeOfTheirMeasures)
{
    const LadderChange changes[] = {
        { "caption", nullptr, [](Page& P) { FirstButton(P)->SetCaption("Format painter"); } },
        { "picture", nullptr, [](Page& P) { FirstButton(P)->Picture()->Assign(nullptr); } },
        { "scale", nullptr, [](Page& P) { P.r.pager->ChangeScale(5, 4); } },
        { "hidden", nullptr, [](Page& P) { FirstButton(P)->SetVisible(false); } },
        { "shown", [](Page& P) { FirstButton(P)->SetVisible(false); },
            [](Page& P) { FirstButton(P)->SetVisible(true); } },
        { "added", nullptr,
            [](Page& P) {
                auto* b = new TDizGlowButton(&P.r.form);
                b->SetCaption("Paste");
                b->Picture()->LoadFromResourceName("ZADHELP_BTN");
                b->SetParent(P.bars[1]);
                b->SetAutoSize(true);
            } },
        { "removed", nullptr, [](Page& P) { FirstButton(P)->SetParent(nullptr); } },
        { "freed", nullptr, [](Page& P) { plat::Free(FirstButton(P)); } },
    };
    for (const LadderChange& c : changes) {
        SCOPED_TRACE(c.name);
        TRibbonSettingsGuard settings;
        const TRibbonSettings before;
        Page fitted(3);
        if (c.setup)
            c.setup(fitted);
        const int full = fitted.Right() + 3;
        // Narrowing and widening again: the widening remembers the toolbars' steps.
        for (int w : { full, full * 2 / 3, full - 20, full * 3 / 4 })
            fitted.SetWidth(w);
        const unsigned long long misses = ToolBarLadderMisses();
        c.change(fitted);
        // The fresh page starts from the same process-wide settings.
        const TRibbonSettings after;
        before.Apply();
        Page fresh(3);
        if (c.setup)
            c.setup(fresh);
        c.change(fresh);
        after.Apply();
        for (int w :
            { full * 3 / 4 + 15, full * 2 / 3, full - 10, full / 2, full / 3, full + 40, full * 3 / 4 }) {
            fitted.SetWidth(w);
            fresh.SetWidth(w);
            EXPECT_EQ(FullLayout(fitted), FullLayout(fresh)) << "at " << w;
        }
        EXPECT_EQ(ToolBarLadderMisses(), misses) << "a toolbar came out otherwise than remembered";
    }
}
