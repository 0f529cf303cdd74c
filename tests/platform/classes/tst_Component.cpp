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

// Two components that each hold the other (a control and its context menu, which notes the control
// it was opened over) ask each for itself: when one drops its reference, the other's request stays,
// whichever side drops and whichever goes first.
TEST_F(ComponentTest, EachSidesRequestStandsWhenTheOtherRemovesItsOwn)
{
    struct Case {
        bool firstRemoves; // else the second drops its request
        bool firstGoes; // else the second is freed first
    };
    for (const Case c :
        { Case { true, true }, Case { true, false }, Case { false, true }, Case { false, false } }) {
        SCOPED_TRACE(std::string(c.firstRemoves ? "first" : "second") + " removes, "
            + (c.firstGoes ? "first" : "second") + " goes first");
        auto* first = new Probe(nullptr, "first");
        auto* second = new Probe(nullptr, "second");
        first->FreeNotification(second);
        second->FreeNotification(first);
        Probe* remover = c.firstRemoves ? first : second;
        Probe* keeper = c.firstRemoves ? second : first;
        remover->RemoveFreeNotification(keeper);
        Probe* goesFirst = c.firstGoes ? first : second;
        Probe* stays = c.firstGoes ? second : first;
        Free(goesFirst);
        // The keeper still asked; the remover hears too, since a link is told from both ends.
        EXPECT_EQ(stays->lastRemoved, goesFirst);
        Free(stays);
    }
}

// A request made twice is one request: removing it once ends it.
TEST_F(ComponentTest, ARequestRepeatedIsRemovedOnce)
{
    Probe watcher(nullptr, "watcher");
    auto* watched = new Probe(nullptr, "watched");
    watcher.FreeNotification(watched);
    watcher.FreeNotification(watched);
    watcher.RemoveFreeNotification(watched);
    Free(watched);
    EXPECT_EQ(watcher.lastRemoved, nullptr);
}
