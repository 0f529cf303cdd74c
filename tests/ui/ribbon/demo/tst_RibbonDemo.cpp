// The library's demo form as its user finds it: every part placed, the quick access toolbar's
// customize menu, the looks, the layout kept between two runs and a damaged layout file.
#include "CaptionInk.h"
#include "LogCapture.h"
#include "MenuBarFixture.h"
#include "RibbonSettingsGuard.h"
#include "TestEnv.h"
#include "TextContrast.h"
#include "TimeFactor.h"

#include "ui/controls/DizGlowButton.h"
#include "ui/controls/DizOfficeStatusBar.h"
#include "ui/menus_styles/CustomizerForm.h"
#include "ui/menus_styles/DizMenus.h"
#include "ui/ribbon/demo/RibbonDemoForm.h"
#include "ui/ribbon/demo/RibbonDemoParts.h"
#include "ui/ribbon/dock/DockPanel.h"
#include "ui/ribbon/dock/FloatingWindow.h"
#include "ui/ribbon/form/PagerFormSide.h"
#include "ui/ribbon/pager/MinimizedRibbonWindow.h"
#include "ui/ribbon/pager/RibbonPage.h"
#include "ui/ribbon/pager/RibbonPager.h"
#include "ui/ribbon/pager/TabGroups.h"
#include "ui/ribbon/pager/ToolBarCompactMode.h"
#include "ui/ribbon/quickaccess/QuickAccessToolBar.h"
#include "ui/ribbon/toolbar/ZuzAdirAdo.h"

#include "platform/classes/AtomicFile.h"
#include "platform/classes/IniFiles.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/ListBox.h"
#include "platform/forms/Monitors.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Shown {
    explicit Shown(const std::string& Folder = {})
        : form(nullptr, TRibbonDemoOptions { Folder })
    {
        form.Show();
    }
    TRibbonDemoForm form;
};

std::vector<std::string> Tips(TDizQuickAccessToolBar* Q)
{
    std::vector<std::string> out;
    for (int i = 0; i < Q->ControlCount(); ++i)
        if (auto* b = dynamic_cast<TDizGlowButton*>(Q->Controls(i)); b && !b->ShortCutHint.empty())
            out.push_back(b->ShortCutHint);
    return out;
}

// Where each toolbar is: its dock panel's side, or "floating".
std::map<std::string, std::string> Places(TRibbonDemoForm& F)
{
    std::map<std::string, std::string> out;
    for (const char* name : { "MenuBar", "Standard", "Formatting", "Drawing", "Views", "Find", "Tools" }) {
        TZuzAdirAdo* bar = F.ToolBar(name);
        const TDizDockPanel* panel
            = bar->ToolBarState() == TToolBarState::tsDocked ? bar->DizDockPanel() : nullptr;
        out[name] = panel                                      ? panel->Name()
            : bar->ToolBarState() == TToolBarState::tsFloating ? "floating"
                                                               : "?";
    }
    return out;
}

} // namespace

TEST(RibbonDemo, EveryPartIsPlaced)
{
    Shown s;
    TRibbonDemoForm& f = s.form;
    EXPECT_EQ(Tips(f.QuickAccess()), (std::vector<std::string> { "1", "2", "3", "4" }));
    EXPECT_TRUE(f.QuickAccess()->ShowCustomizeOption());
    ASSERT_NE(f.AppButton(), nullptr);
    std::vector<std::string> tabs;
    for (int i = 0; i < f.Pager()->DizPageCount(); ++i)
        tabs.push_back(f.Pager()->GetDizPages(i)->Caption());
    EXPECT_EQ(tabs, (std::vector<std::string> { "Home", "Insert", "View", "Help", "Format" }));
    EXPECT_FALSE(f.PictureToolsShown()) << "the contextual page waits for a picture";
    ASSERT_EQ(f.Pager()->TabGroups().Count(), 1);
    EXPECT_EQ(f.Pager()->TabGroupOfTab(f.Pager()->IndexOfPage(f.Page("Format"))), 0);
    EXPECT_EQ(Places(f),
        (std::map<std::string, std::string> { { "MenuBar", "TopDock" }, { "Standard", "TopDock" },
            { "Formatting", "TopDock" }, { "Drawing", "LeftDock" }, { "Views", "RightDock" },
            { "Find", "BottomDock" }, { "Tools", "floating" } }));
    std::vector<std::string> menus;
    for (int i = 0; i < f.MainMenu()->Items()->Count(); ++i)
        menus.push_back(f.MainMenu()->Items()->Items(i)->Caption);
    EXPECT_EQ(menus, (std::vector<std::string> { "&File", "&Edit", "&View", "&Help" }));
    EXPECT_TRUE(f.FiredCommands().empty());
    // Every ribbon button shows a picture.
    for (const std::string caption : { "Paste", "Cut", "Bold", "Find", "Table", "Look", "Quick Print" }) {
        TDizGlowButton* b = f.RibbonButton(caption);
        ASSERT_NE(b, nullptr) << caption;
        EXPECT_TRUE(b->ImageIndex() >= 0 || !b->Picture()->Empty()) << caption;
    }
}

namespace {

// The shown controls of a group that is not compact (a control that does not fit is moved below it).
std::vector<plat::TControl*> Placed(TDizCustomToolBar* Group)
{
    std::vector<plat::TControl*> out;
    for (int i = 0; i < Group->ControlCount(); ++i)
        if (plat::TControl* c = Group->Controls(i); c->Visible() && c->Top() < Group->Height())
            out.push_back(c);
    return out;
}

std::string Rect(const plat::TControl* C)
{
    return std::to_string(C->Left()) + "," + std::to_string(C->Top()) + " " + std::to_string(C->Width()) + "x"
        + std::to_string(C->Height());
}

} // namespace

// Every large button of the ribbon, as a window shows it: the caption whole under the picture and
// centred, not a column of letters beside it.
TEST(RibbonDemo, LargeButtonsShowTheirCaptionUnderThePicture)
{
    Shown s;
    TZuzAdirAdoPager* pager = s.form.Pager();
    int large = 0;
    for (int p = 0; p < pager->DizPageCount(); ++p) {
        TDizPage* page = pager->GetDizPages(p);
        if (!page->TabVisible())
            continue;
        pager->SetActivePageIndex(p);
        plat::ProcessMessages();
        for (int g = 0; g < page->ZuzAdirAdoCount(); ++g)
            for (plat::TControl* c : Placed(page->ZuzAdirAdos(g))) {
                auto* b = dynamic_cast<TDizGlowButton*>(c);
                if (!b || b->ButtonSizeState() != TButtonSizeState::bsLarge)
                    continue;
                SCOPED_TRACE(b->Caption());
                ++large;
                const QRect caption
                    = captionink::CaptionBox(*b, [&](plat::TColor colour) { b->Font()->SetColor(colour); });
                ASSERT_FALSE(caption.isNull());
                EXPECT_GE(caption.top(), 2 + 32) << "under the 32 pixel picture";
                // Centred over the button part (a drop-down part at the right is not under it), the
                // text drawn a pixel left as the face does.
                const bool dropRight
                    = b->DropDownButton() && b->DropDownPosition() == TDropDownPosition::dpRight;
                const int part = b->Width() - (dropRight ? 14 : 0);
                EXPECT_LE(std::abs(caption.left() + caption.right() + 1 - part), 4) << "centred";
                EXPECT_GT(caption.width(), caption.height()) << "a word on a line, not a letter";
                EXPECT_GT(caption.left(), 1) << "inside the frame";
                EXPECT_LT(caption.right(), b->Width() - 2);
                EXPECT_LT(caption.bottom(), b->Height() - 2);
            }
    }
    EXPECT_GE(large, 7) << "Paste, Find, New Page, Table, Picture, Chart, Shapes";
}

