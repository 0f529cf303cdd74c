/*
 * Holds the shared look of a family of toolbars, pagers and other styled controls, and tells the
 * registered ones when part of it changes. A change in an appearance object or a setter ends in
 * BroadcastChange, which hands a numeric code to each registered control through SendControl.
 * FControlList keeps the order and may hold a control twice, while FControls maps each listed
 * component to its styled interface, so both must be changed together. Nothing is sent during
 * loading, destruction or an update block.
 */
#include "ui/menus_styles/ToolBarStyler.h"

#include "ui/menus_styles/DizMenuStyler.h"

#include <algorithm>
#include <vector>

using namespace plat;

TCustomZuzAdirAdoStyler::TCustomZuzAdirAdoStyler(TComponent* AOwner)
    : TComponent(AOwner)
    , FAppColor(std::make_unique<TAppColor>())
    , FBackGround(std::make_unique<TBitmap>())
    , FColor(std::make_unique<TVistaGradientBackground>())
    , FDockColor(std::make_unique<TGradientBackground>())
    , FDragGripImage(std::make_unique<TBitmap>())
    , FRightHandleImage(std::make_unique<TBitmap>())
    , FFont(std::make_unique<TFont>())
    , FControlList(std::make_unique<TDbgList<TComponent>>())
    , FButtonAppearance(std::make_unique<TButtonAppearance>())
    , FColorHot(std::make_unique<TVistaGradientBackground>())
    , FCaptionFont(std::make_unique<TFont>())
    , FContainerAppearance(std::make_unique<TContainerAppearance>())
    , FGlowButtonAppearance(std::make_unique<TGlowButtonAppearance>())
    , FPagerCaption(std::make_unique<TVistaTextBackground>())
    , FTabAppearance(std::make_unique<TTabAppearance>())
    , FPageAppearance(std::make_unique<TVistaPageBackground>())
    , FCaptionAppearance(std::make_unique<TCaptionAppearance>())
    , FGroupAppearance(std::make_unique<TGroupAppearance>())
    , FCompactGlowButtonAppearance(std::make_unique<TGlowButtonAppearance>())
    , FQATAppearance(std::make_unique<TQATAppearance>())
{
    // Owned through the component tree, and the fallback whenever no external menu styler is set,
    // so FCurrentDizMenuStyler has a target from here on.
    FInternalDizMenuStyler = new TDizMenuStyler(this);
    FInternalDizMenuStyler->SetName("InternalMenuStyler");
    FCurrentDizMenuStyler = FInternalDizMenuStyler;
    // Set before the handlers are wired below, so these two writes broadcast nothing.
    FColorHot->SetColor(clNone);
    FColorHot->SetColorTo(clNone);

    // Makes a handler that ignores its sender and broadcasts one fixed code, so a control learns
    // which group changed but not which value.
    const auto sends = [this](int Code) { return [this, Code](TObject*) { BroadcastChange(Code); }; };
    // The mirror halves and the hot gradient send their code too, so a toolbar never keeps
    // painting a colour that was changed inside them.
    FCaptionAppearance->OnChange = sends(2);
    FColor->OnChange = sends(2);
    FColor->Mirror().OnChange = sends(2);
    FColorHot->OnChange = sends(2);
    FColorHot->Mirror().OnChange = sends(2);
    FDockColor->OnChange = sends(2);
    FContainerAppearance->OnChange = sends(4);
    FGlowButtonAppearance->OnChange = sends(7);
    FCompactGlowButtonAppearance->OnChange = sends(7);
    FPagerCaption->OnChange = sends(11);
    FTabAppearance->OnChange = sends(10);
    FPageAppearance->OnChange = sends(10);
    FGroupAppearance->OnChange = sends(10);
    FQATAppearance->OnChange = sends(12);

    ApplyToolBarSystemFont(*FFont);
    FCaptionFont->SetName(IsVistaOrNewer() ? "Segoe UI" : "Tahoma");
}

