#include "platform/canvas/Brush.h"

#include <algorithm>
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
    // Setting a colour makes a clear brush solid again, as the class library does, even when the
    // colour stays: a painter that fills in one colour every time keeps filling after clear text.
    if (value == FColor && FStyle != TBrushStyle::bsClear)
        return;
    FColor = value;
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
        const int hatch = static_cast<int>(FStyle) - static_cast<int>(TBrushStyle::bsHorizontal);
        const int style = FStyle == TBrushStyle::bsSolid ? BS_SOLID
            : FStyle == TBrushStyle::bsClear             ? BS_NULL
                                                         : BS_HATCHED;
        // As pens do: a retired brush no context holds any more is made over.
        const auto reusable = std::find_if(FRetired.begin(), FRetired.end(),
            [&](HBRUSH old) { return RemakeBrush(old, style, hatch, color); });
        if (reusable != FRetired.end()) {
            FHandle = *reusable;
            FRetired.erase(reusable);
        } else if (style == BS_SOLID) {
            FHandle = CreateSolidBrush(color);
        } else if (style == BS_NULL) {
            FHandle = CreateNullBrush();
        } else {
            FHandle = CreateHatchBrush(hatch, color);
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
