// A ribbon page keeps its toolbars inside its width: placement side by side, then shrinking the
// groups' buttons, compacting whole groups and, once every group is compact, scrolling them with
// two scroll buttons. Widening undoes the steps in reverse.
#include "ui/ribbon/pager/RibbonPage.h"

#include "ui/ribbon/pager/MinimizedRibbonWindow.h"
#include "ui/ribbon/pager/PageFittingEngine.h"
#include "ui/ribbon/pager/PageScrollButton.h"
#include "ui/ribbon/pager/RibbonPager.h"
#include "ui/ribbon/pager/ToolBarCompactMode.h"
#include "ui/ribbon/pager/ToolBarLadders.h"
#include "ui/ribbon/toolbar/CustomToolBar.h"
#include "ui/ribbon/toolbar/ToolBarSizeSteps.h"
#include "ui/ribbon/toolbar/ZuzAdirAdo.h"
#include "ui/ribbon/unit/ToolBarCalls.h"

#include "ui/support/ToolBarMetrics.h"

#include "platform/classes/ScopedRestore.h"
#include "platform/forms/ControlWalks.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <vector>

namespace {

using Mode = TToolBarCompactMode;

bool Designing(const plat::TComponent& C)
{
    return C.ComponentState().csDesigning;
}

// The engine's records of the listed toolbars, in the list's order.
std::vector<pagefit::TGroup> CollectedGroups(const TDbgList<TDizCustomToolBar>& List)
{
    std::vector<pagefit::TGroup> groups;
    groups.reserve(static_cast<size_t>(List.Count()));
    for (int i = 0; i < List.Count(); ++i) {
        const TDizCustomToolBar* b = List.GetItemsEx(i);
        groups.push_back({ i, b->Left(), b->Width(), b->Visible(), Mode::Of(*b).IsCompact() });
    }
    return groups;
}

std::vector<pagefit::TGroup> CollectedGroups(const TDizPage& Page)
{
    TDbgList<TDizCustomToolBar> list;
    TDizPage::CollectToolBars(&Page, list);
    return CollectedGroups(list);
}

// The right edge of the page's groups as placed.
int GroupsRight(const TDizPage& Page)
{
    pagefit::TPage page;
    page.Width = Page.Width();
    page.Groups = CollectedGroups(Page);
    return page.Width - pagefit::FreeSpace(page);
}

// Widening: expands as many of the groups the page compacted as fit again; answers how many stay so.
int ExpandCompacted(TDizPage& Page, const TDbgList<TDizCustomToolBar>& List)
{
    // The groups the page compacted, and each group's width with its smallest buttons; the
    // others' buttons are smallest already while one is compact.
    std::vector<int> compacted, smallest;
    int total = 0;
    for (int i = 0; i < List.Count(); ++i) {
        TDizCustomToolBar* b = List.GetItemsEx(i);
        Mode& m = Mode::Of(*b);
        const bool byPage = m.IsCompact() && m.IsNotCompactMode() && b->PropertiesLoaded();
        if (byPage)
            compacted.push_back(i);
        smallest.push_back(byPage ? m.GetExpandedWidth() : b->Width());
        if (b->Width() > 0)
            total += b->Width() + pagefit::Margin;
    }
    if (compacted.empty())
        return 0;
    // Narrowing compacted the last of them first: the fewest that still fit stay compact. (A
    // compact group may be wider than its smallest buttons, so fewer can fit where more do not.)
    const int n = static_cast<int>(compacted.size());
    int keep = n;
    std::vector<int> right(static_cast<size_t>(n) + 1, total); // by how many stay compact
    for (int k = n - 1; k >= 0; --k) {
        const int i = compacted[static_cast<size_t>(n - 1 - k)];
        right[static_cast<size_t>(k)] = right[static_cast<size_t>(k) + 1] + smallest[static_cast<size_t>(i)]
            - List.GetItemsEx(i)->Width();
    }
    for (int k = 0; k < n; ++k)
        if (Page.Width() - right[static_cast<size_t>(k)] - 2 >= 0) {
            keep = k;
            break;
        }
    for (size_t k = 0; k + static_cast<size_t>(keep) < compacted.size(); ++k)
        Mode::Of(*List.GetItemsEx(compacted[k])).SetCompactState(false);
    if (keep > 0 && keep < n) {
        Page.ArrangeToolBars();
        Page.ShrinkToolBars();
    }
    return keep;
}

// Every toolbar of the page on its largest buttons, as in the first fit.
void LargestButtons(TDizPage& Page)
{
    TDbgList<TDizCustomToolBar> list;
    TDizPage::CollectToolBars(&Page, list);
    for (int i = 0; i < list.Count(); ++i)
        if (TDizCustomToolBar* b = list.GetItemsEx(i); !Mode::Of(*b).IsCompact() && b->PropertiesLoaded()) {
            b->SizeSteps().GrowFromSmallest();
        }
    Page.ArrangeToolBars();
}

} // namespace

