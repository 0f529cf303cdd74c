#pragma once
// The demo's application button: a glow button at the left of the ribbon's tab row that drops
// down the application menu. The pager finds it among its children and hands it the key-tip
// mode's requests: show or hide its tip with the tabs', run its click when the tip is typed (Escape
// in the menu opened so goes back to the tabs' key tips).

#include "ui/controls/DizGlowButton.h"
#include "ui/ribbon/pager/PagerKeyTips.h"
#include "ui/ribbon/pager/RibbonPager.h"

class TDemoAppButton : public TDizGlowButton, public IRibbonShapeButton, public IRibbonShapeButtonKeyTip {
public:
    using TDizGlowButton::TDizGlowButton;
    void RibbonMessage(std::uint16_t Msg, int WParam, int LParam) override;
    std::string ShortCutHint() const override { return TDizGlowButton::ShortCutHint; }
    void ShortCutClick() override;
    // The menu the button drops down below itself.
    plat::TPopupMenu* Menu = nullptr;
    void Click() override;
};
