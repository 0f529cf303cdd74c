#include "ScreenSetup.h"

#include "TimeFactor.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace testenv {

namespace {
const char* const kChildVariable = "TESSALY_SCREEN_SET_TEST";
} // namespace

bool RunWithScreens(const std::vector<ScreenSpec>& screens)
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = std::string(info->test_suite_name()) + "." + info->name();
    if (const char* running = std::getenv(kChildVariable); running && name == running)
        return true;

    QTemporaryDir dir;
    EXPECT_TRUE(dir.isValid());
    QFile config(dir.filePath("screens.json"));
    EXPECT_TRUE(config.open(QIODevice::WriteOnly));
    std::string json = R"({"screens": [)";
    for (size_t i = 0; i < screens.size(); ++i) {
        const ScreenSpec& s = screens[i];
        json += (i ? "," : "") + std::string(R"({"name": "screen)") + std::to_string(i) + R"(", "x": )"
            + std::to_string(s.x) + R"(, "y": )" + std::to_string(s.y) + R"(, "width": )"
            + std::to_string(s.width) + R"(, "height": )" + std::to_string(s.height) + R"(, "logicalDpi": )"
            + std::to_string(s.logicalDpi) + "}";
    }
    json += "]}";
    config.write(json.c_str());
    config.close();

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName());
    env.insert(kChildVariable, QString::fromStdString(name));
    // Qt's own scaling would turn a screen's dots per inch into a pixel ratio over 96.
    env.insert("QT_ENABLE_HIGHDPI_SCALING", "0");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(
        QCoreApplication::applicationFilePath(), { QString::fromStdString("--gtest_filter=" + name) });
    const bool finished = child.waitForFinished(static_cast<int>(60000 * timeFactor()));
    const std::string out = child.readAll().toStdString();
    EXPECT_TRUE(finished) << out;
    EXPECT_EQ(child.exitCode(), 0) << out;
    EXPECT_NE(out.find("[  PASSED  ] 1 test."), std::string::npos) << out;
    return false;
}

} // namespace testenv
