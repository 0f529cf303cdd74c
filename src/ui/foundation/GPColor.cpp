/*
 * Packs colour bytes into ARGB values and takes them apart again, and holds a few process-wide
 * switches. The packing functions all end in ArgbFromBytes, and the channel readers shift by the
 * same amounts, so a change of layout must touch both.
 */
#include "ui/foundation/GPColor.h"

namespace {

// Written and read on the GUI thread only.
bool gScenicRibbon = false;
// Each flag stands alone: setting one neither sets nor clears another.
bool gWin8Look = false;
bool gWin10Look = false;
bool gGlassTabs = false;

} // namespace

ARGB ColorToArgb(plat::TColor Color)
{
    return AlphaColorToArgb(255, Color);
}

ARGB AlphaColorToArgb(Byte Alpha, plat::TColor Color)
{
    // ColorToRGB gives red in the lowest byte, the reverse of ARGB, so the bytes are picked out
    // one by one: 0x0000FF (red) with alpha 128 becomes 0x80FF0000.
    const auto rgb = static_cast<std::uint32_t>(plat::ColorToRGB(Color));
    return ArgbFromBytes(Alpha, static_cast<Byte>(rgb & 0xFF), static_cast<Byte>((rgb >> 8) & 0xFF),
        static_cast<Byte>((rgb >> 16) & 0xFF));
}

ARGB ArgbFromBytes(Byte A, Byte R, Byte G, Byte B)
{
    // The casts come before the shifts because a Byte would otherwise widen to signed int, which
    // 255 << 24 overflows.
    return static_cast<ARGB>(A) << 24 | static_cast<ARGB>(R) << 16 | static_cast<ARGB>(G) << 8 | B;
}

ARGB OpaqueArgbFromBytes(Byte R, Byte G, Byte B)
{
    return ArgbFromBytes(255, R, G, B);
}

Byte ArgbRed(ARGB Color)
{
    return static_cast<Byte>((Color >> 16) & 0xFF);
}

Byte ArgbGreen(ARGB Color)
{
    return static_cast<Byte>((Color >> 8) & 0xFF);
}

Byte ArgbBlue(ARGB Color)
{
    return static_cast<Byte>(Color & 0xFF);
}

TGPPoint GPPointFromXY(int X, int Y)
{
    return { X, Y };
}

TGPRectF GPRectFFromXYWH(float X, float Y, float Width, float Height)
{
    return { X, Y, Width, Height };
}

void SetScenicRibbonFlag(bool Value)
{
    gScenicRibbon = Value;
}

bool GetScenicRibbonFlag()
{
    return gScenicRibbon;
}

void SetWin8LookFlag(bool Value)
{
    gWin8Look = Value;
}

bool GetWin8LookFlag()
{
    return gWin8Look;
}

void SetWin10LookFlag(bool Value)
{
    gWin10Look = Value;
}

bool GetWin10LookFlag()
{
    return gWin10Look;
}

void SetGlassTabsFlag(bool Value)
{
    gGlassTabs = Value;
}

bool GetGlassTabsFlag()
{
    return gGlassTabs;
}
