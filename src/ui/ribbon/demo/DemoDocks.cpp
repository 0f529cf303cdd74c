// The demo form round its ribbon: the dock panels with the menu bar and the toolbars, the
// customizer, the status bar, the glass button and progress bar, the log panel; and the saved
// layout read at start and written on close.
#include "ui/ribbon/demo/RibbonDemoForm.h"

#include "ui/controls/DizGlassButton.h"
#include "ui/controls/DizOfficeStatusBar.h"
#include "ui/controls/DizProgressBar.h"
#include "ui/menus_styles/Customizer.h"
#include "ui/menus_styles/CustomizerForm.h"
#include "ui/menus_styles/DizMenus.h"
#include "ui/menus_styles/OfficeStyler.h"
#include "ui/ribbon/dock/DockPanel.h"
#include "ui/ribbon/form/PagerFormSide.h"
#include "ui/ribbon/pager/RibbonPager.h"
#include "ui/ribbon/pager/ToolBarKeyTips.h"
#include "ui/ribbon/toolbar/ToolBarButton.h"
#include "ui/ribbon/toolbar/ToolBarSeparator.h"
#include "ui/ribbon/toolbar/ZuzAdirAdo.h"

#include "platform/classes/AtomicFile.h"
#include "platform/classes/IniFiles.h"
#include "platform/classes/Log.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/ListBox.h"
#include "platform/forms/TerminationSignal.h"
#include "platform/fs/FileSystem.h"

#include <cctype>
#include <exception>
#include <functional>
#include <optional>
#include <set>
#include <utility>

namespace {

const char* const PanelSections[] = { "Left", "Top", "Right", "Bottom" }; // by TDockAlign

std::vector<std::string> ToolBarNames()
{
    return { "MenuBar", "Standard", "Formatting", "Drawing", "Views", "Find", "Tools" };
}

// What the customizer offers to add: every command of the demo's toolbars, once each, with its
// picture; a button made for one fires it as the toolbar's own buttons do.
void GiveCommands(TZuzAdirAdoCustomizer& Customizer, const std::function<void(const std::string&)>& Fire)
{
    std::set<std::string> given;
    for (const std::string& name : ToolBarNames())
        for (const demo::TCommand& c : demo::ToolBarCommands(name)) {
            const std::string caption = c.Caption;
            if (caption == "-" || !given.insert(caption).second)
                continue;
            TZADCommand* command = Customizer.Commands().Add();
            command->SetCaption(caption);
            command->ItemIndex = static_cast<int>(c.Picture);
            command->OnExecute = [Fire, caption](plat::TObject*) { Fire(caption); };
        }
}

} // namespace

// ---- Docks and toolbars

void TRibbonDemoForm::MakeDocks()
{
    for (TDockAlign side :
        { TDockAlign::daTop, TDockAlign::daBottom, TDockAlign::daLeft, TDockAlign::daRight }) {
        auto* panel = new TDizDockPanel(this);
        panel->SetName(std::string(PanelSections[static_cast<int>(side)]) + "Dock");
        panel->SetDockAlign(side);
        panel->SetParent(this);
        panel->SetToolBarStyler(FStyler);
        FPanels[side] = panel;
    }
    MakeMenuBar();
    MakeToolBars();
    // What the user closed comes back from the View menu's Toolbars and from this menu.
    FMainMenu->Items()->Items(2)->Add(ToolBarsItem());
    FToolBarsMenu = new TDizPopupMenu(this);
    FToolBarsMenu->SetName("ToolBarsMenu");
    FillToolBarsMenu(FToolBarsMenu->Items());
    FToolBarsMenu->OnPopup = [this](plat::TObject*) { UpdateToolBarsMenus(); };
    FToolBarsButton->SetDropDownMenu(FToolBarsMenu);
    for (auto& [side, panel] : FPanels)
        panel->SetPopupMenu(FToolBarsMenu);
    for (auto& [name, bar] : FToolBars)
        bar->SetPopupMenu(FToolBarsMenu);
    // The log takes what the docks leave.
    FLog = new plat::TListBox(this);
    FLog->SetName("Log");
    FLog->SetParent(this);
    FLog->SetAlign(plat::TAlign::alClient);
}

