#pragma once
// The ribbon pager's key-tip mode and keyboard: Alt or F10 tapped, or Alt held, shows the tabs'
// key tips (and the quick access toolbar's, the application button's and the option buttons' of
// the form's floating toolbars); typing narrows them and a whole tip selects its tab, whose
// toolbars then show theirs; Escape, Left, Right and Down leave the mode; F1 asks an outside hint
// manager. The pager owns one TPagerKeyTips and hands its own key-tip members (RibbonPager.h) to
// it; the part reaches the pager through its public API only.

#include "ui/ribbon/pager/PagerState.h"

#include "platform/forms/Control.h"

#include <memory>
#include <string>

class TZuzAdirAdoPager;
class TDizGlowButton;
class TShortCutHintWindow;
namespace plat {
class TForm;
class TFormHook;
struct TKeyWatchInfo;
} // namespace plat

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
    explicit TPagerKeyTips(TZuzAdirAdoPager& Pager);
    ~TPagerKeyTips();
    TPagerKeyTips(const TPagerKeyTips&) = delete;
    TPagerKeyTips& operator=(const TPagerKeyTips&) = delete;

    // The 50 ms tick while Alt or F10 is pending, a component of the pager.
    void MakeAltTimer();
    // The pager's keyboard watch: Alt and F10 as dialog keys, held keys, other keys cancel a tap.
    void InstallDialogKeyWatch();
    // Alt or F10 offered to the pager; answers 1 when the pager took it.
    int DialogKey(unsigned short Key);
    // A character typed with Alt: the first visible tab whose caption has it as accelerator.
    int DialogChar(unsigned Char, bool AltDown);
    // The pager's WM_KEYDOWN, before the inherited handling.
    void KeyDown(unsigned short Key);
    void FocusChanged();

    // The mode itself, as the pager's members of the same names.
    void ShowShortCutHint();
    void InternalHideShortCutHint(bool ResetToolBars);
    bool TabShortCutHintShowing() const { return FState.FTabShortCutHintShowing; }
    TShortCutHintWindow* CreateShortCutHintWindow();
    void FreeShortCutHintWindow(TShortCutHintWindow* Window);
    void RestoreFocusedControl();
    IQuickAccessKeyTips* QuickAccessKeyTips() const { return FState.FQuickAccessKeyTips; }
    void SetQuickAccessKeyTips(IQuickAccessKeyTips* Value) { FState.FQuickAccessKeyTips = Value; }
    // Alt and F10 pass the pager by while set (the TBPSetIgnoreALT message).
    void SetIgnoreALT(bool Value) { FState.FIgnoreALT = Value; }
    // A toolbar's key or key tip closes a compact window: the glow button under the pointer keeps
    // out of the focus the close hands back.
    void SetChangeByKeyPress(bool Value) { FState.FChangeByKeyPress = Value; }
    // After Button's compact window closed: focus to the glow button under the pointer (no click).
    void FocusButtonUnderCursor(const TDizGlowButton* Button);

private:
    void WatchKey(const plat::TKeyWatchInfo& Info, bool& Handled);
    void AltTimer();
    void TypeKey(char C);
    bool MatchTabs(const std::string& Typed, int& Shown);
    // The option key tips of the form's floating toolbars: one that Typed equals opens its option
    // drop-down once the mode ended (True); the others narrow.
    bool MatchFloatingToolBars(const std::string& Typed, int& Shown);
    // Once a drop-down a key tip opened hides, the focus goes back to where it was before the mode.
    void FocusBackAfter(plat::TForm* DropDown);
    void HintHelp();

    TZuzAdirAdoPager& FPager;
    TPagerKeyTipState FState;
    std::unique_ptr<plat::TFormHook> FDropDownHook;
};
