// The peer of the start-up benchmark: a bare Qt window of the main window's size in a program that
// links Qt's widgets and nothing else. It prints the same figures as bench_startup does for the
// program (see there and tests/app/bench_startup.sh).
#include "BenchFigures.h"

#include <QApplication>
#include <QWidget>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    const int idleSeconds = argc > 2 && std::strcmp(argv[1], "--idle") == 0 ? std::atoi(argv[2]) : 0;
    QApplication app(argc, argv);
    QWidget window;
    window.resize(533, 481);
    window.show();
    QCoreApplication::processEvents();
    benchfigures::reportLater("bare-qt", benchfigures::processAgeMs(), idleSeconds);
    return app.exec();
}
