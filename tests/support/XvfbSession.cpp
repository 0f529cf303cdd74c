/*
 * Runs a test on a private X display and asks that display about its windows through command line
 * tools. RunUnderXvfb has two roles: in the parent it starts Xvfb, then openbox, waits until each
 * answers, and has the current test run again in a child with DISPLAY set; in that child it
 * returns true at once. The query functions run xdotool, xwininfo or xprop and pick values out of
 * the printed text, so they depend on the DISPLAY of the calling process and on the tools' output
 * format.
 */
#include "XvfbSession.h"

#include "ChildRun.h"
#include "TestEnv.h"

#include <QProcess>
#include <QRect>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace testenv {

namespace {

using namespace std::chrono_literals;

// Used both to start the child and to recognise it, so the two places must share this name.
const char* const kChildVariable = "TESSALY_XVFB_TEST";

// A background process started by the shell, stopped by its process id.
class Background {
public:
    Background(const std::string& command, const std::string& pidFile)
        : pidFile_(pidFile)
    {
        // The shell returns at once, and $! is the id of the job it put in the background. That
        // process is no direct child of the test, so its end cannot be awaited with waitpid.
        runCommand(command + " & echo $! > '" + pidFile + "'");
    }
    ~Background()
    {
        // A missing or empty file gives 0. The test for pid > 0 matters, since kill with 0 would
        // signal the test's whole process group.
        const pid_t pid = std::atoi(readFile(pidFile_).c_str());
        // Signal 0 sends nothing and only asks whether the process still exists.
        if (pid > 0 && kill(pid, SIGTERM) == 0)
            waitUntil([&] { return kill(pid, 0) != 0; }, 10s);
    }
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;

private:
    std::string pidFile_;
};

void Skip(const char* program)
{
    // GTEST_SKIP returns from the function it stands in and needs one that returns void, so the
    // caller has to return by itself.
    GTEST_SKIP() << program << " is missing: Xvfb, openbox and xdotool are needed (scripts/setup.sh)";
}

} // namespace

bool RunUnderXvfb(const std::string& Screen, const std::vector<std::pair<std::string, std::string>>& Env)
{
    if (InChildRun(kChildVariable))
        return true;
    for (const char* program : { "Xvfb", "openbox", "xdotool" })
        if (!haveProgram(program)) {
            Skip(program);
            return false;
        }
    // Declared before the background processes, so it is destroyed after them: their destructors
    // still read the pid files in it. openbox stops first, then Xvfb.
    TempDir dir;
    // Xvfb takes the first free display itself and writes its number once it listens; without
    // -noreset it would reset when its last client (the window manager) leaves.
    const Background xvfb("Xvfb -displayfd 3 -screen 0 " + Screen + " -nolisten tcp -noreset 3>'"
            + dir.file("display") + "' >/dev/null 2>&1",
        dir.file("xvfb.pid"));
    std::string display;
    const bool listening = waitUntil(
        [&] {
            const std::string number = readFile(dir.file("display"));
            // The newline shows that the number is complete; a file read halfway through counts as
            // not ready. "99" and a newline give ":99".
            if (number.empty() || number.back() != '\n')
                return false;
            display = ":" + number.substr(0, number.size() - 1);
            return true;
        },
        30s);
    if (!listening) {
        ADD_FAILURE() << "Xvfb did not start";
        return false;
    }
    // DISPLAY is set for this command alone; the parent's own environment stays as it was.
    const Background openbox(
        "DISPLAY=" + display + " openbox --sm-disable >/dev/null 2>&1", dir.file("openbox.pid"));
    // The desktops are the window manager's: once it answers for them it manages the windows.
    const bool managing = waitUntil(
        [&] { return runCommand("DISPLAY=" + display + " xdotool get_num_desktops >/dev/null 2>&1") == 0; },
        30s);
    if (!managing) {
        ADD_FAILURE() << "openbox did not start on " << display;
        return false;
    }
    // The test's main sets "offscreen" only where QT_QPA_PLATFORM is not set yet, so "xcb" given
    // here stands.
    std::vector<std::pair<std::string, std::string>> env { { "DISPLAY", display },
        { "QT_QPA_PLATFORM", "xcb" } };
    env.insert(env.end(), Env.begin(), Env.end());
    RunCurrentTestInChild(kChildVariable, env);
    // False after a child run too: the parent must not go on to the test's body, which needs the
    // display.
    return false;
}

