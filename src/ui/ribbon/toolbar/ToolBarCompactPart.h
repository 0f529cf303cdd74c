#pragma once
// What the toolbar asks of its compact mode. The mode lives with the ribbon page (it folds a group
// into a compact button whose window holds a clone of it) and is made by toolbarparts::MakeCompactMode;
// the page, the pager and the tests reach its whole API as TToolBarCompactMode.

#include <memory>

class TDizCustomToolBar;
class TDizGlowButton;
class TCompactWindow;

class IToolBarCompact {
public:
    virtual ~IToolBarCompact() = default;

    virtual bool IsCompact() const = 0;
    // On a compact toolbar its clone; on the clone the compact toolbar; else null.
    virtual TDizCustomToolBar* SelfClone() const = 0;
    virtual TCompactWindow* CompactWindow() const = 0;
    virtual TDizGlowButton* CompactButton() const = 0;
    // The group placed its own controls before it collapsed: the clone's buttons keep the large
    // height of the group's.
    virtual bool KeepsAutoPosition() const = 0;
    // The compact button takes the pager's colour tones and the toolbar's height.
    virtual void ApplyColorTones() = 0;
    // The compact window hid (a message one loop turn later): the form with a menu bar lays out again.
    virtual void CompactWinHide() = 0;
    // The toolbar goes: its compact window goes, the clone with it.
    virtual void ToolBarGoing() = 0;
};

class IToolBarCompactSite;

namespace toolbarparts {
// Made in the part's own folder; the toolbar makes one when it is created.
std::unique_ptr<IToolBarCompact> MakeCompactMode(IToolBarCompactSite& Site, TDizCustomToolBar& Bar);
} // namespace toolbarparts