void TDizPage::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    if (AWidth != Width())
        FWidth.Old = Width();
    // The pager re-places the page from inside this call (its alignment) and the toolbars are
    // fitted there, then once more below at the same size: both runs share their probes.
    std::optional<TToolBarProbeCache> own;
    if (!FLadders->Probes)
        own.emplace();
    const plat::TScopedRestore<TToolBarProbeCache*> probes(
        FLadders->Probes, FLadders->Probes ? FLadders->Probes : &*own);
    const int oldHeight = Height();
    plat::TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    ArrangeToolBars();
    // The groups took the page's new height (looks differ in tab height); their buttons take
    // theirs from the group again, or they would run into the group's caption band.
    if (Height() != oldHeight)
        for (int i = 0; i < ZuzAdirAdoCount(); ++i)
            ZuzAdirAdos(i)->SizeSteps().RetakeButtonHeights();
    SizeChanged();
}

void TDizPage::CollectToolBars(const plat::TControl* Control, TDbgList<TDizCustomToolBar>& List)
{
    const bool designing = Designing(*Control);
    // Each goes before the first one listed further right; every pass asks, so lefts are read once.
    std::vector<int> lefts;
    lefts.reserve(static_cast<size_t>(List.Count() + Control->ControlCount()));
    for (int j = 0; j < List.Count(); ++j)
        lefts.push_back(List.GetItemsEx(j)->Left());
    plat::ForEachChild<TZuzAdirAdo>(*Control, [&](TZuzAdirAdo& bar) {
        if (!bar.Visible() && !designing)
            return;
        const int left = bar.Left();
        const auto at = std::find_if(lefts.begin(), lefts.end(), [left](int l) { return l > left; });
        List.Insert(static_cast<int>(at - lefts.begin()), &bar);
        lefts.insert(at, left);
    });
}

void TDizPage::ArrangeToolBars()
{
    NoteToolBarCall(this, TToolBarCall::ArrangeToolBars);
    if (!FAutoPosition || FUpdatingZADPosition || ComponentState().csLoading || FUpdateCount > 0)
        return;
    FUpdatingZADPosition = true;
    const bool designing = Designing(*this);
    // A scrolled row keeps its offset: showing a scroll button re-aligns the page.
    int x = pagefit::Margin + FScrollOffset;
    // On the floating ribbon a group's compact button and its drop-down's clone take the group's
    // height as well: the clone page there is as high as the page it stands for only once placed.
    // Each fitting pass re-places every toolbar, so the page's kind is looked up only for those.
    int floating = -1;
    const auto onFloatingRibbon = [&] {
        if (floating < 0)
            floating
                = Parent() != FZuzAdirAdoPager && dynamic_cast<TMinimizedRibbonWindow*>(Parent()) ? 1 : 0;
        return floating == 1;
    };
    const int h = Height() - 2 * pagefit::Margin;
    for (int i = 0; i < FZuzAdirAdos->Count(); ++i) {
        TDizCustomToolBar* bar = FZuzAdirAdos->GetItemsEx(i);
        pagefit::TGroup g { i, bar->Left(), bar->Width(), bar->Visible() };
        if (pagefit::Place(g, x, designing) == x)
            continue;
        // Most are where they were.
        if (bar->Left() != g.Left || bar->Top() != pagefit::Margin || bar->Height() != h)
            bar->SetBounds(g.Left, pagefit::Margin, bar->Width(), h);
        plat::TControl* button = Mode::Of(*bar).CompactButton();
        plat::TControl* clone = Mode::Of(*bar).SelfClone();
        if ((button || clone) && onFloatingRibbon()) {
            if (button && button->Height() != h)
                button->SetBounds(button->Left(), button->Top(), button->Width(), h);
            if (clone && clone->Height() != h)
                clone->SetBounds(clone->Left(), clone->Top(), clone->Width(), h);
        }
        // A new height may have laid its buttons out anew: the next one goes after its width now.
        x = g.Left + bar->Width() + pagefit::Margin;
    }
    FUpdatingZADPosition = false;
}

