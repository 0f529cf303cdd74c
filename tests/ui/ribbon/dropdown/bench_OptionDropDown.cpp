// Opening a docked toolbar's option drop-down over 20 hidden buttons until its first paint has
// finished (the panel refilled from the hidden list, sized, placed and shown, then rendered with
// every button in it), against a QToolBar in a main window opening its extension over 20 hidden
// actions (the toolbar expands over the window to show them all) until that has rendered, in the
// same run. Both are rendered through the widget's grab; closing is outside the timing in both.
// The two are registered interleaved, three times each; compare the best of each.
#include "ui/ribbon/dropdown/ControlSelectorPanel.h"
#include "ui/ribbon/dropdown/ToolBarDropDown.h"
#include "ui/ribbon/toolbar/ZuzAdirAdo.h"

#include "platform/forms/Form.h"

#include <QApplication>
#include <QMainWindow>
#include <QToolBar>
#include <QToolButton>
#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kShown = 4;
constexpr int kHidden = 20;

// Docked with a form for its parent, as a dock panel's row would leave it when too short.
class DockedToolBar : public TZuzAdirAdo {
public:
    using TZuzAdirAdo::TZuzAdirAdo;
    void SetParent(plat::TControl* AParent) override { plat::TCustomControl::SetParent(AParent); }
};

void BM_RibbonOptionDropDown(benchmark::State& state)
{
    plat::TForm form(nullptr);
    form.SetBounds(0, 0, 800, 200);
    auto* bar = new DockedToolBar(&form);
    for (int i = 0; i < kShown + kHidden; ++i) {
        auto* b = new TZuzAdirAdoButton(&form);
        b->SetCaption("Command " + std::to_string(i));
        b->SetBounds(10000 + i, 2, b->Width(), b->Height());
        b->SetParent(bar);
    }
    bar->SetParent(&form);
    form.Show();
    int width = 9 + 14;
    for (int i = 0; i < kShown; ++i)
        width += bar->ToolBarControls(i)->Width();
    bar->SetWidth(width);
    if (bar->LUHidedControls().Count() != kHidden)
        state.SkipWithError("the toolbar did not hide 20 buttons");
    int painted = 0;
    for (auto _ : state) {
        ToolBarDropDown(*bar).ShowOptionWindow(0, 0, false);
        benchmark::DoNotOptimize(ToolBarDropDown(*bar).OptionWindow()->Widget()->grab());
        painted += ToolBarDropDown(*bar).OptionWindowPanel()->ControlList().Count();
        state.PauseTiming();
        bar->HideOptionWindow();
        state.ResumeTiming();
    }
    if (painted != static_cast<int>(state.iterations()) * kHidden)
        state.SkipWithError("the drop-down did not list the 20 hidden buttons");
}

void BM_QToolBarExtension(benchmark::State& state)
{
    QMainWindow window;
    auto* bar = window.addToolBar("Standard");
    for (int i = 0; i < kShown + kHidden; ++i)
        bar->addAction(QString("Command %1").arg(i));
    window.setAnimated(false);
    window.resize(400, 200);
    window.show();
    QApplication::processEvents();
    auto* extension = bar->findChild<QToolButton*>("qt_toolbar_ext_button");
    if (!extension || !extension->isVisible())
        state.SkipWithError("the toolbar shows no extension button");
    const int closedHeight = bar->height();
    int painted = 0;
    for (auto _ : state) {
        extension->click();
        benchmark::DoNotOptimize(bar->grab());
        painted += bar->height() > closedHeight;
        state.PauseTiming();
        extension->click();
        state.ResumeTiming();
    }
    if (painted != static_cast<int>(state.iterations()))
        state.SkipWithError("the extension did not expand the toolbar");
}

} // namespace

BENCHMARK(BM_RibbonOptionDropDown)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QToolBarExtension)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RibbonOptionDropDown)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QToolBarExtension)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RibbonOptionDropDown)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QToolBarExtension)->Unit(benchmark::kMicrosecond);
