// Loading a saved style file into a styler, against QSettings reading an INI file with the same
// 303 keys and values (and nothing applied) in the same run.
#include "ui/menus_styles/OfficeStyler.h"

#include "platform/classes/AtomicFile.h"

#include <QGuiApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

struct Files {
    QTemporaryDir dir;
    std::string style;
    QString ini;
    Files()
    {
        style = (dir.path() + "/look.txt").toStdString();
        ini = dir.path() + "/look.ini";
        TZuzAdirAdoOfficeStyler s(nullptr);
        s.SetStyle(TToolBarStyle::bsOffice2007Luna);
        s.SaveToFile(style);
        // The same lines as an INI section, quotes taken off.
        std::string text = "[Style]\n";
        const std::string saved = plat::ReadWholeFile(style).value_or("");
        std::size_t at = saved.find("\r\n") + 2;
        while (at < saved.size()) {
            const std::size_t end = saved.find("\r\n", at);
            std::string line = saved.substr(at, end - at);
            if (!line.empty() && line.front() == '"')
                line = line.substr(1, line.size() - 2);
            text += line + "\n";
            at = end + 2;
        }
        plat::WriteFileAtomically(ini.toStdString(), text);
    }
};

Files& TheFiles()
{
    static Files files;
    return files;
}

void BM_LoadFromFile(benchmark::State& state)
{
    TZuzAdirAdoOfficeStyler styler(nullptr);
    for (auto _ : state)
        styler.LoadFromFile(TheFiles().style);
    benchmark::DoNotOptimize(styler.Color().Color());
}

void BM_QSettingsIni(benchmark::State& state)
{
    long long sum = 0;
    for (auto _ : state) {
        QSettings ini(TheFiles().ini, QSettings::IniFormat);
        ini.beginGroup("Style");
        for (const QString& key : ini.childKeys())
            sum += ini.value(key).toString().size();
    }
    benchmark::DoNotOptimize(sum);
}

} // namespace

BENCHMARK(BM_LoadFromFile);
BENCHMARK(BM_QSettingsIni);
BENCHMARK(BM_LoadFromFile);
BENCHMARK(BM_QSettingsIni);
BENCHMARK(BM_LoadFromFile);
BENCHMARK(BM_QSettingsIni);