bool TDizPage::AllToolBarsCompact() const
{
    TDbgList<TDizCustomToolBar> list;
    CollectToolBars(this, list);
    for (int i = 0; i < list.Count(); ++i)
        if (!Mode::Of(*list.GetItemsEx(i)).IsCompact())
            return false;
    return true;
}

void TDizPage::HideCompactWindowOfZuzAdirAdos()
{
    if (ComponentState().csDesigning || ComponentState().csLoading || !Visible())
        return;
    for (int i = 0; i < FZuzAdirAdos->Count(); ++i)
        Mode::Of(*FZuzAdirAdos->GetItemsEx(i)).HideCompactWindow();
}

// The collected toolbars of one pass as records, the probes answered from the run's cache and
// the engine's steps applied to the widgets. A laddered run answers from the toolbars' ladders and
// moves along them instead, putting the toolbars on their rungs once it ends or before a step that
// is not a shrink (a toolbar turning compact), which goes on as an ordinary run.
struct TDizPage::TFitGroups final : pagefit::TGroups {
    TFitGroups(TDizPage& APage, TToolBarProbeCache& AProbes)
        : Page(APage)
        , Probes(AProbes)
    {
    }
    void Collect(pagefit::TPage& P) override
    {
        if (Laddered) {
            CollectLaddered(P);
            return;
        }
        Page.ArrangeToolBars();
        TDbgList<TDizCustomToolBar> list;
        CollectToolBars(&Page, list);
        P.Width = Page.Width();
        P.Designing = Designing(Page);
        P.BorderMargin = Page.GetBorderMargin();
        Bars.clear();
        for (int i = 0; i < list.Count(); ++i) {
            TDizCustomToolBar* b = list.GetItemsEx(i);
            Bars.push_back(b);
            P.Groups.push_back(Record(b));
        }
    }
    pagefit::TProbe Probe(int Group, bool Shrink) override
    {
        if (Laddered) {
            const size_t g = static_cast<size_t>(Group);
            if (!Ladders[g] || !Shrink)
                return {};
            const TLadderRung& rung = Ladders[g]->Rungs[static_cast<size_t>(Rungs[g])];
            return { rung.Probe, static_cast<pagefit::TButtons>(rung.ProbeState) };
        }
        TButtonSizeState state = TButtonSizeState::bsGlyph;
        const int width = Probes.Probe(Bar(Group), Shrink, state);
        return { width, static_cast<pagefit::TButtons>(state) };
    }
    int ExpandNeed(int Group) override
    {
        TDizCustomToolBar& b = *Bar(Group);
        const int expanded = Mode::Of(b).GetExpandedWidth();
        return expanded - Mode::Of(b).GetCompactWidth();
    }
    int Apply(const pagefit::TPage& P, const pagefit::TStep& Step) override
    {
        // Narrowing shrinks buttons only while they do not fit, each step freeing width: the
        // widest the page was without the last step is where widening must undo it.
        Page.FWidth.WidenAt = Step.Action == pagefit::TAction::Shrink ? P.Width - pagefit::FreeSpace(P) : 0;
        if (Laddered && Step.Action == pagefit::TAction::Shrink) {
            const size_t g = static_cast<size_t>(Step.Group);
            return Ladders[g]->Rungs[static_cast<size_t>(Rungs[g]++)].Freed;
        }
        if (Laddered) {
            if (!PutOnRungs())
                return 0;
            pagefit::TPage real;
            Collect(real);
        }
        TDizCustomToolBar* b = Bar(Step.Group);
        switch (Step.Action) {
        case pagefit::TAction::Shrink:
        case pagefit::TAction::Grow:
            return Probes.Apply(b, Step.Action == pagefit::TAction::Shrink);
        case pagefit::TAction::Compact:
        case pagefit::TAction::Expand: {
            const bool compact = Step.Action == pagefit::TAction::Compact;
            Mode::Of(*b).SetCompactState(compact);
            Probes.Forget(b);
            if (Mode::Of(*b).IsCompact() != compact)
                return 0;
            // Its expanded width is later taken from the clone as it is, without shrinking it first.
            if (Step.Smallest)
                Mode::Of(*b).MarkSmallest();
            return 1;
        }
        case pagefit::TAction::None:
            break;
        }
        return 0;
    }

