/*
 * Checks how worker threads start, report to the GUI thread, end and get freed, and then the scope
 * guards for restoring a value and undoing a failed step. The thread tests run a small TThread
 * subclass whose body is a lambda; results travel back through atomics or through variables
 * touched on the GUI thread. Since synchronized calls need the GUI thread, the tests wait by
 * pumping events or by WaitFor instead of merely sleeping.
 */
#include "platform/classes/Thread.h"

#include "platform/classes/Component.h"
#include "platform/classes/ScopedRestore.h"
#include "platform/classes/UndoOnThrow.h"
#include "platform/classes/WorkerReports.h"

#include "TestEnv.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>

using namespace plat;

namespace {

// Runs the given body in Execute and records that it ran. A suspended one lets a test set flags
// and handlers before the thread can read them.
class Worker : public TThread {
public:
    explicit Worker(bool suspended, std::function<void(Worker&)> body = {})
        : TThread()
        , body_(std::move(body))
    {
        // Start belongs in the constructor's body: by then body_ and the flags are built, so a
        // thread that runs at once finds them ready.
        if (!suspended)
            Start();
    }
    ~Worker() override
    {
        Terminate();
        WaitFor(); // Execute uses body_, a member of this part
        if (destroyed)
            *destroyed = true;
    }
    std::atomic<bool> ran { false };
    // Points outside the object, because a worker that frees itself cannot be asked afterwards.
    // Null means that nobody watches.
    std::atomic<bool>* destroyed = nullptr;

protected:
    void Execute() override
    {
        // Set before the body, so that it is true even if the body throws.
        ran = true;
        if (body_)
            body_(*this);
    }

private:
    std::function<void(Worker&)> body_;
};

} // namespace

TEST(Thread, SuspendedThreadRunsOnlyAfterStart)
{
    Worker w(true);
    // Gives a thread that started too early the time to show it.
    testenv::pumpFor(std::chrono::milliseconds(30));
    EXPECT_FALSE(w.ran);
    w.Start();
    w.WaitFor();
    EXPECT_TRUE(w.ran);
}

TEST(Thread, FreeOnTerminateRunsHandlerOnGuiThreadThenFreesItself)
{
    std::atomic<bool> destroyed { false };
    bool handlerOnGui = false;
    // After Start the object may vanish at any moment, so everything is set up before it and only
    // the test's own variables are read later.
    auto* w = new Worker(true);
    w->destroyed = &destroyed;
    w->FreeOnTerminate = true;
    w->OnTerminate = [&](TThread*) { handlerOnGui = IsMainThread(); };
    w->Start();
    ASSERT_TRUE(testenv::waitUntil([&] { return destroyed.load(); }));
    EXPECT_TRUE(handlerOnGui);
}

TEST(Thread, SynchronizeRunsOnGuiThreadAndWaits)
{
    std::atomic<int> step { 0 };
    bool onGui = false;
    // The body captures step and onGui by reference; both are declared before w and so outlive it.
    Worker w(false, [&](Worker&) {
        TThread::Synchronize([&] {
            onGui = IsMainThread();
            step = 1;
        });
        EXPECT_EQ(step.load(), 1); // the call has finished before Synchronize returns
        step = 2;
    });
    ASSERT_TRUE(testenv::waitUntil([&] { return step.load() == 2; }));
    EXPECT_TRUE(onGui);
    w.WaitFor();
}

TEST(Thread, WaitForOnGuiThreadServesSynchronizedCalls)
{
    // Without serving them, the worker would block in Synchronize and WaitFor would never return.
    int calls = 0;
    // calls needs no atomic: the increments run on the GUI thread, which is also the one that
    // reads the sum.
    Worker w(false, [&](Worker&) {
        for (int i = 0; i < 3; ++i)
            TThread::Synchronize([&] { ++calls; });
    });
    w.WaitFor();
    EXPECT_EQ(calls, 3);
}

TEST(Thread, ExceptionInExecuteIsKeptNotThrown)
{
    Worker w(false, [](Worker&) { throw std::runtime_error("socket gone"); });
    w.WaitFor();
    EXPECT_EQ(w.FatalException(), "socket gone");
}

