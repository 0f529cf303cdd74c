#pragma once
// What the update component's threaded check shares with the GUI thread that may cancel it.

#include "platform/net/InternetSession.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

// The check's answer on the GUI thread; Failure is the text of an exception that left the check.
using TNuCheckDone = std::function<void(bool Available, const std::string& Failure)>;

// The check's open root handle as another thread may close it; the flow's own handle belongs to
// the thread that runs the flow.
struct TNuCheckCancel {
    // Called by the flow as its root handle opens: a cancel that came first ends it at once.
    void Share(const std::shared_ptr<plat::TInternetSession>& Opened)
    {
        const std::lock_guard<std::mutex> lock(Lock);
        Session = Opened;
        if (Opened && Cancelled)
            Opened->Close();
    }
    // Called from another thread.
    void Cancel()
    {
        Cancelled = true;
        const std::lock_guard<std::mutex> lock(Lock);
        if (const auto open = Session.lock())
            open->Close();
    }
    std::mutex Lock;
    std::weak_ptr<plat::TInternetSession> Session;
    std::atomic<bool> Cancelled { false };
};
