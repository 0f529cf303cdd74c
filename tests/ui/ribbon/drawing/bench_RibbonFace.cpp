// Time to paint a 200 x 90 two-half ribbon face and a 40-band stepped fill on a bitmap's canvas,
// against a QPainter filling the same rectangle with a QLinearGradient in the same run. The
// rounds are interleaved and repeated; compare the best of each.
#include "ui/ribbon/drawing/VistaFace.h"
#include "ui/support/DrawingPrimitives.h"

#include "platform/canvas/Bitmap.h"

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int W = 200, H = 90;

plat::TBitmap& Target()
{
    static plat::TBitmap bitmap;
    if (bitmap.Width() != W) {
        bitmap.SetPixelFormat(plat::TPixelFormat::pf32bit);
        bitmap.SetSize(W, H);
    }
    return bitmap;
}

void BM_VistaGradientFace(benchmark::State& state)
{
    plat::TCanvas& canvas = *Target().Canvas();
    const TGDIPGradient kind = state.range(0) == 0 ? TGDIPGradient::ggRadial : TGDIPGradient::ggVertical;
    for (auto _ : state) {
        ribbon::DrawVistaGradient(
            canvas, { 0, 0, W, H }, 0xFCF3EB, 0xF7E4D2, 0xEFD6BF, 0xFBEFE3, 0xC6A585, kind, kind, true);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_VistaGradientFace)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_SteppedFill40(benchmark::State& state)
{
    plat::TCanvas& canvas = *Target().Canvas();
    for (auto _ : state) {
        DrawSteppedGradient(canvas, 0xFCF3EB, 0xEFD6BF, 40, { 0, 0, W, H }, false);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SteppedFill40)->Unit(benchmark::kMicrosecond);

void BM_QLinearGradientFill(benchmark::State& state)
{
    QImage image(W, H, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&image);
        QLinearGradient g(0, 0, 0, H);
        g.setColorAt(0, QColor(0xEB, 0xF3, 0xFC));
        g.setColorAt(1, QColor(0xBF, 0xD6, 0xEF));
        p.fillRect(QRect(0, 0, W, H), g);
        p.end();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_QLinearGradientFill)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    // Interleaved rounds, several of each, unless the caller chose otherwise.
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string repeat = "--benchmark_repetitions=8";
    bool chosen = false;
    for (int i = 1; i < argc; ++i)
        chosen = chosen || std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0;
    if (!chosen) {
        args.push_back(interleave.data());
        args.push_back(repeat.data());
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
