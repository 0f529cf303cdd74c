// Every drop-down menu of the library's demo opened with real X events, read back from the X
// screen: each item's caption area shows ink against the menu's ground, and no menu is one flat
// colour. Qt's offscreen platform paints the same menus, but only a screen grab shows what the
// user sees.
#include "DemoOnX.h"
#include "InkProbe.h"

#include "ui/menus_styles/CustomizeOption.h"
#include "ui/ribbon/demo/DemoAppButton.h"
#include "ui/ribbon/dropdown/ControlSelectorPanel.h"
#include "ui/ribbon/dropdown/ToolBarDropDown.h"
#include "ui/ribbon/dropdown/ZADPopupWindow.h"
#include "ui/ribbon/pager/CompactWindow.h"
#include "ui/ribbon/pager/MinimizedRibbonWindow.h"
#include "ui/ribbon/pager/ToolBarCompactMode.h"
#include "ui/ribbon/pager/ToolBarKeyTips.h"
#include "ui/ribbon/quickaccess/QuickAccessToolBar.h"
#include "ui/ribbon/quickaccess/VistaButton.h"
#include "ui/ribbon/toolbar/ToolBarButton.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QScreen>

#include <array>
#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>
#include <tuple>

using namespace demox;

namespace {

// What the X screen shows of one open menu window.
struct MenuSeen {
    std::string first; // its first item's caption, to name it
    std::map<std::string, int> captionInk; // per item: pixels far from the caption area's ground
    double groundShare = 1; // the share of the window's commonest colour
};

// The open menu windows, each grabbed from the X screen at its place.
std::vector<MenuSeen> SeenMenus()
{
    std::vector<MenuSeen> out;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* menu = qobject_cast<QMenu*>(w);
        if (!menu || !menu->isVisible() || menu->actions().isEmpty())
            continue;
        const QRect g = menu->geometry();
        const QImage shot
            = QGuiApplication::primaryScreen()->grabWindow(0, g.x(), g.y(), g.width(), g.height()).toImage();
        MenuSeen seen;
        for (QAction* a : menu->actions()) {
            if (!a->isVisible() || a->isSeparator())
                continue;
            QRect r = menu->actionGeometry(a);
            if (seen.first.empty())
                seen.first = a->text().toStdString();
            // The caption: right of the picture column, which is as wide as the row is high.
            r.setLeft(r.left() + r.height() + 4);
            seen.captionInk[a->text().toStdString()] = inkprobe::InkIn(shot, r, 120);
        }
        const std::map<QRgb, int> all = inkprobe::Colours(shot, shot.rect());
        seen.groundShare
            = shot.isNull() ? 1.0 : double(all.at(inkprobe::Commonest(all))) / (shot.width() * shot.height());
        out.push_back(seen);
    }
    return out;
}

bool Painted(const std::vector<MenuSeen>& Seen, size_t Menus)
{
    if (Seen.size() < Menus)
        return false;
    for (const MenuSeen& s : Seen) {
        if (s.groundShare > 0.97)
            return false;
        for (const auto& [caption, ink] : s.captionInk)
            if (ink < 8)
                return false;
    }
    return true;
}

void ExpectPainted(const std::string& Popup, const std::vector<MenuSeen>& Seen, size_t Menus)
{
    SCOPED_TRACE(Popup);
    EXPECT_GE(Seen.size(), Menus) << "menu windows seen";
    for (const MenuSeen& s : Seen) {
        EXPECT_LE(s.groundShare, 0.97) << "the menu of " << s.first << " is one flat colour";
        EXPECT_FALSE(s.captionInk.empty());
        for (const auto& [caption, ink] : s.captionInk)
            EXPECT_GE(ink, 8) << caption << " in the menu of " << s.first << " shows no caption";
    }
}

// The centre of a control on the screen, windowed or painted on its parent.
QPoint ScreenCentre(plat::TControl* C)
{
    if (C->Widget())
        return C->Widget()->mapToGlobal(QPoint(C->Width() / 2, C->Height() / 2));
    return C->Parent()->Widget()->mapToGlobal(QPoint(C->Left() + C->Width() / 2, C->Top() + C->Height() / 2));
}

// The drop-down arrow of a glow button: its right edge.
QPoint ArrowOf(TDizGlowButton* B)
{
    return B->Widget()->mapToGlobal(QPoint(B->Width() - 5, B->Height() / 2));
}

QPoint MenuBarButton(const OnX& X, const std::string& Caption)
{
    TZuzAdirAdo* bar = X.form.ToolBar("MenuBar");
    for (int i = 0; i < bar->ControlCount(); ++i)
        if (auto* b = dynamic_cast<TDizCustomToolBarButton*>(bar->Controls(i)); b && b->Caption() == Caption)
            return ScreenCentre(b);
    ADD_FAILURE() << "no menu bar button " << Caption;
    return {};
}

} // namespace

