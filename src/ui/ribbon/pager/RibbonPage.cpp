// The ribbon page: its toolbar list, its parent rules, the state of its tab, the tab's glow
// animation and the clone shown while the ribbon is collapsed.
#include "ui/ribbon/pager/RibbonPage.h"

#include "ui/ribbon/pager/RibbonPager.h"
#include "ui/ribbon/pager/ToolBarLadders.h"
#include "ui/ribbon/toolbar/CustomToolBar.h"
#include "ui/ribbon/toolbar/ToolBarHost.h"
#include "ui/ribbon/toolbar/ToolBarSizeSteps.h"

#include "platform/classes/ScopedRestore.h"
#include "platform/classes/SysUtils.h"
#include "platform/classes/Thread.h"
#include "platform/forms/ControlMessages.h"
#include "platform/forms/ControlWalks.h"
#include "platform/forms/Timer.h"

#include <algorithm>

// Keeps a ribbon page's ordered toolbar list, its tie to the pager, its tab's state and glow, and
// the copy that borrows its toolbars. List and child controls stay in step through ControlChange,
// which FCloning silences while toolbars pass between page and copy. Changing pager runs through
// SetParent, SetZuzAdirAdoPager and JoinedPager, with FUpdatingParent stopping them from calling
// each other in circles. Caption and visibility changes make the pager fit its tabs again, and a
// timer owned by the pager drives the glow.
TDizPage::TDizPage(plat::TComponent* AOwner)
    : plat::TCustomControl(AOwner)
    , FZuzAdirAdos(std::make_unique<TDbgList<TDizCustomToolBar>>())
    , FOfficeHint(std::make_unique<TDizHintInfo>())
    , FToolBarScroller(std::make_unique<TZADTabScroller>())
    , FLadders(std::make_unique<TToolBarLadders>())
{
    SetControlStyle((ControlStyle() & ~plat::csOpaque) | plat::csAcceptsControls);
    // SizeChanged compares with this width, so the starting width must not count as a change.
    FWidth.Old = Width();
}

TDizPage::~TDizPage()
{
    MarkDestroying();
    // Brings the toolbars home and frees the copy. A copy skips this, because its own FSelfClone
    // points back to the page it was made from.
    if (FSelfClone && !FIsClone)
        FreeClone();
    if (FTimer) {
        plat::TTimer* timer = FTimer;
        FTimer = nullptr;
        plat::Free(timer);
    }
    HideShortCutHint();
    // Its toolbars outlive it (the form owns them): their key tips must not stay on the screen.
    if (FToolBarShortCutShowing)
        HideToolBarShortCutHints();
    // A copy only borrows the pager pointer and never joined its page list, so it has nothing to
    // remove there.
    if (FZuzAdirAdoPager && !FIsClone)
        FZuzAdirAdoPager->RemoveDizPage(this);
    FZuzAdirAdoPager = nullptr;
}

void TDizPage::Loaded()
{
    plat::TCustomControl::Loaded();
    // Toolbars parented during loading may already be listed through ControlChange; without the
    // clearing they would appear twice.
    FZuzAdirAdos->Clear();
    plat::ForEachChild<TZuzAdirAdo>(*this, [this](TZuzAdirAdo& bar) {
        int at = FZuzAdirAdos->Count();
        // Inserts each toolbar before the first one further right, so the list runs from left to
        // right. Equal positions keep their child order: toolbars at 120, 0 and 120 end up as
        // second, first, third.
        for (int j = 0; j < FZuzAdirAdos->Count(); ++j)
            if (FZuzAdirAdos->GetItemsEx(j)->Left() > bar.Left()) {
                at = j;
                break;
            }
        FZuzAdirAdos->Insert(at, &bar);
    });
    ArrangeToolBars();
    UpdateAllToolBars();
}

