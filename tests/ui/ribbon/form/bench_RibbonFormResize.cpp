// A resize sweep of the demo's ribbon form (900 pixels down to 320 and back in steps of 20) against a
// QMainWindow with a QTabWidget of four pages of grouped tool buttons, in the same run. Both are top-level
// windows and do the same at each step: resized, their events processed (the resize laid out and the
// exposed window painted into its backing store once), then rendered once more into a picture by grab().
// The peer's pages and groups may shrink below their natural widths, so its tabs follow the window's width
// down to 320 as the ribbon's pager does (its groups squeezed where the ribbon's collapse). The counters
// say what was painted: "paints_per_step" counts paint events of the window and its child widgets, and
// "tabs_width_sum" the width of the tabs (or the pager) summed over a sweep. The two are registered
// interleaved, three times each; compare the best of each.
#include "ui/ribbon/demo/RibbonDemoForm.h"
#include "ui/ribbon/pager/RibbonPager.h"

#include "platform/forms/Application.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QTabWidget>
#include <QToolButton>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Counts paint events of one window and its child widgets.
class TPaintCounter : public QObject {
public:
    explicit TPaintCounter(QWidget* Window)
        : FWindow(Window)
    {
        qApp->installEventFilter(this);
    }
    ~TPaintCounter() override { qApp->removeEventFilter(this); }
    long long Count() const { return FCount; }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::Paint && Watched->isWidgetType()
            && static_cast<QWidget*>(Watched)->window() == FWindow)
            ++FCount;
        return false;
    }

private:
    QWidget* FWindow;
    long long FCount = 0;
};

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
    QWidget* pager = form.Pager()->Widget();
    TPaintCounter paints(form.Widget());
    long long sum = 0;
    for (auto _ : state)
        for (int w : widths) {
            form.SetBounds(50, 50, w, 500);
            plat::ProcessMessages();
            benchmark::DoNotOptimize(form.Widget()->grab());
            sum += pager->width();
        }
    const auto steps = state.iterations() * static_cast<int64_t>(widths.size());
    state.counters["paints_per_step"] = static_cast<double>(paints.Count()) / static_cast<double>(steps);
    state.counters["tabs_width_sum"] = static_cast<double>(sum) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(steps);
}

void BM_QMainWindowTabsResize(benchmark::State& state)
{
    QMainWindow window;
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
        // Neither the page nor its groups hold the window wider than the ribbon's pager would be.
        page->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        auto* row = new QHBoxLayout(page);
        for (const auto& [name, buttons] : pages[p]) {
            auto* group = new QGroupBox(name);
            group->setMinimumWidth(1);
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
    window.setGeometry(50, 50, 900, 500);
    window.show();
    QApplication::processEvents();
    const std::vector<int> widths = Sweep();
    TPaintCounter paints(&window);
    long long sum = 0;
    for (auto _ : state)
        for (int w : widths) {
            window.resize(w, 500);
            QApplication::processEvents();
            benchmark::DoNotOptimize(window.grab());
            sum += tabs->width();
        }
    const auto steps = state.iterations() * static_cast<int64_t>(widths.size());
    state.counters["paints_per_step"] = static_cast<double>(paints.Count()) / static_cast<double>(steps);
    state.counters["tabs_width_sum"] = static_cast<double>(sum) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(steps);
}

} // namespace

BENCHMARK(BM_RibbonFormResize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QMainWindowTabsResize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RibbonFormResize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QMainWindowTabsResize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RibbonFormResize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QMainWindowTabsResize)->Unit(benchmark::kMillisecond);