// Each drop-down opened by a click: the ribbon's drop-down buttons, the application button's menu,
// the quick access toolbar's customize menu and the menu bar's menus with a submenu.
TEST(DemoPopupsOnXvfb, EveryDropDownMenuPaintsItsItems)
{
    if (!testenv::RunUnderXvfb("1280x900x24"))
        return;
    OnX x;
    ASSERT_TRUE(x.Ready());
    const int look = x.form.Look();
    std::map<std::string, std::vector<MenuSeen>> seen;
    const auto painted = [&](const std::string& Popup, size_t Menus) {
        return Until(
            [&seen, Popup, Menus] {
                seen[Popup] = SeenMenus();
                return Painted(seen[Popup], Menus);
            },
            Popup + " painted");
    };
    const auto closed = Until([&x] { return !x.MenuOpen(); }, "menus closed");
    const auto click = [](QPoint P) {
        return std::vector<Step> { MoveTo(P), Arrived(P), { {}, "click 1", "click" } };
    };
    // Opens a menu with a click, waits for its paint and closes it with Escape; a menu that never
    // shows its items ends the test (each wait for one takes the script's whole time-out).
    const auto openAndClose
        = [&](const std::string& Popup, QPoint At, size_t Menus, std::vector<Step> Within = {}) {
              std::vector<Step> steps = click(At);
              steps.push_back(Until([&x] { return x.MenuOpen(); }, Popup + " open"));
              steps.insert(steps.end(), Within.begin(), Within.end());
              steps.push_back(painted(Popup, Menus));
              for (size_t i = 0; i < Menus; ++i)
                  steps.push_back(Key("Escape"));
              steps.push_back(closed);
              SCOPED_TRACE(Popup);
              if (x.Script(steps))
                  return true;
              ExpectPainted(Popup, seen[Popup], Menus); // which items show nothing
              return false;
          };

    const std::vector<std::pair<std::string, std::string>> ribbon { { "Home", "Effects" },
        { "Insert", "Table" }, { "View", "Look" } };
    for (const auto& [tab, button] : ribbon) {
        x.ClickTab(tab);
        ASSERT_TRUE(testenv::waitUntil([&] { return x.form.RibbonButton(button) != nullptr; }, 20s))
            << button;
        ASSERT_TRUE(testenv::waitUntil([&] { return x.form.RibbonButton(button)->Showing(); }, 20s))
            << button;
        ASSERT_TRUE(openAndClose(button, ArrowOf(x.form.RibbonButton(button)), 1));
    }
    ASSERT_TRUE(openAndClose("application menu", ScreenCentre(x.form.AppButton()), 1));
    ASSERT_TRUE(openAndClose("customize menu", ScreenCentre(x.form.QuickAccess()->CustomizeButton()), 1));
    for (const std::string menu : { "&File", "&Edit", "&Help" })
        ASSERT_TRUE(openAndClose(menu, MenuBarButton(x, menu), 1));
    // The pointer on the first item opens its submenu beside it.
    const Step hoverFirst {
        [] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || menu->actions().isEmpty())
                return false;
            const QPoint p = menu->mapToGlobal(menu->actionGeometry(menu->actions().first()).center());
            testenv::XdoTool("mousemove " + std::to_string(p.x()) + " " + std::to_string(p.y()));
            return true;
        },
        {}, "pointer on the first item"
    };
    ASSERT_TRUE(openAndClose("&View", MenuBarButton(x, "&View"), 2,
        { hoverFirst, Until([] { return SeenMenus().size() == 2; }, "Look submenu open") }));
    x.XKey("Escape", [] { return true; }); // the menu bar leaves its menu mode

    for (const auto& [popup, menus] : seen)
        ExpectPainted(popup, menus, popup == "&View" ? 2 : 1);
    EXPECT_EQ(seen.size(), 9u);
    EXPECT_EQ(x.form.Look(), look) << "no look chosen";
}