void TDizPage::SetParent(plat::TControl* AParent)
{
    // Refused before anything changes, so the page stays with its present parent.
    if (ToolBarHostOf(AParent).Policy().DocksInRows || dynamic_cast<TDizCustomToolBar*>(AParent))
        throw plat::Exception("Invalid Parent");
    // The new parent may be a pager or another page. A page given as parent stands for its place
    // in its pager: this page moves there as a sibling, not as a child.
    auto* onPage = dynamic_cast<TDizPage*>(AParent);
    auto* onPager = dynamic_cast<TZuzAdirAdoPager*>(AParent);
    TZuzAdirAdoPager* target = onPage ? onPage->FZuzAdirAdoPager : onPager;
    // The plain path: for a parent outside the ribbon, for calls made while a pager change is
    // under way, for a page not yet in a pager, and for a target page that has none.
    if ((!onPage && !onPager) || FUpdatingParent || !FZuzAdirAdoPager || !target) {
        plat::TCustomControl::SetParent(AParent);
        return;
    }
    // Checked before the page joins another pager, so that a refused move leaves it where it was.
    if (onPage && target->IndexOfPage(onPage) < 0)
        throw plat::Exception("Invalid Parent " + std::to_string(PageIndex()) + ":" + std::to_string(-1));
    if (target != FZuzAdirAdoPager) {
        // While this is set, the SetParent inside SetZuzAdirAdoPager takes the plain path above
        // instead of starting the move again.
        plat::TScopedRestore<bool> updating(FUpdatingParent, true);
        SetZuzAdirAdoPager(target);
    }
    // SetZuzAdirAdoPager does not write the member itself, so whether the page really joined is
    // checked here.
    if (FZuzAdirAdoPager != target)
        throw plat::Exception("Invalid Parent");
    if (onPage) {
        // Both indices are taken after the pager change, since joining alters the page list.
        const int current = target->IndexOfPage(this);
        const int other = target->IndexOfPage(onPage);
        if (current < 0 || other < 0)
            throw plat::Exception("Invalid Parent " + std::to_string(current) + ":" + std::to_string(other));
        target->MoveDizPage(current, other);
        target->ResetTabPositions();
        onPage->Invalidate();
    }
    target->Invalidate();
    Invalidate();
    // Whatever parent was asked for, the window parent of a page moved this way is the pager.
    if (Parent() != target)
        plat::TCustomControl::SetParent(target);
}

void TDizPage::SizeChanged()
{
    // The width before the last width change decides, so a later height-only resize after a
    // narrowing shrinks again (which changes nothing once everything fits).
    ResetToolBarScroll();
    if (Width() < FWidth.Old)
        ShrinkToolBars();
    else if (Width() > FWidth.Old)
        ExpandToolBars();
}

// The toolbars are arranged after the inherited alignment, so the page's own layout has the last
// word.
void TDizPage::AlignControls(plat::TControl* AControl, plat::TRect& Rect)
{
    plat::TCustomControl::AlignControls(AControl, Rect);
    ArrangeToolBars();
}

// This message tells the page of children that come and go, so a toolbar parented here directly is
// listed without a call to AddZuzAdirAdo. The inherited handling runs first.
void TDizPage::WndProc(plat::TMessage& Message)
{
    plat::TCustomControl::WndProc(Message);
    if (Message.Msg == plat::CM_CONTROLCHANGE)
        ControlChange(reinterpret_cast<plat::TControl*>(Message.WParam), Message.LParam != 0);
}

void TDizPage::ControlChange(plat::TControl* Control, bool Inserting)
{
    auto* bar = dynamic_cast<TZuzAdirAdo*>(Control);
    // During a hand-over to or from the copy both lists must stay as they are, although each
    // toolbar changes its parent.
    if (!bar || FCloning)
        return;
    // A toolbar that AddZuzAdirAdo or InsertZuzAdirAdo is just placing is already listed, so this
    // call then returns without effect.
    if (Inserting) {
        AddZuzAdirAdo(bar);
        return;
    }
    // The toolbar is leaving already: only the list entry goes. One leaving a copy on the floating
    // ribbon (freed there, or taken elsewhere) leaves the copied page's list too: that page must
    // not take it back.
    for (TDizPage* page : { this, FIsClone ? FSelfClone : nullptr })
        if (const int index = page ? page->FZuzAdirAdos->IndexOf(bar) : -1; index >= 0)
            page->FZuzAdirAdos->Delete(index);
}

TZuzAdirAdo* TDizPage::CreateZuzAdirAdo()
{
    auto* bar = new TZuzAdirAdo(this);
    bar->SetAutoSize(false);
    bar->SetShowRightHandle(false);
    bar->SetShowCaption(true);
    bar->SetCaptionPosition(TCaptionPosition::cpBottom);
    bar->SetCaptionAlignment(plat::TAlignment::taCenter);
    bar->SetToolBarCaption("Untitled");
    AddZuzAdirAdo(bar);
    // Only the size is set; the position stays as the arrangement in AddZuzAdirAdo left it.
    bar->SetBounds(bar->Left(), bar->Top(), 120, 26);
    bar->SetParentStyler(true);
    if (!ComponentState().csLoading && !ComponentState().csDesigning)
        bar->MarkPropertiesLoaded();
    return bar;
}

