// The styled popup menu on screen: items measured and painted by the engine in a real Qt menu,
// keyboard use, OnClose, the frame rings and shape, sub-menu sides, placement, hooking, the styler's
// life and Qt's menu effects.

#include "GallerySheet.h"
#include "InkProbe.h"
#include "ui/menus_styles/DizMenus.h"
#include "ui/menus_styles/MenuSystem.h"

#include "platform/canvas/ImageList.h"
#include "platform/classes/Thread.h"
#include "platform/forms/MenuOwnerDraw.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "SampleMenu.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace plat;

namespace {

using gallery::GalleryDir;

// "&New" (Ctrl+N), "Open", a line, disabled "Gone", "&Recent" with "One" and "Two", "Save".
struct Popup {
    Popup()
        : owner(nullptr)
        , menu(new TDizPopupMenu(&owner))
    {
        Add("&New")->ShortCut = static_cast<TShortCut>(scCtrl | 'N');
        Add("Open");
        Add("-");
        Add("Gone")->Enabled = false;
        recent = Add("&Recent");
        Add("One", recent);
        Add("Two", recent);
        Add("Save");
        menu->OnClose = [this](TObject*) { ++closed; };
    }
    TMenuItem* Add(const std::string& caption, TMenuItem* parent = nullptr)
    {
        auto* item = new TMenuItem(&owner);
        item->Caption = caption;
        item->OnClick = [this](TObject* s) { clicked.push_back(static_cast<TMenuItem*>(s)->Caption); };
        (parent ? parent : menu->Items())->Add(item);
        return item;
    }
    QMenu* Open() const { return qobject_cast<QMenu*>(menu->MenuWidget()); }
    // Pops up at (x, y); `act` runs inside the menu's loop.
    void Run(std::function<void(QMenu&)> act, int x = 300, int y = 200)
    {
        TThread::Queue([this, act] {
            if (QMenu* m = Open())
                act(*m);
        });
        menu->Popup(x, y);
    }
    TComponent owner;
    TDizPopupMenu* menu;
    TMenuItem* recent;
    std::vector<std::string> clicked;
    int closed = 0;
};

void Key(QMenu& m, Qt::Key key)
{
    QWidget* target = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : &m;
    QTest::keyClick(target, key);
}

// The open menu as it shows on screen, after its first paint.
QImage Grab(QMenu& m)
{
    QTest::qWait(10);
    return m.grab().toImage();
}

TEST(DizPopupMenu, KeyboardReachesTheRightItemAndOnCloseFiresOnce)
{
    Popup p;
    p.Run([](QMenu& m) {
        Key(m, Qt::Key_Down);
        Key(m, Qt::Key_Down);
        Key(m, Qt::Key_Return);
    });
    EXPECT_EQ(p.clicked, std::vector<std::string>({ "Open" }));
    EXPECT_EQ(p.closed, 1);

    // Down past the line and the disabled item lands on the sub-menu; Right opens it, which runs
    // its parent item's click as the sub-menu opens.
    p.clicked.clear();
    p.Run([](QMenu& m) {
        for (int i = 0; i < 3; ++i)
            Key(m, Qt::Key_Down);
        Key(m, Qt::Key_Right);
        Key(m, Qt::Key_Down);
        Key(m, Qt::Key_Return);
    });
    EXPECT_EQ(p.clicked, std::vector<std::string>({ "&Recent", "Two" }));
    EXPECT_EQ(p.closed, 2);

    // Left comes back out of the sub-menu onto "&Recent"; Down then reaches "Save".
    p.clicked.clear();
    p.Run([](QMenu& m) {
        for (int i = 0; i < 3; ++i)
            Key(m, Qt::Key_Down);
        Key(m, Qt::Key_Right);
        Key(m, Qt::Key_Left);
        Key(m, Qt::Key_Down);
        Key(m, Qt::Key_Return);
    });
    EXPECT_EQ(p.clicked, std::vector<std::string>({ "&Recent", "Save" }));
    EXPECT_EQ(p.closed, 3);
}

TEST(DizPopupMenu, MnemonicEscAndShortcut)
{
    Popup p;
    p.Run([](QMenu& m) { QTest::keyClick(&m, Qt::Key_N); });
    EXPECT_EQ(p.clicked, std::vector<std::string>({ "&New" }));
    p.clicked.clear();
    p.Run([](QMenu& m) { Key(m, Qt::Key_Escape); });
    EXPECT_TRUE(p.clicked.empty());
    EXPECT_EQ(p.closed, 2);
    EXPECT_TRUE(p.menu->IsShortCut(static_cast<TShortCut>(scCtrl | 'N')));
    EXPECT_EQ(p.clicked, std::vector<std::string>({ "&New" }));
    EXPECT_EQ(p.closed, 2);
}

TEST(DizPopupMenu, EmptyPopupFiresNoOnClose)
{
    TComponent owner(nullptr);
    auto* menu = new TDizPopupMenu(&owner);
    int closed = 0;
    menu->OnClose = [&](TObject*) { ++closed; };
    menu->Popup(100, 100);
    EXPECT_EQ(closed, 0);
}

TEST(DizPopupMenu, EnginePaintsTheItemsAndTheFrameRings)
{
    Popup p;
    TCustomDizMenuStyler& s = *p.menu->CurrentMenuStyler();
    QImage shot;
    QRect geometry;
    QRegion mask;
    p.Run([&](QMenu& m) {
        shot = Grab(m);
        geometry = m.geometry();
        mask = m.mask();
        Key(m, Qt::Key_Escape);
    });
    ASSERT_FALSE(shot.isNull());
    shot.save(GalleryDir() + "/live_popup.png");
    const int AW = MenuArrowWidth();
    // Outer ring in the border colour, inner ring in the background colour, inside the shape.
    EXPECT_EQ(menutest::At(shot, 1, 10), s.MenuBorderColor());
    EXPECT_EQ(menutest::At(shot, 2, 10), s.Background().Color());
    const int right = shot.width() - 2 - AW;
    EXPECT_EQ(menutest::At(shot, right, 10), s.MenuBorderColor());
    // Both rings whole, on every side: nothing an item paints (the last item's background reaches
    // down into the bottom border) ends over them.
    const int bottom = shot.height() - 2;
    int outerWrong = 0, innerWrong = 0;
    for (int x = 1; x <= right; ++x) {
        outerWrong += (menutest::At(shot, x, 1) != s.MenuBorderColor())
            + (menutest::At(shot, x, bottom) != s.MenuBorderColor());
        if (x >= 2 && x < right)
            innerWrong += (menutest::At(shot, x, 2) != s.Background().Color())
                + (menutest::At(shot, x, bottom - 1) != s.Background().Color());
    }
    for (int y = 1; y <= bottom; ++y) {
        outerWrong += (menutest::At(shot, 1, y) != s.MenuBorderColor())
            + (menutest::At(shot, right, y) != s.MenuBorderColor());
        if (y >= 2 && y < bottom)
            innerWrong += (menutest::At(shot, 2, y) != s.Background().Color())
                + (menutest::At(shot, right - 1, y) != s.Background().Color());
    }
    EXPECT_EQ(outerWrong, 0);
    EXPECT_EQ(innerWrong, 0);
    EXPECT_EQ(mask.boundingRect(), QRect(1, 1, shot.width() - 2 - AW, shot.height() - 2));
    // The window moved one left and two up from where Qt put it at (300, 200).
    EXPECT_EQ(geometry.topLeft(), QPoint(299, 198));
}

} // namespace

