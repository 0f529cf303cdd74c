// A toolbar placed on a ribbon page: the pager it paints for, the pager's colour tones, its place
// in the page's toolbar list. What only the page and the pager know is asked of the host
// (ToolBarHost.h) or of the compact mode.
#include "ui/ribbon/toolbar/CustomToolBar.h"

#include "ui/ribbon/toolbar/ToolBarHost.h"
#include "ui/ribbon/toolbar/ToolBarSizeSteps.h"
#include "ui/ribbon/unit/RibbonUnit.h"
#include "ui/ribbon/unit/ToolBarCalls.h"

#include "ui/controls/DizGlowButton.h"

#include <algorithm>

TZuzAdirAdoPager* TDizCustomToolBar::GetPager() const
{
    return Host().HostPager(*this);
}

bool TDizCustomToolBar::UsesColorTones() const
{
    return Host().HostColorTones(*this);
}

int TDizCustomToolBar::ToolBarIndex() const
{
    return Host().HostToolBarIndex(*this);
}

void TDizCustomToolBar::SetToolBarIndex(int Value)
{
    IToolBarHost& host = Host();
    const int count = host.HostToolBarCount();
    if (count == 0)
        return;
    const int index = std::clamp(Value, 0, count - 1);
    const int current = host.HostToolBarIndex(*this);
    if (current >= 0 && index != current)
        host.MoveHostToolBar(current, index);
    SetTabOrder(index);
}

void TDizCustomToolBar::ApplyColorTones()
{
    // The tones are on only with a pager to take them from.
    if (!UsesColorTones() || IsColorTonesCleared(MetroTones()))
        return;
    FCompactMode->ApplyColorTones();
    if (Compact())
        return;
    for (int i = 0; i < GetToolBarControlCount(); ++i)
        if (auto* glow = dynamic_cast<TDizCustomGlowButton*>(GetToolBarControls(i)))
            glow->SetColorTones(MetroTones());
}

void TDizCustomToolBar::SetGlowButtonsTransparent()
{
    // The compact button takes its compact appearance again first.
    if (TDizGlowButton* compact = FCompactMode->CompactButton();
        compact && Compact() && FCurrentToolBarStyler)
        compact->Appearance().Assign(&FCurrentToolBarStyler->CompactGlowButtonAppearance());
    for (int i = 0; i < GetToolBarControlCount(); ++i)
        if (auto* glow = dynamic_cast<TDizCustomGlowButton*>(GetToolBarControls(i))) {
            glow->SetTransparent(true);
            // The tones' text colour goes too: a light one would stay on the light look that follows.
            if (!glow->UseAppearance && FCurrentToolBarStyler) {
                const plat::TColor text = FCurrentToolBarStyler->GlowButtonAppearance().TextColor();
                glow->Font()->SetColor(text != plat::clNone ? text : plat::clWindowText);
            }
        }
}

void TDizCustomToolBar::HookRibbonButtonEvents()
{
    NoteToolBarCall(this, TToolBarCall::HookRibbonButtonEvents);
    for (int i = 0; i < GetToolBarControlCount(); ++i)
        if (auto* glow = dynamic_cast<TDizCustomGlowButton*>(GetToolBarControls(i))) {
            FSizeSteps.HookLargeButtonHeight(*glow);
            KeyTips().HookButton(*glow);
        }
}