std::string XdoTool(const std::string& Args)
{
    QProcess process;
    // startCommand splits the text at spaces without a shell: double quotes group words, but
    // variables and redirections do not work.
    process.startCommand(QString::fromStdString("xdotool " + Args));
    process.waitForFinished(30000);
    return process.readAllStandardOutput().toStdString();
}

XGeometry XWindowGeometry(unsigned long Window)
{
    // xwininfo's absolute place is the window's own. (xdotool's getwindowgeometry adds the window's
    // place inside the window manager's frame once more: a framed window came out a title bar lower.)
    QProcess xwininfo;
    xwininfo.start("xwininfo", { "-id", QString::number(Window) });
    xwininfo.waitForFinished(30000);
    std::istringstream lines(xwininfo.readAllStandardOutput().toStdString());
    XGeometry g;
    for (std::string line; std::getline(lines, line);) {
        const auto colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        const std::string key = line.substr(0, colon);
        // atoi skips the spaces after the colon: "  Width: 640" gives the key "  Width" and 640.
        // The two leading spaces belong to the keys compared below.
        const int value = std::atoi(line.c_str() + colon + 1);
        if (key == "  Absolute upper-left X")
            g.x = value;
        else if (key == "  Absolute upper-left Y")
            g.y = value;
        else if (key == "  Width")
            g.width = value;
        else if (key == "  Height")
            g.height = value;
    }
    return g;
}

QRect XFrameRect(unsigned long Window)
{
    const XGeometry g = XWindowGeometry(Window);
    // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"
    const std::string extents = XProperty(Window, "_NET_FRAME_EXTENTS");
    // Without the property the extents stay zero and the result is the window's own rectangle.
    int left = 0, right = 0, top = 0, bottom = 0;
    if (const auto eq = extents.find('='); eq != std::string::npos)
        std::sscanf(extents.c_str() + eq + 1, "%d, %d, %d, %d", &left, &right, &top, &bottom);
    // A 640x480 window at 101,120 with extents 1, 1, 20, 1 gives a frame of 642x501 at 100,100.
    return QRect(g.x - left, g.y - top, g.width + left + right, g.height + top + bottom);
}

std::string XProperty(unsigned long Window, const std::string& Name)
{
    QProcess xprop;
    xprop.start("xprop", { "-id", QString::number(Window), QString::fromStdString(Name) });
    xprop.waitForFinished(30000);
    return xprop.readAllStandardOutput().toStdString();
}

std::vector<unsigned long> XStacking()
{
    QProcess xprop;
    xprop.start("xprop", { "-root", "_NET_CLIENT_LIST_STACKING" });
    xprop.waitForFinished(30000);
    const std::string said = xprop.readAllStandardOutput().toStdString();
    std::vector<unsigned long> out;
    // The ids follow the '#', as in "window id # 0x1a00003, 0x1c00007", listed from the bottom
    // window to the top one. Without the property there is no '#', and the list is empty.
    const size_t hash = said.find('#');
    if (hash == std::string::npos)
        return out;
    std::istringstream ids(said.substr(hash + 1));
    // strtoul skips the space after each comma and accepts the "0x" in base 16.
    for (std::string id; std::getline(ids, id, ',');)
        out.push_back(std::strtoul(id.c_str(), nullptr, 16));
    return out;
}

int XStackedAt(unsigned long Window)
{
    const std::vector<unsigned long> s = XStacking();
    const auto at = std::find(s.begin(), s.end(), Window);
    // Counts from the bottom, so of two windows the one with the higher number is above; -1 means
    // not in the list.
    return at == s.end() ? -1 : static_cast<int>(at - s.begin());
}

std::string XHex(unsigned long Window)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", Window);
    return text;
}

std::string ToString(const XGeometry& g)
{
    // Gives "640x480+10+20"; a negative place keeps its sign after the plus, as in
    // "640x480+-5+20".
    return std::to_string(g.width) + "x" + std::to_string(g.height) + "+" + std::to_string(g.x) + "+"
        + std::to_string(g.y);
}

} // namespace testenv
