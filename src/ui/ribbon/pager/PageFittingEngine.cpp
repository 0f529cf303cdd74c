// A ribbon page's fitting decisions: placement side by side, one step per pass (shrink the
// groups' buttons, compact whole groups, and back when widening), and the scroll once every group
// is compact. Widening undoes the steps in reverse.
#include "ui/ribbon/pager/PageFittingEngine.h"

#include <algorithm>

namespace pagefit {

namespace {

bool Shown(const TPage& Page, const TGroup& G)
{
    // Design mode shows hidden groups too, so the designer fits and places the whole list.
    return G.Visible || Page.Designing;
}

bool Wide(const TPage& Page, const TGroup& G)
{
    // A group of no width takes no part in narrowing or widening, but the full evaluation still
    // considers it.
    return Page.Designing || G.Width > 0;
}

bool Contains(const std::vector<int>& Ids, int Id)
{
    return std::find(Ids.begin(), Ids.end(), Id) != Ids.end();
}

// A candidate probe of one group.
struct TCandidate {
    int Group = -1;
    TProbe Step;
};

// Widening: the first compact group the page may expand decides. Answers false when none is
// compact; else Step is that expansion or stays None when there is no room for it.
bool FirstCompact(
    const TPage& Page, TMeasure& Measure, int Space, bool NeedWide, const std::vector<int>& Skip, TStep& Step)
{
    // Skipped ids and groups held compact by their own property still count as compact here, so
    // the caller gets true with Step left at None and no buttons grow in that pass.
    bool anyCompact = false;
    for (int i = 0; i < static_cast<int>(Page.Groups.size()); ++i) {
        const TGroup& g = Page.Groups[static_cast<size_t>(i)];
        if (!Shown(Page, g) || (NeedWide && !Wide(Page, g)) || !g.Compact)
            continue;
        anyCompact = true;
        if (!g.AutoExpand || Contains(Skip, g.Id))
            continue;
        // With Space 50, an ExpandNeed of 40 and a BorderMargin of 6, the group expands because 46
        // fits; at Space 45 Step stays None.
        if (Space >= Measure.ExpandNeed(i) + Page.BorderMargin)
            Step = { TAction::Expand, i, Space, false };
        // Later compact groups are not tried, even when they would need less. Compacting starts
        // from the last group, so the first compact one is the latest to have been compacted and
        // comes back first.
        return true;
    }
    return anyCompact;
}

// A later grow candidate replaces the chosen one when it needs more for the same state, or when it
// brings captions back where the chosen one would make buttons large.
bool BetterGrow(const TCandidate& C, const TCandidate& Chosen)
{
    // Equal widths keep the earlier candidate, so the caller's walking direction settles ties.
    return Chosen.Group < 0 || (C.Step.Width > Chosen.Step.Width && C.Step.State == Chosen.Step.State)
        || (C.Step.State == TButtons::Label && Chosen.Step.State == TButtons::Large);
}

TStep Grow(TRun Run, const TPage& Page, TMeasure& Measure, const std::vector<int>& CompactedNow)
{
    const int space = FreeSpace(Page);
    const bool expandRun = Run == TRun::Expand;
    TStep step;
    // Buttons grow only once no considered group is compact. Only the full evaluation passes the
    // ids it compacted itself; widening never compacts, so its list is empty.
    if (FirstCompact(Page, Measure, space, expandRun, expandRun ? std::vector<int> {} : CompactedNow, step))
        return step;
    // The full evaluation looks from the last group, widening alone from the first.
    const int n = static_cast<int>(Page.Groups.size());
    TCandidate chosen;
    for (int k = 0; k < n; ++k) {
        const int i = expandRun ? k : n - 1 - k;
        const TGroup& g = Page.Groups[static_cast<size_t>(i)];
        if (!Shown(Page, g) || (expandRun && !Wide(Page, g)) || g.Compact || !g.Loaded)
            continue;
        const TCandidate c { i, Measure.Probe(i, false) };
        // The full evaluation drops a step that does not fit at once, while widening keeps it as a
        // candidate. With 20 free and same-state steps of 30 and 10, the evaluation grows by 10,
        // but widening settles on 30 and then does nothing.
        if (c.Step.Width <= 0 || (!expandRun && c.Step.Width >= space))
            continue;
        if (BetterGrow(c, chosen))
            chosen = c;
    }
    if (chosen.Group < 0 || chosen.Step.Width >= space)
        return {};
    return { TAction::Grow, chosen.Group, space, false };
}

TStep Shrink(TRun Run, const TPage& Page, TMeasure& Measure)
{
    // The missing width, zero when the groups end exactly at the limit. At zero a shrink step may
    // still be chosen, but no group is compacted.
    const int need = -FreeSpace(Page);
    const bool shrinkRun = Run == TRun::Shrink;
    TCandidate chosen;
    int lastEligible = -1;
    for (int i = static_cast<int>(Page.Groups.size()) - 1; i >= 0; --i) {
        const TGroup& g = Page.Groups[static_cast<size_t>(i)];
        if (!Shown(Page, g) || g.Compact || !g.Loaded || (shrinkRun && !Wide(Page, g)))
            continue;
        // Recorded before the probe, because a group whose buttons cannot shrink any further is
        // still the one to compact.
        if (lastEligible < 0)
            lastEligible = i;
        const TCandidate c { i, Measure.Probe(i, true) };
        if (c.Step.Width <= 0)
            continue;
        // After narrowing the smallest step that frees anything is taken; the full evaluation
        // also moves on from one that would not free enough.
        const bool sameState = c.Step.State == chosen.Step.State;
        const bool smaller = c.Step.Width < chosen.Step.Width;
        // Missing 20, with same-state steps of 8, 30 and 25 from the right: narrowing keeps 8 and
        // leaves the rest to later passes. The full evaluation leaves 8 for 30 since 8 is not
        // enough, then takes 25 as the smaller one.
        const bool better
            = shrinkRun ? sameState && smaller : sameState && (smaller || chosen.Step.Width < need);
        // A step to labels beats one to glyphs whatever their widths, so captions are dropped only
        // when no group can still go to labels.
        if (chosen.Group < 0 || better
            || (c.Step.State == TButtons::Label && chosen.Step.State == TButtons::Glyph))
            chosen = c;
    }
    if (chosen.Group >= 0)
        return { TAction::Shrink, chosen.Group, need, false };
    // Nothing can shrink: the last group turns compact.
    if (need > 0 && lastEligible >= 0)
        return { TAction::Compact, lastEligible, need, shrinkRun };
    return {};
}

} // namespace

int FreeSpace(const TPage& Page)
{
    if (Page.Groups.empty())
        return 0;
    const TGroup& last = Page.Groups.back();
    // Only the last record is read, so the list must be in order of Left. A page of 200 whose last
    // group starts at 150 and is 40 wide has 8 free.
    return Page.Width - (last.Left + last.Width) - 2;
}

TStep Decide(TRun Run, const TPage& Page, TMeasure& Measure, const std::vector<int>& CompactedNow)
{
    if (Page.Groups.empty())
        return {};
    const int space = FreeSpace(Page);
    // The sign of the free width picks the direction: above zero only growing or expanding is
    // possible, otherwise only shrinking or compacting. Narrowing therefore ends as soon as there
    // is room, and widening as soon as there is none.
    if (space > 0)
        return Run == TRun::Shrink ? TStep {} : Grow(Run, Page, Measure, CompactedNow);
    return Run == TRun::Expand ? TStep {} : Shrink(Run, Page, Measure);
}

bool Again(TRun Run, const TStep& Step, int Result)
{
    switch (Step.Action) {
    case TAction::None:
        return false;
    // In a narrowing run, 20 missing and 8 freed leaves 12, so another pass follows; 25 freed ends
    // the run.
    case TAction::Shrink:
        // The full evaluation looks again after any step: the widths decide, not the estimate.
        return Run == TRun::Evaluate ? Result > 0 : Step.Room - Result > 0;
    case TAction::Grow:
        return Step.Room - Result > 0;
    case TAction::Compact:
    case TAction::Expand:
        // A result of 0 means that the group did not change state; going on would only decide the
        // same step again.
        return Result != 0;
    }
    return false;
}

int Run(TRun Run, TGroups& Groups, int PassCap)
{
    std::vector<int> compactedNow;
    TPage page;
    int passes = 0;
    // The cap ends the run even if the applied widths keep asking for another step. The pass that
    // finds nothing to do is counted too.
    while (passes < PassCap) {
        ++passes;
        // Each applied step changes widths and positions, so every pass decides on newly collected
        // records.
        page.Groups.clear();
        Groups.Collect(page);
        const TStep step = Decide(Run, page, Groups, compactedNow);
        if (step.Action == TAction::None)
            break;
        const int result = Groups.Apply(page, step);
        // Ids are kept rather than indices, since the list is rebuilt on each pass. The id is read
        // from the records the step was decided on.
        if (step.Action == TAction::Compact && result != 0 && Run == TRun::Evaluate)
            compactedNow.push_back(page.Groups[static_cast<size_t>(step.Group)].Id);
        if (!Again(Run, step, result))
            break;
    }
    return passes;
}

int Place(TGroup& G, int X, bool Designing)
{
    // A group that is not placed keeps its old Left and leaves no gap, because the next one gets
    // the same X.
    if (!Designing && !(G.Visible && G.Width > 0))
        return X;
    G.Left = X;
    return X + G.Width + Margin;
}

void Arrange(std::vector<TGroup>& Groups, int Offset, bool Designing)
{
    // With Offset 0 and widths of 40 and 50, the groups go to 3 and 46. A negative Offset shifts
    // the row left by the scrolled distance.
    int x = Margin + Offset;
    for (TGroup& g : Groups)
        x = Place(g, x, Designing);
}

std::vector<TGroup> ByLeft(const std::vector<TGroup>& Groups)
{
    // The caller's list keeps its order; only the copy is sorted.
    std::vector<TGroup> sorted(Groups);
    std::stable_sort(
        sorted.begin(), sorted.end(), [](const TGroup& A, const TGroup& B) { return A.Left < B.Left; });
    return sorted;
}

int FittingCount(const std::vector<TGroup>& Groups, int PageWidth, int Start, bool Forward)
{
    const int n = static_cast<int>(Groups.size());
    if (Start < 0 || Start >= n)
        return 0;
    int x = Margin, count = 0;
    for (int i = Start; i >= 0 && i < n; i += Forward ? 1 : -1) {
        const TGroup& g = Groups[static_cast<size_t>(i)];
        if (!g.Visible)
            continue;
        x += g.Width;
        // A group must end before PageWidth, not on it. Widths of 40 and 50 end at 43 and 96, so
        // both fit a page of 100 but only the first fits one of 96.
        if (x >= PageWidth)
            break;
        x += Margin;
        ++count;
    }
    return count;
}

int ScrollerMax(const std::vector<TGroup>& Groups, int PageWidth, int VisibleCount, int Passes)
{
    // At least one group counts even when it is wider than the page; otherwise paging would never
    // advance.
    const int fit = std::max(FittingCount(Groups, PageWidth, 0, true), 1);
    const bool allCompact
        = std::all_of(Groups.begin(), Groups.end(), [](const TGroup& G) { return G.Compact; });
    if (fit >= VisibleCount || !allCompact)
        return 0;
    // Each screenful is counted from the group after the last one counted.
    int max = 0, start = 0, sum = 0;
    // Five visible groups of 30 on a page of 80 fit two at a time: the sums run 2, 4, 5, which
    // gives 2 screenfuls past the first, provided Passes allows three rounds.
    for (int i = 0; i < Passes; ++i) {
        const int n = std::max(FittingCount(Groups, PageWidth, start, true), 1);
        sum += n;
        if (sum >= VisibleCount)
            break;
        start += n;
        ++max;
    }
    return max;
}

int ScrollTarget(const std::vector<TGroup>& Groups, int PageWidth, int From, int Delta, int VisibleCount)
{
    int target = From;
    if (Delta > 0) {
        for (int k = 0; k < Delta && target < VisibleCount; ++k)
            target += std::max(FittingCount(Groups, PageWidth, target, true), 1);
        // Stops at the last visible group: with those five groups, three screenfuls from 0 go 2,
        // 4, 5 and answer 4.
        return std::min(target, VisibleCount - 1);
    }
    // Going back counts leftwards from the group before the target, so the screenful shown ends
    // just before the old leftmost group.
    for (int k = 0; k < -Delta && target > 0; ++k)
        target -= std::max(FittingCount(Groups, PageWidth, target - 1, false), 1);
    return std::max(target, 0);
}

std::vector<int> ScrollMoves(const std::vector<TGroup>& Groups, int PageWidth, int& Index, int LeftIndex)
{
    std::vector<int> moves;
    const int n = static_cast<int>(Groups.size());
    if (n == 0 || Index < 0 || Index >= n)
        return moves;
    // The moves are played out on a copy of the lefts; the records themselves stay as they are.
    std::vector<int> lefts;
    lefts.reserve(Groups.size());
    for (const TGroup& g : Groups)
        lefts.push_back(g.Left);
    const auto moveAll = [&](int Step) {
        for (int& l : lefts)
            l += Step;
        moves.push_back(Step);
    };
    // Bounds the loops below should neither edge be reached; a page of 200 allows 168 moves.
    const int passCap = 4 * PageWidth / ScrollStep + 8;
    if (Index > LeftIndex) {
        // Near the end of the list an earlier start may show more. If the last group fits alone
        // but the last two fit together, Index drops by one.
        for (int k = 0; k < n && Index > 0
             && FittingCount(Groups, PageWidth, Index - 1, true)
                 > FittingCount(Groups, PageWidth, Index, true);
             ++k)
            --Index;
        if (Index <= LeftIndex)
            return moves;
        const int lastWidth = Groups.back().Width;
        bool done = false;
        for (int pass = 0; !done && pass < passCap; ++pass) {
            int step = ScrollStep;
            const int right = lefts.back() + lastWidth;
            // The last move is cut so the row ends one margin short of the page's edge: on a page
            // of 200, a right end of 204 moves by 5 and then by 2, to 197.
            if (right - step <= PageWidth - 2 * Margin) {
                step = right - (PageWidth - Margin);
                done = true;
            }
            const int left = lefts[static_cast<size_t>(Index)];
            // Tested after the right edge, so bringing Index to the left margin wins when both are
            // reached in one move.
            if (left - step <= Margin) {
                step = left - Margin;
                done = true;
            }
            moveAll(-step);
        }
    } else if (Index < LeftIndex) {
        bool done = false;
        for (int pass = 0; !done && pass < passCap; ++pass) {
            int step = ScrollStep;
            if (lefts.front() + step >= 0) {
                step = Margin - lefts.front();
                done = true;
            }
            const int left = lefts[static_cast<size_t>(Index)];
            // From -11 the group moves by 5, 5 and 4, landing exactly on the margin of 3.
            if (left + step >= 0) {
                step = Margin - left;
                done = true;
            }
            moveAll(step);
        }
    }
    return moves;
}

} // namespace pagefit
