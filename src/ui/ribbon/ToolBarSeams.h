#pragma once
// Seams of the toolbar: the classes and values later parts of the ribbon build (dock panel, floating
// and compact windows, option window, ribbon page and pager, quick access toolbar, the unit's
// scaled caption height). Each answers what a toolbar without them needs; the issue that builds the
// class points its seam at it.

namespace plat {
class TControl;
}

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

namespace toolbarseam {

// Seam (docking): the control is a dock panel; none exist yet.
bool IsDockPanel(const plat::TControl* Control);
// Seam (docking): the control is a floating toolbar window; none exist yet.
bool IsFloatingWindow(const plat::TControl* Control);
// The control is a ribbon page held by a ribbon pager (or, with the ribbon form, a minimized
// ribbon window).
bool IsPagerPage(const plat::TControl* Control);
// The control is a ribbon page.
bool IsRibbonPage(const plat::TControl* Control);
// Seam (ribbon groups): the control is a compact window; none exist yet.
bool IsCompactWindow(const plat::TControl* Control);
// Seam (compact mode, drop-downs): the toolbar's own drop-down forms, which never join its list.
bool IsToolBarDropDownForm(const plat::TControl* Control);
// Seam (unit foundations): the caption height a new toolbar takes, Round(16 x DPI scale).
int DefaultToolBarCaptionHeight();

} // namespace toolbarseam
