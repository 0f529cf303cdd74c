// Shrink and grow steps of the glow buttons of a ribbon group, and the large buttons' height.
#include "ui/ribbon/toolbar/ToolBarSizeSteps.h"

#include "ui/ribbon/toolbar/CustomToolBar.h"
#include "ui/ribbon/toolbar/ToolBarHost.h"

#include "platform/canvas/ImageList.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

TDizCustomGlowButton* Glow(const plat::TControl* Control)
{
    return dynamic_cast<TDizCustomGlowButton*>(const_cast<plat::TControl*>(Control));
}

TButtonSizeState Below(TButtonSizeState S)
{
    return S == TButtonSizeState::bsLarge ? TButtonSizeState::bsLabel : TButtonSizeState::bsGlyph;
}

TButtonSizeState Above(TButtonSizeState S)
{
    return S == TButtonSizeState::bsGlyph ? TButtonSizeState::bsLabel : TButtonSizeState::bsLarge;
}

// The button's width in State: changed for real, or measured only.
int WidthIn(TDizCustomGlowButton& Button, TButtonSizeState State, bool Apply)
{
    if (Apply) {
        Button.SetButtonSizeState(State);
        return Button.Width();
    }
    plat::TPoint size;
    Button.GetButtonSizeForState(State, size);
    return size.X;
}

// Size changes must neither reorder the control list nor re-lay the toolbar under us: the
// toolbar's own positioning is held while they are made. Answers the flags to give back.
TToolBarLayoutFlags HoldLayout(IToolBarSizeStepsSite& Site)
{
    const TToolBarLayoutFlags old = Site.LayoutFlags();
    TToolBarLayoutFlags held = old;
    held.InternalPositioning = true;
    held.InternalUpdation = true;
    Site.SetLayoutFlags(held);
    return old;
}

void ReleaseLayout(IToolBarSizeStepsSite& Site, const TToolBarLayoutFlags& Old)
{
    TToolBarLayoutFlags after = Site.LayoutFlags();
    after.InternalPositioning = Old.InternalPositioning;
    after.InternalUpdation = Old.InternalUpdation;
    Site.SetLayoutFlags(after);
}

} // namespace

bool TToolBarSizeSteps::CanShrinkButton(const plat::TControl* Control, TButtonSizeState State)
{
    TDizCustomGlowButton* b = Glow(Control);
    if (!b || !b->AutoSize() || b->ButtonSizeState() != State || b->MinButtonSizeState() >= State)
        return false;
    // The glyph state shows the picture alone: a button without one keeps its caption.
    return State != TButtonSizeState::bsLabel || ShowsPicture(*b);
}

bool TToolBarSizeSteps::ShowsPicture(TDizCustomGlowButton& Button)
{
    if (!Button.Picture()->Empty())
        return true;
    const plat::TCustomImageList* images = Button.Images() ? Button.Images() : Button.InternalImages;
    return images && Button.ImageIndex() >= 0 && Button.ImageIndex() < images->Count();
}

bool TToolBarSizeSteps::CanGrowButton(const plat::TControl* Control, TButtonSizeState State)
{
    const TDizCustomGlowButton* b = Glow(Control);
    return b && b->AutoSize() && b->ButtonSizeState() == State && State < b->MaxButtonSizeState();
}

bool TToolBarSizeSteps::CanStep() const
{
    const bool columnHost = FBar.Host().Policy().LaysOutInColumns;
    return FBar.AutoPositionControls() && FBar.AutoSize() && columnHost && !FBar.Compact();
}

// One phase over the sequence list: the last pair of neighbouring candidates starts a run of up to
// three, leftwards. Large and label runs take any neighbour; the other two stay in one column.
int TToolBarSizeSteps::RunPhase(bool Apply, bool Shrink, TButtonSizeState From, bool& Found)
{
    const TDbgList<plat::TControl>& list = FBar.SequenceList();
    // The scan asks most controls twice; each answer costs a type check.
    std::vector<signed char> known(static_cast<size_t>(list.Count()), -1);
    auto candidate = [&](int I) {
        signed char& k = known[static_cast<size_t>(I)];
        if (k < 0)
            k = Shrink ? CanShrinkButton(list[I], From) : CanGrowButton(list[I], From);
        return k > 0;
    };
    int i = list.Count() - 1;
    while (i >= 1 && !(candidate(i) && candidate(i - 1)))
        --i;
    Found = i >= 1;
    if (!Found)
        return 0;
    const TButtonSizeState to = Shrink ? Below(From) : Above(From);
    // Three large buttons side by side become one column and back; the label-glyph steps keep
    // the column they act on.
    const bool column
        = (Shrink && From == TButtonSizeState::bsLabel) || (!Shrink && From == TButtonSizeState::bsGlyph);
    const bool sumOld = Shrink && From == TButtonSizeState::bsLarge;
    const bool sumNew = !Shrink && From == TButtonSizeState::bsLabel;
    const int columnLeft = list[i]->Left();
    int oldW = 0, newW = 0;
    for (int k = 0; k <= 2 && i - k >= 0; ++k) {
        plat::TControl* c = list[i - k];
        if (!candidate(i - k) || (column && c->Left() != columnLeft))
            break;
        oldW = sumOld ? oldW + c->Width() : std::max(oldW, c->Width());
        const int w = WidthIn(*Glow(c), to, Apply);
        newW = sumNew ? newW + w : std::max(newW, w);
    }
    return std::abs(Shrink ? oldW - newW : newW - oldW);
}

