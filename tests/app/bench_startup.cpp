// Start-up figures of the program: milliseconds from the process start to the main window shown,
// and resident memory after two idle seconds; its peer is bench_bare_window. With --idle N it then
// counts the wake-ups of all its threads over N idle seconds; --clock sets the clock's address (a
// silent one: the poll goes on). Run it several times (see tests/app/bench_startup.sh).
#include "app/Unit1.h"
#include "app/frmWiFiListU.h"
#include "firmware/frmFirmwareUploadU.h"
#include "netupdate/NUpdate/NuInterruptedSwap.h"
#include "platform/forms/Application.h"

#include "BenchFigures.h"

#include <cstdlib>
#include <string>

namespace {

struct Options {
    int idleSeconds = 0;
    std::string clockIP, clockPort;
};

Options parse(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--idle" && i + 1 < argc) {
            o.idleSeconds = std::atoi(argv[++i]);
        } else if (a == "--clock" && i + 1 < argc) {
            const std::string v = argv[++i];
            o.clockIP = v.substr(0, v.find(':'));
            o.clockPort = v.find(':') == std::string::npos ? "8899" : v.substr(v.find(':') + 1);
        }
    }
    return o;
}

} // namespace

int main(int argc, char** argv)
{
    const Options o = parse(argc, argv);
    // The start-up update check asks a closed loopback port: nothing leaves the machine.
    setenv("TESSALY_UPDATE_URL", "http://127.0.0.1:1/tessaly.ini", 0);
    // As the program's start: a swap of its files cut short is finished first (a restart's new
    // program waits here for the restarter's last flush).
    NuFinishInterruptedSwap();
    plat::TApplication app(argc, argv);
    app.CreateForm(Form1);
    app.CreateForm(frmFirmwareUpload);
    app.CreateForm(frmWiFiList);
    double shownAt = 0;
    auto previous = Form1->OnShow;
    Form1->OnShow = [&](plat::TObject* sender) {
        if (previous)
            previous(sender);
        shownAt = benchfigures::processAgeMs();
        if (!o.clockIP.empty()) {
            Form1->edIP->SetText(o.clockIP);
            Form1->edPort->SetText(o.clockPort);
        }
        // Ended as Restart ends it: the application is terminated, its windows go without a close.
        benchfigures::reportLater("tessaly", shownAt, o.idleSeconds, [] { plat::Application->Terminate(); });
    };
    return app.Run();
}
