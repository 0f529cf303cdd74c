/*
 * Finds the ribbon interfaces on a component by dynamic_cast, which gives nullptr for a null
 * component.
 */
#include "ui/support/RibbonForm.h"

#include "platform/classes/Component.h"

const IRibbonForm* AsRibbonForm(const plat::TComponent* Component)
{
    return dynamic_cast<const IRibbonForm*>(Component);
}

bool IsRibbonPager(const plat::TComponent* Component)
{
    return dynamic_cast<const IRibbonPagerControl*>(Component) != nullptr;
}
