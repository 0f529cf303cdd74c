// The demo form's ribbon: the application button and menu, the quick access toolbar, the pages
// with their groups and the contextual Picture Tools group; the looks; the log of fired commands.
#include "ui/ribbon/demo/RibbonDemoForm.h"

#include "ui/ribbon/demo/DemoAppButton.h"
#include "ui/ribbon/demo/DemoPictures.h"
#include "ui/ribbon/demo/RibbonDemoParts.h"

#include "ui/controls/DizOfficeStatusBar.h"
#include "ui/menus_styles/Customizer.h"
#include "ui/menus_styles/DizMenus.h"
#include "ui/menus_styles/OfficeStyler.h"
#include "ui/ribbon/form/PagerFormSide.h"
#include "ui/ribbon/pager/RibbonPage.h"
#include "ui/ribbon/pager/RibbonPager.h"
#include "ui/ribbon/pager/TabGroups.h"
#include "ui/ribbon/pager/ToolBarCompactMode.h"
#include "ui/ribbon/pager/ToolBarKeyTips.h"
#include "ui/ribbon/quickaccess/QuickAccessToolBar.h"
#include "ui/ribbon/toolbar/CustomToolBar.h"
#include "ui/ribbon/toolbar/ZuzAdirAdo.h"

#include "platform/canvas/ImageList.h"
#include "platform/classes/Log.h"
#include "platform/forms/KeyWatch.h"
#include "platform/forms/ListBox.h"

#include <array>
#include <cctype>
#include <utility>
#include <vector>

using demo::TCommand;

namespace {

// In pixels, shared by the button's bounds and the margin of the tabs. The button starts at 4 and
// ends at 56, the tabs start at 60, so the two stay 4 pixels apart; change both uses together.
constexpr int AppButtonWidth = 52;

// The colour-tone schemes after the stylers' looks.
struct TToneScheme {
    const char* Name;
    TColorTones Tones;
    // The styler look of what the tones do not colour (the dock panels and their toolbars).
    TKelStyle Base;
};

// Builds a whole set of tones from five colours. The two grounds and the hover face pair a colour
// with an adjusted copy of itself, while the selected state uses the accent twice with white text,
// whatever Text is. Disabled parts keep the background and differ from it in their grey text
// alone.
TColorTones Tones(
    plat::TColor Back, plat::TColor Fore, plat::TColor Text, plat::TColor Accent, plat::TColor Hover)
{
    TColorTones t;
    // Cleared first, so that anything the lines below do not set holds a defined value.
    ClearColorTones(t);
    t.Background = { Back, AdjustColor(Back, -15), Text };
    t.Foreground = { Fore, AdjustColor(Fore, -20), Text };
    t.Selected = { Accent, Accent, 0xFFFFFF };
    t.Hover = { Hover, AdjustColor(Hover, -15), Text };
    t.Disabled = { Back, AdjustColor(Back, -15), 0xA0A0A0 };
    return t;
}

const std::array<TToneScheme, 2>& ToneSchemes()
{
    // Built on the first call and kept until the program ends, so the references ShowLook takes
    // into it stay valid. The order counts: these looks follow the stylers' looks, and main finds
    // the first of them as LookCount() - 2.
    static const std::array<TToneScheme, 2> schemes { {
        { "Colour tones: light", Tones(0xF3F3F3, 0xFFFFFF, 0x222222, 0xD77800, 0xF7E6CC),
            TKelStyle::tsOffice2016White },
        { "Colour tones: dark", Tones(0x2D2D2D, 0x3C3C3C, 0xF0F0F0, 0xD7783C, 0x505050),
            TKelStyle::tsOffice2016Black },
    } };
    return schemes;
}

// Indexed by the value of TKelStyle, not by look. The null entry keeps the place of tsCustom,
// which StyleOfLook steps over; a name cannot be made from it. A new style needs its name at the
// place of its value.
const char* const StylerLooks[] = { "Office 2003 Blue", "Office 2003 Silver", "Office 2003 Olive",
    "Office 2003 Classic", "Office 2007 Luna", "Office 2007 Obsidian", "Windows XP", "Whidbey", nullptr,
    "Office 2007 Silver", "Windows Vista", "Windows 7", "Terminal", "Office 2010 Blue", "Office 2010 Silver",
    "Office 2010 Black", "Windows 8", "Office 2013 White", "Office 2013 Light Gray", "Office 2013 Gray",
    "Windows 10", "Office 2016 White", "Office 2016 Gray", "Office 2016 Black" };
constexpr int StylerLookCount = static_cast<int>(std::size(StylerLooks)) - 1; // without tsCustom

// The component style of look Index (< StylerLookCount): tsCustom is left out.
TKelStyle StyleOfLook(int Index)
{
    // Looks are numbered without a gap and styles are not: with the null entry at place 8, look 7
    // is style 7, look 8 is style 9 and the last styler look, 22, is style 23.
    return static_cast<TKelStyle>(Index < static_cast<int>(TKelStyle::tsCustom) ? Index : Index + 1);
}

} // namespace

