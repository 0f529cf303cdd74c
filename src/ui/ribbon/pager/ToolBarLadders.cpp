// A page's toolbars' probes within one resize and their ladders of shrink steps between resizes.
#include "ui/ribbon/pager/ToolBarLadders.h"

#include "ui/ribbon/toolbar/CustomToolBar.h"
#include "ui/ribbon/toolbar/ToolBarSizeSteps.h"

#include "ui/support/ToolBarMetrics.h"

#include <algorithm>

// Remembers how toolbars shrink, as single probe results and as whole ladders of recorded states.
// A ladder comes from really stepping a toolbar down in Build; afterwards Valid checks that its
// inputs still hold, Where finds the rung the toolbar stands on and Put brings it to a chosen one.
// Where and Put rely on a key that holds, so Valid or Build comes first. Valid may erase a ladder
// and Build replaces it, so a ladder pointer taken earlier for that toolbar must not be used
// afterwards.
int TToolBarProbeCache::Probe(TDizCustomToolBar* Bar, bool ShrinkStep, TButtonSizeState& State)
{
    auto& cache = ShrinkStep ? FShrink : FGrow;
    auto it = cache.find(Bar);
    // A result probed at width 300 is dropped when the toolbar is now 260 wide; setting the
    // iterator to end() sends it through the measuring branch below.
    if (it != cache.end() && (it->second.BarWidth != Bar->Width() || it->second.BarHeight != Bar->Height())) {
        cache.erase(it);
        it = cache.end();
    }
    if (it == cache.end()) {
        TProbe p { 0, TButtonSizeState::bsGlyph, Bar->Width(), Bar->Height() };
        p.Width = ShrinkStep ? Bar->SizeSteps().ProbeShrinkButtons(p.State)
                             : Bar->SizeSteps().ProbeGrowButtons(p.State);
        it = cache.emplace(Bar, p).first;
    }
    State = it->second.State;
    return it->second.Width;
}

int TToolBarProbeCache::Apply(TDizCustomToolBar* Bar, bool ShrinkStep)
{
    // Both directions are forgotten, since one step changes what the next shrink and the next grow
    // would give. The size check in Probe would miss a step that left width and height equal.
    Forget(Bar);
    TButtonSizeState s {};
    return ShrinkStep ? Bar->SizeSteps().ShrinkButtons(true, s) : Bar->SizeSteps().GrowButtons(true, s);
}

void TToolBarProbeCache::Forget(TDizCustomToolBar* Bar)
{
    FShrink.erase(Bar);
    FGrow.erase(Bar);
}

namespace {

unsigned long long gMisses = 0;

// A toolbar takes at most two steps per button; a ladder longer than this does not end.
constexpr int RungCap = 256;

TToolBarLadders::TKey KeyOf(const TDizCustomToolBar& Bar)
{
    TToolBarLadders::TKey key { RibbonDPIScale(), Bar.Height(), Bar.CaptionHeight(),
        Bar.AutoPositionControls() && Bar.AutoSize(), {} };
    key.Controls.reserve(static_cast<size_t>(Bar.GetToolBarControlCount()));
    for (int i = 0; i < Bar.GetToolBarControlCount(); ++i) {
        const plat::TControl* c = Bar.GetToolBarControls(i);
        const auto* glow = dynamic_cast<const TDizCustomGlowButton*>(c);
        // The cast is done once here; Holds and StandsOn reuse the stored Glow pointer. A glow
        // button's own size differs from rung to rung, so its size inputs are recorded instead; a
        // key holding its width would fail after every step.
        TToolBarLadders::TKey::TControl k { c, glow, c->Visible(), 0, 0, 0 };
        if (glow)
            k.Inputs = glow->SizeInputs();
        else {
            k.Width = c->Width();
            k.Height = c->Height();
        }
        key.Controls.push_back(k);
    }
    return key;
}

TLadderRung Snapshot(const TDizCustomToolBar& Bar)
{
    TLadderRung rung;
    rung.BarWidth = Bar.Width();
    const int n = Bar.GetToolBarControlCount();
    rung.States.reserve(static_cast<size_t>(n));
    rung.Places.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const plat::TControl* c = Bar.GetToolBarControls(i);
        const auto* glow = dynamic_cast<const TDizCustomGlowButton*>(c);
        // A control that is no glow button gets bsGlyph as a filler, which keeps States and Places
        // on the same index as the toolbar's controls. StandsOn does not compare the filler.
        rung.States.push_back(glow ? glow->ButtonSizeState() : TButtonSizeState::bsGlyph);
        rung.Places.push_back(plat::Bounds(c->Left(), c->Top(), c->Width(), c->Height()));
    }
    return rung;
}

// Whether Bar's controls (those of Key, which holds) have Rung's states and places.
bool StandsOn(const TDizCustomToolBar& Bar, const TToolBarLadders::TKey& Key, const TLadderRung& Rung)
{
    const int n = Bar.GetToolBarControlCount();
    // The counts are compared before the loop because the index runs through the rung's and the
    // key's vectors alike.
    if (Bar.Width() != Rung.BarWidth || static_cast<size_t>(n) != Rung.States.size()
        || static_cast<size_t>(n) != Key.Controls.size())
        return false;
    for (int i = 0; i < n; ++i) {
        const plat::TControl* c = Bar.GetToolBarControls(i);
        const TDizCustomGlowButton* glow = Key.Controls[static_cast<size_t>(i)].Glow;
        // A hidden control's place is ignored, but a hidden glow button must still have the
        // recorded state.
        if ((glow && glow->ButtonSizeState() != Rung.States[static_cast<size_t>(i)])
            || (c->Visible()
                && plat::Bounds(c->Left(), c->Top(), c->Width(), c->Height())
                    != Rung.Places[static_cast<size_t>(i)]))
            return false;
    }
    return true;
}

} // namespace

