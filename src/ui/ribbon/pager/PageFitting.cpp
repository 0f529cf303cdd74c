// A ribbon page keeps its toolbars inside its width: placement side by side, then shrinking the
// groups' buttons, compacting whole groups and, once every group is compact, scrolling them with
// two scroll buttons. Widening undoes the steps in reverse.
#include "ui/ribbon/pager/RibbonPage.h"

#include "ui/ribbon/pager/MinimizedRibbonWindow.h"
#include "ui/ribbon/pager/PageScrollButton.h"
#include "ui/ribbon/pager/RibbonPager.h"
#include "ui/ribbon/pager/ToolBarCompactMode.h"
#include "ui/ribbon/toolbar/CustomToolBar.h"
#include "ui/ribbon/toolbar/ToolBarSizeSteps.h"
#include "ui/ribbon/toolbar/ZuzAdirAdo.h"
#include "ui/ribbon/unit/ToolBarCalls.h"

#include "ui/support/ToolBarMetrics.h"

#include "platform/classes/ScopedRestore.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

namespace {

constexpr int Margin = 3;
constexpr int ScrollStep = 5;

using Mode = TToolBarCompactMode;

bool Designing(const plat::TComponent& C)
{
    return C.ComponentState().csDesigning;
}

// A probed step of one toolbar: what it frees or needs and the state it reaches.
struct TCandidate {
    TDizCustomToolBar* Bar = nullptr;
    int Width = 0;
    TButtonSizeState State = TButtonSizeState::bsGlyph;
};

} // namespace

// Measuring a step paints the buttons' faces off screen, and only the toolbar that took a step
// changes: the others' probes hold for the rest of the run. A toolbar found at another size than
// when probed changed some other way and is probed again.
struct TDizPage::TProbeCache {
    struct TProbe {
        TCandidate Step;
        int BarWidth = 0, BarHeight = 0;
    };
    std::map<TDizCustomToolBar*, TProbe> Shrink, Grow;
    int Probe(TDizCustomToolBar* Bar, bool ShrinkStep, TButtonSizeState& State)
    {
        auto& cache = ShrinkStep ? Shrink : Grow;
        auto it = cache.find(Bar);
        if (it != cache.end()
            && (it->second.BarWidth != Bar->Width() || it->second.BarHeight != Bar->Height())) {
            cache.erase(it);
            it = cache.end();
        }
        if (it == cache.end()) {
            TProbe p { { Bar, 0, TButtonSizeState::bsGlyph }, Bar->Width(), Bar->Height() };
            p.Step.Width = ShrinkStep ? TToolBarSizeSteps::ProbeShrinkButtons(*Bar, p.Step.State)
                                      : TToolBarSizeSteps::ProbeGrowButtons(*Bar, p.Step.State);
            it = cache.emplace(Bar, p).first;
        }
        State = it->second.Step.State;
        return it->second.Step.Width;
    }
    int Apply(TDizCustomToolBar* Bar, bool ShrinkStep)
    {
        Shrink.erase(Bar);
        Grow.erase(Bar);
        TButtonSizeState s {};
        return ShrinkStep ? TToolBarSizeSteps::ShrinkButtons(*Bar, true, s)
                          : TToolBarSizeSteps::GrowButtons(*Bar, true, s);
    }
    void Forget(TDizCustomToolBar* Bar)
    {
        Shrink.erase(Bar);
        Grow.erase(Bar);
    }
};