// Narrowed until groups turn compact, each compact group's button names the group under its
// picture, as the group's caption did.
TEST(RibbonDemo, ACompactGroupShowsItsCaptionAndPicture)
{
    Shown s;
    TDizPage* home = s.form.Page("Home");
    int compact = 0;
    for (int w = 700; w >= 320 && compact == 0; w -= 20) {
        s.form.SetBounds(s.form.Left(), s.form.Top(), w, s.form.Height());
        plat::ProcessMessages();
        for (int g = 0; g < home->ZuzAdirAdoCount(); ++g) {
            TDizCustomToolBar* group = home->ZuzAdirAdos(g);
            if (!group->Compact())
                continue;
            SCOPED_TRACE(group->ToolBarCaption());
            ++compact;
            TDizGlowButton* button = TToolBarCompactMode::Of(*group).CompactButton();
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->Caption(), group->ToolBarCaption());
            EXPECT_TRUE(button->ShowCaption());
            EXPECT_FALSE(button->Picture()->Empty());
        }
    }
    EXPECT_GT(compact, 0) << "some group turned compact above 320 px";
}

// Three rows of small buttons fit between a group's top and its caption band, and no two controls
// of a group overlap: at the demo's own width, at narrower ones where buttons shrink, and in every
// look (they differ in the height they leave the page) and back to the first, and on the floating
// ribbon of the collapsed ribbon.
TEST(RibbonDemo, GroupsKeepTheirButtonsAboveTheirCaptionBand)
{
    TRibbonSettingsGuard settings; // the looks are process-wide
    Shown s;
    TDizPage* home = s.form.Page("Home");
    const auto check = [&] {
        plat::ProcessMessages();
        int rows = 0;
        for (int g = 0; g < home->ZuzAdirAdoCount(); ++g) {
            TDizCustomToolBar* group = home->ZuzAdirAdos(g);
            if (group->Compact())
                continue;
            SCOPED_TRACE(group->Name());
            const plat::TRect band = group->GetCaptionRect();
            ASSERT_GT(band.Bottom - band.Top, 0) << "the group shows its caption";
            const std::vector<plat::TControl*> placed = Placed(group);
            std::set<int> tops;
            for (size_t i = 0; i < placed.size(); ++i) {
                const plat::TControl* c = placed[i];
                EXPECT_GE(c->Top(), 0) << Rect(c);
                EXPECT_LE(c->Top() + c->Height(), band.Top) << Rect(c) << " runs into the caption band";
                EXPECT_LE(c->Left() + c->Width(), group->Width()) << Rect(c);
                tops.insert(c->Top());
                for (size_t k = 0; k < i; ++k) {
                    const plat::TControl* d = placed[k];
                    const bool apart = c->Left() >= d->Left() + d->Width()
                        || d->Left() >= c->Left() + c->Width() || c->Top() >= d->Top() + d->Height()
                        || d->Top() >= c->Top() + c->Height();
                    EXPECT_TRUE(apart) << Rect(c) << " over " << Rect(d);
                }
            }
            rows = std::max(rows, static_cast<int>(tops.size()));
        }
        EXPECT_EQ(rows, 3) << "some group shows three rows of small buttons";
    };
    const int width = s.form.Width();
    for (const int w : { width, 700, 560 }) {
        SCOPED_TRACE(w);
        s.form.SetBounds(s.form.Left(), s.form.Top(), w, s.form.Height());
        check();
    }
    s.form.SetBounds(s.form.Left(), s.form.Top(), width, s.form.Height());
    for (int look = 0; look <= TRibbonDemoForm::LookCount(); ++look) {
        SCOPED_TRACE(TRibbonDemoForm::LookName(look % TRibbonDemoForm::LookCount()));
        s.form.SetLook(look % TRibbonDemoForm::LookCount());
        check();
    }
    TPagerFormSide& side = FormSideOf(*s.form.Pager());
    side.Collaps();
    side.ShowFloatingRibbon();
    ASSERT_TRUE(side.MinimizedRibbonWindow() && side.MinimizedRibbonWindow()->DizPage);
    home = side.MinimizedRibbonWindow()->DizPage;
    check();
    side.HideFloatingRibbon();
}

TEST(RibbonDemo, ACommandsClickIsListedInTheLogPanel)
{
    Shown s;
    s.form.RibbonButton("Paste")->Click();
    s.form.RibbonButton("Quick Print")->Click();
    s.form.RibbonButton("Picture")->Click();
    EXPECT_EQ(s.form.FiredCommands(), (std::vector<std::string> { "Paste", "Quick Print", "Picture" }));
    EXPECT_TRUE(s.form.PictureToolsShown()) << "a picture inserted brings its tools";
    EXPECT_EQ(s.form.Pager()->ActivePage(), s.form.Page("Format"));
}

TEST(RibbonDemo, TheQuickAccessMenusFirstEntryMovesTheToolbarBelowAndBack)
{
    Shown s;
    plat::TPopupMenu* menu = s.form.QuickAccess()->DropDownPopupMenu;
    ASSERT_NE(menu, nullptr);
    plat::TMenuItem* first = menu->Items()->Items(0);
    EXPECT_EQ(first->Caption, "Show below the ribbon");
    const int above = s.form.QuickAccess()->Top();
    first->Click();
    EXPECT_TRUE(s.form.Pager()->ShowQATBelow());
    EXPECT_EQ(first->Caption, "Show above the ribbon");
    EXPECT_TRUE(testenv::waitUntil([&] { return s.form.QuickAccess()->Top() > above + 40; }))
        << s.form.QuickAccess()->Top();
    first->Click();
    EXPECT_FALSE(s.form.Pager()->ShowQATBelow());
    EXPECT_EQ(first->Caption, "Show below the ribbon");
    EXPECT_EQ(s.form.FiredCommands(),
        (std::vector<std::string> { "Show below the ribbon", "Show above the ribbon" }));
}

TEST(RibbonDemo, ALayoutSavedOnCloseComesBackAtTheNextStart)
{
    testenv::TempDir dir;
    std::map<std::string, std::string> places;
    {
        Shown s(dir.path());
        TRibbonDemoForm& f = s.form;
        f.ToolBar("Formatting")->SetParent(f.DockPanel(TDockAlign::daLeft));
        f.ToolBar("Tools")->SetParent(f.DockPanel(TDockAlign::daBottom));
        f.QuickAccess()->DropDownPopupMenu->Items()->Items(0)->Click();
        FormSideOf(*f.Pager()).Collaps();
        f.SetLook(3);
        places = Places(f);
        EXPECT_EQ(places["Formatting"], "LeftDock");
        f.Close();
    }
    testenv::LogCapture log;
    Shown again(dir.path());
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    EXPECT_EQ(Places(again.form), places);
    EXPECT_TRUE(again.form.Pager()->ShowQATBelow());
    EXPECT_FALSE(again.form.Pager()->Expanded());
    EXPECT_EQ(again.form.Look(), 3);
    EXPECT_EQ(
        again.form.QuickAccess()->DropDownPopupMenu->Items()->Items(0)->Caption, "Show above the ribbon");
}

// The customizer writes only into the settings folder: never a file of its default name into the
// current folder, with or without a folder given.
TEST(RibbonDemo, NothingIsWrittenIntoTheCurrentFolder)
{
    testenv::TempDir here, settings;
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(here.path());
    for (const std::string& folder : { std::string(), settings.path() }) {
        Shown s(folder);
        s.form.Close();
    }
    std::filesystem::current_path(before);
    EXPECT_TRUE(std::filesystem::is_empty(here.path()));
    EXPECT_TRUE(std::filesystem::exists(settings.path() + "/customizer.ini"));
}

