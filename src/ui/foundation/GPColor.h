#pragma once
// Colour conversions between the class library's TColor and GDI+ ARGB values, two record
// builders, and the process-wide look flags the ribbon sets and the painters read.

#include "platform/canvas/Colors.h"
#include "ui/foundation/GdiplusBase.h"

#include <cstdint>

using Byte = std::uint8_t;

// System colours resolved first; opaque.
ARGB ColorToArgb(plat::TColor Color);
ARGB AlphaColorToArgb(Byte Alpha, plat::TColor Color);
ARGB ArgbFromBytes(Byte A, Byte R, Byte G, Byte B);
ARGB OpaqueArgbFromBytes(Byte R, Byte G, Byte B);
Byte ArgbRed(ARGB Color);
Byte ArgbGreen(ARGB Color);
Byte ArgbBlue(ARGB Color);
TGPPoint GPPointFromXY(int X, int Y);
TGPRectF GPRectFFromXYWH(float X, float Y, float Width, float Height);

void SetScenicRibbonFlag(bool Value);
bool GetScenicRibbonFlag();
void SetWin8LookFlag(bool Value);
bool GetWin8LookFlag();
void SetWin10LookFlag(bool Value);
bool GetWin10LookFlag();
void SetGlassTabsFlag(bool Value);
bool GetGlassTabsFlag();
