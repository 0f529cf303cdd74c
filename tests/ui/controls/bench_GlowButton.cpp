// Time to paint a 100 x 41 glow button (Office 2007 Luna, caption "&Save") on a panel through the
// control, and one hover fade of five glow ticks with a paint after each; against a QWidget that
// draws the same face (two gradient halves, rounded frame, caption) with QPainter, rendered the
// same way in the same run.
// A panel of 20 glow buttons against a QToolBar of 20 actions of the same size: run both
// interleaved and take the best of several,
//   bench_glow_button --benchmark_filter='Row20' --benchmark_repetitions=9
//     --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
// and compare the two "_min" lines.
#include "ui/controls/DizGlowButton.h"

#include "platform/canvas/Bitmap.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/Form.h"

#include <QApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QToolBar>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Each benchmark builds its controls and target picture once, then times paints that reuse the
// same pixels. Button supplies the form, panel and button for the paint, face-only and fade runs;
// PlainFace is the QPainter counterpart for the paint and the fade. The two row benchmarks build
// their own items with captions from RowCaption, and Best adds the smallest result to their
// reports. No window is shown: the pictures come from render or straight from the face painter.
constexpr int W = 100, H = 41;

// Members are built in the order of declaration and destroyed in reverse, so ticks exists before
// the form and its controls and outlives them; keep it first. Panel and button are given the form
// as their owner, and nothing here deletes them.
struct Button {
    Button()
    {
        form.SetBounds(0, 0, 200, 100);
        panel = new plat::TPanel(&form);
        panel->SetParent(&form);
        panel->SetBounds(0, 0, 200, 100);
        button = new TDizGlowButton(&form);
        button->SetParent(panel);
        button->SetBounds(10, 10, W, H);
        button->SetCaption("&Save");
        button->SetComponentStyle(TKelStyle::tsOffice2007Luna);
    }
    plat::TManualTickSource ticks;
    plat::TForm form { nullptr };
    plat::TPanel* panel = nullptr;
    TDizGlowButton* button = nullptr;
};

