#pragma once
// The class library's basic action and its link: an action runs its OnExecute when executed and
// tells every link when it changes; a link ties one client (a control, a menu item) to one action.

#include "platform/classes/Component.h"

#include <functional>
#include <vector>

namespace plat {

class TBasicActionLink;

// How a control's or an action's help is found: by keyword or by context number.
enum class THelpType { htKeyword, htContext };

class TBasicAction : public TComponent {
public:
    explicit TBasicAction(TComponent* AOwner);
    // Every link still tied to the action is cut loose, so no client is left pointing at it.
    ~TBasicAction() override;

    // Fires OnExecute; true when there was a handler.
    virtual bool Execute();
    std::function<void(TObject* Sender)> OnExecute;
    // Fires OnUpdate, where a handler brings the action's state up to date (before a menu
    // showing it opens); true when there was a handler.
    virtual bool Update();
    std::function<void(TObject* Sender)> OnUpdate;
    std::function<void(TObject* Sender)> OnChange;

    // The component whose link executed the action last (null when executed directly).
    TComponent* ActionComponent() const { return FActionComponent; }

    int ClientCount() const { return static_cast<int>(FClients.size()); }

protected:
    // Tells the action's own handler and every link that a value changed.
    void Change();
    // The links in the order they were tied; for the pushes of derived actions.
    const std::vector<TBasicActionLink*>& Clients() const { return FClients; }

private:
    friend class TBasicActionLink;
    void RegisterChanges(TBasicActionLink* link);
    void UnRegisterChanges(TBasicActionLink* link);

    std::vector<TBasicActionLink*> FClients;
    TComponent* FActionComponent = nullptr;
};

class TBasicActionLink {
public:
    explicit TBasicActionLink(TObject* AClient);
    virtual ~TBasicActionLink();
    TBasicActionLink(const TBasicActionLink&) = delete;
    TBasicActionLink& operator=(const TBasicActionLink&) = delete;

    TBasicAction* Action() const { return FAction; }
    // Ties the link to another action (or none), leaving the old one.
    virtual void SetAction(TBasicAction* Value);
    // Executes the action on behalf of Target; false without an action.
    virtual bool Execute(TComponent* Target = nullptr);
    // Fired with the action as Sender when the action changes.
    std::function<void(TObject* Sender)> OnChange;

protected:
    virtual void AssignClient(TObject*) { }
    virtual void Change();

private:
    friend class TBasicAction;
    TBasicAction* FAction = nullptr;
};

} // namespace plat
