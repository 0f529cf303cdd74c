#include "platform/canvas/Brush.h"

#include <utility>

namespace plat {

TBrush::~TBrush()
{
    DeleteObject(FHandle);
    for (HBRUSH old : FRetired)
        DeleteObject(old);
}

void TBrush::Changed()
{
    if (FHandle)
        FRetired.push_back(std::exchange(FHandle, nullptr));
    if (OnChange)
        OnChange(this);
}

void TBrush::SetColor(TColor value)
{
    if (value == FColor)
        return;
    FColor = value;
    // Setting a colour makes a clear brush solid again, as the class library does.
    if (FStyle == TBrushStyle::bsClear)
        FStyle = TBrushStyle::bsSolid;
    Changed();
}

void TBrush::SetStyle(TBrushStyle value)
{
    if (value == FStyle)
        return;
    FStyle = value;
    Changed();
}

HBRUSH TBrush::Handle()
{
    if (!FHandle) {
        const auto color = static_cast<COLORREF>(ColorToRGB(FColor));
        switch (FStyle) {
        case TBrushStyle::bsSolid:
            FHandle = CreateSolidBrush(color);
            break;
        case TBrushStyle::bsClear:
            FHandle = CreateNullBrush();
            break;
        default:
            FHandle = CreateHatchBrush(
                static_cast<int>(FStyle) - static_cast<int>(TBrushStyle::bsHorizontal), color);
            break;
        }
        std::erase_if(FRetired, [](HBRUSH old) { return DeleteObject(old); });
    }
    return FHandle;
}

void TBrush::Assign(const TBrush& source)
{
    if (&source == this)
        return;
    FColor = source.FColor;
    FStyle = source.FStyle;
    Changed();
}

} // namespace plat
