/*
 * Keeps a font's description and turns it into a device-context handle only when one is asked for.
 * Most setters store a new value and call Changed, which sets the current handle aside and
 * notifies OnChange. The next call to Handle first looks among the handles set aside for one with
 * the same description, and creates a new one only if none fits. Handles crowded out of that short
 * list wait in a second one until DeleteObject accepts them.
 */
#include "platform/canvas/Font.h"

#include "platform/canvas/DeviceContext.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace plat {

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    // The product is formed in 64 bits so it cannot overflow, and the magnitude is rounded before
    // the sign returns: 3 * 1 / 2 gives 2 and -3 * 1 / 2 gives -2.
    const double v = static_cast<double>(static_cast<std::int64_t>(a) * b) / c;
    return static_cast<int>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

TFont::TFont() = default;

TFont::~TFont()
{
    DeleteObject(FHandle);
    for (HFONT old : FKept)
        DeleteObject(old);
    for (HFONT old : FRetired)
        DeleteObject(old);
}

void TFont::Changed()
{
    // Mark-up switches a font between a few styles many times a paint: the last handles stay at hand.
    constexpr size_t kKeptHandles = 4;
    if (FHandle) {
        FKept.insert(FKept.begin(), std::exchange(FHandle, nullptr));
        if (FKept.size() > kKeptHandles) {
            FRetired.push_back(FKept.back());
            FKept.pop_back();
        }
    }
    if (OnChange)
        OnChange(this);
}

void TFont::SetName(const std::string& value)
{
    if (value.empty() || value == FName)
        return;
    FName = value;
    Changed();
}

int TFont::Size() const
{
    return -MulDiv(FHeight, 72, PixelsPerInch);
}

void TFont::SetSize(int points)
{
    // Points become a negative height, meaning character height: 8 points are 8 * 96 / 72 = 10.67,
    // stored as -11, and Size turns -11 back into 8.
    SetHeight(-MulDiv(points, PixelsPerInch, 72));
}

void TFont::SetHeight(int pixels)
{
    if (pixels == FHeight)
        return;
    FHeight = pixels;
    Changed();
}

void TFont::SetStyle(TFontStyles value)
{
    if (value == FStyle)
        return;
    FStyle = value;
    Changed();
}

void TFont::SetColor(TColor value)
{
    if (value == FColor)
        return;
    FColor = value;
    // The colour is not part of LOGFONT, so the handle stays valid and only the listener is told.
    if (OnChange)
        OnChange(this);
}

void TFont::SetPitch(TFontPitch value)
{
    if (value == FPitch)
        return;
    FPitch = value;
    Changed();
}

void TFont::SetOrientation(int value)
{
    if (value == FOrientation)
        return;
    FOrientation = value;
    Changed();
}

HFONT TFont::Handle()
{
    if (!FHandle) {
        LOGFONT lf;
        lf.lfHeight = FHeight;
        lf.lfEscapement = FOrientation;
        lf.lfOrientation = FOrientation;
        lf.lfWeight = FStyle.Contains(TFontStyle::fsBold) ? FW_BOLD : FW_NORMAL;
        lf.lfItalic = FStyle.Contains(TFontStyle::fsItalic);
        lf.lfUnderline = FStyle.Contains(TFontStyle::fsUnderline);
        lf.lfStrikeOut = FStyle.Contains(TFontStyle::fsStrikeOut);
        lf.lfFaceName = FName;
        const auto same = [&](HFONT kept) {
            const LOGFONT& k = kept->lf;
            return k.lfHeight == lf.lfHeight && k.lfEscapement == lf.lfEscapement && k.lfWeight == lf.lfWeight
                && k.lfItalic == lf.lfItalic && k.lfUnderline == lf.lfUnderline
                && k.lfStrikeOut == lf.lfStrikeOut && k.lfFaceName == lf.lfFaceName;
        };
        if (const auto it = std::find_if(FKept.begin(), FKept.end(), same); it != FKept.end()) {
            FHandle = *it;
            FKept.erase(it);
        } else {
            FHandle = CreateFontIndirect(lf);
        }
        // DeleteObject refuses a handle still selected into a context; such a handle stays listed
        // and is tried again when a handle is next needed.
        std::erase_if(FRetired, [](HFONT old) { return DeleteObject(old); });
    }
    return FHandle;
}

void TFont::SetHandle(HFONT font)
{
    LOGFONT lf;
    // On failure nothing changes and the font passed in is not deleted.
    if (!GetObject(font, lf))
        return;
    DeleteObject(font);
    FName = lf.lfFaceName.empty() ? FName : lf.lfFaceName;
    FHeight = lf.lfHeight;
    FOrientation = lf.lfEscapement;
    TFontStyles style;
    if (lf.lfWeight >= FW_BOLD)
        style.Include(TFontStyle::fsBold);
    if (lf.lfItalic)
        style.Include(TFontStyle::fsItalic);
    if (lf.lfUnderline)
        style.Include(TFontStyle::fsUnderline);
    if (lf.lfStrikeOut)
        style.Include(TFontStyle::fsStrikeOut);
    FStyle = style;
    Changed();
}

void TFont::Assign(const TFont& source)
{
    if (&source == this)
        return;
    FName = source.FName;
    FHeight = source.FHeight;
    FStyle = source.FStyle;
    FColor = source.FColor;
    FPitch = source.FPitch;
    FOrientation = source.FOrientation;
    // Runs once after all the fields are copied, so OnChange sees the complete new description.
    Changed();
}

} // namespace plat