bool TToolBarLadders::TKey::Holds(const TDizCustomToolBar& Bar) const
{
    const int n = Bar.GetToolBarControlCount();
    if (Scale != RibbonDPIScale() || Height != Bar.Height() || CaptionHeight != Bar.CaptionHeight()
        || Steps != (Bar.AutoPositionControls() && Bar.AutoSize())
        || static_cast<size_t>(n) != Controls.size())
        return false;
    for (int i = 0; i < n; ++i) {
        const plat::TControl* c = Bar.GetToolBarControls(i);
        const TControl& k = Controls[static_cast<size_t>(i)];
        // Identity is tested before Glow is used below, so the pointer is followed only while that
        // same control still stands at this index.
        if (c != k.Control || c->Visible() != k.Visible)
            return false;
        if (k.Glow ? k.Glow->SizeInputs() != k.Inputs : c->Width() != k.Width || c->Height() != k.Height)
            return false;
    }
    return true;
}

unsigned long long ToolBarLadderMisses()
{
    return gMisses;
}

TToolBarLadders::TLadder* TToolBarLadders::Valid(TDizCustomToolBar& Bar)
{
    const auto it = FLadders.find(&Bar);
    if (it == FLadders.end())
        return nullptr;
    if (it->second.Key.Holds(Bar))
        return &it->second;
    FLadders.erase(it);
    return nullptr;
}

TToolBarLadders::TLadder* TToolBarLadders::Build(TDizCustomToolBar& Bar)
{
    FLadders.erase(&Bar);
    // The steps below go straight to the size steps and not through Apply, so the remembered
    // probes have to be dropped here.
    if (Probes)
        Probes->Forget(&Bar);
    TToolBarSizeSteps& steps = Bar.SizeSteps();
    steps.GrowFromSmallest();
    TLadder ladder;
    // Each pass records the toolbar first and steps afterwards. A toolbar that can shrink twice
    // gives three rungs: 0 with the largest buttons, 1, and 2, where the probe frees nothing and
    // Freed stays 0.
    for (int k = 0; k < RungCap; ++k) {
        TLadderRung rung = Snapshot(Bar);
        rung.Probe = steps.ProbeShrinkButtons(rung.ProbeState);
        const bool last = rung.Probe <= 0;
        if (!last) {
            TButtonSizeState s {};
            rung.Freed = steps.ShrinkButtons(true, s);
        }
        ladder.Rungs.push_back(std::move(rung));
        if (last) {
            // The key is taken after the steps: measuring may have settled a button's inputs.
            ladder.Key = KeyOf(Bar);
            ladder.At = static_cast<int>(ladder.Rungs.size()) - 1;
            return &FLadders.insert_or_assign(&Bar, std::move(ladder)).first->second;
        }
    }
    // Reached after RungCap steps without an end: no ladder is stored, the old one is already
    // erased, and the toolbar stays shrunk by those steps.
    return nullptr;
}

int TToolBarLadders::Where(TDizCustomToolBar& Bar, TLadder& Ladder)
{
    const int n = static_cast<int>(Ladder.Rungs.size());
    // The last known rung is tried first, which also decides between rungs that look alike;
    // otherwise the search takes the first match from the largest end. When nothing matches, At
    // keeps its old value.
    if (Ladder.At >= 0 && Ladder.At < n
        && StandsOn(Bar, Ladder.Key, Ladder.Rungs[static_cast<size_t>(Ladder.At)]))
        return Ladder.At;
    for (int k = 0; k < n; ++k)
        if (StandsOn(Bar, Ladder.Key, Ladder.Rungs[static_cast<size_t>(k)]))
            return Ladder.At = k;
    return -1;
}

bool TToolBarLadders::Put(TDizCustomToolBar& Bar, TLadder& Ladder, int K)
{
    // K is not checked here, so the caller must pass an index within Rungs.
    const TLadderRung& rung = Ladder.Rungs[static_cast<size_t>(K)];
    // At alone is not enough, as the toolbar may have been changed since; only a matching toolbar
    // is left untouched.
    if (Ladder.At == K && StandsOn(Bar, Ladder.Key, rung))
        return true;
    Bar.SizeSteps().SetButtonStates(rung.States);
    if (!StandsOn(Bar, Ladder.Key, rung)) {
        // Arranged at once the toolbar came out otherwise: the steps themselves, as first taken.
        TToolBarSizeSteps& steps = Bar.SizeSteps();
        // Replays the way Build took: for K = 2 the toolbar grows to its largest buttons and
        // shrinks twice, for K = 0 it only grows.
        steps.GrowFromSmallest();
        TButtonSizeState s {};
        for (int k = 0; k < K; ++k)
            steps.ShrinkButtons(true, s);
        if (!StandsOn(Bar, Ladder.Key, rung)) {
            ++gMisses;
            // With At at -1 the next Where searches all rungs. The toolbar remains as the replay
            // left it.
            Ladder.At = -1;
            return false;
        }
    }
    Ladder.At = K;
    return true;
}

void TToolBarLadders::KeepOnly(const std::vector<const TDizCustomToolBar*>& Bars)
{
    // Only addresses are compared and no toolbar is followed, so an entry can be dropped after its
    // toolbar is gone. An empty list drops every ladder.
    std::erase_if(FLadders,
        [&](const auto& Entry) { return std::find(Bars.begin(), Bars.end(), Entry.first) == Bars.end(); });
}
