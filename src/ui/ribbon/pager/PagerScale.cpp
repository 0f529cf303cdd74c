// The pager's size rules: the unit's DPI metrics from its first bounds on a form, the tab height
// it keeps, the application button's height, and the rescale when the form changes its pixels
// per inch (the unit's metrics, the tab height and the toolbars on the pages).
#include "ui/ribbon/pager/PagerScale.h"
#include "ui/ribbon/pager/PagerFormSidePart.h"

#include "ui/ribbon/pager/RibbonPager.h"

#include "ui/ribbon/pager/RibbonPage.h"
#include "ui/ribbon/pager/ToolBarCompactMode.h"
#include "ui/ribbon/toolbar/CustomToolBar.h"
#include "ui/ribbon/unit/RibbonUnit.h"

#include "ui/support/ToolBarMetrics.h"

#include "platform/forms/Monitors.h"

#include <cmath>

namespace {

// Rounds halves to even in the default rounding mode, as the unit's metrics do.
int RoundEven(double Value)
{
    return static_cast<int>(std::lrint(Value));
}

// The application button follows the tab height in the external styler's plain looks (XP,
// Whidbey and everything from Vista on), not in the Office 2003/2007 looks nor tsCustom.
bool ShapeButtonFollowsTabs(TKelStyle Style)
{
    switch (Style) {
    case TKelStyle::tsWindowsXP:
    case TKelStyle::tsWhidbey:
        return true;
    case TKelStyle::tsCustom:
    case TKelStyle::tsOffice2007Silver:
        return false;
    default:
        return Style >= TKelStyle::tsWindowsVista;
    }
}

template <typename F> void ForEachPageToolBar(const TZuzAdirAdoPager& Pager, F Each)
{
    for (int p = 0; p < Pager.DizPageCount(); ++p) {
        TDizPage* page = Pager.GetDizPages(p);
        for (int t = 0; t < page->ZuzAdirAdoCount(); ++t)
            if (TDizCustomToolBar* bar = page->ZuzAdirAdos(t))
                Each(*page, *bar);
    }
}

// Built in code, a pager reads its settings until Loaded runs: that is its loading time.
bool StillLoading(const TZuzAdirAdoPager& Pager)
{
    return Pager.ComponentState().csLoading || !Pager.PropertiesLoaded();
}

void SetShapeButtonHeight(TZuzAdirAdoPager& Pager)
{
    TCustomZuzAdirAdoStyler* styler = Pager.ToolBarStyler();
    if (!styler || styler == Pager.InternalToolBarStyler() || !ShapeButtonFollowsTabs(styler->KelStyle()))
        return;
    if (auto* button = dynamic_cast<plat::TControl*>(Pager.FindShapeButton()))
        button->SetHeight(Pager.DefTabHeight());
}

} // namespace

void ApplyPagerFormBounds(TZuzAdirAdoPager& Pager)
{
    auto* form = Pager.Parent() ? dynamic_cast<plat::TForm*>(plat::GetParentForm(&Pager)) : nullptr;
    if (!form)
        return;
    TToolBarUnitVars& unit = ToolBarUnit();
    if (!unit.DPIMetricsReady) {
        unit.DPIScalingEnabled = form->Scaled;
        InitDPIMetrics(plat::MonitorOfControl(form).PixelsPerInch);
        if (!AsRibbonForm(form))
            unit.RibbonCaptionHeight = Pager.FindShapeButton() ? 34 : Pager.Caption().Height();
    }
    if (!StillLoading(Pager))
        Pager.TabSettings().SetHeight(Pager.DefTabHeight());
    SetShapeButtonHeight(Pager);
}

void TZuzAdirAdoPager::ChangeScale(int M, int D)
{
    if (!FCollapse.FExpanded)
        FFormSide->Expand();
    const bool loading = StillLoading(*this);
    if (!loading)
        ForEachPageToolBar(*this, [](TDizPage& Page, TDizCustomToolBar& Bar) {
            // From here the toolbar scales its own font in the inherited step.
            Bar.SetParentFont(false);
            Bar.Font()->SetSize(Page.Font()->Size());
        });
    plat::TCustomControl::ChangeScale(M, D);
    if (loading || M == D || D == 0)
        return;
    TToolBarUnitVars& unit = ToolBarUnit();
    // Back to the unscaled height with the old factor, then forward with the new one.
    FTabSettings->SetHeight(RoundEven(FTabSettings->Height() / static_cast<double>(RibbonDPIScale())));
    SetToolBarPixelsPerInch(plat::MulDiv(ToolBarPixelsPerInch(), M, D));
    const double scale = static_cast<double>(M) * static_cast<double>(RibbonDPIScale()) / D;
    SetRibbonDPIScale(static_cast<float>(scale));
    unit.DefaultToolBarCaptionHeight = RoundEven(16.0 * scale);
    unit.RibbonCaptionHeight = RoundEven(26.0 * scale);
    FTabRow.SetDefTabHeight(RoundEven(FTabSettings->Height() * scale));
    FTabRow.SetDefTabMargin(RoundEven(FTabSettings->StartMargin() * scale));
    FCaptionBand.UpdateCaptionHeight();
    // The glass frame's margins are set again only with desktop composition, never on here.
    const int compactMinWidth = RoundEven(45.0 * scale);
    ForEachPageToolBar(*this, [&](TDizPage&, TDizCustomToolBar& Bar) {
        Bar.SetCaptionHeight(unit.DefaultToolBarCaptionHeight);
        TToolBarCompactMode::Of(Bar).SetCompactMinWidth(compactMinWidth);
    });
    for (int i = 0; i < FDizPages->Count(); ++i)
        FTabRow.UpdateTabWidth(i);
    UpdateHelpButton();
    FFormSide->UpdateExpandCollapseGlyph();
    FTabSettings->SetHeight(DefTabHeight());
    SetShapeButtonHeight(*this);
    ForEachPageToolBar(*this, [](TDizPage&, TDizCustomToolBar& Bar) {
        if (TToolBarCompactMode::Of(Bar).IsCompact())
            TToolBarCompactMode::Of(Bar).SetCompactState(false);
    });
    Invalidate();
}
