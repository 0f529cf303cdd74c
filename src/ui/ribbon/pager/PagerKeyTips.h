#pragma once
// The ribbon pager's key-tip mode and keyboard: Alt or F10 tapped, or Alt held, shows the tabs'
// key tips (and the quick access toolbar's and the application button's); typing narrows them and
// a whole tip selects its tab, whose toolbars then show theirs; Escape, Left, Right and Down leave
// the mode; F1 asks an outside hint manager. The pager's own members (RibbonPager.h) start and end
// the mode; the steps live here.

#include "platform/forms/Control.h"

#include <string>

class TZuzAdirAdoPager;
namespace plat {
struct TKeyWatchInfo;
}

// The quick access toolbar's share of key-tip mode: its key tips show and hide with the tabs', and
// it is offered the typed text when no tab took it.
class IQuickAccessKeyTips {
public:
    virtual ~IQuickAccessKeyTips() = default;
    virtual void ShowKeyTips() = 0;
    virtual void HideKeyTips() = 0;
    // Adds its key tips still visible to Shown; answers whether it took the text (ran a button or
    // kept a tip that the text starts).
    virtual bool ProcessKeyTip(const std::string& Typed, int& Shown) = 0;
};

// An outside hint manager on the main form: the control whose hint it shows, for F1.
class IRibbonHintManager {
public:
    virtual ~IRibbonHintManager() = default;
    virtual plat::TControl* HintControl() const = 0;
};

// An application button that publishes a key tip: its text and the click its key tip runs.
class IRibbonShapeButtonKeyTip {
public:
    virtual ~IRibbonShapeButtonKeyTip() = default;
    virtual std::string ShortCutHint() const = 0;
    virtual void ShortCutClick() = 0;
};

class TPagerKeyTips {
public:
    // The pager's keyboard watch: Alt and F10 as dialog keys, held keys, other keys cancel a tap.
    static void InstallDialogKeyWatch(TZuzAdirAdoPager& Pager);
    static void WatchKey(TZuzAdirAdoPager& Pager, const plat::TKeyWatchInfo& Info, bool& Handled);
    // Alt or F10 offered to the pager; answers 1 when the pager took it.
    static int DialogKey(TZuzAdirAdoPager& Pager, unsigned short Key);
    // A character typed with Alt: the first visible tab whose caption has it as accelerator.
    static int DialogChar(TZuzAdirAdoPager& Pager, unsigned Char, bool AltDown);
    // The 50 ms tick while Alt or F10 is pending.
    static void AltTimer(TZuzAdirAdoPager& Pager);
    // The pager's WM_KEYDOWN, before the inherited handling.
    static void KeyDown(TZuzAdirAdoPager& Pager, unsigned short Key);
    static void FocusChanged(TZuzAdirAdoPager& Pager);

private:
    static void TypeKey(TZuzAdirAdoPager& Pager, char C);
    static bool MatchTabs(TZuzAdirAdoPager& Pager, const std::string& Typed, int& Shown);
    static void HintHelp(TZuzAdirAdoPager& Pager);
};