namespace {

// Records where the menu would open instead of opening it.
class RecordingPopup : public TDizPopupMenu {
public:
    using TDizPopupMenu::TDizPopupMenu;
    void Popup(int X, int Y) override
    {
        if (interceptPopup) {
            asked = { X, Y };
            return;
        }
        TDizPopupMenu::Popup(X, Y);
    }
    using TDizPopupMenu::Popup;
    bool interceptPopup = false;
    TPoint asked { -1, -1 };
    TPoint shown { -1, -1 };

protected:
    void ShowPopup(int X, int Y) override { shown = { X, Y }; }
};

TEST(DizPopupMenu, PopupAtControlTable)
{
    TCustomControl control(nullptr);
    control.SetBounds(100, 200, 101, 51);
    const TPoint origin = control.ClientToScreen({ 0, 0 });
    ASSERT_EQ(origin.X, 100);
    ASSERT_EQ(origin.Y, 200);
    struct Case {
        TPopopControlPosition position;
        TPoint expected;
    };
    const Case cases[] = {
        { TPopopControlPosition::pcpCenter, { 153, 225 } },
        { TPopopControlPosition::pcbTopLeft, { 103, 200 } },
        { TPopopControlPosition::pcpBottomLeft, { 103, 251 } },
        { TPopopControlPosition::pcpBottomRight, { 204, 251 } },
        { TPopopControlPosition::pcpTopRight, { 204, 200 } },
    };
    TComponent owner(nullptr);
    auto* menu = new RecordingPopup(&owner);
    menu->interceptPopup = true;
    for (const Case& c : cases) {
        menu->PopupAtControl(&control, c.position, 3, 0);
        EXPECT_EQ(menu->asked.X, c.expected.X) << static_cast<int>(c.position);
        EXPECT_EQ(menu->asked.Y, c.expected.Y) << static_cast<int>(c.position);
    }
}

TEST(DizPopupMenu, AlignmentAndDesktopEdge)
{
    TComponent owner(nullptr);
    auto* menu = new RecordingPopup(&owner);
    auto* item = new TMenuItem(&owner);
    item->Caption = "A rather long first item";
    menu->Items()->Add(item);
    int W = 10, H = 10;
    TCanvas canvas;
    item->OnMeasureItem(item, canvas, W, H);
    const int AW = MenuArrowWidth();
    const int D = DesktopWidth();
    ASSERT_GT(D, 3 * W);
    struct Case {
        TPopupAlignment alignment;
        int x, expected;
    };
    const Case cases[] = {
        { TPopupAlignment::paRight, W + 2 * AW - 1, W + 2 * AW - 1 }, // no room on the left
        { TPopupAlignment::paRight, W + 2 * AW + 50, W + 2 * AW + 50 + AW },
        { TPopupAlignment::paLeft, 10, 10 },
        { TPopupAlignment::paLeft, D - W - 3 * AW, D - W - 3 * AW + AW }, // short on the right
        { TPopupAlignment::paCenter, 400, 400 + AW / 2 },
        { TPopupAlignment::paLeft, D, D - 1 },
        { TPopupAlignment::paLeft, D + 500, D - 1 },
    };
    for (const Case& c : cases) {
        menu->Alignment = c.alignment;
        menu->Popup(c.x, 40);
        EXPECT_EQ(menu->shown.X, c.expected) << c.x;
        EXPECT_EQ(menu->shown.Y, 40);
    }
}

TEST(DizPopupMenu, HookingKeepsOwnPaintersAndHooksChangedItemsAtOnce)
{
    TComponent owner(nullptr);
    auto* menu = new TDizPopupMenu(&owner);
    auto* own = new TMenuItem(&owner);
    own->Caption = "Own";
    int ownPaints = 0;
    own->OnDrawItem = [&](TObject*, TCanvas&, TRect, bool) { ++ownPaints; };
    menu->Items()->Add(own); // added outside an update: hooked at once
    EXPECT_TRUE(own->OnMeasureItem);
    EXPECT_FALSE(own->OnAdvancedDrawItem);

    auto* plain = new TMenuItem(&owner);
    plain->Caption = "Plain";
    menu->BeginUpdate();
    menu->Items()->Add(plain);
    EXPECT_FALSE(plain->OnAdvancedDrawItem); // while updating only a refresh
    menu->EndUpdate();
    EXPECT_TRUE(plain->OnAdvancedDrawItem);
    EXPECT_EQ(menu->UpdateCount(), 0);
    EXPECT_FALSE(menu->MenuUpdating());

    // The own painter paints its item on screen.
    TThread::Queue([&] {
        if (auto* m = qobject_cast<QMenu*>(menu->MenuWidget())) {
            m->grab();
            m->close();
        }
    });
    menu->Popup(100, 100);
    EXPECT_GT(ownPaints, 0);

    // EndUpdate at count 0 stays at 0 and hooks items that lost their handlers.
    plain->OnAdvancedDrawItem = nullptr;
    plain->OnMeasureItem = nullptr;
    menu->EndUpdate();
    EXPECT_EQ(menu->UpdateCount(), 0);
    EXPECT_TRUE(plain->OnAdvancedDrawItem);
    EXPECT_TRUE(plain->OnMeasureItem);
}

// The styler's life is the same for both styled menus.
template <class Menu> void CheckStylerLife()
{
    TComponent owner(nullptr);
    auto* menu = new Menu(&owner);
    TCustomDizMenuStyler* internal = menu->InternalMenuStyler();
    ASSERT_NE(internal, nullptr);
    EXPECT_EQ(internal->Name(), "InternalMenuStyler");
    EXPECT_EQ(menu->CurrentMenuStyler(), internal);
    EXPECT_EQ(menu->MenuStyler(), nullptr);

    auto* styler = new TDizMenuStyler(&owner);
    const TAliveToken internalAlive = internal->AliveToken();
    menu->SetMenuStyler(styler);
    EXPECT_FALSE(internalAlive);
    EXPECT_EQ(menu->InternalMenuStyler(), nullptr);
    EXPECT_EQ(menu->CurrentMenuStyler(), styler);

    // The same styler again: nothing happens, not even a refresh (the menu link stays cleared).
    styler->SetMenu(nullptr);
    menu->SetMenuStyler(styler);
    EXPECT_EQ(styler->Background().Menu(), nullptr);
    styler->SetMenu(menu);

    menu->SetMenuStyler(nullptr);
    ASSERT_NE(menu->InternalMenuStyler(), nullptr);
    EXPECT_EQ(menu->InternalMenuStyler()->Name(), "InternalMenuStyler");
    EXPECT_EQ(menu->CurrentMenuStyler(), menu->InternalMenuStyler());
    TDizMenuStyler fresh(nullptr);
    EXPECT_EQ(menu->CurrentMenuStyler()->MenuBorderColor(), fresh.MenuBorderColor());
    EXPECT_EQ(menu->CurrentMenuStyler()->Background().Color(), fresh.Background().Color());

    menu->SetMenuStyler(styler);
    Free(styler);
    ASSERT_NE(menu->InternalMenuStyler(), nullptr);
    EXPECT_EQ(menu->CurrentMenuStyler(), menu->InternalMenuStyler());
    EXPECT_EQ(menu->MenuStyler(), nullptr);
    EXPECT_EQ(menu->InternalMenuStyler()->Background().Menu(), nullptr); // not linked
}

TEST(DizMenus, StylerLifeOfBothMenus)
{
    CheckStylerLife<TDizPopupMenu>();
    CheckStylerLife<TDizMainMenu>();
}

TEST(DizMenus, MainMenuVersionAndLoading)
{
    TComponent owner(nullptr);
    auto* menu = new TDizMainMenu(&owner);
    EXPECT_EQ(menu->Version(), "2.6.5.1");
    menu->SetVersion("1.0");
    EXPECT_EQ(menu->Version(), "2.6.5.1");
    // Read from a form file: the first item stored hidden shows, and every item is hooked.
    menu->BeginLoading();
    auto* first = new TMenuItem(&owner);
    first->Caption = "&File";
    first->Visible = false;
    menu->Items()->Add(first);
    EXPECT_FALSE(first->OnAdvancedDrawItem); // nothing while loading
    menu->EndLoading();
    EXPECT_TRUE(first->Visible);
    EXPECT_TRUE(first->OnAdvancedDrawItem);
    EXPECT_TRUE(first->OnMeasureItem);
}

TEST(DizPopupMenu, VersionAndMenuEffects)
{
    QApplication::setEffectEnabled(Qt::UI_General, true);
    SetMenuEffects(3);
    ASSERT_TRUE(MenuEffectsEnabled());
    {
        TComponent owner(nullptr);
        auto* a = new TDizPopupMenu(&owner);
        auto* b = new TDizPopupMenu(&owner);
        EXPECT_EQ(a->Version(), "2.6.5.1");
        a->SetVersion("9.9");
        EXPECT_EQ(a->Version(), "2.6.5.1");
        EXPECT_FALSE(MenuEffectsEnabled());
        Free(a);
        EXPECT_FALSE(MenuEffectsEnabled()); // b still lives
        (void)b;
    }
    EXPECT_TRUE(MenuEffectsEnabled());
    EXPECT_EQ(MenuEffects(), 3u);
    SetMenuEffects(0);
    QApplication::setEffectEnabled(Qt::UI_General, false);
}

} // namespace

