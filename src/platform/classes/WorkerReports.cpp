/*
 * Hands a worker's reports to the GUI thread and tests the receiver there, just before each would
 * run.
 */
#include "platform/classes/WorkerReports.h"

#include "platform/classes/Thread.h"

namespace plat {

void TWorkerReports::Post(std::function<void()> fn) const
{
    // The token is copied, so a queued report can outlive this object.
    TThread::Queue([receiver = FReceiver, fn = std::move(fn)] {
        if (receiver.Alive())
            fn();
    });
}

bool TWorkerReports::Send(const std::function<void()>& fn) const
{
    bool ran = false;
    TThread::Synchronize([&] {
        if (!FReceiver.Alive())
            return;
        ran = true;
        fn();
    });
    return ran;
}

} // namespace plat
