#pragma once
// The toolbar's state by concern. Each record holds the fields one part of the toolbar keeps
// (floating and dragging, persistence); the parts that build the behaviour own their record's
// meaning. The other parts keep their records in their own headers.

#include "ui/controls/DizGlowButton.h"
#include "ui/foundation/DizGPPicture.h"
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

class TDizDockPanel;
class TFloatingWindow;
class TDizPopupMenu;
class TDizCustomToolBarButton;
class TDizCustomToolBar;

class TDizCustomToolBarControl;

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

// Where the toolbar's floating rows, visibility and position are kept.
struct TToolBarPersistenceState {
    std::unique_ptr<TPersistence> Settings;
    bool FPersistSettingLoaded = false;
};