TCustomZuzAdirAdoStyler::~TCustomZuzAdirAdoStyler()
{
    // Comes first, so that Quiet holds and Notification returns early while the controls are being
    // detached.
    MarkDestroying();
    if (!ComponentState().csDesigning)
        DetachControls();
    // AddControl, RemoveControl and Quiet test this pointer, so calls that still arrive after this
    // point do nothing.
    FControlList.reset();
    FControls.clear();
}

void TCustomZuzAdirAdoStyler::DetachControls()
{
    // A detached control unregisters itself, so the walk stays on the index it detached.
    int steps = FControlList->Count();
    int index = 0;
    // With a toolbar and two pagers listed, the toolbar moves index to 1, then each pager detaches
    // at index 1 until the count is 1 and the loop ends. The step limit, taken from the starting
    // count, stops the walk even if the list does not shrink.
    while (index < FControlList->Count() && steps-- > 0) {
        TComponent* component = (*FControlList)[index];
        IToolBarStyled* control = FControls.at(component);
        const bool detachable = control->StyledKind() != TStyledControlKind::scToolBar;
        // Skipped are toolbars, controls already being destroyed and controls that have since
        // moved to another styler.
        if (detachable && !component->ComponentState().csDestroying && control->ToolBarStyler() == this)
            control->SetToolBarStyler(nullptr);
        else
            ++index;
    }
}

// The list test covers the last part of destruction, when FControlList has already been released.
bool TCustomZuzAdirAdoStyler::Quiet() const
{
    return ComponentState().csDestroying || ComponentState().csLoading || !FControlList;
}

IToolBarStyled* TCustomZuzAdirAdoStyler::ControlAt(int Index) const
{
    return FControls.at((*FControlList)[Index]);
}

// Does not look for an earlier entry: a control added twice has two list entries but one map
// entry. The free notification lets Notification drop the control if it is destroyed without
// unregistering.
void TCustomZuzAdirAdoStyler::AddControl(IToolBarStyled* AControl)
{
    if (!AControl || !FControlList)
        return;
    TComponent* component = AControl->StyledComponent();
    FControlList->Add(component);
    FControls[component] = AControl;
    component->FreeNotification(this);
}

void TCustomZuzAdirAdoStyler::RemoveControl(IToolBarStyled* AControl)
{
    if (!AControl || !FControlList)
        return;
    TComponent* component = AControl->StyledComponent();
    FControlList->Remove(component);
    // The map entry must outlive the first of two list entries, because ControlAt looks up every
    // listed component with at(), which throws when the key is missing.
    if (FControlList->IndexOf(component) < 0)
        FControls.erase(component);
}

void TCustomZuzAdirAdoStyler::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (ComponentState().csDestroying || Operation != TOperation::opRemove || !AComponent)
        return;
    if (AComponent == FDizMenuStyler) {
        FDizMenuStyler = nullptr; // already on its way out: not to be touched again
        // With the link already null, this skips RemoveFreeNotification on the dying object, falls
        // back to the internal menu styler and broadcasts code 6.
        SetDizMenuStyler(nullptr);
        return;
    }
    if (!FControlList)
        return;
    // Every entry: a control registered twice must not stay behind as a dangling second entry.
    while (FControlList->Remove(AComponent) >= 0) { }
    // Erased by component address, which needs no call into the object being destroyed.
    FControls.erase(AComponent);
}

// A compact toolbar's window toolbar is told first, then the toolbar itself. The kind is what
// makes the static_cast valid, so only an IStyledToolBar may report scToolBar.
void TCustomZuzAdirAdoStyler::SendControl(IToolBarStyled* Control, int Code)
{
    if (Control->StyledKind() == TStyledControlKind::scToolBar) {
        auto* toolBar = static_cast<IStyledToolBar*>(Control);
        if (toolBar->Compact())
            if (IStyledToolBar* shown = toolBar->CompactWindowToolBar())
                shown->StylerChanged(Code);
    }
    Control->StylerChanged(Code);
}

