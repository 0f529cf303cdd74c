/*
 * Tests by dynamic_cast whether a component also implements IRibbonToolBar.
 */
#include "ui/support/RibbonToolBar.h"

#include "platform/classes/Component.h"

bool IsRibbonToolBar(const plat::TComponent* Component)
{
    return dynamic_cast<const IRibbonToolBar*>(Component) != nullptr;
}
