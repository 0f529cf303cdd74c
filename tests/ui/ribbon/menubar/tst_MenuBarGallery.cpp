// Gallery sheets of the menu bar: a drop-down open under its button, and a full-size menu bar of an
// MDI frame with the maximized child's caption buttons (plain, close hot, restore pressed).

#include "MenuBarFixture.h"

#include "ChildRun.h"
#include "GallerySheet.h"

#include "platform/forms/Form.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace plat;
using namespace toolbartest;

namespace {

TEST(MenuBarGallery, AnOpenMenuBar)
{
    if (!testenv::InAProcessOfItsOwn())
        return;
    MenuBar m;
    m.form.SetBounds(100, 100, 360, 60);
    QImage sheet;
    // Queued before the drop-down opens, because TrackButtonMenu below returns only once the menu
    // has closed; the step runs while the popup is up.
    Later(PopupOpen, [&] {
        QWidget* popup = QApplication::activePopupWidget();
        PressInMenu(Qt::Key_Down);
        const QImage bar = m.bar->Widget()->grab().toImage();
        const QImage menu = popup->grab().toImage();
        const QPoint barAt = m.bar->Widget()->mapToGlobal(QPoint(0, 0));
        // Taken relative to the bar's top left corner, which is drawn at (0, 0) on the sheet.
        const QPoint menuAt = popup->mapToGlobal(QPoint(0, 0)) - barAt;
        // Wide enough for whichever reaches further right, plus 4 pixels: a 360 wide bar with a
        // 150 wide menu at x 40 gives max(360, 190) + 4 = 364. The height counts the menu alone,
        // as it hangs below the bar.
        sheet = QImage(std::max(bar.width(), menuAt.x() + menu.width()) + 4, menuAt.y() + menu.height() + 4,
            QImage::Format_RGB32);
        sheet.fill(QColor(240, 240, 240));
        QPainter p(&sheet);
        p.drawImage(0, 0, bar);
        p.drawImage(menuAt, menu);
        // Escape comes last: it closes the popup the grabs above need and lets TrackButtonMenu
        // return.
        PressInMenu(Qt::Key_Escape);
    });
    ASSERT_TRUE(m.bar->MenuBar().TrackButtonMenu(m.Button(1)));
    ASSERT_FALSE(sheet.isNull());
    gallery::SaveSheet({ { "Edit dropped", sheet } }, "ribbon_menubar_open");
}

TEST(MenuBarGallery, AFullSizeMenuBarWithAMaximizedChildsButtons)
{
    if (!testenv::InAProcessOfItsOwn())
        return;
    TForm frame(nullptr);
    frame.SetBounds(0, 0, 420, 200);
    frame.SetFormStyle(TFormStyle::fsMDIForm);
    auto* menu = new TDizMainMenu(&frame);
    for (const char* caption : { "&File", "&Edit", "&Window" }) {
        auto* item = new TMenuItem(&frame);
        item->Caption = caption;
        menu->Items()->Add(item);
    }
    auto* bar = new OpenToolBar(&frame);
    bar->SetParent(&frame);
    bar->SetMenu(menu);
    // The bounds must stay 400 by 26, since the mouse points below depend on them: y 13 is
    // mid-height, x 388 lies 12 from the right edge and x 369 lies 31 from it.
    bar->SetAutoSize(false);
    bar->SetBounds(0, 0, 400, 26);
    bar->SetFullSize(true);
    bar->SetAutoMDIButtons(true);
    frame.Show();
    auto* child = new TForm(&frame);
    child->SetCaption("Report");
    child->SetFormStyle(TFormStyle::fsMDIChild);
    child->Show();
    ASSERT_TRUE(testenv::waitUntil([&] { return frame.ActiveMDIChild() == child; }));
    child->SetWindowState(TWindowState::wsMaximized);
    gallery::Items items;
    items.emplace_back("maximized child", bar->Widget()->grab().toImage());
    ASSERT_TRUE(ToolBarMenuBar(*bar).MDIButtonsVisible());
    QTest::mouseMove(bar->Widget(), QPoint(388, 13));
    items.emplace_back("close hot", bar->Widget()->grab().toImage());
    // Held down during the grab so that the pressed look is drawn; the release follows at x 200,
    // well away from the press.
    QTest::mousePress(bar->Widget(), Qt::LeftButton, {}, QPoint(369, 13));
    items.emplace_back("restore pressed", bar->Widget()->grab().toImage());
    QTest::mouseRelease(bar->Widget(), Qt::LeftButton, {}, QPoint(200, 13));
    EXPECT_EQ(child->WindowState(), TWindowState::wsNormal); // restore acts wherever released
    gallery::SaveSheet(items, "ribbon_menubar_mdi");
}

} // namespace