void TDizPage::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    if (AWidth != Width())
        FOldWidth = Width();
    // The pager re-places the page from inside this call (its alignment) and the toolbars are
    // fitted there, then once more below at the same size: both runs share their probes.
    std::optional<TProbeCache> own;
    if (!FSizeProbes)
        own.emplace();
    const plat::TScopedRestore<TProbeCache*> probes(FSizeProbes, FSizeProbes ? FSizeProbes : &*own);
    const int oldHeight = Height();
    plat::TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    ArrangeToolBars();
    // The groups took the page's new height (looks differ in tab height); their buttons take
    // theirs from the group again, or they would run into the group's caption band.
    if (Height() != oldHeight)
        for (int i = 0; i < ZuzAdirAdoCount(); ++i)
            TToolBarSizeSteps::RetakeButtonHeights(*ZuzAdirAdos(i));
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
    for (int i = 0; i < Control->ControlCount(); ++i) {
        auto* bar = dynamic_cast<TZuzAdirAdo*>(Control->Controls(i));
        if (!bar || (!bar->Visible() && !designing))
            continue;
        const int left = bar->Left();
        const auto at = std::find_if(lefts.begin(), lefts.end(), [left](int l) { return l > left; });
        List.Insert(static_cast<int>(at - lefts.begin()), bar);
        lefts.insert(at, left);
    }
}

void TDizPage::ArrangeToolBars()
{
    NoteToolBarCall(this, TToolBarCall::ArrangeToolBars);
    if (!FAutoPosition || FUpdatingZADPosition || ComponentState().csLoading || FUpdateCount > 0)
        return;
    FUpdatingZADPosition = true;
    const bool designing = Designing(*this);
    // A scrolled row keeps its offset: showing a scroll button re-aligns the page.
    int x = Margin + FScrollOffset;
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
    for (int i = 0; i < FZuzAdirAdos->Count(); ++i) {
        TDizCustomToolBar* bar = FZuzAdirAdos->GetItemsEx(i);
        if (!designing && !(bar->Visible() && bar->Width() > 0))
            continue;
        // Most are where they were.
        const int h = Height() - 2 * Margin;
        if (bar->Left() != x || bar->Top() != Margin || bar->Height() != h)
            bar->SetBounds(x, Margin, bar->Width(), h);
        plat::TControl* button = Mode::CompactButton(*bar);
        plat::TControl* clone = Mode::SelfClone(*bar);
        if ((button || clone) && onFloatingRibbon()) {
            if (button && button->Height() != h)
                button->SetBounds(button->Left(), button->Top(), button->Width(), h);
            if (clone && clone->Height() != h)
                clone->SetBounds(clone->Left(), clone->Top(), clone->Width(), h);
        }
        x += bar->Width() + Margin;
    }
    FUpdatingZADPosition = false;
}

int TDizPage::FreeSpace(const TDbgList<TDizCustomToolBar>& List) const
{
    const TDizCustomToolBar* last = List.GetItemsEx(List.Count() - 1);
    return Width() - (last->Left() + last->Width()) - 2;
}

bool TDizPage::AllToolBarsCompact() const
{
    TDbgList<TDizCustomToolBar> list;
    CollectToolBars(this, list);
    for (int i = 0; i < list.Count(); ++i)
        if (!Mode::IsCompact(*list.GetItemsEx(i)))
            return false;
    return true;
}

void TDizPage::HideCompactWindowOfZuzAdirAdos()
{
    if (ComponentState().csDesigning || ComponentState().csLoading || !Visible())
        return;
    for (int i = 0; i < FZuzAdirAdos->Count(); ++i)
        Mode::HideCompactWindow(*FZuzAdirAdos->GetItemsEx(i));
}

void TDizPage::UpdateAllToolBars()
{
    FFittingPasses = 0;
    if (Designing(*this) || (FZuzAdirAdoPager && !FZuzAdirAdoPager->FAutoCompactToolBars))
        return;
    // One run re-evaluates until nothing changes, within a cap: a toolbar compacted in this run
    // is not expanded again in it, so shrinking and growing cannot chase each other.
    std::vector<TDizCustomToolBar*> compactedNow;
    RunFittingPasses([&](TProbeCache& Probes) { return EvaluateAll(compactedNow, Probes); });
}

void TDizPage::RunFittingPasses(const std::function<bool(TProbeCache&)>& Pass)
{
    FFittingPasses = 0;
    std::optional<TProbeCache> own;
    TProbeCache& probes = FSizeProbes ? *FSizeProbes : own.emplace();
    const int cap = FittingPassCap(FZuzAdirAdos->Count());
    while (FFittingPasses < cap) {
        ++FFittingPasses;
        if (!Pass(probes))
            break;
    }
}

