#pragma once
// What the option drop-down (dropdown/ToolBarDropDown.h) needs of its toolbar beyond the public
// API; the toolbar implements it and hands it over as it makes the part.

class IToolBarDropDownSite {
public:
    // While set, controls that leave the toolbar for the option panel are no removal from its
    // list. Answers the value before.
    virtual bool SetInternalControlUpdation(bool Value) = 0;
    // The option window hid: the overflow runs again and the toolbar repaints.
    virtual void OptionWindowHidden() = 0;
    // The drop-down opened from a floating toolbar's popup indicator: the indicator is neither hot
    // nor down any more.
    virtual void ReleasePopupIndicator() = 0;

protected:
    ~IToolBarDropDownSite() = default;
};
