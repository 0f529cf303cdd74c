// CPU time to load, size and draw each picture the fuzzers once found slow (the kept regression
// inputs of the picture and metafile fuzzers): as a picture a user picks (loaded, sized, drawn
// into a button-sized rectangle) and as a picture an HTML text carries (loaded and drawn).
// Process CPU time, since the image library spreads large conversions over its own threads.
#include "platform/canvas/Bitmap.h"
#include "ui/foundation/DizGPPicture.h"
#include "ui/foundation/DizPictureContainer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string TestsFolder()
{
    if (const char* source = std::getenv("TESSALY_SOURCE_DIR"))
        return std::string(source) + "/tests";
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().string();
}

std::string ReadAll(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

void LoadSizeDraw(benchmark::State& state, const std::string& bytes)
{
    plat::TBitmap surface;
    surface.SetSize(200, 120);
    plat::TCanvas& canvas = *surface.Canvas();
    for (auto _ : state) {
        TDizGPPicture picture;
        picture.LoadFromStream(bytes);
        picture.GetImageSizes();
        canvas.StretchDraw(plat::TRect { 0, 0, 48, 32 }, &picture);
        TDizHTMLPicture html;
        html.LoadFromStream(bytes);
        canvas.Draw(60, 0, &html);
        benchmark::DoNotOptimize(picture.Width() + html.Width());
    }
}

// One benchmark per kept input, registered before the run.
const bool kRegistered = [] {
    const std::string tests = TestsFolder();
    const struct {
        const char* folder;
        const char* prefix;
    } sources[] = {
        { "/ui/foundation/fuzz_regressions", "picture_" },
        { "/platform/gdiplus/fuzz_regressions/fuzz_metafile", "" },
    };
    std::vector<std::filesystem::path> inputs;
    for (const auto& source : sources) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(tests + source.folder, error))
            if (entry.path().filename().string().rfind(source.prefix, 0) == 0)
                inputs.push_back(entry.path());
    }
    std::sort(inputs.begin(), inputs.end(),
        [](const auto& a, const auto& b) { return a.filename() < b.filename(); });
    for (const auto& input : inputs)
        benchmark::RegisterBenchmark(
            ("BM_LoadSizeDraw/" + input.filename().string()).c_str(), LoadSizeDraw, ReadAll(input))
            ->MeasureProcessCPUTime()
            ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
