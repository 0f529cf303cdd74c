#pragma once
// The DrawText flag sets that the UI draws and measures its texts with, by what they are for.

#include "platform/canvas/CanvasText.h"
#include "platform/canvas/Gdi.h"

// A caption centred both ways (the vertical part acts on single lines only).
constexpr unsigned kDrawTextCentred = plat::DT_CENTER | plat::DT_VCENTER;
// One line centred both ways: key tips.
constexpr unsigned kDrawTextCentredLine = kDrawTextCentred | plat::DT_SINGLELINE;
// One line of panel text, cut with "..." at the end, "&" drawn as is ($8820).
constexpr unsigned kDrawTextEllipsisLine = plat::DT_END_ELLIPSIS | plat::DT_NOPREFIX | plat::DT_SINGLELINE;
// One line of a file path, shortened in the middle, "&" drawn as is ($4820).
constexpr unsigned kDrawTextPathLine = plat::DT_PATH_ELLIPSIS | plat::DT_NOPREFIX | plat::DT_SINGLELINE;
// Measures one line as it is written.
constexpr unsigned kDrawTextMeasureLine = plat::DT_CALCRECT | plat::DT_SINGLELINE | plat::DT_NOPREFIX;
// Measures text wrapped at word ends to the rectangle's width.
constexpr unsigned kDrawTextMeasureWrapped = plat::DT_CALCRECT | plat::DT_WORDBREAK;
// A run of mini-HTML text: one line on the base line, tabs expanded, the font's leading added (616).
constexpr unsigned kDrawTextHTMLRun
    = plat::DT_BOTTOM | plat::DT_SINGLELINE | plat::DT_EXPANDTABS | plat::DT_EXTERNALLEADING;
