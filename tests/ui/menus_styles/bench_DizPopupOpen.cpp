// Time to open a styled popup of 20 items until its first paint has finished and close it again,
// against the same popup as a plain Qt menu (the forms layer's popup without owner drawing) in the
// same run.
#include "ui/menus_styles/DizMenus.h"

#include "platform/classes/Thread.h"

#include <QApplication>
#include <QMenu>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int kItems = 20;

void Fill(plat::TPopupMenu& menu, plat::TComponent& owner)
{
    for (int i = 0; i < kItems; ++i) {
        auto* item = new plat::TMenuItem(&owner);
        item->Caption = i == 4 ? "-" : "Item &" + std::to_string(i);
        if (i % 5 == 1)
            item->ShortCut = static_cast<plat::TShortCut>(plat::scCtrl | ('A' + i));
        if (i % 7 == 2) {
            item->AutoCheck = true;
            item->SetChecked(true);
        }
        menu.Items()->Add(item);
    }
}

// One opening: the popup shows, paints once and closes.
void OpenOnce(plat::TPopupMenu& menu)
{
    plat::TThread::Queue([&menu] {
        if (auto* m = qobject_cast<QMenu*>(menu.MenuWidget())) {
            m->repaint();
            m->close();
        }
    });
    menu.Popup(200, 100);
}

void BM_StyledPopupOpen(benchmark::State& state)
{
    plat::TComponent owner(nullptr);
    auto* menu = new TDizPopupMenu(&owner);
    Fill(*menu, owner);
    for (auto _ : state)
        OpenOnce(*menu);
}

void BM_PlainQMenuOpen(benchmark::State& state)
{
    plat::TComponent owner(nullptr);
    auto* menu = new plat::TPopupMenu(&owner);
    Fill(*menu, owner);
    for (auto _ : state)
        OpenOnce(*menu);
}

} // namespace

BENCHMARK(BM_StyledPopupOpen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainQMenuOpen)->Unit(benchmark::kMicrosecond);