    // Starts a laddered run from the toolbars' rungs now (FromLargest: from their first rungs);
    // false when some toolbar has no ladder to go by, or the page does not place its toolbars.
    bool StartLaddered(bool FromLargest)
    {
        if (!Page.FAutoPosition || Page.FUpdatingZADPosition || Page.ComponentState().csLoading
            || Page.FUpdateCount > 0 || Designing(Page))
            return false;
        Page.ArrangeToolBars();
        TDbgList<TDizCustomToolBar> list;
        CollectToolBars(&Page, list);
        std::vector<const TDizCustomToolBar*> all;
        for (int i = 0; i < Page.FZuzAdirAdos->Count(); ++i)
            all.push_back(Page.FZuzAdirAdos->GetItemsEx(i));
        TToolBarLadders& ladders = *Page.FLadders;
        ladders.KeepOnly(all);
        Bars.clear();
        for (int i = 0; i < list.Count(); ++i) {
            Bars.push_back(list.GetItemsEx(i));
            // A toolbar of no width stays where it is and leaves the order by lefts to chance.
            if (Bars.back()->Width() <= 0)
                return false;
        }
        Ladders.assign(Bars.size(), nullptr);
        Rungs.assign(Bars.size(), 0);
        for (size_t i = 0; i < Bars.size(); ++i) {
            TDizCustomToolBar& b = *Bars[i];
            if (Mode::Of(b).IsCompact() || !b.PropertiesLoaded())
                continue;
            TToolBarLadders::TLadder* ladder = ladders.Valid(b);
            if (!ladder && FromLargest)
                ladder = ladders.Build(b);
            const int rung = !ladder ? -1 : FromLargest ? 0 : ladders.Where(b, *ladder);
            if (rung < 0)
                return false;
            Ladders[i] = ladder;
            Rungs[i] = rung;
        }
        Laddered = true;
        return true;
    }
    // Puts every laddered toolbar on its rung and places them; false when one did not come out as
    // its ladder recorded (its ladder is gone then).
    bool PutOnRungs()
    {
        Laddered = false;
        bool all = true;
        for (size_t i = 0; i < Bars.size(); ++i)
            if (Ladders[i]) {
                Probes.Forget(Bars[i]);
                all = Page.FLadders->Put(*Bars[i], *Ladders[i], Rungs[i]) && all;
            }
        Page.ArrangeToolBars();
        Missed = Missed || !all;
        return all;
    }
    bool IsLaddered() const { return Laddered; }
    // Whether a toolbar did not come out on its rung.
    bool MissedARung() const { return Missed; }

private:
    TDizCustomToolBar* Bar(int Group) const { return Bars[static_cast<size_t>(Group)]; }
    int IdOf(TDizCustomToolBar* B)
    {
        const auto it = std::find(Ids.begin(), Ids.end(), B);
        if (it != Ids.end())
            return static_cast<int>(it - Ids.begin());
        Ids.push_back(B);
        return static_cast<int>(Ids.size()) - 1;
    }
    pagefit::TGroup Record(TDizCustomToolBar* B)
    {
        return { IdOf(B), B->Left(), B->Width(), B->Visible(), Mode::Of(*B).IsCompact(),
            Mode::Of(*B).IsNotCompactMode(), B->PropertiesLoaded() };
    }
    // The records as the page would place the toolbars at their rungs' widths.
    void CollectLaddered(pagefit::TPage& P)
    {
        P.Width = Page.Width();
        P.Designing = false;
        P.BorderMargin = Page.GetBorderMargin();
        int x = pagefit::Margin + Page.FScrollOffset;
        for (size_t i = 0; i < Bars.size(); ++i) {
            pagefit::TGroup g = Record(Bars[i]);
            if (Ladders[i])
                g.Width = Ladders[i]->Rungs[static_cast<size_t>(Rungs[i])].BarWidth;
            x = pagefit::Place(g, x, false);
            P.Groups.push_back(g);
        }
    }

