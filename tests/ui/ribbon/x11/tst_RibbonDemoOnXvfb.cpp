// The library's demo as its user drives it, under a real window manager: keys typed and the
// pointer moved at X level through xdotool; what the user sees read back from the X server (window
// places and sizes, the screen's pixels) and from the log panel that lists every fired command.
#include "DemoOnX.h"

#include "GallerySheet.h"

#include "ui/controls/DizOfficeStatusBar.h"
#include "ui/ribbon/form/PagerFormSide.h"
#include "ui/ribbon/pager/MinimizedRibbonWindow.h"
#include "ui/ribbon/quickaccess/QuickAccessToolBar.h"

#include "platform/forms/Menus.h"

#include <QPainter>

using namespace demox;

// Alt shows the tips of the tabs, the application button, the quick access toolbar and the floating
// Tools toolbar's option button; a tab's letter shows its groups' tips, their option indicators'
// among them. Each tip is a small box apart from the others.
TEST(RibbonDemoOnXvfb, AltShowsTheFirstLevelOfKeyTipsAndATabsLetterItsGroups)
{
    if (!testenv::RunUnderXvfb("1600x900x24"))
        return;
    OnX x;
    ASSERT_TRUE(x.Ready());
    ASSERT_TRUE(x.XKey("Alt_L", [&] { return x.ShownTipTexts().size() == 10; })) << Joined(x.ShownTipTexts());
    EXPECT_EQ(x.ShownTipTexts(), (Texts { "1", "2", "3", "4", "F", "H", "N", "TT", "W", "Y" }));
    x.ExpectTipsSmallAndApart();
    x.ExpectTabTipsUnderTheirTabs();
    ASSERT_TRUE(x.XKey("h", [&] { return x.ShownTipTexts().size() == 18; })) << Joined(x.ShownTipTexts());
    EXPECT_EQ(x.ShownTipTexts(),
        (Texts { "1", "2", "3", "AC", "AL", "C", "FC", "FD", "FE", "FN", "FO", "I", "PG", "R", "SA", "U", "V",
            "X" }));
    x.ExpectTipsSmallAndApart();
}

TEST(RibbonDemoOnXvfb, EscapeGoesBackALevelOfKeyTipsThenLeaves)
{
    if (!testenv::RunUnderXvfb("1600x900x24"))
        return;
    OnX x;
    ASSERT_TRUE(x.Ready());
    ASSERT_TRUE(x.XKey("Alt_L", [&] { return x.ShownTipTexts().size() == 10; }));
    ASSERT_TRUE(x.XKey("h", [&] { return x.ShownTipTexts().size() == 18; }));
    ASSERT_TRUE(x.XKey("Escape", [&] { return x.ShownTipTexts().size() == 10; }))
        << Joined(x.ShownTipTexts());
    ASSERT_TRUE(x.XKey("Escape", [&] { return x.ShownTipTexts().empty(); })) << Joined(x.ShownTipTexts());
    EXPECT_TRUE(x.form.FiredCommands().empty());
}

TEST(RibbonDemoOnXvfb, ACommandsKeyTipLettersFireIt)
{
    if (!testenv::RunUnderXvfb("1600x900x24"))
        return;
    OnX x;
    ASSERT_TRUE(x.Ready());
    ASSERT_TRUE(x.XKey("Alt_L", [&] { return x.ShownTipTexts().size() == 10; }));
    ASSERT_TRUE(x.XKey("h", [&] { return x.ShownTipTexts().size() == 18; }));
    // Two letters for Align Left: the first leaves the tips it starts.
    ASSERT_TRUE(x.XKey("a", [&] {
        return x.ShownTipTexts() == Texts { "AC", "AL" };
    })) << Joined(x.ShownTipTexts());
    ASSERT_TRUE(x.XKey("l", [&] { return !x.form.FiredCommands().empty(); }));
    EXPECT_EQ(x.form.FiredCommands(), (Texts { "Align Left" }));
    EXPECT_TRUE(testenv::waitUntil([&] { return x.ShownTipTexts().empty(); }, 20s));
}

