// The page fitting's decisions over groups that are only numbers: each group a ladder of widths
// from its full size down its shrink steps, a compact width, and whether it is shown, loaded or
// held compact by its own property. A small page model applies the engine's steps as the ribbon
// page does to its toolbars, so a table of widths shows what a user would see at each.
#include "ui/ribbon/pager/PageFittingEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using pagefit::TButtons;

// One group: Widths[k] after k shrink steps, each step reaching States[k].
struct Ladder {
    std::vector<int> Widths;
    std::vector<TButtons> States;
    int CompactWidth = 45;
    bool Visible = true;
    bool Loaded = true;
    bool HeldCompact = false; // compact through its own property
    int Reported = -1; // the width it reports for expanding when compact; -1: its smallest
};

// Large, label, glyph: three steps of one group whose runs shrink from W to M to G.
Ladder Lmg(int W, int M, int G)
{
    return { { W, M, G }, { TButtons::Large, TButtons::Label, TButtons::Glyph } };
}

// The page: applies steps as the ribbon page applies them to its toolbars.
class Model : public pagefit::TGroups {
public:
    explicit Model(std::vector<Ladder> Groups, int BorderMargin = 0)
        : L(std::move(Groups))
        , Step(L.size(), 0)
        , Compact(L.size(), false)
        , Left(L.size(), 0)
        , Border(BorderMargin)
    {
        for (size_t i = 0; i < L.size(); ++i)
            Compact[i] = L[i].HeldCompact;
        Arrange();
        PageWidth = Right() + 3;
    }

    int WidthOf(size_t I) const { return Compact[I] ? L[I].CompactWidth : L[I].Widths[Step[I]]; }
    // Right edge of the last placed group.
    int Right() const
    {
        int r = 0;
        for (size_t i = 0; i < L.size(); ++i)
            if (L[i].Visible && WidthOf(i) > 0)
                r = std::max(r, Left[i] + WidthOf(i));
        return r;
    }
    void Arrange()
    {
        std::vector<pagefit::TGroup> g = Records();
        pagefit::Arrange(g, Offset, false);
        for (size_t i = 0; i < L.size(); ++i)
            Left[i] = g[i].Left;
    }
    // A resize: the scroll goes, then the narrowing or widening run.
    void Resize(int Width)
    {
        const int old = PageWidth;
        PageWidth = Width;
        Offset = 0;
        Arrange();
        if (Width < old)
            Passes = pagefit::Run(pagefit::TRun::Shrink, *this, Cap());
        else if (Width > old)
            Passes = pagefit::Run(pagefit::TRun::Expand, *this, Cap());
    }
    void Evaluate() { Passes = pagefit::Run(pagefit::TRun::Evaluate, *this, Cap()); }
    int Cap() const { return 16 * static_cast<int>(L.size()) + 16; }

    // What a user sees: per group its step, C when compact, - when hidden.
    std::string Plan() const
    {
        std::string s;
        for (size_t i = 0; i < L.size(); ++i) {
            if (!s.empty())
                s += '|';
            s += !L[i].Visible ? "-" : Compact[i] ? "C" : std::to_string(Step[i]);
        }
        return s;
    }
    bool AllCompact() const
    {
        for (size_t i = 0; i < L.size(); ++i)
            if (L[i].Visible && !Compact[i])
                return false;
        return true;
    }