namespace {

// The screen area around the open menus as a person would see it: each menu window drawn at its
// place through its shape.
QImage Screen(const QList<QMenu*>& menus, QRect area)
{
    QImage image(area.size(), QImage::Format_RGB32);
    image.fill(QColor(90, 110, 130));
    QPainter p(&image);
    for (QMenu* m : menus) {
        const QImage shot = m->grab().toImage();
        p.save();
        const QPoint at = m->geometry().topLeft() - area.topLeft();
        p.translate(at);
        if (!m->mask().isEmpty())
            p.setClipRegion(m->mask());
        p.drawImage(0, 0, shot);
        p.restore();
    }
    return image;
}

struct SubMenuPlace {
    QRect parent, sub;
};

// Opens the popup at x and its "&Recent" sub-menu with the keyboard; answers both windows' places.
SubMenuPlace OpenSubMenu(Popup& p, int x, const QString& picture)
{
    SubMenuPlace place;
    p.Run(
        [&](QMenu& m) {
            QTest::qWait(10);
            for (int i = 0; i < 3; ++i)
                Key(m, Qt::Key_Down);
            Key(m, Qt::Key_Right);
            QTest::qWait(20);
            auto* sub = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (sub && sub != &m) {
                sub->grab(); // its first paint gives it its place
                place = { m.geometry(), sub->geometry() };
                const QRect area = m.geometry().united(sub->geometry()).adjusted(-10, -10, 10, 10);
                Screen({ &m, sub }, area).save(GalleryDir() + "/" + picture);
            }
            QApplication::activePopupWidget()->close();
            if (m.isVisible())
                m.close();
        },
        x, 150);
    return place;
}

TEST(DizPopupMenu, SubMenuSitsBesideItsParentOnEitherSide)
{
    const int AW = MenuArrowWidth();
    {
        Popup p;
        const SubMenuPlace right = OpenSubMenu(p, 100, "live_submenu_right.png");
        ASSERT_TRUE(right.sub.isValid());
        const int parentVisibleRight = right.parent.left() + right.parent.width() - 1 - AW; // one past
        const int subVisibleLeft = right.sub.left() + 1;
        EXPECT_EQ(subVisibleLeft, parentVisibleRight);
    }
    {
        Popup p;
        const int x = DesktopWidth() - 150;
        const SubMenuPlace left = OpenSubMenu(p, x, "live_submenu_left.png");
        ASSERT_TRUE(left.sub.isValid());
        const int subVisibleRight = left.sub.left() + left.sub.width() - 1 - AW; // one past
        const int parentVisibleLeft = left.parent.left() + 1;
        EXPECT_EQ(subVisibleRight, parentVisibleLeft);
    }
}

} // namespace

