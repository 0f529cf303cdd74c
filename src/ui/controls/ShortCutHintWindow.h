#pragma once
// The key tip: a small borderless top-most label with a shortcut letter, filled with a vertical
// gradient and framed in grey, that a button shows next to itself while the ribbon's key-tip
// mode is on. Its owner sets the text, places it in screen coordinates and shows it.

#include "ui/controls/ControlTypes.h"

#include "platform/forms/HintWindow.h"

#include <optional>

class TShortCutHintWindow : public plat::THintWindow {
public:
    explicit TShortCutHintWindow(plat::TComponent* AOwner);

    // Gradient colours at the top and the bottom. Both become clInfoBk every time the window is
    // made, so values set before that are lost.
    plat::TColor Color() const { return FColor; }
    void SetColor(plat::TColor Value) override { FColor = Value; }
    plat::TColor ColorTo() const { return FColorTo; }
    void SetColorTo(plat::TColor Value) { FColorTo = Value; }

protected:
    void CreateWnd() override;
    void Resize() override;
    void FitToText() override;
    void Paint() override;

private:
    plat::TColor FColor = plat::clInfoBk;
    plat::TColor FColorTo = plat::clInfoBk;
};

// Where a glass button puts its key tip of size w x h, for a button of size W x H whose client
// origin is at P on the screen; nothing for the positions the glass button does not place.
std::optional<plat::TPoint> GlassShortCutHintPlace(
    TShortCutHintPos Pos, plat::TPoint P, int W, int H, int w, int h);