// A first start: the settings folder is made before the customizer writes its original layout.
TEST(RibbonDemo, AFirstStartMakesItsSettingsFolder)
{
    testenv::TempDir top;
    const std::string folder = top.path() + "/tessaly/ribbon-demo";
    {
        Shown s(folder);
        s.form.Close();
    }
    EXPECT_TRUE(std::filesystem::exists(folder + "/customizer.ini"));
    EXPECT_TRUE(std::filesystem::exists(folder + "/layout.ini"));
}

TEST(RibbonDemo, ADamagedLayoutFileGivesTheDefaultLayoutWithOneWarning)
{
    testenv::TempDir dir;
    {
        Shown s(dir.path());
        s.form.ToolBar("Formatting")->SetParent(s.form.DockPanel(TDockAlign::daLeft));
        s.form.Close();
    }
    const std::string file = dir.path() + "/layout.ini";
    const std::string good = plat::ReadWholeFile(file).value_or("");
    ASSERT_NE(good.find("[Left]"), std::string::npos);
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        const auto at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? t : t.replace(at, from.size(), to);
    };
    const struct {
        const char* name;
        std::string text;
    } rows[] = {
        { "truncated in a line", good.substr(0, good.size() / 2) },
        { "truncated after a line", good.substr(0, good.rfind('\n', good.size() / 3) + 1) },
        { "garbage", std::string("\x89PNG\r\n\x1a\n\x00\x01garbage\xff\xfe", 20) },
        { "huge counts", replaced("ToolBarCount=", "ToolBarCount=2147483") },
        { "huge rows", replaced("RowCount=", "RowCount=2147483647") },
        { "no toolbar count", replaced("ToolBarCount=", "ToolBarTotal=") },
        { "empty", "" },
    };
    // Each damaged file goes aside under the next free number, never over the copy before it.
    int copies = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string aside = file + ".damaged" + (copies == 0 ? "" : "." + std::to_string(copies));
        ++copies;
        ASSERT_EQ(plat::WriteFileAtomically(file, r.text), "");
        testenv::LogCapture log;
        Shown s(dir.path());
        const std::vector<std::string> warnings = log.lines("Ribbon demo: ");
        EXPECT_EQ(warnings.size(), 1u);
        EXPECT_EQ(log.entries().size(), 1u) << "nothing else complains";
        EXPECT_EQ(Places(s.form)["Formatting"], "TopDock") << "the default layout";
        EXPECT_EQ(Places(s.form)["Tools"], "floating");
        EXPECT_EQ(plat::ReadWholeFile(aside).value_or("?"), r.text) << "kept, not lost";
        s.form.Close();
    }
    EXPECT_EQ(plat::ReadWholeFile(file + ".damaged").value_or("?"), rows[0].text) << "the first copy stays";
}

// A layout file that cannot be opened at all (here a link that leads back to itself) is no damaged
// layout: it is reported and left where it is, nothing put aside.
TEST(RibbonDemo, AnUnreadableLayoutFileIsReportedAndLeftInPlace)
{
    testenv::TempDir dir;
    const std::string file = dir.path() + "/layout.ini";
    std::filesystem::create_symlink("layout.ini", file);
    testenv::LogCapture log;
    {
        Shown s(dir.path());
        EXPECT_EQ(Places(s.form)["Formatting"], "TopDock") << "the default layout";
        s.form.Close();
    }
    const std::vector<std::string> warnings = log.lines("Ribbon demo: ");
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings.front().find("cannot be read"), std::string::npos) << warnings.front();
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(file + ".damaged")));
}

namespace {

// A layout saved with the Formatting toolbar on the left panel and the look 3.
std::string SavedLayout(const std::string& Folder)
{
    Shown s(Folder);
    s.form.ToolBar("Formatting")->SetParent(s.form.DockPanel(TDockAlign::daLeft));
    s.form.SetLook(3);
    s.form.Close();
    return plat::ReadWholeFile(Folder + "/layout.ini").value_or("");
}

std::string Replaced(std::string Text, const std::string& From, const std::string& To)
{
    const auto at = Text.find(From);
    EXPECT_NE(at, std::string::npos) << From;
    return at == std::string::npos ? Text : Text.replace(at, Text.find('\n', at + 1) - at, To);
}

} // namespace

// One value out of range costs that value, with one warning naming it; the rest of the layout is
// used and the file is not put aside.
TEST(RibbonDemo, AValueOutOfRangeIsDroppedAloneWithOneWarning)
{
    testenv::TempDir dir;
    const std::string good = SavedLayout(dir.path());
    const std::string file = dir.path() + "/layout.ini";
    const struct {
        const char* from;
        const char* to;
        int look;
    } rows[] = {
        { "\nLook=", "\nLook=99", static_cast<int>(TKelStyle::tsOffice2007Luna) },
        { "Formatting.Left=", "Formatting.Left=-99999", 3 },
        { "Formatting.Width=", "Formatting.Width=-4", 3 },
        { "Formatting.Height=", "Formatting.Height=99999999", 3 },
        { "Minimized=", "Minimized=7", 3 },
        { "Tools.Top=", "Tools.Top=x", 3 },
        { "\nLeft=", "\nLeft=-99999", 3 },
        { "\nWidth=", "\nWidth=0", 3 },
        { "\nMaximized=", "\nMaximized=2", 3 },
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.to);
        ASSERT_EQ(plat::WriteFileAtomically(file, Replaced(good, r.from, r.to)), "");
        testenv::LogCapture log;
        Shown s(dir.path());
        ASSERT_EQ(log.entries().size(), 1u) << (log.entries().empty() ? "" : log.entries().back().second);
        EXPECT_NE(log.entries().front().second.find(r.to + (r.to[0] == '\n' ? 1 : 0)), std::string::npos)
            << log.entries().front().second;
        EXPECT_EQ(Places(s.form)["Formatting"], "LeftDock") << "the rest of the layout is used";
        EXPECT_EQ(s.form.Look(), r.look);
        EXPECT_FALSE(std::filesystem::exists(file + ".damaged"));
        s.form.Close();
    }
}

// A look given at start (--tones) shows for that run; the look saved stays the user's own, unless
// the user chooses one.
TEST(RibbonDemo, AStartLookIsNotSavedAsTheUsersLook)
{
    TRibbonSettingsGuard settings; // the looks are process-wide
    testenv::TempDir dir;
    const int tones = TRibbonDemoForm::LookCount() - 2;
    SavedLayout(dir.path());
    for (const bool chosen : { false, true }) {
        SCOPED_TRACE(chosen ? "a look chosen in the run" : "none chosen");
        {
            TRibbonDemoForm f(nullptr, TRibbonDemoOptions { dir.path(), tones });
            EXPECT_EQ(f.Look(), tones);
            if (chosen)
                f.SetLook(5);
            f.Close();
        }
        Shown again(dir.path());
        EXPECT_EQ(again.form.Look(), chosen ? 5 : 3);
        again.form.Close();
    }
}

// A second close request after the first has saved (a queued close or delete message) writes
// nothing over the saved layout.
TEST(RibbonDemo, ASecondCloseKeepsTheLayoutTheFirstSaved)
{
    testenv::TempDir dir;
    Shown s(dir.path());
    s.form.ToolBar("Formatting")->SetParent(s.form.DockPanel(TDockAlign::daLeft));
    s.form.Close();
    const std::string saved = plat::ReadWholeFile(dir.path() + "/layout.ini").value_or("");
    for (const char* section : { "[Top]", "[Left]", "[Ribbon]", "[ToolBars]", "[Demo]" })
        EXPECT_NE(saved.find(section), std::string::npos) << section;
    s.form.Show();
    s.form.Close();
    EXPECT_EQ(plat::ReadWholeFile(dir.path() + "/layout.ini").value_or(""), saved);
}

