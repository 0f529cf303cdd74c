#pragma once
// Text through a canvas the way DrawTextEx is used on a canvas's context: the canvas's font,
// colour and brush are applied first (a clear brush leaves the background, a solid one fills it),
// and the flags DrawText leaves out are honoured: external leading in measured heights and
// right-to-left reading order. A font other than the canvas's (a rotated copy) may stand in.

#include "platform/canvas/Canvas.h"

#include <string>

namespace plat {

constexpr unsigned DT_EXTERNALLEADING = 0x200;

// Draws text into rect, or with DT_CALCRECT only measures it (rect's right and bottom become the
// text's extent); answers the text height. font, when given, is used instead of the canvas's font
// and is no longer selected when the call returns.
int DrawTextEx(TCanvas& canvas, const std::string& text, TRect& rect, unsigned format, HFONT font = nullptr);

// True when the user's locale writes right to left (the Middle-East locales).
bool SysLocaleMiddleEast();

} // namespace plat
