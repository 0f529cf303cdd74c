// A toolbar placed on a ribbon page: the pager it paints for, the pager's colour tones, its place
// in the page's toolbar list.
#include "ui/ribbon/toolbar/CustomToolBar.h"

#include "ui/ribbon/pager/RibbonPage.h"
#include "ui/ribbon/pager/RibbonPager.h"
#include "ui/ribbon/pager/ToolBarKeyTips.h"
#include "ui/ribbon/toolbar/ToolBarSizeSteps.h"
#include "ui/ribbon/unit/RibbonUnit.h"
#include "ui/ribbon/unit/ToolBarCalls.h"

#include "ui/controls/DizGlowButton.h"

#include <algorithm>

// Ties a toolbar to the ribbon page and pager it stands on: finds the pager through parent links,
// reads and moves the toolbar's place in the page's list, and passes colour tones on to its
// buttons. The pager is looked up on each call and may be null, in which case no tones are
// applied. The index methods look at the direct parent only and do not follow clones as the pager
// lookup does.
TZuzAdirAdoPager* TDizCustomToolBar::GetPager() const
{
    // A compact window's clone paints for its group's page.
    const plat::TControl* host = toolbarhost::IsCompactWindow(Parent()) && FCompactMode->SelfClone()
        ? FCompactMode->SelfClone()->Parent()
        : Parent();
    auto* page = dynamic_cast<TDizPage*>(const_cast<plat::TControl*>(host));
    if (!page)
        return nullptr;
    // A page that does not sit on a pager itself is exchanged for its SelfClone, whose parent is
    // tried instead; if that is no pager either, the result is null.
    if (!dynamic_cast<TZuzAdirAdoPager*>(page->Parent()) && page->SelfClone())
        page = page->SelfClone();
    return dynamic_cast<TZuzAdirAdoPager*>(page->Parent());
}

bool TDizCustomToolBar::UsesColorTones() const
{
    const TZuzAdirAdoPager* pager = GetPager();
    return pager && pager->ColorTonesMode();
}

int TDizCustomToolBar::ToolBarIndex() const
{
    auto* page = dynamic_cast<TDizPage*>(Parent());
    return page ? page->IndexOfZuzAdirAdo(this) : -1;
}

void TDizCustomToolBar::SetToolBarIndex(int Value)
{
    auto* page = dynamic_cast<TDizPage*>(Parent());
    // An empty page has to leave here, since the clamp below would get an upper bound of -1 under
    // its lower bound of 0.
    if (!page || page->ZuzAdirAdoCount() == 0)
        return;
    // With four toolbars on the page, 9 becomes 3 and -2 becomes 0.
    const int index = std::clamp(Value, 0, page->ZuzAdirAdoCount() - 1);
    const int current = page->IndexOfZuzAdirAdo(this);
    if (current >= 0 && index != current)
        page->MoveZuzAdirAdo(current, index);
    // Set even when nothing moved, so the tab order follows the index in either case.
    SetTabOrder(index);
}

void TDizCustomToolBar::ApplyColorTones()
{
    const TZuzAdirAdoPager* pager = GetPager();
    if (!UsesColorTones() || !pager || IsColorTonesCleared(MetroTones()))
        return;
    // The compact button is coloured before the return for compact toolbars below, which would
    // otherwise skip it. It takes the pager's Color, and the listed gradient and checked colours
    // are set to clNone.
    if (TDizGlowButton* compact = FCompactMode->CompactButton()) {
        if (const TGlowButtonAppearance* glow = pager->GlowButtonAppearance()) {
            TGlowButtonAppearance& a = compact->Appearance();
            a.SetColor(glow->Color());
            for (auto set : { &TGlowButtonAppearance::SetColorTo, &TGlowButtonAppearance::SetColorMirror,
                     &TGlowButtonAppearance::SetColorMirrorTo, &TGlowButtonAppearance::SetColorCheckedTo,
                     &TGlowButtonAppearance::SetColorMirrorChecked,
                     &TGlowButtonAppearance::SetColorMirrorCheckedTo })
                (a.*set)(plat::clNone);
        }
        compact->SetHeight(Height());
    }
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
            // Every glow button turns transparent, while the text colour is reset only where
            // UseAppearance is off and a styler is set.
            glow->SetTransparent(true);
            // The tones' text colour goes too: a light one would stay on the light look that follows.
            if (!glow->UseAppearance && FCurrentToolBarStyler) {
                // A styler without a text colour of its own gives clNone, which is replaced by the
                // system's window text colour.
                const plat::TColor text = FCurrentToolBarStyler->GlowButtonAppearance().TextColor();
                glow->Font()->SetColor(text != plat::clNone ? text : plat::clWindowText);
            }
        }
}

void TDizCustomToolBar::HookRibbonButtonEvents()
{
    NoteToolBarCall(this, TToolBarCall::HookRibbonButtonEvents);
    // Reaches only the glow buttons on the toolbar at the time of the call; other controls are
    // passed over.
    for (int i = 0; i < GetToolBarControlCount(); ++i)
        if (auto* glow = dynamic_cast<TDizCustomGlowButton*>(GetToolBarControls(i))) {
            FSizeSteps.HookLargeButtonHeight(*glow);
            TToolBarKeyTips::HookButton(*this, *glow);
        }
}
