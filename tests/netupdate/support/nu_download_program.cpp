// A program that fetches an update over HTTP the way the application does, under whatever file-size
// limit it was started with: nu_download_program <control file URL> <working folder> <signal>, where
// <signal> is "ignored" (the program's own start: the limit becomes a write error) or "default" (the
// limit ends the process mid-download). Prints every status report, one a line. Exit codes: 0 the
// update arrived, 3 it failed, 2 bad arguments.

#include "netupdate/NUpdate.h"
#include "platform/fs/FileSizeSignal.h"

#include <QCoreApplication>

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    if (std::string(argv[3]) == "ignored")
        plat::IgnoreFileSizeSignal();
    QCoreApplication application(argc, argv);
    TNetUpdate update(nullptr);
    update.UpdateType = httpUpdate;
    update.UseWinTempDir = false;
    update.TempDirectory = argv[2];
    update.UpdateUpdate = nuuSilent;
    update.URL = argv[1];
    update.OnStatus = [](plat::TObject*, const std::string& text, int, int) {
        std::printf("%s\n", text.c_str());
        std::fflush(stdout);
    };
    if (update.StartConnection() != 0 || update.GetControlFile() != 0 || update.GetFileDetails() <= 0)
        return 3;
    const int result = update.GetFileUpdates();
    update.StopConnection();
    return result == 0 ? 0 : 3;
}
