/*
 * Builds, loads, re-parents and tears down the toolbar, and holds its property setters. Docking,
 * the drop-down, the menu bar, key tips and compact mode are parts the toolbar owns and calls;
 * they reach back through the site interfaces, whose small methods end the code. A change of
 * parent decides between docked, floating and fixed, and then the controls are arranged. Setters
 * that alter only the look repaint, while those that alter the space needed arrange the controls
 * again. The control lists hold plain pointers, so removal notices and the destructor must clear
 * them.
 */
#include "ui/ribbon/toolbar/CustomToolBar.h"
#include "ui/ribbon/toolbar/ToolBarContainer.h"
#include "ui/ribbon/toolbar/ToolBarPainting.h"
#include "ui/ribbon/unit/StylerLink.h"
#include "ui/ribbon/unit/ToolBarCalls.h"

#include "ui/menus_styles/ToolBarStyler.h"
#include "ui/ribbon/toolbar/ToolBarButton.h"
#include "ui/ribbon/toolbar/ToolBarSeparator.h"
#include "ui/support/ToolBarMetrics.h"

#include "platform/classes/ScopedRestore.h"

#include <algorithm>
#include <cmath>
#include <utility>

// The compact mode, size steps, painting and hover glow come from their member initializers and
// docking from the list below, but the drop-down, menu bar and key tips are null until the body
// makes them. Code that can run earlier has to test for that, as Notification does for the first
// two.
TDizCustomToolBar::TDizCustomToolBar(plat::TComponent* AOwner)
    : plat::TCustomControl(AOwner)
    , FZADControls(new TDbgList<plat::TControl>)
    , FRUControls(new TDbgList<plat::TControl>)
    , FLUHidedControls(new TDbgList<plat::TControl>)
    , FCaptionFont(new plat::TFont)
    , FOfficeHint(new TDizHintInfo)
    , FSeqControlList(new TDbgList<plat::TControl>)
    , FDocking(toolbarparts::MakeDocking(*this, *this))
{
    FDropDown = toolbarparts::MakeDropDown(*this, *this);
    FMenuBar = toolbarparts::MakeMenuBar(*this);
    FKeyTips = toolbarparts::MakeKeyTips(*this);
    SetControlStyle((ControlStyle() | plat::csAcceptsControls) & ~plat::TControlStyle(plat::csOpaque));
    SetHeight(26);
    Constraints().SetMinWidth(FMinLength);
    TStylerLink(*this, FToolBarStyler, FCurrentToolBarStyler, FInternalToolBarStyler).OpenInternal();
    SetShowPopupIndicator(true);
    SetShowOptionIndicator(true);
    // nearbyint rounds halves to even under the default rounding mode.
    FCaptionHeight = static_cast<int>(std::nearbyint(16.0f * RibbonDPIScale()));
    FSizeAtDock = Height();
    // Minimum and maximum width both start at 60, so at that width GetGrowableLength and
    // GetShrinkableLength answer 0 until a constraint is changed.
    FMaxLength = Constraints().MinWidth();
    Constraints().SetMaxWidth(Constraints().MinWidth());
    ShowHint = true;
}

TDizCustomToolBar::~TDizCustomToolBar()
{
    MarkDestroying();
    // Its buttons outlive it (the form owns them): their key tips must not stay on the screen.
    if (Host().Policy().SteersKeyTips)
        FKeyTips->HideKeyTips();
    if (FCompactMode->CompactWindow() && FCompactMode->SelfClone())
        FCompactMode->SelfClone()->KeyTips().HideKeyTips();
    FMenuBar->ToolBarGoing();
    // The position is saved before the docking part is told the toolbar is going, while its
    // docking state is still in place; at design time nothing is written.
    if (Persistence().Enabled() && !ComponentState().csDesigning)
        SavePosition();
    FDocking->ToolBarGoing();
    TStylerLink(*this, FToolBarStyler, FCurrentToolBarStyler, FInternalToolBarStyler).Leave();
    // The compact window goes with its clone; the group's controls there stay alive, unlinked.
    FCompactMode->ToolBarGoing();
    // The option window goes first: the controls waiting in it are released with the others.
    FDropDown->FreeWindow();
    ReleaseControls();
    // Second half of the styler teardown: Leave ran while the controls still hung on the toolbar,
    // Close waits until ReleaseControls has cut their links.
    TStylerLink(*this, FToolBarStyler, FCurrentToolBarStyler, FInternalToolBarStyler).Close();
    // With the list gone, GetToolBarControlCount answers 0 for anything that still asks during the
    // rest of the destruction.
    FZADControls.reset();
}