TZuzAdirAdo* TRibbonDemoForm::AddToolBar(TDizDockPanel* Panel, const std::string& Name,
    const std::string& Caption, const std::vector<demo::TCommand>& Commands)
{
    auto* bar = new TZuzAdirAdo(this);
    bar->SetName(Name);
    bar->SetToolBarCaption(Caption);
    bar->SetImages(FDockSmall);
    // Its option drop-down (the right handle, the floating caption's option button) always has
    // something to offer: the add-or-remove list of its buttons.
    bar->SetAutoOptionMenu(true);
    // T and a letter of the caption no other toolbar has taken: the key tip that opens the
    // drop-down of its floating caption, shown with the tabs' tips while it floats.
    for (const char c : Caption) {
        const std::string tip
            = std::string("T") + static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        bool taken = !std::isalpha(static_cast<unsigned char>(c));
        for (const auto& [other, otherBar] : FToolBars)
            taken = taken || ToolBarKeyTips(*otherBar).OptionShortCutHint() == tip;
        if (!taken) {
            ToolBarKeyTips(*bar).SetOptionShortCutHint(tip);
            break;
        }
    }
    int k = 0;
    for (const demo::TCommand& c : Commands) {
        plat::TControl* control;
        if (c.Caption == "-") {
            control = new TZuzAdirAdoSeparator(this);
        } else {
            auto* b = new TZuzAdirAdoButton(this);
            b->SetCaption(c.Caption);
            b->SetHint(c.Caption);
            b->ShowHint = true; // a picture alone: the hint names it
            b->SetImageIndex(static_cast<int>(c.Picture));
            const std::string caption = c.Caption;
            b->OnClick = [this, caption](plat::TObject*) { Fire(caption); };
            control = b;
        }
        std::string name = Name;
        for (char ch : c.Caption == "-" ? "Separator" + std::to_string(k) : c.Caption)
            if (std::isalnum(static_cast<unsigned char>(ch)))
                name += ch;
        control->SetName(name);
        // In list order: a toolbar sorts its controls by where they stand.
        control->SetBounds(1000 + 30 * k++, 2, control->Width(), control->Height());
        control->SetParent(bar);
    }
    bar->SetParent(Panel);
    FToolBars[Name] = bar;
    return bar;
}

void TRibbonDemoForm::MakeMenuBar()
{
    FMainMenu = new TDizMainMenu(this);
    FMainMenu->SetImages(FMenuSmall);
    const auto top = [this](const std::string& Caption) {
        plat::TMenuItem* item = MenuItem(this, Caption);
        item->OnClick = nullptr;
        FMainMenu->Items()->Add(item);
        return item;
    };
    plat::TMenuItem* file = top("&File");
    for (const demo::TCommand& c : demo::FileCommands())
        file->Add(MenuItem(this, c.Caption, static_cast<int>(c.Picture)));
    file->Add(MenuItem(this, "-"));
    plat::TMenuItem* exit = MenuItem(this, "E&xit");
    exit->OnClick = [this](plat::TObject*) {
        Fire("Exit");
        Close();
    };
    file->Add(exit);
    plat::TMenuItem* edit = top("&Edit");
    for (const demo::TCommand& c : demo::EditCommands())
        edit->Add(MenuItem(this, c.Caption, c.Caption == "-" ? -1 : static_cast<int>(c.Picture)));
    plat::TMenuItem* view = top("&View");
    plat::TMenuItem* looks = MenuItem(this, "&Look", static_cast<int>(TDemoPicture::Looks));
    looks->OnClick = nullptr;
    plat::TPopupMenu* lookMenu = LooksMenu();
    // The look items move over into the main menu's submenu.
    while (lookMenu->Items()->Count() > 0) {
        plat::TMenuItem* item = lookMenu->Items()->Items(0);
        lookMenu->Items()->Remove(item);
        looks->Add(item);
    }
    FLookMenus.pop_back();
    FLookItems = looks;
    view->Add(looks);
    plat::TMenuItem* customize
        = MenuItem(this, "&Customize Toolbar...", static_cast<int>(TDemoPicture::Gridlines));
    customize->OnClick = [this](plat::TObject*) {
        Fire("Customize Toolbar...");
        FCustomizer->Show();
    };
    view->Add(customize);
    plat::TMenuItem* tools = MenuItem(this, "&Picture Tools", static_cast<int>(TDemoPicture::Picture));
    tools->OnClick = [this](plat::TObject*) {
        Fire("Picture Tools");
        ShowPictureTools(!PictureToolsShown());
    };
    view->Add(tools);
    plat::TMenuItem* minimize = MenuItem(this, "&Minimize the Ribbon");
    minimize->OnClick = [this](plat::TObject*) {
        Fire("Minimize the Ribbon");
        FormSideOf(*FPager).SetExpanded(!FPager->Expanded());
    };
    view->Add(minimize);
    plat::TMenuItem* help = top("&Help");
    help->Add(MenuItem(this, "&Help Topics", static_cast<int>(TDemoPicture::Help)));
    help->Add(MenuItem(this, "&About"));

    auto* bar = new TZuzAdirAdo(this);
    bar->SetName("MenuBar");
    bar->SetToolBarCaption("Menu Bar");
    bar->SetMenu(FMainMenu);
    bar->SetFullSize(true);
    bar->SetParent(FPanels.at(TDockAlign::daTop));
    FToolBars["MenuBar"] = bar;
}