TEST(Thread, DestroyingARunningThreadTerminatesAndWaits)
{
    std::atomic<bool> sawTerminate { false };
    {
        Worker w(false, [&](Worker& self) {
            while (!self.Terminated())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // Set only after the loop has seen Terminated, so the check below holds only if
            // leaving the block both asked the thread to stop and waited for it.
            sawTerminate = true;
        });
        testenv::pumpFor(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(sawTerminate);
}

TEST(Thread, CriticalSectionIsRecursive)
{
    TCriticalSection cs;
    cs.Enter();
    EXPECT_TRUE(cs.TryEnter());
    cs.Leave();
    cs.Leave();
    std::atomic<bool> got { false };
    // Another thread gets in only when each entry has been matched by a Leave; after a single
    // Leave the section would still be held.
    std::thread other([&] {
        got = cs.TryEnter();
        if (got)
            cs.Leave();
    });
    other.join();
    EXPECT_TRUE(got);
}

TEST(Thread, AThreadThatFreesItselfAtOnceDoesNotOutrunStart)
{
    // The body is empty, so the thread would delete itself while Start still sets it up.
    std::atomic<int> destroyed { 0 };
    for (int i = 0; i < 200; ++i) {
        auto* w = new Worker(true);
        std::atomic<bool> gone { false };
        w->destroyed = &gone;
        w->FreeOnTerminate = true;
        w->Start();
        // The round may not end earlier: the worker's destructor writes through its pointer into
        // gone, which lives only for this round.
        ASSERT_TRUE(testenv::waitUntil([&] { return gone.load(); }));
        ++destroyed;
    }
    EXPECT_EQ(destroyed, 200);
}

namespace {

// A component whose worker keeps reporting until told to stop.
class Receiver : public TComponent {
public:
    Receiver()
        : TComponent(nullptr)
    {
    }
    std::vector<int> received;
};

} // namespace

// The worker alternates queued and waiting reports while the receiver is freed on the GUI thread.
// From then on no report may run, yet the worker has to keep looping instead of blocking.
TEST(WorkerReports, AComponentDestroyedWhileItsWorkerReportsGetsNothingMoreAndTheWorkerGoesOn)
{
    auto* receiver = new Receiver;
    bool freed = false;
    bool deliveredAfterDestruction = false;
    std::atomic<int> sent { 0 };
    std::atomic<int> refused { 0 };
    const TWorkerReports reports(*receiver);
    Worker worker(false, [&](Worker& self) {
        for (int i = 0; !self.Terminated(); ++i) {
            // i is captured by value, since a queued report may run after the loop has moved on.
            reports.Post([&, i] {
                deliveredAfterDestruction = deliveredAfterDestruction || freed;
                receiver->received.push_back(i);
            });
            // Send tells whether the report ran; false means that the receiver is gone, and the
            // worker counts it and carries on.
            const bool ran
                = reports.Send([&] { deliveredAfterDestruction = deliveredAfterDestruction || freed; });
            ++(ran ? sent : refused);
        }
    });
    // Past 20 delivered reports the stream is surely flowing when the receiver goes.
    ASSERT_TRUE(testenv::waitUntil([&] { return sent.load() > 20; }));
    std::vector<int> before;
    {
        // Freed from inside a report, as a handler may do, while more reports wait in the queue.
        TThread::Queue([&] {
            // The copy comes first because the vector goes with the receiver. freed is set before
            // Free, so a report delivered during the destruction would count as too late as well.
            before = receiver->received;
            freed = true;
            Free(receiver);
        });
    }
    ASSERT_TRUE(testenv::waitUntil([&] { return refused.load() > 5; }));
    worker.Terminate();
    worker.WaitFor();
    EXPECT_FALSE(deliveredAfterDestruction);
    EXPECT_FALSE(before.empty());
}

TEST(ScopedRestore, PutsTheOldValueBackHoweverTheScopeEnds)
{
    bool flag = false;
    std::string text = "old";
    {
        TScopedRestore<bool> f(flag, true);
        TScopedRestore<std::string> t(text, "new");
        EXPECT_TRUE(flag);
        EXPECT_EQ(text, "new");
    }
    EXPECT_FALSE(flag);
    EXPECT_EQ(text, "old");
    // The same must hold when an exception ends the scope: flag is true at the throw and false
    // again once the handler has been reached.
    try {
        TScopedRestore<bool> f(flag, true);
        throw std::runtime_error("leaves the scope");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(flag);
}

// A step guarded by TUndoOnThrow that ends by itself; counts its undos.
struct GuardedStep {
    int& undone;
    void run(bool throwOut, bool throwInside) const
    {
        // Declared first, so that both throws below happen within its scope. It has to tell an
        // exception handled inside from one that leaves.
        const TUndoOnThrow undo([this] { ++undone; });
        if (throwInside)
            try {
                throw std::runtime_error("handled inside");
            } catch (const std::runtime_error&) {
            }
        if (throwOut)
            throw std::runtime_error("the step failed");
    }
};

// A step that ends normally while another exception unwinds past it.
struct StepInADestructor {
    int& undone;
    // Runs while the outer exception is in flight, so merely asking whether one is in flight would
    // answer yes and undo a step that ended well. The guard must notice only an exception that is
    // new since its construction.
    ~StepInADestructor() { GuardedStep { undone }.run(false, false); }
};

TEST(UndoOnThrow, UndoesOnlyWhenAnExceptionLeavesTheScope)
{
    const struct {
        const char* name;
        bool throwOut;
        bool throwInside;
        int undos;
    } rows[] = {
        { "ends normally", false, false, 0 },
        { "an exception handled inside", false, true, 0 },
        { "an exception leaves", true, false, 1 },
        { "both", true, true, 1 },
    };
    for (const auto& r : rows) {
        int undone = 0;
        std::string arrived;
        try {
            GuardedStep { undone }.run(r.throwOut, r.throwInside);
        } catch (const std::runtime_error& e) {
            arrived = e.what();
        }
        EXPECT_EQ(undone, r.undos) << r.name;
        // The guard must not swallow the exception either: it arrives with its own text.
        EXPECT_EQ(arrived, r.throwOut ? "the step failed" : "") << r.name;
    }

    int undone = 0;
    try {
        // Built before the throw, so that its destructor runs during the unwinding.
        StepInADestructor step { undone };
        throw std::runtime_error("unwinding");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(undone, 0) << "a step that ends normally during unwinding";
}

TEST(UndoOnThrow, AFailingUndoLeavesTheStepsOwnExceptionToGoOn)
{
    std::string arrived;
    try {
        // An exception that leaves a destructor during unwinding ends the program, so the guard
        // has to keep the undo's failure to itself.
        const TUndoOnThrow undo([] { throw std::logic_error("the undo failed"); });
        throw std::runtime_error("the step failed");
    } catch (const std::exception& e) {
        arrived = e.what();
    }
    EXPECT_EQ(arrived, "the step failed");
}
