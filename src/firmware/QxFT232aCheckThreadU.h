#pragma once
// One FT232 discovery pass: takes the host's FTDI device list and builds the device table from it.
// It works on copies of the component's state and hands its result back through the component's
// worker reports, so a component destroyed meanwhile is never touched.

#include "firmware/QxFT232aScan.h"
#include "platform/classes/Thread.h"
#include "platform/classes/WorkerReports.h"

#include <functional>

class TQxFT232aCheckThread : public plat::TThread {
public:
    using TDone = std::function<void(const TFT232aScanResult&)>;
    // Starts at once and frees itself; Done runs on the GUI thread while the receiver is alive.
    TQxFT232aCheckThread(TFT232aScanInput input, plat::TWorkerReports reports, TDone done);

protected:
    void Execute() override;

private:
    TFT232aScanInput FInput;
    plat::TWorkerReports FReports;
    TDone FDone;
};