void TRibbonDemoForm::MakeToolBars()
{
    InstallCustomizerDialogs();
    TZuzAdirAdo* standard = AddToolBar(
        FPanels.at(TDockAlign::daTop), "Standard", "Standard", demo::ToolBarCommands("Standard"));
    standard->SetShowOptionIndicator(true);
    FCustomizer = new TZuzAdirAdoCustomizer(this);
    FCustomizer->SetName("StandardCustomizer");
    // Nothing is written until the settings folder names the file (never the default name in the
    // current folder); with no folder nothing is saved.
    FCustomizer->SetEnablePersistence(false);
    // The pictures the customized toolbar takes: the docks' own, which follow the look.
    FCustomizer->SetSmallImages(FDockSmall);
    FCustomizer->SetLargeImages(FDockLarge);
    FCustomizer->SetZuzAdirAdo(standard);
    GiveCommands(*FCustomizer, [this](const std::string& Caption) { Fire(Caption); });
    AddToolBar(
        FPanels.at(TDockAlign::daTop), "Formatting", "Formatting", demo::ToolBarCommands("Formatting"));
    AddToolBar(FPanels.at(TDockAlign::daLeft), "Drawing", "Drawing", demo::ToolBarCommands("Drawing"));
    AddToolBar(FPanels.at(TDockAlign::daRight), "Views", "Views", demo::ToolBarCommands("Views"));
    AddToolBar(FPanels.at(TDockAlign::daBottom), "Find", "Find", demo::ToolBarCommands("Find"));
    // Docked while the layout loads; floats at start when none was saved.
    AddToolBar(FPanels.at(TDockAlign::daRight), "Tools", "Tools", demo::ToolBarCommands("Tools"));
}

plat::TMenuItem* TRibbonDemoForm::ToolBarsItem()
{
    plat::TMenuItem* item = MenuItem(this, "&Toolbars");
    // Its checks are brought up to date as its submenu opens.
    item->OnClick = [this](plat::TObject*) { UpdateToolBarsMenus(); };
    FillToolBarsMenu(item);
    return item;
}

void TRibbonDemoForm::FillToolBarsMenu(plat::TMenuItem* Parent)
{
    for (const std::string& name : ToolBarNames()) {
        TZuzAdirAdo* bar = FToolBars.at(name);
        plat::TMenuItem* item = MenuItem(this, bar->ToolBarCaption());
        item->OnClick = [this, name](plat::TObject*) {
            TZuzAdirAdo* shown = FToolBars.at(name);
            Fire(shown->ToolBarCaption());
            shown->SetVisible(!shown->Visible());
            UpdateToolBarsMenus();
        };
        Parent->Add(item);
        FToolBarItems.emplace_back(name, item);
    }
    Parent->Add(MenuItem(this, "-"));
    plat::TMenuItem* reset = MenuItem(this, "&Reset layout");
    reset->OnClick = [this](plat::TObject*) {
        Fire("Reset layout");
        ResetLayout();
    };
    Parent->Add(reset);
}

void TRibbonDemoForm::UpdateToolBarsMenus()
{
    for (auto& [name, item] : FToolBarItems)
        item->SetChecked(FToolBars.at(name)->Visible());
}