// ---- Construction

TRibbonDemoForm::TRibbonDemoForm(plat::TComponent* AOwner, TRibbonDemoOptions Options)
    : TZuzAdirAdoForm(AOwner)
    , FOptions(std::move(Options))
{
    SetCaption("Ribbon demo");
    SetName("RibbonDemo");
    SetBounds(100, 60, 1000, 640);
    BeginLoading();
    // The images come first, since the groups and large buttons copy picture bytes out of FLarge
    // as they are made. The styler is needed next, because MakeRibbon hands it to the pager.
    MakeImages();
    FStyler = new TZuzAdirAdoOfficeStyler(this);
    FStyler->SetName("Styler");
    // The bottom first: controls aligned to the same side stack in the order they are placed.
    MakeBottom();
    MakeRibbon();
    MakeDocks();
    EndLoading();
    FPager->SetActivePageIndex(0);
    // Placed only now, when the pages exist and loading has ended, as the position is taken from
    // the pager's tab row.
    PlaceAppButton();
    // Repeats of a held key are passed over, so holding Ctrl+F1 toggles once. The key is marked as
    // handled only when this form is the active one; otherwise it goes on to whoever wants it.
    FKeys = std::make_unique<plat::TKeyWatch>([this](const plat::TKeyWatchInfo& Info, bool& Handled) {
        // Ctrl+F1 collapses and expands the ribbon, as its button does.
        if (Info.Down && !Info.AutoRepeat && Info.Key == plat::VK_F1 && (Info.Shift & plat::ssCtrl) != 0
            && Active()) {
            FormSideOf(*FPager).SetExpanded(!FPager->Expanded());
            Handled = true;
        }
    });
    // FClosing is set before saving, so that from here on Fire adds nothing to the log.
    OnClose = [this](plat::TObject*, plat::TCloseAction&) {
        FClosing = true;
        SaveSettings();
    };
    LoadSettings();
    // ShowLook and not SetLook: a look given for the start is shown without being recorded in
    // FUserLook as the user's choice. It comes after the settings, so it wins over a look they
    // bring.
    ShowLook(FOptions.StartLook);
    // ShowLook returns before its own call of this when StartLook names no look, so the pictures
    // are brought up to date here in either case.
    UpdatePictures();
}

TRibbonDemoForm::~TRibbonDemoForm()
{
    // The watch goes first: its handler holds this form and reaches into the pager.
    FKeys.reset();
    // Nothing of the demo runs while the parts go.
    if (FPager)
        FPager->OnChange = nullptr;
    // Also set here, for a form that is destroyed without having been closed; Fire then ignores
    // clicks raised during the teardown.
    FClosing = true;
}

void TRibbonDemoForm::MakeImages()
{
    // One list for each kind of ground, so that the page, the quick access toolbar and the docks
    // can carry different inks at the same time. FMenuSmall is not among the lists UpdatePictures
    // refills.
    for (plat::TCustomImageList** list : { &FSmall, &FQATSmall, &FDockSmall, &FMenuSmall }) {
        *list = new plat::TCustomImageList(this);
        FillDemoImages(**list, 16, DarkDemoInk);
    }
    for (plat::TCustomImageList** list : { &FLarge, &FDockLarge }) {
        *list = new plat::TCustomImageList(this);
        FillDemoImages(**list, 32, DarkDemoInk);
    }
    // The inks the lists now hold. UpdatePictures compares against them and repaints only where
    // the ink differs, so they must change together with the lists.
    FPageInk = FQATInk = FDockInk = DarkDemoInk;
}

