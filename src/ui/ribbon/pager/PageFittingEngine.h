#pragma once
// The decisions of a ribbon page's toolbar fitting, over plain size records of its groups: where
// each group goes, which one shrinks, grows, turns compact or expands next, how far a scroll moves
// them. No widgets: the page (PageFitting.cpp) measures its toolbars into records, asks, and
// applies the answer; tests drive it with groups that are only numbers.
//
// Source: PageFittingEngine.cpp.

#include <vector>

namespace pagefit {

constexpr int Margin = 3; // at the left, the top and between groups
constexpr int ScrollStep = 5; // pixels per move of a scroll

// The size state a step brings a group's buttons to, smallest first.
enum class TButtons : signed char { Glyph, Label, Large };

// What one shrink step would free, or one grow step would need: 0 when nothing can change.
struct TProbe {
    int Width = 0;
    TButtons State = TButtons::Glyph;
};

// One group as the page sees it at the start of a pass, in the page's order by Left.
struct TGroup {
    int Id = 0; // the same group keeps its id through a run
    int Left = 0;
    int Width = 0;
    bool Visible = true;
    bool Compact = false;
    bool AutoExpand = true; // compacted by the page; false when its own Compact property holds it
    bool Loaded = true; // properties loaded: only then is it shrunk, grown or compacted
};

struct TPage {
    int Width = 0;
    bool Designing = false; // every group counts as shown and wide
    int BorderMargin = 0; // what an expanded group needs beyond its expanded width
    std::vector<TGroup> Groups;
};

// The three kinds of run: the full re-evaluation, after narrowing, after widening.
enum class TRun { Evaluate, Shrink, Expand };

enum class TAction { None, Shrink, Grow, Compact, Expand };

// One decided step. Room is the free width (grow, expand) or the missing width (shrink, compact)
// it was decided on; Smallest asks the compacted group to remember that its buttons are smallest.
struct TStep {
    TAction Action = TAction::None;
    int Group = -1; // index into TPage::Groups
    int Room = 0;
    bool Smallest = false;
};

// What the engine asks of the groups while it decides: the measurements that cost a paint or that
// change a compact group's clone are taken only for the groups a decision looks at.
class TMeasure {
public:
    virtual ~TMeasure() = default;
    virtual TProbe Probe(int Group, bool Shrink) = 0;
    // The width a compact group takes expanded again less its compact width.
    virtual int ExpandNeed(int Group) = 0;
};

// The page's side of a whole run: records at the start of every pass, and the step applied to the
// widgets, answering the width freed or gained (shrink, grow) or 1 when the group changed state.
class TGroups : public TMeasure {
public:
    virtual void Collect(TPage& Page) = 0;
    virtual int Apply(const TPage& Page, const TStep& Step) = 0;
};

// Free width right of the last group: negative when they do not fit. Zero for no groups.
int FreeSpace(const TPage& Page);

// The next step of one pass of Run. CompactedNow lists the ids compacted earlier in this run:
// a full re-evaluation does not expand them again, so that shrinking and growing cannot chase.
TStep Decide(TRun Run, const TPage& Page, TMeasure& Measure, const std::vector<int>& CompactedNow);
// Whether the run takes another pass after Step was applied with Result.
bool Again(TRun Run, const TStep& Step, int Result);
// The passes of one run, at most PassCap; answers how many ran.
int Run(TRun Run, TGroups& Groups, int PassCap);

// Places G at X unless it is hidden or of no width (and not designing); answers where the next
// group goes, X for one not placed.
int Place(TGroup& G, int X, bool Designing);
// Lefts of the groups in list order, from Margin + Offset.
void Arrange(std::vector<TGroup>& Groups, int Offset, bool Designing);
// Groups listed by Left, a later one of equal Left after the earlier.
std::vector<TGroup> ByLeft(const std::vector<TGroup>& Groups);

// Scrolling, once every group is compact and they still do not fit.
// How many visible groups from Start on (or back from it) fit into PageWidth.
int FittingCount(const std::vector<TGroup>& Groups, int PageWidth, int Start, bool Forward);
// Screenfuls past the first; 0 when all fit or some group is still expanded.
int ScrollerMax(const std::vector<TGroup>& Groups, int PageWidth, int VisibleCount, int Passes);
// The leftmost group after Delta screenfuls from the group at From (Delta may be negative).
int ScrollTarget(const std::vector<TGroup>& Groups, int PageWidth, int From, int Delta, int VisibleCount);
// The moves that bring Index to the left edge (or the last group to the right one): each moves
// every group by that many pixels. Index may be lowered when starting earlier fits more.
std::vector<int> ScrollMoves(const std::vector<TGroup>& Groups, int PageWidth, int& Index, int LeftIndex);

} // namespace pagefit