bool TDizPage::EvaluateAll(std::vector<TDizCustomToolBar*>& CompactedNow, TProbeCache& Probes)
{
    ArrangeToolBars();
    TDbgList<TDizCustomToolBar> list;
    CollectToolBars(this, list);
    if (list.Count() == 0)
        return false;
    const bool designing = Designing(*this);
    const auto eligible = [&](TDizCustomToolBar* b) {
        return (b->Visible() || designing) && !Mode::IsCompact(*b) && Mode::PropertiesLoaded(*b);
    };
    int space = FreeSpace(list);
    if (space > 0) {
        bool anyCompact = false;
        for (int i = 0; i < list.Count(); ++i) {
            TDizCustomToolBar* b = list.GetItemsEx(i);
            if (!(b->Visible() || designing) || !Mode::IsCompact(*b))
                continue;
            anyCompact = true;
            if (!Mode::IsNotCompactMode(*b)
                || std::find(CompactedNow.begin(), CompactedNow.end(), b) != CompactedNow.end())
                continue;
            if (space < Mode::GetExpandedWidth(*b) - Mode::GetCompactWidth(*b) + GetBorderMargin())
                return false;
            Mode::SetCompactState(*b, false);
            Probes.Forget(b);
            return !Mode::IsCompact(*b);
        }
        if (anyCompact)
            return false;
        TCandidate chosen;
        for (int i = list.Count() - 1; i >= 0; --i) {
            TDizCustomToolBar* b = list.GetItemsEx(i);
            TCandidate c { b, 0, TButtonSizeState::bsGlyph };
            if (!eligible(b) || (c.Width = Probes.Probe(b, false, c.State)) <= 0 || c.Width >= space)
                continue;
            if (!chosen.Bar || (c.Width > chosen.Width && c.State == chosen.State)
                || (c.State == TButtonSizeState::bsLabel && chosen.State == TButtonSizeState::bsLarge))
                chosen = c;
        }
        if (!chosen.Bar)
            return false;
        space -= Probes.Apply(chosen.Bar, false);
        return space > 0;
    }
    const int need = -space;
    TCandidate chosen;
    TDizCustomToolBar* lastEligible = nullptr;
    for (int i = list.Count() - 1; i >= 0; --i) {
        TDizCustomToolBar* b = list.GetItemsEx(i);
        if (!eligible(b))
            continue;
        if (!lastEligible)
            lastEligible = b;
        TCandidate c { b, 0, TButtonSizeState::bsGlyph };
        if ((c.Width = Probes.Probe(b, true, c.State)) <= 0)
            continue;
        if (!chosen.Bar || (c.State == chosen.State && (c.Width < chosen.Width || chosen.Width < need))
            || (c.State == TButtonSizeState::bsLabel && chosen.State == TButtonSizeState::bsGlyph))
            chosen = c;
    }
    if (chosen.Bar)
        return Probes.Apply(chosen.Bar, true) > 0;
    if (need > 0 && lastEligible) {
        Mode::SetCompactState(*lastEligible, true);
        Probes.Forget(lastEligible);
        if (!Mode::IsCompact(*lastEligible))
            return false;
        CompactedNow.push_back(lastEligible);
        return true;
    }
    return false;
}

void TDizPage::FitLoadedToolBars()
{
    if (Designing(*this) || (FZuzAdirAdoPager && !FZuzAdirAdoPager->FAutoCompactToolBars))
        return;
    TDbgList<TDizCustomToolBar> list;
    CollectToolBars(this, list);
    for (int i = 0; i < list.Count(); ++i)
        if (TDizCustomToolBar* b = list.GetItemsEx(i); !Mode::IsCompact(*b) && Mode::PropertiesLoaded(*b))
            TToolBarSizeSteps::ShrinkAllButtons(*b);
    ArrangeToolBars();
    ExpandToolBars();
    ShrinkToolBars();
}