void TDizCustomToolBar::ReleaseControls()
{
    // Children outlive a freed control here; none may keep pointing at this toolbar.
    const auto release = [this](plat::TControl* c) {
        // The comparison with this spares a control that has meanwhile been linked to another
        // toolbar.
        if (auto* t = dynamic_cast<TDizCustomToolBarControl*>(c); t && t->ZuzAdirAdo() == this)
            t->LinkZuzAdirAdo(nullptr);
        if (auto* k = dynamic_cast<TZuzAdirAdoContainer*>(c); k && k->ZuzAdirAdo() == this)
            k->SetZuzAdirAdo(nullptr);
    };
    // The lists overlap each other and the children, so a control may come up more than once; the
    // link test makes the repeat harmless. Walking the children alone would miss controls parked
    // in another window.
    for (const auto* list :
        { FZADControls.get(), FRUControls.get(), FLUHidedControls.get(), FSeqControlList.get() })
        for (int i = 0; i < list->Count(); ++i)
            release((*list)[i]);
    for (int i = 0; i < ControlCount(); ++i)
        release(Controls(i));
    FLUHidedControls->Clear();
    FRUControls->Clear();
    FSeqControlList->Clear();
    FZADControls->Clear();
}

std::string TDizCustomToolBar::Version() const
{
    return VersionText(GetVersionNr());
}

// The order matters: the list must exist before it can be arranged, the overflow pass hides what
// does not fit, and only then is the sequence list filled with the visible controls. A stored
// position is applied to a toolbar already laid out.
void TDizCustomToolBar::Loaded()
{
    plat::TCustomControl::Loaded();
    BuildControlList();
    ArrangeControls(true);
    UpdateOverflow();
    FillSequenceList(*FSeqControlList, true);
    if (Persistence().Enabled() && !ComponentState().csDesigning)
        LoadPosition();
    if (FMenu) {
        ForEachToolBarControl([](TDizCustomToolBarControl& c) {
            if (dynamic_cast<TZuzAdirAdoMenuButton*>(&c))
                c.AdjustSize();
        });
        NoteToolBarCall(this, TToolBarCall::UpdateMenu);
        FMenuBar->UpdateMenu();
    }
    CustomizerToolBarLoaded();
    UpdateGlowButtonAppearances();
    FPropertiesLoaded = true;
    // Passing the flag its own value is deliberate: true resolves the styler again now that the
    // pager is known, false changes nothing.
    if (Host().OnPager())
        SetParentStyler(FParentStyler);
    // A group built in code inside its form's loading bracket got its buttons then, unhooked:
    // without the hook their keys (a key tip's letters, the arrows, Escape) would do nothing.
    if (Host().Policy().HooksRibbonButtons && !ComponentState().csDesigning)
        HookRibbonButtonEvents();
    FKeyTips->UpdateButtonRows();
    // The page fitted its groups when it was loaded, before this one could take a step: it fits
    // them again, so that the first layout is the one any later resize comes back to.
    Host().RefitAfterLoad(*this);
}

// Drops each pointer to a component that is being removed. One component may match several
// branches, so they are separate tests rather than a chain.
void TDizCustomToolBar::Notification(plat::TComponent* AComponent, plat::TOperation Operation)
{
    plat::TCustomControl::Notification(AComponent, Operation);
    if (Operation != plat::TOperation::opRemove || !AComponent)
        return;
    TStylerLink styler(*this, FToolBarStyler, FCurrentToolBarStyler, FInternalToolBarStyler);
    // During destruction only the styler links are dropped; the branches below would rearrange
    // controls and call parts that are being taken down.
    if (ComponentState().csDestroying) {
        styler.Forget(AComponent);
        return;
    }
    if (AComponent == FImages) {
        // The class library tells every component of the form; here the toolbar tells its
        // controls, whose image indexes point into the list.
        ForEachToolBarControl([AComponent](TDizCustomToolBarControl& c) { c.ComponentGoing(AComponent); });
        SetImages(nullptr);
        Invalidate();
    }
    // Clears the field directly: SetDisabledImages would first withdraw the notification from the
    // list that is going, and would resize the buttons.
    if (AComponent == FDisabledImages) {
        FDisabledImages = nullptr;
        Invalidate();
    }
    if (AComponent == FMenu)
        SetMenu(nullptr);
    // When Forget reports that a link was lost, setting a null styler makes the toolbar resolve
    // which styler it paints with.
    if (styler.Forget(AComponent))
        SetToolBarStyler(nullptr);
    if (AComponent == FOptionMenu)
        FOptionMenu = nullptr;
    if (FDropDown)
        FDropDown->ComponentGone(AComponent);
    // Without this the lists would keep a dangling pointer to the removed control.
    if (auto* control = dynamic_cast<plat::TControl*>(AComponent))
        RemoveControlFromList(control);
    if (plat::TMainMenu* merged = FMenuBar ? FMenuBar->MergedMenu() : nullptr; merged && AComponent == merged)
        FMenuBar->UnmergeMenu(merged);
    CustomizerNotification(AComponent, Operation);
}

