// Re-fitting a ribbon page of 8 toolbars with 5 glow buttons each (shrinking and growing the
// buttons' size states) per step of a width sweep from 1400 down to 300 and back, against a
// QHBoxLayout placing 40 QToolButtons of the same captions through the same widths, in the same
// run. Registered interleaved, three times each; compare the best of each.
#include "ui/ribbon/pager/RibbonPage.h"
#include "ui/ribbon/pager/RibbonPager.h"
#include "ui/ribbon/toolbar/ZuzAdirAdo.h"

#include "platform/forms/Form.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// With kButtons this makes the 40 buttons that both sides build; both benchmarks loop over the
// same constants and captions.
constexpr int kBars = 8;
constexpr int kButtons = 5;
constexpr int kStep = 25;

// The array size is fixed by kButtons: raising that without adding captions would leave null
// pointers here.
const char* const kCaptions[kButtons] = { "Paste", "Cut", "Copy", "Format", "Painter" };

// 1100 / 25 gives 44 steps, so 45 widths each way and 90 in all. 300 stands twice at the turn, and
// each sweep ends at the 1400 where the next one begins.
std::vector<int> Sweep()
{
    std::vector<int> widths;
    for (int w = 1400; w >= 300; w -= kStep)
        widths.push_back(w);
    for (int w = 300; w <= 1400; w += kStep)
        widths.push_back(w);
    return widths;
}

void BM_PageFitSweep(benchmark::State& state)
{
    plat::TForm form(nullptr);
    auto* pager = new TZuzAdirAdoPager(&form);
    pager->SetParent(&form);
    // No alignment, so that the width set in the loop is the pager's own and not one derived from
    // the form.
    pager->SetAlign(plat::TAlign::alNone);
    pager->SetBounds(0, 0, 1400, 149);
    pager->Loaded();
    pager->AddDizPage("Home");
    TDizPage* page = pager->GetDizPages(0);
    pager->SetActivePageIndex(0);
    for (int t = 0; t < kBars; ++t) {
        auto* bar = new TZuzAdirAdo(&form);
        page->AddZuzAdirAdo(bar);
        bar->MarkPropertiesLoaded();
        for (const char* caption : kCaptions) {
            auto* b = new TDizGlowButton(&form);
            b->SetCaption(caption);
            b->SetParent(bar);
            b->SetAutoSize(true);
        }
    }
    // Arranged once before timing, so the first layout is not part of the measured sweep.
    page->ArrangeToolBars();
    const std::vector<int> widths = Sweep();
    long long rights = 0;
    for (auto _ : state)
        for (int w : widths) {
            // Only the width changes; the height stays at 149 as in the Qt benchmark.
            pager->SetBounds(0, 0, w, 149);
            const TDizCustomToolBar* last = page->ZuzAdirAdos(kBars - 1);
            // Reads a position that depends on the fitting at each step; the sum only keeps the
            // result in use.
            rights += last->Left() + last->Width();
        }
    benchmark::DoNotOptimize(rights);
    // One item is one width step, so the item rate counts single re-fits while the reported time
    // covers a whole sweep of 90.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(widths.size()));
}

void BM_QHBoxLayoutSweep(benchmark::State& state)
{
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    std::vector<QToolButton*> buttons;
    for (int t = 0; t < kBars; ++t)
        for (const char* caption : kCaptions) {
            auto* b = new QToolButton(&window);
            b->setText(caption);
            b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            layout->addWidget(b);
            buttons.push_back(b);
        }
    // Sized and shown before the loop, which leaves only the placing of buttons to be timed.
    window.resize(1400, 149);
    window.show();
    const std::vector<int> widths = Sweep();
    long long rights = 0;
    for (auto _ : state)
        for (int w : widths) {
            // Sets the layout's rectangle directly, which places the buttons at once without a
            // window resize or its events; the window itself stays 1400 wide.
            layout->setGeometry(QRect(0, 0, w, 149));
            // QRect::right() is left + width - 1, one less than the edge summed for the toolbars,
            // so the two sums are not meant to be compared.
            rights += buttons.back()->geometry().right();
        }
    benchmark::DoNotOptimize(rights);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(widths.size()));
}

} // namespace

// Alternating the pairs spreads a slow drift of the machine's speed over both sides.
BENCHMARK(BM_PageFitSweep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QHBoxLayoutSweep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageFitSweep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QHBoxLayoutSweep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageFitSweep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QHBoxLayoutSweep)->Unit(benchmark::kMicrosecond);
