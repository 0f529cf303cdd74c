#pragma once
// The UI library's demo: one ribbon form holding every part of the library as a program of its
// users would place it. The ribbon has an application button with its menu, a quick access
// toolbar (Save, Undo, Redo, Print; key tips 1 to 4) whose customize menu moves it below or
// above the ribbon, the Home, Insert, View and Help pages and a Format page in the contextual
// "Picture Tools" group that Insert > Picture shows. Dock panels on the four sides hold the menu
// bar (File, Edit, View, Help), the Standard and Formatting toolbars and a Drawing and a Find
// toolbar; the Tools toolbar floats at start. The View page and menu switch between every look of
// the toolbar stylers and two colour-tone schemes; the customizer opens from the Standard
// toolbar's option drop-down and from the View menu. A status bar with its panels, a glass button
// and a progress bar stand at the bottom; the log panel in the middle lists every command fired.
// The first window fits the work area of the screen. With a settings folder, the dock layout, the
// ribbon's state, the look, the window's place, size and maximized state and the customizer's
// changes are read at start and written on close; a damaged file gives the default layout and
// one warning, a folder that cannot be written one warning and a run that saves nothing; each
// warning goes to the program's log and into the log panel. A toolbar or the menu bar closed with its close
// box comes back from the Toolbars list (the View menu, the View page and the context menu of the dock panels
// and toolbars). The ribbon_demo program shows it; the gallery, the window-manager tests and the resize
// benchmark build the same form.

#include "ui/ribbon/demo/RibbonDemoParts.h"
#include "ui/ribbon/form/ZuzAdirAdoForm.h"

#include "platform/classes/AtomicFile.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class TZuzAdirAdoPager;
class TZuzAdirAdo;
class TDizPage;
class TDizDockPanel;
class TDizQuickAccessToolBar;
class TDizGlowButton;
class TDizMainMenu;
class TDizPopupMenu;
class TZuzAdirAdoCustomizer;
class TZuzAdirAdoOfficeStyler;
class TDizOfficeStatusBar;
class TDizOfficeStatusBarOfficeStyler;
class TDizProgressBar;
class TDizGlassButton;
class TDemoAppButton;
enum class TDockAlign;
namespace plat {
class TCustomIniFile;
class TCustomImageList;
class TListBox;
class TMenuItem;
class TPopupMenu;
class TKeyWatch;
class TPanel;
} // namespace plat

// Where and whether a session's layout is saved on close.
struct TDemoLayoutSave {
    // The layout file, another beside it when that one may not be replaced, or nowhere (empty).
    std::string To;
    // The layout file as the session read it (or found it missing): a close that finds it changed
    // does not save over it.
    plat::FileStamp ReadStamp;
    bool Done = false;
};

struct TRibbonDemoOptions {
    // Where the layout files are kept; empty: nothing is read or written.
    std::string SettingsFolder;
    // A look shown for this run only (--tones): the user's own look stays the one saved.
    int StartLook = -1;
};

class TRibbonDemoForm : public TZuzAdirAdoForm {
public:
    explicit TRibbonDemoForm(plat::TComponent* AOwner, TRibbonDemoOptions Options = {});
    ~TRibbonDemoForm() override;

    TZuzAdirAdoPager* Pager() const { return FPager; }
    TDizQuickAccessToolBar* QuickAccess() const { return FQuickAccess; }
    TDemoAppButton* AppButton() const { return FAppButton; }
    TDizDockPanel* DockPanel(TDockAlign Side) const;
    // "MenuBar", "Standard", "Formatting", "Drawing", "Find", "Tools"; null for another name.
    TZuzAdirAdo* ToolBar(const std::string& Name) const;
    // A ribbon page by caption; null when none.
    TDizPage* Page(const std::string& Caption) const;
    // Every glow button of the ribbon and the quick access toolbar, by its command's caption.
    TDizGlowButton* RibbonButton(const std::string& Caption) const;
    TDizMainMenu* MainMenu() const { return FMainMenu; }
    TZuzAdirAdoCustomizer* Customizer() const { return FCustomizer; }
    TDizOfficeStatusBar* StatusBar() const { return FStatusBar; }
    TDizProgressBar* ProgressBar() const { return FProgress; }
    TDizGlassButton* GlassButton() const { return FGlass; }
    plat::TListBox* LogPanel() const { return FLog; }
    // The captions in the log panel, oldest first; the settings problems it shows left out.
    std::vector<std::string> FiredCommands() const;

    // The looks: every look of the toolbar stylers, then the colour-tone schemes.
    static int LookCount();
    static std::string LookName(int Index);
    int Look() const { return FLook; }
    // The user's choice: shown, and saved on close.
    void SetLook(int Index);

    // The contextual Picture Tools group and its Format page.
    bool PictureToolsShown() const;
    void ShowPictureTools(bool Show);

    // Every toolbar shown, in the place it has at a first start.
    void ResetLayout();
    // The context menu of the dock panels and the toolbars: the Toolbars list.
    plat::TPopupMenu* ToolBarsMenu() const { return FToolBarsMenu; }

