#include "ui/ribbon/toolbar/CustomToolBar.h"
#include "ui/ribbon/dock/DockPanel.h"
#include "ui/ribbon/dock/FloatingWindow.h"
#include "ui/ribbon/dock/ToolBarDocking.h"
#include "ui/ribbon/pager/CompactWindow.h"
#include "ui/ribbon/pager/RibbonPage.h"
#include "ui/ribbon/pager/ToolBarCompactMode.h"
#include "ui/ribbon/pager/ToolBarKeyTips.h"
#include "ui/ribbon/toolbar/ToolBarContainer.h"
#include "ui/ribbon/toolbar/ToolBarPainting.h"
#include "ui/ribbon/unit/ToolBarCalls.h"

#include "ui/menus_styles/ToolBarStyler.h"
#include "ui/ribbon/dropdown/ControlSelectorPanel.h"
#include "ui/ribbon/menubar/ToolBarMenuBar.h"
#include "ui/ribbon/toolbar/ToolBarButton.h"
#include "ui/ribbon/toolbar/ToolBarSeparator.h"
#include "ui/support/ToolBarMetrics.h"

#include "platform/classes/ScopedRestore.h"

#include <algorithm>
#include <cmath>

TDizCustomToolBar::TDizCustomToolBar(plat::TComponent* AOwner)
    : plat::TCustomControl(AOwner)
    , FZADControls(new TDbgList<plat::TControl>)
    , FRUControls(new TDbgList<plat::TControl>)
    , FLUHidedControls(new TDbgList<plat::TControl>)
    , FCaptionFont(new plat::TFont)
    , FOfficeHint(new TDizHintInfo)
    , FSeqControlList(new TDbgList<plat::TControl>)
{
    SetControlStyle((ControlStyle() | plat::csAcceptsControls) & ~plat::TControlStyle(plat::csOpaque));
    SetHeight(26);
    Constraints().SetMinWidth(FMinLength);
    FFloating.FOwner = AOwner;
    FPersistence.Settings.reset(new TPersistence(this));
    FPersistence.Settings->SetSection("UnDockedZuzAdirAdos");
    FInternalToolBarStyler = new TCustomZuzAdirAdoStyler(this);
    FInternalToolBarStyler->SetName("InternalStyler");
    FCurrentToolBarStyler = FInternalToolBarStyler;
    FInternalToolBarStyler->AddControl(this);
    SetShowPopupIndicator(true);
    SetShowOptionIndicator(true);
    FCaptionHeight = toolbarhost::DefaultToolBarCaptionHeight();
    FSizeAtDock = Height();
    FMaxLength = Constraints().MinWidth();
    Constraints().SetMaxWidth(Constraints().MinWidth());
    ShowHint = true;
    FMenuLoop.FMenuItemTimer.reset(new plat::TTimer(nullptr));
    FMenuLoop.FMenuItemTimer->SetInterval(1);
    FMenuLoop.FMenuItemTimer->SetEnabled(false);
    FMenuBar = std::make_unique<TToolBarMenuBar>(*this);
    FMenuLoop.FMenuItemTimer->SetOnTimer([this](plat::TObject*) { FMenuBar->MenuItemTimerTick(); });
    FCompactState.FICompactPicture.reset(new TDizGPPicture);
    FCompactState.FICompactPicture->OnChange
        = [this](plat::TObject*) { TToolBarCompactMode::CompactPictureChanged(*this); };
    FCompactState.FCompactMinWidth = static_cast<int>(std::nearbyint(45.0f * RibbonDPIScale()));
}