TEST(RibbonDemoOnXvfb, AQuickAccessCommandFiresByItsNumber)
{
    if (!testenv::RunUnderXvfb("1600x900x24"))
        return;
    OnX x;
    ASSERT_TRUE(x.Ready());
    ASSERT_TRUE(x.XKey("Alt_L", [&] { return x.ShownTipTexts().size() == 10; }));
    ASSERT_TRUE(x.XKey("4", [&] { return !x.form.FiredCommands().empty(); }));
    EXPECT_EQ(x.form.FiredCommands(), (Texts { "Quick Print" }));
    EXPECT_TRUE(testenv::waitUntil([&] { return x.ShownTipTexts().empty(); }, 20s));
    EXPECT_EQ(plat::FocusedControl(), x.form.LogPanel()) << "the focus goes back";
}

// One script: the menus' own loops run inside it.
TEST(RibbonDemoOnXvfb, TheMenuBarFromTheKeyboard)
{
    if (!testenv::RunUnderXvfb("1600x900x24"))
        return;
    OnX x;
    ASSERT_TRUE(x.Ready());
    const auto fired = [&](size_t n) { return [&x, n] { return x.form.FiredCommands().size() == n; }; };
    const auto open = [&](bool shown) { return [&x, shown] { return x.MenuOpen() == shown; }; };
    const auto items = [&](size_t n) { return [&x, n] { return x.OpenMenuCaptions().size() == n; }; };
    const auto inLoop = [&](bool in) {
        return [&x, in] { return x.form.ToolBar("MenuBar")->MenuBar().InMenuLoop() == in; };
    };
    x.Script({
        // A menu's mnemonic with Alt opens it; an item's mnemonic runs it.
        Key("alt+e"),
        Until(open(true), "Edit open"),
        Key("t"),
        Until(fired(1), "Cut fired"),
        Until(open(false), "Edit closed"),
        // Arrows go from menu to menu and down the items, Enter runs the item.
        Key("alt+f"),
        Until(items(6), "File open"),
        Key("Right"),
        Until(items(9), "Edit open"),
        Key("Left"),
        Until(items(6), "File open again"),
        Key("Down"),
        Key("Return"),
        Until(fired(2), "a File item fired"),
        Until(open(false), "File closed"),
        // Escape closes a menu without a command; the menu bar keeps the keyboard, Help hot,
        // until a second Escape.
        Key("alt+h"),
        Until(items(2), "Help open"),
        Key("Escape"),
        Until(open(false), "Help closed"),
        Until(inLoop(true), "the menu bar still in its loop"),
        Key("Escape"),
        Until(inLoop(false), "the menu bar's loop ended"),
    });
    EXPECT_EQ(x.form.FiredCommands(), (Texts { "Cut", "Open..." }));
    EXPECT_TRUE(testenv::staysQuiet([&] { return x.form.FiredCommands().size() == 2; }));
}

namespace {

struct MenuBarPlace {
    const char* name;
    TDockAlign side;
    bool floating;
};

void PrintTo(const MenuBarPlace& Place, std::ostream* Out)
{
    *Out << Place.name;
}

} // namespace

class MenuBarKeysOnX : public testing::TestWithParam<MenuBarPlace> { };