void TDizCustomToolBar::SetParent(plat::TControl* AParent)
{
    // Runs before the test for an unchanged parent, so setting the same parent again still closes
    // the option window.
    if (!ComponentState().csLoading)
        HideOptionWindow();
    if (AParent == Parent())
        return;
    plat::TScopedRestore<bool> changing(FChangingParent, true);
    // Kept from before the move, since the docking part needs to know which state the toolbar is
    // leaving.
    const TToolBarState oldState = FToolBarState;
    // The pointer capture of a drag stays with the toolbar through the move (forms layer).
    plat::TControl* old = Parent();
    plat::TCustomControl::SetParent(AParent);
    // The link still holds the host found for the old parent; the placement below must ask the new
    // one.
    FHostLink.Reset();
    // True means the docking part has placed the toolbar itself; any other parent leads to the
    // fixed state.
    if (FDocking->EnterParent(AParent, old, oldState))
        return;
    PlaceOnParent(AParent);
}

void TDizCustomToolBar::PlaceOnParent(plat::TControl* AParent)
{
    // Away from a pager a fixed toolbar has no parent to take a styler from.
    if (!ToolBarHostOf(AParent).OnPager())
        FParentStyler = false;
    // Set before arranging, because the layout depends on the state.
    FToolBarState = TToolBarState::tsFixed;
    FDocking->LeaveDock();
    ArrangeControls(true);
}

void TDizCustomToolBar::Click()
{
    // A press on the grip, the right handle or the floating caption's elements clicks nothing.
    if (FDocking->TakeSuppressedClick())
        return;
    plat::TCustomControl::Click();
}

// Answers null for any kind but a button or a separator, so the caller has to check.
plat::TControl* TDizCustomToolBar::CreateToolBarItem(TZADItemClass Kind)
{
    plat::TControl* item = nullptr;
    if (Kind == TZADItemClass::icButton)
        item = new TZuzAdirAdoButton(this);
    else if (Kind == TZADItemClass::icSeparator)
        item = new TZuzAdirAdoSeparator(this);
    if (item)
        item->SetParent(this);
    return item;
}

// Takes the largest control across the toolbar, leaves out separators and adds 4: a tallest
// control of 30 gives 34, one of 20 gives 24 and is raised to 26.
int TDizCustomToolBar::CalcSizeAtDock(bool ForFloat) const
{
    int size = 0;
    // ForFloat lets a caller measure the floating size while the toolbar is still docked.
    const bool floating = ForFloat || FToolBarState == TToolBarState::tsFloating;
    for (int i = 0; i < FZADControls->Count(); ++i) {
        const plat::TControl* c = (*FZADControls)[i];
        if (dynamic_cast<const TZuzAdirAdoSeparator*>(c))
            continue;
        const auto* button = dynamic_cast<const TDizCustomToolBarButton*>(c);
        // A vertical toolbar lies flat once it floats, so a rotatable button is measured by its
        // width: one 22 wide and 60 high counts as 22.
        if (floating && !Horizontal())
            size = std::max(
                size, button ? (button->CanRotate() ? button->Width() : button->Height()) : c->Height());
        else
            size = std::max(size, floating || Horizontal() ? c->Height() : c->Width());
    }
    return std::max(size + 4, 26);
}

int TDizCustomToolBar::GetShrinkableLength() const
{
    return Horizontal() ? Width() - Constraints().MinWidth() : Height() - Constraints().MinHeight();
}

int TDizCustomToolBar::GetGrowableLength() const
{
    return Horizontal() ? Constraints().MaxWidth() - Width() : Constraints().MaxHeight() - Height();
}

void TDizCustomToolBar::SetToolBarCaption(const std::string& Value)
{
    if (Value == FCaption)
        return;
    FCaption = Value;
    Invalidate();
    SetCaption(Value);
}

void TDizCustomToolBar::SetWideCaption(const std::string& Value)
{
    if (Value == FWideCaption)
        return;
    FWideCaption = Value;
    Invalidate();
}

void TDizCustomToolBar::SetCaptionFont(const plat::TFont& Value)
{
    FCaptionFont->Assign(Value);
    Invalidate();
}

void TDizCustomToolBar::SetCaptionHeight(int Value)
{
    if (Value == FCaptionHeight)
        return;
    FCaptionHeight = Value;
    // With the caption hidden the height is only stored; SetShowCaption arranges with it later.
    if (FShowCaption) {
        ArrangeControls(false);
        Invalidate();
    }
}

void TDizCustomToolBar::SetShowCaption(bool Value)
{
    if (Value == FShowCaption)
        return;
    FShowCaption = Value;
    ArrangeControls(true);
    Invalidate();
}