// Collects the colours behind the pictures in three places, asks DemoInk for the better ink for
// each and refills the lists whose ink has changed. It reads the current look and the place of the
// quick access toolbar, so it has to run after either changes, as ShowLook and ToggleQATPlace do.
void TRibbonDemoForm::UpdatePictures()
{
    const bool tones = FPager->ColorTonesMode();
    // In tones mode the pager may carry an appearance of its own; where it has none, the styler's
    // is used.
    const TVistaBackground* pageTones = tones ? FPager->PageAppearance() : nullptr;
    const TVistaBackground& page = pageTones ? *pageTones : FStyler->PageAppearance();
    const std::vector<plat::TColor> pageColours { page.Color(), page.ColorTo() };
    std::vector<plat::TColor> band = tones && FPager->CaptionAppearance()
        ? std::vector<plat::TColor> { FPager->CaptionAppearance()->CaptionColor() }
        : std::vector<plat::TColor> { FStyler->PagerCaption().Color(), FStyler->PagerCaption().ColorTo() };
    // Below the ribbon the quick access toolbar no longer lies on the caption band, so its ground
    // is taken to be the page's colours.
    if (FormSideOf(*FPager).ShowQATBelow())
        band = pageColours;
    // A glow button that paints its face shows its picture on that face, not on what is behind.
    const auto face = [](plat::TControl* Control, const std::vector<plat::TColor>& Behind) {
        // Anything but a glow button, and a glow button whose colour is clNone, shows what lies
        // behind it, so the colours passed in are returned.
        auto* b = dynamic_cast<TDizGlowButton*>(Control);
        if (!b || b->Appearance().Color() == plat::clNone)
            return Behind;
        const TGlowButtonAppearance& a = b->Appearance();
        // Both ends of both halves of the face's gradient; DemoInk skips the ones that are clNone.
        return std::vector<plat::TColor> { a.Color(), a.ColorTo(), a.ColorMirror(), a.ColorMirrorTo() };
    };
    const plat::TColor pageInk = DemoInk(pageColours);
    // The first button's face stands for the whole toolbar; with no button on it the band itself
    // decides.
    const plat::TColor qatInk
        = DemoInk(FQuickAccess->ControlCount() > 0 ? face(FQuickAccess->Controls(0), band) : band);
    const plat::TColor dockInk = DemoInk({ FStyler->Color().Color(), FStyler->Color().ColorTo() });
    // Skipped when the ink is unchanged, which saves repainting two full lists and reloading the
    // pictures below.
    if (pageInk != FPageInk) {
        FPageInk = pageInk;
        FillDemoImages(*FSmall, 16, pageInk);
        FillDemoImages(*FLarge, 32, pageInk);
        // Large buttons hold bytes loaded from FLarge rather than an index into it, so refilling
        // the list does not reach them and they are loaded again. The same goes for the groups'
        // compact pictures.
        for (auto [button, picture] : FLargeButtons)
            button->Picture()->LoadFromBytes(FLarge->GetIconBytes(picture));
        for (TZuzAdirAdo* group : FGroups)
            TToolBarCompactMode::Of(*group).CompactPicture().LoadFromBytes(
                FLarge->GetIconBytes(static_cast<int>(TDemoPicture::Looks)));
    }
    // The groups' option indicators in the page's ink, which stands out from the caption bands
    // they sit on as from the page (the library's own is dark, lost on a dark band).
    FPager->OptionPicture().LoadFromBytes(OptionIndicatorBytes(pageInk));
    if (qatInk != FQATInk) {
        FQATInk = qatInk;
        FillDemoImages(*FQATSmall, 16, qatInk);
    }
    if (dockInk != FDockInk) {
        FDockInk = dockInk;
        FillDemoImages(*FDockSmall, 16, dockInk);
        FillDemoImages(*FDockLarge, 32, dockInk);
    }
}

// Logs a command and selects its row. Does nothing while the form closes or when there is no log,
// so handlers may call it at any time.
void TRibbonDemoForm::Fire(const std::string& Caption)
{
    if (FClosing || !FLog)
        return;
    FLog->AddItem(Caption);
    FLog->SetItemIndex(FLog->Count() - 1);
}

// The logged commands in order, without the rows Report added. After a command, a report and
// another command, FMessageRows holds 1 and the result is rows 0 and 2. The log must exist.
std::vector<std::string> TRibbonDemoForm::FiredCommands() const
{
    std::vector<std::string> out;
    for (int i = 0; i < FLog->Count(); ++i)
        if (FMessageRows.count(i) == 0)
            out.push_back(FLog->Items(i));
    return out;
}

// Writes to the program's log first, so the message is kept even when the form has no list to show
// it in.
void TRibbonDemoForm::Report(const std::string& Sentences)
{
    plat::LogWarning("Ribbon demo: " + Sentences);
    if (!FLog)
        return;
    FLog->AddItem(Sentences);
    // Must follow AddItem, as the new row is the last one only then. Rows are remembered by
    // number, so removing or inserting rows in FLog would make FiredCommands skip the wrong ones.
    FMessageRows.insert(FLog->Count() - 1);
    FLog->SetItemIndex(FLog->Count() - 1);
}

void TRibbonDemoForm::MakeRibbon()
{
    FPager = new TZuzAdirAdoPager(this);
    FPager->SetName("Ribbon");
    FPager->SetParent(this);
    FPager->SetAlign(plat::TAlign::alTop);
    FPager->SetHeight(149);
    FPager->Caption().SetCaption("Ribbon demo");
    FormSideOf(*FPager).SetShowExpandCollapsButton(true);
    // Styler and images are set before the pages and groups are added, and the pages' order below
    // is the order of their tabs. Home has to stay first: the form starts on page 0 and falls back
    // to it when the picture tools go.
    FPager->SetToolBarStyler(FStyler);
    FPager->SetImages(FSmall);
    MakeAppButton();
    MakeQuickAccess();
    MakeHomePage();
    MakeInsertPage();
    MakeViewPage();
    MakeHelpPage();
    MakeFormatPage();
}

// The caption serves three ends: the tab's text, the component's name (Home gives HomePage) and
// the key Page() finds the page by. It should therefore be a single word and unique.
TDizPage* TRibbonDemoForm::AddPage(const std::string& Caption, const std::string& Tip)
{
    auto* page = new TDizPage(this);
    page->SetName(Caption + "Page");
    page->SetCaption(Caption);
    page->SetShortCutHint(Tip);
    FPager->AddDizPage(page);
    FPages.push_back(page);
    return page;
}