void BM_GlowButtonPaint(benchmark::State& state)
{
    Button b;
    QImage image(W, H, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        b.button->Widget()->render(&image);
        // Makes the compiler treat the pixels just written as read, so that it cannot drop the
        // painting as unused work.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GlowButtonPaint)->Unit(benchmark::kMicrosecond);

// The face painter alone with the inputs the button hands it: what the control adds is the
// difference to the paint above.
void BM_GlowButtonFaceOnly(benchmark::State& state)
{
    Button b;
    // Taken once before the loop, so that gathering the inputs from the button is not part of the
    // measured time.
    TGlowFaceInputs in = b.button->FaceInputs();
    plat::TFont font;
    font.Assign(*b.button->Font());
    font.SetName(GetDefaultFontName());
    plat::TBitmap glyph, bitmap;
    glyph.SetSize(1, 1);
    bitmap.SetPixelFormat(plat::TPixelFormat::pf32bit);
    bitmap.SetSize(W, H);
    // The record holds plain pointers, here to locals, so font and glyph must live until the loop
    // ends. The font is a copy because its name is changed above, which must not reach the
    // button's own font.
    in.Font = &font;
    in.NotesFont = b.button->NotesFont();
    in.GlyphBitmap = &glyph;
    for (auto _ : state) {
        PaintGlowButtonFace(*bitmap.Canvas(), in);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GlowButtonFaceOnly)->Unit(benchmark::kMicrosecond);

void BM_GlowButtonHoverFade(benchmark::State& state)
{
    Button b;
    QImage image(W, H, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        b.button->Perform(plat::CM_MOUSEENTER, 0, 0);
        // Five steps of 20 advance the ticks by 100 in all, with a full render after each, so one
        // iteration is one fade and not one paint.
        for (int i = 0; i < 5; ++i) {
            b.ticks.Advance(20);
            b.button->Widget()->render(&image);
        }
        // Going back to the normal look is kept out of the measured time. Without the leave, the
        // next iteration would send an enter to a button that is already hovered; the 200 is twice
        // what the way in was given.
        state.PauseTiming();
        b.button->Perform(plat::CM_MOUSELEAVE, 0, 0);
        b.ticks.Advance(200);
        state.ResumeTiming();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GlowButtonHoverFade)->Unit(benchmark::kMicrosecond);

// Percent is the share of a: 100 gives a, 0 gives b, and values between keep each channel in
// range. Integer division drops the fraction: red 255 mixed with 200 at 20 percent is (5100 +
// 16000) / 100 = 211.
QColor Mix(QColor a, QColor b, int percent)
{
    auto m = [percent](int x, int y) { return (x * percent + y * (100 - percent)) / 100; };
    return QColor(m(a.red(), b.red()), m(a.green(), b.green()), m(a.blue(), b.blue()));
}

// The peer: the same face drawn straight with QPainter.
class PlainFace : public QWidget {
public:
    PlainFace() { resize(W, H); }
    int step = 0; // hover percent

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QColor top = Mix(QColor(0xFF, 0xFD, 0xEB), QColor(0xC8, 0xDB, 0xEE), step);
        const QColor topTo = Mix(QColor(0xFF, 0xEC, 0xAC), QColor(0xC9, 0xDD, 0xF6), step);
        const QColor mirror = Mix(QColor(0xFF, 0xDA, 0x59), QColor(0xC0, 0xD4, 0xED), step);
        const QColor mirrorTo = Mix(QColor(0xFF, 0xE9, 0xA4), QColor(0xD0, 0xE1, 0xF7), step);
        QPainter p(this);
        // With H = 41, h2 is 20: the upper half fills rows 0 to 20 and the lower one rows 19 to
        // 40. They overlap in rows 19 and 20, where the lower half wins because it is filled
        // second.
        const int h2 = H / 2;
        QLinearGradient upper(0, 0, 0, H - h2);
        upper.setColorAt(0, top);
        upper.setColorAt(1, topTo);
        p.fillRect(QRect(0, 0, W, H - h2), upper);
        QLinearGradient lower(0, h2 - 1, 0, H);
        lower.setColorAt(0, mirrorTo);
        lower.setColorAt(1, mirror);
        p.fillRect(QRect(0, h2 - 1, W, H - h2 + 1), lower);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath frame;
        // One less than the widget each way, so that the right and bottom edges lie at 99 and 40,
        // inside the 100 x 41 picture.
        frame.addRoundedRect(QRectF(0, 0, W - 1, H - 1), 3, 3);
        p.setPen(QPen(Mix(QColor(0xDB, 0xCE, 0x99), QColor(0x9B, 0xB9, 0xE0), step), 1));
        p.drawPath(frame);
        p.setFont(font());
        p.setPen(Qt::black);
        p.drawText(rect(), Qt::AlignCenter | Qt::TextShowMnemonic, QStringLiteral("&Save"));
    }
};

void BM_PlainQPainterButton(benchmark::State& state)
{
    PlainFace face;
    face.setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    QImage image(W, H, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        face.render(&image);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainQPainterButton)->Unit(benchmark::kMicrosecond);

void BM_PlainQPainterHoverFade(benchmark::State& state)
{
    PlainFace face;
    face.setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    QImage image(W, H, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // The step runs through 20, 40, 60, 80 and 100, one render each, to match the five ticks
        // above. It is set afresh every time, so no way back has to be excluded from the timing.
        for (int i = 1; i <= 5; ++i) {
            face.step = 20 * i;
            face.render(&image);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainQPainterHoverFade)->Unit(benchmark::kMicrosecond);

constexpr int kRow = 20, kRowW = 64, kRowH = 24;

// The library calls this with the results of the repetitions, so the extra line appears only when
// the benchmark is repeated. An empty list gives 0.0, since min_element would then return end,
// which must not be dereferenced.
double Best(const std::vector<double>& v)
{
    return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
}

// Shared by both rows so that they draw the same texts, "Item 1" to "Item 20" for i from 0 to 19.
std::string RowCaption(int i)
{
    return "Item " + std::to_string(i + 1);
}

void BM_GlowButtonRow20(benchmark::State& state)
{
    plat::TManualTickSource ticks;
    plat::TForm form { nullptr };
    form.SetBounds(0, 0, kRow * kRowW, kRowH);
    auto* panel = new plat::TPanel(&form);
    panel->SetParent(&form);
    panel->SetBounds(0, 0, kRow * kRowW, kRowH);
    for (int i = 0; i < kRow; ++i) {
        auto* button = new TDizGlowButton(&form);
        button->SetParent(panel);
        button->SetBounds(i * kRowW, 0, kRowW, kRowH);
        button->SetCaption(RowCaption(i));
        button->SetComponentStyle(TKelStyle::tsOffice2007Luna);
    }
    QImage image(kRow * kRowW, kRowH, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        panel->Widget()->render(&image);
        benchmark::ClobberMemory();
    }
    // Counts buttons, not rows: the item rate is per button, while the reported time is still for
    // the whole row of 20.
    state.SetItemsProcessed(state.iterations() * kRow);
}
BENCHMARK(BM_GlowButtonRow20)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Best);

// The peer: Qt's own toolbar with 20 text actions, at the panel's size.
void BM_QToolBarRow20(benchmark::State& state)
{
    QToolBar bar;
    bar.setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (int i = 0; i < kRow; ++i)
        bar.addAction(QString::fromStdString(RowCaption(i)));
    bar.setFixedSize(kRow * kRowW, kRowH);
    // Qt polishes a widget at the latest when it is first shown, and this one never is; doing it
    // here keeps the style set-up out of the first timed render.
    bar.ensurePolished();
    QImage image(kRow * kRowW, kRowH, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        bar.render(&image);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kRow);
}
BENCHMARK(BM_QToolBarRow20)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Best);

} // namespace
