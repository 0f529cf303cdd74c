#pragma once
// The ribbon pager's fields, kept in small records by concern: tabs, caption band and its
// buttons, MDI child buttons, collapse state, key tips and colour tones.

#include "ui/menus_styles/TabAppearance.h"
#include "ui/menus_styles/ToolBarAppearance.h"
#include "ui/menus_styles/VistaBackground.h"

#include "ui/controls/GlowButtonAppearance.h"

#include "platform/forms/Control.h"
#include "platform/forms/Form.h"

#include <memory>
#include <string>
#include <vector>

class TDizGlowButton;
class IPagerQuickAccess;
class TShortCutHintWindow;
class IQuickAccessKeyTips;
namespace plat {
class TKeyWatch;
class TTimer;
} // namespace plat

enum class TGroupStyle { gsClassic, gsOffice2013, gsWindows8, gsOffice2016 };

enum class TCaptionButton { cbClose = 1, cbMinimize = 2, cbMaximize = 4 };
using TCaptionButtons = unsigned;
constexpr TCaptionButtons AllCaptionButtons = 7;
inline bool HasCaptionButton(TCaptionButtons Set, TCaptionButton B)
{
    return (Set & static_cast<unsigned>(B)) != 0;
}

// The pager's rectangles answer this for none.
inline const plat::TRect NoRect = plat::Rect(-1, -1, -1, -1);

// The tab row (TPagerTabs, PagerTabs.h): which tab is active, hot, pressed or hinted, and the
// spacing and margins the fitting left in force.
struct TPagerTabState {
    int FActivePageIndex = -1;
    int FHotPageIndex = -1;
    int FDownPageIndex = -1;
    int FOldHotPageIndex = -1;
    int FHintPageIndex = -1;
    int FCurrentTabSpacing = 4;
    int FCurrentTabLeftMargin = 4;
    int FCurrentTabRightMargin = 4;
    int FCurrentGroupTabLeftMargin = 4;
    int FCurrentGroupTabRightMargin = 4;
    int FStartTabIndex = 0;
    int FDefTabHeight = 26; // scaled, always even
    int FDefTabMargin = 60; // StartMargin scaled
    bool FShowNonSelectedTabs = false;
    bool FShowTabHint = false;
    bool FScrollerHoverLeftBtn = false;
    bool FScrollerDownLeftBtn = false;
    bool FScrollerHoverRightBtn = false;
    bool FScrollerDownRightBtn = false;
    int FPageLeftMargin = 0;
    int FPageRightMargin = 0;
};

// The caption band's settings (TPagerCaptionBand, PagerCaptionBand.h): which buttons it shows (the
// form side makes and places them, form/PagerCaptionButtons.h) and whether a drag moves the form.
struct TPagerCaptionState {
    bool FCanMove = true;
    TCaptionButtons FCaptionButtons = AllCaptionButtons;
};

// Collapsing to the caption band (the form side changes it, IPagerFormSideSite).
struct TPagerCollapseState {
    bool FExpanded = true;
    int FExpandedHeight = 0;
    bool FHideState = false;
    IPagerQuickAccess* FQuickAccessToolBar = nullptr;
    int FDesignedHeight = 149;
};

// Key tips of the tabs and the pages' toolbars.
struct TPagerKeyTipState {
    unsigned FShortCutDelay = 0;
    bool FALTDown = false;
    bool FOnlyALT = false;
    bool FTabShortCutHintShowing = false;
    bool FIgnoreALT = false;
    std::string FTabShortCutChars;
    bool FChangeByKeyPress = false;
    // The control focused when Alt went down, and whether it still exists.
    plat::TControl* FFocusCtrl = nullptr;
    plat::TAliveToken FFocusCtrlAlive;
    // Held keys, from the presses and releases the key watch sees.
    bool FALTHeld = false;
    bool FF10Held = false;
    // The key-tip windows made for the pages; a freed one leaves its slot empty.
    std::vector<TShortCutHintWindow*> FShortCutHintWinList;
    std::unique_ptr<plat::TKeyWatch> FDialogKeyWatch;
    plat::TTimer* FShortCutTimer = nullptr; // the pager's component
    IQuickAccessKeyTips* FQuickAccessKeyTips = nullptr;
    // Compared only, never used: the button may be gone by then.
    const TDizGlowButton* FLastDroppedCompactBtn = nullptr;
};

// The colour-tones mode: its flags and the appearance objects it fills, made on first use.
struct TPagerToneState {
    bool FItones = false;
    bool FMetro = false;
    bool FOffice2013 = false;
    bool FItonesBeingSet = false;
    TGroupStyle FGroupStyle = TGroupStyle::gsClassic;
    bool FTabRoundEdges = true;
    bool FShadow = true;
    bool FShow3D = true;
    bool FIsAeroVista = false; // the platform composes no glass frame into the band
    bool FOldAeroVista = false;
    bool FUseCaptionLayer = true;
    bool FTabBackGroundShaded = false;
    std::unique_ptr<TVistaBackground> FPageAppearance;
    std::unique_ptr<TTabAppearance> FTabAppearance;
    std::unique_ptr<TGlowButtonAppearance> FGlowButtonAppearance;
    std::unique_ptr<TToolBarAppearance> FToolBarAppearance;
    std::unique_ptr<TCaptionAppearance> FCaptionAppearance;
    std::unique_ptr<TGroupAppearance> FGroupAppearance;
    plat::TColor FToolBarCaptionTextColor = plat::clNone;
};