TZuzAdirAdo* TRibbonDemoForm::AddGroup(TDizPage* Page, const std::string& Caption, const std::string& Tip)
{
    // Z and a letter of the caption that no other group of the page has taken: the key tip
    // that opens the group once it is compact.
    std::string compactTip;
    // On the Insert page Tables takes ZT, so Text finds its T gone and gets ZE. Candidates are in
    // upper case, as the stored tips are, so the comparison need not mind case. If no letter is
    // free, the last candidate stays.
    for (const char c : Caption) {
        compactTip = std::string("Z") + static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // A character that is no letter counts as taken, which moves the search on to the next
        // one.
        bool taken = !std::isalpha(static_cast<unsigned char>(c));
        for (int i = 0; i < Page->ZuzAdirAdoCount() && !taken; ++i)
            taken = TToolBarCompactMode::Of(*Page->ZuzAdirAdos(i)).CompactShortCutHint() == compactTip;
        if (!taken)
            break;
    }
    auto* bar = new TZuzAdirAdo(this);
    // Page caption plus the caption's first word: Clipboard on Home gives HomeClipboardGroup.
    // Without a space, find returns npos and substr takes the whole caption. Two groups of a page
    // must not start with the same word, or their names would clash.
    bar->SetName(Page->Caption() + Caption.substr(0, Caption.find(' ')) + "Group");
    bar->SetToolBarCaption(Caption);
    bar->SetImages(FSmall);
    Page->AddZuzAdirAdo(bar);
    // The picture and caption the group shows once it turns compact.
    TToolBarCompactMode::Of(*bar).CompactPicture().LoadFromBytes(
        FLarge->GetIconBytes(static_cast<int>(TDemoPicture::Looks)));
    // UpdatePictures goes through this list to reload the compact pictures when the page's ink
    // changes.
    FGroups.push_back(bar);
    TToolBarCompactMode::Of(*bar).SetCompactCaption(Caption);
    // The option indicator only where pressing it runs something: a toolbar shows it by default.
    bar->SetShowOptionIndicator(!Tip.empty());
    // The search above reads this back for the groups added later, so it has to be set before the
    // next AddGroup on the page.
    TToolBarCompactMode::Of(*bar).SetCompactShortCutHint(compactTip);
    ToolBarKeyTips(*bar).SetOptionShortCutHint(Tip);
    if (!Tip.empty()) {
        bar->OnOptionClick
            = [this, Caption](plat::TObject*, plat::TPoint, plat::TPoint) { Fire(Caption + " options"); };
    }
    return bar;
}

// Makes a ribbon button that logs its caption when clicked. Callers that need more replace OnClick
// on the returned button and then have to call Fire themselves, as Picture and Customize do.
TDizGlowButton* TRibbonDemoForm::AddButton(TZuzAdirAdo* Group, const TCommand& Command, bool Large)
{
    auto* b = new TDizGlowButton(this);
    b->SetCaption(Command.Caption);
    b->ShortCutHint = Command.Tip;
    b->SetHint(Command.Caption);
    // A shrunk button shows its picture alone; its hint names it.
    b->ShowHint = true;
    b->SetImages(FSmall);
    b->SetImageIndex(static_cast<int>(Command.Picture));
    if (Large) {
        // The large face shows the 32 pixel picture; a shrunk button the 16 pixel one.
        b->Picture()->LoadFromBytes(FLarge->GetIconBytes(static_cast<int>(Command.Picture)));
        // Remembered with its picture's index, so that UpdatePictures can load it anew in another
        // ink.
        FLargeButtons.emplace_back(b, static_cast<int>(Command.Picture));
        b->SetLayout(TButtonLayout::blGlyphTop);
    } else {
        // The largest state is capped as well as the current one, so the layout can shrink a small
        // button to its picture but not enlarge it.
        b->SetButtonSizeState(TButtonSizeState::bsLabel);
        b->SetMaxButtonSizeState(TButtonSizeState::bsLabel);
    }
    // A ribbon's buttons show a face only while hot or pressed, as the pager leaves them after
    // the colour tones: without it the styler looks would show faces until a tones look came.
    b->SetTransparent(true);
    b->SetParent(Group);
    b->SetAutoSize(true);
    b->SetTabStop(true);
    // Copied because Command is often a temporary written in the call, gone long before the click.
    const std::string caption = Command.Caption;
    b->OnClick = [this, caption](plat::TObject*) { Fire(caption); };
    // A caption used twice keeps the button made last. The quick access buttons are entered before
    // the pages are made, so a page's button with the same caption takes the entry over.
    FRibbonButtons[caption] = b;
    return b;
}

plat::TMenuItem* TRibbonDemoForm::MenuItem(plat::TComponent* Owner, const std::string& Caption, int Picture)
{
    auto* item = new plat::TMenuItem(Owner);
    item->Caption = Caption;
    item->ImageIndex = Picture;
    // A caption of "-" is a separating line and gets no handler.
    if (Caption != "-")
        item->OnClick = [this](plat::TObject* Sender) {
            // The caption is read at the moment of the click, so an item renamed since it was made
            // is logged under its present name.
            Fire(demo::PlainCaption(static_cast<plat::TMenuItem*>(Sender)->Caption));
        };
    return item;
}