TDizCustomToolBar::~TDizCustomToolBar()
{
    MarkDestroying();
    // Its buttons outlive it (the form owns them): their key tips must not stay on the screen.
    if (IsColumnHost())
        TToolBarKeyTips::HideKeyTips(*this);
    if (FCompactState.FCompactWindow && FCompactState.FSelfClone)
        TToolBarKeyTips::HideKeyTips(*FCompactState.FSelfClone);
    FMenuBar->ToolBarGoing();
    if (FPersistence.Settings->Enabled() && !ComponentState().csDesigning)
        SavePosition();
    if (FFloating.FDragging)
        TToolBarDocking::StopDrag(*this);
    // The panel's rows forget the toolbar before it goes.
    TToolBarDocking::LeaveDock(*this);
    FFloating.FFormHook.reset();
    TToolBarDocking::DropFloatingWindow(*this);
    if (FToolBarStyler && FToolBarStyler != FInternalToolBarStyler)
        FToolBarStyler->RemoveControl(this);
    // The compact window goes with its clone; the group's controls there stay alive, unlinked.
    plat::Free(FCompactState.FCompactWindow);
    FCompactState.FCompactWindow = nullptr;
    FCompactState.FSelfClone = nullptr;
    // The option window goes first: the controls waiting in it are released with the others.
    plat::Free(FDropDown.FOptionWindow);
    FDropDown.FOptionWindow = nullptr;
    FDropDown.FOptionWindowPanel = nullptr;
    ReleaseControls();
    plat::Free(FInternalToolBarStyler);
    FInternalToolBarStyler = nullptr;
    FCurrentToolBarStyler = nullptr;
    FToolBarStyler = nullptr;
    FZADControls.reset();
}