namespace {

TEST(DizPopupMenu, PicturesWithSideBarNotesChecksAndImages)
{
    for (const int ppi : { 96, 144 }) {
        menutest::ScaledMenuFont font(ppi);
        TComponent owner(nullptr);
        TCustomImageList images(nullptr);
        menusample::FillImages(images);
        auto* styler = new TDizMenuStyler(&owner);
        styler->SideBar().SetVisible(true);
        styler->SideBar().VisibleIn = TSideBarVisibleIn::viFirstLevel;
        styler->SideBar().Caption = "Tessaly";
        styler->SideBar().Background().SetColor(0xA06030);
        styler->SideBar().Background().SetColorTo(0x602000);
        Popup p;
        p.menu->SetMenuStyler(styler);
        p.menu->SetImages(&images);
        p.menu->Items()->Items(0)->ImageIndex = 0;
        p.menu->Items()->Items(1)->Caption = "Open\\nRecent files and folders";
        p.menu->Items()->Items(1)->ImageIndex = 1;
        TMenuItem* bold = p.Add("Bold");
        bold->AutoCheck = true;
        bold->SetChecked(true);
        TMenuItem* left = p.Add("Left");
        left->RadioItem = true;
        left->SetChecked(true);
        p.Add("Right")->RadioItem = true;
        p.menu->EndUpdate();
        QImage shot;
        p.Run([&](QMenu& m) {
            QTest::qWait(10);
            Key(m, Qt::Key_Down);
            QTest::qWait(10);
            shot = Screen({ &m }, m.geometry().adjusted(-10, -10, 10, 10));
            m.close();
        });
        ASSERT_FALSE(shot.isNull());
        EXPECT_TRUE(shot.save(GalleryDir() + QString("/live_popup_sidebar_%1.png").arg(ppi)));
        // The side bar's colour shows at the window's left, inside the frame rings.
        const int y = shot.height() / 2;
        const TColor sideBar = menutest::At(shot, 10 + 3 + 4, y);
        EXPECT_NE(sideBar, styler->Background().Color());
        EXPECT_EQ(menutest::At(shot, 10 + 1, y), styler->MenuBorderColor());
    }
}

} // namespace