// ---- Application button and quick access toolbar

void TRibbonDemoForm::MakeAppButton()
{
    auto* menu = new TDizPopupMenu(this);
    menu->SetImages(FMenuSmall);
    for (const TCommand& c : demo::FileCommands())
        menu->Items()->Add(MenuItem(this, c.Caption, static_cast<int>(c.Picture)));
    menu->Items()->Add(MenuItem(this, "-"));
    plat::TMenuItem* exit = MenuItem(this, "Exit");
    // Replaces the logging handler, so it logs for itself. Fire has to come before Close: closing
    // sets FClosing, after which nothing is logged.
    exit->OnClick = [this](plat::TObject*) {
        Fire("Exit");
        Close();
    };
    menu->Items()->Add(exit);
    FAppButton = new TDemoAppButton(this);
    FAppButton->SetName("AppButton");
    FAppButton->SetCaption("File");
    FAppButton->TDizGlowButton::ShortCutHint = "F";
    FAppButton->Menu = menu;
    FAppButton->SetParent(FPager);
    // The tabs start right of it.
    FPager->TabSettings().SetStartMargin(AppButtonWidth + 8);
    FAppButton->OnClick = [this](plat::TObject*) { Fire("File"); };
}

void TRibbonDemoForm::PlaceAppButton()
{
    // A negative top leaves the button where it is. Otherwise it stands one pixel inside the tab
    // row: tabs from 30 to 54 give a top of 31 and a height of 22.
    const plat::TRect tabs = FPager->GetTabsRect();
    if (tabs.Top >= 0)
        FAppButton->SetBounds(4, tabs.Top + 1, AppButtonWidth, tabs.Bottom - tabs.Top - 2);
}

void TRibbonDemoForm::MakeQuickAccess()
{
    FQuickAccess = new TDizQuickAccessToolBar(this);
    FQuickAccess->SetName("QuickAccess");
    FQuickAccess->SetParent(FPager);
    FQuickAccess->SetImages(FQATSmall);
    int tip = 0;
    for (const TCommand& c : demo::QuickAccessCommands()) {
        auto* b = new TDizGlowButton(this);
        // Here tip still counts the buttons made before this one, so the left edges run 1000,
        // 1030, 1060. It is raised where the key tip is set, so the first button answers to 1.
        b->SetBounds(1000 + 30 * tip, 0, 22, 22);
        b->SetCaption("");
        b->SetHint(c.Caption);
        b->ShowHint = true; // a picture alone: the hint names it
        b->ShortCutHint = std::to_string(++tip);
        b->SetImages(FQATSmall);
        b->SetImageIndex(static_cast<int>(c.Picture));
        b->SetParent(FQuickAccess);
        const std::string caption = c.Caption;
        b->OnClick = [this, caption](plat::TObject*) { Fire(caption); };
        FRibbonButtons[caption] = b;
    }
    FQATMenu = new TDizPopupMenu(this);
    FQATPlaceItem = MenuItem(this, "Show below the ribbon");
    FQATPlaceItem->OnClick = [this](plat::TObject*) { ToggleQATPlace(); };
    FQATMenu->Items()->Add(FQATPlaceItem);
    FQATMenu->Items()->Add(MenuItem(this, "-"));
    plat::TMenuItem* minimize = MenuItem(this, "Minimize the ribbon");
    // Replaces the handler from MenuItem and does what Ctrl+F1 does, but logs the command too.
    minimize->OnClick = [this](plat::TObject*) {
        Fire("Minimize the ribbon");
        FormSideOf(*FPager).SetExpanded(!FPager->Expanded());
    };
    FQATMenu->Items()->Add(minimize);
    FQuickAccess->SetShowCustomizeOption(true);
    FQuickAccess->SetCustomizeHint("Customize Quick Access Toolbar");
    FQuickAccess->DropDownPopupMenu = FQATMenu;
}

void TRibbonDemoForm::ToggleQATPlace()
{
    const bool below = !FormSideOf(*FPager).ShowQATBelow();
    // Logged before UpdateQATMenu changes the caption, so the log shows the words the user
    // pressed.
    Fire(FQATPlaceItem->Caption);
    FormSideOf(*FPager).SetShowQATBelow(below);
    UpdateQATMenu();
    // The toolbar has moved between the caption band and the page's colours, which may call for
    // the other ink.
    UpdatePictures();
}

void TRibbonDemoForm::UpdateQATMenu()
{
    // The caption names what a press will do, the opposite of the present place. Code that moves
    // the toolbar by another way has to call this afterwards.
    FQATPlaceItem->Caption
        = FormSideOf(*FPager).ShowQATBelow() ? "Show above the ribbon" : "Show below the ribbon";
}

// ---- Pages

