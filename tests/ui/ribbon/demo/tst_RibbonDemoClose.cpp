// The demo form closed after its context menus were used: every component it frees, in the order
// the form frees them, finds the others it points at still there or already told of their going.
// The sanitizer build reports a read of a freed menu (the links themselves: tst_Component).
#include "MenuBarFixture.h"

#include "ui/ribbon/demo/RibbonDemoForm.h"
#include "ui/ribbon/dock/DockPanel.h"
#include "ui/ribbon/toolbar/ZuzAdirAdo.h"

#include "platform/forms/Application.h"
#include "platform/forms/Menus.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using toolbartest::Later;
using toolbartest::PopupOpen;
using toolbartest::PressInMenu;

// Opens a control's context menu as a right click does and picks the item `Index` rows down.
void PickFromContextMenu(plat::TControl* Control, int Index)
{
    Later(PopupOpen, [Index] {
        for (int i = 0; i <= Index; ++i)
            PressInMenu(Qt::Key_Down);
        PressInMenu(Qt::Key_Return);
    });
    QWidget* w = Control->Widget();
    const QPoint at(4, 4);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, w->mapToGlobal(at));
    QApplication::sendEvent(w, &event);
    plat::ProcessMessages();
}

struct Pick {
    const char* over; // a toolbar's name, or "TopDock"
    int row; // the Toolbars list's row: 1 Standard, 3 Drawing
    const char* hides;
};

} // namespace

// The toolbars' context menu last opened over one control while others still name it: whichever
// goes first, the menu (made after the toolbars, so freed before them) or a control, nothing is
// read after it is freed.
TEST(RibbonDemoClose, HidingToolbarsThroughBothContextMenusThenClosingFreesCleanly)
{
    const std::vector<std::vector<Pick>> runs {
        { { "Standard", 1, "Standard" }, { "TopDock", 3, "Drawing" } },
        { { "TopDock", 3, "Drawing" }, { "Formatting", 1, "Standard" } },
        { { "Standard", 3, "Drawing" }, { "Formatting", 1, "Standard" }, { "TopDock", 3, "Drawing" } },
    };
    for (size_t r = 0; r < runs.size(); ++r) {
        SCOPED_TRACE("run " + std::to_string(r));
        auto* form = new TRibbonDemoForm(nullptr);
        form->Show();
        plat::ProcessMessages();
        for (const Pick& p : runs[r]) {
            plat::TControl* over = std::string(p.over) == "TopDock"
                ? static_cast<plat::TControl*>(form->DockPanel(TDockAlign::daTop))
                : form->ToolBar(p.over);
            TZuzAdirAdo* hidden = form->ToolBar(p.hides);
            const bool wasVisible = hidden->Visible();
            PickFromContextMenu(over, p.row);
            EXPECT_NE(hidden->Visible(), wasVisible) << p.hides << " over " << p.over;
            EXPECT_EQ(form->ToolBarsMenu()->PopupComponent(), over);
        }
        for (const char* name : { "MenuBar", "Standard", "Formatting", "Drawing", "Views", "Find", "Tools" })
            EXPECT_EQ(form->ToolBar(name)->PopupMenu(), form->ToolBarsMenu()) << name;
        plat::Free(form);
        plat::ProcessMessages();
    }
}
