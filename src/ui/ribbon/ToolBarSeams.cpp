#include "ui/ribbon/ToolBarSeams.h"

#include "ui/ribbon/RibbonPage.h"
#include "ui/ribbon/RibbonPager.h"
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

bool IsPagerPage(const plat::TControl* Control)
{
    // Seam (ribbon form): a page shown in a minimized ribbon window counts too.
    const auto* page = dynamic_cast<const TDizPage*>(Control);
    return page && dynamic_cast<const TZuzAdirAdoPager*>(page->Parent());
}

bool IsRibbonPage(const plat::TControl* Control)
{
    return dynamic_cast<const TDizPage*>(Control) != nullptr;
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
