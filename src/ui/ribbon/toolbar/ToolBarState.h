#pragma once
// The toolbar's state by concern. Each record holds the fields one part of the toolbar keeps
// (menu loop, compact mode, MDI buttons, floating and dragging, persistence); the
// parts that build the behaviour own their record's meaning.

#include "ui/controls/DizGlowButton.h"
#include "ui/foundation/DizGPPicture.h"
#include "ui/ribbon/toolbar/ToolBarHost.h"
#include "ui/ribbon/unit/Persistence.h"

#include "platform/classes/StringList.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormHook.h"
#include "platform/forms/Menus.h"
#include "platform/forms/Timer.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TDizPopupMenu;
class TDizCustomToolBarButton;
class TDizCustomToolBar;

class TDizCustomToolBarControl;
class TToolBarMenuBar;

using TDockedEvent = std::function<void(plat::TObject* Sender, TDizDockPanel* DizDockPanel)>;
using TOptionEvent
    = std::function<void(plat::TObject* Sender, plat::TPoint ClientPoint, plat::TPoint ScreenPoint)>;
using TCanFloatEvent = std::function<void(plat::TObject* Sender, bool& Allow)>;

enum class TToolBarState { tsDocked, tsFloating, tsFixed };
enum class TDockMode { dmAll, dmAllParentDockPanels, dmParentDockPanelOnly };
enum class TCaptionPosition { cpTop, cpBottom };

// The dock panel sides a toolbar may dock to, one bit per TDockAlign.
using TDockableTo = unsigned;
constexpr TDockableTo DockableToAll = 0xF;
constexpr TDockableTo DockableBit(TDockAlign Side)
{
    return 1u << static_cast<unsigned>(Side);
}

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

// Compact mode: a ribbon-page toolbar folded into one glow button and its window.
struct TToolBarCompactState {
    std::string FCompactCaption;
    std::unique_ptr<TDizGPPicture> FICompactPicture;
    bool FCompact = false;
    bool FCompactMode = false;
    TDizCustomToolBar* FSelfClone = nullptr;
    TCompactWindow* FCompactWindow = nullptr;
    int FCompactMinWidth = 45;
    TDizGlowButton* FCompactBtn = nullptr;
    bool FOldAutoPosition = false;
    bool FOldAutoArrangeButtons = false;
    bool FOldAutoSize = false;
    int FCompactImageIndex = -1;
    bool FCompactSmallest = false;
    std::string FWideCompactCaption;
    plat::TCloseQueryEvent FOnCompactCloseQuery;
    plat::TNotifyEvent FOnCompactShow;
    std::string FCompactShortCutHint;
    bool FCompactShortCutHintShowing = false;
    bool FCompactChanging = false;
    // On the clone: per entry of its control list, whether that control was Visible.
    std::vector<bool> FCtrlVisList;
    std::array<int, 3> FButtonRows { -100, -100, -100 };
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

// Floating, dragging and the floating caption's buttons.
struct TToolBarFloatingState {
    TFloatingWindow* FFloatingWindow = nullptr;
    // Where the floating window stood when it went before the toolbar (a form frees it first):
    // the toolbar's floating place is saved from it.
    std::optional<plat::TPoint> FLastWindowPlace;
    plat::TComponent* FOwner = nullptr;
    int FTimerID = 0;
    int FFloatingRows = 1;
    bool FDragging = false;
    int FOldMouseX = 0;
    int FOldMouseY = 0;
    bool FHotCustomizedBtn = false;
    bool FDownCustomizedBtn = false;
    bool FHotCloseBtn = false;
    bool FDownCloseBtn = false;
    plat::TForm* FParentForm = nullptr;
    bool FAutoHiding = false;
    bool FAutoDockOnClose = false;
    // The dock panels a drag may drop the toolbar on, with their screen rectangles grown by 15
    // pixels away from their edge.
    std::vector<std::pair<TDizDockPanel*, plat::TRect>> FDockList;
    plat::TCursor FOldCursor = plat::crDefault;
    // Makes the floating window follow its form's showing, hiding and minimizing.
    std::unique_ptr<plat::TFormHook> FFormHook;
};

// The option drop-down's window and its control selector panel, made on first use.
struct TToolBarDropDownState {
    TOptionSelectorWindow* FOptionWindow = nullptr;
    TControlSelectorPanel* FOptionWindowPanel = nullptr;
};

// Where the toolbar's floating rows, visibility and position are kept.
struct TToolBarPersistenceState {
    std::unique_ptr<TPersistence> Settings;
    bool FPersistSettingLoaded = false;
};
