// Start-up figures of the program: milliseconds from the process start to the main window shown,
// and resident memory after two idle seconds. With --bare it does the same for a plain Qt window,
// the peer the figures are compared with. Run it several times (see tests/app/bench_startup.sh).
#include "app/Unit1.h"
#include "app/frmWiFiListU.h"
#include "firmware/frmFirmwareUploadU.h"
#include "platform/forms/Application.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <time.h>
#include <unistd.h>

namespace {

// Milliseconds since this process started, from the kernel's own record of the start.
double processAgeMs()
{
    std::ifstream stat("/proc/self/stat");
    std::string content((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(content.substr(content.rfind(')') + 2));
    std::string field;
    unsigned long long startTicks = 0;
    for (int i = 3; i <= 22 && fields >> field; ++i)
        if (i == 22)
            startTicks = std::stoull(field);
    timespec now {};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs = now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
    return nowMs - startTicks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

long residentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

void reportLater(const char* what, double shownAt)
{
    QTimer::singleShot(2000, [what, shownAt] {
        std::printf("%s shown_ms=%.1f idle_rss_kib=%ld\n", what, shownAt, residentKiB());
        QCoreApplication::exit(0);
    });
}

} // namespace

int main(int argc, char** argv)
{
    const bool bare = argc > 1 && std::strcmp(argv[1], "--bare") == 0;
    if (bare) {
        QApplication app(argc, argv);
        QWidget window;
        window.resize(533, 481);
        window.show();
        QCoreApplication::processEvents();
        reportLater("bare-qt", processAgeMs());
        return app.exec();
    }
    // The start-up update check asks a closed loopback port: nothing leaves the machine.
    setenv("TESSALY_UPDATE_URL", "http://127.0.0.1:1/tessaly.ini", 0);
    plat::TApplication app(argc, argv);
    app.CreateForm(Form1);
    app.CreateForm(frmFirmwareUpload);
    app.CreateForm(frmWiFiList);
    double shownAt = 0;
    auto previous = Form1->OnShow;
    Form1->OnShow = [&](plat::TObject* sender) {
        if (previous)
            previous(sender);
        shownAt = processAgeMs();
        reportLater("tessaly", shownAt);
    };
    return app.Run();
}