void TDizCustomToolBar::SetShowRightHandle(bool Value)
{
    if (Value == FShowRightHandle)
        return;
    FShowRightHandle = Value;
    FPopupIndicatorWidth = Value ? 14 : 4;
    // An invisible toolbar keeps the new handle length without any layout.
    if (!Visible())
        return;
    ArrangeControls(true);
    // The handle changes the toolbar's length, so its neighbours in the dock rows are placed again
    // after it has been arranged.
    FDocking->UpdateDockRows();
    Invalidate();
}

void TDizCustomToolBar::SetShowPopupIndicator(bool Value)
{
    if (Value == FShowPopupIndicator)
        return;
    FShowPopupIndicator = Value;
    Invalidate();
}

void TDizCustomToolBar::SetShowOptionIndicator(bool Value)
{
    if (Value == FShowOptionIndicator)
        return;
    FShowOptionIndicator = Value;
    Invalidate();
}

void TDizCustomToolBar::SetAntiAlias(bool Repaint, TAntiAlias Value)
{
    FAntiAlias = Value;
    if (Repaint)
        Invalidate();
}

void TDizCustomToolBar::SetAutoPositionControls(bool Value)
{
    if (Value == FAutoPositionControls)
        return;
    // Switching off is silently refused unless the toolbar is fixed and its host allows loose
    // controls; the property then stays true.
    if (!Value && (FToolBarState != TToolBarState::tsFixed || Host().Policy().KeepsToolBarsArranged))
        return;
    FAutoPositionControls = Value;
    if (Value)
        ArrangeControls(true);
    else
        SetAutoSize(false);
}

void TDizCustomToolBar::SetFullSize(bool Value)
{
    if (Value == FFullSize)
        return;
    FFullSize = Value;
    // Outside a dock panel the value is only remembered.
    if (FToolBarState != TToolBarState::tsDocked || !DizDockPanel())
        return;
    if (Value) {
        SetParentStyler(true);
        FDocking->FullSizeChanged();
        // Runs once the docking part has applied the full size, so hidden controls are judged
        // against the new length before the final arranging, which leaves the size alone.
        UpdateOverflow();
        ArrangeControls(false);
    } else {
        UpdateToolBarSize();
    }
}

void TDizCustomToolBar::SetAutoArrangeButtons(bool Value)
{
    if (Value == FAutoArrangeButtons)
        return;
    FAutoArrangeButtons = Value;
    // Not while loading, since the control list gets its order only when Loaded builds it.
    if (!Value && !ComponentState().csLoading && FAutoRUL)
        FRUControls->AssignList(*FZADControls);
}

void TDizCustomToolBar::SetDisabledImages(plat::TCustomImageList* Value)
{
    if (Value == FDisabledImages)
        return;
    // The notice is moved from the old list to the new one, so that Notification can clear the
    // pointer if the list is freed first.
    if (FDisabledImages)
        RemoveFreeNotification(FDisabledImages);
    FDisabledImages = Value;
    if (Value)
        FreeNotification(Value);
    ForEachToolBarControl([](TDizCustomToolBarControl& c) { c.AdjustSize(); });
    Invalidate();
}

void TDizCustomToolBar::SetOptionMenu(plat::TPopupMenu* Value)
{
    if (Value == FOptionMenu)
        return;
    if (FOptionMenu)
        RemoveFreeNotification(FOptionMenu);
    FOptionMenu = Value;
    if (Value)
        FreeNotification(Value);
}

// ---- The option drop-down's site

void TDizCustomToolBar::HideOptionWindow()
{
    NoteToolBarCall(this, TToolBarCall::HideOptionWindow);
    FDropDown->HideOptionWindow();
}

// Answers the previous value, so a caller can put it back and nested uses do not clear each
// other's flag.
bool TDizCustomToolBar::SetInternalControlUpdation(bool Value)
{
    return std::exchange(FInternalControlUpdation, Value);
}

void TDizCustomToolBar::OptionWindowHidden()
{
    UpdateOverflow();
    Invalidate();
}

void TDizCustomToolBar::ReleasePopupIndicator()
{
    FPainting.ReleaseRightHandle();
}

// IToolBarCompactSite and IToolBarSizeStepsSite

TToolBarLayoutFlags TDizCustomToolBar::LayoutFlags() const
{
    return { FAutoPositionControls, FAutoSize, FInternalControlPositioning, FInternalControlUpdation };
}

// Writes the fields straight, without the arranging and refusals of the public setters, so a saved
// set of flags can be restored in the middle of a layout.
void TDizCustomToolBar::SetLayoutFlags(const TToolBarLayoutFlags& Flags)
{
    FAutoPositionControls = Flags.AutoPositionControls;
    FAutoSize = Flags.AutoSize;
    FInternalControlPositioning = Flags.InternalPositioning;
    FInternalControlUpdation = Flags.InternalUpdation;
}
