/*
 * Reruns the current test in a new process of the same executable and passes its failures on. The
 * parent puts the test's full name into an environment variable, and the child, finding its own
 * name there, goes on with the test body instead of starting yet another child. InAProcessOfItsOwn
 * joins both halves for a test that needs no other change to its environment.
 */
#include "ChildRun.h"

#include "TimeFactor.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <cstdlib>

namespace testenv {

namespace {
std::string CurrentTest()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::string(info->test_suite_name()) + "." + info->name();
}
} // namespace

bool InChildRun(const char* Variable)
{
    const char* running = std::getenv(Variable);
    return running && CurrentTest() == running;
}

void RunCurrentTestInChild(const char* Variable, const std::vector<std::pair<std::string, std::string>>& Env)
{
    const std::string name = CurrentTest();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto& [key, value] : Env)
        env.insert(QString::fromStdString(key), QString::fromStdString(value));
    env.insert(Variable, QString::fromStdString(name));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(
        QCoreApplication::applicationFilePath(), { QString::fromStdString("--gtest_filter=" + name) });
    const bool finished = child.waitForFinished(static_cast<int>(60000 * timeFactor()));
    const std::string out = child.readAll().toStdString();
    EXPECT_TRUE(finished) << out;
    EXPECT_EQ(child.exitCode(), 0) << out;
    // Exit code 0 is not enough: a filter that matches nothing, or a skipped test, also exits with
    // 0.
    EXPECT_NE(out.find("[  PASSED  ] 1 test."), std::string::npos) << out;
}

bool InAProcessOfItsOwn()
{
    const char* variable = "TESSALY_OWN_PROCESS_TEST";
    if (InChildRun(variable))
        return true;
    RunCurrentTestInChild(variable, {});
    return false;
}

} // namespace testenv