void TCustomZuzAdirAdoStyler::BroadcastChange(int Code)
{
    if (Quiet())
        return;
    // Inside an update block the code is recorded as a bit instead of being sent, code 6 as 0x40
    // for example. Codes outside 0 to 31 have no bit in the mask and leave no trace.
    if (FUpdateCount > 0) {
        if (Code >= 0 && Code < 32)
            FDroppedCodes |= 1u << Code;
        return;
    }
    // The count is fixed before the loop, so controls that register during the broadcast are not
    // visited by it.
    const int count = FControlList->Count();
    for (int i = 0; i < count; ++i) {
        // One control's failure, a list shortened under us included, must not keep the others stale.
        try {
            SendControl(ControlAt(i), Code);
        } catch (...) {
        }
    }
}

void TCustomZuzAdirAdoStyler::EndUpdate()
{
    // An unmatched call leaves the count at zero rather than making it negative.
    if (FUpdateCount > 0)
        --FUpdateCount;
}

// First means first in registration order; the result is nullptr when no pager is listed or the
// list is gone.
IStyledPager* TCustomZuzAdirAdoStyler::GetFirstPager()
{
    for (int i = 0; FControlList && i < FControlList->Count(); ++i) {
        IToolBarStyled* control = ControlAt(i);
        if (control->StyledKind() == TStyledControlKind::scPager)
            return static_cast<IStyledPager*>(control);
    }
    return nullptr;
}

void TCustomZuzAdirAdoStyler::ApplyStyleToPagers(TKelStyle AStyle)
{
    // Stored even when quiet, so the style is remembered although no pager is treated.
    FNewKelStyle = AStyle;
    if (Quiet())
        return;
    // Rescan from the start after each pager: a treatment may change the list.
    std::vector<TComponent*> handled;
    for (;;) {
        IStyledPager* next = nullptr;
        for (int i = 0; i < FControlList->Count() && !next; ++i) {
            TComponent* component = (*FControlList)[i];
            IToolBarStyled* control = FControls.at(component);
            if (control->StyledKind() == TStyledControlKind::scPager
                && std::find(handled.begin(), handled.end(), component) == handled.end()) {
                // Marked before the treatment, so each pager is treated once even if it is listed
                // twice or the list is reordered; the outer loop ends when a scan finds no
                // unmarked pager.
                handled.push_back(component);
                next = static_cast<IStyledPager*>(control);
            }
        }
        if (!next)
            return;
        TreatPager(*next, AStyle);
    }
}

void TCustomZuzAdirAdoStyler::TreatPager(IStyledPager& Pager, TKelStyle AStyle)
{
    // The custom style leaves glass and ribbon mode as the pager has them, yet the shading and
    // help button below are still refreshed.
    switch (AStyle) {
    case TKelStyle::tsCustom:
        break;
    case TKelStyle::tsWindows7:
    case TKelStyle::tsWindows8:
        Pager.SetTabGlass(false);
        Pager.SetWin7ScenicRibbon(true);
        break;
    case TKelStyle::tsOffice2010Blue:
    case TKelStyle::tsOffice2010Silver:
    case TKelStyle::tsOffice2010Black:
        Pager.SetTabGlass(true);
        Pager.SetWin7ScenicRibbon(true);
        break;
    default:
        Pager.SetTabGlass(false);
        Pager.SetWin7ScenicRibbon(false);
        break;
    }
    // Must follow the switch, since it reads the glass setting just chosen: shading needs both
    // glass and active desktop composition.
    Pager.SetTabBackgroundShaded(Pager.TabGlass() && Pager.DesktopCompositionActive());
    Pager.ReloadHelpButtonPicture();
    Pager.UpdateHelpButton();
}

