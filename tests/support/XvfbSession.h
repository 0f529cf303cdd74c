#pragma once
// Runs the current test again in a child on a private X server (Xvfb) with a window manager
// (openbox), for what the offscreen platform cannot show: real pointer clicks and drags (xdotool),
// the window manager's activation, moves and resizes. The parent starts both servers, runs the
// child on the xcb platform and stops both by their process ids.

#include <QRect>

#include <string>
#include <utility>
#include <vector>

namespace testenv {

// In the parent: runs the current test in the child, reports its failures as this test's and
// answers false (the caller returns); skips the test with a message when Xvfb, openbox or xdotool
// is missing. In the child: answers true (the caller goes on with the test body). Screen is the
// X server's screen as WIDTHxHEIGHTxDEPTH; Env is set in the child besides (QT_SCALE_FACTOR, say).
bool RunUnderXvfb(const std::string& Screen = "1024x768x24",
    const std::vector<std::pair<std::string, std::string>>& Env = {});

// In the child: runs xdotool with these arguments on the test's display; answers what it printed.
std::string XdoTool(const std::string& Args);

// In the child: a window's place and size on the screen as the X server has them.
struct XGeometry {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const XGeometry&) const = default;
};
XGeometry XWindowGeometry(unsigned long Window);
std::string ToString(const XGeometry& g);
// In the child: the window with the window manager's frame around it (_NET_FRAME_EXTENTS), on the
// screen as the X server has it.
QRect XFrameRect(unsigned long Window);

// In the child: one property of a window as xprop prints it ("NAME(TYPE) = value", or "not found").
std::string XProperty(unsigned long Window, const std::string& Name);
// In the child: the window manager's windows, the lowest first (_NET_CLIENT_LIST_STACKING), and a
// window's place among them (-1 when it is not listed).
std::vector<unsigned long> XStacking();
int XStackedAt(unsigned long Window);
// "0x..." as xprop prints a window.
std::string XHex(unsigned long Window);

} // namespace testenv