void TRibbonDemoForm::ResetLayout()
{
    // As a first start lays them out: every toolbar shown and docked anew in the order the form
    // made them, each taking a row of its own after the rows before it, then Tools floating where
    // it first floats, in one row.
    const std::pair<const char*, TDockAlign> made[] = { { "MenuBar", TDockAlign::daTop },
        { "Standard", TDockAlign::daTop }, { "Formatting", TDockAlign::daTop },
        { "Drawing", TDockAlign::daLeft }, { "Views", TDockAlign::daRight }, { "Find", TDockAlign::daBottom },
        { "Tools", TDockAlign::daRight } };
    for (const auto& [name, side] : made)
        if (TZuzAdirAdo* bar = FToolBars.at(name); !bar->Visible())
            bar->SetVisible(true);
    for (const auto& [name, side] : made) {
        TZuzAdirAdo* bar = FToolBars.at(name);
        TDizDockPanel* home = FPanels.at(side);
        // One already there leaves it first, so that it comes back in its first-start row.
        if (bar->ToolBarState() == TToolBarState::tsDocked && bar->DizDockPanel() == home)
            bar->SetParent(FPanels.at(side == TDockAlign::daTop ? TDockAlign::daBottom : TDockAlign::daTop));
        bar->Dock(home);
    }
    TZuzAdirAdo* tools = FToolBars.at("Tools");
    tools->SetFloatingRows(1);
    tools->SetToolBarFloating(FirstFloatingPlace());
    UpdateToolBarsMenus();
}

plat::TPoint TRibbonDemoForm::FirstFloatingPlace() const
{
    return { Left() + Width() - 260, Top() + 260 };
}

void TRibbonDemoForm::MakeBottom()
{
    FStatusStyler = new TDizOfficeStatusBarOfficeStyler(this);
    FStatusStyler->SetName("StatusStyler");
    FStatusBar = new TDizOfficeStatusBar(this);
    FStatusBar->SetName("StatusBar");
    FStatusBar->SetParent(this);
    FStatusBar->SetAlign(plat::TAlign::alBottom);
    FStatusBar->SetStyler(FStatusStyler);
    TDizOfficeStatusPanel* ready = FStatusBar->Panels().Add();
    ready->SetText("Ready");
    ready->SetWidth(180);
    TDizOfficeStatusPanel* progress = FStatusBar->Panels().Add();
    progress->SetStyle(TDizOfficeStatusPanelStyle::psProgress);
    progress->Progress().SetPosition(40);
    progress->SetWidth(140);
    TDizOfficeStatusPanel* time = FStatusBar->Panels().Add();
    time->SetStyle(TDizOfficeStatusPanelStyle::psTime);
    time->SetWidth(90);

    auto* footer = new plat::TPanel(this);
    footer->SetName("Footer");
    footer->SetParent(this);
    footer->SetAlign(plat::TAlign::alBottom);
    footer->SetHeight(40);
    FGlass = new TDizGlassButton(this);
    FGlass->SetName("RunButton");
    FGlass->SetParent(footer);
    FGlass->SetCaption("Run");
    FGlass->SetBounds(8, 4, 90, 32);
    FGlass->OnClick = [this](plat::TObject*) {
        Fire("Run");
        FProgress->SetPosition(FProgress->Position() >= 100 ? 0 : FProgress->Position() + 20);
    };
    FProgress = new TDizProgressBar(this);
    FProgress->SetName("Progress");
    FProgress->SetParent(footer);
    FProgress->SetBounds(108, 10, 240, 20);
    FProgress->SetMax(100);
    FProgress->SetPosition(40);
}

// ---- Saved layout

std::string TRibbonDemoForm::LayoutFile() const
{
    return FOptions.SettingsFolder.empty() ? std::string() : FOptions.SettingsFolder + "/layout.ini";
}

std::string TRibbonDemoForm::CustomizerFile() const
{
    return FOptions.SettingsFolder.empty() ? std::string() : FOptions.SettingsFolder + "/customizer.ini";
}