namespace {

// A window of this program the X server shows (mapped and viewable).
bool ShownOnX(QWidget* W)
{
    const std::string id = std::to_string(static_cast<unsigned long>(W->winId()));
    std::istringstream ids(testenv::XdoTool(
        "search --onlyvisible --pid " + std::to_string(QCoreApplication::applicationPid()) + " ."));
    for (std::string line; std::getline(ids, line);)
        if (line == id)
            return true;
    return false;
}

bool ShownOnX(plat::TControl* C)
{
    return ShownOnX(C->Widget());
}

// The pointer moved to a point read when the step runs.
Step PointerTo(std::function<QPoint()> At)
{
    return { [At] {
                const QPoint p = At();
                testenv::XdoTool("mousemove " + std::to_string(p.x()) + " " + std::to_string(p.y()));
                return true;
            },
        {}, "pointer moved" };
}

bool ShownPopup(plat::TControl* Window)
{
    return Window && Window->Visible() && ShownOnX(Window);
}

bool HiddenPopup(plat::TControl* Window)
{
    return !Window || (!Window->Visible() && !ShownOnX(Window));
}

// Count() at Want, and still there a quiet period later: a level that closes after the others
// (a lost activation's) shows there.
Step Held(std::function<int()> Count, int Want, const std::string& What)
{
    auto since = std::make_shared<std::optional<std::chrono::steady_clock::time_point>>();
    return Until(
        [Count, Want, since] {
            const auto now = std::chrono::steady_clock::now();
            if (Count() != Want) {
                since->reset();
                return false;
            }
            if (!*since)
                *since = now;
            return now - **since >= testenv::kQuietPeriod;
        },
        What);
}

// How often a window was activated.
class Activations : public QObject {
public:
    explicit Activations(QWidget* Window) { Window->installEventFilter(this); }
    int count = 0;
    bool eventFilter(QObject*, QEvent* Event) override
    {
        if (Event->type() == QEvent::WindowActivate)
            ++count;
        return false;
    }
};

enum class CloseBy {
    Escape,
    ClickOnLog,
    ClickOnArrow,
    SubmenuEscape,
    SubmenuClickOnLog,
    // Then opened again, each level closed handing the activation to the form as a window manager
    // may, after the level below took it.
    ThreeLevelsEscape,
    OptionsEscape
};

// Where the drop-down's toolbar stands: docked (Standard, its arrow the right handle) or floating
// (Tools, its arrow the option button beside the close box).
struct OptionCase {
    const char* name;
    const char* bar;
    CloseBy by;
};

void PrintTo(const OptionCase& Case, std::ostream* Out)
{
    *Out << Case.name;
}

// Where the toolbar's drop-down opens from, on the screen.
QPoint OptionArrow(TZuzAdirAdo* Bar)
{
    if (Bar->ToolBarState() == TToolBarState::tsFloating) {
        const plat::TRect r = Bar->GetCustomizeButtonRect();
        return Bar->Widget()->mapToGlobal(QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    }
    return Bar->Widget()->mapToGlobal(QPoint(Bar->Width() - 4, Bar->Height() / 2));
}

// The levels of a toolbar's option drop-down: the drop-down, its "Add or Remove Buttons" submenu
// (or the customize entry from Options) and the toolbar's own list from the submenu.
struct OptionLevels {
    TZuzAdirAdo* bar;
    CloseBy by;
    TControlSelectorPanel* Panel() const { return ToolBarDropDown(*bar).OptionWindowPanel(); }
    TOptionSelectorWindow* Window() const { return ToolBarDropDown(*bar).OptionWindow(); }
    TZADPopupWindow* Submenu() const { return Panel() ? Panel()->AddAndRemovePopup() : nullptr; }
    plat::TControl* Customize() const { return Panel() ? Panel()->CustomizeOptionWindow() : nullptr; }
    TZADPopupWindow* List() const { return Submenu() ? Submenu()->PopupPanel()->ItemPopup() : nullptr; }
    // The levels the X server shows, each only with the ones above it; -1 for a gap.
    int Shown() const
    {
        const bool options = by == CloseBy::OptionsEscape;
        const std::array<plat::TControl*, 3> levels { Window(), options ? Customize() : Submenu(),
            options ? nullptr : List() };
        size_t n = 0;
        while (n < levels.size() && ShownPopup(levels[n]))
            ++n;
        for (size_t i = n; i < levels.size(); ++i)
            if (!HiddenPopup(levels[i]))
                return -1;
        return int(n);
    }
};

// The centre of a painted item of Panel on the screen.
QPoint ItemCentre(OnX& X, plat::TControl* Panel, const plat::TRect& B)
{
    return X.OnScreen(Panel, QPoint((B.Left + B.Right) / 2, (B.Top + B.Bottom) / 2));
}

// With the drop-down shown, the pointer opens the levels below it the case asks for.
std::vector<Step> OpenLevelsBelow(OnX& X, OptionLevels L)
{
    std::vector<Step> steps;
    const CloseBy by = L.by;
    const bool threeLevels = by == CloseBy::ThreeLevelsEscape;
    if (by == CloseBy::SubmenuEscape || by == CloseBy::SubmenuClickOnLog || threeLevels) {
        // The pointer on "Add or Remove Buttons" opens its submenu beside it.
        steps.push_back(
            PointerTo([&X, L] { return ItemCentre(X, L.Panel(), L.Panel()->AddAndRemoveBtn().BRect); }));
        steps.push_back(Until([L] { return ShownPopup(L.Submenu()); }, "submenu shown"));
    }
    if (threeLevels) {
        // The pointer on the toolbar's item in the submenu opens the list of its buttons.
        steps.push_back(PointerTo([&X, L] {
            TZADPopupPanel* items = L.Submenu()->PopupPanel();
            return ItemCentre(X, items, items->Items()->Items(0)->BoundRect);
        }));
        steps.push_back(Until([L] { return L.Shown() == 3; }, "three levels shown"));
    }
    if (by == CloseBy::OptionsEscape) {
        // The pointer on "Options" opens the customize entry beside it.
        steps.push_back(
            PointerTo([&X, L] { return ItemCentre(X, L.Panel(), L.Panel()->OptionsBtn().BRect); }));
        steps.push_back(Until([L] { return L.Shown() == 2; }, "customize entry shown"));
    }
    return steps;
}

// Escape down to the drop-down alone, each press the deepest level alone, the others shown and
// settled before the next; with FormActivated the form takes the activation after each press (as
// a window manager may once the closed level's window unmaps).
std::vector<Step> EscapeToTheLast(OnX& X, OptionLevels L, int Levels, Activations* FormActivated)
{
    std::vector<Step> steps;
    for (int left = Levels - 1; left >= 1; --left) {
        steps.push_back(Key("Escape"));
        if (FormActivated) {
            auto before = std::make_shared<int>();
            steps.push_back(Until([L, left] { return L.Shown() == left; }, "a level closed"));
            steps.push_back({ [FormActivated, before] {
                                 *before = FormActivated->count;
                                 return true;
                             },
                "windowactivate " + std::to_string(X.XId(&X.form)), "the form activated" });
            steps.push_back(
                Until([FormActivated, before] { return FormActivated->count > *before; }, "the form active"));
        }
        steps.push_back(Held([L] { return L.Shown(); }, left, std::to_string(left) + " levels left"));
    }
    return steps;
}

} // namespace

class OptionDropDownOnX : public testing::TestWithParam<OptionCase> { };

// The option drop-down of a docked and of a floating toolbar, opened by a click on its arrow,
// closes on Escape (with its submenu open, and the list of its buttons from there, one level a
// key), on a click elsewhere in the form (which fires nothing) and on its arrow again, and stays
// closed.
TEST_P(OptionDropDownOnX, ClosesAsAUserExpects)
{
    if (!testenv::RunUnderXvfb("1280x900x24"))
        return;
    OnX x;
    ASSERT_TRUE(x.Ready());
    TZuzAdirAdo* bar = x.form.ToolBar(GetParam().bar);
    ASSERT_NE(bar, nullptr);
    const CloseBy by = GetParam().by;
    const OptionLevels levels { bar, by };
    const QPoint arrow = OptionArrow(bar);
    const auto shown = [levels] { return ShownPopup(levels.Window()); };
    const auto hidden = [levels] {
        return levels.Window() && HiddenPopup(levels.Window()) && HiddenPopup(levels.Submenu())
            && HiddenPopup(levels.Customize());
    };
    const std::vector<std::string> fired = x.form.FiredCommands();
    Activations formActivations(x.form.Widget());

    std::vector<Step> steps { MoveTo(arrow), Arrived(arrow), { {}, "click 1", "click" },
        Until(shown, "option drop-down shown") };
    const auto add
        = [&steps](std::vector<Step> More) { steps.insert(steps.end(), More.begin(), More.end()); };
    add(OpenLevelsBelow(x, levels));
    QPoint away = x.CentreOf(x.form.LogPanel());
    switch (by) {
    case CloseBy::Escape:
        steps.push_back(Key("Escape"));
        break;
    case CloseBy::SubmenuEscape:
    case CloseBy::OptionsEscape:
        // One level at a time: the submenu, then the drop-down.
        add(EscapeToTheLast(x, levels, 2, nullptr));
        steps.push_back(Key("Escape"));
        break;
    case CloseBy::ThreeLevelsEscape:
        add(EscapeToTheLast(x, levels, 3, nullptr));
        add({ Key("Escape"), Until(hidden, "option drop-down hidden"), MoveTo(arrow), Arrived(arrow),
            { {}, "click 1", "click" }, Until(shown, "option drop-down shown again") });
        add(OpenLevelsBelow(x, levels));
        add(EscapeToTheLast(x, levels, 3, &formActivations));
        steps.push_back(Key("Escape"));
        break;
    case CloseBy::ClickOnLog:
    case CloseBy::SubmenuClickOnLog:
        add({ MoveTo(away), Arrived(away), { {}, "click 1", "click" } });
        break;
    case CloseBy::ClickOnArrow:
        steps.push_back({ {}, "click 1", "click" });
        break;
    }
    steps.push_back(Until(hidden, "option drop-down hidden"));
    // The pointer's move is seen only after the click's events: the window stays hidden past them.
    add({ MoveTo(away + QPoint(0, 10)), Arrived(away + QPoint(0, 10)) });
    ASSERT_TRUE(x.Script(steps));
    EXPECT_TRUE(hidden()) << "opened again";
    EXPECT_EQ(x.form.FiredCommands(), fired);
}

INSTANTIATE_TEST_SUITE_P(Demo, OptionDropDownOnX,
    testing::Values(OptionCase { "Escape", "Standard", CloseBy::Escape },
        OptionCase { "ClickOnTheLog", "Standard", CloseBy::ClickOnLog },
        OptionCase { "ClickOnItsArrow", "Standard", CloseBy::ClickOnArrow },
        OptionCase { "EscapeWithItsSubmenuOpen", "Standard", CloseBy::SubmenuEscape },
        OptionCase { "ClickOnTheLogWithItsSubmenuOpen", "Standard", CloseBy::SubmenuClickOnLog },
        OptionCase { "Floating_Escape", "Tools", CloseBy::Escape },
        OptionCase { "Floating_EscapeWithItsSubmenuOpen", "Tools", CloseBy::SubmenuEscape },
        OptionCase { "Floating_ClickOnTheLogWithItsSubmenuOpen", "Tools", CloseBy::SubmenuClickOnLog },
        OptionCase { "Escape3Levels", "Standard", CloseBy::ThreeLevelsEscape },
        OptionCase { "Floating_Escape3Levels", "Tools", CloseBy::ThreeLevelsEscape },
        OptionCase { "EscapeWithOptionsOpen", "Standard", CloseBy::OptionsEscape }),
    [](const testing::TestParamInfo<OptionCase>& Info) { return std::string(Info.param.name); });

namespace {

// The menus of the program that show, in Qt and on the X screen.
int MenusShown()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* menu = qobject_cast<QMenu*>(w); menu && menu->isVisible() && ShownOnX(menu))
            ++n;
    return n;
}

} // namespace