// Returns the new list index, or -1 for null, for a toolbar already listed and during a hand-over
// to or from the copy.
int TDizPage::AddZuzAdirAdo(TDizCustomToolBar* ToolBar)
{
    if (!ToolBar || FCloning || FZuzAdirAdos->IndexOf(ToolBar) >= 0)
        return -1;
    const bool loading = ComponentState().csLoading || ComponentState().csDesigning;
    // Also while loading: our forms are built in code and read no stored look, so a group
    // added then would keep the docked toolbar's handle and no caption.
    if (!ComponentState().csDesigning) {
        ToolBar->SetShowRightHandle(false);
        ToolBar->SetShowCaption(true);
        ToolBar->SetCaptionPosition(TCaptionPosition::cpBottom);
        ToolBar->SetCaptionAlignment(plat::TAlignment::taCenter);
    }
    // Listed before its parent changes: the notice sent by SetParent then finds the toolbar and
    // does not add it again.
    const int index = FZuzAdirAdos->Add(ToolBar);
    if (ToolBar->Parent() != this)
        ToolBar->SetParent(this);
    // A toolbar that brings its own styler keeps it.
    if (!loading && !ToolBar->ToolBarStyler())
        ToolBar->SetParentStyler(true);
    ArrangeToolBars();
    if (!loading) {
        ToolBar->MarkPropertiesLoaded();
        ToolBar->HookRibbonButtonEvents();
        // Buttons it brings were measured off the page: they take their heights from it now.
        ToolBar->SizeSteps().RetakeButtonHeights();
    }
    return index;
}

void TDizPage::InsertZuzAdirAdo(int Index, TDizCustomToolBar* ToolBar)
{
    if (!ToolBar || FCloning || FZuzAdirAdos->IndexOf(ToolBar) >= 0)
        return;
    // The index is clamped: with three toolbars 9 appends and -1 puts it first. Listing must
    // precede SetParent, or ControlChange would append the toolbar at the end and the wanted place
    // would be lost.
    FZuzAdirAdos->Insert(std::clamp(Index, 0, FZuzAdirAdos->Count()), ToolBar);
    if (ToolBar->Parent() != this)
        ToolBar->SetParent(this);
    ArrangeToolBars();
}

void TDizPage::MoveZuzAdirAdo(int CurIndex, int NewIndex)
{
    const int count = FZuzAdirAdos->Count();
    // Unlike InsertZuzAdirAdo, an index out of range is ignored here and not clamped.
    if (FCloning || CurIndex < 0 || CurIndex >= count || NewIndex < 0 || NewIndex >= count)
        return;
    FZuzAdirAdos->Move(CurIndex, NewIndex);
    ArrangeToolBars();
}

void TDizPage::RemoveZuzAdirAdo(TDizCustomToolBar* ToolBar)
{
    const int index = FZuzAdirAdos->IndexOf(ToolBar);
    if (FCloning || index < 0)
        return;
    // The entry goes first, so the removal notice from SetParent finds nothing more to delete. A
    // toolbar being destroyed is not reparented, as it leaves its parent by itself.
    FZuzAdirAdos->Delete(index);
    if (ToolBar->Parent() == this && !ToolBar->ComponentState().csDestroying)
        ToolBar->SetParent(nullptr);
}

TDizCustomToolBar* TDizPage::ZuzAdirAdos(int Index) const
{
    return Index >= 0 && Index < FZuzAdirAdos->Count() ? FZuzAdirAdos->GetItemsEx(Index) : nullptr;
}

void TDizPage::BeginUpdate()
{
    // Calls on a hidden page are not counted, here or in EndUpdate, so a pair belongs within one
    // visible period.
    if (Visible())
        ++FUpdateCount;
}

void TDizPage::EndUpdate()
{
    if (!Visible() || FUpdateCount == 0)
        return;
    // Only the outermost pair arranges: after two BeginUpdate calls the first EndUpdate leaves the
    // count at 1, the second brings it to 0 and lays out once.
    if (--FUpdateCount == 0)
        ArrangeToolBars();
}

void TDizPage::InvalidateToolBars()
{
    if (!Visible())
        return;
    for (int i = 0; i < FZuzAdirAdos->Count(); ++i)
        FZuzAdirAdos->GetItemsEx(i)->Invalidate();
}

