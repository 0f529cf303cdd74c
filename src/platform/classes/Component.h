#pragma once
// Component model: an owner frees the components it owns, components can ask to be told when
// another one goes away, and a loading bracket ends with Loaded() on every component of a form.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace plat {

// Every class that a string list or a component may carry as an object.
class TObject {
public:
    virtual ~TObject() = default;
};

enum class TOperation { opInsert, opRemove };

// Tells whether a component is still whole: it goes dead as soon as the component's destruction
// begins. Cheap to copy; a late caller (a handler that may have freed its component, a worker's
// report, a queued call) keeps one and asks before it touches the component. A worker may take and ask
// one too, while the GUI thread begins the destruction.
class TAliveToken {
public:
    TAliveToken() = default;
    bool Alive() const { return !FLife.expired(); }
    explicit operator bool() const { return Alive(); }

private:
    friend class TComponent;
    explicit TAliveToken(std::weak_ptr<const void> life)
        : FLife(std::move(life))
    {
    }
    std::weak_ptr<const void> FLife;
};

struct TComponentState {
    bool csLoading = false;
    bool csDesigning = false; // never set in this program; kept so the rules that test it read plainly
    bool csDestroying = false;
};

class TComponent : public TObject {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return FOwner; }
    const std::string& Name() const { return FName; }
    void SetName(const std::string& name) { FName = name; }
    int Tag = 0;

    const TComponentState& ComponentState() const { return FComponentState; }
    // Alive until this component's destruction begins.
    TAliveToken AliveToken() const
    {
        const std::lock_guard<std::mutex> hold(FLifeLock);
        return TAliveToken(FLife);
    }
    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int index) const { return FComponents.at(static_cast<size_t>(index)); }
    TComponent* FindComponent(const std::string& name) const;

    // Asks to receive Notification(this-one, opRemove) when AComponent is destroyed; AComponent
    // hears of this one's destruction as well. Each side's request stands on its own: removing
    // this one's leaves a request AComponent made about this one in place.
    void FreeNotification(TComponent* AComponent);
    void RemoveFreeNotification(TComponent* AComponent);

    // The loading bracket: BeginLoading marks this component and everything it owns as loading;
    // EndLoading clears the mark and calls Loaded() on each of them, owned components first.
    void BeginLoading();
    void EndLoading();

    // Frees every owned component, last created first, each after its BeforeDestruction().
    void DestroyComponents();

    // Runs while the object is still whole, just before it is deleted by its owner or by Free().
    virtual void BeforeDestruction() { }

protected:
    // Called once at the end of the loading bracket.
    virtual void Loaded();
    virtual void Notification(TComponent* AComponent, TOperation Operation);
    // For destructors of derived classes that must act while they are still whole.
    void MarkDestroying()
    {
        FComponentState.csDestroying = true;
        const std::lock_guard<std::mutex> hold(FLifeLock);
        FLife.reset();
    }

private:
    friend void Free(TComponent* component);
    void InsertComponent(TComponent* c);
    void RemoveComponent(TComponent* c);
    static void Unlink(TComponent* Watcher, TComponent* Watched);

    TComponent* FOwner = nullptr;
    std::string FName;
    TComponentState FComponentState;
    mutable std::mutex FLifeLock; // a worker's AliveToken() meets the GUI thread's MarkDestroying()
    std::shared_ptr<const void> FLife = std::make_shared<const bool>(true);
    std::vector<TComponent*> FComponents;
    std::vector<TComponent*> FWatched; // what this one asked to hear about
    std::vector<TComponent*> FWatchers; // who asked to hear about this one
};

// Deletes a component the way its owner would: BeforeDestruction() first, then delete.
void Free(TComponent* component);

// Frees the component a field holds, clearing the field first: what runs while it goes never
// finds it there.
template <class T> void FreeAndNil(T*& component)
{
    T* c = component;
    component = nullptr;
    Free(c);
}

// For components created without an owner: std::unique_ptr<T, ComponentDeleter>.
struct ComponentDeleter {
    void operator()(TComponent* c) const { Free(c); }
};

} // namespace plat
