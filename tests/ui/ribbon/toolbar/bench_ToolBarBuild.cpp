// Building and freeing a toolbar of 40 captioned buttons, each sized by its AdjustSize (caption
// measured in the styler's font), against a QToolBar given 40 text actions, built and freed the
// same way in the same run. The two are registered interleaved, three times each; compare the
// best of each.
#include "ui/ribbon/toolbar/ZuzAdirAdo.h"

#include "platform/forms/Form.h"

#include <QAction>
#include <QToolBar>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kButtons = 40;

void BM_RibbonToolBar40(benchmark::State& state)
{
    plat::TForm form(nullptr);
    form.SetBounds(0, 0, 1200, 100);
    int width = 0;
    for (auto _ : state) {
        auto* bar = new TZuzAdirAdo(nullptr);
        bar->SetParent(&form);
        for (int i = 0; i < kButtons; ++i) {
            auto* b = new TZuzAdirAdoButton(bar);
            b->SetCaption("Command " + std::to_string(i));
            b->SetShowCaption(true);
            b->SetParent(bar);
            width += b->Width();
        }
        plat::Free(bar);
    }
    benchmark::DoNotOptimize(width);
    state.SetItemsProcessed(state.iterations() * kButtons);
}

void BM_QToolBar40(benchmark::State& state)
{
    QWidget window;
    window.resize(1200, 100);
    int width = 0;
    for (auto _ : state) {
        auto* bar = new QToolBar(&window);
        bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        for (int i = 0; i < kButtons; ++i)
            bar->addAction(QString("Command %1").arg(i));
        width += bar->sizeHint().width();
        delete bar;
    }
    benchmark::DoNotOptimize(width);
    state.SetItemsProcessed(state.iterations() * kButtons);
}

} // namespace

BENCHMARK(BM_RibbonToolBar40)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QToolBar40)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RibbonToolBar40)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QToolBar40)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RibbonToolBar40)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QToolBar40)->Unit(benchmark::kMicrosecond);