// Wherever the user put the menu bar, docked on any side or floating over the form, Alt and a
// menu's letter open that menu from the form: Down and Enter run an item, Escape closes a menu and
// then leaves the menu bar.
TEST_P(MenuBarKeysOnX, AltAndAMenusLetterOpenIt)
{
    if (!testenv::RunUnderXvfb("1600x900x24"))
        return;
    OnX x;
    ASSERT_TRUE(x.Ready());
    const MenuBarPlace place = GetParam();
    TDizDockPanel* panel = x.form.DockPanel(place.side);
    if (place.floating)
        x.DragToolBarTo("MenuBar", x.LogCentre());
    else if (place.side != TDockAlign::daTop)
        x.DragToolBar("MenuBar", panel);
    const std::string where = place.floating ? "floating" : panel->Name();
    ASSERT_TRUE(testenv::waitUntil([&] { return x.PlaceOf("MenuBar") == where; }, 20s))
        << x.PlaceOf("MenuBar");
    // The keyboard in the form again: a drag may leave the activation with the floating window.
    x.form.LogPanel()->SetFocus();
    ASSERT_TRUE(testenv::waitUntil(
        [&] { return x.form.Active() && plat::FocusedControl() == x.form.LogPanel(); }, 20s));
    const auto fired = [&](size_t n) { return [&x, n] { return x.form.FiredCommands().size() == n; }; };
    const auto open = [&](bool shown) { return [&x, shown] { return x.MenuOpen() == shown; }; };
    const auto first = [&](const std::string& Caption) {
        return [&x, Caption] {
            const Texts captions = x.OpenMenuCaptions();
            return !captions.empty() && captions.front() == Caption;
        };
    };
    const auto inLoop = [&](bool in) {
        return [&x, in] { return x.form.ToolBar("MenuBar")->MenuBar().InMenuLoop() == in; };
    };
    x.Script({
        Key("alt+f"),
        Until(first("&New"), "File open"),
        Key("Down"),
        Key("Return"),
        Until(fired(1), "a File item fired"),
        Until(open(false), "File closed"),
        Key("alt+v"),
        Until(first("&Look"), "View open"),
        Key("Escape"),
        Until(open(false), "View closed"),
        Until(inLoop(true), "the menu bar still in its loop"),
        Key("Escape"),
        Until(inLoop(false), "the menu bar's loop ended"),
    });
    EXPECT_EQ(x.form.FiredCommands(), (Texts { "Open..." }));
}

INSTANTIATE_TEST_SUITE_P(Demo, MenuBarKeysOnX,
    testing::Values(MenuBarPlace { "Top", TDockAlign::daTop, false },
        MenuBarPlace { "Left", TDockAlign::daLeft, false },
        MenuBarPlace { "Right", TDockAlign::daRight, false },
        MenuBarPlace { "Bottom", TDockAlign::daBottom, false },
        MenuBarPlace { "Floating", TDockAlign::daTop, true }),
    [](const testing::TestParamInfo<MenuBarPlace>& Info) { return std::string(Info.param.name); });

TEST(RibbonDemoOnXvfb, AWidthSweepLeavesNothingOverlappingAndNoBlankButton)
{
    if (!testenv::RunUnderXvfb("1600x900x24"))
        return;
    OnX x;
    ASSERT_TRUE(x.Ready());
    gallery::Items shots;
    const Layout first = x.ResizeTo(x.form.Width());
    const Layout wide = x.ResizeTo(1400);
    for (int width = 1400; width >= 300; width -= 20) {
        SCOPED_TRACE(width);
        const Layout layout = x.ResizeTo(width);
        x.ExpectNothingOverlaps(layout);
        x.ExpectNoBlankButton(layout);
        if (width == 1400 || width == 1000 || width == 700 || width == 500 || width == 300)
            shots.emplace_back(QString::number(width) + " px", x.Screen());
    }
    // Back to the start: the same layout as before the sweep.
    const Layout back = x.ResizeTo(1400);
    EXPECT_EQ(back.groups, wide.groups);
    EXPECT_EQ(back.buttons, wide.buttons);
    // The width it was first shown at: as first shown.
    const Layout again = x.ResizeTo(first.width);
    EXPECT_EQ(again.groups, first.groups);
    EXPECT_EQ(again.buttons, first.buttons);
    gallery::SaveSheet(shots, "ribbon_demo_width_sweep");
}