void TDizPage::ShrinkToolBars()
{
    RunFittingPasses([this](TProbeCache& Probes) { return ShrinkOnce(Probes); });
}

bool TDizPage::ShrinkOnce(TProbeCache& Probes)
{
    ArrangeToolBars();
    TDbgList<TDizCustomToolBar> list;
    CollectToolBars(this, list);
    if (list.Count() == 0)
        return false;
    const int space = FreeSpace(list);
    if (space > 0)
        return false;
    const bool designing = Designing(*this);
    int need = -space;
    TCandidate chosen;
    TDizCustomToolBar* lastEligible = nullptr;
    for (int i = list.Count() - 1; i >= 0; --i) {
        TDizCustomToolBar* b = list.GetItemsEx(i);
        if (!(b->Visible() || designing) || Mode::IsCompact(*b) || !Mode::PropertiesLoaded(*b)
            || (!designing && b->Width() <= 0))
            continue;
        if (!lastEligible)
            lastEligible = b;
        TCandidate c { b, 0, TButtonSizeState::bsGlyph };
        if ((c.Width = Probes.Probe(b, true, c.State)) <= 0)
            continue;
        if (!chosen.Bar || (c.Width < chosen.Width && c.State == chosen.State)
            || (c.State == TButtonSizeState::bsLabel && chosen.State == TButtonSizeState::bsGlyph))
            chosen = c;
    }
    if (chosen.Bar) {
        need -= Probes.Apply(chosen.Bar, true);
        return need > 0;
    }
    if (need > 0 && lastEligible) {
        Mode::SetCompactState(*lastEligible, true);
        Probes.Forget(lastEligible);
        if (!Mode::IsCompact(*lastEligible))
            return false;
        // Its expanded width is later taken from the clone as it is, without shrinking it first.
        Mode::MarkSmallest(*lastEligible);
        return true;
    }
    return false;
}

void TDizPage::ExpandToolBars()
{
    RunFittingPasses([this](TProbeCache& Probes) { return ExpandOnce(Probes); });
}

bool TDizPage::ExpandOnce(TProbeCache& Probes)
{
    ArrangeToolBars();
    TDbgList<TDizCustomToolBar> list;
    CollectToolBars(this, list);
    if (list.Count() == 0)
        return false;
    int space = FreeSpace(list);
    if (space <= 0)
        return false;
    const bool designing = Designing(*this);
    const auto shown = [&](TDizCustomToolBar* b) { return b->Visible() || designing; };
    const auto wide = [&](TDizCustomToolBar* b) { return designing || b->Width() > 0; };
    bool anyCompact = false;
    for (int i = 0; i < list.Count(); ++i) {
        TDizCustomToolBar* b = list.GetItemsEx(i);
        if (!shown(b) || !wide(b) || !Mode::IsCompact(*b))
            continue;
        anyCompact = true;
        if (!Mode::IsNotCompactMode(*b))
            continue;
        if (space < Mode::GetExpandedWidth(*b) - Mode::GetCompactWidth(*b) + GetBorderMargin())
            return false;
        Mode::SetCompactState(*b, false);
        Probes.Forget(b);
        return !Mode::IsCompact(*b);
    }
    if (anyCompact)
        return false;
    TCandidate chosen;
    for (int i = 0; i < list.Count(); ++i) {
        TDizCustomToolBar* b = list.GetItemsEx(i);
        TCandidate c { b, 0, TButtonSizeState::bsGlyph };
        if (!shown(b) || !wide(b) || Mode::IsCompact(*b) || !Mode::PropertiesLoaded(*b)
            || (c.Width = Probes.Probe(b, false, c.State)) <= 0)
            continue;
        if (!chosen.Bar || (c.Width > chosen.Width && c.State == chosen.State)
            || (c.State == TButtonSizeState::bsLabel && chosen.State == TButtonSizeState::bsLarge))
            chosen = c;
    }
    if (!chosen.Bar || chosen.Width >= space)
        return false;
    space -= Probes.Apply(chosen.Bar, false);
    return space > 0;
}

