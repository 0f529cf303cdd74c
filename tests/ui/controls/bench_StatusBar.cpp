// Time to paint the main window's 533 x 25 status bar (three centred panels of 85, 140 and 50
// pixels, Office 2007 Luna): with text panels, and with the update notice's blinking mark-up in
// panel 2 in both blink phases; against a plain QStatusBar of the same size with three QLabels of
// the same texts, rendered the same way in the same run.
#include "ui/controls/DizOfficeStatusBar.h"

#include "platform/forms/Form.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QStatusBar>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr int W = 533, H = 25;
const char* const kNotice
    = "<FONT color=\"#2244ff\"><B><blink>Click && get update: ver.1.2.3</blink></B></font>";

// The window timer stays off: the benchmark's ticks are the only ones.
class QuietBar : public TDizOfficeStatusBar {
public:
    explicit QuietBar(plat::TComponent* AOwner)
        : TDizOfficeStatusBar(AOwner)
    {
        WindowTimer().SetEnabled(false);
    }
};

struct Bar {
    explicit Bar(bool notice)
    {
        form.SetBounds(0, 0, W, 120);
        styler = new TDizOfficeStatusBarOfficeStyler(&form);
        styler->SetStyle(TOfficeStatusBarStyle::psOffice2007Luna);
        bar = new QuietBar(&form);
        bar->SetParent(&form);
        bar->SetBounds(0, 95, W, H);
        for (int w : { 85, 140, 50 }) {
            TDizOfficeStatusPanel* p = bar->Panels().Add();
            p->SetWidth(w);
            p->SetAlignment(plat::TAlignment::taCenter);
        }
        bar->Panels()[0]->SetText("disconnected");
        bar->Panels()[1]->SetText("192.168.1.10");
        bar->Panels()[2]->SetButton(true);
        if (notice) {
            TDizOfficeStatusPanel* p = bar->Panels()[2];
            p->SetStyle(TDizOfficeStatusPanelStyle::psHTML);
            p->SetAppearanceStyle(TPanelAppearanceStyle::psDark);
            p->SetText(kNotice);
        }
        bar->SetStyler(styler);
    }
    // Timer ticks until the blink text is shown (true) or hidden.
    void Phase(bool shown)
    {
        for (int i = 0; i < 11; ++i) {
            bar->Perform(TDizOfficeStatusBar::WM_TIMER, TDizOfficeStatusBar::kTimerId, 0);
            if ((bar->TimerCount() > 5) == shown)
                return;
        }
    }
    plat::TForm form { nullptr };
    TDizOfficeStatusBarOfficeStyler* styler = nullptr;
    TDizOfficeStatusBar* bar = nullptr;
};

void PaintBar(benchmark::State& state, bool notice, bool shown)
{
    Bar b(notice);
    b.Phase(shown);
    QImage image(W, H, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        b.bar->Widget()->render(&image);
        benchmark::ClobberMemory();
    }
}

void BM_StatusBarText(benchmark::State& state)
{
    PaintBar(state, false, true);
}
void BM_StatusBarBlinkOn(benchmark::State& state)
{
    PaintBar(state, true, true);
}
void BM_StatusBarBlinkOff(benchmark::State& state)
{
    PaintBar(state, true, false);
}

// The peer: a plain QStatusBar with three labels of the same widths and texts.
void BM_PlainQStatusBar(benchmark::State& state)
{
    QStatusBar bar;
    bar.setSizeGripEnabled(true);
    bar.resize(W, H);
    const char* const texts[] = { "disconnected", "192.168.1.10", "Click & get update: ver.1.2.3" };
    const int widths[] = { 85, 140, 50 };
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(QString::fromUtf8(texts[i]));
        label->setFixedWidth(widths[i]);
        label->setAlignment(Qt::AlignCenter);
        bar.addWidget(label);
    }
    bar.ensurePolished();
    QImage image(W, H, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        bar.render(&image);
        benchmark::ClobberMemory();
    }
}

} // namespace

// Registered interleaved, three times each, so that a change of the machine's load falls on all
// alike; compare the best of each.
BENCHMARK(BM_StatusBarText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StatusBarBlinkOn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StatusBarBlinkOff)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainQStatusBar)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StatusBarText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StatusBarBlinkOn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StatusBarBlinkOff)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainQStatusBar)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StatusBarText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StatusBarBlinkOn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StatusBarBlinkOff)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainQStatusBar)->Unit(benchmark::kMicrosecond);