void TDizCustomToolBar::ReleaseControls()
{
    // Children outlive a freed control here; none may keep pointing at this toolbar.
    const auto release = [this](plat::TControl* c) {
        if (auto* t = dynamic_cast<TDizCustomToolBarControl*>(c); t && t->ZuzAdirAdo() == this)
            t->LinkZuzAdirAdo(nullptr);
        if (auto* k = dynamic_cast<TZuzAdirAdoContainer*>(c); k && k->ZuzAdirAdo() == this)
            k->SetZuzAdirAdo(nullptr);
    };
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

void TDizCustomToolBar::Loaded()
{
    plat::TCustomControl::Loaded();
    BuildControlList();
    ArrangeControls(true);
    UpdateOverflow();
    FillSequenceList(*FSeqControlList, true);
    if (FPersistence.Settings->Enabled() && !ComponentState().csDesigning)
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
    if (toolbarhost::IsPagerPage(Parent()))
        SetParentStyler(FParentStyler);
    // A group built in code inside its form's loading bracket got its buttons then, unhooked:
    // without the hook their keys (a key tip's letters, the arrows, Escape) would do nothing.
    if (IsPageHost() && !ComponentState().csDesigning)
        HookRibbonButtonEvents();
    TToolBarKeyTips::UpdateButtonRows(*this);
    // The page fitted its groups when it was loaded, before this one could take a step: it fits
    // them again, so that the first layout is the one any later resize comes back to.
    if (auto* page = dynamic_cast<TDizPage*>(Parent()); page && !page->ComponentState().csLoading)
        page->FitLoadedToolBars();
}

void TDizCustomToolBar::Notification(plat::TComponent* AComponent, plat::TOperation Operation)
{
    plat::TCustomControl::Notification(AComponent, Operation);
    if (Operation != plat::TOperation::opRemove || !AComponent)
        return;
    if (ComponentState().csDestroying) {
        if (AComponent == FToolBarStyler) {
            FToolBarStyler = nullptr;
            FCurrentToolBarStyler = FInternalToolBarStyler;
        }
        return;
    }
    if (AComponent == FImages) {
        // The class library tells every component of the form; here the toolbar tells its
        // controls, whose image indexes point into the list.
        ForEachToolBarControl([AComponent](TDizCustomToolBarControl& c) { c.ComponentGoing(AComponent); });
        SetImages(nullptr);
        Invalidate();
    }
    if (AComponent == FDisabledImages) {
        FDisabledImages = nullptr;
        Invalidate();
    }
    if (AComponent == FMenu)
        SetMenu(nullptr);
    if (AComponent == FToolBarStyler) {
        // The styler is half destroyed: it is not asked to unregister.
        FToolBarStyler = nullptr;
        SetToolBarStyler(nullptr);
    }
    if (AComponent == FOptionMenu)
        FOptionMenu = nullptr;
    if (AComponent == FDropDown.FOptionWindow || AComponent == FDropDown.FOptionWindowPanel)
        FDropDown.FOptionWindowPanel = nullptr;
    if (AComponent == FDropDown.FOptionWindow)
        FDropDown.FOptionWindow = nullptr;
    if (auto* control = dynamic_cast<plat::TControl*>(AComponent))
        RemoveControlFromList(control);
    if (AComponent == FMenuLoop.FMergedMenu)
        FMenuBar->UnmergeMenu(FMenuLoop.FMergedMenu);
    CustomizerNotification(AComponent, Operation);
}

void TDizCustomToolBar::SetParent(plat::TControl* AParent)
{
    if (!ComponentState().csLoading)
        HideOptionWindow();
    if (AParent == Parent())
        return;
    plat::TScopedRestore<bool> changing(FChangingParent, true);
    FOldState = FToolBarState;
    // The pointer capture of a drag stays with the toolbar through the move (forms layer).
    plat::TControl* old = Parent();
    plat::TCustomControl::SetParent(AParent);
    if (TToolBarDocking::DockingParent(*this, AParent)) {
        if (auto* panel = dynamic_cast<TDizDockPanel*>(AParent))
            TToolBarDocking::EnterDockPanel(*this, panel, old);
        else
            TToolBarDocking::EnterFloatingWindow(*this);
        return;
    }
    PlaceOnParent(AParent);
}

void TDizCustomToolBar::PlaceOnParent(plat::TControl* AParent)
{
    if (!toolbarhost::IsPagerPage(AParent))
        FParentStyler = false;
    FToolBarState = TToolBarState::tsFixed;
    TToolBarDocking::LeaveDock(*this);
    ArrangeControls(true);
}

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

int TDizCustomToolBar::CalcSizeAtDock(bool ForFloat) const
{
    int size = 0;
    const bool floating = ForFloat || FToolBarState == TToolBarState::tsFloating;
    for (int i = 0; i < FZADControls->Count(); ++i) {
        const plat::TControl* c = (*FZADControls)[i];
        if (dynamic_cast<const TZuzAdirAdoSeparator*>(c))
            continue;
        const auto* button = dynamic_cast<const TDizCustomToolBarButton*>(c);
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
    if (!Visible())
        return;
    ArrangeControls(true);
    if (FToolBarState == TToolBarState::tsDocked && FCurrentDock)
        FCurrentDock->Rows().UpdateRows();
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

void TDizCustomToolBar::SetAllowFloating(bool Value)
{
    if (!Value && FToolBarState == TToolBarState::tsFloating)
        return;
    FAllowFloating = Value;
}

void TDizCustomToolBar::SetLocked(bool Value)
{
    if (Value && FToolBarState == TToolBarState::tsFloating)
        return;
    FLocked = Value;
}

void TDizCustomToolBar::SetAutoPositionControls(bool Value)
{
    if (Value == FAutoPositionControls)
        return;
    if (!Value && (FToolBarState != TToolBarState::tsFixed || toolbarhost::IsDockPanel(Parent())))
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
    if (FToolBarState != TToolBarState::tsDocked || !FCurrentDock)
        return;
    if (Value) {
        SetParentStyler(true);
        FCurrentDock->ToolBarFullSizeChanged(this);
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
    if (!Value && !ComponentState().csLoading && FAutoRUL)
        FRUControls->AssignList(*FZADControls);
}

void TDizCustomToolBar::SetDisabledImages(plat::TCustomImageList* Value)
{
    if (Value == FDisabledImages)
        return;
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