    TDizPage& Page;
    TToolBarProbeCache& Probes;
    std::vector<TDizCustomToolBar*> Bars; // this pass's records
    std::vector<TDizCustomToolBar*> Ids; // this run's toolbars by id
    bool Laddered = false;
    bool Missed = false;
    std::vector<TToolBarLadders::TLadder*> Ladders; // per record, none for a toolbar not stepped
    std::vector<int> Rungs; // per laddered record: the rung it stands on in this run
};

void TDizPage::UpdateAllToolBars()
{
    FFittingPasses = 0;
    FWidth.WidenAt = 0;
    if (Designing(*this) || (FZuzAdirAdoPager && !FZuzAdirAdoPager->AutoCompactToolBars()))
        return;
    // One run re-evaluates until nothing changes, within a cap: a toolbar compacted in this run
    // is not expanded again in it, so shrinking and growing cannot chase each other.
    RunFitting(pagefit::TRun::Evaluate);
}

bool TDizPage::RunFitting(pagefit::TRun Run, bool FromLargest)
{
    FFittingPasses = 0;
    std::optional<TToolBarProbeCache> own;
    TToolBarProbeCache& probes = FLadders->Probes ? *FLadders->Probes : own.emplace();
    TFitGroups groups(*this, probes);
    const bool laddered = Run == pagefit::TRun::Shrink && groups.StartLaddered(FromLargest);
    if (FromLargest && !laddered)
        return false;
    FFittingPasses = pagefit::Run(Run, groups, FittingPassCap(FZuzAdirAdos->Count()));
    if (groups.IsLaddered())
        groups.PutOnRungs();
    if (groups.MissedARung()) {
        // A toolbar did not come out as its ladder said: the layout narrowing from the largest
        // buttons leaves, taken step by step.
        FLadders->Clear();
        LargestButtons(*this);
        FWidth.WidenAt = INT_MAX;
        return RunFitting(pagefit::TRun::Shrink);
    }
    if (Run != pagefit::TRun::Shrink)
        FWidth.WidenAt = 0;
    FWidth.WidenRight = GroupsRight(*this);
    return true;
}

void TDizPage::FitLoadedToolBars()
{
    FWidth.WidenAt = 0;
    if (Designing(*this) || (FZuzAdirAdoPager && !FZuzAdirAdoPager->AutoCompactToolBars()))
        return;
    TDbgList<TDizCustomToolBar> list;
    CollectToolBars(this, list);
    for (int i = 0; i < list.Count(); ++i)
        if (TDizCustomToolBar* b = list.GetItemsEx(i); !Mode::Of(*b).IsCompact() && b->PropertiesLoaded())
            b->SizeSteps().ShrinkAllButtons();
    ArrangeToolBars();
    ExpandToolBars();
    ShrinkToolBars();
}

void TDizPage::ShrinkToolBars()
{
    RunFitting(pagefit::TRun::Shrink);
}

void TDizPage::ExpandToolBars()
{
    if (Width() < FWidth.WidenAt && GroupsRight(*this) == FWidth.WidenRight)
        return;
    // The layout at a width is the one narrowing from the widest leaves there, so that a width
    // gives the same layout whether it was reached narrowing, widening or at the start. Narrowing
    // compacts groups from the right only once every group has its smallest buttons: as few of
    // those stay compact as fit, and a group that stays so keeps its copy.
    TDbgList<TDizCustomToolBar> list;
    CollectToolBars(this, list);
    if (ExpandCompacted(*this, list) > 0)
        return;
    // Every button at its largest: unless narrowing shrinks one, no widening changes anything.
    FWidth.WidenAt = INT_MAX;
    // The toolbars' ladders start at their largest buttons.
    if (RunFitting(pagefit::TRun::Shrink, true))
        return;
    LargestButtons(*this);
    ShrinkToolBars();
}

void TDizPage::ToolBarVisibilityChanged(const TDizCustomToolBar& ToolBar)
{
    ArrangeToolBars();
    if (ToolBar.Visible())
        ShrinkToolBars();
    else
        ExpandToolBars();
    FWidth.WidenAt = 0;
}

// ---- Scrolling, once every toolbar is compact and they still do not fit

int TDizPage::GetFittingToolBarCount(int Start, bool Forward) const
{
    return pagefit::FittingCount(CollectedGroups(*this), Width(), Start, Forward);
}