// A menu of the menu bar opened by a click with a submenu open, the menu bar docked and then
// floating: each Escape closes one menu.
TEST(DemoPopupsOnXvfb, TheMenuBarsMenuClosesOneLevelAnEscapeDockedOrFloating)
{
    if (!testenv::RunUnderXvfb("1280x900x24"))
        return;
    OnX x;
    ASSERT_TRUE(x.Ready());
    const std::vector<std::string> fired = x.form.FiredCommands();
    for (const bool floating : { false, true }) {
        SCOPED_TRACE(floating ? "floating" : "docked");
        if (floating) {
            x.DragToolBarTo("MenuBar", x.LogCentre());
            ASSERT_TRUE(testenv::waitUntil([&] { return x.PlaceOf("MenuBar") == "floating"; }, 20s));
        }
        const QPoint view = MenuBarButton(x, "&View");
        ASSERT_TRUE(x.Script({ MoveTo(view), Arrived(view), { {}, "click 1", "click" },
            Until([] { return MenusShown() == 1; }, "View open"),
            // The pointer on its first item opens the Look submenu.
            PointerTo([] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                return menu->mapToGlobal(menu->actionGeometry(menu->actions().first()).center());
            }),
            Until([] { return MenusShown() == 2; }, "Look open"), Key("Escape"),
            Held(MenusShown, 1, "View left"), Key("Escape"), Held(MenusShown, 0, "no menu left") }));
    }
    EXPECT_EQ(x.form.FiredCommands(), fired);
}