// Has no visibility test, unlike InvalidateToolBars: pages that are not showing must have the new
// tones when they are opened.
void TDizPage::ApplyColorTonesToToolBars()
{
    for (int i = 0; i < FZuzAdirAdos->Count(); ++i)
        FZuzAdirAdos->GetItemsEx(i)->ApplyColorTones();
}

void TDizPage::SetToolBarGlowButtonsTransparent()
{
    for (int i = 0; i < FZuzAdirAdos->Count(); ++i)
        FZuzAdirAdos->GetItemsEx(i)->SetGlowButtonsTransparent();
}

int TDizPage::GetVisibleToolBarCount() const
{
    int n = 0;
    for (int i = 0; i < FZuzAdirAdos->Count(); ++i)
        n += FZuzAdirAdos->GetItemsEx(i)->Visible() ? 1 : 0;
    return n;
}

TDizCustomToolBar* TDizPage::GetFirstToolBar(bool VisibleOnly) const
{
    for (int i = 0; i < FZuzAdirAdos->Count(); ++i) {
        TDizCustomToolBar* bar = FZuzAdirAdos->GetItemsEx(i);
        if (!VisibleOnly || bar->Visible())
            return bar;
    }
    return nullptr;
}

void TDizPage::InvalidatePagerTabs()
{
    if (!FZuzAdirAdoPager)
        return;
    // The order matters: widths are measured anew, then squeezed into the row, and the scroll is
    // worked out from the fitted widths.
    FZuzAdirAdoPager->ResetTabSizes();
    FZuzAdirAdoPager->FitTabs();
    FZuzAdirAdoPager->ResetTabScroll();
    FZuzAdirAdoPager->Invalidate();
}

void TDizPage::SetCaption(const std::string& Value)
{
    if (Value == FCaption)
        return;
    FCaption = Value;
    InvalidatePagerTabs();
    Invalidate();
}

void TDizPage::SetWideCaption(const std::string& Value)
{
    if (Value == FWideCaption)
        return;
    FWideCaption = Value;
    InvalidatePagerTabs();
    Invalidate();
}

void TDizPage::SetTabVisible(bool Value)
{
    if (Value == FTabVisible)
        return;
    FTabVisible = Value;
    if (!Value)
        HideCompactWindowOfZuzAdirAdos();
    if (FZuzAdirAdoPager) {
        // No new measuring, as with a caption: showing or hiding a tab changes which tabs share
        // the row, not how wide their contents are.
        FZuzAdirAdoPager->FitTabs();
        FZuzAdirAdoPager->ResetTabScroll();
        FZuzAdirAdoPager->Invalidate();
        if (TDizPage* active = FZuzAdirAdoPager->ActivePage())
            active->Invalidate();
    }
    Invalidate();
}

void TDizPage::SetTabEnabled(bool Value)
{
    if (Value == FTabEnabled)
        return;
    FTabEnabled = Value;
    Invalidate();
    if (FZuzAdirAdoPager)
        FZuzAdirAdoPager->Invalidate();
}

void TDizPage::SetImageIndex(int Value)
{
    FImageIndex = Value;
    if (FZuzAdirAdoPager) {
        FZuzAdirAdoPager->ResetTabSizes();
        FZuzAdirAdoPager->Invalidate();
    }
}

void TDizPage::SetAutoPosition(bool Value)
{
    if (Value == FAutoPosition)
        return;
    FAutoPosition = Value;
    ArrangeToolBars();
}

int TDizPage::PageIndex() const
{
    return FZuzAdirAdoPager ? FZuzAdirAdoPager->IndexOfPage(this) : -1;
}

void TDizPage::SetPageIndex(int Value)
{
    if (!FZuzAdirAdoPager || Value < 0 || Value >= FZuzAdirAdoPager->DizPageCount())
        return;
    FZuzAdirAdoPager->MoveDizPage(PageIndex(), Value);
    FZuzAdirAdoPager->ResetTabPositions();
    FZuzAdirAdoPager->Invalidate();
    Invalidate();
}

void TDizPage::SetZuzAdirAdoPager(TZuzAdirAdoPager* Value)
{
    if (Value == FZuzAdirAdoPager)
        return;
    // The old pager lets go before the new one takes the page, so the page is never in two page
    // lists. With a null Value the page ends up without pager or parent.
    if (FZuzAdirAdoPager)
        FZuzAdirAdoPager->RemoveDizPage(this);
    SetParent(Value);
    if (Value)
        Value->AddDizPage(this);
}