TDizPageScrollButton* TDizPage::ScrollButton(bool Right)
{
    TDizPageScrollButton*& btn = Right ? FRightScrollBtn : FLeftScrollBtn;
    if (!btn) {
        btn = new TDizPageScrollButton(this);
        btn->SetParent(this);
        btn->SetAlign(Right ? plat::TAlign::alRight : plat::TAlign::alLeft);
        btn->SetWidth(static_cast<int>(std::lround(12 * RibbonDPIScale())));
        btn->SetButtonPosition(Right ? TButtonPosition::bpRight : TButtonPosition::bpLeft);
        btn->SetScrollArrow(Right ? TScrollArrow::saRight : TScrollArrow::saLeft);
        btn->OnClick = [this, Right](plat::TObject*) { ScrollToolBars(Right ? 1 : -1); };
    }
    return btn;
}

void TDizPage::UpdateToolBarScroller()
{
    if (Designing(*this))
        return;
    const int max = pagefit::ScrollerMax(
        CollectedGroups(*this), Width(), GetVisibleToolBarCount(), FZuzAdirAdos->Count());
    FToolBarScroller->SetMax(max);
    FToolBarScroller->SetPosition(std::min(FToolBarScroller->Position(), max));
    for (const bool right : { false, true }) {
        const bool want = right ? FToolBarScroller->CanGoForward() : FToolBarScroller->CanGoBack();
        TDizPageScrollButton* btn = right ? FRightScrollBtn : FLeftScrollBtn;
        if (!want) {
            if (btn)
                btn->SetVisible(false);
            continue;
        }
        btn = ScrollButton(right);
        btn->SetVisible(true);
        if (FZuzAdirAdoPager && FZuzAdirAdoPager->CurrentToolBarStyler())
            btn->SetAppearance(FZuzAdirAdoPager->CurrentToolBarStyler()->CompactGlowButtonAppearance());
    }
}

int TDizPage::ScrollToolBars(int Delta)
{
    TZADTabScroller& s = *FToolBarScroller;
    const int total = GetVisibleToolBarCount();
    int moved = 0;
    if (Delta > 0) {
        const int d = std::min(Delta, s.Max() - s.Position());
        if (!s.CanGoForward() || d <= 0)
            return 0;
        s.SetPosition(s.Position() + d);
        ScrollToToolBar(pagefit::ScrollTarget(CollectedGroups(*this), Width(), FLeftZADIndex, d, total));
        moved = d;
    } else if (Delta < 0) {
        const int d = std::min(-Delta, s.Position() - s.Min());
        if (!s.CanGoBack() || d <= 0 || FLeftZADIndex <= 0)
            return 0;
        s.SetPosition(s.Position() - d);
        ScrollToToolBar(pagefit::ScrollTarget(CollectedGroups(*this), Width(), FLeftZADIndex, -d, total));
        moved = -d;
    }
    for (TDizPageScrollButton* b : { FLeftScrollBtn, FRightScrollBtn })
        if (b)
            b->Invalidate();
    return moved;
}

void TDizPage::ScrollToToolBar(int Index)
{
    TDbgList<TDizCustomToolBar> list;
    CollectToolBars(this, list);
    if (Index < 0 || Index >= GetVisibleToolBarCount() || Index >= list.Count() || FUpdatingZADPosition)
        return;
    FUpdatingZADPosition = true;
    for (const int step : pagefit::ScrollMoves(CollectedGroups(list), Width(), Index, FLeftZADIndex)) {
        for (int i = 0; i < list.Count(); ++i) {
            TDizCustomToolBar* b = list.GetItemsEx(i);
            b->SetBounds(b->Left() + step, b->Top(), b->Width(), b->Height());
        }
        FScrollOffset += step;
    }
    FLeftZADIndex = Index;
    FUpdatingZADPosition = false;
    UpdateToolBarScroller();
}

void TDizPage::ResetToolBarScroll()
{
    FLeftZADIndex = 0;
    if (FScrollOffset != 0) {
        FScrollOffset = 0;
        ArrangeToolBars();
    }
    FToolBarScroller->SetMin(0);
    FToolBarScroller->SetMax(0);
    FToolBarScroller->SetPosition(0);
    UpdateToolBarScroller();
}
