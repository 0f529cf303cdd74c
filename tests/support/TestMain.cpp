// Test entry point: a headless QApplication lives for the whole run, so GUI-thread dispatch,
// timers and posted messages behave as in the program. A Qt warning nobody expected fails the
// test that caused it (or the run, outside any test).
#include "QtMessageGuard.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    // Set here rather than by CTest, which would keep only the first of several variables.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("TESSALY_SOURCE_DIR", TESSALY_SOURCE_DIR_DEFAULT, 0);
    setenv("TESSALY_BINARY_DIR", TESSALY_BINARY_DIR_DEFAULT, 0);
    testenv::InstallQtMessageGuard();
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    return testenv::StrayQtWarnings() > 0 ? EXIT_FAILURE : result;
}