// The floating Tools toolbar's option button (the triangle beside its close box) opens the option
// drop-down by a click and by its key tip, shown with the tabs' after Alt; Escape closes it each
// time, and after the key tip the form has the activation and the log panel the focus again.
TEST(DemoPopupsOnXvfb, TheFloatingToolbarsOptionButtonOpensItsDropDownByPointerAndByKey)
{
    if (!testenv::RunUnderXvfb("1280x900x24"))
        return;
    OnX x;
    ASSERT_TRUE(x.Ready());
    TZuzAdirAdo* bar = x.form.ToolBar("Tools");
    ASSERT_EQ(bar->ToolBarState(), TToolBarState::tsFloating) << "Tools floats at a first start";
    const auto window = [bar] { return ToolBarDropDown(*bar).OptionWindow(); };
    const auto shown = [&] { return window() && window()->Visible() && ShownOnX(window()); };
    const auto hidden = [&] { return window() && !window()->Visible() && !ShownOnX(window()); };
    const auto tip = [bar] { return ToolBarKeyTips(*bar).OptionKeyTipWindow(); };
    const auto backInForm = [&] { return x.form.Active() && plat::FocusedControl() == x.form.LogPanel(); };
    const std::vector<std::string> fired = x.form.FiredCommands();
    const plat::TRect r = bar->GetCustomizeButtonRect();
    const QPoint button = bar->Widget()->mapToGlobal(QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    ASSERT_TRUE(x.Script({ MoveTo(button), Arrived(button), { {}, "click 1", "click" },
        Until(shown, "option drop-down shown by a click"), Key("Escape"),
        Until(hidden, "option drop-down hidden") }));
    // From the log panel again (after a click the window manager may leave the floating window
    // active): the keyboard's way.
    x.form.LogPanel()->SetFocus();
    ASSERT_TRUE(testenv::waitUntil(backInForm, 20s));

    const std::string letters = plat::LowerCase(ToolBarKeyTips(*bar).OptionShortCutHint());
    ASSERT_EQ(letters.size(), 2u);
    ASSERT_TRUE(x.XKey("Alt_L", [&] { return tip() && tip()->Visible() && ShownOnX(tip()); }));
    EXPECT_TRUE(x.form.Pager()->TabShortCutHintShowing());
    ASSERT_TRUE(x.XKey(letters.substr(0, 1), [&] { return x.form.Pager()->TabShortCutHintShowing(); }));
    ASSERT_TRUE(x.XKey(letters.substr(1), shown));
    EXPECT_FALSE(x.form.Pager()->TabShortCutHintShowing());
    EXPECT_FALSE(tip()->Visible()) << "no key tip over the open drop-down";
    ASSERT_TRUE(x.XKey("Escape", hidden));
    EXPECT_TRUE(testenv::waitUntil(backInForm, 20s));
    EXPECT_EQ(x.form.FiredCommands(), fired);
}

namespace {

enum class PopupKind {
    CompactGroup,
    OptionDropDown,
    AddOrRemove,
    QuickAccessOverflow,
    FloatingPage,
    DropDownMenu
};
enum class Closing { Escape, PressElsewhere, ItsButton, SecondPopup, Command };

// One popup of the demo as a user meets it: how the form gets where it shows, its opener, how
// it reads shown and hidden on the X screen, a command inside it, and the opener of a second
// popup of the same kind.
struct DemoPopup {
    std::function<bool()> prepare = [] { return true; };
    std::function<QPoint()> button;
    std::function<bool()> shown;
    std::function<bool()> hidden;
    std::function<QPoint()> command;
    std::function<QPoint()> second;
    std::function<bool()> secondShown;
    // Opened by the pointer, as a menu's submenu: a press on its item keeps it, the pointer on
    // another item opens the second.
    bool byHover = false;
    // The press outside that closes it goes no further (a Qt menu's).
    bool pressTaken = false;
    // The second is a Qt menu, whose loop holds the script until it closes.
    bool secondIsMenu = false;
};

QPoint Centre(plat::TControl* C)
{
    return ScreenCentre(C);
}

// The groups of the active page folded into their compact button.
std::vector<TDizCustomToolBar*> CompactGroups(OnX& X)
{
    std::vector<TDizCustomToolBar*> out;
    TDizPage* page = X.form.Pager()->ActivePage();
    for (int i = 0; page && i < page->ZuzAdirAdoCount(); ++i) {
        TDizCustomToolBar* bar = page->ZuzAdirAdos(i);
        TDizGlowButton* b = TToolBarCompactMode::Of(*bar).CompactButton();
        if (b && b->Showing() && TToolBarCompactMode::Of(*bar).CompactWindow())
            out.push_back(bar);
    }
    return out;
}

// The first glow button of C (or its children) that runs a command: shown, no drop-down.
TDizGlowButton* CommandButton(plat::TControl* C)
{
    if (auto* b = dynamic_cast<TDizGlowButton*>(C);
        b && b->Showing() && !b->DropDownButton() && !b->DropDownMenu() && b->Width() > 0)
        return b;
    for (int i = 0; i < C->ControlCount(); ++i)
        if (TDizGlowButton* b = CommandButton(C->Controls(i)))
            return b;
    return nullptr;
}

// Narrows the form in steps until Done holds on one of the pages.
bool NarrowUntil(OnX& X, const std::function<bool()>& Done)
{
    for (const int width : { 800, 640, 480, 400, 320 }) {
        X.ResizeTo(width);
        for (const char* page : { "Insert", "Home", "View" }) {
            X.form.Pager()->SetActivePage(X.form.Page(page));
            if (testenv::waitUntil(Done, 1s))
                return true;
        }
    }
    return false;
}

// A form of the program other than the demo's and its popups shows (the customizer).
// A form of its own shown by a command: not the demo's form, a popup or one of the form's tool
// windows (its floating toolbars, whose close closes the form).
bool IsOtherForm(OnX& X, const plat::TForm* Form)
{
    return Form && Form != &X.form && Form->Visible() && !dynamic_cast<const plat::TPopupForm*>(Form)
        && Form->PopupParent() != &X.form;
}

bool OtherFormShown(OnX& X)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (IsOtherForm(X, dynamic_cast<plat::TForm*>(plat::TControl::FromWidget(w))))
            return true;
    return false;
}

void CloseOtherForms(OnX& X)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* other = dynamic_cast<plat::TForm*>(plat::TControl::FromWidget(w)); IsOtherForm(X, other))
            other->Close();
}