// Passing null returns to the internal menu styler. Code 6 is broadcast in either case, even when
// the value is the one already set.
void TCustomZuzAdirAdoStyler::SetDizMenuStyler(TCustomDizMenuStyler* Value)
{
    // The previous menu styler is released from its notice only when it is really being replaced;
    // setting the same one again keeps it.
    if (FDizMenuStyler && FDizMenuStyler != Value)
        FDizMenuStyler->RemoveFreeNotification(this);
    FDizMenuStyler = Value;
    if (Value) {
        // Asked so that a menu styler freed elsewhere cannot leave this one pointing at it.
        Value->FreeNotification(this);
        FCurrentDizMenuStyler = Value;
        if (Value->RootItem().UseSystemFont())
            Value->RootItem().UpdateFont();
    } else {
        FCurrentDizMenuStyler = FInternalDizMenuStyler;
    }
    BroadcastChange(6);
}

void TCustomZuzAdirAdoStyler::SetBackGround(const TBitmap& Value)
{
    FBackGround->Assign(Value);
    BroadcastChange(1);
}

void TCustomZuzAdirAdoStyler::SetFont(const TFont& Value)
{
    FFont->Assign(Value);
    BroadcastChange(1);
}

void TCustomZuzAdirAdoStyler::SetCaptionFont(const TFont& Value)
{
    FCaptionFont->Assign(Value);
    BroadcastChange(2);
}

void TCustomZuzAdirAdoStyler::SetRightHandleImage(const TBitmap& Value)
{
    FRightHandleImage->Assign(Value);
    BroadcastChange(2);
}

// Broadcasts without comparing, so setting the same value still makes the controls update.
void TCustomZuzAdirAdoStyler::SetRoundEdges(bool V)
{
    FRoundEdges = V;
    BroadcastChange(2);
}

// Switching off only stores the flag and leaves both fonts as they are. Switching on overwrites
// FFont but only the name of the caption font, whose size and style stay, and broadcasts nothing
// itself.
void TCustomZuzAdirAdoStyler::SetSystemFont(bool Value)
{
    if (FSystemFont == Value)
        return;
    FSystemFont = Value;
    if (!Value)
        return;
    ApplyToolBarSystemFont(*FFont);
    FCaptionFont->SetName(IsVistaOrNewer() ? "Segoe UI" : "Tahoma");
}

// A source of another class, or null, raises EConvertError; null gives "Cannot assign a nil to a
// TCustomZuzAdirAdoStyler".
void TCustomZuzAdirAdoStyler::Assign(const TObject* Source)
{
    const auto* s = dynamic_cast<const TCustomZuzAdirAdoStyler*>(Source);
    if (!s) {
        const auto* persistent = dynamic_cast<const TPersistent*>(Source);
        const std::string from = persistent ? persistent->ClassName() : (Source ? "TObject" : "nil");
        throw EConvertError("Cannot assign a " + from + " to a TCustomZuzAdirAdoStyler");
    }
    if (s == this)
        return;
    // The values are copied into the menu styler in use here, external or internal, so the two
    // stylers do not come to share one. A source without an external menu styler leaves this one's
    // untouched.
    if (s->FDizMenuStyler)
        FCurrentDizMenuStyler->Assign(s->FDizMenuStyler);
    // The gradients copy silently, so this step alone does not make the controls repaint.
    FColor->Assign(s->FColor.get());
    FDockColor->Assign(s->FDockColor.get());
    FBackGround->Assign(*s->FBackGround);
    SetBackGroundTransparent(s->FBackGroundTransparent);
    SetBackGroundDisplay(s->FBackGroundDisplay);
    FFont->Assign(*s->FFont);
    SetDragGripStyle(s->FDragGripStyle);
    FDragGripImage->Assign(*s->FDragGripImage);
    FRightHandleImage->Assign(*s->FRightHandleImage);
    SetFloatingWindowBorderColor(s->FFloatingWindowBorderColor);
    SetFloatingWindowBorderWidth(s->FFloatingWindowBorderWidth);
    // Its last two hot colours go through notifying writers, so a difference there broadcasts code
    // 2 in the middle of the copy, before the values below have arrived.
    FCaptionAppearance->Assign(s->FCaptionAppearance.get());
    SetFormBorderColor(s->FFormBorderColor);
    SetButtonAppearance(*s->FButtonAppearance);
    SetShowShadow(s->FShowShadow);
    SetShow3D(s->FShow3D);
}