namespace {

TEST(DizPopupMenu, AnAssignedStylersChangeRemeasuresTheOpenMenu)
{
    Popup p;
    TComponent owner(nullptr);
    auto* styler = new TDizMenuStyler(&owner);
    p.menu->SetMenuStyler(styler);
    int before = 0, after = 0, width = 0;
    QRect shape;
    p.Run([&](QMenu& m) {
        m.grab();
        before = m.actionGeometry(m.actions().first()).width();
        styler->IconBar().SetSize(60); // the linked styler refreshes the menu with measuring
        QTest::qWait(10);
        after = m.actionGeometry(m.actions().first()).width();
        shape = m.mask().boundingRect();
        width = m.width();
        m.close();
    });
    EXPECT_EQ(after - before, 60 - 24);
    // The shape grew with the window: still AW + 1 short of its right edge.
    EXPECT_EQ(shape.right() + 1, width - 1 - MenuArrowWidth());
}

} // namespace

namespace {

// Two offscreen screens side by side: the desktop is as wide as both, and an X at or beyond it
// opens at its last column. Runs itself again in a child with that screen set-up.
TEST(DizPopupMenu, XBeyondTheDesktopOfTwoScreens)
{
    if (!std::getenv("TESSALY_TWO_SCREENS")) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        QFile config(dir.filePath("screens.json"));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(R"({"screens": [
            {"name": "left", "x": 0, "y": 0, "width": 800, "height": 600, "logicalDpi": 96},
            {"name": "right", "x": 800, "y": 0, "width": 640, "height": 480, "logicalDpi": 96}]})");
        config.close();
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName());
        env.insert("TESSALY_TWO_SCREENS", "1");
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
            { "--gtest_filter=DizPopupMenu.XBeyondTheDesktopOfTwoScreens" });
        ASSERT_TRUE(child.waitForFinished(60000));
        const std::string out = child.readAll().toStdString();
        EXPECT_EQ(child.exitCode(), 0) << out;
        EXPECT_NE(out.find("[  PASSED  ] 1 test."), std::string::npos) << out;
        return;
    }
    ASSERT_EQ(QGuiApplication::screens().size(), 2);
    EXPECT_EQ(DesktopWidth(), 1440);
    TComponent owner(nullptr);
    auto* menu = new RecordingPopup(&owner);
    auto* item = new TMenuItem(&owner);
    item->Caption = "Item";
    menu->Items()->Add(item);
    for (const int x : { 1440, 1441, 5000 }) {
        menu->Popup(x, 10);
        EXPECT_EQ(menu->shown.X, 1439) << x;
    }
    menu->Popup(1000, 10); // on the right screen, with room: unchanged
    EXPECT_EQ(menu->shown.X, 1000);
}

} // namespace