TEST(RibbonDemoOnXvfb, CtrlF1CollapsesTheRibbonAndATabOpensTheFloatingRibbon)
{
    if (!testenv::RunUnderXvfb("1600x900x24"))
        return;
    OnX x;
    ASSERT_TRUE(x.Ready());
    const int expanded = x.form.Pager()->Height();
    ASSERT_TRUE(x.XKey("ctrl+F1", [&] { return !x.form.Pager()->Expanded(); }));
    EXPECT_TRUE(testenv::waitUntil([&] { return x.form.Pager()->Height() < expanded - 50; }, 20s));
    TPagerFormSide& side = FormSideOf(*x.form.Pager());
    x.ClickTab("Insert");
    ASSERT_TRUE(testenv::waitUntil([&] { return side.IsFloatingRibbonShowing(); }, 20s));
    const testenv::XGeometry floating = x.XGeometryOf(side.MinimizedRibbonWindow());
    EXPECT_GT(floating.height, 60);
    EXPECT_GT(floating.width, 300);
    // A command on the floating ribbon fires and closes it.
    x.ClickButton("Chart", side.MinimizedRibbonWindow());
    EXPECT_TRUE(testenv::waitUntil([&] { return x.form.FiredCommands() == Texts { "Chart" }; }, 20s))
        << Joined(x.form.FiredCommands());
    EXPECT_TRUE(testenv::waitUntil([&] { return !side.IsFloatingRibbonShowing(); }, 20s));
    // Open again, a click elsewhere on the form closes it and fires nothing.
    x.ClickTab("Insert");
    ASSERT_TRUE(testenv::waitUntil([&] { return side.IsFloatingRibbonShowing(); }, 20s));
    x.Click(x.LogCentre());
    EXPECT_TRUE(testenv::waitUntil([&] { return !side.IsFloatingRibbonShowing(); }, 20s));
    EXPECT_EQ(x.form.FiredCommands(), Texts { "Chart" });
    ASSERT_TRUE(x.XKey("ctrl+F1", [&] { return x.form.Pager()->Expanded(); }));
    EXPECT_TRUE(testenv::waitUntil([&] { return x.form.Pager()->Height() == expanded; }, 20s));
}

TEST(RibbonDemoOnXvfb, ARestartShowsTheLayoutTheUserLeft)
{
    if (!testenv::RunUnderXvfb("1600x900x24"))
        return;
    testenv::TempDir dir;
    Places left;
    testenv::XGeometry tools;
    {
        OnX x(dir.path());
        ASSERT_TRUE(x.Ready());
        x.DragToolBar("Formatting", x.form.DockPanel(TDockAlign::daLeft));
        ASSERT_TRUE(testenv::waitUntil([&] { return x.PlaceOf("Formatting") == "LeftDock"; }, 20s))
            << x.PlaceOf("Formatting");
        ASSERT_TRUE(x.XKey("ctrl+F1", [&] { return !x.form.Pager()->Expanded(); }));
        left = x.AllPlaces();
        tools = x.XGeometryOf(x.FloatingWindowOf("Tools"));
        ASSERT_TRUE(x.XKey("alt+F4", [&] { return !x.form.Visible(); }));
    }
    OnX again(dir.path());
    ASSERT_TRUE(again.Ready());
    EXPECT_EQ(again.AllPlaces(), left);
    EXPECT_FALSE(again.form.Pager()->Expanded());
    const testenv::XGeometry toolsAgain = again.XGeometryOf(again.FloatingWindowOf("Tools"));
    EXPECT_EQ(toolsAgain.width, tools.width);
    EXPECT_EQ(toolsAgain.height, tools.height);
    EXPECT_NEAR(toolsAgain.x, tools.x, 12) << "where the user left it, give or take the frame";
    EXPECT_NEAR(toolsAgain.y, tools.y, 40);
}

TEST(RibbonDemoOnXvfb, AToolbarDraggedToAnotherPanelAndBack)
{
    if (!testenv::RunUnderXvfb("1600x900x24"))
        return;
    OnX x;
    ASSERT_TRUE(x.Ready());
    x.DragToolBar("Formatting", x.form.DockPanel(TDockAlign::daLeft));
    EXPECT_TRUE(testenv::waitUntil([&] { return x.PlaceOf("Formatting") == "LeftDock"; }, 20s))
        << x.PlaceOf("Formatting");
    EXPECT_GT(x.form.ToolBar("Formatting")->Height(), x.form.ToolBar("Formatting")->Width()) << "upright";
    x.DragToolBar("Formatting", x.form.DockPanel(TDockAlign::daTop));
    EXPECT_TRUE(testenv::waitUntil([&] { return x.PlaceOf("Formatting") == "TopDock"; }, 20s))
        << x.PlaceOf("Formatting");
    EXPECT_GT(x.form.ToolBar("Formatting")->Width(), x.form.ToolBar("Formatting")->Height());
}

