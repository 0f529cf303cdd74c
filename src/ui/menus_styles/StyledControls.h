#pragma once
// What a toolbar styler needs from the controls that paint with it. The ribbon's dock panels,
// toolbars and pagers implement one interface each; the styler keeps them in its registry, sends
// them change codes and, for pagers, passes on the component style.

#include "ui/foundation/DizStyleIF.h"

#include "platform/classes/Component.h"

class TCustomZuzAdirAdoStyler;
class TAppColor;

// Flat colour tones a pager paints with instead of its appearance objects.
struct TOfficeTones {
    TColorTones Buttons;
    TColorTones Tab;
    TColorTones Pager;
    TAppColor* App = nullptr;
};

enum class TOfficeGroupStyle { gsWindows8, gsOffice2013 };

enum class TStyledControlKind { scDockPanel, scToolBar, scPager };

class IToolBarStyled {
public:
    virtual ~IToolBarStyled() = default;
    virtual TStyledControlKind StyledKind() const = 0;
    // The component behind the control: its name, its destruction state and its free notification.
    virtual plat::TComponent* StyledComponent() = 0;
    // Reacts to one of the styler's change codes.
    virtual void StylerChanged(int Code) = 0;
    // The external styler assigned, or nullptr while the control paints with its internal one.
    virtual TCustomZuzAdirAdoStyler* ToolBarStyler() const = 0;
    // nullptr falls back to the internal styler and unregisters from the old one.
    virtual void SetToolBarStyler(TCustomZuzAdirAdoStyler* Value) = 0;
};

class IStyledDockPanel : public IToolBarStyled {
public:
    TStyledControlKind StyledKind() const final { return TStyledControlKind::scDockPanel; }
};

class IStyledToolBar : public IToolBarStyled {
public:
    TStyledControlKind StyledKind() const final { return TStyledControlKind::scToolBar; }
    // Set while the toolbar shows its items folded into a compact window.
    virtual bool Compact() const = 0;
    // The toolbar shown in the compact window, or nullptr.
    virtual IStyledToolBar* CompactWindowToolBar() = 0;
};

class IStyledPager : public IToolBarStyled {
public:
    TStyledControlKind StyledKind() const final { return TStyledControlKind::scPager; }
    // The tab settings' glass switch (a process-wide flag).
    virtual bool TabGlass() const = 0;
    virtual void SetTabGlass(bool Value) = 0;
    virtual void SetWin7ScenicRibbon(bool Value) = 0;
    virtual bool DesktopCompositionActive() const = 0;
    virtual void SetTabBackgroundShaded(bool Value) = 0;
    // Marks the help button's picture for reloading; UpdateHelpButton then picks it again.
    virtual void ReloadHelpButtonPicture() = 0;
    virtual void UpdateHelpButton() = 0;
    // Leaves the flat-tones mode and paints with the appearance objects again.
    virtual void ClearOfficeTones() = 0;
    virtual void SetOfficeTones(const TOfficeTones& Tones, TOfficeGroupStyle GroupStyle) = 0;
    virtual void UpdateQAT() = 0;
};
