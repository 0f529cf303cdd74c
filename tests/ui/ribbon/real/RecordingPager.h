#pragma once
// The recording pager the styler tests use (tests/ui/menus_styles/StylerDoubles.h), here the
// ribbon's real pager: it keeps the same log of the change codes and interface calls that reach
// it from outside (what the pager calls on itself inside them is not logged) and then lets the
// real pager do its part. Its glass switch is the process-wide flag; the desktop composition the
// styler asks about is a value the tests set, as the double's is.

#include "../RibbonSettingsGuard.h"

#include "ui/foundation/GPColor.h"
#include "ui/ribbon/pager/RibbonPager.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// The process-wide ribbon settings as they were before the pager was made (a base, so taken
// before it).
struct ProcessLooks {
    const TRibbonSettings FLooksBefore;
};

class RecordingPager : private ProcessLooks, public TZuzAdirAdoPager {
public:
    static constexpr bool kRealPager = true;

    explicit RecordingPager(const std::string& name, StylerLog* log = nullptr)
        : TZuzAdirAdoPager(nullptr)
        , FLog(log)
    {
        SetName(name);
    }
    // The real pager switches process-wide looks (scenic ribbon, glass tabs, the Windows 8 and 10
    // looks it finds on the platform, the tone records of the Office looks); they are put back as
    // they were, so that the tests after this one start alike.
    ~RecordingPager() override { FLooksBefore.Apply(); }
    // As if its own destruction had begun.
    void StartDying() { MarkDestroying(); }

    void StylerChanged(int Code) override
    {
        if (FInside == 0) {
            codes.push_back(Code);
            Note(std::to_string(Code));
            if (Code == throwOn)
                throw std::runtime_error("refused");
            if (onCode)
                onCode(Code);
        }
        Inside([&] { TZuzAdirAdoPager::StylerChanged(Code); });
    }
    void SetToolBarStyler(TCustomZuzAdirAdoStyler* Value) override
    {
        if (Value == styler)
            return;
        styler = Value;
        Inside([&] { TZuzAdirAdoPager::SetToolBarStyler(Value); });
        if (!Value)
            Note("detached");
    }
    void SetTabGlass(bool Value) override
    {
        Op("glass=" + std::to_string(Value));
        Inside([&] { TZuzAdirAdoPager::SetTabGlass(Value); });
    }
    void SetWin7ScenicRibbon(bool Value) override
    {
        Op("scenic=" + std::to_string(Value));
        Inside([&] { TZuzAdirAdoPager::SetWin7ScenicRibbon(Value); });
    }
    bool DesktopCompositionActive() const override { return composition; }
    void SetTabBackgroundShaded(bool Value) override
    {
        Op("shaded=" + std::to_string(Value));
        TZuzAdirAdoPager::SetTabBackgroundShaded(Value);
    }
    void ReloadHelpButtonPicture() override
    {
        Op("reload");
        TZuzAdirAdoPager::ReloadHelpButtonPicture();
    }
    void UpdateHelpButton() override
    {
        Op("update");
        Inside([&] { TZuzAdirAdoPager::UpdateHelpButton(); });
    }
    void ClearOfficeTones() override
    {
        Op("clear");
        Inside([&] { TZuzAdirAdoPager::ClearOfficeTones(); });
    }
    void SetOfficeTones(const TOfficeTones& Tones, TOfficeGroupStyle GroupStyle) override
    {
        if (FInside == 0) {
            tones = Tones;
            groupStyle = GroupStyle;
        }
        Op("tones");
        Inside([&] { TZuzAdirAdoPager::SetOfficeTones(Tones, GroupStyle); });
    }
    void UpdateQAT() override
    {
        Op("qat");
        Inside([&] { TZuzAdirAdoPager::UpdateQAT(); });
    }

    // The glass switch of the real pager is the process-wide flag.
    struct GlassFlag {
        GlassFlag& operator=(bool Value)
        {
            SetGlassTabsFlag(Value);
            return *this;
        }
        operator bool() const { return GetGlassTabsFlag(); }
    };

    TOfficeTones tones;
    TOfficeGroupStyle groupStyle = TOfficeGroupStyle::gsWindows8;
    GlassFlag glass;
    bool composition = true;
    std::vector<std::string> ops;
    std::vector<int> codes;
    int throwOn = -1;
    std::function<void(int)> onCode;
    TCustomZuzAdirAdoStyler* styler = nullptr;

protected:
    void Notification(plat::TComponent* AComponent, plat::TOperation Operation) override
    {
        TZuzAdirAdoPager::Notification(AComponent, Operation);
        if (Operation == plat::TOperation::opRemove && AComponent == styler) {
            styler = nullptr;
            Note("styler gone");
        }
    }

private:
    template <typename F> void Inside(F&& f)
    {
        ++FInside;
        try {
            f();
        } catch (...) {
            --FInside;
            throw;
        }
        --FInside;
    }
    void Op(const std::string& what)
    {
        if (FInside == 0)
            ops.push_back(what);
    }
    void Note(const std::string& what)
    {
        if (FLog)
            FLog->push_back(Name() + ":" + what);
    }

    StylerLog* FLog;
    int FInside = 0;
};
