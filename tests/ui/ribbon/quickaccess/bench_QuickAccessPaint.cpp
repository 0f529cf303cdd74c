// A repaint of the quick access toolbar in the caption band (capsule look, three glow buttons)
// against a plain QWidget of the same size that fills and strokes a QPainterPath capsule with a
// gradient, in the same run. Registered interleaved, three times each; compare the best of each.
#include "ui/controls/DizGlowButton.h"
#include "ui/ribbon/pager/RibbonPager.h"
#include "ui/ribbon/quickaccess/QuickAccessToolBar.h"

#include "platform/forms/Form.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QWidget>
#include <benchmark/benchmark.h>

namespace {

struct QatScene {
    QatScene()
    {
        form.SetBounds(0, 0, 600, 300);
        pager = new TZuzAdirAdoPager(&form);
        pager->SetParent(&form);
        pager->SetAlign(plat::TAlign::alNone);
        pager->SetBounds(0, 0, 600, 149);
        pager->Loaded();
        qat = new TDizQuickAccessToolBar(&form);
        qat->SetParent(pager);
        qat->Loaded();
        for (int i = 0; i < 3; ++i) {
            auto* b = new TDizGlowButton(&form);
            b->SetBounds(1000 + i, 0, 22, 18);
            b->SetCaption("");
            b->SetParent(qat);
        }
        form.Show();
    }
    plat::TForm form { nullptr };
    TZuzAdirAdoPager* pager;
    TDizQuickAccessToolBar* qat;
};

// The peer: the same capsule (a box with a round right end, the left end cut by an ellipse)
// filled with a vertical gradient and outlined.
class CapsuleWidget : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        const int w = width(), h = height(), h3 = h / 3;
        QPainterPath box;
        box.addRect(0, 0, w - h / 2, h);
        QPainterPath end;
        end.addEllipse(w - h - 6, -2, h + 4, h - 1);
        QPainterPath cut;
        cut.addEllipse(-(h - h3 - 2), 0, h + 1, h + h3 + 3);
        const QPainterPath shape = box.united(end).subtracted(cut);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, 0, h);
        g.setColorAt(0, Qt::white);
        g.setColorAt(1, QColor(0xC0, 0xC0, 0xC0));
        p.fillPath(shape, g);
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.drawPath(shape);
    }
};

void BM_QuickAccessToolBarRepaint(benchmark::State& state)
{
    QatScene s;
    for (auto _ : state) {
        QPixmap p = s.qat->Widget()->grab();
        benchmark::DoNotOptimize(p);
    }
}

void BM_QPainterPathCapsuleRepaint(benchmark::State& state)
{
    QatScene s; // the same size as the toolbar
    QWidget window;
    window.resize(600, 100);
    auto* capsule = new CapsuleWidget(&window);
    capsule->setGeometry(0, 0, s.qat->Width(), s.qat->Height());
    window.show();
    for (auto _ : state) {
        QPixmap p = capsule->grab();
        benchmark::DoNotOptimize(p);
    }
}

} // namespace

BENCHMARK(BM_QuickAccessToolBarRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QPainterPathCapsuleRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QuickAccessToolBarRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QPainterPathCapsuleRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QuickAccessToolBarRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QPainterPathCapsuleRepaint)->Unit(benchmark::kMicrosecond);
