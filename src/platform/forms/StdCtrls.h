#pragma once
// Standard controls of the class library on Qt widgets.

#include "platform/forms/Control.h"

namespace plat {

// Setting Checked from code fires OnClick, as a user's click does.
class TCheckBox : public TControl {
public:
    explicit TCheckBox(TComponent* AOwner);
    bool Checked() const { return FChecked; }
    void SetChecked(bool value);

protected:
    void CaptionChanged() override;

private:
    bool FChecked = false;
};

class TLabel : public TControl {
public:
    explicit TLabel(TComponent* AOwner);

protected:
    void CaptionChanged() override;
};

} // namespace plat
