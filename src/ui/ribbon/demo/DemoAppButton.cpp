#include "ui/ribbon/demo/DemoAppButton.h"

#include "ui/ribbon/unit/RibbonUnit.h"

#include "platform/forms/Menus.h"

void TDemoAppButton::RibbonMessage(std::uint16_t Msg, int WParam, int LParam)
{
    // The pager shows and hides the tip with the tabs' and ends the mode with its own message.
    if (Msg == static_cast<std::uint16_t>(plat::CM_HINTSHOW) && WParam == 1) {
        if (LParam == 1)
            ShowShortCutHint();
        else
            HideShortCutHint();
    } else if (Msg == RibbonMessages().TBShowShortCutHint) {
        HideShortCutHint();
    }
}

void TDemoAppButton::Click()
{
    const plat::TAliveToken alive = AliveToken();
    TDizGlowButton::Click();
    if (!alive || !Menu)
        return;
    const plat::TPoint p = ClientToScreen({ 0, Height() });
    Menu->Popup(p.X, p.Y);
}