namespace {

// Opens Menu, grabs it after its first paint and answers the ink inside each item's rectangle.
std::map<std::string, int> InkPerItem(TDizPopupMenu& Menu)
{
    std::map<std::string, int> ink;
    TThread::Queue([&] {
        if (auto* m = qobject_cast<QMenu*>(Menu.MenuWidget())) {
            const QImage shot = Grab(*m);
            for (QAction* a : m->actions())
                ink[a->text().toStdString()] = inkprobe::InkIn(shot, m->actionGeometry(a), 200);
            m->close();
        }
    });
    Menu.Popup(200, 150);
    return ink;
}

TMenuItem* AddItem(TComponent& Owner, TMenuItem& Parent, const std::string& Caption)
{
    auto* item = new TMenuItem(&Owner);
    item->Caption = Caption;
    Parent.Add(item);
    return item;
}

// A form builds its parts inside a loading bracket: a styled popup menu made there paints its
// items once the form has loaded, as one made later does.
TEST(DizPopupMenu, AMenuMadeWhileItsOwnerLoadsPaintsItsItems)
{
    TComponent owner(nullptr);
    owner.BeginLoading();
    auto* menu = new TDizPopupMenu(&owner);
    for (const char* caption : { "Alpha", "Beta", "Gamma" })
        AddItem(owner, *menu->Items(), caption);
    owner.EndLoading();
    for (int i = 0; i < menu->Items()->Count(); ++i) {
        EXPECT_TRUE(menu->Items()->Items(i)->OnAdvancedDrawItem) << menu->Items()->Items(i)->Caption;
        EXPECT_TRUE(menu->Items()->Items(i)->OnMeasureItem) << menu->Items()->Items(i)->Caption;
    }
    const std::map<std::string, int> ink = InkPerItem(*menu);
    ASSERT_EQ(ink.size(), 3u);
    for (const auto& [caption, n] : ink)
        EXPECT_GE(n, 12) << caption << " shows nothing";
}

// A toolbar's menu bar opens a styled bar menu's drop-down as a popup menu of its own: the items
// moved over are measured and painted as that popup's items, not as bar items (which show only
// while hot).
TEST(DizPopupMenu, ItemsMovedInFromAStyledMenuBarPaintAsThisMenusItems)
{
    TComponent owner(nullptr);
    auto* bar = new TDizMainMenu(&owner);
    TMenuItem* view = AddItem(owner, *bar->Items(), "&View");
    for (const char* caption : { "&Look", "&Customize Toolbar...", "&Picture Tools" })
        AddItem(owner, *view, caption);
    HookMenuItems(*bar, nullptr);
    auto* popup = new TDizPopupMenu(&owner);
    while (view->Count() > 0) {
        TMenuItem* item = view->Items(0);
        view->Remove(item);
        popup->Items()->Add(item);
    }
    HookMenuItems(*popup, nullptr);
    const std::map<std::string, int> ink = InkPerItem(*popup);
    ASSERT_EQ(ink.size(), 3u);
    for (const auto& [caption, n] : ink)
        EXPECT_GE(n, 12) << caption << " shows nothing";
}

} // namespace

