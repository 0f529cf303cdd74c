/*
 * Runs one discovery pass on its own thread: it reads the D2XX device list, has ScanFT232Devices
 * turn it into a table, and posts the outcome through the worker reports.
 */
#include "firmware/QxFT232aCheckThreadU.h"

#include "platform/usb/D2XXUnit.h"

#include <exception>

using namespace plat;

TQxFT232aCheckThread::TQxFT232aCheckThread(TFT232aScanInput input, TWorkerReports reports, TDone done)
    : FInput(std::move(input))
    , FReports(std::move(reports))
    , FDone(std::move(done))
{
    FreeOnTerminate = true;
    Start();
}

void TQxFT232aCheckThread::Execute()
{
    TFT232aScanResult result;
    // Preset so that a pass that throws still reports the earlier table and active serial, with
    // ListCount 0 and SeekPortOK -1.
    result.Table = FInput.Table;
    result.ActiveSerial = FInput.ActiveSerial;
    try {
        TD2XX& d2xx = TD2XX::Instance();
        d2xx.SetErrorSwitch(false);
        uint32_t count = 0;
        std::vector<TFtDeviceNode> nodes;
        d2xx.CreateDeviceInfoList(count);
        d2xx.GetDeviceInfoList(nodes);
        result = ScanFT232Devices(nodes, FInput);
    } catch (const std::exception&) {
        // A failed pass reports what it has; the report handler then rescans.
    }
    FReports.Post([done = FDone, result] { done(result); });
}