// A layout file that is a symbolic link or read-only is the user's to change: one warning, and
// the file and what it names stay as they are.
TEST(RibbonDemo, ALinkedOrReadOnlyLayoutFileIsLeftAsItIs)
{
    for (const bool link : { true, false }) {
        SCOPED_TRACE(link ? "a symbolic link" : "read-only");
        testenv::TempDir dir, elsewhere;
        const std::string good = SavedLayout(dir.path());
        const std::string file = dir.path() + "/layout.ini";
        const std::string target = elsewhere.path() + "/mine.ini";
        if (link) {
            ASSERT_EQ(plat::WriteFileAtomically(target, good), "");
            std::filesystem::remove(file);
            std::filesystem::create_symlink(target, file);
        } else {
            std::filesystem::permissions(file, std::filesystem::perms::owner_read);
        }
        testenv::LogCapture log;
        {
            Shown s(dir.path());
            EXPECT_EQ(Places(s.form)["Formatting"], "LeftDock") << "read as usual";
            s.form.ToolBar("Formatting")->SetParent(s.form.DockPanel(TDockAlign::daTop));
            s.form.Close();
        }
        EXPECT_EQ(log.entries().size(), 1u);
        EXPECT_EQ(link, std::filesystem::is_symlink(file));
        EXPECT_EQ(plat::ReadWholeFile(file).value_or(""), good);
    }
}

// A save replaces the layout file with one of the same permission bits, and leaves nothing else
// in the folder.
TEST(RibbonDemo, ASavedLayoutKeepsTheFilesPermissions)
{
    namespace fs = std::filesystem;
    for (const fs::perms mode : { fs::perms(0644), fs::perms(0640), fs::perms(0600) }) {
        SCOPED_TRACE(static_cast<int>(mode));
        testenv::TempDir dir;
        SavedLayout(dir.path());
        const std::string file = dir.path() + "/layout.ini";
        fs::permissions(file, mode);
        {
            Shown s(dir.path());
            s.form.ToolBar("Formatting")->SetParent(s.form.DockPanel(TDockAlign::daBottom));
            s.form.Close();
        }
        const std::string saved = plat::ReadWholeFile(file).value_or("");
        EXPECT_NE(saved.find("Name2=Formatting", saved.find("[Bottom]")), std::string::npos) << saved;
        EXPECT_EQ(fs::status(file).permissions() & fs::perms::mask, mode);
        std::set<std::string> files;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            files.insert(entry.path().filename().string());
        EXPECT_EQ(files, (std::set<std::string> { "customizer.ini", "layout.ini" }));
    }
}

// ---- The window

namespace {

plat::TRect BoundsOf(const plat::TControl& C)
{
    return plat::Bounds(C.Left(), C.Top(), C.Width(), C.Height());
}

bool Inside(const plat::TRect& R, const plat::TRect& Area)
{
    return R.Left >= Area.Left && R.Top >= Area.Top && R.Right <= Area.Right && R.Bottom <= Area.Bottom;
}

std::string Text(const plat::TRect& R)
{
    return std::to_string(R.Width()) + "x" + std::to_string(R.Height()) + "+" + std::to_string(R.Left) + "+"
        + std::to_string(R.Top);
}

} // namespace

// Where the window stands on the screens there are: on the work area that holds the most of it,
// the primary one when none holds any; no larger than that area and inside it.
TEST(RibbonDemoWindow, StandsOnTheWorkAreaThatHoldsTheMostOfIt)
{
    using plat::Bounds;
    const plat::TRect primary = plat::Rect(0, 0, 1280, 770), second = plat::Rect(1280, 0, 3200, 1080);
    const struct {
        const char* name;
        plat::TRect asked;
        std::vector<plat::TRect> areas;
        plat::TRect given;
        bool first = false; // the first window's
    } rows[] = {
        { "inside: as asked", Bounds(100, 60, 1000, 640), { primary, second }, Bounds(100, 60, 1000, 640) },
        { "larger: the whole work area", Bounds(100, 60, 1500, 960), { primary }, Bounds(0, 0, 1280, 770) },
        { "wider: narrowed", Bounds(100, 60, 1500, 600), { primary }, Bounds(0, 60, 1280, 600) },
        { "over the right edge: moved in", Bounds(900, 300, 1000, 640), { primary },
            Bounds(280, 130, 1000, 640) },
        { "mostly on the second monitor: kept there", Bounds(1200, 100, 1000, 640), { primary, second },
            Bounds(1280, 100, 1000, 640) },
        { "off every screen: onto the primary one", Bounds(5000, 3000, 1000, 640), { primary, second },
            Bounds(280, 130, 1000, 640) },
        { "above and left of every screen", Bounds(-3000, -2000, 800, 500), { primary, second },
            Bounds(0, 0, 800, 500) },
        { "under a panel: below it", Bounds(100, 0, 800, 500), { plat::Rect(0, 30, 1280, 800) },
            Bounds(100, 30, 800, 500) },
        { "no screen: as asked", Bounds(5000, 3000, 1000, 640), {}, Bounds(5000, 3000, 1000, 640) },
        { "first, inside: as asked", Bounds(100, 60, 1000, 640), { primary }, Bounds(100, 60, 1000, 640),
            true },
        { "first, over the edge: moved in", Bounds(900, 300, 1000, 640), { primary },
            Bounds(280, 130, 1000, 640), true },
        { "first, larger: nine tenths of the work area, in its middle", Bounds(100, 60, 1000, 640),
            { plat::Rect(0, 0, 853, 533) }, Bounds(43, 27, 767, 479), true },
        { "first, wider only: narrowed, its height kept", Bounds(100, 60, 1000, 640),
            { plat::Rect(0, 24, 900, 800) }, Bounds(45, 92, 810, 640), true },
        { "first, no screen: as asked", Bounds(100, 60, 1000, 640), {}, Bounds(100, 60, 1000, 640), true },
    };
    for (const auto& r : rows)
        EXPECT_EQ(Text(r.first ? demo::FirstWindow(r.asked, r.areas) : demo::FitWindow(r.asked, r.areas)),
            Text(r.given))
            << r.name;
}

// A first start on a screen smaller than the first window (a laptop's at one and a half or twice
// the scale, less a panel): the window fits the work area, apart from its edges, and the floating
// toolbar starts on it.
TEST(RibbonDemo, TheFirstWindowFitsTheWorkArea)
{
    for (const plat::TRect& area : { plat::Rect(0, 24, 853, 533), plat::Rect(0, 24, 640, 400) }) {
        SCOPED_TRACE(Text(area));
        const plat::TScopedWorkAreas screen({ area });
        Shown s;
        const plat::TRect window = BoundsOf(s.form);
        EXPECT_TRUE(Inside(window, area)) << Text(window);
        EXPECT_TRUE(window.Left > area.Left && window.Top > area.Top && window.Right < area.Right
            && window.Bottom < area.Bottom)
            << Text(window) << " apart from the edges";
        EXPECT_GE(window.Width(), area.Width() * 8 / 10) << Text(window);
        EXPECT_GE(window.Height(), area.Height() * 8 / 10) << Text(window);
        TZuzAdirAdo* tools = s.form.ToolBar("Tools");
        ASSERT_EQ(tools->ToolBarState(), TToolBarState::tsFloating);
        const plat::TRect floating = BoundsOf(*tools->Parent());
        EXPECT_TRUE(window.Contains(floating.Left, floating.Top)) << Text(floating);
    }
}