void TDizPage::JoinedPager(TZuzAdirAdoPager* Pager)
{
    FZuzAdirAdoPager = Pager;
    if (Parent() != Pager) {
        // Lets SetParent go straight to the inherited version; the pager has already taken the
        // page, so no move is wanted.
        FUpdatingParent = true;
        SetParent(Pager);
        FUpdatingParent = false;
    }
}

void TDizPage::PagerGone()
{
    FZuzAdirAdoPager = nullptr;
    // The hint pointer is only dropped, while the timer below is freed here.
    FShortCutHint = nullptr;
    // The pager frees its components in an order the page cannot know: the page lets go first.
    if (plat::TTimer* timer = FTimer) {
        FTimer = nullptr;
        plat::Free(timer);
    }
}

int TDizPage::GetTabWidth() const
{
    if (!FZuzAdirAdoPager)
        return FTabClientWidth;
    const TZuzAdirAdoPager& p = *FZuzAdirAdoPager;
    const int group = p.TabGroupOfTab(p.IndexOfPage(this));
    // The client width excludes margins. With 40 and margins of 8 and 8 the tab is 56 wide; in a
    // group with margins of 6 and 6 and an extra margin of 3, which counts on both sides, it is 40
    // + 12 + 6 = 58.
    if (group < 0)
        return FTabClientWidth + p.CurrentTabLeftMargin() + p.CurrentTabRightMargin();
    return FTabClientWidth + p.CurrentGroupTabLeftMargin() + p.CurrentGroupTabRightMargin()
        + 2 * p.TabGroups().Items(group)->FTabCurrentExtraXMargin;
}

bool TDizPage::IsInTabGroup() const
{
    return FZuzAdirAdoPager && FZuzAdirAdoPager->PageInTabGroup(this);
}

int TDizPage::GetBorderMargin() const
{
    return FZuzAdirAdoPager ? FZuzAdirAdoPager->GetBorderMargin() : 0;
}

void TDizPage::StartGlow(TGlowState State, int TimeInc, bool Animate)
{
    // State and step are stored before the timer test, so a call during a running glow turns it
    // round without a second timer. An interval of zero or less means no animation.
    FGlowState = State;
    FTimeInc = TimeInc;
    if (!Animate || FTimer || !FZuzAdirAdoPager || GlowTimerInterval() <= 0)
        return;
    FTimer = new plat::TTimer(FZuzAdirAdoPager);
    FTimer->SetInterval(static_cast<unsigned>(GlowTimerInterval()));
    FTimer->SetOnTimer([this](plat::TObject*) { GlowTimerTick(); });
    FTimer->SetEnabled(true);
}

namespace {

// The tick that ends the animation runs inside the timer: the timer is freed after it.
void FreeAfterTick(plat::TTimer*& Timer, const plat::TComponent& Holder)
{
    if (!Timer)
        return;
    plat::TTimer* timer = Timer;
    // The caller's pointer is cleared at once, so StartGlow can make a new timer before the queued
    // call has run.
    Timer = nullptr;
    timer->SetEnabled(false);
    // The holder owns the timer. If it is destroyed before the queue runs, the timer went with it,
    // and the token stops a second free.
    plat::TThread::Queue([token = Holder.AliveToken(), timer] {
        if (token.Alive())
            plat::Free(timer);
    });
}

} // namespace

