// Program block: the zip engine's dialogs installed, the main window first (it becomes the main window), then
// the firmware window and the WiFi-module picker, then the message loop.
#include "app/Unit1.h"
#include "app/ZipDialogs.h"
#include "app/frmWiFiListU.h"
#include "firmware/frmFirmwareUploadU.h"
#include "netupdate/NUpdate/NuInterruptedSwap.h"
#include "netupdate/NuFormDialogs.h"
#include "platform/classes/Log.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/fs/FileSizeSignal.h"

using namespace plat;

int main(int argc, char** argv)
{
    // Past a file-size limit a write fails (and is reported) instead of ending the program.
    IgnoreFileSizeSignal();
    // A swap of the program's files that was cut short is finished before anything of them runs; one
    // whose restarter would not end keeps the program from running on half its files.
    const TNuSwapRecovery recovery = NuFinishInterruptedSwap();
    RouteQtMessagesToLog(true);
    TApplication app(argc, argv);
    app.Initialize();
    if (!recovery.Refusal.empty()) {
        LogError("tessaly: " + recovery.Refusal);
        MessageBox(recovery.Refusal, "Tessaly", MB_OK | MB_ICONERROR);
        return 1;
    }
    InstallZipDialogs(); // archive components without handlers ask through these
    SetNUDialogs(std::make_shared<TNuFormDialogs>()); // the update's questions and windows
    app.MainFormOnTaskBar = true;
    app.Title = "Tessaly";
    SetStartRecovery(recovery); // told once the main window has been shown
    app.CreateForm(Form1);
    app.CreateForm(frmFirmwareUpload);
    app.CreateForm(frmWiFiList);
    return app.Run();
}
