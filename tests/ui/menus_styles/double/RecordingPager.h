#pragma once
// The recording pager of the styler tests (StylerDoubles.h): the pager interface's calls as a list
// of operations, its glass switch and desktop composition as plain values. The ribbon's tests
// replace this header with one holding the real pager (tests/ui/ribbon/real/RecordingPager.h).

#include "ui/menus_styles/StyledControls.h"

#include <string>
#include <vector>

class RecordingPager : public Recording<IStyledPager> {
public:
    static constexpr bool kRealPager = false;

    using Recording::Recording;
    bool TabGlass() const override { return glass; }
    void SetTabGlass(bool Value) override
    {
        glass = Value;
        Op("glass=" + std::to_string(Value));
    }
    void SetWin7ScenicRibbon(bool Value) override { Op("scenic=" + std::to_string(Value)); }
    bool DesktopCompositionActive() const override { return composition; }
    void SetTabBackgroundShaded(bool Value) override { Op("shaded=" + std::to_string(Value)); }
    void ReloadHelpButtonPicture() override { Op("reload"); }
    void UpdateHelpButton() override { Op("update"); }
    void ClearOfficeTones() override { Op("clear"); }
    void SetOfficeTones(const TOfficeTones& Tones, TOfficeGroupStyle GroupStyle) override
    {
        tones = Tones;
        groupStyle = GroupStyle;
        Op("tones");
    }
    void UpdateQAT() override { Op("qat"); }
    TOfficeTones tones;
    TOfficeGroupStyle groupStyle = TOfficeGroupStyle::gsWindows8;
    bool glass = false;
    bool composition = true;
    std::vector<std::string> ops;

private:
    void Op(const std::string& what) { ops.push_back(what); }
};