// The window's normal place and size and its maximized state are kept with the layout: a window
// closed maximized comes back maximized, and goes back to the place and size it had before.
TEST(RibbonDemo, TheWindowsPlaceSizeAndStateComeBackAtTheNextStart)
{
    const plat::TScopedWorkAreas screen({ plat::Rect(0, 0, 1600, 900) });
    const plat::TRect normal = plat::Bounds(130, 70, 700, 500);
    for (const bool maximized : { false, true }) {
        SCOPED_TRACE(maximized ? "maximized" : "normal");
        testenv::TempDir dir;
        {
            Shown s(dir.path());
            s.form.SetBounds(normal.Left, normal.Top, normal.Width(), normal.Height());
            if (maximized) {
                s.form.SetWindowState(plat::TWindowState::wsMaximized);
                ASSERT_TRUE(testenv::waitUntil([&] { return s.form.Width() != normal.Width(); }));
            }
            s.form.Close();
        }
        Shown again(dir.path());
        EXPECT_EQ(again.form.WindowState(),
            maximized ? plat::TWindowState::wsMaximized : plat::TWindowState::wsNormal);
        EXPECT_EQ(Text(again.form.RestoredBounds()), Text(normal));
        again.form.SetWindowState(plat::TWindowState::wsNormal);
        EXPECT_TRUE(testenv::waitUntil([&] { return BoundsOf(again.form) == normal; }))
            << Text(BoundsOf(again.form));
    }
}

// A window closed while minimized is saved as it would be restored: maximized when it was minimized
// from maximized (by its caption's button or by the window system), with its normal place and size.
TEST(RibbonDemo, AWindowClosedMinimizedIsSavedAsItWouldBeRestored)
{
    const plat::TScopedWorkAreas screen({ plat::Rect(0, 0, 1600, 900) });
    const plat::TRect normal = plat::Bounds(130, 70, 700, 500);
    const struct {
        const char* name;
        bool maximized;
        bool byTheCaptionButton; // else by the window system
    } rows[] = {
        { "maximized, minimized by its caption button", true, true },
        { "maximized, minimized by the window system", true, false },
        { "normal, minimized by its caption button", false, true },
        { "normal, minimized by the window system", false, false },
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        testenv::TempDir dir;
        {
            Shown s(dir.path());
            s.form.SetBounds(normal.Left, normal.Top, normal.Width(), normal.Height());
            if (r.maximized) {
                s.form.SetWindowState(plat::TWindowState::wsMaximized);
                ASSERT_TRUE(testenv::waitUntil([&] { return s.form.Width() != normal.Width(); }));
            }
            if (r.byTheCaptionButton) {
                ASSERT_NE(s.form.Pager()->CaptionMinButton(), nullptr);
                QTest::mouseClick(s.form.Pager()->CaptionMinButton()->Widget(), Qt::LeftButton);
            } else {
                s.form.Widget()->windowHandle()->setWindowStates(Qt::WindowMinimized);
            }
            ASSERT_TRUE(
                testenv::waitUntil([&] { return s.form.WindowState() == plat::TWindowState::wsMinimized; }));
            s.form.Close();
        }
        plat::TIniFile saved(dir.file("layout.ini"));
        EXPECT_EQ(saved.ReadInteger("Window", "Maximized", -1), r.maximized ? 1 : 0);
        EXPECT_EQ(
            Text(plat::Bounds(saved.ReadInteger("Window", "Left", -1), saved.ReadInteger("Window", "Top", -1),
                saved.ReadInteger("Window", "Width", -1), saved.ReadInteger("Window", "Height", -1))),
            Text(normal));
        Shown again(dir.path());
        EXPECT_EQ(again.form.WindowState(),
            r.maximized ? plat::TWindowState::wsMaximized : plat::TWindowState::wsNormal);
        EXPECT_EQ(Text(again.form.RestoredBounds()), Text(normal));
    }
}

// A window saved on a monitor unplugged since, or on a larger screen: back on the work area there
// is, its size kept where it fits, without a warning.
TEST(RibbonDemo, ASavedWindowOffEveryScreenComesBackOntoTheWorkArea)
{
    const plat::TRect area = plat::Rect(0, 0, 1600, 900);
    const plat::TScopedWorkAreas screen({ area });
    testenv::TempDir dir;
    const std::string good = SavedLayout(dir.path());
    const struct {
        int left, top, width, height;
    } rows[] = { { 5000, 3000, 700, 500 }, { -4000, 100, 700, 500 }, { 1500, 850, 700, 500 },
        { 200, 100, 2560, 1400 } };
    for (const auto& r : rows) {
        const plat::TRect saved = plat::Bounds(r.left, r.top, r.width, r.height);
        SCOPED_TRACE(Text(saved));
        std::string text = Replaced(good, "\nLeft=", "\nLeft=" + std::to_string(r.left));
        text = Replaced(text, "\nTop=", "\nTop=" + std::to_string(r.top));
        text = Replaced(text, "\nWidth=", "\nWidth=" + std::to_string(r.width));
        text = Replaced(text, "\nHeight=", "\nHeight=" + std::to_string(r.height));
        ASSERT_EQ(plat::WriteFileAtomically(dir.path() + "/layout.ini", text), "");
        testenv::LogCapture log;
        Shown s(dir.path());
        EXPECT_TRUE(log.entries().empty()) << log.entries().front().second;
        const plat::TRect window = BoundsOf(s.form);
        EXPECT_TRUE(Inside(window, area)) << Text(window);
        EXPECT_EQ(window.Width(), std::min(r.width, area.Width()));
        EXPECT_EQ(window.Height(), std::min(r.height, area.Height()));
        EXPECT_EQ(Places(s.form)["Formatting"], "LeftDock") << "the rest of the layout is used";
        s.form.Close();
    }
}

// A floating toolbar saved on a monitor unplugged since or on a larger screen comes back on the
// work area, without a warning; the menu bar floats the same way.
TEST(RibbonDemo, AFloatingToolbarSavedOffEveryScreenComesBackOntoTheWorkArea)
{
    const plat::TRect area = plat::Rect(0, 0, 1600, 900);
    const plat::TScopedWorkAreas screen({ area });
    testenv::TempDir dir;
    {
        Shown s(dir.path());
        s.form.ToolBar("Tools")->SetToolBarFloating({ 700, 300 });
        s.form.ToolBar("MenuBar")->SetToolBarFloating({ 300, 500 });
        s.form.Close();
    }
    const std::string good = plat::ReadWholeFile(dir.path() + "/layout.ini").value_or("");
    const struct {
        const char* bar;
        int left, top;
        int wantLeft, wantTop; // -1: the work area's right or bottom edge
    } rows[] = {
        { "Tools", 700, 300, 700, 300 },
        { "Tools", 5000, 300, -1, 300 },
        { "Tools", 700, 9000, 700, -1 },
        { "Tools", -5000, -3000, 0, 0 },
        { "MenuBar", 10000, 10000, -1, -1 },
        { "MenuBar", -10000, 500, 0, 500 },
    };
    for (const auto& r : rows) {
        const std::string bar = r.bar;
        SCOPED_TRACE(bar + " at " + std::to_string(r.left) + "," + std::to_string(r.top));
        std::string text = Replaced(good, bar + ".Left=", bar + ".Left=" + std::to_string(r.left));
        text = Replaced(text, bar + ".Top=", bar + ".Top=" + std::to_string(r.top));
        ASSERT_EQ(plat::WriteFileAtomically(dir.path() + "/layout.ini", text), "");
        testenv::LogCapture log;
        Shown s(dir.path());
        EXPECT_TRUE(log.entries().empty()) << log.entries().front().second;
        const TFloatingWindow* w = s.form.ToolBar(r.bar)->FloatingState().FFloatingWindow;
        ASSERT_NE(w, nullptr);
        const plat::TRect window = plat::Bounds(w->Left(), w->Top(), w->Width(), w->Height());
        EXPECT_TRUE(w->Visible());
        const plat::TRect want = plat::Bounds(r.wantLeft < 0 ? area.Right - window.Width() : r.wantLeft,
            r.wantTop < 0 ? area.Bottom - window.Height() : r.wantTop, window.Width(), window.Height());
        EXPECT_EQ(Text(window), Text(want));
        EXPECT_TRUE(Inside(window, area)) << Text(window);
        s.form.Close();
    }
}

