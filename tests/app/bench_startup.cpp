// Start-up figures of the program: milliseconds from the process start to the main window shown,
// and resident memory after two idle seconds; its peer is bench_bare_window. With --idle N it then
// counts the wake-ups of all its threads over N idle seconds; --clock sets the clock's address (a
// silent one: the poll goes on). Run it several times (see tests/app/bench_startup.sh).
#include "app/Unit1.h"
#include "app/frmWiFiListU.h"
#include "firmware/frmFirmwareUploadU.h"
#include "platform/forms/Application.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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

// Times any thread of this process went to sleep so far: each is followed by a wake-up.
long long wakeups()
{
    long long total = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream status(task.path() / "status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                total += std::stoll(line.substr(line.find(':') + 1));
    }
    return total;
}

constexpr int kSettleMs = 5000;

struct Options {
    int idleSeconds = 0;
    std::string clockIP, clockPort;
};

void reportLater(const char* what, double shownAt, int idleSeconds)
{
    QTimer::singleShot(2000, [what, shownAt, idleSeconds] {
        const long rss = residentKiB();
        if (idleSeconds <= 0) {
            std::printf("%s shown_ms=%.1f idle_rss_kib=%ld\n", what, shownAt, rss);
            QCoreApplication::exit(0);
            return;
        }
        // Counted once the start-up's own timers (the caret's first blinks among them) are over.
        QTimer::singleShot(kSettleMs, [=] {
            const long long before = wakeups();
            QTimer::singleShot(idleSeconds * 1000, [=] {
                const double perSecond = double(wakeups() - before) / idleSeconds;
                std::printf(
                    "%s shown_ms=%.1f idle_rss_kib=%ld wakeups_per_s=%.2f\n", what, shownAt, rss, perSecond);
                QCoreApplication::exit(0);
            });
        });
    });
}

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
        if (!o.clockIP.empty()) {
            Form1->edIP->SetText(o.clockIP);
            Form1->edPort->SetText(o.clockPort);
        }
        reportLater("tessaly", shownAt, o.idleSeconds);
    };
    return app.Run();
}