void TDizPage::GlowTimerTick()
{
    TZuzAdirAdoPager* pager = FZuzAdirAdoPager;
    if (FGlowState == TGlowState::gsPush) {
        FStepPush += FTimeInc;
        // The end lies beyond 100, not at it: from 0 in steps of 20 the sixth tick reaches 120 and
        // finishes.
        if ((FTimeInc > 0 && FStepPush > 100) || (FTimeInc < 0 && FStepPush < 0)) {
            if (pager)
                FreeAfterTick(FTimer, *pager);
            FGlowState = TGlowState::gsNone;
            FStepPush = 0;
        } else if (pager) {
            pager->InvalidateTab(-1);
        }
        return;
    }
    if (FGlowState != TGlowState::gsHover)
        return;
    FStepHover += FTimeInc;
    const bool rose = FTimeInc > 0 && FStepHover > 100;
    const bool fell = FTimeInc < 0 && FStepHover < 0;
    if (!rose && !fell) {
        if (pager)
            pager->InvalidateTab(-1);
        return;
    }
    // The timer is not stopped at full glow. Each further tick passes 100 again and comes back
    // here, which is how the page notices that the mouse has left the tab.
    if (rose && pager) {
        FStepHover = 120;
        const plat::TPoint p = CursorInPager ? CursorInPager() : pager->ScreenToClient(plat::GetCursorPos());
        const plat::TRect r = pager->GetTabRect(PageIndex());
        if (!r.Contains(p.X, p.Y)) {
            // From 120 the glow now falls by 20 a tick and drops below 0 on the seventh, where the
            // timer is let go. The return keeps the step at 120 as the starting point.
            FTimeInc = -20;
            pager->SetHotPageIndex(-1);
            return;
        }
    } else if (fell && pager) {
        FreeAfterTick(FTimer, *pager);
        FGlowState = TGlowState::gsNone;
        pager->InvalidateTab(-1);
    }
    FStepPush = 0;
    // Parks the step 20 outside the 0 to 100 range, whatever size the last step had.
    FStepHover = FStepHover > 100 ? 120 : (FStepHover < 0 ? -20 : FStepHover);
}

TDizPage* TDizPage::CreateClone(plat::TControl* Window)
{
    if (!Window || !FZuzAdirAdoPager)
        return nullptr;
    // Must come before the next lines: FreeClone restores FAutoPosition, which is then saved
    // afresh. Otherwise the value saved would be the false set for the old copy.
    if (FSelfClone)
        FreeClone();
    FOldAutoPosition = FAutoPosition;
    FAutoPosition = false;
    auto* clone = new TDizPage(Window);
    clone->FIsClone = true;
    // The copy has no pager yet, so SetParent takes its plain path and leaves the page list alone.
    clone->SetParent(Window);
    FSelfClone = clone;
    clone->FSelfClone = this;
    clone->FZuzAdirAdoPager = FZuzAdirAdoPager;
    clone->FAutoPosition = false;
    clone->FCaption = FCaption;
    clone->FWideCaption = FWideCaption;
    clone->SetFont(*Font());
    clone->ShowHint = ShowHint;
    clone->FOfficeHint->Assign(FOfficeHint.get());
    TZuzAdirAdoPager& p = *FZuzAdirAdoPager;
    // What remains for the page under caption, tab row and border. With 150 expanded, a 30
    // caption, 24 tabs and a border of 2 this gives 150 - 30 - 24 - 2 - 1 = 93.
    int height = p.ExpandedHeight();
    if (p.Caption().Visible())
        height -= p.Caption().Height();
    height -= p.TabSettings().Height() + GetBorderMargin() + 1;
    clone->SetBounds(0, 0, Width(), height);
    // Both pages are marked, because each SetParent below notifies the one losing the toolbar and
    // the one gaining it. This page's list stays filled and later tells FreeClone what to take
    // back.
    clone->FCloning = true;
    FCloning = true;
    clone->FZuzAdirAdos->AssignList(*FZuzAdirAdos);
    for (int i = 0; i < FZuzAdirAdos->Count(); ++i)
        FZuzAdirAdos->GetItemsEx(i)->SetParent(clone);
    FCloning = false;
    clone->FCloning = false;
    clone->FAutoPosition = true;
    clone->ArrangeToolBars();
    return clone;
}

void TDizPage::FreeClone()
{
    TDizPage* clone = FSelfClone;
    if (!clone)
        return;
    // The toolbars leave the copy: key tips it showed on them go first.
    if (clone->FToolBarShortCutShowing)
        clone->HideToolBarShortCutHints();
    clone->FCloning = true;
    FCloning = true;
    // The toolbars must be back before the copy is freed, since a control takes its remaining
    // children with it. The page's own list is walked, so toolbars that left the copy meanwhile
    // are not fetched.
    for (int i = 0; i < FZuzAdirAdos->Count(); ++i)
        FZuzAdirAdos->GetItemsEx(i)->SetParent(this);
    FCloning = false;
    // The links are cut on both sides before the copy is freed, so its destructor finds neither
    // page nor pager.
    FSelfClone = nullptr;
    clone->FSelfClone = nullptr;
    clone->FZuzAdirAdoPager = nullptr;
    plat::Free(clone);
    // Restored before the layout below, so that it runs with the page's own setting and not with
    // the one in force during the copy's life.
    FAutoPosition = FOldAutoPosition;
    // What a width change of one pixel and back did: the toolbars are laid out again.
    ArrangeToolBars();
}