void TRibbonDemoForm::MakeHomePage()
{
    // No key tip on a page begins another one: with FO, FN, FC, FE and FD in use, a plain F here
    // would hide them or never be reached. Tips starting with Z belong to the compact groups.
    TDizPage* home = AddPage("Home", "H");
    TZuzAdirAdo* clipboard = AddGroup(home, "Clipboard", "FO");
    AddButton(clipboard, { "Paste", TDemoPicture::Paste, "V" }, true);
    AddButton(clipboard, { "Cut", TDemoPicture::Cut, "X" }, false);
    AddButton(clipboard, { "Copy", TDemoPicture::Copy, "C" }, false);
    TZuzAdirAdo* font = AddGroup(home, "Font", "FN");
    AddButton(font, { "Bold", TDemoPicture::Bold, "1" }, false);
    AddButton(font, { "Italic", TDemoPicture::Italic, "2" }, false);
    AddButton(font, { "Underline", TDemoPicture::Underline, "3" }, false);
    AddButton(font, { "Text Colour", TDemoPicture::TextColor, "FC" }, false);
    AddButton(font, { "Highlight", TDemoPicture::Highlight, "I" }, false);
    TDizGlowButton* effects = AddButton(font, { "Effects", TDemoPicture::Replace, "FE" }, false);
    auto* checks = new TDizPopupMenu(this);
    for (const char* c : { "Superscript", "Subscript", "Small Caps", "Strikethrough" }) {
        plat::TMenuItem* item = MenuItem(this, c);
        // The item flips its own check when clicked, while the handler from MenuItem still logs
        // it.
        item->AutoCheck = true;
        checks->Items()->Add(item);
    }
    checks->Items()->Items(0)->SetChecked(true);
    effects->SetDropDownButton(true);
    effects->SetDropDownMenu(checks);
    TZuzAdirAdo* paragraph = AddGroup(home, "Paragraph", "PG");
    AddButton(paragraph, { "Align Left", TDemoPicture::AlignLeft, "AL" }, false);
    AddButton(paragraph, { "Center", TDemoPicture::Center, "AC" }, false);
    AddButton(paragraph, { "Bullets", TDemoPicture::Bullets, "U" }, false);
    // An empty tip means that the group gets neither an option indicator nor a handler for one.
    TZuzAdirAdo* editing = AddGroup(home, "Editing", "");
    AddButton(editing, { "Find", TDemoPicture::Find, "FD" }, true);
    AddButton(editing, { "Replace", TDemoPicture::Replace, "R" }, false);
    AddButton(editing, { "Select All", TDemoPicture::Gridlines, "SA" }, false);
}

void TRibbonDemoForm::MakeInsertPage()
{
    TDizPage* insert = AddPage("Insert", "N");
    TZuzAdirAdo* pages = AddGroup(insert, "Pages", "");
    AddButton(pages, { "New Page", TDemoPicture::New, "NP" }, true);
    TZuzAdirAdo* tables = AddGroup(insert, "Tables", "");
    TDizGlowButton* table = AddButton(tables, { "Table", TDemoPicture::Table, "T" }, true);
    auto* sizes = new TDizPopupMenu(this);
    for (const char* c : { "2 x 2 Table", "3 x 3 Table", "4 x 4 Table" })
        sizes->Items()->Add(MenuItem(this, c));
    table->SetDropDownButton(true);
    table->SetDropDownMenu(sizes);
    TZuzAdirAdo* pictures = AddGroup(insert, "Illustrations", "IL");
    TDizGlowButton* picture = AddButton(pictures, { "Picture", TDemoPicture::Picture, "P" }, true);
    // Inserting a picture brings the tools for it.
    picture->OnClick = [this](plat::TObject*) {
        Fire("Picture");
        ShowPictureTools(true);
    };
    AddButton(pictures, { "Chart", TDemoPicture::Chart, "C" }, true);
    AddButton(pictures, { "Shapes", TDemoPicture::Shapes, "SH" }, true);
    // Groups enough that a narrow window shows them all compact and scrolls them.
    const std::vector<std::pair<std::string, std::vector<TCommand>>> more {
        { "Links",
            { { "Hyperlink", TDemoPicture::Find, "L" }, { "Bookmark", TDemoPicture::Gridlines, "K" } } },
        { "Headers",
            { { "Header", TDemoPicture::AlignLeft, "H" }, { "Footer", TDemoPicture::Center, "O" },
                { "Page Number", TDemoPicture::Bullets, "NU" } } },
        { "Text",
            { { "Text Box", TDemoPicture::TextColor, "X" }, { "WordArt", TDemoPicture::Highlight, "W" } } },
        { "Symbols",
            { { "Equation", TDemoPicture::Shapes, "E" }, { "Symbol", TDemoPicture::Replace, "U" } } },
    };
    for (const auto& [caption, commands] : more) {
        TZuzAdirAdo* group = AddGroup(insert, caption, "");
        // The first command of a group becomes its large button, the others small ones.
        for (size_t i = 0; i < commands.size(); ++i)
            AddButton(group, commands[i], i == 0);
    }
}

