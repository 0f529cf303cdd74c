// Fitting 12 ribbon tabs into the pager's tab strip and placing them while the pager's width
// sweeps from 1200 down to 200 and back, against a shown QTabBar of the same 12 captions resized
// through the same widths (reading a tab's rectangle makes it lay its tabs out) in the same run.
// The two are registered interleaved, three times each; compare the best of each.
#include "ui/ribbon/pager/RibbonPage.h"
#include "ui/ribbon/pager/RibbonPager.h"

#include "platform/forms/Form.h"

#include <QTabBar>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kTabs = 12;
constexpr int kStep = 25;

const char* const kCaptions[kTabs] = { "Home", "Insert", "Design", "Layout", "References", "Mailings",
    "Review", "View", "Developer", "Add-ins", "Help", "Format" };

std::vector<int> Sweep()
{
    std::vector<int> widths;
    for (int w = 1200; w >= 200; w -= kStep)
        widths.push_back(w);
    for (int w = 200; w <= 1200; w += kStep)
        widths.push_back(w);
    return widths;
}

void BM_PagerFitTabsSweep(benchmark::State& state)
{
    plat::TForm form(nullptr);
    auto* pager = new TZuzAdirAdoPager(&form);
    pager->SetParent(&form);
    pager->SetAlign(plat::TAlign::alNone);
    pager->SetBounds(0, 0, 1200, 149);
    pager->Loaded();
    for (const char* caption : kCaptions)
        pager->AddDizPage(caption);
    const std::vector<int> widths = Sweep();
    long long lefts = 0;
    for (auto _ : state)
        for (int w : widths) {
            pager->SetBounds(0, 0, w, 149);
            for (int i = 0; i < kTabs; ++i)
                lefts += pager->GetTabRect(i).Left;
        }
    benchmark::DoNotOptimize(lefts);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(widths.size()));
}

void BM_QTabBarSweep(benchmark::State& state)
{
    QWidget window;
    auto* bar = new QTabBar(&window);
    for (const char* caption : kCaptions)
        bar->addTab(caption);
    window.resize(1300, 100);
    window.show();
    const std::vector<int> widths = Sweep();
    long long lefts = 0;
    for (auto _ : state)
        for (int w : widths) {
            bar->resize(w, bar->sizeHint().height());
            for (int i = 0; i < kTabs; ++i)
                lefts += bar->tabRect(i).left();
        }
    benchmark::DoNotOptimize(lefts);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(widths.size()));
}

} // namespace

BENCHMARK(BM_PagerFitTabsSweep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QTabBarSweep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PagerFitTabsSweep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QTabBarSweep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PagerFitTabsSweep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QTabBarSweep)->Unit(benchmark::kMicrosecond);