// A settings folder that cannot be made or written: one warning for the whole run, start to
// close, and the program runs.
TEST(RibbonDemo, ASettingsFolderThatCannotBeWrittenCostsOneWarning)
{
    testenv::TempDir dir;
    // A file where a folder would have to be: no user may make the folder, root neither.
    ASSERT_EQ(plat::WriteFileAtomically(dir.path() + "/config", "a file"), "");
    testenv::LogCapture log;
    {
        Shown s(dir.path() + "/config/tessaly/ribbon-demo");
        EXPECT_EQ(Places(s.form)["Tools"], "floating") << "the default layout";
        s.form.Close();
    }
    EXPECT_EQ(log.entries().size(), 1u) << (log.entries().empty() ? "" : log.entries().back().second);
}

// Without a settings folder (--fresh) the customizer's OK changes the toolbar.
TEST(RibbonDemo, WithoutASettingsFolderTheCustomizersOkChangesTheToolbar)
{
    Shown s;
    std::vector<std::string> before;
    for (int i = 0; i < s.form.ToolBar("Standard")->GetToolBarControlCount(); ++i)
        before.push_back(s.form.ToolBar("Standard")->GetToolBarControls(i)->Name());
    SetCustomizerFormShownHandler([&](TCustomizerForm& f) {
        QTimer::singleShot(0, [&] {
            f.LstBxToolBarItems->SetItemIndex(0);
            f.DeleteItem();
            f.BtnOk->Click();
        });
    });
    s.form.Customizer()->Show();
    SetCustomizerFormShownHandler({});
    std::vector<std::string> after;
    for (int i = 0; i < s.form.ToolBar("Standard")->GetToolBarControlCount(); ++i)
        after.push_back(s.form.ToolBar("Standard")->GetToolBarControls(i)->Name());
    EXPECT_EQ(after, std::vector<std::string>(before.begin() + 1, before.end()));
}

// The Toolbars list: a check per toolbar and the menu bar that shows and hides it, then "Reset
// layout"; the same list is the context menu of every dock panel and toolbar.
TEST(RibbonDemo, TheToolbarsListShowsHidesAndResetsTheToolbars)
{
    Shown s;
    TRibbonDemoForm& f = s.form;
    plat::TMenuItem* view = f.MainMenu()->Items()->Items(2);
    plat::TMenuItem* list = view->Items(view->Count() - 1);
    ASSERT_EQ(list->Caption, "&Toolbars");
    std::vector<std::string> captions;
    for (int i = 0; i < list->Count(); ++i)
        captions.push_back(list->Items(i)->Caption);
    EXPECT_EQ(captions,
        (std::vector<std::string> { "Menu Bar", "Standard", "Formatting", "Drawing", "Views", "Find", "Tools",
            "-", "&Reset layout" }));
    for (TDockAlign side :
        { TDockAlign::daTop, TDockAlign::daBottom, TDockAlign::daLeft, TDockAlign::daRight })
        EXPECT_EQ(f.DockPanel(side)->PopupMenu(), f.ToolBarsMenu());
    for (const char* name : { "MenuBar", "Standard", "Formatting", "Drawing", "Views", "Find", "Tools" })
        EXPECT_EQ(f.ToolBar(name)->PopupMenu(), f.ToolBarsMenu()) << name;
    for (int i = 0; i < 7; ++i) {
        TZuzAdirAdo* bar = f.ToolBar(std::vector<std::string> { "MenuBar", "Standard", "Formatting",
            "Drawing", "Views", "Find", "Tools" }[static_cast<size_t>(i)]);
        SCOPED_TRACE(bar->Name());
        list->Items(i)->Click();
        EXPECT_FALSE(bar->Visible());
        f.ToolBarsMenu()->Items()->Items(i)->Click();
        EXPECT_TRUE(bar->Visible());
        EXPECT_TRUE(f.ToolBarsMenu()->Items()->Items(i)->Checked());
    }
    const std::map<std::string, std::string> first = Places(f);
    f.ToolBar("Formatting")->SetParent(f.DockPanel(TDockAlign::daLeft));
    f.ToolBar("Drawing")->SetParent(f.DockPanel(TDockAlign::daRight));
    list->Items(2)->Click();
    list->Items(6)->Click();
    list->Items(8)->Click();
    EXPECT_EQ(Places(f), first);
    EXPECT_TRUE(f.ToolBar("Formatting")->Visible());
    EXPECT_TRUE(f.ToolBar("Tools")->Visible());
}

TEST(RibbonDemo, EveryLookRepaintsTheRibbonTheToolbarsAndTheStatusBar)
{
    TRibbonSettingsGuard settings; // the looks are process-wide
    Shown s;
    s.form.SetBounds(0, 0, 900, 600);
    const auto grab = [&](plat::TControl* c) {
        plat::ProcessMessages();
        return c->Widget()->grab().toImage();
    };
    std::vector<plat::TControl*> parts { s.form.Pager(), s.form.DockPanel(TDockAlign::daTop),
        s.form.StatusBar() };
    std::vector<QImage> before;
    for (plat::TControl* c : parts)
        before.push_back(grab(c));
    std::vector<int> changed(parts.size(), 0);
    for (int look = 0; look < TRibbonDemoForm::LookCount(); ++look) {
        SCOPED_TRACE(TRibbonDemoForm::LookName(look));
        s.form.SetLook(look);
        EXPECT_EQ(s.form.Look(), look);
        for (size_t i = 0; i < parts.size(); ++i) {
            const QImage now = grab(parts[i]);
            changed[i] += now != before[i] ? 1 : 0;
            before[i] = now;
        }
    }
    // A look next to a similar one may leave one part as it was, never most of them.
    for (size_t i = 0; i < parts.size(); ++i)
        EXPECT_GT(changed[i], TRibbonDemoForm::LookCount() / 2) << "part " << i;
}

namespace {

// Opens the customizer from the View menu; Drive runs once the dialog is up, inside its loop.
void Customize(TRibbonDemoForm& F, const std::function<void(TCustomizerForm&)>& Drive)
{
    SetCustomizerFormShownHandler([&](TCustomizerForm& f) {
        QTimer::singleShot(0, [&] {
            Drive(f);
            if (f.ModalResult() == plat::mrNone)
                f.SetModalResult(plat::mrCancel);
        });
    });
    plat::TMenuItem* view = F.MainMenu()->Items()->Items(2);
    ASSERT_EQ(view->Items(1)->Caption, "&Customize Toolbar...");
    view->Items(1)->Click();
    SetCustomizerFormShownHandler({});
}

std::vector<std::string> Controls(TZuzAdirAdo* Bar)
{
    std::vector<std::string> out;
    for (int i = 0; i < Bar->GetToolBarControlCount(); ++i)
        out.push_back(Bar->GetToolBarControls(i)->Name());
    return out;
}

} // namespace

