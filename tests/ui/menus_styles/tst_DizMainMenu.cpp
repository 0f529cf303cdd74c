// The styled menu bar of a form on screen: hooking at EndUpdate, nothing painted while updating,
// the bar gradient, the drop-down flush under its bar item with its top edge open there, keyboard,
// shortcuts from the form, and pictures of the bar with a drop-down and a sub-menu.

#include "GallerySheet.h"
#include "ui/menus_styles/DizMenus.h"
#include "ui/menus_styles/MenuSystem.h"

#include "platform/forms/Form.h"
#include "platform/forms/MenuOwnerDraw.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "TestEnv.h"

#include <cstdlib>

using namespace plat;

namespace {

using gallery::GalleryDir;

// A form with "&File" (New Ctrl+N, Open, a line, Recent with One and Two) and "&Edit" (Copy).
struct BarForm {
    BarForm()
    {
        form.SetBounds(40, 40, 360, 220);
        menu = new TDizMainMenu(&form);
        form.SetMenu(menu);
        menu->BeginUpdate();
        file = Add("&File");
        Add("&New", file)->ShortCut = static_cast<TShortCut>(scCtrl | 'N');
        Add("&Open", file);
        Add("-", file);
        TMenuItem* recent = Add("&Recent", file);
        Add("One", recent);
        Add("Two", recent);
        edit = Add("&Edit");
        Add("&Copy", edit);
        menu->EndUpdate();
        form.Show();
        QTest::qWait(10);
    }
    TMenuItem* Add(const std::string& caption, TMenuItem* parent = nullptr)
    {
        auto* item = new TMenuItem(&form);
        item->Caption = caption;
        item->OnClick = [this](TObject* s) { clicked.push_back(static_cast<TMenuItem*>(s)->Caption); };
        (parent ? parent : menu->Items())->Add(item);
        return item;
    }
    QMenuBar& Bar() const { return *qobject_cast<QMenuBar*>(menu->MenuBarWidget()); }
    QAction* BarAction(int i) const { return Bar().actions().at(i); }
    // Opens the drop-down of bar item i with the mouse and answers it once painted.
    QMenu* Open(int i)
    {
        QTest::mouseClick(&Bar(), Qt::LeftButton, {}, Bar().actionGeometry(BarAction(i)).center());
        QMenu* m = BarAction(i)->menu();
        testenv::waitUntil([&] { return m && m->isVisible(); }, std::chrono::seconds(2));
        m->grab();
        return m;
    }
    TForm form { nullptr };
    TDizMainMenu* menu;
    TMenuItem* file;
    TMenuItem* edit;
    std::vector<std::string> clicked;
};

TEST(DizMainMenu, ItemsGetHandlersAtEndUpdateAndTheBarPaintsNothingWhileUpdating)
{
    BarForm f;
    EXPECT_TRUE(f.file->OnAdvancedDrawItem);
    auto* late = new TMenuItem(&f.form);
    late->Caption = "&Help";
    f.menu->Items()->Add(late); // outside an update: only a refresh
    EXPECT_FALSE(late->OnAdvancedDrawItem);
    f.menu->EndUpdate(); // at count 0: stays 0, hooks everything again
    EXPECT_EQ(f.menu->UpdateCount(), 0);
    EXPECT_TRUE(late->OnAdvancedDrawItem);

    TCustomDizMenuStyler& s = *f.menu->CurrentMenuStyler();
    s.RootItem().SetColor(0x2040E0);
    s.RootItem().SetColorTo(0x2040E0);
    const QRect item = f.Bar().actionGeometry(f.BarAction(0));
    const QImage painted = f.Bar().grab().toImage();
    EXPECT_EQ(menutest::At(painted, item.right() - 2, item.center().y()), 0x2040E0);
    // The last item of the row paints the gradient on to the end of the bar.
    EXPECT_EQ(menutest::At(painted, painted.width() - 3, item.center().y()), 0x2040E0);
    f.menu->BeginUpdate();
    const QImage updating = f.Bar().grab().toImage();
    EXPECT_NE(menutest::At(updating, item.right() - 2, item.center().y()), 0x2040E0);
    f.menu->EndUpdate();
}

// A bar item under the resting pointer shows the hover colours, an open one the selected look;
// either way the bar keeps its gradient on to its end.
TEST(DizMainMenu, HoveredAndOpenBarItemsAndTheGradientBeyondTheLast)
{
    const struct {
        const char* name;
        int item;
        bool open;
        TColor face;
    } rows[] = {
        { "hovered first", 0, false, 0x30C030 },
        { "hovered last", 1, false, 0x30C030 },
        { "open first", 0, true, 0xC03030 },
        { "open last", 1, true, 0xC03030 },
    };
    for (const auto& r : rows) {
        BarForm f;
        TCustomDizMenuStyler& s = *f.menu->CurrentMenuStyler();
        TRootItem& root = s.RootItem();
        root.SetColor(0x2040E0);
        root.SetColorTo(0x2040E0);
        for (int i = 0; i < 2; ++i) {
            root.SetHoverColor(i, 0x30C030);
            root.SetSelectedColor(i, 0xC03030);
        }
        root.HoverBorderColor = 0x105010;
        root.SelectedBorderColor = 0x501010;
        const QRect item = f.Bar().actionGeometry(f.BarAction(r.item));
        QMenu* menu = nullptr;
        if (r.open) {
            menu = f.Open(r.item);
            ASSERT_NE(menu, nullptr) << r.name;
        } else {
            QMouseEvent move(QEvent::MouseMove, item.center(), f.Bar().mapToGlobal(item.center()),
                Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&f.Bar(), &move);
            ASSERT_EQ(f.Bar().activeAction(), f.BarAction(r.item)) << r.name;
        }
        const QImage bar = f.Bar().grab().toImage();
        const int y = item.center().y();
        EXPECT_EQ(menutest::At(bar, item.left() + 3, y), r.face) << r.name; // left of the caption
        EXPECT_EQ(menutest::At(bar, item.left(), y), r.open ? 0x501010 : 0x105010) << r.name << ": border";
        const QRect last = f.Bar().actionGeometry(f.BarAction(1));
        for (int x : { last.right() + 3, (last.right() + bar.width()) / 2, bar.width() - 3 })
            EXPECT_EQ(menutest::At(bar, x, y), 0x2040E0) << r.name << " at " << x;
        if (r.item == 1) {
            const QRect first = f.Bar().actionGeometry(f.BarAction(0));
            EXPECT_EQ(menutest::At(bar, first.left() + 3, y), 0x2040E0) << r.name << ": the other item";
        }
        if (menu)
            menu->close();
    }
}

TEST(DizMainMenu, DropDownOpensFlushUnderItsBarItemWithItsTopEdgeOpen)
{
    BarForm f;
    TCustomDizMenuStyler& s = *f.menu->CurrentMenuStyler();
    QMenu* m = f.Open(0);
    ASSERT_NE(m, nullptr);
    const QRect item = f.Bar().actionGeometry(f.BarAction(0));
    const QPoint itemBottomLeft = f.Bar().mapToGlobal(QPoint(item.left(), item.bottom() + 1));
    EXPECT_EQ(m->geometry().topLeft(), itemBottomLeft - QPoint(1, 2));
    const QImage shot = m->grab().toImage();
    // Row 1 is the top of the outer ring: open (background) under the bar item, border beyond it.
    EXPECT_EQ(menutest::At(shot, item.width() / 2, 1), s.Background().Color());
    EXPECT_EQ(menutest::At(shot, item.width() + 8, 1), s.MenuBorderColor());
    EXPECT_EQ(menutest::At(shot, 1, 20), s.MenuBorderColor());
    EXPECT_EQ(menutest::At(shot, 2, 20), s.Background().Color());
    m->close();
}

TEST(DizMainMenu, KeyboardAndShortcuts)
{
    BarForm f;
    QMenu* m = f.Open(0);
    QTest::keyClick(m, Qt::Key_Down); // New is current after the mouse opened it? Qt starts with none
    QTest::keyClick(m, Qt::Key_Down);
    QTest::keyClick(m, Qt::Key_Return);
    ASSERT_EQ(f.clicked.size(), 1u);
    EXPECT_EQ(f.clicked[0], "&Open");
    f.clicked.clear();
    QTest::keyClick(f.form.Widget(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(f.clicked, std::vector<std::string>({ "&New" }));
    EXPECT_FALSE(f.BarAction(0)->menu()->isVisible());
}

// The form with its bar, the open drop-down and its open sub-menu, as the user sees them.
QImage Screen(QWidget& form, const QList<QMenu*>& menus)
{
    QRect area = form.geometry();
    for (QMenu* m : menus)
        area |= m->geometry();
    area.adjust(-8, -8, 8, 8);
    QImage image(area.size(), QImage::Format_RGB32);
    image.fill(QColor(90, 110, 130));
    QPainter p(&image);
    p.drawImage(form.geometry().topLeft() - area.topLeft(), form.grab().toImage());
    for (QMenu* m : menus) {
        p.save();
        p.translate(m->geometry().topLeft() - area.topLeft());
        if (!m->mask().isEmpty())
            p.setClipRegion(m->mask());
        p.drawImage(0, 0, m->grab().toImage());
        p.restore();
    }
    return image;
}

TEST(DizMainMenu, PicturesOfTheBarWithDropDownAndSubMenu)
{
    for (const int ppi : { 96, 144 }) {
        menutest::ScaledMenuFont font(ppi);
        BarForm f;
        f.menu->Refresh();
        QMenu* m = f.Open(0);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(m, Qt::Key_Down);
        QTest::keyClick(m, Qt::Key_Right);
        QTest::qWait(20);
        auto* sub = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(sub, nullptr);
        ASSERT_NE(sub, m);
        sub->grab();
        const QImage shot = Screen(*f.form.Widget(), { m, sub });
        EXPECT_TRUE(shot.save(GalleryDir() + QString("/live_bar_%1.png").arg(ppi)));
        sub->close();
        m->close();
    }
}

} // namespace

namespace {

TEST(DizMainMenu, TheStylersFontRepaintsTheBarUntilTheMenuGoes)
{
    TComponent owner(nullptr);
    auto* styler = new TDizMenuStyler(&owner);
    {
        BarForm f;
        f.menu->SetMenuStyler(styler);
        ASSERT_TRUE(styler->Font().OnChange);
        styler->Font().OnChange(&styler->Font()); // a repaint of the bar, nothing more
        f.menu->SetMenuStyler(nullptr);
        EXPECT_FALSE(styler->Font().OnChange);
        f.menu->SetMenuStyler(styler);
    }
    EXPECT_FALSE(styler->Font().OnChange); // the menu has gone; the styler keeps no handler of it
}

} // namespace