TEST(RibbonDemoOnXvfb, AToolbarFloatsAndDocksBack)
{
    if (!testenv::RunUnderXvfb("1600x900x24"))
        return;
    OnX x;
    ASSERT_TRUE(x.Ready());
    x.DragToolBarTo("Find", x.LogCentre());
    ASSERT_TRUE(testenv::waitUntil([&] { return x.PlaceOf("Find") == "floating"; }, 20s))
        << x.PlaceOf("Find");
    const testenv::XGeometry floating = x.XGeometryOf(x.FloatingWindowOf("Find"));
    const QPoint centre = x.LogCentre();
    EXPECT_LT(std::abs(floating.x - centre.x()), 200) << testenv::ToString(floating);
    EXPECT_LT(std::abs(floating.y - centre.y()), 200) << testenv::ToString(floating);
    x.DragFloatingToolBar("Find", x.form.DockPanel(TDockAlign::daBottom));
    EXPECT_TRUE(testenv::waitUntil([&] { return x.PlaceOf("Find") == "BottomDock"; }, 20s))
        << x.PlaceOf("Find");
}

namespace {

// The form's window as the screen shows it once its painting has settled, with the log panel (it
// lists the look chosen), the status bar (its clock), the caption band's minimize, maximize and
// close buttons (their colours keep a trace of the look before) and the form's title between the
// quick access toolbar and those buttons (drawn up to 2 pixels apart under X) painted over.
QImage SettledScreen(OnX& X)
{
    QImage shot;
    const auto grab = [&] {
        plat::ProcessMessages();
        QWidget* top = X.form.Widget();
        const QPoint at = top->mapToGlobal(QPoint(0, 0));
        QImage image = QGuiApplication::primaryScreen()
                           ->grabWindow(0, at.x(), at.y(), top->width(), top->height())
                           .toImage()
                           .convertToFormat(QImage::Format_RGB32);
        QPainter p(&image);
        for (plat::TControl* c : { static_cast<plat::TControl*>(X.form.LogPanel()),
                 static_cast<plat::TControl*>(X.form.StatusBar()) })
            p.fillRect(QRect(c->Widget()->mapTo(top, QPoint(0, 0)), c->Widget()->size()), Qt::magenta);
        const TDizQuickAccessToolBar* bar = X.form.QuickAccess();
        const int titleLeft = bar->Left() + bar->Width() + 1;
        p.fillRect(titleLeft, 0, image.width() - titleLeft, 26, Qt::magenta);
        return image;
    };
    EXPECT_TRUE(testenv::waitUntil(
        [&] {
            const QImage before = grab();
            shot = grab();
            return before == shot;
        },
        20s));
    return shot;
}

// The caption row and the tab row laid out for the look the form has: the quick access toolbar
// where the pager places it, the first tab where the tab row starts.
void ExpectLaidOutForItsLook(TRibbonDemoForm& F)
{
    TZuzAdirAdoPager* pager = F.Pager();
    EXPECT_EQ(F.QuickAccess()->Left(), pager->GetQuickAccessToolBarRect().Left);
    EXPECT_EQ(pager->GetDizPages(0)->TabLeft(), pager->GetTabsRect().Left);
}

} // namespace

