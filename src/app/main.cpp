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
#include "platform/fs/FileSizeSignal.h"

using namespace plat;

int main(int argc, char** argv)
{
    IgnoreFileSizeSignal();
    // A swap of the program's files that was cut short is finished before anything of them runs.
    NuFinishInterruptedSwap();
    RouteQtMessagesToLog(true);
    TApplication app(argc, argv);
    app.Initialize();
    InstallZipDialogs(); // archive components without handlers ask through these
    SetNUDialogs(std::make_shared<TNuFormDialogs>()); // the update's questions and windows
    app.MainFormOnTaskBar = true;
    app.Title = "Tessaly";
    app.CreateForm(Form1);
    app.CreateForm(frmFirmwareUpload);
    app.CreateForm(frmWiFiList);
    return app.Run();
}
