// Time for the toolbar styler to send one change code to 200 registered controls, against a Qt
// signal emitted to 200 connected slots in the same run. Both receivers only count.
#include "StylerDockPanel.h"
#include "StylerDoubles.h"

#include <QGuiApplication>
#include <QObject>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kReceivers = 200;

class Sender : public QObject {
    Q_OBJECT
signals:
    void stylerChanged(int code);
};

// Overrides the change call with a bare addition, so the timing covers the broadcast and not the
// recording done by the base class.
class CountingPanel : public RecordingDockPanel {
public:
    using RecordingDockPanel::RecordingDockPanel;
    void StylerChanged(int Code) override { count += Code; }
    long long count = 0;
};

void BM_StylerBroadcast(benchmark::State& state)
{
    TCustomZuzAdirAdoStyler styler(nullptr);
    std::vector<std::unique_ptr<CountingPanel>> panels;
    for (int i = 0; i < kReceivers; ++i) {
        // The styler is given a plain pointer. Each panel is a heap object of its own, so its
        // address holds when the vector grows.
        panels.push_back(std::make_unique<CountingPanel>("Panel" + std::to_string(i)));
        styler.AddControl(panels.back().get());
    }
    for (auto _ : state)
        styler.BroadcastChange(2);
    benchmark::DoNotOptimize(panels.front()->count);
}

void BM_QtSignal(benchmark::State& state)
{
    Sender sender;
    // Made at full size and never grown, since the slots keep a reference to it.
    std::vector<long long> counts(kReceivers);
    for (int i = 0; i < kReceivers; ++i)
        QObject::connect(&sender, &Sender::stylerChanged,
            [&counts, i](int code) { counts[static_cast<size_t>(i)] += code; });
    for (auto _ : state)
        emit sender.stylerChanged(2);
    benchmark::DoNotOptimize(counts.front());
}

} // namespace

// Taken in turns, so that a change in machine speed doesn't favour one side.
BENCHMARK(BM_StylerBroadcast);
BENCHMARK(BM_QtSignal);
BENCHMARK(BM_StylerBroadcast);
BENCHMARK(BM_QtSignal);

int main(int argc, char** argv)
{
    // Has to be set before the application object is made, which is when Qt picks its platform. A
    // value from outside is kept.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv); // the styler's fonts need one
    // Runs after Qt has taken its own options out of argv, and takes out the benchmark ones.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#include "bench_StylerBroadcast.moc"
