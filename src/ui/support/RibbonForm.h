#pragma once
// What a control may ask the form it sits on about the ribbon, without linking the ribbon: the
// ribbon form implements IRibbonForm, and a control below finds it through AsRibbonForm.

#include "platform/canvas/Colors.h"

#include <optional>

namespace plat {
class TComponent;
}

class IRibbonForm {
public:
    virtual ~IRibbonForm() = default;
    // The caption text colour of the toolbar styler that the form's last ribbon pager uses;
    // nothing when the form holds no pager.
    virtual std::optional<plat::TColor> PagerCaptionTextColor() const = 0;
};

// The ribbon side of Component when that is a ribbon form, else nullptr.
const IRibbonForm* AsRibbonForm(const plat::TComponent* Component);

// What the ribbon pager answers to the controls below it that must know one is there.
class IRibbonPagerControl {
public:
    virtual ~IRibbonPagerControl() = default;
};

// Whether Component is a ribbon pager.
bool IsRibbonPager(const plat::TComponent* Component);
