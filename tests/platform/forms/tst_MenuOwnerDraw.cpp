// Owner-drawn menus: each item's size comes from its measuring handler (plus the platform's arrow
// column), every pixel of it from its painting handler with the owner-draw state; the window info
// the handler sees; a form's main menu over a Qt menu bar with clicks and shortcuts.

#include "platform/canvas/Canvas.h"
#include "platform/classes/Thread.h"
#include "platform/forms/Form.h"
#include "platform/forms/MenuOwnerDraw.h"
#include "platform/forms/Menus.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <map>

using namespace plat;

namespace {

// A popup whose items measure 100 x (20 + 4 i) and paint themselves in one colour per state.
struct OwnerDrawn {
    OwnerDrawn()
        : owner(nullptr)
        , menu(new TPopupMenu(&owner))
    {
        menu->OwnerDraw = true;
        for (int i = 0; i < 3; ++i) {
            auto* item = new TMenuItem(&owner);
            item->Caption = "Item " + std::to_string(i);
            item->Enabled = i != 2;
            item->OnMeasureItem = [i](TObject*, TCanvas&, int& w, int& h) {
                w = 100;
                h = 20 + 4 * i;
            };
            item->OnAdvancedDrawItem = [this](TObject* s, TCanvas& c, TRect r, TMenuOwnerDrawState state) {
                states[static_cast<TMenuItem*>(s)->Caption] = state;
                window[static_cast<TMenuItem*>(s)->Caption] = CurrentMenuWindow() != nullptr;
                c.Brush()->SetColor((state & odsMenuSelected) ? 0x0000FF
                        : (state & odsMenuGrayed)             ? 0x808080
                                                              : 0xFF0000);
                c.FillRect(r);
            };
            menu->Items()->Add(item);
        }
    }
    TComponent owner;
    TPopupMenu* menu;
    std::map<std::string, TMenuOwnerDrawState> states;
    std::map<std::string, bool> window;
};

TEST(MenuOwnerDraw, ItemsTakeTheirSizeAndEveryPixelFromTheirHandlers)
{
    SetMenuArrowColumnWidth(17);
    SetMenuItemHeightScale(1.0);
    OwnerDrawn f;
    QImage shot;
    std::vector<QRect> rects;
    TThread::Queue([&] {
        auto* m = qobject_cast<QMenu*>(f.menu->MenuWidget());
        QTest::keyClick(m, Qt::Key_Down);
        shot = m->grab().toImage();
        for (QAction* a : m->actions())
            rects.push_back(m->actionGeometry(a));
        m->close();
    });
    f.menu->Popup(200, 200);
    ASSERT_EQ(rects.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rects[static_cast<size_t>(i)].width(), 100 + 17) << i;
        EXPECT_EQ(rects[static_cast<size_t>(i)].height(), 20 + 4 * i) << i;
    }
    // Item 0 selected (blue), 1 normal (red), 2 disabled (grey); the panel paints nothing of its own.
    EXPECT_EQ(f.states["Item 0"], odsMenuSelected);
    EXPECT_EQ(f.states["Item 1"], 0u);
    EXPECT_EQ(f.states["Item 2"], odsMenuGrayed);
    EXPECT_TRUE(f.window["Item 0"]);
    EXPECT_EQ(shot.pixelColor(rects[0].center()), QColor(255, 0, 0)); // TColor $0000FF is red
    EXPECT_EQ(shot.pixelColor(rects[1].center()), QColor(0, 0, 255));
    EXPECT_EQ(shot.pixelColor(rects[2].center()), QColor(128, 128, 128));
    EXPECT_EQ(CurrentMenuWindow(), nullptr);
    SetMenuArrowColumnWidth(0);
    SetMenuItemHeightScale(0);
}

TEST(MenuOwnerDraw, OnDrawItemPaintsWhenThereIsNoAdvancedHandler)
{
    OwnerDrawn f;
    bool selectedSeen = false;
    int calls = 0;
    TMenuItem* item = f.menu->Items()->Items(0);
    item->OnAdvancedDrawItem = nullptr;
    item->OnDrawItem = [&](TObject*, TCanvas&, TRect, bool selected) {
        ++calls;
        selectedSeen = selectedSeen || selected;
    };
    TThread::Queue([&] {
        auto* m = qobject_cast<QMenu*>(f.menu->MenuWidget());
        QTest::keyClick(m, Qt::Key_Down);
        m->grab();
        m->close();
    });
    f.menu->Popup(200, 200);
    EXPECT_GT(calls, 0);
    EXPECT_TRUE(selectedSeen);
}

TEST(MainMenu, BarOfTheFormClicksAndShortcuts)
{
    TForm form(nullptr);
    form.SetBounds(30, 30, 300, 150);
    auto* menu = new TMainMenu(&form);
    form.SetMenu(menu);
    std::vector<std::string> clicked;
    auto add = [&](const std::string& caption, TMenuItem* parent) {
        auto* item = new TMenuItem(&form);
        item->Caption = caption;
        item->OnClick = [&clicked](TObject* s) { clicked.push_back(static_cast<TMenuItem*>(s)->Caption); };
        (parent ? parent : menu->Items())->Add(item);
        return item;
    };
    TMenuItem* file = add("&File", nullptr);
    add("&Save", file)->ShortCut = static_cast<TShortCut>(scCtrl | 'S');
    add("&Help", nullptr);
    form.Show();
    auto* bar = qobject_cast<QMenuBar*>(menu->MenuBarWidget());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->width(), form.Widget()->width());
    ASSERT_EQ(bar->actions().size(), 2);
    EXPECT_EQ(bar->actions()[0]->text(), "&File");
    // A bar item without sub-items clicks at once.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(bar->actions()[1]).center());
    EXPECT_EQ(clicked, std::vector<std::string>({ "&Help" }));
    clicked.clear();
    QTest::keyClick(form.Widget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(clicked, std::vector<std::string>({ "&Save" }));
    // A new item rebuilds the bar; the form grows and so does the bar.
    add("&View", nullptr);
    bar = qobject_cast<QMenuBar*>(menu->MenuBarWidget());
    EXPECT_EQ(bar->actions().size(), 3);
    form.SetBounds(30, 30, 400, 150);
    EXPECT_EQ(bar->width(), form.Widget()->width());
}

TEST(MainMenu, DesktopWidthIsTheScreensTogether)
{
    int right = 0;
    for (QScreen* s : QGuiApplication::screens())
        right = std::max(right, s->geometry().right() + 1);
    EXPECT_EQ(DesktopWidth(), right);
}

} // namespace