// A click at a point read when the pointer goes there.
std::vector<Step> ClickOn(std::function<QPoint()> At)
{
    auto point = std::make_shared<QPoint>();
    return { { [At, point] {
                  *point = At();
                  testenv::XdoTool(
                      "mousemove " + std::to_string(point->x()) + " " + std::to_string(point->y()));
                  return true;
              },
                 {}, "pointer moved" },
        Until([point] { return QCursor::pos() == *point; }, "pointer arrived"), { {}, "click 1", "click" } };
}

QMenu* OpenMenu()
{
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// The Standard toolbar's option drop-down, or its "Add or Remove Buttons" submenu.
DemoPopup MakeDropDownPopup(OnX& X, PopupKind Kind)
{
    DemoPopup p;
    TRibbonDemoForm& form = X.form;
    const auto arrow = [&form](const std::string& Name) {
        TZuzAdirAdo* bar = form.ToolBar(Name);
        return bar->Widget()->mapToGlobal(QPoint(bar->Width() - 4, bar->Height() / 2));
    };
    const auto window
        = [&form](const std::string& Name) { return ToolBarDropDown(*form.ToolBar(Name)).OptionWindow(); };
    const auto panel = [&form] { return ToolBarDropDown(*form.ToolBar("Standard")).OptionWindowPanel(); };
    const auto submenu = [panel] { return panel() ? panel()->AddAndRemovePopup() : nullptr; };
    const auto onAddOrRemove = [&X, panel] {
        const plat::TRect b = panel()->AddAndRemoveBtn().BRect;
        return X.OnScreen(panel(), QPoint((b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2));
    };
    if (Kind == PopupKind::OptionDropDown) {
        p.button = [arrow] { return arrow("Standard"); };
        p.shown = [window] { return ShownPopup(window("Standard")); };
        p.hidden = [window, submenu] { return HiddenPopup(window("Standard")) && HiddenPopup(submenu()); };
        // The customize entry under Options runs the customizer.
        p.command = [&X, panel] {
            const plat::TRect b = panel()->OptionsBtn().BRect;
            testenv::XdoTool("mousemove "
                + std::to_string(X.OnScreen(panel(), QPoint(b.Left + 10, b.Top + 5)).x()) + " "
                + std::to_string(X.OnScreen(panel(), QPoint(b.Left + 10, b.Top + 5)).y()));
            testenv::waitUntil([panel] { return ShownPopup(panel()->CustomizeOptionWindow()); }, 20s);
            return Centre(panel()->CustomizeOptionPanel());
        };
        p.second = [arrow] { return arrow("Formatting"); };
        p.secondShown = [window] { return ShownPopup(window("Formatting")); };
    } else {
        // Its button: the item it opens beside.
        p.button = onAddOrRemove;
        p.shown = [submenu] { return ShownPopup(submenu()); };
        p.hidden = [submenu] { return HiddenPopup(submenu()); };
        // The second: the customize entry under Options, the other submenu.
        p.second = [&X, panel] {
            const plat::TRect b = panel()->OptionsBtn().BRect;
            return X.OnScreen(panel(), QPoint(b.Left + 10, (b.Top + b.Bottom) / 2));
        };
        p.secondShown = [panel] { return ShownPopup(panel()->CustomizeOptionWindow()); };
        p.byHover = true;
    }
    return p;
}

DemoPopup MakePopup(OnX& X, PopupKind Kind)
{
    DemoPopup p;
    TRibbonDemoForm& form = X.form;
    switch (Kind) {
    case PopupKind::CompactGroup: {
        const auto group = [&X](size_t I) { return CompactGroups(X).at(I); };
        const auto window = [group](size_t I) { return TToolBarCompactMode::Of(*group(I)).CompactWindow(); };
        p.prepare = [&X] { return NarrowUntil(X, [&X] { return CompactGroups(X).size() >= 2; }); };
        p.button = [group] { return Centre(TToolBarCompactMode::Of(*group(0)).CompactButton()); };
        p.shown = [window] { return ShownPopup(window(0)); };
        p.hidden = [window] { return HiddenPopup(window(0)); };
        p.command = [window] { return Centre(CommandButton(window(0))); };
        p.second = [group] { return Centre(TToolBarCompactMode::Of(*group(1)).CompactButton()); };
        p.secondShown = [window] { return ShownPopup(window(1)); };
        break;
    }
    case PopupKind::OptionDropDown:
    case PopupKind::AddOrRemove:
        return MakeDropDownPopup(X, Kind);
    case PopupKind::QuickAccessOverflow: {
        TDizQuickAccessToolBar* bar = form.QuickAccess();
        p.prepare = [&X, bar] { return NarrowUntil(X, [bar] { return bar->IsOverflowButtonVisible(); }); };
        p.button = [bar] { return Centre(bar->OverflowButton()); };
        p.shown = [bar] { return ShownPopup(bar->OverflowWindow()); };
        p.hidden = [bar] { return HiddenPopup(bar->OverflowWindow()); };
        p.command = [bar] { return Centre(bar->OverflowWindowPanel()->ControlList()[0]); };
        p.second = [&X] { return Centre(TToolBarCompactMode::Of(*CompactGroups(X).at(0)).CompactButton()); };
        p.secondShown
            = [&X] { return ShownPopup(TToolBarCompactMode::Of(*CompactGroups(X).at(0)).CompactWindow()); };
        break;
    }
    case PopupKind::FloatingPage: {
        TZuzAdirAdoPager* pager = form.Pager();
        const auto tab = [pager, &form](const std::string& Caption) {
            const plat::TRect r = pager->GetVisibleTabRect(pager->IndexOfPage(form.Page(Caption)));
            return pager->Widget()->mapToGlobal(QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
        };
        const auto window = [pager] { return FormSideOf(*pager).MinimizedRibbonWindow(); };
        p.prepare = [&X] { return X.XKey("ctrl+F1", [&X] { return !X.form.Pager()->Expanded(); }); };
        p.button = [tab] { return tab("Insert"); };
        p.shown = [window] { return window() && ShownPopup(window()); };
        p.hidden = [pager] { return !FormSideOf(*pager).IsFloatingRibbonShowing(); };
        p.command = [window] { return Centre(OnX::FindButton(window(), "Chart")); };
        // A second popup of the form: the quick access toolbar's customize menu, clear of it.
        p.second = [&form] { return ScreenCentre(form.QuickAccess()->CustomizeButton()); };
        p.secondShown = [&X] { return X.MenuOpen(); };
        p.secondIsMenu = true;
        break;
    }
    case PopupKind::DropDownMenu: {
        p.prepare = [&X] {
            X.ClickTab("Home");
            return testenv::waitUntil(
                [&X] { return X.form.RibbonButton("Effects") && X.form.RibbonButton("Effects")->Showing(); },
                20s);
        };
        // The menu first seen open is this popup's.
        auto first = std::make_shared<QPointer<QMenu>>();
        p.button = [&form] { return ArrowOf(form.RibbonButton("Effects")); };
        p.shown = [first] {
            if (!*first)
                *first = OpenMenu();
            return *first && (*first)->isVisible();
        };
        p.hidden = [first] { return !*first || !(*first)->isVisible(); };
        p.command = [] {
            QMenu* menu = OpenMenu();
            return menu->mapToGlobal(menu->actionGeometry(menu->actions().first()).center());
        };
        p.second = [&form] { return ScreenCentre(form.AppButton()); };
        p.secondShown = [first] { return OpenMenu() && OpenMenu() != *first && OpenMenu()->isVisible(); };
        // Qt's menu takes the press that closes it: the second opens with a second press.
        p.pressTaken = true;
        break;
    }
    }
    return p;
}

} // namespace

class PopupClosesOnX : public testing::TestWithParam<std::tuple<PopupKind, Closing>> { };

// Each popup opened by a click on its button closes on Escape, on a press elsewhere in the form
// (which fires nothing), on its own button (and stays closed), when a second popup opens (which
// shows alone), and when a command in it runs.
TEST_P(PopupClosesOnX, AsAUserExpects)
{
    const auto [kind, by] = GetParam();
    if (kind == PopupKind::AddOrRemove && by == Closing::Command)
        GTEST_SKIP() << "its items are check marks, not commands";
    if (!testenv::RunUnderXvfb("1280x900x24"))
        return;
    OnX x;
    ASSERT_TRUE(x.Ready());
    DemoPopup popup = MakePopup(x, kind);
    ASSERT_TRUE(popup.prepare());
    const std::vector<std::string> fired = x.form.FiredCommands();
    // One script: a menu's loop runs from the click that opens it until it closes. Each point is
    // read once what it lies on shows.
    std::vector<Step> steps;
    if (kind == PopupKind::AddOrRemove) {
        DemoPopup window = MakePopup(x, PopupKind::OptionDropDown);
        steps = ClickOn(window.button);
        steps.push_back(Until(window.shown, "option drop-down shown"));
        steps.push_back(PointerTo(popup.button));
    } else {
        steps = ClickOn(popup.button);
    }
    steps.push_back(Until(popup.shown, "shown"));
    const auto add
        = [&steps](std::vector<Step> More) { steps.insert(steps.end(), More.begin(), More.end()); };
    switch (by) {
    case Closing::Escape:
        steps.push_back(Key("Escape"));
        break;
    case Closing::PressElsewhere:
        add(ClickOn([&x] { return x.LogCentre(); }));
        break;
    case Closing::ItsButton:
        add(ClickOn(popup.button));
        break;
    case Closing::SecondPopup:
        if (popup.byHover)
            steps.push_back(PointerTo(popup.second));
        else
            add(ClickOn(popup.second));
        if (popup.pressTaken) {
            steps.push_back(Until(popup.hidden, "first hidden"));
            add(ClickOn(popup.second));
        }
        steps.push_back(Until(popup.secondShown, "second shown"));
        if (popup.pressTaken || popup.secondIsMenu) // a menu's loop holds the script until it closes
            add({ Key("Escape"), Until([&x] { return !x.MenuOpen(); }, "second closed") });
        break;
    case Closing::Command:
        add(ClickOn(popup.command));
        steps.push_back(
            Until([&] { return x.form.FiredCommands().size() > fired.size() || OtherFormShown(x); },
                "a command ran"));
        // A dialog it ran (the customizer) holds its own loop: closed from within.
        steps.push_back({ [&] {
                             CloseOtherForms(x);
                             return true;
                         },
            {}, "its dialog closed" });
        break;
    }
    steps.push_back(Until(popup.hidden, "hidden"));
    // The pointer's move is seen only after the click's events: the popup stays hidden past them.
    const QPoint away = x.LogCentre() + QPoint(0, 10);
    add({ MoveTo(away), Arrived(away) });
    ASSERT_TRUE(x.Script(steps));
    EXPECT_TRUE(testenv::staysQuiet(popup.hidden)) << "opened again";
    if (by == Closing::SecondPopup) {
        EXPECT_TRUE(popup.pressTaken || popup.secondIsMenu || popup.secondShown());
    } else if (by != Closing::Command) {
        EXPECT_EQ(x.form.FiredCommands(), fired);
    }
}

std::string CaseName(const testing::TestParamInfo<std::tuple<PopupKind, Closing>>& Info)
{
    static const char* const kinds[] = { "CompactGroup", "OptionDropDown", "AddOrRemoveSubmenu",
        "QuickAccessOverflow", "FloatingPage", "DropDownMenu" };
    static const char* const closings[]
        = { "Escape", "PressElsewhere", "ItsButton", "SecondPopup", "Command" };
    return std::string(kinds[static_cast<int>(std::get<0>(Info.param))]) + "_"
        + closings[static_cast<int>(std::get<1>(Info.param))];
}

INSTANTIATE_TEST_SUITE_P(Demo, PopupClosesOnX,
    testing::Combine(
        testing::Values(PopupKind::CompactGroup, PopupKind::OptionDropDown, PopupKind::AddOrRemove,
            PopupKind::QuickAccessOverflow, PopupKind::FloatingPage, PopupKind::DropDownMenu),
        testing::Values(Closing::Escape, Closing::PressElsewhere, Closing::ItsButton, Closing::SecondPopup,
            Closing::Command)),
    CaseName);

// The option drop-down opened ten times, the pointer going to "Add or Remove Buttons" as soon as
// it shows: each time the submenu's window lies against the drop-down's right edge at the item's
// row, as the X server places them.
TEST(DemoPopupsOnXvfb, TheAddOrRemoveSubmenuTouchesItsItemInEveryOpening)
{
    if (!testenv::RunUnderXvfb("1280x900x24"))
        return;
    OnX x;
    ASSERT_TRUE(x.Ready());
    DemoPopup window = MakePopup(x, PopupKind::OptionDropDown);
    DemoPopup submenu = MakePopup(x, PopupKind::AddOrRemove);
    TDizCustomToolBar* bar = x.form.ToolBar("Standard");
    int touching = 0;
    for (int opening = 0; opening < 10; ++opening) {
        SCOPED_TRACE(opening);
        const QPoint arrow = window.button();
        ASSERT_TRUE(x.Script({ MoveTo(arrow), Arrived(arrow), { {}, "click 1", "click" },
            Until(window.shown, "option drop-down shown"),
            { [&] {
                 const QPoint p = submenu.button();
                 testenv::XdoTool("mousemove " + std::to_string(p.x()) + " " + std::to_string(p.y()));
                 return true;
             },
                {}, "pointer on Add or Remove Buttons" },
            Until(submenu.shown, "submenu shown") }));
        TOptionSelectorWindow* w = ToolBarDropDown(*bar).OptionWindow();
        TControlSelectorPanel* panel = ToolBarDropDown(*bar).OptionWindowPanel();
        TZADPopupWindow* sub = panel->AddAndRemovePopup();
        // Where the window manager put them once both settled.
        testenv::XGeometry outer, inner;
        testenv::waitUntil(
            [&] {
                const testenv::XGeometry o = x.XGeometryOf(w), i = x.XGeometryOf(sub);
                const bool still = o == outer && i == inner;
                outer = o;
                inner = i;
                return still;
            },
            5s);
        const int itemTop = outer.y + panel->Top() + panel->AddAndRemoveBtn().BRect.Top;
        const int right = outer.x + panel->Left() + panel->AddAndRemoveBtn().BRect.Right;
        const bool touches = std::abs(inner.x - right) <= 2 && std::abs(inner.y - itemTop) <= 2;
        EXPECT_TRUE(touches) << "submenu at " << testenv::ToString(inner) << ", drop-down at "
                             << testenv::ToString(outer) << ", item at " << right << "," << itemTop;
        touching += touches ? 1 : 0;
        // Closed by its arrow for the next opening.
        ASSERT_TRUE(x.Script({ MoveTo(arrow), Arrived(arrow), { {}, "click 1", "click" },
            Until([&] { return window.hidden(); }, "closed") }));
    }
    EXPECT_EQ(touching, 10);
}

// A look chosen with the pointer from the Look button's drop-down: the pointer left the button and
// its group for the menu, so once the menu has closed neither keeps its hot face.
TEST(DemoPopupsOnXvfb, NoHotFaceStaysAfterALookIsChosen)
{
    if (!testenv::RunUnderXvfb("1280x900x24"))
        return;
    OnX x;
    ASSERT_TRUE(x.Ready());
    x.ClickTab("View");
    ASSERT_TRUE(testenv::waitUntil([&] { return x.form.RibbonButton("Look")->Showing(); }, 20s));
    TDizGlowButton* look = x.form.RibbonButton("Look");
    auto* group = dynamic_cast<TDizCustomToolBar*>(look->Parent());
    ASSERT_NE(group, nullptr);
    // A look whose row lies well below the group: the pointer is off the group when the menu closes.
    const int chosen = x.form.Look() == 12 ? 13 : 12;
    const QPoint arrow = ArrowOf(look);
    QPoint row;
    const auto toRow = [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || menu->actions().size() <= chosen)
            return false;
        row = menu->mapToGlobal(menu->actionGeometry(menu->actions().at(chosen)).center());
        testenv::XdoTool("mousemove " + std::to_string(row.x()) + " " + std::to_string(row.y()));
        return true;
    };
    ASSERT_TRUE(x.Script({ MoveTo(arrow), Arrived(arrow),
        Until([&] { return look->Hot() && group->HoverGlow().Hot(); }, "the button and its group hot"),
        { {}, "click 1", "click" }, Until([&x] { return x.MenuOpen(); }, "menu open"),
        Until(toRow, "pointer sent to the look's row"),
        Until([&] { return QCursor::pos() == row; }, "pointer on the look's row"), { {}, "click 1", "click" },
        Until([&x] { return !x.MenuOpen(); }, "menu closed") }));
    ASSERT_FALSE(group->Widget()->rect().contains(group->Widget()->mapFromGlobal(row))) << "off the group";
    EXPECT_EQ(x.form.Look(), chosen);
    EXPECT_TRUE(testenv::waitUntil([&] { return !look->Hot(); }, 20s)) << "the button stays hot";
    EXPECT_TRUE(testenv::waitUntil(
        [&] { return !group->HoverGlow().Hot() && group->HoverGlow().StepHover() <= 0; }, 20s))
        << "the group keeps its hot face";
}
