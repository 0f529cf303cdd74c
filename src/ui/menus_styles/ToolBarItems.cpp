/*
 * Sorts a toolbar's controls into kinds by their run-time type and keeps a toolbar's link to its
 * customizer. The link drives both the dialog and the step at the end of loading, and without one
 * both do nothing.
 */
#include "ui/menus_styles/ToolBarItems.h"

#include "ui/menus_styles/Customizer.h"

#include "ui/controls/DizGlowButton.h"

IZuzAdirAdoButton* AsToolBarButton(plat::TControl* Control)
{
    return dynamic_cast<IZuzAdirAdoButton*>(Control);
}

bool IsToolBarSeparator(const plat::TControl* Control)
{
    return dynamic_cast<const IZuzAdirAdoSeparator*>(Control) != nullptr;
}

// The casts are tried in order and the first match wins; a null control fails all of them and
// comes out as icOther.
TZADItemClass ToolBarItemClass(plat::TControl* Control)
{
    if (AsToolBarButton(Control))
        return TZADItemClass::icButton;
    if (IsToolBarSeparator(Control))
        return TZADItemClass::icSeparator;
    if (dynamic_cast<TDizCustomGlowButton*>(Control))
        return TZADItemClass::icGlowButton;
    return TZADItemClass::icOther;
}

void ICustomizedToolBar::SetCustomizer(TZuzAdirAdoCustomizer* Value)
{
    FCustomizer = Value;
    // The same object kept as its component base, so that a later removal notice can be matched by
    // address alone.
    FCustomizerComponent = Value;
}

void ICustomizedToolBar::ShowCustomizer()
{
    if (FCustomizer)
        FCustomizer->ShowCustomizerDialog();
}

void ICustomizedToolBar::TakeFocusBack()
{
    if (plat::TControl* bar = ToolBarControl())
        bar->SetFocus();
}

void ICustomizedToolBar::CustomizerToolBarLoaded()
{
    if (FCustomizer)
        FCustomizer->ToolBarLoaded();
}

void ICustomizedToolBar::CustomizerNotification(plat::TComponent* AComponent, plat::TOperation Operation)
{
    // Compared as a component: the customizer may be half destroyed when this arrives.
    if (Operation == plat::TOperation::opRemove && AComponent && AComponent == FCustomizerComponent) {
        FCustomizer = nullptr;
        FCustomizerComponent = nullptr;
    }
}