namespace {

// The cells grow with the menu's scale as its glyphs do: the icon column 24 pixels of 1x wide and
// the caption 8 after it, a check item 6 taller than its text and the separator's row 3 high, each
// scaled; the check mark sits in the middle of its cell with a margin at least as wide as itself.
TEST(DizPopupMenu, CellsGrowWithTheScaleAroundTheirGlyphs)
{
    struct Row {
        int ppi;
        int column, separator;
    } rows[] = { { 96, 24, 3 }, { 144, 36, 5 }, { 192, 48, 6 } };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.ppi);
        menutest::ScaledMenuFont font(r.ppi);
        const double scale = r.ppi / 96.0;
        Popup p;
        TMenuItem* bold = p.Add("Bold");
        bold->AutoCheck = true;
        bold->SetChecked(true);
        TCustomDizMenuStyler& s = *p.menu->CurrentMenuStyler();
        QImage shot;
        std::vector<QRect> rects;
        p.Run([&](QMenu& m) {
            shot = m.grab().toImage();
            for (QAction* a : m.actions())
                rects.push_back(m.actionGeometry(a));
            m.close();
        });
        ASSERT_FALSE(shot.isNull());
        ASSERT_EQ(rects.size(), 7u); // New, Open, the line, Gone, Recent, Save, Bold
        const auto boxOf = [&](const QRect& area, const std::function<bool(int, int)>& wanted) {
            QRect box;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    if (wanted(x, y))
                        box |= QRect(x, y, 1, 1);
            return box;
        };

