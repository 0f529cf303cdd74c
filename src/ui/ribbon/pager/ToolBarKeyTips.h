#pragma once
// A ribbon-page toolbar in the ribbon's keyboard model: its glow buttons' key tips (shown, narrowed
// by the characters typed so far, activated), the focus moving from button to button and from
// toolbar to toolbar with the arrow keys, Escape and Up back to the pager, the key tips' places by
// button row, and the focus handed back once a key tip ran its button.
//
// One object per toolbar, owned by it through IToolBarKeyTips (toolbar/ToolBarKeyTipsPart.h); it
// reaches the toolbar, its page and the pager through their public API.

#include "ui/controls/ControlTypes.h"
#include "ui/ribbon/toolbar/ToolBarKeyTipsPart.h"

#include "platform/forms/Control.h"

#include <array>
#include <memory>
#include <string>

class TDizCustomToolBar;
class TDizCustomGlowButton;
class TShortCutHintWindow;
namespace plat {
class TCustomControl;
}

// What the key tips keep per toolbar.
struct TToolBarKeyTipsState {
    // On a clone: its key tips show in its compact window (its group's compact button's tip was
    // typed).
    bool FCompactShortCutHintShowing = false;
    // The tops of the first three rows of small buttons, -100 for a row not found.
    std::array<int, 3> FButtonRows { -100, -100, -100 };
    // The key tip of the option indicator at the caption's corner; empty: none.
    std::string FOptionShortCutHint;
};

class TToolBarKeyTips final : public IToolBarKeyTips {
public:
    explicit TToolBarKeyTips(TDizCustomToolBar& Bar);
    ~TToolBarKeyTips() override;
    TToolBarKeyTips(const TToolBarKeyTips&) = delete;
    TToolBarKeyTips& operator=(const TToolBarKeyTips&) = delete;

    // The character a key types into key-tip text: letters and digits, the key pad's 0..9
    // included; 0 for every other key (function keys, key-pad operators, modifiers...).
    static char KeyTipChar(unsigned short Key);
    // A modifier on its own (Shift, Ctrl, Alt): it neither types nor ends anything.
    static bool IsModifierKey(unsigned short Key);

    // Compares Typed with the key tips of the toolbar's controls: runs the first button whose tip
    // equals it (True), hides the tips that Typed does not start and counts those it does.
    bool MatchKeyTip(const std::string& Typed, int& Count);
    void ShowKeyTips();
    void HideKeyTips() override;
    // The focus goes back to where it was before the pager's key-tip mode.
    void RestorePagerFocus();
    // First or last windowed control of the toolbar in Tab order (hint windows, compact windows and
    // toolbars left out) that, when asked, can take the focus; null when none.
    plat::TCustomControl* FirstFocusableControl(bool CanFocus) const;
    plat::TCustomControl* LastFocusableControl(bool CanFocus) const;
    void UpdateButtonRows() override;
    const std::array<int, 3>& ButtonRows() const { return FState.FButtonRows; }
    // Where a glow button on the toolbar asking for shpAuto shows its key tip.
    void KeyTipPosition(plat::TObject* Sender, TShortCutHintPos& Position) const;
    void RibbonKeyDown(plat::TObject* Sender, unsigned short Key) override;
    void FocusChanged(const plat::TControl* Focused) override;
    void KeyDown(unsigned short Key) override;
    // Whether a clone shows its key tips in its compact window (its group's compact button's tip
    // was typed).
    bool CompactKeyTipsShowing() const { return FState.FCompactShortCutHintShowing; }
    void HookButton(TDizCustomGlowButton& Button) override;
    void HookKeyDown(plat::TControl* Control) override;

    // The option indicator's key tip: shown with the buttons' while the indicator shows (not on a
    // compact group, whose button's tip stands for it); typed, it runs the indicator as a press
    // does. A clone takes its group's.
    const std::string& OptionShortCutHint() const { return FState.FOptionShortCutHint; }
    void SetOptionShortCutHint(const std::string& Value);
    // Its window once first shown; it goes with the toolbar.
    TShortCutHintWindow* OptionKeyTipWindow() const { return FOptionTip.get(); }
    // A floating toolbar's option key tip stands on its caption's option button and belongs to the
    // pager's first level, with the tabs' tips: shown and hidden with them, and typed there it
    // opens the option drop-down.
    void ShowFloatingOptionKeyTip();
    void HideOptionKeyTip();
    // Compares Typed with the option key tip: True when they are equal, else counts it when Typed
    // starts it and hides it when not.
    bool NarrowOptionKeyTip(const std::string& Typed, int& Count);
    // Runs the option indicator's action for its typed key tip (on a floating toolbar, its option
    // drop-down), then hands the focus on. Static: the action may free the toolbar and its parts.
    static void RunOptionKeyTip(TDizCustomToolBar& Bar);

private:
    // Whether the option indicator shows with a key tip that may run it.
    bool OptionKeyTipUsable() const;
    // The caption option indicator, or a floating toolbar's option button; Left -1 for none.
    plat::TRect OptionKeyTipRect() const;
    void ShowOptionKeyTip();

    // Runs a glow button whose key tip was typed (the toolbar's own, or one nested in a control
    // of it), then hands the focus on. Static: the click may free the toolbar and its parts.
    static void RunKeyTip(
        TDizCustomToolBar& Bar, const plat::TAliveToken& BarAlive, TDizCustomGlowButton& Button, bool Nested);
    // A key on a clone in its compact window: its key tips narrow and run, Escape goes back to
    // the page's tips, Escape and Up to the pager, the other arrows to the clone's first control.
    void CompactWindowKeyDown(unsigned short Key);

    TDizCustomToolBar& FBar;
    TToolBarKeyTipsState FState;
    std::unique_ptr<TShortCutHintWindow> FOptionTip;
};

// The toolbar's key tips as its concrete part.
TToolBarKeyTips& ToolBarKeyTips(TDizCustomToolBar& Bar);
const TToolBarKeyTips& ToolBarKeyTips(const TDizCustomToolBar& Bar);
