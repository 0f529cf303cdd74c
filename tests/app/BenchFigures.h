#pragma once
// What the start-up benchmark and its bare Qt peer measure of their own process, and how they
// report it: the age at which the window shows, resident memory two seconds later and, when asked,
// wake-ups over idle seconds once start-up's own timers are over.

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <time.h>
#include <unistd.h>

namespace benchfigures {

// Milliseconds since this process started, from the kernel's own record of the start.
inline double processAgeMs()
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

inline long residentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

// Times any thread of this process went to sleep so far: each is followed by a wake-up.
inline long long wakeups()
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

// With BENCH_SHOWN_FILE set, the moment the window showed (CLOCK_MONOTONIC, milliseconds) goes to
// that file and the program ends at once: the restarter's benchmark times a restart up to there.
// With BENCH_END_ON_INPUT set too, it ends instead when its standard input becomes readable (a byte
// or the pipe closed), through end (leaving the event loop as Restart does): the program a restart
// replaces.
inline bool markShownAndQuit(const std::function<void()>& end)
{
    const char* path = std::getenv("BENCH_SHOWN_FILE");
    if (!path || !*path)
        return false;
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::ofstream(path) << std::fixed << now.tv_sec * 1000.0 + now.tv_nsec / 1e6 << "\n";
    const char* onInput = std::getenv("BENCH_END_ON_INPUT");
    if (onInput && *onInput) {
        auto* input = new QSocketNotifier(0, QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(input, &QSocketNotifier::activated, [input, end] {
            input->setEnabled(false);
            end();
        });
        return true;
    }
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    return true;
}

inline void reportLater(
    const char* what, double shownAt, int idleSeconds,
    const std::function<void()>& end = [] { QCoreApplication::exit(0); })
{
    if (markShownAndQuit(end))
        return;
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

} // namespace benchfigures
