#include "platform/forms/Application.h"

#include "platform/classes/Thread.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace plat;

namespace {

class SelfFreeing : public TThread {
public:
    explicit SelfFreeing(std::atomic<bool>& freed)
        : FFreed(freed)
    {
        FreeOnTerminate = true;
    }
    ~SelfFreeing() override { FFreed = true; }

protected:
    void Execute() override { }

private:
    std::atomic<bool>& FFreed;
};

} // namespace

TEST(Application, ItsEndServesTheLastStepOfSelfFreeingWorkers)
{
    // The worker's termination handler needs the GUI thread, which does not pump before the end.
    std::atomic<bool> freed { false };
    bool handled = false;
    {
        TApplication app;
        auto* worker = new SelfFreeing(freed);
        worker->OnTerminate = [&](TThread*) { handled = true; };
        worker->Start();
    }
    EXPECT_TRUE(handled);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!freed && std::chrono::steady_clock::now() < end)
        std::this_thread::yield(); // the thread deletes itself just after its handler
    EXPECT_TRUE(freed);
}
