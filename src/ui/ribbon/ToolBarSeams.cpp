#include "ui/ribbon/ToolBarSeams.h"

#include "ui/menus_styles/CustomizeOption.h"
#include "ui/support/ToolBarMetrics.h"

#include <cmath>

namespace toolbarseam {

bool IsDockPanel(const plat::TControl*)
{
    return false;
}

bool IsFloatingWindow(const plat::TControl*)
{
    return false;
}

bool IsPagerPage(const plat::TControl*)
{
    return false;
}

bool IsRibbonPage(const plat::TControl*)
{
    return false;
}

bool IsCompactWindow(const plat::TControl*)
{
    return false;
}

bool IsToolBarDropDownForm(const plat::TControl* Control)
{
    // Seam (compact mode): the compact window joins the option windows here.
    return dynamic_cast<const TOptionSelectorWindow*>(Control) != nullptr;
}

int DefaultToolBarCaptionHeight()
{
    // nearbyint rounds halves to even under the default rounding mode.
    return static_cast<int>(std::nearbyint(16.0f * RibbonDPIScale()));
}

} // namespace toolbarseam