int TToolBarSizeSteps::Step(bool Apply, bool Shrink, TButtonSizeState& NewState)
{
    if (!CanStep())
        return 0;
    const TToolBarLayoutFlags old = HoldLayout(FSite);
    FSite.RefillSequenceList();
    const TButtonSizeState first = Shrink ? TButtonSizeState::bsLarge : TButtonSizeState::bsGlyph;
    const TButtonSizeState second = TButtonSizeState::bsLabel;
    bool found = false;
    int diff = RunPhase(Apply, Shrink, first, found);
    TButtonSizeState reached = Shrink ? Below(first) : Above(first);
    if (!found) {
        diff = RunPhase(Apply, Shrink, second, found);
        reached = Shrink ? Below(second) : Above(second);
    }
    ReleaseLayout(FSite, old);
    if (!found)
        return 0;
    NewState = reached;
    if (Apply)
        FSite.ArrangeControls(true);
    return diff;
}

int TToolBarSizeSteps::ShrinkButtons(bool Apply, TButtonSizeState& NewState)
{
    return Step(Apply, true, NewState);
}

int TToolBarSizeSteps::GrowButtons(bool Apply, TButtonSizeState& NewState)
{
    return Step(Apply, false, NewState);
}

void TToolBarSizeSteps::ShrinkAllButtons()
{
    TButtonSizeState s {};
    while (ShrinkButtons(true, s) > 0) { }
}

void TToolBarSizeSteps::GrowAllButtons()
{
    TButtonSizeState s {};
    while (GrowButtons(true, s) > 0) { }
}

void TToolBarSizeSteps::GrowFromSmallest()
{
    ShrinkAllButtons();
    GrowAllButtons();
}

void TToolBarSizeSteps::SetButtonStates(const std::vector<TButtonSizeState>& States)
{
    const TToolBarLayoutFlags old = HoldLayout(FSite);
    FSite.RefillSequenceList();
    const int n = std::min(FBar.GetToolBarControlCount(), static_cast<int>(States.size()));
    for (int i = 0; i < n; ++i)
        if (TDizCustomGlowButton* b = Glow(FBar.GetToolBarControls(i)))
            b->SetButtonSizeState(States[static_cast<size_t>(i)]);
    ReleaseLayout(FSite, old);
    FSite.ArrangeControls(true);
}

namespace {

// A small button's 16-pixel picture with a pixel of frame above and below.
constexpr int MinSmallHeight = 18;

// The height a large button of the group reaches; below three small buttons' worth the group has
// no real height (not yet placed by its page, or on a collapsed ribbon's hidden page).
int LargeHeight(const TDizCustomToolBar& Bar)
{
    const int large = Bar.Height() - Bar.CaptionHeight() - 5;
    return large / 3 < MinSmallHeight ? 0 : large;
}

} // namespace

void TToolBarSizeSteps::LargeButtonHeight(plat::TObject* Sender, int&, int& H) const
{
    const auto* b = dynamic_cast<TDizCustomGlowButton*>(Sender);
    if (!b || !(FBar.AutoPositionControls() || (FBar.Compact() && FBar.CompactMode().KeepsAutoPosition())))
        return;
    // A group of no real height leaves its buttons their own.
    const int large = LargeHeight(FBar);
    if (large == 0)
        return;
    if (b->ButtonSizeState() == TButtonSizeState::bsLarge)
        H = large;
    else
        // A column of three small buttons fits where a large one does, above the caption band
        // (three at their own height ran into it at the ribbon's usual height).
        H = std::min(H, large / 3);
}

void TToolBarSizeSteps::RetakeButtonHeights()
{
    // Heights taken from a group of no real height would stay when it gets one again.
    if (LargeHeight(FBar) == 0)
        return;
    for (int i = 0; i < FBar.GetToolBarControlCount(); ++i)
        if (auto* glow = dynamic_cast<TDizCustomGlowButton*>(FBar.GetToolBarControls(i));
            glow && glow->AutoSize())
            glow->UpdateSize();
}

void TToolBarSizeSteps::HookLargeButtonHeight(TDizCustomGlowButton& Button)
{
    Button.OnSetButtonSize
        = [steps = this, alive = FBar.AliveToken()](plat::TObject* Sender, int& W, int& H) {
              if (alive)
                  steps->LargeButtonHeight(Sender, W, H);
          };
}
