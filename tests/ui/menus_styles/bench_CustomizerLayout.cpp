// Saving a 200-item toolbar layout into the customized section and loading it back onto the
// toolbar, against QSettings writing and reading the same keys and values in the same run.
#include "ToolBarDouble.h"

#include "ui/menus_styles/Customizer.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kItems = 200;

// The bar and the customizer are plain pointers made with owner as their owner, so owner has to be
// declared before them. Members go in reverse order, so both controls are gone before dir removes
// the folder that holds their layout file.
struct Setup {
    QTemporaryDir dir;
    std::unique_ptr<plat::TComponent, plat::ComponentDeleter> owner { new plat::TComponent(nullptr) };
    TestToolBar* bar = new TestToolBar(owner.get());
    TZuzAdirAdoCustomizer* customizer = new TZuzAdirAdoCustomizer(owner.get());
    TZADLayout layout;
    std::vector<std::pair<QString, QString>> keys; // the same keys for QSettings
    QString ini;

    Setup()
    {
        // Names count from 1, while captions, hints and command numbers count from 0: i = 0 gives
        // ZuzAdirAdoButton1 with command 0. Even items are marked as made by the customizer, and
        // the image index wraps at 40, so i = 41 gets image 1.
        for (int i = 0; i < kItems; ++i) {
            auto* b = new TestToolBarButton(bar);
            b->SetName("ZuzAdirAdoButton" + std::to_string(i + 1));
            b->SetCaption("Command number " + std::to_string(i));
            b->SetHint("Runs command number " + std::to_string(i));
            b->SetImageIndex(i % 40);
            b->FCustomizerCreated = i % 2 == 0;
            b->FCommandID = i;
            b->SetParent(bar);
        }
        customizer->SetName("Cust1");
        customizer->SetZuzAdirAdo(bar);
        customizer->SetFileName((dir.path() + "/layout.ini").toStdString());
        // A copy of the bar's state, taken once the buttons are on it. Each timed round writes
        // this same copy, so what a load does to the bar can't change what is saved next.
        layout = customizer->CurrentLayout();
        layout.Caption = "Standard";
        layout.GlyphPosition = 1;
        // What the customizer writes, as plain keys and values.
        customizer->WriteCustomizedLayout(layout);
        // Opened after the write above, so it reads the section that has just been saved.
        plat::TMemIniFile file(customizer->FileName());
        plat::TStringList lines;
        file.ReadSectionValues("Cust1", lines);
        for (int i = 0; i < lines.Count(); ++i) {
            const std::string& line = lines[i];
            // The split is at the first equals sign, which leaves later ones in the value:
            // Name0=ZuzAdirAdoButton1 gives the key Name0 and the value ZuzAdirAdoButton1.
            const size_t eq = line.find('=');
            keys.emplace_back(
                QString::fromStdString(line.substr(0, eq)), QString::fromStdString(line.substr(eq + 1)));
        }
        ini = dir.path() + "/settings.ini";
    }
};

Setup* TheSetupPointer = nullptr;

// Made on first use, gone with the application (its controls are widgets).
Setup& TheSetup()
{
    if (!TheSetupPointer) {
        TheSetupPointer = new Setup;
        // Qt runs this while the application object is being destroyed, when widgets can still be
        // deleted. The destructor of a static object would run only after main has returned.
        qAddPostRoutine([] {
            delete TheSetupPointer;
            TheSetupPointer = nullptr;
        });
    }
    return *TheSetupPointer;
}

void BM_CustomizerSaveLoad(benchmark::State& state)
{
    // Fetched before the loop, so building the 200 buttons isn't timed.
    Setup& s = TheSetup();
    for (auto _ : state) {
        // Saving comes first, so the load reads the section written in the same round.
        s.customizer->WriteCustomizedLayout(s.layout);
        s.customizer->LoadCustomizedLayout();
    }
    state.counters["keys"] = static_cast<double>(s.keys.size());
    benchmark::DoNotOptimize(s.bar->GetToolBarControlCount());
}

void BM_QSettingsSaveLoad(benchmark::State& state)
{
    Setup& s = TheSetup();
    long long sum = 0;
    for (auto _ : state) {
        {
            // The inner block ends the writer before the reader is made, and sync has put the
            // values into the file by then.
            QSettings out(s.ini, QSettings::IniFormat);
            out.beginGroup("Cust1");
            out.remove("");
            for (const auto& [key, value] : s.keys)
                out.setValue(key, value);
            out.endGroup();
            out.sync();
        }
        QSettings in(s.ini, QSettings::IniFormat);
        in.beginGroup("Cust1");
        for (const auto& key : s.keys)
            sum += in.value(key.first).toString().size();
    }
    state.counters["keys"] = static_cast<double>(s.keys.size());
    benchmark::DoNotOptimize(sum);
}

} // namespace

// The two take turns three times, so a drift in the machine's speed falls on both.
BENCHMARK(BM_CustomizerSaveLoad);
BENCHMARK(BM_QSettingsSaveLoad);
BENCHMARK(BM_CustomizerSaveLoad);
BENCHMARK(BM_QSettingsSaveLoad);
BENCHMARK(BM_CustomizerSaveLoad);
BENCHMARK(BM_QSettingsSaveLoad);
