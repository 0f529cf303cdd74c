/*
 * Links hook and form both ways: the form's list holds the hook, the hook points back, and both
 * ends change together.
 */
#include "platform/forms/FormHook.h"

#include <algorithm>

namespace plat {

void TFormHook::Hook(TForm* form)
{
    if (form == FForm)
        return;
    Unhook();
    if (!form)
        return;
    FForm = form;
    form->FHooks.push_back(this);
}

void TFormHook::Unhook()
{
    if (!FForm)
        return;
    auto& hooks = FForm->FHooks;
    hooks.erase(std::remove(hooks.begin(), hooks.end(), this), hooks.end());
    FForm = nullptr;
}

} // namespace plat
