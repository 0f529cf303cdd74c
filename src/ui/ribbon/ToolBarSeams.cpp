/*
 * Gives the toolbar fixed answers about docks, ribbon pages, compact windows and the quick access
 * toolbar. The yes-or-no questions answer false, the pixel queries clNone and the lookups null,
 * while the remaining void functions do nothing. No argument is read, so a null pointer gets the
 * same answer as any other. Only the default caption height is computed, from the DPI scale.
 */
#include "ui/ribbon/ToolBarSeams.h"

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

// With false here, the separator's AdjustSize takes no caption height off the bar's height.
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

// A scale of 1.25 gives 20; 1.03125 gives 16.5, which rounds to 16.
int DefaultToolBarCaptionHeight()
{
    // nearbyint rounds halves to even under the default rounding mode.
    return static_cast<int>(std::nearbyint(16.0f * RibbonDPIScale()));
}

} // namespace toolbarseam

namespace toolbarseam {

bool QuickAccessOnGlass(const TDizQuickAccessToolBar*)
{
    return false;
}

bool QuickAccessInCaption(const TDizQuickAccessToolBar*)
{
    return false;
}

// A caller must be ready for null, here and from the two image lists below.
TCustomZuzAdirAdoStyler* QuickAccessStyler(const TDizQuickAccessToolBar*)
{
    return nullptr;
}

plat::TCustomImageList* QuickAccessImages(const TDizQuickAccessToolBar*)
{
    return nullptr;
}

plat::TCustomImageList* QuickAccessDisabledImages(const TDizQuickAccessToolBar*)
{
    return nullptr;
}

void HideQuickAccessOverflow(TDizQuickAccessToolBar*) { }

void UpdateQuickAccess(TDizQuickAccessToolBar*) { }

void NotifyQuickAccessGroup(TDizQuickAccessToolBar*, plat::TMessage&) { }

bool NotifyOptionPanelGroup(TDizCustomToolBar*, plat::TMessage&)
{
    return false;
}

bool OptionWindowVisible(const TDizCustomToolBar*)
{
    return false;
}

// This and ShowOptionMenu below are free functions, apart from the toolbar's members of the same
// names in ToolBarOptionDropDown.cpp.
void OptionIndicatorClick(TDizCustomToolBar*) { }

void ShowOptionMenu(TDizCustomToolBar*) { }

bool TrackButtonMenu(TDizCustomToolBar*, TDizCustomToolBarButton*)
{
    return false;
}

void DrawMDIButtons(TDizCustomToolBar*, plat::TCanvas&) { }

plat::TColor DockBackgroundPixel(const TDizDockPanel*, plat::TPoint)
{
    return plat::clNone;
}

plat::TColor DockCanvasPixel(const TDizDockPanel*, plat::TPoint)
{
    return plat::clNone;
}

bool OnActiveGroupPage(const TDizCustomToolBar*)
{
    return false;
}

bool PagerColorTones(const TDizCustomToolBar*)
{
    return false;
}

plat::TColor PagePixel(const TDizCustomToolBar*, plat::TPoint)
{
    return plat::clNone;
}

TDizGPPicture* PagerOptionPicture(const TDizCustomToolBar*, bool)
{
    return nullptr;
}

bool CompactWindowHost(const TDizCustomToolBar*)
{
    return false;
}

void HookRibbonKeyDown(TDizCustomToolBar*, plat::TControl*) { }

} // namespace toolbarseam