    void Collect(pagefit::TPage& P) override
    {
        Arrange();
        P.Width = PageWidth;
        P.BorderMargin = Border;
        // The page lists its shown groups by Left.
        Ids.clear();
        for (const pagefit::TGroup& g : pagefit::ByLeft(Records()))
            if (g.Visible) {
                P.Groups.push_back(g);
                Ids.push_back(static_cast<size_t>(g.Id));
            }
    }
    pagefit::TProbe Probe(int Group, bool Shrink) override
    {
        ++Probes;
        const Ladder& l = L[IdAt(Group)];
        const size_t k = Step[IdAt(Group)];
        if (Shrink)
            return k + 1 < l.Widths.size()
                ? pagefit::TProbe { l.Widths[k] - l.Widths[k + 1], l.States[k + 1] }
                : pagefit::TProbe {};
        return k > 0 ? pagefit::TProbe { l.Widths[k - 1] - l.Widths[k], l.States[k - 1] }
                     : pagefit::TProbe {};
    }
    int ExpandNeed(int Group) override
    {
        // Expanded again it shows its smallest buttons.
        const Ladder& l = L[IdAt(Group)];
        return (l.Reported >= 0 ? l.Reported : l.Widths.back()) - l.CompactWidth;
    }
    // A group that changed width is placed again at once, as the page does on a child's resize.
    int Apply(const pagefit::TPage& P, const pagefit::TStep& S) override
    {
        const int result = Change(static_cast<size_t>(P.Groups[static_cast<size_t>(S.Group)].Id), S);
        Steps.push_back(S);
        Arrange();
        return result;
    }
    int Change(size_t i, const pagefit::TStep& S)
    {
        const int before = WidthOf(i);
        switch (S.Action) {
        case pagefit::TAction::Shrink:
            ++Step[i];
            return before - WidthOf(i);
        case pagefit::TAction::Grow:
            --Step[i];
            return WidthOf(i) - before;
        case pagefit::TAction::Compact:
            if (!L[i].Loaded)
                return 0;
            Compact[i] = true;
            return 1;
        case pagefit::TAction::Expand:
            Compact[i] = false;
            Step[i] = L[i].Widths.size() - 1;
            return 1;
        case pagefit::TAction::None:
            break;
        }
        return 0;
    }

    std::vector<Ladder> L;
    std::vector<size_t> Step;
    std::vector<bool> Compact;
    std::vector<int> Left;
    int PageWidth = 0;
    int Offset = 0;
    int Border = 0;
    int Passes = 0;
    int Probes = 0;
    std::vector<pagefit::TStep> Steps;

private:
    std::vector<pagefit::TGroup> Records() const
    {
        std::vector<pagefit::TGroup> g;
        for (size_t i = 0; i < L.size(); ++i)
            g.push_back({ static_cast<int>(i), Left[i], WidthOf(i), L[i].Visible, Compact[i],
                !L[i].HeldCompact, L[i].Loaded });
        return g;
    }
    // The records of the pass are the shown groups by Left; their ids are the ladders' indices.
    size_t IdAt(int Group) const { return Ids[static_cast<size_t>(Group)]; }
    std::vector<size_t> Ids;
};

// What every plan must show: groups side by side three pixels apart from the left margin, none
// of no width, and inside the page unless every group is compact (then they scroll) or nothing
// could give way.
void ExpectSound(const Model& M, bool MustFit)
{
    int x = 3;
    for (size_t i = 0; i < M.L.size(); ++i) {
        if (!M.L[i].Visible)
            continue;
        EXPECT_EQ(M.Left[i], x) << "group " << i << " in " << M.Plan();
        EXPECT_GT(M.WidthOf(i), 0) << "group " << i << " is blank";
        x += M.WidthOf(i) + 3;
    }
    if (MustFit && !M.AllCompact()) {
        EXPECT_LE(M.Right() + 2, M.PageWidth) << M.Plan();
    }
    EXPECT_LE(M.Passes, M.Cap());
}

} // namespace

TEST(PageFittingEngine, OnePixelShortTakesOneStepFromTheRightThenCompactsAndWideningUndoesIt)
{
    // Three equal groups: large runs go first from the right, then the label columns; with nothing
    // left, compact buttons wider than the glyph columns make every group go.
    Model m({ Lmg(120, 80, 30), Lmg(120, 80, 30), Lmg(120, 80, 30) });
    EXPECT_EQ(m.Plan(), "0|0|0");
    for (const char* plan : { "0|0|1", "0|1|1", "1|1|1", "1|1|2", "1|2|2", "2|2|2", "C|C|C" }) {
        SCOPED_TRACE(plan);
        m.Resize(m.Right() + 2 - 1);
        EXPECT_EQ(m.Plan(), plan);
        ExpectSound(m, true);
    }
    // The last went first and was asked to remember its buttons are smallest.
    ASSERT_GE(m.Steps.size(), 3U);
    const pagefit::TStep& first = m.Steps[m.Steps.size() - 3];
    EXPECT_EQ(first.Action, pagefit::TAction::Compact);
    EXPECT_EQ(first.Group, 2);
    EXPECT_TRUE(first.Smallest);

    // Widening expands them from the left and grows captions back first.
    m.Resize(m.Right() + 2 + 40);
    EXPECT_EQ(m.Plan(), "1|2|2");
    ExpectSound(m, true);
    m.Resize(2000);
    EXPECT_EQ(m.Plan(), "0|0|0");
    ExpectSound(m, true);
}

