#include "platform/classes/Component.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace plat;

namespace {

std::vector<std::string> gEvents;

class Probe : public TComponent {
public:
    Probe(TComponent* owner, std::string name)
        : TComponent(owner)
    {
        SetName(std::move(name));
    }
    ~Probe() override { gEvents.push_back("delete " + Name()); }
    void BeforeDestruction() override { gEvents.push_back("before " + Name()); }
    TComponent* lastRemoved = nullptr;

protected:
    void Loaded() override { gEvents.push_back("loaded " + Name()); }
    void Notification(TComponent* c, TOperation op) override
    {
        TComponent::Notification(c, op);
        if (op == TOperation::opRemove)
            lastRemoved = c;
    }
};

class ComponentTest : public ::testing::Test {
protected:
    void SetUp() override { gEvents.clear(); }
};

} // namespace

TEST_F(ComponentTest, OwnerFreesOwnedComponentsLastCreatedFirst)
{
    auto* root = new Probe(nullptr, "root");
    new Probe(root, "a");
    new Probe(root, "b");
    EXPECT_EQ(root->ComponentCount(), 2);
    EXPECT_EQ(root->FindComponent("b")->Name(), "b");
    Free(root);
    // The root's own destructor body logs first; its owned components follow, newest first.
    EXPECT_EQ(gEvents,
        (std::vector<std::string> {
            "before root", "delete root", "before b", "delete b", "before a", "delete a" }));
}

// The field is clear before the component's own destruction runs, so a notice sent while it goes
// that reads the field finds nothing; an empty field is left as it is.
TEST_F(ComponentTest, FreeAndNilClearsTheFieldBeforeTheComponentGoes)
{
    Probe root(nullptr, "root");
    struct Holder {
        Probe* field = nullptr;
    } holder;
    class Watcher : public Probe {
    public:
        Watcher(TComponent* owner, Holder& h)
            : Probe(owner, "watched")
            , h_(h)
        {
        }
        void BeforeDestruction() override
        {
            gEvents.push_back(h_.field ? "field set" : "field clear");
            Probe::BeforeDestruction();
        }

    private:
        Holder& h_;
    };
    holder.field = new Watcher(&root, holder);
    FreeAndNil(holder.field);
    EXPECT_EQ(holder.field, nullptr);
    EXPECT_EQ(root.ComponentCount(), 0);
    EXPECT_EQ(gEvents, (std::vector<std::string> { "field clear", "before watched", "delete watched" }));
    FreeAndNil(holder.field);
    EXPECT_EQ(gEvents.size(), 3u);
}

TEST_F(ComponentTest, DeletingAnOwnedComponentRemovesItFromItsOwner)
{
    Probe root(nullptr, "root");
    auto* a = new Probe(&root, "a");
    Free(a);
    EXPECT_EQ(root.ComponentCount(), 0);
}

TEST_F(ComponentTest, LoadingBracketCallsLoadedOnceOnEveryComponentOwnedFirst)
{
    Probe root(nullptr, "root");
    root.BeginLoading();
    auto* a = new Probe(&root, "a"); // made inside the bracket: takes part in it
    EXPECT_TRUE(a->ComponentState().csLoading);
    new Probe(a, "a1");
    root.EndLoading();
    EXPECT_EQ(gEvents, (std::vector<std::string> { "loaded a1", "loaded a", "loaded root" }));
    EXPECT_FALSE(a->ComponentState().csLoading);
    gEvents.clear();
    root.EndLoading(); // a second end does not load again
    EXPECT_TRUE(gEvents.empty());
}

TEST_F(ComponentTest, FreeNotificationTellsTheOtherSideAndStopsWhenRemoved)
{
    Probe watcher(nullptr, "watcher");
    auto* watched = new Probe(nullptr, "watched");
    watcher.FreeNotification(watched);
    Free(watched);
    EXPECT_EQ(watcher.lastRemoved, watched);

    auto* second = new Probe(nullptr, "second");
    watcher.lastRemoved = nullptr;
    watcher.FreeNotification(second);
    watcher.RemoveFreeNotification(second);
    Free(second);
    EXPECT_EQ(watcher.lastRemoved, nullptr);
}

TEST_F(ComponentTest, WatcherGoingFirstLeavesNoDanglingNotification)
{
    auto* watcher = new Probe(nullptr, "watcher");
    auto* watched = new Probe(nullptr, "watched");
    watcher->FreeNotification(watched);
    Free(watcher);
    Free(watched); // must not call into the freed watcher
    EXPECT_EQ(gEvents.back(), "delete watched");
}
