#include "ui/ribbon/demo/DemoAppButton.h"

#include "ui/ribbon/unit/RibbonUnit.h"

#include "platform/forms/Menus.h"

#include <memory>

void TDemoAppButton::RibbonMessage(std::uint16_t Msg, int WParam, int LParam)
{
    // The pager shows and hides the tip with the tabs' and ends the mode with its own message.
    if (Msg == static_cast<std::uint16_t>(plat::CM_HINTSHOW) && WParam == 1) {
        if (LParam == 1) {
            ShowShortCutHint();
            KeepShortCutHintOffCaption(*this);
        } else {
            HideShortCutHint();
        }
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

void TDemoAppButton::ShortCutClick()
{
    // Opened from its key tip, the menu left with Escape goes back to the tabs' key tips.
    auto* pager = dynamic_cast<TZuzAdirAdoPager*>(Parent());
    const plat::TAliveToken alive = AliveToken();
    plat::TPopupMenu* menu = Menu;
    const plat::TAliveToken menuAlive = menu ? menu->AliveToken() : plat::TAliveToken();
    auto escaped = std::make_shared<bool>(false);
    if (menu)
        menu->OnTrackKey = [escaped](plat::TObject*, unsigned short Key, plat::TShiftState, plat::TMenuItem*,
                               bool, bool FirstLevel, bool&) {
            if (Key == plat::VK_ESCAPE && FirstLevel)
                *escaped = true;
        };
    Click();
    if (menuAlive)
        menu->OnTrackKey = nullptr;
    if (!alive || !*escaped || !pager)
        return;
    pager->SetFocus();
    pager->ShowShortCutHint();
}
