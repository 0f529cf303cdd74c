// One drop-down of an 8-menu bar of 10 items each: the toolbar's menu bar (items lent, measured,
// placed, popped up, painted once, closed and given back) against the same menu opened from a
// QMenuBar with the same menus. Registered interleaved, three times each; compare the best of each.
#include "ui/menus_styles/DizMenus.h"
#include "ui/ribbon/ToolBarMenuBar.h"
#include "ui/ribbon/ZuzAdirAdo.h"

#include "platform/classes/Thread.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kMenus = 8;
constexpr int kItems = 10;

std::string Caption(int menu, int item)
{
    return item < 0 ? "Menu &" + std::to_string(menu)
                    : "Command " + std::to_string(menu) + "." + std::to_string(item);
}

// Paints the open menu once and closes it, from inside its loop.
void PaintAndClose()
{
    plat::TThread::Queue([] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->repaint();
            popup->close();
        }
    });
}

void BM_ToolBarMenuBarDropDown(benchmark::State& state)
{
    plat::TForm form(nullptr);
    form.SetBounds(0, 0, 800, 200);
    auto* menu = new TDizMainMenu(&form);
    for (int m = 0; m < kMenus; ++m) {
        auto* top = new plat::TMenuItem(&form);
        top->Caption = Caption(m, -1);
        menu->Items()->Add(top);
        for (int i = 0; i < kItems; ++i) {
            auto* item = new plat::TMenuItem(&form);
            item->Caption = Caption(m, i);
            top->Add(item);
        }
    }
    auto* bar = new TZuzAdirAdo(&form);
    bar->SetParent(&form);
    bar->SetMenu(menu);
    form.Show();
    auto* button = dynamic_cast<TDizCustomToolBarButton*>(bar->ToolBarControls(3));
    for (auto _ : state) {
        PaintAndClose();
        bar->MenuBar().TrackButtonMenu(button);
        while (bar->ActiveMenu())
            plat::ProcessMessages();
    }
}

void BM_QMenuBarDropDown(benchmark::State& state)
{
    QWidget window;
    window.setGeometry(0, 0, 800, 200);
    QMenuBar menuBar(&window);
    QMenu* third = nullptr;
    for (int m = 0; m < kMenus; ++m) {
        QMenu* menu = menuBar.addMenu(QString::fromStdString(Caption(m, -1)));
        for (int i = 0; i < kItems; ++i)
            menu->addAction(QString::fromStdString(Caption(m, i)));
        if (m == 3)
            third = menu;
    }
    window.show();
    const QPoint at = menuBar.mapToGlobal(menuBar.actionGeometry(third->menuAction()).bottomLeft());
    for (auto _ : state) {
        PaintAndClose();
        third->exec(at);
    }
}

} // namespace

BENCHMARK(BM_ToolBarMenuBarDropDown)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QMenuBarDropDown)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ToolBarMenuBarDropDown)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QMenuBarDropDown)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ToolBarMenuBarDropDown)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QMenuBarDropDown)->Unit(benchmark::kMicrosecond);