// A look kept from the last run is painted at start as the user sees it after choosing the same
// look from the look switcher: the caption row's window icon and quick access toolbar, the tabs,
// the groups' large buttons and the dock rows in the same places, those of the look.
TEST(RibbonDemoOnXvfb, ASavedLookShowsAsTheSameLookChosenFromTheSwitcher)
{
    if (!testenv::RunUnderXvfb("1600x900x24"))
        return;
    for (const std::string name : { "Office 2010 Blue", "Terminal", "Windows 7", "Office 2007 Luna" }) {
        SCOPED_TRACE(name);
        int look = 0;
        while (look < TRibbonDemoForm::LookCount() && TRibbonDemoForm::LookName(look) != name)
            ++look;
        ASSERT_LT(look, TRibbonDemoForm::LookCount());
        testenv::TempDir saved, fresh;
        {
            OnX x(saved.path());
            ASSERT_TRUE(x.Ready());
            x.form.SetLook(look);
            ASSERT_TRUE(x.XKey("alt+F4", [&] { return !x.form.Visible(); }));
        }
        QImage atStart;
        {
            SCOPED_TRACE("kept from the last run");
            OnX x(saved.path());
            ASSERT_TRUE(x.Ready());
            ASSERT_EQ(x.form.Look(), look);
            atStart = SettledScreen(x);
            ExpectLaidOutForItsLook(x.form);
        }
        SCOPED_TRACE("chosen from the switcher");
        OnX x(fresh.path());
        ASSERT_TRUE(x.Ready());
        TDizGlowButton* switcher = x.form.RibbonButton("Look");
        ASSERT_TRUE(switcher && switcher->DropDownMenu());
        switcher->DropDownMenu()->Items()->Items(look)->Click();
        ASSERT_EQ(x.form.FiredCommands(), Texts { name });
        const QImage chosen = SettledScreen(x);
        ExpectLaidOutForItsLook(x.form);
        ASSERT_EQ(atStart.size(), chosen.size());
        int differing = 0;
        QPoint first;
        for (int y = 0; y < chosen.height(); ++y)
            for (int px = 0; px < chosen.width(); ++px)
                if (atStart.pixel(px, y) != chosen.pixel(px, y) && differing++ == 0)
                    first = QPoint(px, y);
        EXPECT_EQ(differing, 0) << "first at " << first.x() << "," << first.y();
    }
}

// Where the button is released decides, whatever the pointer did before: a quick hand jumps the
// pointer 300 px and more at a time and lets go with no motion seen inside the target.
enum class DropAt { LeftPanel, TopPanel, BottomPanel, Log };

struct DragLeg {
    DropAt at;
    const char* place; // where the toolbar is after the release
};

struct DragCase {
    const char* name;
    const char* toolbar;
    bool fast;
    std::vector<DragLeg> legs;
};

class DemoDrag : public ::testing::TestWithParam<DragCase> { };