namespace {

using TReport = std::function<void(const std::string&)>;

// The reason in an error of the file layer ("cannot open F: Permission denied" -> "Permission
// denied"), the whole text for any other.
std::string Reason(const std::string& Error)
{
    const auto at = Error.rfind(": ");
    return Error.rfind("cannot ", 0) == 0 && at != std::string::npos ? Error.substr(at + 2) : Error;
}

// An error about Path without its name, for a sentence that names it already ("F is a folder" ->
// "it is a folder").
std::string AboutIt(const std::string& Error, const std::string& Path)
{
    if (Error.rfind("cannot ", 0) == 0)
        return Reason(Error);
    if (Error.rfind(Path + " ", 0) == 0)
        return "it" + Error.substr(Path.size());
    return Error;
}

// A settings file as the messages name it and what the session does without it.
struct TFileRole {
    std::string Name; // the layout file itself, or the customizer's with its path
    std::string Instead; // a sentence's start: what is used in its place
};

TFileRole LayoutRole(const std::string& Path)
{
    return { Path, "The default layout is used" };
}

TFileRole CustomizerRole(const std::string& Path)
{
    return { "The toolbar customizer's file " + Path, "The Standard toolbar keeps its own buttons" };
}

struct TReadFile {
    std::optional<std::string> Text; // the file's text, fit to be used
    std::string Unreadable; // why a file that is there could not be read: no damage, not to be replaced
    bool SetAside = false;
};

// The file's text when it can be used, with its out-of-range values left out (one report names
// them). A damaged file is kept aside under another name so nothing is lost, with one report; a
// file that cannot be read (its permissions, say) answers why, left to the caller to say.
TReadFile UsableFile(const std::string& Path, const TFileRole& Role,
    const std::function<demo::TLayoutCheck(const std::string&)>& Check, const TReport& Report)
{
    std::string error;
    bool missing = false;
    TReadFile read;
    std::optional<std::string> text = plat::ReadWholeFile(Path, &error, &missing, demo::MaxLayoutFileSize);
    if (!text && missing)
        return read;
    // Too large, a folder or a device is no layout and goes aside as a damaged one does.
    if (!text && error.rfind("cannot ", 0) == 0) {
        read.Unreadable = Reason(error);
        return read;
    }
    demo::TLayoutCheck check;
    check.Error = error.empty() ? error : AboutIt(error, Path);
    if (text)
        check = Check(*text);
    if (check.Error.empty()) {
        if (!check.Dropped.empty()) {
            std::string values;
            for (const std::string& d : check.Dropped)
                values += (values.empty() ? "" : ", ") + d;
            Report("These values in " + Path + " are out of range and are not used: " + values + ".");
        }
        read.Text = check.Text;
        return read;
    }
    // Never over an older copy put aside: the next free number.
    std::string aside = Path + ".damaged";
    for (int n = 1; plat::PathInfo(aside).exists && n <= 999; ++n)
        aside = Path + ".damaged." + std::to_string(n);
    read.SetAside = !plat::PathInfo(aside).exists && plat::RenameFile(Path, aside);
    const std::string kept = read.SetAside
        ? "the file is kept beside it as " + aside.substr(aside.rfind('/') + 1)
        : "the file is left as it is";
    Report(Role.Name + " cannot be used: " + check.Error + ". " + Role.Instead + ", and " + kept + ".");
    return read;
}

void UsePersistence(TPersistence& P, const std::string& File, const std::string& Section,
    const std::shared_ptr<plat::TCustomIniFile>& Store)
{
    P.SetLocation(TPersistenceLocation::plIniFile);
    P.SetKey(File);
    P.SetSection(Section);
    P.SetStore(Store);
    P.SetEnabled(!File.empty());
}

// Why the layout file may not be replaced: a symbolic link (the user's own arrangement) or a file
// made read-only. Empty when it may, or when there is none yet.
std::string Unreplaceable(const std::string& File)
{
    const plat::TPathInfo info = plat::PathInfo(File);
    if (info.link)
        return "is a symbolic link";
    if (info.exists && (info.mode & 0222) == 0)
        return "is read-only";
    return {};
}

// Where a session's layout goes when the layout file cannot be replaced: beside it, the first of
// layout-new.ini, layout-new-2.ini, ... that may be, so that the next such session replaces it.
std::string SessionFile(const std::string& LayoutFile)
{
    const std::string stem = LayoutFile.substr(0, LayoutFile.rfind(".ini")) + "-new";
    std::string file = stem + ".ini";
    for (int n = 2; !Unreplaceable(file).empty() && n <= 99; ++n)
        file = stem + "-" + std::to_string(n) + ".ini";
    return file;
}

} // namespace