// Each call makes a new menu and enters it in FLookMenus, through which ShowLook keeps the checks
// right. Items are added in the order of the looks, with nothing between them, because ShowLook
// takes an item's position for its look.
plat::TPopupMenu* TRibbonDemoForm::LooksMenu()
{
    auto* menu = new TDizPopupMenu(this);
    for (int i = 0; i < LookCount(); ++i) {
        plat::TMenuItem* item = MenuItem(this, LookName(i));
        item->RadioItem = true;
        item->GroupIndex = 1;
        // The index is captured by value, since the loop's variable is gone by the time of the
        // click. SetLook, not ShowLook, because this is the user's own choice.
        item->OnClick = [this, i](plat::TObject*) {
            Fire(LookName(i));
            SetLook(i);
        };
        menu->Items()->Add(item);
    }
    FLookMenus.push_back(menu);
    return menu;
}

void TRibbonDemoForm::MakeViewPage()
{
    TDizPage* view = AddPage("View", "W");
    TZuzAdirAdo* show = AddGroup(view, "Show", "");
    AddButton(show, { "Gridlines", TDemoPicture::Gridlines, "G" }, false);
    AddButton(show, { "Ruler", TDemoPicture::AlignLeft, "RU" }, false);
    TDizGlowButton* tools = AddButton(show, { "Picture Tools", TDemoPicture::Picture, "PT" }, false);
    // Works as a switch: the state is read from the Format tab at the click, so it is right even
    // after Picture or Close Tools changed it.
    tools->OnClick = [this](plat::TObject*) {
        Fire("Picture Tools");
        ShowPictureTools(!PictureToolsShown());
    };
    // The Toolbars list (made with the toolbars): reached even when every toolbar is closed.
    FToolBarsButton = AddButton(show, { "Toolbars", TDemoPicture::Window, "TB" }, false);
    FToolBarsButton->SetDropDownButton(true);
    // A list and nothing else: a press anywhere on the button drops it, not on its arrow alone.
    FToolBarsButton->DropDownSplit = false;
    TZuzAdirAdo* zoom = AddGroup(view, "Zoom", "");
    AddButton(zoom, { "Zoom", TDemoPicture::Zoom, "Q" }, true);
    AddButton(zoom, { "100%", TDemoPicture::Find, "J" }, false);
    TZuzAdirAdo* window = AddGroup(view, "Window", "");
    AddButton(window, { "New Window", TDemoPicture::Window, "NW" }, true);
    TZuzAdirAdo* looks = AddGroup(view, "Looks", "");
    TDizGlowButton* look = AddButton(looks, { "Look", TDemoPicture::Looks, "L" }, true);
    look->SetDropDownButton(true);
    look->DropDownSplit = false;
    look->SetDropDownMenu(LooksMenu());
    TDizGlowButton* customize = AddButton(looks, { "Customize", TDemoPicture::Gridlines, "CU" }, true);
    customize->OnClick = [this](plat::TObject*) {
        Fire("Customize");
        // The customizer may not exist; then the press is only logged.
        if (FCustomizer)
            FCustomizer->Show();
    };
}

void TRibbonDemoForm::MakeHelpPage()
{
    TDizPage* help = AddPage("Help", "Y");
    TZuzAdirAdo* group = AddGroup(help, "Help", "");
    AddButton(group, { "Help", TDemoPicture::Help, "E" }, true);
    AddButton(group, { "About", TDemoPicture::Help, "A" }, false);
}

void TRibbonDemoForm::MakeFormatPage()
{
    TDizPage* format = AddPage("Format", "JP");
    TZuzAdirAdo* adjust = AddGroup(format, "Adjust", "");
    AddButton(adjust, { "Brightness", TDemoPicture::Highlight, "BR" }, true);
    AddButton(adjust, { "Recolour", TDemoPicture::Looks, "RC" }, false);
    TZuzAdirAdo* arrange = AddGroup(format, "Arrange", "");
    AddButton(arrange, { "Bring Forward", TDemoPicture::Shapes, "BF" }, false);
    AddButton(arrange, { "Send Backward", TDemoPicture::Window, "SB" }, false);
    TDizGlowButton* close = AddButton(arrange, { "Close Tools", TDemoPicture::Redo, "CT" }, true);
    close->OnClick = [this](plat::TObject*) {
        Fire("Close Tools");
        ShowPictureTools(false);
    };
    TTabGroupItem* group = FPager->TabGroups().Add();
    group->SetCaption("Picture Tools");
    // The index is known only once the page is in the pager. Start and end are the same, so the
    // coloured group spans the Format tab alone; a page added before this one later on would shift
    // the index.
    const int index = FPager->IndexOfPage(format);
    group->SetTabIndexStart(index);
    group->SetTabIndexEnd(index);
    // Hidden until ShowPictureTools brings it up.
    format->SetTabVisible(false);
}

bool TRibbonDemoForm::PictureToolsShown() const
{
    // The tab's visibility is the only record of whether the tools are shown, so there is no flag
    // that could disagree with it.
    const TDizPage* format = Page("Format");
    return format && format->TabVisible();
}