TEST_P(DemoDrag, TheToolbarLandsWhereTheButtonIsReleased)
{
    if (!testenv::RunUnderXvfb("1600x900x24"))
        return;
    const DragCase& c = GetParam();
    OnX x;
    ASSERT_TRUE(x.Ready());
    for (const DragLeg& leg : c.legs) {
        SCOPED_TRACE(leg.place);
        QPoint target;
        switch (leg.at) {
        case DropAt::LeftPanel:
            target = x.DropPoint(x.form.DockPanel(TDockAlign::daLeft));
            break;
        case DropAt::TopPanel:
            target = x.DropPoint(x.form.DockPanel(TDockAlign::daTop));
            break;
        case DropAt::BottomPanel:
            target = x.DropPoint(x.form.DockPanel(TDockAlign::daBottom));
            break;
        case DropAt::Log:
            target = x.LogCentre();
            break;
        }
        const QPoint start = x.DragStartOf(c.toolbar);
        if (c.fast)
            x.FastDragFrom(start, target, x.LogCentre());
        else
            x.DragFrom(start, target, [] { return true; });
        ASSERT_TRUE(testenv::waitUntil([&] { return x.PlaceOf(c.toolbar) == leg.place; }, 20s))
            << x.PlaceOf(c.toolbar) << ", released at " << target.x() << "," << target.y();
        if (std::string(leg.place) == "floating") {
            // The grabbed caption under the released pointer.
            const QRect window = OnX::Box(x.XGeometryOf(x.FloatingWindowOf(c.toolbar)));
            EXPECT_TRUE(window.adjusted(-12, -12, 12, 12).contains(target))
                << testenv::ToString(x.XGeometryOf(x.FloatingWindowOf(c.toolbar))) << ", released at "
                << target.x() << "," << target.y();
        } else {
            TZuzAdirAdo* bar = x.form.ToolBar(c.toolbar);
            EXPECT_TRUE(bar->Visible());
            EXPECT_EQ(bar->FloatingState().FFloatingWindow, nullptr) << "no floating window left behind";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, DemoDrag,
    ::testing::Values(
        DragCase { "slowFloatingToTheLeftPanel", "Tools", false, { { DropAt::LeftPanel, "LeftDock" } } },
        DragCase { "fastFloatingToTheLeftPanel", "Tools", true, { { DropAt::LeftPanel, "LeftDock" } } },
        DragCase { "fastOutOfItsPanelAndBack", "Find", true,
            { { DropAt::Log, "floating" }, { DropAt::BottomPanel, "BottomDock" } } },
        DragCase { "fastFromPanelToPanel", "Formatting", true,
            { { DropAt::LeftPanel, "LeftDock" }, { DropAt::TopPanel, "TopDock" } } }),
    [](const auto& i) { return std::string(i.param.name); });

namespace {

// The button as it paints, without the pointer's hover.
QImage FaceOf(plat::TControl* B)
{
    return B->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

// A hot face is the pointer's: once the pointer is elsewhere the button paints as it did before it
// came, after a choice from its drop-down menu (the menu held the pointer) and after a press
// dragged off it and released elsewhere (the button held the pointer). A ribbon button that took
// the focus on the press kept a focus frame that read as a hover that never ended.
TEST(RibbonDemoOnXvfb, AHotFaceEndsWhenThePointerIsElsewhere)
{
    if (!testenv::RunUnderXvfb("1280x900x24"))
        return;
    OnX x;
    ASSERT_TRUE(x.Ready());
    const QPoint away = x.LogCentre();
    ASSERT_TRUE(x.Script({ MoveTo(away), Arrived(away) }));
    struct Row {
        const char* name;
        plat::TControl* button;
        bool menu;
    };
    TZuzAdirAdo* standard = x.form.ToolBar("Standard");
    plat::TControl* toolButton = nullptr;
    for (int i = 0; i < standard->ControlCount() && !toolButton; ++i)
        if (dynamic_cast<TDizCustomToolBarButton*>(standard->Controls(i)) && standard->Controls(i)->Showing())
            toolButton = standard->Controls(i);
    ASSERT_NE(toolButton, nullptr);
    const Row rows[] = { { "Effects, a choice from its menu", x.form.RibbonButton("Effects"), true },
        { "Bold, a press dragged off", x.form.RibbonButton("Bold"), false },
        { "a toolbar button, a press dragged off", toolButton, false } };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(r.button && r.button->Showing());
        testenv::pumpFor(std::chrono::milliseconds(200));
        const QImage before = FaceOf(r.button);
        const QPoint on = r.menu
            ? r.button->Widget()->mapToGlobal(QPoint(r.button->Width() - 5, r.button->Height() / 2))
            : x.CentreOf(r.button);
        std::vector<Step> steps { MoveTo(on), Arrived(on) };
        if (r.menu) {
            steps.push_back({ {}, "click 1", "click on the arrow" });
            steps.push_back(Until([&x] { return x.MenuOpen(); }, "menu open"));
            steps.push_back(
                { [] {
                     auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                     if (!menu || menu->actions().isEmpty())
                         return false;
                     const QPoint p
                         = menu->mapToGlobal(menu->actionGeometry(menu->actions().first()).center());
                     testenv::XdoTool("mousemove " + std::to_string(p.x()) + " " + std::to_string(p.y()));
                     return true;
                 },
                    {}, "pointer on the first item" });
            steps.push_back({ {}, "click 1", "choose it" });
            steps.push_back(Until([&x] { return !x.MenuOpen(); }, "menu closed"));
        } else {
            steps.push_back({ {}, "mousedown 1", "press" });
            steps.push_back(MoveTo(away));
            steps.push_back(Arrived(away));
            steps.push_back({ {}, "mouseup 1", "release" });
        }
        ASSERT_TRUE(x.Script(steps));
        const bool plain = testenv::waitUntil([&] { return FaceOf(r.button) == before; }, 10s);
        EXPECT_TRUE(plain) << "the face stays hot";
        if (auto* glow = dynamic_cast<TDizGlowButton*>(r.button)) {
            EXPECT_FALSE(glow->Hot());
        }
        if (auto* tool = dynamic_cast<TDizCustomToolBarButton*>(r.button)) {
            EXPECT_FALSE(tool->Hot());
        }
        ASSERT_TRUE(x.Script({ MoveTo(away), Arrived(away) }));
    }
}