void TRibbonDemoForm::UseLayoutStore(
    const std::string& File, const std::shared_ptr<plat::TCustomIniFile>& Store)
{
    for (auto& [side, panel] : FPanels)
        UsePersistence(panel->Persistence(), File, PanelSections[static_cast<int>(side)], Store);
    for (auto& [name, bar] : FToolBars)
        UsePersistence(bar->Persistence(), File, "ToolBars", Store);
    UsePersistence(FormSideOf(*FPager).Persistence(), File, "Ribbon", Store);
}

void TRibbonDemoForm::LoadSettings()
{
    std::optional<std::string> layout;
    if (!FOptions.SettingsFolder.empty()) {
        const std::string folder = FOptions.SettingsFolder;
        std::string why = plat::MakeFolders(folder);
        if (!why.empty())
            why = "The settings folder " + folder + " cannot be made (" + Reason(why) + ")";
        else if (!plat::CanWriteInFolder(folder))
            why = "The settings folder " + folder + " cannot be written";
        const bool canSave = why.empty();
        if (!canSave)
            Report(why + ", so nothing is saved in this session.");
        const std::vector<std::string> names = ToolBarNames();
        const auto check
            = [&](const std::string& Text) { return demo::CheckLayoutText(Text, names, LookCount()); };
        const TReport report = [this](const std::string& Sentences) { Report(Sentences); };
        // Taken before the read: a change made in between is one made since.
        FSave.ReadStamp = plat::StampOf(LayoutFile());
        const TReadFile read = UsableFile(LayoutFile(), LayoutRole(LayoutFile()), check, report);
        if (read.SetAside)
            FSave.ReadStamp = plat::StampOf(LayoutFile());
        const std::string kept = canSave ? Unreplaceable(LayoutFile()) : std::string();
        FSave.To = !canSave                           ? std::string()
            : kept.empty() && read.Unreadable.empty() ? LayoutFile()
                                                      : SessionFile(LayoutFile());
        // A layout that could not be read is never saved over: it may be whole.
        if (!read.Unreadable.empty())
            Report(LayoutFile() + " cannot be read: " + read.Unreadable + ". The default layout is used"
                + (canSave
                        ? ", and this session's layout will be saved as " + FSave.To + " instead of over it."
                        : "."));
        else if (!kept.empty())
            Report(LayoutFile() + " " + kept + ". " + (read.Text ? "Its layout is used, but this" : "This")
                + " session's layout is not saved over it. It will be saved as " + FSave.To + " instead.");
        const TFileRole role = CustomizerRole(CustomizerFile());
        const TReadFile customized = UsableFile(
            CustomizerFile(), role,
            [](const std::string& Text) {
                return demo::TLayoutCheck { demo::CheckCustomizerText(Text), {}, Text };
            },
            report);
        if (!customized.Unreadable.empty())
            Report(role.Name + " cannot be read: " + customized.Unreadable + ". " + role.Instead
                + ", and changes to them are not saved in this session.");
        // The customizer writes its original layout as soon as it has a file.
        if (canSave && customized.Unreadable.empty()) {
            FCustomizer->SetEnablePersistence(true);
            FCustomizer->SetFileName(CustomizerFile());
            if (customized.Text)
                FCustomizer->LoadCustomizedLayout();
        }
        layout = read.Text;
    }
    // The window first: the docks lay their toolbars out in the size it takes. One saved without
    // its place starts as a first one.
    const std::vector<plat::TRect> screens = plat::Screen().MonitorWorkAreas();
    const plat::TRect first = demo::FirstWindow(plat::Bounds(Left(), Top(), Width(), Height()), screens);
    if (layout) {
        // The parts read the checked text, never a file that changed since, nor a copy of it.
        const auto ini = std::make_shared<plat::TIniText>(*layout, LayoutFile());
        // The screens may have changed since (a monitor unplugged, another scale).
        const auto saved
            = [&](const char* Key, int Default) { return ini->ReadInteger("Window", Key, Default); };
        const plat::TRect window
            = demo::FitWindow(plat::Bounds(saved("Left", first.Left), saved("Top", first.Top),
                                  saved("Width", first.Width()), saved("Height", first.Height())),
                screens);
        PlaceWindow(window, ini->ReadInteger("Window", "Maximized", 0) == 1);
        UseLayoutStore(LayoutFile(), ini);
        for (auto& [side, panel] : FPanels)
            panel->LoadToolBarsPosition();
        FormSideOf(*FPager).LoadState();
        SetLook(ini->ReadInteger("Demo", "Look", static_cast<int>(TKelStyle::tsOffice2007Luna)));
    }
    // Nothing is written until the form closes.
    UseLayoutStore({}, nullptr);
    if (!layout) {
        PlaceWindow(first, false);
        FToolBars.at("Tools")->SetToolBarFloating(FirstFloatingPlace());
        SetLook(static_cast<int>(TKelStyle::tsOffice2007Luna));
    }
    UpdateQATMenu();
}