        // The column runs from the item's left edge to where the menu's background starts.
        const QRect open = rects[1];
        int column = 0;
        while (column < open.width()
            && menutest::At(shot, open.left() + column, open.center().y()) != s.Background().Color())
            ++column;
        EXPECT_EQ(column, r.column) << "icon column";
        const QRect caption = boxOf(
            open.adjusted(column, 0, 0, 0), [&](int x, int y) { return qGray(shot.pixel(x, y)) < 100; });
        ASSERT_FALSE(caption.isNull());
        EXPECT_GE(caption.left() - (open.left() + column), std::lround(8 * scale))
            << "caption from the column";
        EXPECT_EQ(rects[2].height(), r.separator) << "separator row";

        // The check item: 6 scaled taller than its text, the mark centred in its framed cell.
        const QRect item = rects[6];
        testpaint::CanvasSurface ref(10, 10);
        GetMenuFont(*ref.canvas.Font());
        EXPECT_GE(item.height(), ref.canvas.TextHeight("Bold") + std::lround(6 * scale) - 1) << "item";
        const QRect cell = boxOf(
            item, [&](int x, int y) { return menutest::At(shot, x, y) == s.IconBar().Cells().CheckBorder; });
        ASSERT_FALSE(cell.isNull());
        EXPECT_LE(cell.right() - item.left() + 1, r.column) << "the cell inside the column";
        const QRect mark = boxOf(cell, [&](int x, int y) { return menutest::At(shot, x, y) == clBlack; });
        ASSERT_FALSE(mark.isNull());
        EXPECT_LE(std::abs((mark.left() - cell.left()) - (cell.right() - mark.right())), 1)
            << "centred across";
        EXPECT_LE(std::abs((mark.top() - cell.top()) - (cell.bottom() - mark.bottom())), 1) << "centred down";
        EXPECT_LE(2 * mark.width(), cell.width()) << "margin across";
        EXPECT_LE(2 * mark.height(), cell.height()) << "margin down";
    }
}

} // namespace
