// The peer of the start-up benchmark: a bare Qt window of the main window's size in a program that
// links Qt's widgets and nothing else. It prints the same figures as bench_startup does for the
// program (see there and tests/app/bench_startup.sh).
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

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
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6
        - startTicks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

long statusSum(const std::filesystem::path& file, const char* key)
{
    std::ifstream status(file);
    std::string line;
    long total = 0;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            total += std::stol(line.substr(std::strlen(key)));
    return total;
}

long long wakeups()
{
    long long total = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        total += statusSum(task.path() / "status", "voluntary_ctxt_switches:");
    return total;
}

} // namespace

int main(int argc, char** argv)
{
    const int idleSeconds = argc > 2 && std::strcmp(argv[1], "--idle") == 0 ? std::atoi(argv[2]) : 0;
    QApplication app(argc, argv);
    QWidget window;
    window.resize(533, 481);
    window.show();
    QCoreApplication::processEvents();
    const double shownAt = processAgeMs();
    QTimer::singleShot(2000, [=] {
        const long rss = statusSum("/proc/self/status", "VmRSS:");
        if (idleSeconds <= 0) {
            std::printf("bare-qt shown_ms=%.1f idle_rss_kib=%ld\n", shownAt, rss);
            QCoreApplication::exit(0);
            return;
        }
        QTimer::singleShot(5000, [=] {
            const long long before = wakeups();
            QTimer::singleShot(idleSeconds * 1000, [=] {
                std::printf("bare-qt shown_ms=%.1f idle_rss_kib=%ld wakeups_per_s=%.2f\n", shownAt, rss,
                    double(wakeups() - before) / idleSeconds);
                QCoreApplication::exit(0);
            });
        });
    });
    return app.exec();
}