void TRibbonDemoForm::PlaceWindow(const plat::TRect& Bounds, bool Maximized)
{
    SetBounds(Bounds.Left, Bounds.Top, Bounds.Width(), Bounds.Height());
    if (Maximized)
        SetWindowState(plat::TWindowState::wsMaximized);
}

std::optional<std::string> TRibbonDemoForm::LayoutText(std::string& Why)
{
    // The parts write into a text in memory: a save needs no temporary file.
    const auto ini = std::make_shared<plat::TIniText>(std::string(), FSave.To);
    UseLayoutStore(FSave.To, ini);
    for (auto& [side, panel] : FPanels)
        panel->SaveToolBarsPosition();
    for (auto& [name, bar] : FToolBars)
        bar->SavePosition();
    FormSideOf(*FPager).SaveStateQuietly();
    UseLayoutStore({}, nullptr);
    try {
        ini->WriteInteger("Demo", "Look", FUserLook);
        // Under a maximized window, the place and size it goes back to; a window closed minimized
        // is kept as it will be restored.
        const plat::TRect window = RestoredBounds();
        ini->WriteInteger("Window", "Left", window.Left);
        ini->WriteInteger("Window", "Top", window.Top);
        ini->WriteInteger("Window", "Width", window.Width());
        ini->WriteInteger("Window", "Height", window.Height());
        ini->WriteInteger("Window", "Maximized", RestoresMaximized() ? 1 : 0);
    } catch (const std::exception& e) {
        Why = e.what();
        return std::nullopt;
    }
    // What is saved is what a start reads back, every value of it.
    const demo::TLayoutCheck check = demo::CheckLayoutText(ini->Text(), ToolBarNames(), LookCount());
    Why = check.Error;
    if (!Why.empty())
        return std::nullopt;
    if (!check.Dropped.empty()) {
        std::string values;
        for (const std::string& d : check.Dropped)
            values += (values.empty() ? "" : ", ") + d;
        plat::LogWarning("Ribbon demo: values out of range are left out of the saved layout: " + values);
    }
    return check.Text;
}

void TRibbonDemoForm::SaveSettings()
{
    // Once: a second close request finds the parts already stopped.
    if (std::exchange(FSave.Done, true) || FSave.To.empty())
        return;
    const std::string file = FSave.To;
    std::string said;
    const auto tell = [&](const std::string& Sentences) {
        Report(Sentences);
        said += (said.empty() ? "" : "\n\n") + Sentences;
    };
    std::string why;
    const std::optional<std::string> text = LayoutText(why);
    if (text && file != LayoutFile()) {
        why = plat::WriteFileAtomically(file, *text);
    } else if (text) {
        // The layout file made read-only or a link since the start, changed on disk since it was
        // read (another instance of the demo saved there) or its folder refusing to have it
        // replaced: the session's layout under another name, and the user told where.
        const bool changed = !(plat::StampOf(file) == FSave.ReadStamp);
        why = Unreplaceable(file);
        why = !why.empty() ? "it " + why
            : changed      ? "it changed since this session read it"
                           : plat::WriteFileAtomically(file, *text);
        if (!why.empty()) {
            const std::string other = SessionFile(file);
            if (plat::WriteFileAtomically(other, *text).empty()) {
                tell(file
                    + (changed ? " changed since this session read it, so it is not saved over"
                               : " cannot be replaced: " + Reason(why))
                    + ". This session's layout is saved as " + other + ".");
                why.clear();
            }
        }
    }
    if (!why.empty())
        tell("The layout cannot be saved: " + AboutIt(why, file) + ". " + file + " is left as it was.");
    // The log panel goes with the window: what the close has to say is shown before it goes, unless
    // the program ends on a signal, with no one to answer.
    if (!said.empty() && !plat::EndingOnSignal())
        plat::MessageBox(said, "Ribbon demo", plat::MB_OK | plat::MB_ICONWARNING);
}
