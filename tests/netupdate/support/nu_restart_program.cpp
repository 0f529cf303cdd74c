// A program that updates itself the way the application does: nu_restart_program <control file>
// <working folder> fetches the update the control file names into the working folder and hands
// over to the carried restarter, then ends. Exit codes: 0 handed over, 3 the update failed, 4 no
// restart was due, 5 the hand-over was refused, 6 an exception.

#include "netupdate/NUpdate.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 3)
        return 2;
    TNetUpdate update(nullptr);
    update.UpdateType = fileUpdate;
    update.UseWinTempDir = false;
    update.TempDirectory = argv[2];
    update.UpdateUpdate = nuuSilent;
    update.URL = argv[1];
    bool handedOver = false;
    update.OnAppDoClose = [&](plat::TObject*) { handedOver = true; };
    try {
        if (update.GetControlFile() != 0 || update.GetFileDetails() <= 0 || update.GetFileUpdates() != 0)
            return 3;
        update.StopConnection();
        if (!update.AppNeedsRestart())
            return 4;
        update.DoRestart();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 6;
    }
    return handedOver ? 0 : 5;
}
