/*
 * Switches a control between an assigned styler and its internal one by writing the control's own
 * three fields through references. OpenInternal comes first, since Relink and Forget fall back to
 * the styler it creates.
 */
#include "ui/ribbon/unit/StylerLink.h"

#include "ui/menus_styles/ToolBarStyler.h"

TStylerLink::TStylerLink(IToolBarStyled& Control, TCustomZuzAdirAdoStyler*& Assigned,
    TCustomZuzAdirAdoStyler*& Current, TCustomZuzAdirAdoStyler*& Internal)
    : FControl(Control)
    , FAssigned(Assigned)
    , FCurrent(Current)
    , FInternal(Internal)
{
}

void TStylerLink::OpenInternal()
{
    FInternal = new TCustomZuzAdirAdoStyler(FControl.StyledComponent());
    FInternal->SetName("InternalStyler");
    FCurrent = FInternal;
    FInternal->AddControl(&FControl);
}

bool TStylerLink::Holds(const TCustomZuzAdirAdoStyler* Value) const
{
    return Value && Value == FAssigned;
}

void TStylerLink::Relink(TCustomZuzAdirAdoStyler* Value)
{
    // Must run before FAssigned is overwritten, as it unregisters from the styler that field still
    // names.
    Leave();
    FAssigned = Value;
    if (!Value) {
        FCurrent = FInternal;
        return;
    }
    FCurrent = Value;
    Value->AddControl(&FControl);
    // The internal styler gets no free notification, and Leave skips it in the same way.
    if (Value != FInternal)
        FControl.StyledComponent()->FreeNotification(Value);
}

void TStylerLink::Leave()
{
    if (!FAssigned || FAssigned == FInternal)
        return;
    FAssigned->RemoveControl(&FControl);
    FControl.StyledComponent()->RemoveFreeNotification(FAssigned);
}

bool TStylerLink::Forget(const plat::TComponent* AComponent)
{
    if (!AComponent || AComponent != FAssigned)
        return false;
    FAssigned = nullptr;
    FCurrent = FInternal;
    return true;
}

void TStylerLink::Close()
{
    // Clearing FAssigned here is why Leave has to come earlier: afterwards it would find nothing
    // to unregister from.
    plat::Free(FInternal);
    FInternal = nullptr;
    FCurrent = nullptr;
    FAssigned = nullptr;
}
