// One record move seen by eleven data-aware glow buttons linked to the same data set, each of
// which changes its enabled state and reloads its glyph; against eleven QPushButtons given the same
// enabled changes and icon swaps in the same run.
#include "ui/controls/DBDizGlowButton.h"

#include "platform/forms/Form.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>

namespace {

constexpr int kButtons = 11;

void BM_RecordMoveSeenByElevenButtons(benchmark::State& state)
{
    plat::TForm form(nullptr);
    form.SetBounds(0, 0, 800, 60);
    plat::TMemDataSet set(nullptr, { "a", "b", "c" });
    plat::TDataSource source(nullptr);
    source.SetDataSet(&set);
    // Buttons that all flip between the first and the last record.
    constexpr std::array<TDBGlowButtonType, 4> kinds = { TDBGlowButtonType::dbFirst,
        TDBGlowButtonType::dbPrior, TDBGlowButtonType::dbNext, TDBGlowButtonType::dbLast };
    for (int i = 0; i < kButtons; ++i) {
        auto* b = new TDBDizGlowButton(&form);
        b->SetParent(&form);
        b->SetBounds(5 + i * 66, 5, 62, 28);
        b->SetDBButtonType(kinds[static_cast<size_t>(i) % kinds.size()]);
        b->SetDataSource(&source);
    }
    set.Open();
    bool atEnd = false;
    for (auto _ : state) {
        atEnd ? set.First() : set.Last();
        atEnd = !atEnd;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecordMoveSeenByElevenButtons)->Unit(benchmark::kMicrosecond);

// The peer: the same eleven enabled changes and icon swaps on plain push buttons.
void BM_PlainPushButtons(benchmark::State& state)
{
    QWidget parent;
    parent.resize(800, 60);
    std::array<QPushButton*, kButtons> buttons {};
    QPixmap on(16, 16), off(16, 16);
    on.fill(Qt::black);
    off.fill(Qt::lightGray);
    const QIcon onIcon(on), offIcon(off);
    for (int i = 0; i < kButtons; ++i) {
        buttons[static_cast<size_t>(i)] = new QPushButton(&parent);
        buttons[static_cast<size_t>(i)]->setGeometry(5 + i * 66, 5, 62, 28);
    }
    bool enabled = false;
    for (auto _ : state) {
        enabled = !enabled;
        for (QPushButton* b : buttons) {
            b->setEnabled(enabled);
            b->setIcon(enabled ? onIcon : offIcon);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainPushButtons)->Unit(benchmark::kMicrosecond);

} // namespace