TEST(RibbonDemo, TheCustomizersChangesStayAcrossARestartUntilReset)
{
    testenv::TempDir dir;
    std::vector<std::string> original, customized;
    {
        Shown s(dir.path());
        original = Controls(s.form.ToolBar("Standard"));
        ASSERT_EQ(original.front(), "StandardNew");
        Customize(s.form, [](TCustomizerForm& f) {
            f.LstBxToolBarItems->SetItemIndex(0);
            f.DeleteItem();
            f.BtnOk->Click();
        });
        customized = Controls(s.form.ToolBar("Standard"));
        EXPECT_EQ(customized, std::vector<std::string>(original.begin() + 1, original.end()));
        EXPECT_EQ(s.form.FiredCommands(), (std::vector<std::string> { "Customize Toolbar..." }));
        s.form.Close();
    }
    {
        Shown s(dir.path());
        EXPECT_EQ(Controls(s.form.ToolBar("Standard")), customized) << "kept for the next start";
        Customize(s.form, [](TCustomizerForm& f) { f.BtnReset->Click(); });
        EXPECT_EQ(Controls(s.form.ToolBar("Standard")), original) << "reset to the toolbar as built";
        s.form.Close();
    }
    Shown s(dir.path());
    EXPECT_EQ(Controls(s.form.ToolBar("Standard")), original);
}

namespace {

// The form as painted, in its own pixel format, with the status bar (its clock) left out.
QImage Painted(TRibbonDemoForm& F)
{
    plat::ProcessMessages();
    QImage image = F.Widget()->grab().toImage();
    QPainter p(&image);
    const QWidget* bar = F.StatusBar()->Widget();
    p.fillRect(QRect(bar->mapTo(F.Widget(), QPoint(0, 0)), bar->size()), Qt::magenta);
    return image;
}

// How many pixels differ (-1 for another size or format); the first one's place in Where.
int Differing(const QImage& A, const QImage& B, QPoint& Where)
{
    if (A.size() != B.size() || A.format() != B.format())
        return -1;
    int n = 0;
    for (int y = 0; y < A.height(); ++y)
        for (int x = 0; x < A.width(); ++x)
            if (A.pixel(x, y) != B.pixel(x, y) && n++ == 0)
                Where = QPoint(x, y);
    return n;
}

// The colours of the ribbon's and the quick access toolbar's glow buttons, by caption.
std::map<std::string, std::vector<plat::TColor>> Faces(TRibbonDemoForm& F)
{
    std::map<std::string, std::vector<plat::TColor>> out;
    for (const char* c :
        { "Paste", "Cut", "Bold", "Effects", "Find", "Table", "Look", "Save", "Quick Print" }) {
        TDizGlowButton* b = F.RibbonButton(c);
        const TGlowButtonAppearance& a = b->Appearance();
        out[c]
            = { a.Color(), a.ColorTo(), a.ColorHot(), a.ColorHotTo(), a.ColorMirrorHot(), a.BorderColorHot(),
                  a.ColorDown(), a.BorderColorDown(), a.ColorChecked(), a.TextColor(), b->Font()->Color() };
    }
    return out;
}

} // namespace

// A look chosen before the form first shows reaches every glow button as one chosen after.
TEST(RibbonDemo, ALookSetBeforeTheFirstShowReachesTheGlowButtons)
{
    TRibbonSettingsGuard settings; // the looks are process-wide
    for (int look = 0; look < TRibbonDemoForm::LookCount(); ++look) {
        SCOPED_TRACE(TRibbonDemoForm::LookName(look));
        std::map<std::string, std::vector<plat::TColor>> early;
        {
            TRibbonDemoForm f(nullptr);
            f.SetLook(look);
            f.Show();
            plat::ProcessMessages();
            early = Faces(f);
        }
        Shown s;
        s.form.SetLook(look);
        plat::ProcessMessages();
        EXPECT_EQ(early, Faces(s.form));
    }
}

// A look set before the form first shows, as a saved look is at start, paints the form exactly as
// the same look chosen on a form shown in the start look: the caption row's window icon and quick
// access toolbar, the dock rows and the ribbon's buttons are laid out for the look either way.
class RibbonDemoLook : public ::testing::TestWithParam<int> { };

TEST_P(RibbonDemoLook, SetBeforeTheFirstShowPaintsAsSetAfterIt)
{
    TRibbonSettingsGuard settings; // the looks are process-wide
    const int look = GetParam();
    SCOPED_TRACE(TRibbonDemoForm::LookName(look));
    QImage early;
    {
        TRibbonDemoForm f(nullptr);
        f.SetLook(look);
        f.Show();
        early = Painted(f);
    }
    Shown s;
    s.form.SetLook(look);
    const QImage late = Painted(s.form);
    QPoint at;
    EXPECT_EQ(Differing(early, late, at), 0) << "first at " << at.x() << "," << at.y() << ": " << std::hex
                                             << early.pixel(at) << " before, " << late.pixel(at) << " after";
}

INSTANTIATE_TEST_SUITE_P(EveryLook, RibbonDemoLook, ::testing::Range(0, TRibbonDemoForm::LookCount()),
    [](const ::testing::TestParamInfo<int>& Info) {
        std::string name;
        for (const char c : TRibbonDemoForm::LookName(Info.param))
            if (std::isalnum(static_cast<unsigned char>(c)))
                name += c;
        return name;
    });

// A look paints the same whichever look came before it: an Office 2003 look in between leaves
// nothing behind (its caption colours, its toolbar borders, what the colour tones leave to the
// styler).
TEST(RibbonDemo, ALookPaintsTheSameWhateverLookCameBefore)
{
    TRibbonSettingsGuard settings; // the looks are process-wide
    // Every look after looks that leave the most behind: a grey classic one, the start look with
    // its pale caption glyphs, a dark scenic one, the Windows 8 style's tones, the flat Office
    // styles light and dark, and both colour tones. The caption band's buttons, the tab row, the
    // quick access toolbar, the groups' buttons and the menu bar keep nothing of them.
    const std::set<std::string> before { "Office 2003 Classic", "Office 2007 Luna", "Office 2010 Black",
        "Windows 8", "Office 2013 White", "Office 2016 Black", "Colour tones: light", "Colour tones: dark" };
    Shown s;
    const int count = TRibbonDemoForm::LookCount();
    std::vector<QImage> first;
    for (int look = 0; look < count; ++look) {
        s.form.SetLook(look);
        first.push_back(Painted(s.form));
    }
    for (int look = 0; look < count; ++look) {
        SCOPED_TRACE(TRibbonDemoForm::LookName(look));
        for (int between = 0; between < count; ++between) {
            if (between == look || !before.count(TRibbonDemoForm::LookName(between)))
                continue;
            SCOPED_TRACE("after " + TRibbonDemoForm::LookName(between));
            s.form.SetLook(between);
            s.form.SetLook(look);
            QPoint at;
            EXPECT_EQ(Differing(first[static_cast<size_t>(look)], Painted(s.form), at), 0)
                << "first at " << at.x() << "," << at.y();
        }
    }
}

