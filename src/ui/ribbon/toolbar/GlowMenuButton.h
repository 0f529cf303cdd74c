#pragma once
// A glow button for menus on toolbars: made with a drop-down part, and it counts as a menu button
// (its drop-down runs instead of a click).

#include "ui/controls/DizGlowButton.h"

class TDizGlowMenuButton : public TDizCustomGlowButton {
public:
    explicit TDizGlowMenuButton(plat::TComponent* AOwner);
    bool IsMenuButton() const override { return true; }
};
