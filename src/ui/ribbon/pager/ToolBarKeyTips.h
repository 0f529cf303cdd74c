#pragma once
// A ribbon-page toolbar in the ribbon's keyboard model: its glow buttons' key tips (shown, narrowed
// by the characters typed so far, activated), the focus moving from button to button and from
// toolbar to toolbar with the arrow keys, Escape and Up back to the pager, the key tips' places by
// button row, and the focus handed back once a key tip ran its button.

#include "ui/controls/ControlTypes.h"

#include "platform/forms/Control.h"

#include <array>
#include <string>

class TDizCustomToolBar;
class TDizCustomGlowButton;
namespace plat {
class TCustomControl;
}

class TToolBarKeyTips {
public:
    // The character a key types into key-tip text: letters and digits, the key pad's 0..9
    // included; 0 for every other key (function keys, key-pad operators, modifiers...).
    static char KeyTipChar(unsigned short Key);
    // A modifier on its own (Shift, Ctrl, Alt): it neither types nor ends anything.
    static bool IsModifierKey(unsigned short Key);

    // Compares Typed with the key tips of the toolbar's controls: runs the first button whose tip
    // equals it (True), hides the tips that Typed does not start and counts those it does.
    static bool MatchKeyTip(TDizCustomToolBar& Bar, const std::string& Typed, int& Count);
    static void ShowKeyTips(TDizCustomToolBar& Bar);
    static void HideKeyTips(TDizCustomToolBar& Bar);
    // The focus goes back to where it was before the pager's key-tip mode.
    static void RestorePagerFocus(TDizCustomToolBar& Bar);
    // First or last windowed control of the toolbar in Tab order (hint windows, compact windows and
    // toolbars left out) that, when asked, can take the focus; null when none.
    static plat::TCustomControl* FirstFocusableControl(const TDizCustomToolBar& Bar, bool CanFocus);
    static plat::TCustomControl* LastFocusableControl(const TDizCustomToolBar& Bar, bool CanFocus);
    // The tops of the first three rows of small buttons, -100 for a row not found.
    static void UpdateButtonRows(TDizCustomToolBar& Bar);
    static const std::array<int, 3>& ButtonRows(const TDizCustomToolBar& Bar);
    // Where a glow button on the toolbar asking for shpAuto shows its key tip.
    static void KeyTipPosition(
        const TDizCustomToolBar& Bar, plat::TObject* Sender, TShortCutHintPos& Position);
    // A key on a glow button of the toolbar (or on the toolbar itself).
    static void RibbonKeyDown(TDizCustomToolBar& Bar, plat::TObject* Sender, unsigned short Key);
    // The toolbar's own messages: the focus given to the toolbar goes on to its first control;
    // its keys outside the menu loop.
    static void FocusChanged(TDizCustomToolBar& Bar, const plat::TControl* Focused);
    static void KeyDown(TDizCustomToolBar& Bar, unsigned short Key);
    // Whether a clone shows its key tips in its compact window (its group's compact button's tip
    // was typed).
    static bool CompactKeyTipsShowing(const TDizCustomToolBar& Bar);
    // Installs the key and key-tip place handlers on a glow button of a page's toolbar; they do
    // nothing once the toolbar is gone.
    static void HookButton(TDizCustomToolBar& Bar, TDizCustomGlowButton& Button);

private:
    // Runs a glow button whose key tip was typed (the toolbar's own, or one nested in a control
    // of it), then hands the focus on.
    static void RunKeyTip(
        TDizCustomToolBar& Bar, const plat::TAliveToken& BarAlive, TDizCustomGlowButton& Button, bool Nested);
    // A key on a clone in its compact window: its key tips narrow and run, Escape goes back to
    // the page's tips, Escape and Up to the pager, the other arrows to the clone's first control.
    static void CompactWindowKeyDown(TDizCustomToolBar& Clone, unsigned short Key);
};
