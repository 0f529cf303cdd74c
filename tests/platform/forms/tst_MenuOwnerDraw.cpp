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

#include <algorithm>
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

// An item of an owner-drawn menu with no painting handler shows its caption as an ordinary item
// does, instead of an empty row.
TEST(MenuOwnerDraw, AnItemWithoutPaintingHandlersIsDrawnAsAnOrdinaryItem)
{
    OwnerDrawn f;
    TMenuItem* plain = f.menu->Items()->Items(1);
    plain->OnAdvancedDrawItem = nullptr;
    plain->OnMeasureItem = nullptr;
    QImage shot;
    QRect rect;
    TThread::Queue([&] {
        auto* m = qobject_cast<QMenu*>(f.menu->MenuWidget());
        shot = m->grab().toImage();
        rect = m->actionGeometry(m->actions().at(1));
        m->close();
    });
    f.menu->Popup(200, 200);
    ASSERT_FALSE(rect.isEmpty());
    std::map<QRgb, int> colours;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            ++colours[shot.pixel(x, y)];
    int most = 0;
    for (const auto& [colour, n] : colours)
        most = std::max(most, n);
    // The caption's pixels: far more than a few stray ones, on a ground of one colour.
    EXPECT_GT(rect.width() * rect.height() - most, 20) << "the row is one flat colour";
    EXPECT_GT(colours.size(), 2u);
}

// Items of 100 x 20 that each fill the whole window in their own colour and ask for a square
// painted over the items in a colour of their own; counts both paintings.
struct PaintedOver {
    explicit PaintedOver(int count)
        : owner(nullptr)
        , menu(new TPopupMenu(&owner))
    {
        menu->OwnerDraw = true;
        for (int i = 0; i < count; ++i) {
            auto* item = new TMenuItem(&owner);
            item->Caption = "Item " + std::to_string(i);
            item->OnMeasureItem = [](TObject*, TCanvas&, int& w, int& h) {
                w = 100;
                h = 20;
            };
            item->OnAdvancedDrawItem = [this, i](TObject*, TCanvas&, TRect r, TMenuOwnerDrawState) {
                ++painted;
                if (i == 0)
                    square = { r.Left + 7, r.Top + 2, r.Left + 17, r.Top + 7 };
                TSize size;
                TCanvas* window = CurrentMenuWindow()->WindowCanvas(size);
                window->Brush()->SetColor(ItemColour(i));
                window->FillRect({ 0, 0, size.cx, size.cy });
                CurrentMenuWindow()->PaintOverItems([this, i](TCanvas& c, TSize) {
                    ++over;
                    c.Brush()->SetColor(OverColour(i));
                    c.FillRect(square);
                });
            };
            menu->Items()->Add(item);
        }
    }
    static TColor ItemColour(int i) { return static_cast<TColor>(0x000010 * (i + 1)); }
    static TColor OverColour(int i) { return static_cast<TColor>(0x100000 * (i + 1)); }
    static QColor Qt(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
    // Inside the first item.
    TRect square;
    TComponent owner;
    TPopupMenu* menu;
    int painted = 0;
    int over = 0;
};

TEST(MenuOwnerDraw, WhatEveryItemPaintsOverTheWindowIsPaintedOnceAfterTheItems)
{
    SetMenuArrowColumnWidth(17);
    SetMenuItemHeightScale(1.0);
    struct Case {
        const char* name;
        int items;
        bool firstItemOnly; // a paint of the first item's rectangle alone
        bool tornOff; // Qt paints its handle after the border: each request is painted at once
        int painted, over;
        int overOf, itemOf; // whose colours show in the square and in the middle
    };
    const Case cases[] = {
        { "whole window", 3, false, false, 3, 1, 2, 2 },
        { "first item's rectangle", 3, true, false, 1, 1, 0, -1 },
        { "torn off", 3, false, true, 3, 3, 2, 2 },
        // Taller than the screen: laid out in columns, the last item in the last one.
        { "columns", 60, false, false, 60, 1, 59, 59 },
    };
    for (const Case& c : cases) {
        PaintedOver f(c.items);
        QImage shot;
        QRect first;
        TThread::Queue([&] {
            auto* m = qobject_cast<QMenu*>(f.menu->MenuWidget());
            m->setTearOffEnabled(c.tornOff);
            first = m->actionGeometry(m->actions().first());
            shot = QImage(m->size(), QImage::Format_ARGB32_Premultiplied);
            shot.fill(Qt::white);
            f.painted = f.over = 0;
            if (c.firstItemOnly)
                m->render(&shot, first.topLeft(), QRegion(first));
            else
                m->render(&shot);
            m->close();
        });
        f.menu->Popup(200, 0);
        EXPECT_EQ(f.painted, c.painted) << c.name;
        EXPECT_EQ(f.over, c.over) << c.name;
        EXPECT_EQ(shot.pixelColor(first.left() + 12, first.top() + 4),
            PaintedOver::Qt(PaintedOver::OverColour(c.overOf)))
            << c.name;
        if (c.itemOf >= 0)
            EXPECT_EQ(
                shot.pixelColor(50, shot.height() / 2), PaintedOver::Qt(PaintedOver::ItemColour(c.itemOf)))
                << c.name;
        else
            EXPECT_EQ(shot.pixelColor(50, first.bottom() + 5), QColor(Qt::white)) << c.name;
    }
    SetMenuArrowColumnWidth(0);
    SetMenuItemHeightScale(0);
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
