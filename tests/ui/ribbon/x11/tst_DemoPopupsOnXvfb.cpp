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
#include "ui/ribbon/quickaccess/QuickAccessToolBar.h"
#include "ui/ribbon/quickaccess/VistaButton.h"
#include "ui/ribbon/toolbar/ToolBarButton.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include <cstdlib>
#include <map>
#include <sstream>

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
bool ShownOnX(plat::TControl* C)
{
    const std::string id = std::to_string(static_cast<unsigned long>(C->Widget()->winId()));
    std::istringstream ids(testenv::XdoTool(
        "search --onlyvisible --pid " + std::to_string(QCoreApplication::applicationPid()) + " ."));
    for (std::string line; std::getline(ids, line);)
        if (line == id)
            return true;
    return false;
}

enum class CloseBy { Escape, ClickOnLog, ClickOnArrow, SubmenuEscape, SubmenuClickOnLog };

} // namespace

class OptionDropDownOnX : public testing::TestWithParam<CloseBy> { };

// The docked Standard toolbar's option drop-down, opened by a click on its arrow, closes on
// Escape, on a click elsewhere in the form (which fires nothing) and on its arrow again, and stays
// closed.
TEST_P(OptionDropDownOnX, ClosesAsAUserExpects)
{
    if (!testenv::RunUnderXvfb("1280x900x24"))
        return;
    OnX x;
    ASSERT_TRUE(x.Ready());
    TZuzAdirAdo* bar = x.form.ToolBar("Standard");
    ASSERT_NE(bar, nullptr);
    const QPoint arrow = bar->Widget()->mapToGlobal(QPoint(bar->Width() - 4, bar->Height() / 2));
    const auto window = [bar] { return ToolBarDropDown(*bar).OptionWindow(); };
    const auto shown = [&] { return window() && window()->Visible() && ShownOnX(window()); };
    const auto submenu = [bar]() -> TZADPopupWindow* {
        TControlSelectorPanel* panel = ToolBarDropDown(*bar).OptionWindowPanel();
        return panel ? panel->AddAndRemovePopup() : nullptr;
    };
    const auto hidden = [&] {
        return window() && !window()->Visible() && !ShownOnX(window())
            && (!submenu() || (!submenu()->Visible() && !ShownOnX(submenu())));
    };
    const std::vector<std::string> fired = x.form.FiredCommands();

    std::vector<Step> steps { MoveTo(arrow), Arrived(arrow), { {}, "click 1", "click" },
        Until(shown, "option drop-down shown") };
    QPoint away = x.CentreOf(x.form.LogPanel());
    const CloseBy by = GetParam();
    if (by == CloseBy::SubmenuEscape || by == CloseBy::SubmenuClickOnLog) {
        // The pointer on "Add or Remove Buttons" opens its submenu beside it.
        steps.push_back(
            { [&] {
                 const plat::TRect b = ToolBarDropDown(*bar).OptionWindowPanel()->AddAndRemoveBtn().BRect;
                 const QPoint p = x.OnScreen(ToolBarDropDown(*bar).OptionWindowPanel(),
                     QPoint((b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2));
                 testenv::XdoTool("mousemove " + std::to_string(p.x()) + " " + std::to_string(p.y()));
                 return true;
             },
                {}, "pointer on Add or Remove Buttons" });
        steps.push_back(
            Until([&] { return submenu() && submenu()->Visible() && ShownOnX(submenu()); }, "submenu shown"));
    }
    switch (by) {
    case CloseBy::Escape:
    case CloseBy::SubmenuEscape:
        steps.push_back(Key("Escape"));
        break;
    case CloseBy::ClickOnLog:
    case CloseBy::SubmenuClickOnLog:
        steps.insert(steps.end(), { MoveTo(away), Arrived(away), { {}, "click 1", "click" } });
        break;
    case CloseBy::ClickOnArrow:
        steps.push_back({ {}, "click 1", "click" });
        break;
    }
    steps.push_back(Until(hidden, "option drop-down hidden"));
    // The pointer's move is seen only after the click's events: the window stays hidden past them.
    steps.insert(steps.end(), { MoveTo(away + QPoint(0, 10)), Arrived(away + QPoint(0, 10)) });
    ASSERT_TRUE(x.Script(steps));
    EXPECT_TRUE(hidden()) << "opened again";
    EXPECT_EQ(x.form.FiredCommands(), fired);
}

INSTANTIATE_TEST_SUITE_P(Demo, OptionDropDownOnX,
    testing::Values(CloseBy::Escape, CloseBy::ClickOnLog, CloseBy::ClickOnArrow, CloseBy::SubmenuEscape,
        CloseBy::SubmenuClickOnLog),
    [](const testing::TestParamInfo<CloseBy>& Info) {
        switch (Info.param) {
        case CloseBy::Escape:
            return std::string("Escape");
        case CloseBy::ClickOnLog:
            return std::string("ClickOnTheLog");
        case CloseBy::ClickOnArrow:
            return std::string("ClickOnItsArrow");
        case CloseBy::SubmenuEscape:
            return std::string("EscapeWithItsSubmenuOpen");
        case CloseBy::SubmenuClickOnLog:
            return std::string("ClickOnTheLogWithItsSubmenuOpen");
        }
        return std::string();
    });