namespace {

// The contrast ratio of two colours, from their relative luminance (1 to 21).
double Contrast(QRgb A, QRgb B)
{
    const auto lum = [](QRgb c) {
        const auto lin = [](int v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * lin(qRed(c)) + 0.7152 * lin(qGreen(c)) + 0.0722 * lin(qBlue(c));
    };
    const double a = lum(A), b = lum(B);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// How well the text or glyph inside Area stands out: the strongest contrast between one of its
// pixels and its most common colour, what is behind the text.
double Readability(const QImage& Shot, const QRect& Area)
{
    std::map<QRgb, int> counts;
    for (int y = Area.top(); y <= Area.bottom(); ++y)
        for (int x = Area.left(); x <= Area.right(); ++x)
            ++counts[Shot.pixel(x, y)];
    const QRgb back = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
        return a.second < b.second;
    })->first;
    double best = 1;
    for (const auto& [rgb, n] : counts)
        best = std::max(best, Contrast(rgb, back));
    return best;
}

// A ribbon button's caption, right of its 16-pixel picture, or a caption-band button's glyph.
QRect CaptionArea(TRibbonDemoForm& F, plat::TControl* Button, bool AfterPicture)
{
    const QWidget* w = Button->Widget();
    const QRect r(w->mapTo(F.Widget(), QPoint(0, 0)), w->size());
    return AfterPicture ? r.adjusted(24, 3, -3, -3) : r.adjusted(3, 3, -3, -3);
}

// The small buttons' captions, and the caption band's minimize, maximize and close glyphs where
// they show and Glyphs asks for them.
void ExpectReadableCaptions(TRibbonDemoForm& F, bool Glyphs)
{
    plat::ProcessMessages();
    const QImage shot = F.Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (const char* caption : { "Cut", "Copy", "Bold", "Italic", "Underline", "Align Left", "Replace" }) {
        TDizGlowButton* b = F.RibbonButton(caption);
        ASSERT_NE(b, nullptr) << caption;
        EXPECT_GE(Readability(shot, CaptionArea(F, b, true)), 4.5) << caption;
    }
    const TZuzAdirAdoPager* pager = F.Pager();
    for (auto [name, b] : { std::pair { "minimize", pager->CaptionMinButton() },
             { "maximize", pager->CaptionMaxButton() }, { "close", pager->CaptionCloseButton() } }) {
        if (Glyphs && b && b->Widget()->isVisible()) {
            EXPECT_GE(Readability(shot, CaptionArea(F, b, false)), 4.5) << name;
        }
    }
}

} // namespace

// The caption band's minimize, maximize and close glyphs are graphics: each stands out from its
// own background by 3:1 at least, in every look, the two colour tones included, whichever look
// came before (a dark one here).
TEST(RibbonDemo, CaptionBandGlyphsStandOutInEveryLook)
{
    TRibbonSettingsGuard settings; // the looks are process-wide
    Shown s;
    s.form.SetBounds(0, 0, 1000, 620);
    const TZuzAdirAdoPager* pager = s.form.Pager();
    const int darkTones = TRibbonDemoForm::LookCount() - 1;
    for (int look = 0; look < TRibbonDemoForm::LookCount(); ++look) {
        SCOPED_TRACE(TRibbonDemoForm::LookName(look));
        s.form.SetLook(darkTones);
        s.form.SetLook(look);
        plat::ProcessMessages();
        const QImage shot = s.form.Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int shown = 0;
        for (auto [name, b] : { std::pair { "minimize", pager->CaptionMinButton() },
                 { "maximize", pager->CaptionMaxButton() }, { "close", pager->CaptionCloseButton() } }) {
            if (!b || !b->Widget()->isVisible())
                continue;
            ++shown;
            EXPECT_GE(Readability(shot, CaptionArea(s.form, b, false)), 3.0) << name;
        }
        EXPECT_EQ(shown, 3);
    }
}

// Under a dark palette a light look keeps dark captions: at the start, though an earlier ribbon
// form of the program was left in the dark colour tones, and after the dark tones in the same form.
TEST(RibbonDemo, ALightLookKeepsReadableCaptionsUnderADarkPalette)
{
    TRibbonSettingsGuard settings; // the looks are process-wide
    const contrast::ScopedPalette dark(contrast::DarkPalette());
    const int darkTones = TRibbonDemoForm::LookCount() - 1;
    {
        Shown earlier;
        earlier.form.SetLook(darkTones);
        plat::ProcessMessages();
    }
    {
        Shown s;
        s.form.SetBounds(0, 0, 1000, 620);
        {
            SCOPED_TRACE("start look");
            ExpectReadableCaptions(s.form, false);
        }
        // Office 2007 Luna draws its caption-band glyphs in its own pale blue; in Office 2016 White the
        // form draws them on its frame.
        const std::map<std::string, bool> looks { { "Office 2007 Luna", false },
            { "Office 2010 Silver", true }, { "Office 2013 White", true }, { "Office 2016 White", false } };
        for (int look = 0; look < TRibbonDemoForm::LookCount(); ++look) {
            const auto it = looks.find(TRibbonDemoForm::LookName(look));
            if (it == looks.end())
                continue;
            SCOPED_TRACE(it->first + " after the dark tones");
            s.form.SetLook(darkTones);
            plat::ProcessMessages();
            s.form.SetLook(look);
            ExpectReadableCaptions(s.form, it->second);
        }
    }
}

// The application menu opened from its key tip: Escape in it goes back one level, to the tabs'
// key tips; a command chosen in it ends the mode.
TEST(RibbonDemo, TheApplicationMenusEscapeGoesBackToTheTabsKeyTips)
{
    for (const bool escape : { true, false }) {
        SCOPED_TRACE(escape ? "Escape" : "a command");
        Shown s;
        TRibbonDemoForm& f = s.form;
        QWidget* window = f.Widget();
        window->activateWindow();
        ASSERT_TRUE(testenv::waitUntil([&] { return window->isActiveWindow(); }));
        f.Pager()->SetFocus();
        f.Pager()->ShowShortCutHint();
        ASSERT_TRUE(f.Pager()->TabShortCutHintShowing());
        bool modeWhileOpen = true;
        toolbartest::Later(toolbartest::PopupOpen, [&] {
            modeWhileOpen = f.Pager()->TabShortCutHintShowing();
            if (QWidget* popup = QApplication::activePopupWidget()) {
                if (!escape)
                    QTest::keyClick(popup, Qt::Key_Down); // New
                QTest::keyClick(popup, escape ? Qt::Key_Escape : Qt::Key_Return);
            }
        });
        QTest::keyClick(window->windowHandle(), Qt::Key_F);
        EXPECT_TRUE(testenv::waitUntil([] { return QApplication::activePopupWidget() == nullptr; }));
        EXPECT_FALSE(modeWhileOpen) << "the tabs' key tips leave while the menu is open";
        EXPECT_EQ(f.Pager()->TabShortCutHintShowing(), escape);
    }
}

// Every group has a key tip that opens it once it is compact: one of its own on its page, and
// no button's tip on the page starts the same way.
TEST(RibbonDemo, EveryCompactGroupHasAKeyTipOfItsOwnOnItsPage)
{
    Shown s;
    TZuzAdirAdoPager* pager = s.form.Pager();
    for (int p = 0; p < pager->DizPageCount(); ++p) {
        TDizPage* page = pager->GetDizPages(p);
        SCOPED_TRACE(page->Caption());
        std::set<std::string> tips;
        for (int i = 0; i < page->ZuzAdirAdoCount(); ++i) {
            TDizCustomToolBar* bar = page->ZuzAdirAdos(i);
            const std::string tip = TToolBarCompactMode::Of(*bar).CompactShortCutHint();
            EXPECT_FALSE(tip.empty()) << bar->Name();
            EXPECT_TRUE(tips.insert(tip).second) << tip << " twice";
            for (int c = 0; c < bar->ToolBarControlCount(); ++c) {
                // A compact group's own button carries the group's tip (in a narrow window).
                if (auto* b = dynamic_cast<TDizGlowButton*>(bar->ToolBarControls(c));
                    b && !b->ShortCutHint.empty() && b != TToolBarCompactMode::Of(*bar).CompactButton()) {
                    EXPECT_NE(b->ShortCutHint[0], 'Z') << b->Caption();
                }
            }
        }
    }
}
