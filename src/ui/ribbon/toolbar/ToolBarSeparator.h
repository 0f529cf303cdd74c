#pragma once
// The thin etched line between groups of a toolbar's controls; ssBlank keeps only the gap.

#include "ui/ribbon/toolbar/ToolBarControl.h"

#include "platform/canvas/Colors.h"

class TZuzAdirAdoSeparator : public TDizCustomToolBarControl, public IZuzAdirAdoSeparator {
public:
    explicit TZuzAdirAdoSeparator(plat::TComponent* AOwner);

    void AdjustSize() override;
    // From another separator its style and line colour; any other source raises the class
    // library's assignment error (EConvertError).
    void Assign(const plat::TObject* Source);

    TDizSeparatorStyle SeparatorStyle() const { return FSeparatorStyle; }
    void SetSeparatorStyle(TDizSeparatorStyle Value);
    plat::TColor LineColor() const { return FLineColor; }
    void SetLineColor(plat::TColor Value);

protected:
    void Paint() override;

private:
    TDizSeparatorStyle FSeparatorStyle = TDizSeparatorStyle::ssOffice2003;
    plat::TColor FLineColor = plat::clBtnShadow;
};
