#pragma once
// The menu bar of a toolbar whose Menu holds a main menu: each menu button drops its item's
// sub-items down in a temporary styled popup menu (lent, and given back in order when it closes),
// the keyboard menu loop walks the buttons (Alt, mnemonics, arrows, Enter, Escape), the open
// drop-down is steered through the popup's tracking events, and shortcuts are answered. A second
// main menu merges in by group index, MDI child entries join the form's window menu while it is
// dropped, and a full-size menu bar of an MDI frame shows the maximized child's caption buttons.
//
// One object per toolbar, owned by it through IToolBarMenuBar (toolbar/ToolBarMenuBarPart.h) and
// reaching it through its public API. Sources: ToolBarMenuBar.cpp (drop-downs, loop, keys,
// tracking), ToolBarMenuMerge.cpp (merging, UpdateMenu, MDI child entries), ToolBarMDIButtons.cpp
// (the MDI caption buttons: rectangles, painting, mouse, form hook).

#include "ui/ribbon/toolbar/ToolBarMenuBarPart.h"

#include "platform/canvas/Canvas.h"
#include "platform/classes/Component.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormHook.h"
#include "platform/forms/KeyWatch.h"
#include "platform/forms/Menus.h"
#include "platform/forms/Timer.h"

#include <memory>
#include <string>
#include <vector>

class TDizCustomToolBar;
class TDizCustomToolBarButton;
class TDizPopupMenu;
class TZuzAdirAdoMenuButton;

// The menu bar and its keyboard menu loop.
struct TToolBarMenuLoopState {
    plat::TMainMenu* FMergedMenu = nullptr;
    TDizPopupMenu* FTempMenu = nullptr;
    bool FInMenuLoop = false;
    bool FMenuResult = false;
    bool FCaptureChangeCancels = false;
    bool FMenuDropped = false;
    TDizCustomToolBarButton* FMenuButton = nullptr;
    TDizCustomToolBarButton* FLastMenuButton = nullptr;
    plat::TMenuItem* FButtonMenu = nullptr;
    plat::TCustomImageList* FMenuImages = nullptr;
    int FTempMenuItemCount = 0;
    TDizCustomToolBarButton* FHotButton = nullptr;
    bool FMenuFocused = false;
    std::unique_ptr<plat::TTimer> FMenuItemTimer;
    TDizCustomToolBarButton* FNextMenuHotButton = nullptr;
};

// An MDI child entry of the window menu: its text and its form (gone when the form went).
struct TMDIChildEntry {
    std::string Text;
    plat::TForm* Form = nullptr;
    plat::TAliveToken FormAlive;
};

// A maximized MDI child's caption buttons on the menu bar.
struct TToolBarMDIState {
    bool FAutoMDIButtons = false;
    bool FMDIButtonsVisible = false;
    bool FMDIDownCloseBtn = false;
    bool FMDIHotCloseBtn = false;
    bool FMDIDownMaxBtn = false;
    bool FMDIHotMaxBtn = false;
    bool FMDIDownMinBtn = false;
    bool FMDIHotMinBtn = false;
    plat::TForm* FMDIChildForm = nullptr;
    std::vector<TMDIChildEntry> FMDIChildMenuSL;
    std::vector<plat::TMenuItem*> FMDIChildMenuList;
};

class TToolBarMenuBar final : public IToolBarMenuBar {
public:
    explicit TToolBarMenuBar(TDizCustomToolBar& Bar);
    // Gives lent items back first: a command that frees the toolbar must not free them with it.
    ~TToolBarMenuBar() override;
    void ToolBarGoing() override;
    TToolBarMenuBar(const TToolBarMenuBar&) = delete;
    TToolBarMenuBar& operator=(const TToolBarMenuBar&) = delete;

    // Drops the button's menu down and returns once it has closed (True), False when there was
    // nothing to drop. A command chosen in it may free the toolbar, its form or the button.
    bool TrackButtonMenu(TDizCustomToolBarButton* Button) override;
    // Gives the lent sub-items back in order and frees the temporary menu.
    void RestoreButtonMenu();
    // What follows every drop-down, run later from the queue (message 5120 of the toolbar).
    void MenuClosedMessage();
    // Switches to another button's menu while a drop-down or the loop runs.
    void ClickMenuButton(TDizCustomToolBarButton* Button, bool ByMouse);
    void MenuItemTimerTick();
    // Runs the keyboard menu loop until it ends; True when a command was chosen with Enter.
    bool RunMenuLoop(TDizCustomToolBarButton* Button);
    void InitMenuLoop(TDizCustomToolBarButton* Button);
    void CancelMenuLoop();
    bool SetButtonHot(TDizCustomToolBarButton* Button);
    bool SetHotMenuButtonIndex(int N);
    // The first visible, enabled toolbar button whose caption has Char as its accelerator.
    plat::TControl* FindAccelButton(unsigned Char) const;
    // The menu's shortcut, else (ConsiderButtons) the action of a button with that shortcut.
    bool IsShortCut(plat::TShortCut Key, bool ConsiderButtons);
    // The next visible, enabled toolbar button from the tracked one, wrapping; null when none.
    plat::TControl* NextMenuButton(bool Forward) const;

