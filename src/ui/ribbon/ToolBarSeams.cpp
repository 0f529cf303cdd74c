#include "ui/ribbon/ToolBarSeams.h"

#include "ui/ribbon/DockPanel.h"
#include "ui/ribbon/FloatingWindow.h"
#include "ui/support/ToolBarMetrics.h"

#include <cmath>

namespace toolbarseam {

bool IsDockPanel(const plat::TControl* Control)
{
    return dynamic_cast<const TDizDockPanel*>(Control) != nullptr;
}

bool IsFloatingWindow(const plat::TControl* Control)
{
    return dynamic_cast<const TFloatingWindow*>(Control) != nullptr;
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

bool IsToolBarDropDownForm(const plat::TControl*)
{
    return false;
}

int DefaultToolBarCaptionHeight()
{
    // nearbyint rounds halves to even under the default rounding mode.
    return static_cast<int>(std::nearbyint(16.0f * RibbonDPIScale()));
}

} // namespace toolbarseam