void TDizPage::ToolBarVisibilityChanged(const TDizCustomToolBar& ToolBar)
{
    ArrangeToolBars();
    if (ToolBar.Visible())
        ShrinkToolBars();
    else
        ExpandToolBars();
}

// ---- Scrolling, once every toolbar is compact and they still do not fit

int TDizPage::GetFittingToolBarCount(int Start, bool Forward) const
{
    TDbgList<TDizCustomToolBar> list;
    CollectToolBars(this, list);
    if (Start < 0 || Start >= list.Count())
        return 0;
    int x = Margin, count = 0;
    for (int i = Start; i >= 0 && i < list.Count(); i += Forward ? 1 : -1) {
        const TDizCustomToolBar* b = list.GetItemsEx(i);
        if (!b->Visible())
            continue;
        x += b->Width();
        if (x >= Width())
            break;
        x += Margin;
        ++count;
    }
    return count;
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
    const int fit = std::max(GetFittingToolBarCount(0, true), 1);
    const int total = GetVisibleToolBarCount();
    int max = 0;
    if (fit < total && AllToolBarsCompact()) {
        // Each screenful is counted from the toolbar after the last one counted.
        int start = 0, sum = 0;
        for (int i = 0; i < FZuzAdirAdos->Count(); ++i) {
            const int n = std::max(GetFittingToolBarCount(start, true), 1);
            sum += n;
            if (sum >= total)
                break;
            start += n;
            ++max;
        }
    }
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
        int target = FLeftZADIndex;
        for (int k = 0; k < d && target < total; ++k)
            target += std::max(GetFittingToolBarCount(target, true), 1);
        ScrollToToolBar(std::min(target, total - 1));
        moved = d;
    } else if (Delta < 0) {
        const int d = std::min(-Delta, s.Position() - s.Min());
        if (!s.CanGoBack() || d <= 0 || FLeftZADIndex <= 0)
            return 0;
        s.SetPosition(s.Position() - d);
        int target = FLeftZADIndex;
        for (int k = 0; k < d && target > 0; ++k)
            target -= std::max(GetFittingToolBarCount(target - 1, false), 1);
        ScrollToToolBar(std::max(target, 0));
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
    const auto moveAll = [&](int Step) {
        for (int i = 0; i < list.Count(); ++i) {
            TDizCustomToolBar* b = list.GetItemsEx(i);
            b->SetBounds(b->Left() + Step, b->Top(), b->Width(), b->Height());
        }
        FScrollOffset += Step;
    };
    const int passCap = 4 * Width() / ScrollStep + 8;
    if (Index > FLeftZADIndex) {
        for (int k = 0; k < list.Count() && Index > 0
             && GetFittingToolBarCount(Index - 1, true) > GetFittingToolBarCount(Index, true);
             ++k)
            --Index;
        if (Index > FLeftZADIndex) {
            const TDizCustomToolBar* last = list.GetItemsEx(list.Count() - 1);
            bool done = false;
            for (int pass = 0; !done && pass < passCap; ++pass) {
                int step = ScrollStep;
                const int right = last->Left() + last->Width();
                if (right - step <= Width() - 2 * Margin) {
                    step = right - (Width() - Margin);
                    done = true;
                }
                if (list.GetItemsEx(Index)->Left() - step <= Margin) {
                    step = list.GetItemsEx(Index)->Left() - Margin;
                    done = true;
                }
                moveAll(-step);
            }
        }
    } else if (Index < FLeftZADIndex) {
        const TDizCustomToolBar* first = list.GetItemsEx(0);
        bool done = false;
        for (int pass = 0; !done && pass < passCap; ++pass) {
            int step = ScrollStep;
            if (first->Left() + step >= 0) {
                step = Margin - first->Left();
                done = true;
            }
            if (list.GetItemsEx(Index)->Left() + step >= 0) {
                step = Margin - list.GetItemsEx(Index)->Left();
                done = true;
            }
            moveAll(step);
        }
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
