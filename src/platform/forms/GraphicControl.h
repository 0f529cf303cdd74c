#pragma once
// A control drawn on its parent's surface: it paints and takes the mouse like a custom control
// but never holds the keyboard focus.

#include "platform/forms/CustomControl.h"

namespace plat {

class TGraphicControl : public TCustomControl {
public:
    explicit TGraphicControl(TComponent* AOwner);
    bool CanFocus() const override { return false; }
};

} // namespace plat