void TRibbonDemoForm::ShowPictureTools(bool Show)
{
    TDizPage* format = Page("Format");
    // With nothing to change the active page is left alone, so asking twice does not pull the user
    // back to Format.
    if (!format || format->TabVisible() == Show)
        return;
    format->SetTabVisible(Show);
    // The tab is made visible above before its page is activated. On hiding, the first page comes
    // up only if Format was in front; another active page stays.
    if (Show)
        FPager->SetActivePage(format);
    else if (FPager->ActivePage() == format)
        FPager->SetActivePageIndex(0);
}

// ---- Queries

TDizPage* TRibbonDemoForm::Page(const std::string& Caption) const
{
    // Captions must match exactly; the first match is returned, or null when there is none.
    for (TDizPage* p : FPages)
        if (p->Caption() == Caption)
            return p;
    return nullptr;
}

TDizGlowButton* TRibbonDemoForm::RibbonButton(const std::string& Caption) const
{
    // A caption that is not known gives null and adds no entry, so callers have to test the
    // result.
    const auto it = FRibbonButtons.find(Caption);
    return it == FRibbonButtons.end() ? nullptr : it->second;
}

TDizDockPanel* TRibbonDemoForm::DockPanel(TDockAlign Side) const
{
    const auto it = FPanels.find(Side);
    return it == FPanels.end() ? nullptr : it->second;
}

TZuzAdirAdo* TRibbonDemoForm::ToolBar(const std::string& Name) const
{
    const auto it = FToolBars.find(Name);
    return it == FToolBars.end() ? nullptr : it->second;
}

// ---- Looks

int TRibbonDemoForm::LookCount()
{
    // 23 styler looks and 2 tone schemes make 25: indices 0 to 22 are the stylers', 23 and 24 the
    // tones.
    return StylerLookCount + static_cast<int>(ToneSchemes().size());
}

std::string TRibbonDemoForm::LookName(int Index)
{
    // An index out of range gives an empty name.
    if (Index < 0 || Index >= LookCount())
        return {};
    if (Index < StylerLookCount)
        return StylerLooks[static_cast<int>(StyleOfLook(Index))];
    // The tone schemes count on from the styler looks: index 23 is scheme 0.
    return ToneSchemes()[static_cast<size_t>(Index - StylerLookCount)].Name;
}

// Shows a look as the user's choice. FUserLook changes here but not in ShowLook, which is how a
// look can be shown without being taken for the user's.
void TRibbonDemoForm::SetLook(int Index)
{
    // Tested here as well as in ShowLook, so that FUserLook is not given a number that names no
    // look.
    if (Index < 0 || Index >= LookCount())
        return;
    FUserLook = Index;
    ShowLook(Index);
}

// Switches the stylers, the tones, the menu checks and the pictures to a look, without touching
// FUserLook. An index out of range changes nothing.
void TRibbonDemoForm::ShowLook(int Index)
{
    if (Index < 0 || Index >= LookCount())
        return;
    FLook = Index;
    if (Index < StylerLookCount) {
        // Tones would go on covering the styler's colours, so they are left before the new style
        // is set.
        if (TonesMode())
            LeaveTonesMode();
        const TKelStyle style = StyleOfLook(Index);
        FStyler->SetComponentStyle(style);
        // The toolbars keep a grip to be dragged by in the looks that show none.
        if (FStyler->DragGripStyle() == TDragGripStyle::dsNone)
            FStyler->SetDragGripStyle(TDragGripStyle::dsDots);
        FStatusStyler->SetComponentStyle(style);
    } else {
        // A reference into the static array, so it stays valid after this call.
        const TToneScheme& scheme = ToneSchemes()[static_cast<size_t>(Index - StylerLookCount)];
        const TColorTones& tones = scheme.Tones;
        // What the tones leave to the styler looks the same whichever look came before.
        if (TonesMode())
            LeaveTonesMode();
        // The base style comes before the tones are set, so the tones lie over it and not the
        // other way round.
        FStyler->SetComponentStyle(scheme.Base);
        // Tested after the style is set, since the grip in question is the one the new style
        // shows.
        if (FStyler->DragGripStyle() == TDragGripStyle::dsNone)
            FStyler->SetDragGripStyle(TDragGripStyle::dsDots);
        FStatusStyler->SetComponentStyle(scheme.Base);
        SetColorTones(tones);
        // The status bar takes the tones by a call of its own, and only if there is one.
        if (FStatusBar)
            FStatusBar->SetColorTones(tones);
    }
    // Item i stands for look i in these menus, so comparing positions is enough to check the shown
    // look and clear the others.
    for (plat::TPopupMenu* menu : FLookMenus)
        for (int i = 0; i < menu->Items()->Count(); ++i)
            menu->Items()->Items(i)->SetChecked(i == Index);
    // A further list of look items, which may be absent; it has to follow the same order.
    if (FLookItems)
        for (int i = 0; i < FLookItems->Count(); ++i)
            FLookItems->Items(i)->SetChecked(i == Index);
    // Comes last because it reads the colours that the stylers and the tones have just been given.
    UpdatePictures();
    Invalidate();
}
