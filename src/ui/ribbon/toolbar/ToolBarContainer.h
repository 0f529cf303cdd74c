#pragma once
// A windowed group on a toolbar: a captioned, etched frame round toolbar buttons, glow buttons or
// any control. The toolbar shows through where the container paints nothing (no copy of the
// parent's pixels). Parented to a toolbar it links itself and its toolbar controls to it (they then
// take the toolbar's styler and images), without those controls entering the toolbar's list; the
// toolbar lists the container itself as one control.

#include "ui/foundation/DizHintInfo.h"
#include "ui/menus_styles/ToolBarAppearance.h"
#include "ui/support/DbgList.h"

#include "platform/forms/CustomControl.h"

#include <memory>
#include <string>

class TDizCustomToolBar;

class TZuzAdirAdoContainer : public plat::TCustomControl {
public:
    explicit TZuzAdirAdoContainer(plat::TComponent* AOwner);
    ~TZuzAdirAdoContainer() override;

    TDizCustomToolBar* ZuzAdirAdo() const { return FZuzAdirAdo; }
    // Links the container and every toolbar control inside it to Value (nullptr: none).
    void SetZuzAdirAdo(TDizCustomToolBar* Value);
    void SetParent(plat::TControl* AParent) override;

    const std::string& ContainerCaption() const { return FCaption; }
    void SetContainerCaption(const std::string& Value);
    plat::TColor LineColor() const { return FLineColor; }
    void SetLineColor(plat::TColor Value);
    bool Line3D() const { return FLine3D; }
    void SetLine3D(bool Value);
    bool ParentStyler() const { return FParentStyler; }
    void SetParentStyler(bool Value);
    // The control's Color follows this background's Color.
    TGradientBackground& GradientColor() { return *FColor; }
    void SetGradientColor(const TGradientBackground& Value);
    TDizHintInfo& OfficeHint() { return *FOfficeHint; }
    void SetOfficeHint(const TDizHintInfo& Value) { FOfficeHint->Assign(&Value); }
    int Margins() const { return FMargins; }
    // Only 0 to 14 are taken; the children then move inside the band.
    void SetMargins(int Value);
    // Glow buttons take the styler's glow look and every styled child its component style.
    void ApplyStylerToChildren();

protected:
    void Loaded() override;
    void Paint() override;
    void AdjustClientRect(plat::TRect& Rect) override;
    void AlignControls(plat::TControl* AControl, plat::TRect& Rect) override;
    void WndProc(plat::TMessage& Message) override;

private:
    void ClampChildren();

    TDizCustomToolBar* FZuzAdirAdo = nullptr;
    bool FParentStyler = true;
    bool FLine3D = true;
    std::string FCaption;
    plat::TColor FLineColor = plat::clBtnShadow;
    std::unique_ptr<TGradientBackground> FColor;
    int FMargin = 2;
    std::unique_ptr<TDizHintInfo> FOfficeHint;
    int FMargins = 0;
    bool FInternalUpdating = false;
};

// Deletes hint windows, toolbar containers and controls that cannot take the focus; the others
// keep their order. Null is accepted.
void RemoveUnfocusableControls(TDbgList<plat::TControl>* List);
