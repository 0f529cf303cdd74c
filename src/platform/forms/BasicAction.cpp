/*
 * Keeps actions and the links tied to them pointing at each other. SetAction moves a link out of
 * one action's client list and into another's, and whichever side is destroyed first clears the
 * other's reference. Change walks that list to pass a change on.
 */
#include "platform/forms/BasicAction.h"

#include <algorithm>

namespace plat {

TBasicAction::TBasicAction(TComponent* AOwner)
    : TComponent(AOwner)
{
}

TBasicAction::~TBasicAction()
{
    MarkDestroying();
    const std::vector<TBasicActionLink*> clients = FClients;
    // Cleared directly, so the link's own destructor later finds null and does not call back into
    // this action.
    for (TBasicActionLink* link : clients)
        link->FAction = nullptr;
    FClients.clear();
}

bool TBasicAction::Update()
{
    if (!OnUpdate)
        return false;
    const auto handler = OnUpdate;
    handler(this);
    return true;
}

bool TBasicAction::Execute()
{
    if (!OnExecute)
        return false;
    const auto handler = OnExecute; // the handler may free the action
    handler(this);
    return true;
}

void TBasicAction::Change()
{
    if (OnChange)
        OnChange(this);
    const std::vector<TBasicActionLink*> clients = FClients; // a client may untie itself
    // The copy keeps the iteration valid, and the search in the live list skips links gone
    // meanwhile. If A, B and C are tied and A destroys B, only C follows.
    for (TBasicActionLink* link : clients)
        if (std::find(FClients.begin(), FClients.end(), link) != FClients.end())
            link->Change();
}

void TBasicAction::RegisterChanges(TBasicActionLink* link)
{
    if (std::find(FClients.begin(), FClients.end(), link) == FClients.end())
        FClients.push_back(link);
}

void TBasicAction::UnRegisterChanges(TBasicActionLink* link)
{
    FClients.erase(std::remove(FClients.begin(), FClients.end(), link), FClients.end());
}

TBasicActionLink::TBasicActionLink(TObject*) { }

TBasicActionLink::~TBasicActionLink()
{
    if (FAction)
        FAction->UnRegisterChanges(this);
}

void TBasicActionLink::SetAction(TBasicAction* Value)
{
    if (Value == FAction)
        return;
    if (FAction)
        FAction->UnRegisterChanges(this);
    FAction = Value;
    if (FAction)
        FAction->RegisterChanges(this);
}

bool TBasicActionLink::Execute(TComponent* Target)
{
    if (!FAction)
        return false;
    FAction->FActionComponent = Target;
    // The handler may free the action or retie this link, so the token and the local pointer
    // decide whether and where to reset.
    const TAliveToken alive = FAction->AliveToken();
    TBasicAction* action = FAction;
    const bool done = action->Execute();
    if (alive)
        action->FActionComponent = nullptr;
    return done;
}

void TBasicActionLink::Change()
{
    if (OnChange && FAction)
        OnChange(FAction);
}

} // namespace plat
