#include "platform/classes/Component.h"

#include <algorithm>

namespace plat {

TComponent::TComponent(TComponent* AOwner)
{
    if (AOwner)
        AOwner->InsertComponent(this);
}

TComponent::~TComponent()
{
    MarkDestroying();
    // Tell everyone linked either way; each drops its references to us. Both sides' links to the
    // other go before it hears, so whatever it does next never reaches us.
    while (!FWatched.empty() || !FWatchers.empty()) {
        TComponent* other = !FWatched.empty() ? FWatched.back() : FWatchers.back();
        Unlink(this, other);
        Unlink(other, this);
        other->Notification(this, TOperation::opRemove);
    }
    DestroyComponents();
    if (FOwner)
        FOwner->RemoveComponent(this);
}

TComponent* TComponent::FindComponent(const std::string& name) const
{
    for (TComponent* c : FComponents)
        if (c->FName == name)
            return c;
    return nullptr;
}

void TComponent::FreeNotification(TComponent* AComponent)
{
    if (!AComponent || AComponent == this)
        return;
    if (std::find(FWatched.begin(), FWatched.end(), AComponent) != FWatched.end())
        return;
    FWatched.push_back(AComponent);
    AComponent->FWatchers.push_back(this);
}

// Only this side's request goes: the other may have asked about us for a reference of its own,
// which it still holds.
void TComponent::RemoveFreeNotification(TComponent* AComponent)
{
    if (AComponent)
        Unlink(this, AComponent);
}

void TComponent::Unlink(TComponent* Watcher, TComponent* Watched)
{
    auto& asked = Watcher->FWatched;
    asked.erase(std::remove(asked.begin(), asked.end(), Watched), asked.end());
    auto& askers = Watched->FWatchers;
    askers.erase(std::remove(askers.begin(), askers.end(), Watcher), askers.end());
}

void TComponent::BeginLoading()
{
    FComponentState.csLoading = true;
    for (TComponent* c : FComponents)
        c->BeginLoading();
}

void TComponent::EndLoading()
{
    // Copy: a Loaded() may create further components.
    std::vector<TComponent*> owned = FComponents;
    for (TComponent* c : owned)
        c->EndLoading();
    if (FComponentState.csLoading) {
        FComponentState.csLoading = false;
        Loaded();
    }
}

void TComponent::DestroyComponents()
{
    while (!FComponents.empty()) {
        TComponent* c = FComponents.back();
        RemoveComponent(c);
        c->MarkDestroying();
        c->BeforeDestruction();
        delete c;
    }
}

void TComponent::Loaded() { }

void TComponent::Notification(TComponent* AComponent, TOperation Operation)
{
    if (Operation == TOperation::opRemove)
        RemoveComponent(AComponent);
}

void TComponent::InsertComponent(TComponent* c)
{
    c->FOwner = this;
    FComponents.push_back(c);
    // A component created inside a loading bracket takes part in it.
    if (FComponentState.csLoading)
        c->FComponentState.csLoading = true;
}

void TComponent::RemoveComponent(TComponent* c)
{
    auto it = std::find(FComponents.begin(), FComponents.end(), c);
    if (it != FComponents.end()) {
        FComponents.erase(it);
        c->FOwner = nullptr;
    }
}

void Free(TComponent* component)
{
    if (!component)
        return;
    component->MarkDestroying();
    component->BeforeDestruction();
    delete component;
}

} // namespace plat
