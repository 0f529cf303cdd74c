// One drop-down of an 8-menu bar of 10 items each: the toolbar's menu bar (items lent, measured,
// placed, popped up, painted once, closed and given back) against the same menu opened from a
// QMenuBar with the same menus. Registered interleaved, three times each; compare the best of each.
// Both sides paint their open popup once the same way, into an image, since under the offscreen
// platform a popup closed from inside its loop is never exposed; the "paints" counter shows it.
#include "ui/menus_styles/DizMenus.h"
#include "ui/ribbon/menubar/ToolBarMenuBar.h"
#include "ui/ribbon/toolbar/ZuzAdirAdo.h"

#include "platform/classes/Thread.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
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

// Counts the paint events the open popups receive.
class PaintCounter final : public QObject {
public:
    int Paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched == QApplication::activePopupWidget())
            ++Paints;
        return false;
    }
};

// Paints the open menu once, into an image kept between openings, and closes it, from inside its
// loop.
void PaintAndClose(QImage& canvas)
{
    plat::TThread::Queue([&canvas] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            if (canvas.size() != popup->size())
                canvas = QImage(popup->size(), QImage::Format_ARGB32_Premultiplied);
            popup->render(&canvas);
            popup->close();
        }
    });
}

// Runs one side's openings with the paint count as a counter per opening.
template <typename Open> void Run(benchmark::State& state, Open open)
{
    PaintCounter counter;
    qApp->installEventFilter(&counter);
    QImage canvas;
    for (auto _ : state) {
        PaintAndClose(canvas);
        open();
    }
    qApp->removeEventFilter(&counter);
    state.counters["paints"] = benchmark::Counter(counter.Paints, benchmark::Counter::kAvgIterations);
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
    Run(state, [&] {
        bar->MenuBar().TrackButtonMenu(button);
        while (bar->ActiveMenu())
            plat::ProcessMessages();
    });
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
    Run(state, [&] { third->exec(at); });
}

} // namespace

BENCHMARK(BM_ToolBarMenuBarDropDown)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QMenuBarDropDown)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ToolBarMenuBarDropDown)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QMenuBarDropDown)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ToolBarMenuBarDropDown)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QMenuBarDropDown)->Unit(benchmark::kMicrosecond);
