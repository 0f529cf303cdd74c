// The styled popup menu on screen: items measured and painted by the engine in a real Qt menu,
// keyboard use, OnClose, the frame rings and shape, sub-menu sides, placement, hooking, the styler's
// life and Qt's menu effects.

#include "ui/menus_styles/DizMenus.h"
#include "ui/menus_styles/MenuSystem.h"

#include "platform/canvas/ImageList.h"
#include "platform/classes/Thread.h"
#include "platform/forms/MenuOwnerDraw.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "SampleMenu.h"

#include <cstdlib>
#include <functional>

using namespace plat;

namespace {

QString GalleryDir()
{
    const char* bin = std::getenv("TESSALY_BINARY_DIR");
    const QString dir = QString(bin ? bin : ".") + "/gallery";
    QDir().mkpath(dir);
    return dir;
}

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

    // Down past the line and the disabled item lands on the sub-menu; Right opens it.
    p.clicked.clear();
    p.Run([](QMenu& m) {
        for (int i = 0; i < 3; ++i)
            Key(m, Qt::Key_Down);
        Key(m, Qt::Key_Right);
        Key(m, Qt::Key_Down);
        Key(m, Qt::Key_Return);
    });
    EXPECT_EQ(p.clicked, std::vector<std::string>({ "Two" }));
    EXPECT_EQ(p.closed, 2);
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
    EXPECT_EQ(mask.boundingRect(), QRect(1, 1, shot.width() - 2 - AW, shot.height() - 2));
    // The window moved one left and two up from where Qt put it at (300, 200).
    EXPECT_EQ(geometry.topLeft(), QPoint(299, 198));
}

} // namespace
