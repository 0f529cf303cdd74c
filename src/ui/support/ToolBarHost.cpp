/*
 * Answers from the component's run-time type whether it implements IRibbonToolBarHost.
 */
#include "ui/support/ToolBarHost.h"

#include "platform/classes/Component.h"

bool IsRibbonToolBar(const plat::TComponent* Component)
{
    return dynamic_cast<const IRibbonToolBarHost*>(Component) != nullptr;
}
