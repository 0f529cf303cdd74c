// Time to render one status-bar-sized mark-up string (bold, a colour, a link and a blink part)
// with RenderHTML on a bitmap's canvas: drawing, measuring with a hit test, and the blink-off
// phase; against the same plain text drawn with one canvas text call in the same run.
#include "platform/canvas/Bitmap.h"
#include "platform/canvas/CanvasText.h"
#include "ui/foundation/HTMLMarkup.h"
#include "ui/foundation/HTMLRender.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

const std::string kMarkup = "<b>Clock:</b> <font color=\"#2244ff\">connected</font> to "
                            "<a href=\"http://192.168.1.10/\">192.168.1.10</a> <blink>update ready</blink>";
const plat::TRect kPanel { 2, 2, 398, 23 };

struct TSurface {
    TSurface()
    {
        bitmap.SetSize(400, 25);
        plat::TCanvas& c = *bitmap.Canvas();
        c.Font()->SetName("Liberation Sans");
        c.Font()->SetSize(9);
        c.Brush()->SetColor(plat::clBtnFace);
    }
    plat::TBitmap bitmap;
};

void Render(benchmark::State& state, bool measureOnly, bool blinkPhase)
{
    TSurface s;
    THTMLRenderOptions o;
    o.MeasureOnly = measureOnly;
    o.BlinkPhase = blinkPhase;
    o.HitX = 200;
    o.HitY = 12;
    for (auto _ : state) {
        THTMLRenderResult r;
        benchmark::DoNotOptimize(RenderHTML(*s.bitmap.Canvas(), kMarkup, kPanel, o, r));
    }
}

void BM_RenderHTMLDraw(benchmark::State& state)
{
    Render(state, false, true);
}
void BM_RenderHTMLBlinkOff(benchmark::State& state)
{
    Render(state, false, false);
}
void BM_RenderHTMLHitTest(benchmark::State& state)
{
    Render(state, true, true);
}

// The peer: the plain text of the same mark-up in one text call.
void BM_PlainTextDraw(benchmark::State& state)
{
    TSurface s;
    const std::string plain = HTMLToPlainText(kMarkup);
    for (auto _ : state) {
        plat::TRect r = kPanel;
        benchmark::DoNotOptimize(
            plat::DrawTextEx(*s.bitmap.Canvas(), plain, r, plat::DT_SINGLELINE | plat::DT_BOTTOM));
    }
}

} // namespace

BENCHMARK(BM_RenderHTMLDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderHTMLBlinkOff)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderHTMLHitTest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainTextDraw)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
