#pragma once
// The toolbar's questions about its host and its neighbours (dock panel, floating and compact
// windows, option window, ribbon page and pager, quick access toolbar, the unit's scaled caption
// height), asked through functions so that the toolbar's headers need not include theirs.

class TGroupAppearance;
class TToolBarAppearance;

#include "platform/canvas/Colors.h"
#include "platform/canvas/Types.h"

#include <memory>

namespace plat {
class TControl;
class TCanvas;
class TCustomImageList;
struct TMessage;
} // namespace plat

class TDizDockPanel;
class TFloatingWindow;
class TCompactWindow;
class TOptionSelectorWindow;
class TControlSelectorPanel;
class TDizPage;
class TZuzAdirAdoPager;
class TMinimizedRibbonWindow;
class TDizQuickAccessToolBar;
class TZuzAdirAdoContainer;
class TDizCustomToolBar;
class TDizCustomToolBarButton;
class TDizCustomGlowButton;
class TCustomZuzAdirAdoStyler;
class TDizGPPicture;
class IToolBarDropDown;
class IToolBarDropDownSite;
class IToolBarMenuBar;
class IToolBarKeyTips;
class IToolBarDocking;
class IToolBarDockingSite;
class IToolBarCompact;
class IToolBarCompactSite;

namespace toolbarhost {

// The control is a dock panel.
bool IsDockPanel(const plat::TControl* Control);
// The control is a floating toolbar window.
bool IsFloatingWindow(const plat::TControl* Control);
// The control is a ribbon page held by a ribbon pager (or, with the ribbon form, a minimized
// ribbon window).
bool IsPagerPage(const plat::TControl* Control);
// The control is a ribbon page.
bool IsRibbonPage(const plat::TControl* Control);
// The control is a compact window.
bool IsCompactWindow(const plat::TControl* Control);
// The toolbar's own drop-down forms (option and compact windows), which never join its list.
bool IsToolBarDropDownForm(const plat::TControl* Control);
// The caption height a new toolbar takes, Round(16 x DPI scale).
int DefaultToolBarCaptionHeight();

// The button belongs to a quick access toolbar drawn on glass; its
// faces, arrows and images then go through GDI+ and it casts no shadow.
bool QuickAccessOnGlass(const TDizQuickAccessToolBar* Bar);
// The quick access toolbar sits in the ribbon caption rather than at full size.
bool QuickAccessInCaption(const TDizQuickAccessToolBar* Bar);
// The styler of a button without toolbar, taken through its quick access toolbar (null without
// one).
TCustomZuzAdirAdoStyler* QuickAccessStyler(const TDizQuickAccessToolBar* Bar);
// The quick access toolbar's Images and DisabledImages (null without one).
plat::TCustomImageList* QuickAccessImages(const TDizQuickAccessToolBar* Bar);
plat::TCustomImageList* QuickAccessDisabledImages(const TDizQuickAccessToolBar* Bar);
// The rectangle a button of the quick access toolbar is laid out in (its height fits a button).
plat::TRect QuickAccessControlsRect(const TDizQuickAccessToolBar* Bar);
// Quick access toolbar: a click hides its overflow window; its Update runs when a button's
// visibility changes; a group message reaches its buttons.
void HideQuickAccessOverflow(TDizQuickAccessToolBar* Bar);
void UpdateQuickAccess(TDizQuickAccessToolBar* Bar);
void NotifyQuickAccessGroup(TDizQuickAccessToolBar* Bar, plat::TMessage& Message);
// A control of the quick access toolbar's overflow panel leaves it; the toolbar, when it is not
// placing its own controls, drops the hidden ones that are no longer its children or the panel's.
void QuickAccessControlGone(TDizQuickAccessToolBar* Bar, plat::TControl* Control);
void PurgeQuickAccessHidden(TDizQuickAccessToolBar* Bar);

// The toolbar's option drop-down (dropdown/ToolBarDropDown.h), which also answers the five
// questions below.
std::unique_ptr<IToolBarDropDown> MakeDropDown(IToolBarDropDownSite& Site, TDizCustomToolBar& Bar);
// A group message reaches the buttons in the toolbar's option window panel; answers whether a
// panel took it.
bool NotifyOptionPanelGroup(TDizCustomToolBar* Bar, plat::TMessage& Message);
// The option window is open (the right handle then paints pressed).
bool OptionWindowVisible(const TDizCustomToolBar* Bar);
// The option window is filled again from the toolbar's hidden controls.
void RebuildOptionWindow(TDizCustomToolBar* Bar);
// A press on the right handle (or a floating toolbar's option button), and a
// press on the caption option indicator, open the option drop-down there.
void OptionIndicatorClick(TDizCustomToolBar* Bar);
void ShowOptionMenu(TDizCustomToolBar* Bar);

// The toolbar's menu bar (menubar/ToolBarMenuBar.h).
std::unique_ptr<IToolBarMenuBar> MakeMenuBar(TDizCustomToolBar& Bar);
// The toolbar's menu loop tracks a menu button's menu; answers what the loop answers.
bool TrackButtonMenu(TDizCustomToolBar* Bar, TDizCustomToolBarButton* Button);
// The MDI caption buttons of a menu bar, drawn in the toolbar's Paint.
void DrawMDIButtons(TDizCustomToolBar* Bar, plat::TCanvas& Canvas);

// The dock panel re-reads its rows from its toolbars; the toolbars of its row Row are laid out
// again (nothing for a row it does not have).
void RefreshDockRows(TDizDockPanel* Panel);
void ArrangeDockRow(TDizDockPanel* Panel, int Row);

// The dock panel's background image at a point of the panel, for the corners of a docked toolbar;
// clNone (nothing copied) outside the image, as before the panel's first paint.
plat::TColor DockBackgroundPixel(const TDizDockPanel* Panel, plat::TPoint P);
// The dock panel's own canvas pixel at a point of it: its background as last painted.
plat::TColor DockCanvasPixel(const TDizDockPanel* Panel, plat::TPoint P);

// The stylers a toolbar's hosts give it, which go before its own: the dock panel's while it lives
// (null without a panel or a live styler); the pager's of its page (also a page in the minimized
// ribbon window), its current one, else its internal one, while that lives (null off a pager's page).
TCustomZuzAdirAdoStyler* DockStyler(const TDizDockPanel* Panel);
TCustomZuzAdirAdoStyler* PagerStyler(const TDizCustomToolBar* Bar);

// The toolbar sits on a pager's active page, that page's tab is in a tab group and the pager is
// not in its Office 2013 look: the group lends its colours.
bool OnActiveGroupPage(const TDizCustomToolBar* Bar);
// The appearance lending them: the tab group's own, or the styler's group appearance while the
// group keeps its default; null off an active group page.
TGroupAppearance* ActiveGroupAppearance(const TDizCustomToolBar* Bar);
// The pager's own toolbar appearance of its colour tones on the host page; null otherwise.
TToolBarAppearance* PagerToneToolBarAppearance(const TDizCustomToolBar* Bar);
// The band of a group in the pager's colour tones: the tones' toolbar appearance and caption
// text colour of the toolbar's pager; null (and the colour untouched) while the toolbar does not
// use the tones.
const TToolBarAppearance* PagerToneBand(const TDizCustomToolBar* Bar, plat::TColor& CaptionText);
// The pager a toolbar on a ribbon page paints for: its page's (for a compact window's clone, its group's
// page's; for a page of the minimized ribbon window, the pager of the page it stands in for); null
// elsewhere.
TZuzAdirAdoPager* HostPager(const TDizCustomToolBar* Bar);
// The toolbar's index in its ribbon page's toolbar list (-1 off a page) and the list's length (0 off
// a page); the page moves a toolbar of its list to another index.
int PageToolBarIndex(const TDizCustomToolBar* Bar);
int PageToolBarCount(const TDizCustomToolBar* Bar);
void MovePageToolBar(TDizCustomToolBar* Bar, int FromIndex, int ToIndex);
// The ribbon page holding the toolbar, once loaded, fits its groups again (nothing off a page or
// while the page loads); it hears when the toolbar is shown or hidden (nothing off a page).
void FitLoadedPageToolBars(TDizCustomToolBar* Bar);
void PageToolBarVisibilityChanged(TDizCustomToolBar* Bar);
// The pager shows the hint of a disabled control (ShowDisabledControlsHint); false without one.
bool ShowDisabledControlsHint(const TZuzAdirAdoPager* Pager);
// The pager of the host page has its colour tones on (UsesColorTones); false without one.
bool PagerColorTones(const TDizCustomToolBar* Bar);
// The host page's painted background at P (page pixels) outside a corner; clNone off a page.
plat::TColor PagePixel(const TDizCustomToolBar* Bar, plat::TPoint P);
// ParentOptionPicture on a pager's page takes the pager's option picture (Disabled: its disabled
// one when that is not empty); null (the toolbar's own) off a pager's page.
TDizGPPicture* PagerOptionPicture(const TDizCustomToolBar* Bar, bool Disabled);
// A compact window's clone paints for its group's page host, with grip dsNone and corners in the
// background colour.
bool CompactWindowHost(const TDizCustomToolBar* Bar);
// The key tips of a ribbon-page toolbar (pager/ToolBarKeyTips.h).
std::unique_ptr<IToolBarKeyTips> MakeKeyTips(TDizCustomToolBar& Bar);
// The toolbar's compact mode, which lives with the ribbon page.
std::unique_ptr<IToolBarCompact> MakeCompactMode(IToolBarCompactSite& Site, TDizCustomToolBar& Bar);
// A glow button in one of the toolbar's containers takes the toolbar's ribbon key handler; it does
// nothing once the toolbar is gone.
void HookRibbonKeyDown(TDizCustomToolBar* Bar, plat::TControl* GlowButton);

// The toolbar's docking and floating part (dock/ToolBarDocking.cpp).
std::unique_ptr<IToolBarDocking> MakeDocking(IToolBarDockingSite& Site, TDizCustomToolBar& Bar);

} // namespace toolbarhost
