// Arranging a docked toolbar of 40 captioned buttons, and hiding and giving back what does not fit,
// while its width sweeps down from its full length to 100 and back up, against a shown QToolBar of
// 40 text actions resized through the same widths (its layout and extension menu do the same work)
// in the same run. The two are registered interleaved, three times each; compare the best of each.
#include "ui/ribbon/toolbar/ZuzAdirAdo.h"

#include "platform/forms/Form.h"

#include <QAction>
#include <QToolBar>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kControls = 40;
constexpr int kStep = 50;

std::vector<int> Sweep(int full)
{
    std::vector<int> widths;
    for (int w = full; w >= 100; w -= kStep)
        widths.push_back(w);
    for (int w = 100; w <= full; w += kStep)
        widths.push_back(w);
    return widths;
}

void BM_RibbonToolBarSweep(benchmark::State& state)
{
    plat::TForm owner(nullptr);
    auto* bar = new TZuzAdirAdo(&owner);
    for (int i = 0; i < kControls; ++i) {
        auto* b = new TZuzAdirAdoButton(&owner);
        b->SetCaption("Command " + std::to_string(i));
        b->SetShowCaption(true);
        b->SetBounds(10000 + i, 2, b->Width(), b->Height());
        b->SetParent(bar);
    }
    const std::vector<int> widths = Sweep(bar->Width());
    int hidden = 0;
    for (auto _ : state)
        for (int w : widths) {
            bar->SetWidth(w);
            hidden += bar->LUHidedControls().Count();
        }
    benchmark::DoNotOptimize(hidden);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(widths.size()));
}

void BM_QToolBarSweep(benchmark::State& state)
{
    QWidget window;
    auto* bar = new QToolBar(&window);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (int i = 0; i < kControls; ++i)
        bar->addAction(QString("Command %1").arg(i));
    window.resize(4000, 100);
    window.show();
    bar->resize(bar->sizeHint());
    const std::vector<int> widths = Sweep(bar->sizeHint().width());
    int visible = 0;
    for (auto _ : state)
        for (int w : widths) {
            bar->resize(w, bar->height());
            visible += bar->actionAt(w - 30, bar->height() / 2) != nullptr;
        }
    benchmark::DoNotOptimize(visible);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(widths.size()));
}

} // namespace

BENCHMARK(BM_RibbonToolBarSweep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QToolBarSweep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RibbonToolBarSweep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QToolBarSweep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RibbonToolBarSweep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QToolBarSweep)->Unit(benchmark::kMicrosecond);
