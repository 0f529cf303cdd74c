// The demo's start-up: making the whole demo form, showing it and rendering it once, then freeing
// it, against a QMainWindow of the same content (a QTabWidget of the ribbon's five pages of tool
// buttons with 16 and 32 pixel icons, a menu bar with the four menus, five QToolBars of the
// toolbars' commands, one of them floating, a status bar, a push button, a progress bar and a
// list), in the same run. Each iteration's heap growth up to the rendered window (malloc's bytes
// in use, mapped blocks included, so that where malloc puts the window's backing store does not
// matter; a warm-up run first so that process-wide caches count for neither) is the "heap_kib"
// counter. Objects a freed window leaves for deferred deletion are deleted before the next
// iteration measures, so that neither side starts with something of the last one's window still
// held. The two are registered interleaved, three times each; compare the best of each.
#include "ui/ribbon/demo/DemoPictures.h"
#include "ui/ribbon/demo/RibbonDemoForm.h"
#include "ui/ribbon/demo/RibbonDemoParts.h"

#include "platform/canvas/Bitmap.h"
#include "platform/forms/Application.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <vector>

namespace {

double HeapKiB()
{
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / 1024.0;
}

// Events are processed and deferred deletions done: nothing of a freed window is left.
void Settle()
{
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_RibbonDemoStartup(benchmark::State& state)
{
    {
        TRibbonDemoForm warm(nullptr);
        warm.Show();
        plat::ProcessMessages();
    }
    Settle();
    double heap = 0;
    for (auto _ : state) {
        const double before = HeapKiB();
        auto* form = new TRibbonDemoForm(nullptr);
        form->SetBounds(20, 20, 1000, 620);
        form->Show();
        plat::ProcessMessages();
        benchmark::DoNotOptimize(form->Widget()->grab());
        heap = HeapKiB() - before;
        delete form;
        plat::ProcessMessages();
        Settle();
    }
    state.counters["heap_kib"] = heap;
}

QIcon Icon(TDemoPicture P)
{
    QIcon icon;
    for (int size : { 16, 32 }) {
        QImage image(size, size, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setPen(QColor(0x1E, 0x3C, 0x6A));
        p.setBrush(QColor(0xF5, 0xC8, 0x3C));
        p.drawRect(size / 8, size / 8, size * 3 / 4, size * 3 / 4);
        p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QString::number(static_cast<int>(P)));
        p.end();
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

QMainWindow* QtPeer()
{
    auto* window = new QMainWindow;
    auto* tabs = new QTabWidget;
    const std::vector<std::pair<QString, std::vector<QString>>> pages {
        { "Home",
            { "Paste", "Cut", "Copy", "Bold", "Italic", "Underline", "Text Colour", "Highlight", "Effects",
                "Align Left", "Center", "Bullets", "Find", "Replace", "Select All" } },
        { "Insert",
            { "New Page", "Table", "Picture", "Chart", "Shapes", "Hyperlink", "Bookmark", "Header", "Footer",
                "Page Number", "Text Box", "WordArt", "Equation", "Symbol" } },
        { "View",
            { "Gridlines", "Ruler", "Picture Tools", "Zoom", "100%", "New Window", "Look", "Customize" } },
        { "Help", { "Help", "About" } },
        { "Format", { "Brightness", "Recolour", "Bring Forward", "Send Backward", "Close Tools" } },
    };
    int k = 0;
    for (const auto& [caption, commands] : pages) {
        auto* page = new QWidget;
        auto* row = new QHBoxLayout(page);
        auto* group = new QGroupBox(caption);
        auto* inner = new QHBoxLayout(group);
        for (const QString& c : commands) {
            auto* b = new QToolButton;
            b->setText(c);
            b->setIcon(Icon(static_cast<TDemoPicture>(k++ % static_cast<int>(TDemoPicture::Count))));
            b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            inner->addWidget(b);
        }
        row->addWidget(group);
        row->addStretch();
        tabs->addTab(page, caption);
    }
    tabs->setMaximumHeight(149);
    for (const char* menu : { "&File", "&Edit", "&View", "&Help" }) {
        QMenu* m = window->menuBar()->addMenu(menu);
        for (const demo::TCommand& c : demo::EditCommands())
            if (c.Caption == "-")
                m->addSeparator();
            else
                m->addAction(Icon(c.Picture), QString::fromStdString(c.Caption));
    }
    const std::pair<const char*, Qt::ToolBarArea> bars[] = { { "Standard", Qt::TopToolBarArea },
        { "Formatting", Qt::TopToolBarArea }, { "Drawing", Qt::LeftToolBarArea },
        { "Views", Qt::RightToolBarArea }, { "Find", Qt::BottomToolBarArea } };
    for (const auto& [name, area] : bars) {
        auto* bar = new QToolBar(name);
        for (const demo::TCommand& c : demo::ToolBarCommands(name))
            if (c.Caption == "-")
                bar->addSeparator();
            else
                bar->addAction(Icon(c.Picture), QString::fromStdString(c.Caption));
        window->addToolBar(area, bar);
    }
    auto* tools = new QToolBar("Tools");
    for (const demo::TCommand& c : demo::ToolBarCommands("Tools"))
        tools->addAction(Icon(c.Picture), QString::fromStdString(c.Caption));
    window->addToolBar(Qt::RightToolBarArea, tools);
    // Floating, as the demo's Tools toolbar: a tool window of its own.
    tools->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    auto* central = new QWidget;
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(tabs);
    column->addWidget(new QListWidget);
    auto* footer = new QHBoxLayout;
    footer->addWidget(new QPushButton("Run"));
    auto* progress = new QProgressBar;
    progress->setValue(40);
    footer->addWidget(progress);
    column->addLayout(footer);
    window->setCentralWidget(central);
    window->statusBar()->showMessage("Ready");
    window->statusBar()->addPermanentWidget(new QProgressBar);
    return window;
}

void BM_QMainWindowStartup(benchmark::State& state)
{
    delete QtPeer();
    Settle();
    double heap = 0;
    for (auto _ : state) {
        const double before = HeapKiB();
        QMainWindow* window = QtPeer();
        window->setGeometry(20, 20, 1000, 620);
        window->show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window->grab());
        heap = HeapKiB() - before;
        delete window;
        Settle();
    }
    state.counters["heap_kib"] = heap;
}

} // namespace

BENCHMARK(BM_RibbonDemoStartup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QMainWindowStartup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RibbonDemoStartup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QMainWindowStartup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RibbonDemoStartup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QMainWindowStartup)->Unit(benchmark::kMillisecond);
