// Repainting a toolbar of 10 captioned buttons and 2 separators with one button hot, against a
// shown QToolBar of 10 QToolButtons with a similar gradient look (a style sheet of gradient faces
// and a hot gradient), each rendered with its children into an image of its size in the same run.
// Also one repaint of the toolbar in the middle of its caption option indicator's hover glow. The
// benchmarks are registered interleaved, three times each; compare the best of each.
#include "ui/controls/DizGlowButton.h"
#include "ui/menus_styles/OfficeStyler.h"
#include "ui/ribbon/toolbar/ZuzAdirAdo.h"

#include "platform/forms/Form.h"
#include "platform/forms/Timer.h"

#include <QImage>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kButtons = 10;

struct Scene {
    Scene()
    {
        form.SetBounds(0, 0, 900, 120);
        styler.SetStyle(TToolBarStyle::bsOffice2007Luna);
        bar = new TZuzAdirAdo(&form);
        bar->SetParent(&form);
        bar->SetToolBarStyler(&styler);
        for (int i = 0; i < kButtons; ++i) {
            if (i == 3 || i == 7) {
                auto* sep = new TZuzAdirAdoSeparator(&form);
                sep->SetBounds(10000 + 20 * i, 2, 10, 22);
                sep->SetParent(bar);
            }
            auto* b = new TZuzAdirAdoButton(&form);
            b->SetCaption("Cmd " + std::to_string(i));
            b->SetShowCaption(true);
            b->SetBounds(10000 + 20 * i + 5, 2, b->Width(), b->Height());
            b->SetParent(bar);
            if (i == 4)
                hot = b;
        }
        form.Show();
        hot->Perform(plat::CM_MOUSEENTER, 0, 0);
        image = QImage(bar->Width(), bar->Height(), QImage::Format_ARGB32_Premultiplied);
    }
    void Render() { bar->Widget()->render(&image); }

    plat::TManualTickSource ticks;
    plat::TForm form { nullptr };
    TZuzAdirAdoOfficeStyler styler { &form };
    TZuzAdirAdo* bar;
    TZuzAdirAdoButton* hot = nullptr;
    QImage image;
};

void BM_RibbonToolBarRepaint(benchmark::State& state)
{
    Scene s;
    if (!s.hot->Hot())
        state.SkipWithError("the hot button is not hot");
    for (auto _ : state)
        s.Render();
    benchmark::DoNotOptimize(s.image.bits());
}

void BM_QToolBarRepaint(benchmark::State& state)
{
    QWidget window;
    window.resize(900, 120);
    auto* bar = new QToolBar(&window);
    bar->setStyleSheet(
        "QToolBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #e3efff, "
        "stop:1 #afd2ff); border: 1px solid #6593cf; border-radius: 3px; }"
        "QToolButton { border: 1px solid transparent; }"
        "QToolButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fff5cc, "
        "stop:1 #ffd98a); border: 1px solid #c2a36a; }");
    QToolButton* hot = nullptr;
    for (int i = 0; i < kButtons; ++i) {
        if (i == 3 || i == 7)
            bar->addSeparator();
        auto* b = new QToolButton(bar);
        b->setText(QString("Cmd %1").arg(i));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        bar->addWidget(b);
        if (i == 4)
            hot = b;
    }
    window.show();
    bar->resize(bar->sizeHint());
    hot->setAttribute(Qt::WA_UnderMouse, true);
    QImage image(bar->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        bar->render(&image);
    benchmark::DoNotOptimize(image.bits());
}

// The whole toolbar repainted once while its caption option indicator glows in (as each glow tick
// invalidates it).
void BM_RibbonHoverGlowRepaint(benchmark::State& state)
{
    Scene s;
    s.bar->SetShowRightHandle(false);
    s.bar->SetShowOptionIndicator(true);
    s.bar->SetShowCaption(true);
    s.bar->SetToolBarCaption("Formatting");
    s.image = QImage(s.bar->Width(), s.bar->Height(), QImage::Format_ARGB32_Premultiplied);
    const plat::TRect r = s.bar->GetCaptionOptionIndicatorRect();
    s.bar->Perform(plat::WM_MOUSEMOVE, 0, plat::MakeLParam(r.Left + 2, r.Top + 2));
    s.ticks.Advance(static_cast<unsigned>(GlowTimerInterval()) * 2); // 40 % of the glow
    if (!s.bar->Painting().ElementStates().GlowRunning)
        state.SkipWithError("the glow does not run");
    for (auto _ : state)
        s.Render();
    benchmark::DoNotOptimize(s.image.bits());
}

} // namespace

BENCHMARK(BM_RibbonToolBarRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QToolBarRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RibbonHoverGlowRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RibbonToolBarRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QToolBarRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RibbonHoverGlowRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RibbonToolBarRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QToolBarRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RibbonHoverGlowRepaint)->Unit(benchmark::kMicrosecond);
