// A resize sweep of the demo's ribbon form (900 pixels down to 320 and back in steps of 20, each
// step laid out and rendered into a picture: the offscreen platform paints no unexposed window) against a
// QMainWindow with a QTabWidget of four pages of grouped tool buttons resized through the same widths (inside
// a shown host, so that each resize is laid out at once), in the same run. The two are registered
// interleaved, three times each; compare the best of each.
#include "ui/ribbon/demo/RibbonDemoForm.h"

#include "platform/forms/Application.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QTabWidget>
#include <QToolButton>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

std::vector<int> Sweep()
{
    std::vector<int> widths;
    for (int w = 900; w >= 320; w -= 20)
        widths.push_back(w);
    for (int w = 320; w <= 900; w += 20)
        widths.push_back(w);
    return widths;
}

void BM_RibbonFormResize(benchmark::State& state)
{
    TRibbonDemoForm form(nullptr);
    form.SetBounds(50, 50, 900, 500);
    form.Show();
    plat::ProcessMessages();
    const std::vector<int> widths = Sweep();
    for (auto _ : state)
        for (int w : widths) {
            form.SetBounds(50, 50, w, 500);
            plat::ProcessMessages();
            benchmark::DoNotOptimize(form.Widget()->grab());
        }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(widths.size()));
}

void BM_QMainWindowTabsResize(benchmark::State& state)
{
    // Inside a shown host, so that each resize lays out at once as the form's bounds do (a
    // top-level window's resize only reaches it later through the platform).
    QWidget host;
    host.setGeometry(50, 50, 1000, 600);
    auto* mainWindow = new QMainWindow(&host, Qt::Widget);
    QMainWindow& window = *mainWindow;
    auto* tabs = new QTabWidget;
    const std::vector<std::vector<std::pair<QString, int>>> pages {
        { { "Clipboard", 3 }, { "Font", 3 }, { "Paragraph", 2 }, { "Editing", 2 } },
        { { "Pages", 2 }, { "Tables", 1 }, { "Pictures", 3 } },
        { { "Views", 3 }, { "Zoom", 2 }, { "Window", 3 } },
        {},
    };
    const char* captions[] = { "Home", "Insert", "View", "Drawings" };
    for (size_t p = 0; p < pages.size(); ++p) {
        auto* page = new QWidget;
        auto* row = new QHBoxLayout(page);
        for (const auto& [name, buttons] : pages[p]) {
            auto* group = new QGroupBox(name);
            auto* inner = new QHBoxLayout(group);
            for (int k = 0; k < buttons; ++k) {
                auto* b = new QToolButton;
                b->setText(name + " " + QString::number(k + 1));
                inner->addWidget(b);
            }
            row->addWidget(group);
        }
        row->addStretch();
        tabs->addTab(page, captions[p]);
    }
    tabs->setMaximumHeight(149);
    auto* central = new QWidget;
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(tabs);
    column->addStretch();
    window.setCentralWidget(central);
    window.setGeometry(0, 0, 900, 500);
    host.show();
    QApplication::processEvents();
    const std::vector<int> widths = Sweep();
    long long sum = 0;
    for (auto _ : state)
        for (int w : widths) {
            window.resize(w, 500);
            QApplication::processEvents();
            benchmark::DoNotOptimize(window.grab());
            sum += tabs->width();
        }
    benchmark::DoNotOptimize(sum);
    state.counters["tabs_width_sum"] = static_cast<double>(sum);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(widths.size()));
}

} // namespace

BENCHMARK(BM_RibbonFormResize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QMainWindowTabsResize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RibbonFormResize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QMainWindowTabsResize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RibbonFormResize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QMainWindowTabsResize)->Unit(benchmark::kMillisecond);
