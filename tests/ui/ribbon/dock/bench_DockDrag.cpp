// One drag step on a dock panel of 3 rows of 4 toolbars (the second toolbar of the middle row moves
// 20 pixels and back under the pointer, pushing and pulling its row), against moving 12 plain
// widgets by the same 20 pixels with QWidget::move, in the same run. Both shown; registered
// interleaved, three times each; compare the best of each.
#include "ui/ribbon/dock/DockPanel.h"
#include "ui/ribbon/dock/ToolBarDocking.h"
#include "ui/ribbon/toolbar/ToolBarButton.h"
#include "ui/ribbon/toolbar/ZuzAdirAdo.h"

#include "platform/forms/Form.h"

#include <QApplication>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

void BM_DockDragStep(benchmark::State& state)
{
    plat::TForm form(nullptr);
    form.SetBounds(0, 0, 900, 300);
    auto* panel = new TDizDockPanel(&form);
    panel->SetParent(&form);
    std::vector<TZuzAdirAdo*> bars;
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 4; ++k) {
            auto* t = new TZuzAdirAdo(&form);
            t->SetName("Bar" + std::to_string(r) + std::to_string(k));
            for (int b = 0; b < 4; ++b) {
                auto* button = new TZuzAdirAdoButton(&form);
                button->SetBounds(1000 + 30 * b, 2, button->Width(), button->Height());
                button->SetParent(t);
            }
            t->SetParent(panel);
            if (k > 0) {
                const TZuzAdirAdo* left = bars.back();
                t->SetBounds(left->Left() + left->Width() + 2, left->Top(), t->Width(), t->Height());
            }
            bars.push_back(t);
        }
    form.Show();
    Settle();
    TZuzAdirAdo* moved = bars[5];
    Docking(*moved).TrackDrag(3, 10);
    int step = 0;
    int64_t travelled = 0;
    for (auto _ : state) {
        const int before = moved->Left();
        Docking(*moved).DragMove(3 + ((step++ & 1) ? -20 : 20), 10);
        travelled += std::abs(moved->Left() - before);
    }
    Docking(*moved).StopDrag();
    // Pixels the toolbar moved per step: 20 when every step is carried out.
    state.counters["px_per_step"] = static_cast<double>(travelled) / static_cast<double>(state.iterations());
    if (panel->RowCount() != 3)
        state.SkipWithError("the rows changed");
}

void BM_QWidgetMove12(benchmark::State& state)
{
    QWidget window;
    window.resize(900, 300);
    std::vector<QWidget*> widgets;
    for (int i = 0; i < 12; ++i) {
        auto* w = new QWidget(&window);
        w->setGeometry(3 + (i % 4) * 150, 1 + (i / 4) * 27, 140, 26);
        widgets.push_back(w);
    }
    window.show();
    Settle();
    int step = 0;
    for (auto _ : state) {
        const int d = (step++ & 1) ? -20 : 20;
        for (QWidget* w : widgets)
            w->move(w->x() + d, w->y());
        benchmark::DoNotOptimize(widgets[0]->x());
    }
}

} // namespace

BENCHMARK(BM_DockDragStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QWidgetMove12)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DockDragStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QWidgetMove12)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DockDragStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QWidgetMove12)->Unit(benchmark::kMicrosecond);
