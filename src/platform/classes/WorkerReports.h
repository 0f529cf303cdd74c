#pragma once
// How a worker thread reports to a component that may be destroyed before the worker ends: each
// report runs on the GUI thread, in order with the worker's other handed-over calls (its posted
// messages and its end handler), and only while the component is alive; after its destruction
// has begun, reports are dropped and a waiting worker is let go.

#include "platform/classes/Component.h"

#include <functional>

namespace plat {

class TWorkerReports {
public:
    TWorkerReports() = default;
    // On the GUI thread, while the receiver is alive.
    explicit TWorkerReports(const TComponent& receiver)
        : FReceiver(receiver.AliveToken())
    {
    }

    // Any thread: fn runs later on the GUI thread, unless the receiver has gone by then.
    void Post(std::function<void()> fn) const;
    // Any thread: the same, waiting until it ran; false when the receiver had gone and it did not.
    bool Send(const std::function<void()>& fn) const;
    // GUI thread: whether the receiver is still alive.
    bool ReceiverAlive() const { return FReceiver.Alive(); }

private:
    TAliveToken FReceiver;
};

} // namespace plat