TEST(PageFittingEngine, WidthSweepsComeBackToWhereTheyBegan)
{
    struct Case {
        const char* name;
        std::vector<Ladder> groups;
        int step;
    };
    const Ladder fixed { { 70 }, { TButtons::Large } };
    Ladder labelOnly { { 150, 110 }, { TButtons::Large, TButtons::Label } }; // no pictures: no glyph state
    labelOnly.CompactWidth = 60;
    const std::vector<Case> cases {
        { "equal groups", { Lmg(120, 80, 30), Lmg(120, 80, 30), Lmg(120, 80, 30) }, 7 },
        { "mixed sizes", { Lmg(200, 150, 60), Lmg(90, 70, 40), Lmg(160, 100, 50), Lmg(60, 50, 20) }, 11 },
        { "a group that cannot shrink", { Lmg(120, 80, 30), fixed, Lmg(120, 80, 30) }, 5 },
        { "groups without a glyph state", { labelOnly, Lmg(120, 80, 30), labelOnly }, 9 },
        { "many groups", std::vector<Ladder>(24, Lmg(90, 64, 28)), 37 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model m(c.groups);
        const int full = m.PageWidth;
        const std::string start = m.Plan();
        for (int w = full; w > 20; w -= c.step) {
            SCOPED_TRACE(w);
            m.Resize(w);
            ExpectSound(m, true);
        }
        for (int w = 20; w < full; w += c.step) {
            SCOPED_TRACE(w);
            m.Resize(w);
            ExpectSound(m, true);
        }
        m.Resize(full);
        EXPECT_EQ(m.Plan(), start);
        ExpectSound(m, true);
    }
}

TEST(PageFittingEngine, GroupsTurnCompactBeforeTheHideStateOnlyWhenNothingElseShrinks)
{
    // The middle group's buttons have no pictures: its ladder ends at the label state.
    Ladder labelOnly { { 150, 110 }, { TButtons::Large, TButtons::Label } };
    labelOnly.CompactWidth = 50;
    Ladder last = Lmg(120, 80, 30);
    last.CompactWidth = 20;
    Model m({ Lmg(120, 80, 30), labelOnly, last });
    std::string seen;
    for (int w = m.PageWidth; w > 60; w -= 3) {
        m.Resize(w);
        ExpectSound(m, true);
        // A group turns compact only once every group still shown expanded is at its last step.
        bool anyCompact = false, allSmallest = true;
        for (size_t i = 0; i < m.L.size(); ++i) {
            anyCompact = anyCompact || m.Compact[i];
            if (!m.Compact[i])
                allSmallest = allSmallest && m.Step[i] + 1 == m.L[i].Widths.size();
        }
        if (anyCompact && seen.empty()) {
            seen = m.Plan();
            EXPECT_TRUE(allSmallest) << seen;
        }
    }
    // The last group went first; the middle one never showed a glyph state, and went too.
    EXPECT_EQ(seen, "2|1|C");
    EXPECT_EQ(m.Plan(), "C|C|C");
}

TEST(PageFittingEngine, AGroupHeldCompactOrNotLoadedIsLeftAsItIs)
{
    Ladder held = Lmg(120, 80, 30);
    held.HeldCompact = true;
    Ladder unloaded = Lmg(120, 80, 30);
    unloaded.Loaded = false;
    Model m({ Lmg(120, 80, 30), held, unloaded });
    EXPECT_EQ(m.Plan(), "0|C|0");
    m.Resize(150);
    EXPECT_EQ(m.Plan(), "C|C|0") << "the unloaded group neither shrinks nor turns compact";
    m.Resize(5000);
    m.Evaluate();
    EXPECT_FALSE(m.Compact[0]);
    EXPECT_TRUE(m.Compact[1]) << "only its own property expands the held group";
    EXPECT_EQ(m.Step[2], 0U);
    ExpectSound(m, true);
}

TEST(PageFittingEngine, HiddenGroupsTakeNoPlaceAndAreNeverAsked)
{
    Ladder hidden = Lmg(120, 80, 30);
    hidden.Visible = false;
    Model m({ Lmg(120, 80, 30), hidden, Lmg(120, 80, 30) });
    EXPECT_EQ(m.Left[2], 3 + 120 + 3);
    // 100 short: the last frees 40, the first its caption step 40, the last its glyph step.
    m.Resize(m.Right() + 2 - 100);
    EXPECT_EQ(m.Plan(), "1|-|2");
    ExpectSound(m, true);
    for (const pagefit::TStep& s : m.Steps)
        EXPECT_NE(s.Group, 2) << "only two groups are listed";
}

TEST(PageFittingEngine, TiesGoToTheLastGroupWhenShrinkingAndTheFirstWhenGrowing)
{
    // Equal probes: the first candidate found stays chosen, and narrowing looks from the right,
    // widening from the left.
    Model m({ Lmg(100, 60, 30), Lmg(100, 60, 30) });
    m.Resize(m.Right() + 2 - 1);
    EXPECT_EQ(m.Plan(), "0|1");
    m.Resize(m.Right() + 2 - 1);
    EXPECT_EQ(m.Plan(), "1|1");
    // A grow step needs less than the free room.
    m.Resize(m.Right() + 2 + 40);
    EXPECT_EQ(m.Plan(), "1|1");
    m.Resize(m.Right() + 2 + 41);
    EXPECT_EQ(m.Plan(), "0|1");
    // The full evaluation grows from the right: it scans from the last group.
    Model e({ Lmg(100, 60, 30), Lmg(100, 60, 30) });
    e.Resize(e.Right() + 2 - 41);
    ASSERT_EQ(e.Plan(), "1|1");
    e.PageWidth += 41;
    e.Evaluate();
    EXPECT_EQ(e.Plan(), "1|0");
}

TEST(PageFittingEngine, ZeroAndHugeWidths)
{
    Model m({ Lmg(120, 80, 30), Lmg(90, 70, 40), Lmg(60, 50, 20) });
    m.Resize(0);
    EXPECT_EQ(m.Plan(), "C|C|C");
    ExpectSound(m, false);
    m.Resize(1 << 30);
    EXPECT_EQ(m.Plan(), "0|0|0");
    ExpectSound(m, true);
    m.Resize(-5);
    EXPECT_EQ(m.Plan(), "C|C|C");
    m.Evaluate();
    EXPECT_EQ(m.Plan(), "C|C|C");
    // A page of no groups decides nothing at any width.
    Model none({});
    none.Resize(0);
    none.Resize(1 << 30);
    none.Evaluate();
    EXPECT_TRUE(none.Steps.empty());
    EXPECT_EQ(none.Passes, 1);
}

TEST(PageFittingEngine, TheFullEvaluationDoesNotExpandWhatItCompactedInTheSameRun)
{
    // The group reports a smaller width for expanding than it takes: once compact there seems to
    // be room for it again. Within one run the two must not chase each other to the cap.
    Ladder g = Lmg(120, 80, 30);
    g.CompactWidth = 20;
    g.Reported = 22;
    Model m({ g });
    m.PageWidth = 30;
    m.Evaluate();
    EXPECT_EQ(m.Plan(), "C");
    EXPECT_LE(m.Passes, 4);
    // The next run may expand it (and compacts it again).
    m.Evaluate();
    EXPECT_EQ(m.Plan(), "C");
    // With room, a run expands it and grows it back.
    m.PageWidth = 400;
    m.Evaluate();
    EXPECT_EQ(m.Plan(), "0");
}

TEST(PageFittingEngine, AnExpansionWaitsForTheRoomOfItsSmallestWidthAndTheBorder)
{
    Ladder g = Lmg(120, 80, 30);
    g.CompactWidth = 20;
    Model m({ g }, 4);
    m.Resize(20);
    ASSERT_EQ(m.Plan(), "C");
    // Free room right of the compact group is Width - (3 + 20) - 2; it needs 30 - 20 + 4.
    m.Resize(3 + 20 + 2 + 13);
    EXPECT_EQ(m.Plan(), "C");
    m.Resize(3 + 20 + 2 + 14);
    EXPECT_EQ(m.Plan(), "2");
}

TEST(PageFittingEngine, ScrollingCountsScreenfulsAndMovesInStepsOfFive)
{
    // Five compact groups of 45: one fits on a page of 90 at a time, three on one of 160.
    std::vector<pagefit::TGroup> g;
    for (int i = 0; i < 5; ++i)
        g.push_back({ i, 0, 45, true, true });
    pagefit::Arrange(g, 0, false);
    EXPECT_EQ(g[1].Left, 3 + 45 + 3);
    EXPECT_EQ(pagefit::FittingCount(g, 90, 0, true), 1);
    EXPECT_EQ(pagefit::FittingCount(g, 160, 0, true), 3);
    EXPECT_EQ(pagefit::FittingCount(g, 160, 4, false), 3);
    EXPECT_EQ(pagefit::FittingCount(g, 200, 5, true), 0);
    EXPECT_EQ(pagefit::FittingCount(g, 200, -1, true), 0);
    EXPECT_EQ(pagefit::ScrollerMax(g, 90, 5, 5), 4);
    EXPECT_EQ(pagefit::ScrollerMax(g, 160, 5, 5), 1);
    EXPECT_EQ(pagefit::ScrollerMax(g, 400, 5, 5), 0) << "all fit";
    g[2].Compact = false;
    EXPECT_EQ(pagefit::ScrollerMax(g, 90, 5, 5), 0) << "some group could still compact";
    g[2].Compact = true;

    EXPECT_EQ(pagefit::ScrollTarget(g, 90, 0, 1, 5), 1);
    EXPECT_EQ(pagefit::ScrollTarget(g, 90, 0, 9, 5), 4);
    EXPECT_EQ(pagefit::ScrollTarget(g, 90, 4, -2, 5), 2);
    EXPECT_EQ(pagefit::ScrollTarget(g, 90, 1, -9, 5), 0);

    // To the right: group 2 lands on the left margin, each move 5 but the last.
    int index = 2;
    const std::vector<int> right = pagefit::ScrollMoves(g, 90, index, 0);
    EXPECT_EQ(index, 2);
    int moved = 0;
    for (size_t k = 0; k < right.size(); ++k) {
        moved += right[k];
        if (k + 1 < right.size()) {
            EXPECT_EQ(right[k], -5);
        }
    }
    EXPECT_EQ(g[2].Left + moved, 3);
    // Back from there to the first: group 0 lands on the margin again.
    for (pagefit::TGroup& x : g)
        x.Left += moved;
    index = 0;
    const std::vector<int> back = pagefit::ScrollMoves(g, 90, index, 2);
    int total = 0;
    for (int s : back)
        total += s;
    EXPECT_EQ(g[0].Left + total, 3);
    // Nothing to move to where it already is.
    index = 2;
    EXPECT_TRUE(pagefit::ScrollMoves(g, 90, index, 2).empty());
}

TEST(PageFittingEngine, ScrollingToTheEndStopsWithTheLastGroupAtTheRightMargin)
{
    // Two wide groups then small ones: starting earlier fits no more, so the index stays, and the
    // scroll stops once the last group's right edge reaches the page's right margin.
    std::vector<pagefit::TGroup> g { { 0, 0, 80, true, true }, { 1, 0, 80, true, true },
        { 2, 0, 30, true, true }, { 3, 0, 30, true, true } };
    pagefit::Arrange(g, 0, false);
    int index = 3;
    int moved = 0;
    for (int s : pagefit::ScrollMoves(g, 100, index, 0))
        moved += s;
    EXPECT_EQ(index, 2) << "starting one group earlier fits both small ones";
    EXPECT_EQ(g[3].Left + g[3].Width + moved, 100 - 3);
}

TEST(PageFittingEngine, ListedByLeftKeepsTheOrderOfEqualLefts)
{
    const std::vector<pagefit::TGroup> g { { 0, 50 }, { 1, 10 }, { 2, 50 }, { 3, 0 } };
    std::string order;
    for (const pagefit::TGroup& x : pagefit::ByLeft(g))
        order += std::to_string(x.Id);
    EXPECT_EQ(order, "3102");
}
