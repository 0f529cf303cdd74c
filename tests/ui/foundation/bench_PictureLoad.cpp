// CPU time to load, size and draw each picture the fuzzers once found slow (the kept regression
// inputs of the picture and metafile fuzzers) and a few ordinary pictures: as a picture a user
// picks (loaded, sized, drawn into a button-sized rectangle) and as a picture an HTML text carries
// (loaded and drawn), and the same two pictures painted again, as a label repaints on scroll and
// hover. Process CPU time, since the image library spreads large conversions over its own threads.
#include "platform/canvas/Bitmap.h"
#include "ui/foundation/DizGPPicture.h"
#include "ui/foundation/DizPictureContainer.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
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

// Both pictures loaded and painted once before the loop; each turn paints them again.
void Repaint(benchmark::State& state, const std::string& bytes)
{
    plat::TBitmap surface;
    surface.SetSize(200, 120);
    plat::TCanvas& canvas = *surface.Canvas();
    TDizGPPicture picture;
    picture.LoadFromStream(bytes);
    picture.GetImageSizes();
    TDizHTMLPicture html;
    html.LoadFromStream(bytes);
    const auto paint = [&] {
        canvas.StretchDraw(plat::TRect { 0, 0, 48, 32 }, &picture);
        canvas.Draw(60, 0, &html);
        surface.Image(); // the paint finished
    };
    paint();
    for (auto _ : state)
        paint();
}

std::string Encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes.toStdString();
}

// Ordinary pictures as a dialog shows them, and the large ones made by a few bytes.
std::vector<std::pair<std::string, std::string>> MadePictures()
{
    QImage photo(320, 240, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x * 255 / 320, y * 255 / 240, (x ^ y) & 0xFF));
    QImage icon(32, 32, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    {
        QPainter p(&icon);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(Qt::darkGreen);
        p.drawEllipse(2, 2, 28, 28);
    }
    QImage oneBit(4096, 4096, QImage::Format_Mono);
    oneBit.fill(0);
    for (int i = 0; i < 4096; i += 64)
        oneBit.setPixel(i, i, 1);
    // A GIF of two 1 x 1 frames on a screen of 1500 x 1000.
    std::string gif("GIF89a\xDC\x05\xE8\x03\x80\x00\x00\xFF\xFF\xFF\xFF\x00\x00", 19);
    for (int k = 0; k < 2; ++k)
        gif += std::string("\x21\xF9\x04\x04\x0A\x00\x00\x00\x2C", 9) + static_cast<char>(k)
            + std::string("\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x4C\x01\x00", 13);
    gif += ';';
    return {
        { "ordinary_photo_320x240.png", Encoded(photo, "PNG") },
        { "ordinary_photo_320x240.jpg", Encoded(photo, "JPEG") },
        { "ordinary_photo_320x240.bmp", Encoded(photo, "BMP") },
        { "ordinary_icon_32x32.png", Encoded(icon, "PNG") },
        { "large_png_4096x4096_1bit.png", Encoded(oneBit, "PNG") },
        { "animation_screen_1500x1000_frames_1x1.gif", gif },
    };
}

// Benchmarks for each kept input and each made picture, registered before the run.
const bool kRegistered = [] {
    const std::string tests = TestsFolder();
    std::vector<std::filesystem::path> inputs;
    for (const char* folder : { "/ui/foundation/fuzz_regressions/fuzz_html_pictures",
             "/platform/gdiplus/fuzz_regressions/fuzz_metafile" }) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(tests + folder, error))
            inputs.push_back(entry.path());
    }
    std::sort(inputs.begin(), inputs.end(),
        [](const auto& a, const auto& b) { return a.filename() < b.filename(); });
    std::vector<std::pair<std::string, std::string>> pictures = MadePictures();
    for (const auto& input : inputs)
        pictures.emplace_back(input.filename().string(), ReadAll(input));
    for (const auto& [name, bytes] : pictures) {
        benchmark::RegisterBenchmark(("BM_LoadSizeDraw/" + name).c_str(), LoadSizeDraw, bytes)
            ->MeasureProcessCPUTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_Repaint/" + name).c_str(), Repaint, bytes)
            ->MeasureProcessCPUTime()
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
