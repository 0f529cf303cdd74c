/*
 * Holds the pen settings and makes the device-context pen when Handle is first asked for it.
 * Changes to colour, width or style go through Changed, which sets the old handle aside in
 * FRetired instead of deleting it, since a context may still hold it. The next Handle call makes
 * over a retired pen or creates a new one.
 */
#include "platform/canvas/Pen.h"

#include <algorithm>
#include <utility>

namespace plat {

TPen::~TPen()
{
    DeleteObject(FHandle);
    for (HPEN old : FRetired)
        DeleteObject(old);
}

void TPen::Changed()
{
    if (FHandle)
        FRetired.push_back(std::exchange(FHandle, nullptr));
    if (OnChange)
        OnChange(this);
}

void TPen::SetColor(TColor value)
{
    if (value == FColor)
        return;
    FColor = value;
    Changed();
}

void TPen::SetWidth(int value)
{
    // Zero is accepted as a width; a negative one is ignored.
    if (value < 0 || value == FWidth)
        return;
    FWidth = value;
    Changed();
}

void TPen::SetStyle(TPenStyle value)
{
    if (value == FStyle)
        return;
    FStyle = value;
    Changed();
}

void TPen::SetMode(TPenMode value)
{
    if (value == FMode)
        return;
    // The mix mode is no part of the HPEN, so the handle stays and Changed is bypassed.
    FMode = value;
    if (OnChange)
        OnChange(this);
}

int TPen::Rop2() const
{
    switch (FMode) {
    case TPenMode::pmBlack:
        return R2_BLACK;
    case TPenMode::pmWhite:
        return R2_WHITE;
    case TPenMode::pmNot:
        return R2_NOT;
    case TPenMode::pmXor:
        return R2_XORPEN;
    case TPenMode::pmNotXor:
        return R2_NOTXORPEN;
    case TPenMode::pmCopy:
        break;
    }
    return R2_COPYPEN;
}

HPEN TPen::Handle()
{
    if (!FHandle) {
        // The order of TPenStyle must match the Windows PS_ constants: psDashDot goes through as
        // 3, which is PS_DASHDOT.
        const int style = static_cast<int>(FStyle);
        const auto color = static_cast<COLORREF>(ColorToRGB(FColor));
        // Banded fills change the colour for every band: a retired pen no context holds any more
        // is made over instead of a new one allocated and the old one freed.
        const auto reusable = std::find_if(
            FRetired.begin(), FRetired.end(), [&](HPEN old) { return RemakePen(old, style, FWidth, color); });
        if (reusable != FRetired.end()) {
            FHandle = *reusable;
            FRetired.erase(reusable);
        } else {
            FHandle = CreatePen(style, FWidth, color);
        }
        // Pens that DeleteObject refuses stay in the list and are tried again when a pen is next
        // made.
        std::erase_if(FRetired, [](HPEN old) { return DeleteObject(old); });
    }
    return FHandle;
}

void TPen::Assign(const TPen& source)
{
    if (&source == this)
        return;
    // Setting the fields directly gives one notice instead of up to four.
    FColor = source.FColor;
    FWidth = source.FWidth;
    FStyle = source.FStyle;
    FMode = source.FMode;
    Changed();
}

} // namespace plat
