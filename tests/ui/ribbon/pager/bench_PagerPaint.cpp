// A full repaint of the ribbon pager (caption band, 8 tabs with one glowing, the active page with
// 4 toolbars of 3 buttons) against a shown QTabWidget of 8 tabs whose tabs carry similar
// gradients, in the same run; and the repaint after one glow tick of the hot tab. Registered
// interleaved, three times each; compare the best of each.
#include "ui/controls/DizGlowButton.h"
#include "ui/ribbon/pager/RibbonPage.h"
#include "ui/ribbon/pager/RibbonPager.h"
#include "ui/ribbon/toolbar/ZuzAdirAdo.h"

#include "platform/forms/Form.h"
#include "platform/forms/Timer.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTabWidget>
#include <QWidget>
#include <benchmark/benchmark.h>

namespace {

// Times painting by grabbing whole widgets into pixmaps. Both pager benchmarks build the same
// PagerScene, whose glow moves only when its manual tick source is advanced, so no real timer
// changes what is painted between iterations. The Qt benchmark builds a plain widget tree of the
// same size and uses the same captions. Setup stays outside the timed loops, except for restarting
// the glow, which runs with the clock paused.
const char* const kCaptions[8]
    = { "Home", "Insert", "Design", "Layout", "References", "Mailings", "Review", "View" };

struct PagerScene {
    PagerScene()
    {
        SetGlowTimerInterval(20);
        form.SetBounds(0, 0, 900, 300);
        pager = new TZuzAdirAdoPager(&form);
        pager->SetParent(&form);
        // With no alignment the pager keeps the 900 x 149 set next, the same area the QTabWidget
        // gets.
        pager->SetAlign(plat::TAlign::alNone);
        pager->SetBounds(0, 0, 900, 149);
        pager->Loaded();
        pager->Caption().SetCaption("Report - Tessaly");
        for (const char* caption : kCaptions)
            pager->AddDizPage(caption);
        pager->SetActivePageIndex(0);
        TDizPage* page = pager->GetDizPages(0);
        for (int t = 0; t < 4; ++t) {
            auto* bar = new TZuzAdirAdo(&form);
            bar->SetParent(page);
            // The bars start at 0, 200, 400 and 600, inside the 900 wide pager; the Qt pages place
            // their labels at the same offsets.
            bar->SetLeft(t * 200);
            for (int b = 0; b < 3; ++b) {
                auto* button = new TZuzAdirAdoButton(&form);
                button->SetCaption("Btn");
                button->SetParent(bar);
            }
        }
        pager->SetHotPageIndex(2);
        page2 = pager->GetDizPages(2);
        // The lambda holds this, so a scene must not be copied or moved once built. It reads the
        // tab's rectangle at each call, so the point stays two pixels inside tab 2 even after a
        // new layout.
        page2->CursorInPager = [this] {
            const plat::TRect r = pager->GetTabRect(2);
            return plat::TPoint { r.Left + 2, r.Top + 2 };
        };
        form.Show();
    }
    // Declared before the form so that it exists before any control is built and is destroyed only
    // after the form.
    plat::TManualTickSource ticks;
    plat::TForm form { nullptr };
    TZuzAdirAdoPager* pager;
    TDizPage* page2;
};

void BM_PagerFullRepaint(benchmark::State& state)
{
    PagerScene s;
    s.page2->StartGlow(TGlowState::gsHover, 20);
    s.ticks.Advance(40); // the glow half way
    // Nothing advances the ticks in here, so each iteration paints the same glow step.
    for (auto _ : state) {
        QPixmap p = s.pager->Widget()->grab();
        benchmark::DoNotOptimize(p);
    }
}

void BM_QTabWidgetRepaint(benchmark::State& state)
{
    QWidget window;
    window.resize(900, 300);
    auto* tabs = new QTabWidget(&window);
    tabs->setGeometry(0, 0, 900, 149);
    tabs->setStyleSheet(
        "QTabBar::tab { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f8fbff, "
        "stop:0.5 #dde9f7, stop:0.51 #cfe0f5, stop:1 #e8f1fc); border: 1px solid #8db2e3; "
        "padding: 4px 10px; } QTabBar::tab:selected { background: white; } QTabWidget::pane { "
        "background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #dfe9f5, stop:1 #c7d8ee); }");
    for (const char* caption : kCaptions) {
        // Created without a parent; addTab hands it to the tab widget, which goes with the window.
        auto* page = new QWidget;
        for (int t = 0; t < 4; ++t)
            (new QLabel("Btn Btn Btn", page))->move(t * 200, 10);
        tabs->addTab(page, caption);
    }
    window.show();
    for (auto _ : state) {
        QPixmap p = tabs->grab();
        benchmark::DoNotOptimize(p);
    }
}

// One glow tick: the page's step moves and the pager repaints as the tick asks.
void BM_PagerGlowTickRepaint(benchmark::State& state)
{
    PagerScene s;
    for (auto _ : state) {
        state.PauseTiming();
        // Restarted for each iteration, so the timed tick is the first one after a start and the
        // glow never runs to its end.
        s.page2->StartGlow(TGlowState::gsHover, 20);
        state.ResumeTiming();
        // Equals the 20 set as the glow interval, so one tick falls due; its cost is timed
        // together with the repaint.
        s.ticks.Advance(20);
        QPixmap p = s.pager->Widget()->grab();
        benchmark::DoNotOptimize(p);
    }
}

} // namespace

BENCHMARK(BM_PagerFullRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QTabWidgetRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PagerGlowTickRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PagerFullRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QTabWidgetRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PagerGlowTickRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PagerFullRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QTabWidgetRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PagerGlowTickRepaint)->Unit(benchmark::kMicrosecond);