    bool BeforeMessage(plat::TMessage& Message) override;
    void AfterMessage(const plat::TMessage& Message) override;
    void ControlGone(const plat::TControl* Control) override;
    void HotButtonGone(const plat::TControl* Control) override;
    void HotButtonChanged(TDizCustomToolBarButton* Button) override;

    bool InMenuLoop() const override;
    bool MenuResult() const;
    TDizCustomToolBarButton* HotButton() const;
    TDizPopupMenu* ActiveMenu() const override;
    bool MenuDropped() const override { return FLoop.FMenuDropped; }
    bool MenuFocused() const override { return FLoop.FInMenuLoop && FLoop.FMenuFocused; }
    // The screen point the last drop-down was asked to open at.
    plat::TPoint LastDropDownPoint() const { return FLastDropDownPoint; }

    // Merging and the menu buttons.
    void UpdateMenu() override;
    void MergeMenu(plat::TMainMenu* AMenu);
    void UnmergeMenu(plat::TMainMenu* AMenu) override;
    plat::TMainMenu* MergedMenu() const override;
    // MDI child entries of the form's window menu.
    void AddMDIChildMenu(plat::TForm* ChildForm, const std::string& Caption);
    void RemoveMDIChildMenu(plat::TForm* ChildForm, const std::string& Caption);
    void RemoveAllMDIChildMenu();
    int MDIChildMenuCount() const;
    // The form the toolbar sits on; null when none.
    plat::TForm* GetToolBarForm() const;

    // The maximized MDI child's caption buttons.
    void SetAutoMDIButtons(bool Value) override;
    bool AutoMDIButtons() const override;
    plat::TRect GetMDICloseRect() const;
    plat::TRect GetMDIRestoreRect() const;
    plat::TRect GetMDIMinimizeRect() const;
    bool PtInMDIClose(plat::TPoint P) const;
    bool PtInMDIRestore(plat::TPoint P) const;
    bool PtInMDIMinimize(plat::TPoint P) const;
    void PaintMDIButtons(plat::TCanvas& Canvas) override;
    bool MDIButtonsVisible() const;
    void MDICloseClick();
    void MDIRestoreClick();
    void MDIMinimizeClick();
    // Press, move and release on the toolbar: True when an MDI button took them. Close acts only
    // when released over it; restore and minimize wherever released.
    bool MDIMouseDown(plat::TPoint P);
    bool MDIMouseMove(plat::TPoint P);
    bool MDIMouseUp(plat::TPoint P);

private:
    plat::TRect BeforeButton(plat::TRect R) const;
    struct Pending;
    void DropDown(TDizCustomToolBarButton* Button);
    void PressMenuButton(TDizCustomToolBarButton* Button);
    void ResetButton(TDizCustomToolBarButton* Button);
    // The end of a drop-down that was closed or whose command failed: the tracking stops, the
    // button is drawn up again (told when it had the menu shown) and the menu-closed step follows.
    void EndDropDown(TDizCustomToolBarButton* Button, bool ButtonAlive, bool Hooked, bool Shown);
    void MakeTempMenu(TDizCustomToolBarButton* Button, plat::TMenuItem* Item);
    // The drop-down menu kept for the item (a new one the first time).
    TDizPopupMenu* KeptMenu(plat::TMenuItem* Item);
    plat::TPoint DropDownPoint(TDizCustomToolBarButton* Button);
    void Track();
    void TrackKey(
        unsigned short Key, plat::TMenuItem* Item, bool OpensSubMenu, bool FirstLevel, bool& Handled);
    void TrackMove(plat::TPoint ScreenPos);
    void TrackClosed();
    void SwitchTo(plat::TControl* Target, bool ByMouse);
    void PostMenuClosed();
    void LoopKey(const plat::TKeyWatchInfo& Info, bool& Handled);
    void KeyDown(unsigned short Key);
    bool SysCommand(plat::TMessage& Message);
    bool DialogChar(plat::TMessage& Message);
    bool Eligible(const plat::TControl* Control) const;
    bool ButtonShortCut(const std::vector<plat::TControl*>& List, plat::TShortCut Key);
    // Merging steps.
    void ApplyMergedMenu();
    void RemoveMergedButtons();
    void OrderMergedButtons();
    void AddMDIChildMenuItems();
    void RemoveMDIChildMenuItems();
    void MDIChildMenuClick(plat::TObject* Sender);
    // MDI buttons.
    plat::TForm* ActiveChild() const;
    void HookForm(plat::TForm* Form);
    void PaintMDIButton(plat::TCanvas& Canvas, const plat::TRect& R, bool Down, bool Hot);

    TDizCustomToolBar& FBar;
    TToolBarMenuLoopState FLoop;
    TToolBarMDIState FMDI;
    std::unique_ptr<Pending> FPending;
    std::unique_ptr<plat::TKeyWatch> FKeyWatch;
    plat::TFormHook FMDIHook;
    plat::TPoint FLastDropDownPoint;
};

// The toolbar's menu bar as its concrete part.
TToolBarMenuBar& ToolBarMenuBar(TDizCustomToolBar& Bar);