    // What closing the form writes, once: the dock layout, the ribbon's state, the look and the
    // window's place, size and maximized state, in one new file that replaces the old one only
    // when complete and keeps its permission bits. A layout file that may not be replaced stays as
    // it is; the session's layout then goes into layout-new.ini beside it, and the user is told.
    void SaveSettings();
    // The layout files in the settings folder.
    std::string LayoutFile() const;
    std::string CustomizerFile() const;

private:
    void Fire(const std::string& Caption);
    // A settings problem, in whole sentences: into the program's log and once into the log panel.
    void Report(const std::string& Sentences);
    void MakeImages();
    // Draws the pictures again in the inks that stand out from the faces of the current look.
    void UpdatePictures();
    void MakeRibbon();
    void MakeAppButton();
    void PlaceAppButton();
    void MakeQuickAccess();
    void MakeHomePage();
    void MakeInsertPage();
    void MakeViewPage();
    void MakeHelpPage();
    void MakeFormatPage();
    void MakeDocks();
    void MakeMenuBar();
    void MakeToolBars();
    // The Toolbars list: a check for each toolbar and the menu bar, then "Reset layout".
    plat::TMenuItem* ToolBarsItem();
    void FillToolBarsMenu(plat::TMenuItem* Parent);
    void UpdateToolBarsMenus();
    void MakeBottom();
    // The settings folder made, the customizer given its file and the layout file read and used;
    // decides where the session saves and says why once.
    void LoadSettings();
    // Where Tools floats at a first start, beside the window's right edge.
    plat::TPoint FirstFloatingPlace() const;
    // Every part's saved layout in Store, an INI text in memory named File; an empty name: none.
    void UseLayoutStore(const std::string& File, const std::shared_ptr<plat::TCustomIniFile>& Store);
    // The session's layout as it is saved, checked as a start reads it (a value it would drop is left
    // out); none, with Why, when it cannot be made or would not be read at all.
    std::optional<std::string> LayoutText(std::string& Why);
    // The window's normal place and size, maximized over them when Maximized.
    void PlaceWindow(const plat::TRect& Bounds, bool Maximized);
    TDizPage* AddPage(const std::string& Caption, const std::string& Tip);
    // Tip: the key tip of the group's option indicator, which runs the group's options; empty: the
    // group shows no indicator.
    TZuzAdirAdo* AddGroup(TDizPage* Page, const std::string& Caption, const std::string& Tip);
    TDizGlowButton* AddButton(TZuzAdirAdo* Group, const demo::TCommand& Command, bool Large);
    TZuzAdirAdo* AddToolBar(TDizDockPanel* Panel, const std::string& Name, const std::string& Caption,
        const std::vector<demo::TCommand>& Commands);
    plat::TMenuItem* MenuItem(plat::TComponent* Owner, const std::string& Caption, int Picture = -1);
    plat::TPopupMenu* LooksMenu();
    void ShowLook(int Index);
    void ToggleQATPlace();
    void UpdateQATMenu();

    TRibbonDemoOptions FOptions;
    TZuzAdirAdoPager* FPager = nullptr;
    TDizQuickAccessToolBar* FQuickAccess = nullptr;
    TDemoAppButton* FAppButton = nullptr;
    plat::TCustomImageList* FSmall = nullptr;
    plat::TCustomImageList* FLarge = nullptr;
    // The pictures of the quick access toolbar, the docked toolbars and the menus: each sits on
    // a face of its own, so each takes its own ink.
    plat::TCustomImageList* FQATSmall = nullptr;
    plat::TCustomImageList* FDockSmall = nullptr;
    // The customizer's large pictures: for the toolbar it customizes, so in the docks' ink.
    plat::TCustomImageList* FDockLarge = nullptr;
    plat::TCustomImageList* FMenuSmall = nullptr;
    plat::TColor FPageInk = 0, FQATInk = 0, FDockInk = 0;
    // The large buttons with their 32 pixel picture, and the groups with their compact one.
    std::vector<std::pair<TDizGlowButton*, int>> FLargeButtons;
    std::vector<TZuzAdirAdo*> FGroups;
    std::map<TDockAlign, TDizDockPanel*> FPanels;
    std::map<std::string, TZuzAdirAdo*> FToolBars;
    std::map<std::string, TDizGlowButton*> FRibbonButtons;
    std::vector<TDizPage*> FPages;
    TDizMainMenu* FMainMenu = nullptr;
    plat::TPopupMenu* FQATMenu = nullptr;
    plat::TMenuItem* FQATPlaceItem = nullptr;
    std::vector<plat::TPopupMenu*> FLookMenus;
    plat::TMenuItem* FLookItems = nullptr; // the View menu's
    plat::TPopupMenu* FToolBarsMenu = nullptr;
    TDizGlowButton* FToolBarsButton = nullptr; // on the View page
    // The Toolbars lists' checks, by toolbar name.
    std::vector<std::pair<std::string, plat::TMenuItem*>> FToolBarItems;
    TZuzAdirAdoCustomizer* FCustomizer = nullptr;
    TZuzAdirAdoOfficeStyler* FStyler = nullptr;
    TDizOfficeStatusBar* FStatusBar = nullptr;
    TDizOfficeStatusBarOfficeStyler* FStatusStyler = nullptr;
    TDizProgressBar* FProgress = nullptr;
    TDizGlassButton* FGlass = nullptr;
    plat::TListBox* FLog = nullptr;
    std::set<int> FMessageRows; // the log panel's rows that are settings problems
    std::unique_ptr<plat::TKeyWatch> FKeys;
    int FLook = 0;
    int FUserLook = 0; // the look saved on close
    bool FClosing = false;
    TDemoLayoutSave FSave;
};
