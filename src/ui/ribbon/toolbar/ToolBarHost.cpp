/*
 * Turns any control pointer into a toolbar host by a cross cast and falls back to one shared
 * object with the default answers, so callers ask policy and services without testing for null.
 */
#include "ui/ribbon/toolbar/ToolBarHost.h"

#include "ui/menus_styles/CustomizeOption.h"

#include "platform/forms/Control.h"

const TToolBarHostPolicy& TNoToolBarHost::Policy() const
{
    static constexpr TToolBarHostPolicy none {};
    return none;
}

IToolBarHost& NoToolBarHost()
{
    static TNoToolBarHost none;
    return none;
}

IToolBarHost& ToolBarHostOf(const plat::TControl* Control)
{
    auto* host = dynamic_cast<IToolBarHost*>(const_cast<plat::TControl*>(Control));
    return host ? *host : NoToolBarHost();
}

void TToolBarHostLink::Find(const plat::TControl* Parent)
{
    FParent = Parent;
    FHost = &ToolBarHostOf(Parent);
    // The shared no-host object lasts until the program ends, so its life token never expires
    // while toolbars run.
    FLife = FHost->HostLife();
}

bool IsToolBarDropDownForm(const plat::TControl* Control)
{
    return dynamic_cast<const TOptionSelectorWindow*>(Control) != nullptr
        || ToolBarHostOf(Control).Policy().IsDropDownForm;
}
