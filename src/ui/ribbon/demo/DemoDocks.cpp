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
#include "ui/ribbon/toolbar/ToolBarButton.h"
#include "ui/ribbon/toolbar/ToolBarSeparator.h"
#include "ui/ribbon/toolbar/ZuzAdirAdo.h"

#include "platform/classes/AtomicFile.h"
#include "platform/classes/IniFiles.h"
#include "platform/classes/Log.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/ListBox.h"
#include "platform/fs/FileSystem.h"

#include <functional>
#include <set>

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
    standard->SetAutoOptionMenu(true);
    FCustomizer = new TZuzAdirAdoCustomizer(this);
    FCustomizer->SetName("StandardCustomizer");
    // Nothing is written until the settings folder names the file (never the default name in the
    // current folder); with no folder nothing is saved.
    FCustomizer->SetEnablePersistence(false);
    FCustomizer->SetSmallImages(FMenuSmall);
    FCustomizer->SetLargeImages(FLarge);
    FCustomizer->SetZuzAdirAdo(standard);
    GiveCommands(*FCustomizer, [this](const std::string& Caption) { Fire(Caption); });
    TZuzAdirAdo* formatting = AddToolBar(
        FPanels.at(TDockAlign::daTop), "Formatting", "Formatting", demo::ToolBarCommands("Formatting"));
    formatting->SetAutoOptionMenu(true);
    AddToolBar(FPanels.at(TDockAlign::daLeft), "Drawing", "Drawing", demo::ToolBarCommands("Drawing"));
    AddToolBar(FPanels.at(TDockAlign::daRight), "Views", "Views", demo::ToolBarCommands("Views"));
    AddToolBar(FPanels.at(TDockAlign::daBottom), "Find", "Find", demo::ToolBarCommands("Find"));
    // Docked while the layout loads; floats at start when none was saved.
    AddToolBar(FPanels.at(TDockAlign::daRight), "Tools", "Tools", demo::ToolBarCommands("Tools"));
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

    FFooter = new plat::TPanel(this);
    FFooter->SetName("Footer");
    FFooter->SetParent(this);
    FFooter->SetAlign(plat::TAlign::alBottom);
    FFooter->SetHeight(40);
    FGlass = new TDizGlassButton(this);
    FGlass->SetName("RunButton");
    FGlass->SetParent(FFooter);
    FGlass->SetCaption("Run");
    FGlass->SetBounds(8, 4, 90, 32);
    FGlass->OnClick = [this](plat::TObject*) {
        Fire("Run");
        FProgress->SetPosition(FProgress->Position() >= 100 ? 0 : FProgress->Position() + 20);
    };
    FProgress = new TDizProgressBar(this);
    FProgress->SetName("Progress");
    FProgress->SetParent(FFooter);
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

// The file's text when it can be used; otherwise one warning, the file kept aside under another
// name so nothing is lost, and nothing.
std::optional<std::string> UsableFile(
    const std::string& Path, const std::function<std::string(const std::string&)>& Check)
{
    std::string error;
    bool missing = false;
    std::optional<std::string> text
        = plat::ReadWholeFile(Path, &error, &missing, demo::MaxLayoutFileSize + 1);
    if (!text && missing)
        return std::nullopt;
    const std::string why = text ? Check(*text) : error;
    if (why.empty())
        return text;
    const std::string aside = Path + ".damaged";
    plat::DeleteFile(aside);
    plat::RenameFile(Path, aside);
    plat::LogWarning("Ribbon demo: " + Path + " cannot be used (" + why
        + "); the default layout is used and the file is kept as " + aside);
    return std::nullopt;
}

void UsePersistence(TPersistence& P, const std::string& File, const std::string& Section)
{
    P.SetLocation(TPersistenceLocation::plIniFile);
    P.SetKey(File);
    P.SetSection(Section);
    P.SetEnabled(true);
}

} // namespace

void TRibbonDemoForm::LoadSettings()
{
    bool saved = false;
    if (!FOptions.SettingsFolder.empty()) {
        const std::vector<std::string> names = ToolBarNames();
        saved = UsableFile(LayoutFile(), [&](const std::string& Text) {
            return demo::CheckLayoutText(Text, names, LookCount());
        }).has_value();
        const bool customized = UsableFile(CustomizerFile(), demo::CheckIniText).has_value();
        // The customizer writes its original layout as soon as it has a file: on a first start the
        // folder does not exist yet.
        if (const std::string error = plat::MakeFolders(FOptions.SettingsFolder); error.empty()) {
            FCustomizer->SetEnablePersistence(true);
            FCustomizer->SetFileName(CustomizerFile());
            if (customized)
                FCustomizer->LoadCustomizedLayout();
        } else {
            plat::LogWarning("Ribbon demo: the toolbars' customization cannot be kept: " + error);
        }
        for (auto& [side, panel] : FPanels)
            UsePersistence(panel->Persistence(), LayoutFile(), PanelSections[static_cast<int>(side)]);
        for (auto& [name, bar] : FToolBars)
            UsePersistence(bar->Persistence(), LayoutFile(), "ToolBars");
        UsePersistence(FormSideOf(*FPager).Persistence(), LayoutFile(), "Ribbon");
    }
    if (saved) {
        for (auto& [side, panel] : FPanels)
            panel->LoadToolBarsPosition();
        FormSideOf(*FPager).LoadState();
        plat::TIniFile ini(LayoutFile());
        SetLook(ini.ReadInteger("Demo", "Look", 0));
    } else {
        TZuzAdirAdo* tools = FToolBars.at("Tools");
        tools->SetToolBarFloating({ Left() + Width() - 260, Top() + 260 });
        SetLook(static_cast<int>(TKelStyle::tsOffice2007Luna));
    }
    UpdateQATMenu();
}

void TRibbonDemoForm::SaveSettings()
{
    if (FOptions.SettingsFolder.empty() || LayoutFile().empty())
        return;
    if (const std::string error = plat::MakeFolders(FOptions.SettingsFolder); !error.empty()) {
        plat::LogWarning("Ribbon demo: the layout cannot be saved: " + error);
        return;
    }
    // Written afresh, while every toolbar still stands where the user left it.
    plat::DeleteFile(LayoutFile());
    for (auto& [side, panel] : FPanels)
        panel->SaveToolBarsPosition();
    for (auto& [name, bar] : FToolBars)
        bar->SavePosition();
    FormSideOf(*FPager).SaveStateQuietly();
    {
        plat::TIniFile ini(LayoutFile());
        ini.WriteInteger("Demo", "Look", FLook);
        ini.UpdateFile();
    }
    // Nothing more is written once the parts begin to go.
    for (auto& [side, panel] : FPanels)
        panel->Persistence().SetKey("");
    for (auto& [name, bar] : FToolBars)
        bar->Persistence().SetEnabled(false);
    FormSideOf(*FPager).Persistence().SetEnabled(false);
}
