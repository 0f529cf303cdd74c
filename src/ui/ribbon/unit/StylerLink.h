#pragma once
// The link from a styled control (dock panel, toolbar, pager) to the toolbar styler it paints
// with. Each of them keeps three fields: the styler assigned to it (nullptr: none), the internal
// one it owns and falls back to, and the current one it paints with. A TStylerLink works on those
// fields in place, so the control's other parts keep reading them where they are.

#include "ui/menus_styles/StyledControls.h"

class TCustomZuzAdirAdoStyler;

class TStylerLink {
public:
    TStylerLink(IToolBarStyled& Control, TCustomZuzAdirAdoStyler*& Assigned,
        TCustomZuzAdirAdoStyler*& Current, TCustomZuzAdirAdoStyler*& Internal);

    // Creates the internal styler (owned by the control, named "InternalStyler") and paints with it.
    void OpenInternal();
    // Whether Value is the assigned styler already; nullptr never is (it asks for the fallback).
    bool Holds(const TCustomZuzAdirAdoStyler* Value) const;
    // Leaves the assigned styler for Value, registers with Value and follows its freeing; nullptr
    // paints with the internal styler again.
    void Relink(TCustomZuzAdirAdoStyler* Value);
    // Unregisters from the assigned styler (never from the internal one) and stops following its
    // freeing; the field keeps its value.
    void Leave();
    // AComponent is being freed. When it is the assigned styler the link forgets it without asking
    // it anything (it is half destroyed) and paints with the internal one; true then.
    bool Forget(const plat::TComponent* AComponent);
    // The control's teardown after Leave: frees the internal styler and clears the three fields.
    void Close();

private:
    IToolBarStyled& FControl;
    TCustomZuzAdirAdoStyler*& FAssigned;
    TCustomZuzAdirAdoStyler*& FCurrent;
    TCustomZuzAdirAdoStyler*& FInternal;
};
