#pragma once
// The ribbon_demo program itself run by a test under Xvfb (XvfbSession.h), with a config home of the
// test's: started, found on the screen, closed as its user closes it, and what it printed.

#include "XvfbSession.h"

#include "TestEnv.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace demox {

using namespace std::chrono_literals;

// The ribbon_demo program run by the test, with its own config home, its messages collected.
class DemoProgram {
public:
    DemoProgram(const std::string& ConfigHome, const QStringList& Wrapper = {},
        const std::vector<std::pair<QString, QString>>& Env = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", QString::fromStdString(ConfigHome));
        env.insert("HOME", QString::fromStdString(ConfigHome));
        for (const auto& [name, value] : Env)
            env.insert(name, value);
        FProcess.setProcessEnvironment(env);
        FProcess.setProcessChannelMode(QProcess::MergedChannels);
        QStringList args = Wrapper;
        args << RIBBON_DEMO_PROGRAM;
        FProcess.start(args.front(), args.mid(1));
    }
    ~DemoProgram()
    {
        if (FProcess.state() != QProcess::NotRunning) {
            FProcess.kill();
            FProcess.waitForFinished(10000);
        }
    }
    qint64 Pid() const { return FProcess.processId(); }
    bool Running() const { return FProcess.state() != QProcess::NotRunning; }
    // Its main window once the window manager shows it; 0 when none (yet).
    static unsigned long Window()
    {
        const std::string ids = testenv::XdoTool("search --onlyvisible --name \"^Ribbon demo$\"");
        return std::strtoul(ids.c_str(), nullptr, 10);
    }
    // Shown, or the program ended without a window.
    bool Shown()
    {
        testenv::waitUntil([&] { return !Running() || Window() != 0; }, 60s);
        return Running() && Window() != 0;
    }
    // Alt+F4 on its window, as the user closes it.
    static void CloseByKey()
    {
        testenv::XdoTool("windowactivate --sync " + std::to_string(Window()) + " key alt+F4");
    }
    bool Ended()
    {
        return testenv::waitUntil([&] { return !Running(); }, 60s);
    }
    bool EndedNormally() const
    {
        return FProcess.exitStatus() == QProcess::NormalExit && FProcess.exitCode() == 0;
    }
    // What it printed, each line but the platform's own notes.
    std::vector<std::string> Messages()
    {
        FOutput += FProcess.readAll().toStdString();
        std::vector<std::string> lines;
        std::istringstream in(FOutput);
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line.rfind("QStandardPaths:", 0) != 0)
                lines.push_back(line);
        return lines;
    }

private:
    QProcess FProcess;
    std::string FOutput;
};

inline std::string Lines(const std::vector<std::string>& All)
{
    std::string out;
    for (const std::string& l : All)
        out += "\n  " + l;
    return out;
}

} // namespace demox
