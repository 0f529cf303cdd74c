#pragma once
// The class library's brush: colour and style (solid, clear or a hatch), with a device-context
// brush made from it on demand.

#include "platform/canvas/Colors.h"
#include "platform/canvas/Gdi.h"
#include "platform/classes/Component.h"

#include <functional>
#include <vector>

namespace plat {

enum class TBrushStyle {
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross
};

class TBrush : public TObject {
public:
    TBrush() = default;
    ~TBrush() override;
    TBrush(const TBrush&) = delete;
    TBrush& operator=(const TBrush&) = delete;

    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    TBrushStyle Style() const { return FStyle; }
    void SetStyle(TBrushStyle value);

    HBRUSH Handle();
    void Assign(const TBrush& source);

    std::function<void(TObject*)> OnChange;

private:
    void Changed();

    TColor FColor = clWhite;
    TBrushStyle FStyle = TBrushStyle::bsSolid;
    HBRUSH FHandle = nullptr;
    std::vector<HBRUSH> FRetired;
};

} // namespace plat
