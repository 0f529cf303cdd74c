#pragma once
// The class library's group box: a framed panel with an optional title that holds other controls.

#include "platform/forms/Control.h"

namespace plat {

class TGroupBox : public TControl {
public:
    explicit TGroupBox(TComponent* AOwner);

protected:
    void CaptionChanged() override;
};

} // namespace plat
