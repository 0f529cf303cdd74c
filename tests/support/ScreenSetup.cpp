/*
 * Describes the wanted screens in a JSON file, points Qt's offscreen platform at it through
 * QT_QPA_PLATFORM and reruns the test in a child with that environment.
 */
#include "ScreenSetup.h"

#include "ChildRun.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace testenv {

namespace {
const char* const kChildVariable = "TESSALY_SCREEN_SET_TEST";
} // namespace

bool RunWithScreens(const std::vector<ScreenSpec>& screens)
{
    if (InChildRun(kChildVariable))
        return true;

    // Removes itself with the file when this function returns, which is after
    // RunCurrentTestInChild has waited for the child.
    QTemporaryDir dir;
    EXPECT_TRUE(dir.isValid());
    QFile config(dir.filePath("screens.json"));
    EXPECT_TRUE(config.open(QIODevice::WriteOnly));
    std::string json = R"({"screens": [)";
    for (size_t i = 0; i < screens.size(); ++i) {
        const ScreenSpec& s = screens[i];
        // The comma goes before every screen but the first; the names count up from screen0.
        json += (i ? "," : "") + std::string(R"({"name": "screen)") + std::to_string(i) + R"(", "x": )"
            + std::to_string(s.x) + R"(, "y": )" + std::to_string(s.y) + R"(, "width": )"
            + std::to_string(s.width) + R"(, "height": )" + std::to_string(s.height) + R"(, "logicalDpi": )"
            + std::to_string(s.logicalDpi) + "}";
    }
    json += "]}";
    config.write(json.c_str());
    // Closing writes out buffered data, so it must come before the child starts reading the file.
    config.close();

    RunCurrentTestInChild(kChildVariable,
        {
            { "QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toStdString() },
            // Qt's own scaling would turn a screen's dots per inch into a pixel ratio over 96.
            { "QT_ENABLE_HIGHDPI_SCALING", "0" },
        });
    return false;
}

} // namespace testenv
