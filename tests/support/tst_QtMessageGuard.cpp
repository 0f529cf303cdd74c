// The guard every test runs under: an unexpected Qt warning fails the test, an allowed one not.

#include "QtMessageGuard.h"

#include <QtGlobal>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <thread>

// The tests emit Qt messages and check which of them the guard turns into gtest failures. The
// expected-failure macros intercept a failure whose text contains the given string, and fail the
// test themselves when none arrives.
TEST(QtMessageGuard, AnUnexpectedWarningOrCriticalFailsTheTest)
{
    EXPECT_NONFATAL_FAILURE(qWarning("a stray warning"), "unexpected Qt warning: a stray warning");
    EXPECT_NONFATAL_FAILURE(qCritical("a stray critical"), "unexpected Qt critical: a stray critical");
}

TEST(QtMessageGuard, AWarningFromAWorkerThreadFailsTheTestToo)
{
    // The plain macro intercepts failures of the calling thread only, so a failure raised on the
    // worker needs this one. The join makes sure the warning was issued before the macro checks.
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(
        std::thread([] { qWarning("from a worker"); }).join(), "unexpected Qt warning: from a worker");
}

TEST(QtMessageGuard, AllowedMessagesAndDebugOutputPass)
{
    qDebug("debug output is no warning");
    qInfo("nor is information");
    qWarning("QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-test'");
    EXPECT_TRUE(testenv::IsAllowedQtMessage("XDG_RUNTIME_DIR not set"));
    EXPECT_FALSE(testenv::IsAllowedQtMessage("QPainter::begin: Paint device returned engine == 0"));
}

TEST(QtMessageGuard, AScopedAllowanceEndsWithItsScope)
{
    {
        testenv::ScopedQtMessageAllowance allow("expected here", "the test provokes it");
        qWarning("a message expected here");
    }
    // The text is the same as inside the scope, so only the allowance's end can change the
    // outcome.
    EXPECT_NONFATAL_FAILURE(
        qWarning("a message expected here"), "unexpected Qt warning: a message expected here");
}
