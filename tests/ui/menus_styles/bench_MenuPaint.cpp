// Time to measure and paint a styled popup of 20 items (images, checks, a radio group, shortcuts,
// a separator, a side bar, a notes line) into an image, against the same popup as a QMenu
// rendered under Qt's Fusion style in the same run.
#include "ui/menus_styles/MenuDrawing.h"

#include "SampleMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QStyleFactory>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr int kItems = 20;

// A popup window of fixed size painting onto one bitmap: items and frame on the same canvas.
class BitmapMenu final : public IMenuGeometry {
public:
    // Keeps a reference to the bitmap, which therefore has to outlive this object. The size is
    // fixed here, so each new layout needs a new BitmapMenu.
    BitmapMenu(plat::TBitmap& bitmap, int w, int h)
        : FBitmap(bitmap)
        , FW(w)
        , FH(h)
    {
    }
    virtual ~BitmapMenu() = default;
    BitmapMenu(const BitmapMenu&) = delete;
    BitmapMenu& operator=(const BitmapMenu&) = delete;
    // The origin is 0, 0, so menu coordinates are also bitmap coordinates.
    plat::TRect MenuRect() override { return { 0, 0, FW, FH }; }
    // False says that there is no menu bar, and the rectangle passed in stays as it was.
    bool BarClientRect(plat::TRect&) override { return false; }
    int OtherWindowClientWidth() override { return 0; }
    bool IsLastBarItemInRow() override { return false; }
    plat::TCanvas* MenuWindowCanvas(plat::TSize& size) override
    {
        size = { FW, FH };
        return FBitmap.Canvas();
    }
    bool OwnerBarItemRect(plat::TRect&) override { return false; }
    bool SubMenuOpensRight() override { return true; }

private:
    plat::TBitmap& FBitmap;
    int FW, FH;
};

void BM_StyledPopup(benchmark::State& state)
{
    TDizMenuStyler styler(nullptr);
    styler.SideBar().SetVisible(true);
    styler.SideBar().VisibleIn = TSideBarVisibleIn::viFirstLevel;
    styler.SideBar().Caption = "Tessaly";
    styler.SideBar().Background().SetColor(0xA06030);
    plat::TCustomImageList images(nullptr);
    menusample::FillImages(images);
    // The items are given a pointer to the image list, which is declared first and so outlives
    // them.
    const std::vector<TMenuItemFacts> items = menusample::Items(kItems, true, &images);
    plat::TBitmap bitmap;
    bitmap.SetPixelFormat(plat::TPixelFormat::pf32bit);
    // Gives the first layout a canvas to measure on. The real size is known only after measuring
    // and is set inside the loop.
    bitmap.SetSize(10, 10);
    for (auto _ : state) {
        // Measuring has to come first, since its width and height size both the bitmap and the
        // menu. The canvas is asked for again after SetSize instead of being kept across it.
        const menusample::LaidOut layout = menusample::LayOut(items, styler, *bitmap.Canvas());
        bitmap.SetSize(layout.width, layout.height);
        BitmapMenu menu(bitmap, layout.width, layout.height);
        menusample::Paint(items, layout, styler, menu, *bitmap.Canvas(), 2);
        // Makes the pixels count as used, so the painting can't be optimized away.
        benchmark::DoNotOptimize(bitmap.ScanLine(0));
        benchmark::ClobberMemory();
    }
    // Counts one popup per round, so the reported rate is popups, not menu items, per second.
    state.SetItemsProcessed(state.iterations());
}

void BM_FusionQMenu(benchmark::State& state)
{
    QMenu menu;
    menu.setStyle(QStyleFactory::create("Fusion"));
    const char* names[] = { "New", "Open", "Save", "Save as...", "-", "Bold", "Italic", "Left", "Centre",
        "Right", "Export", "Print", "Preview", "Settings", "Help", "About" };
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(QColor(0x20, 0x60, 0xC0));
    auto* group = new QActionGroup(&menu);
    for (int i = 0; i < kItems; ++i) {
        // There are 16 names for 20 entries, so the last four repeat New, Open, Save and Save as.
        // The separator, k = 4, comes up once, at i = 4.
        const int k = i % 16;
        if (k == 4) {
            menu.addSeparator();
            continue;
        }
        QAction* a = menu.addAction(names[k]);
        if (k == 0 || k == 2 || k == 11 || k == 12)
            a->setIcon(QIcon(QPixmap::fromImage(icon)));
        if (k == 0 || k == 2 || k == 3 || k == 11)
            a->setShortcut(QKeySequence(k == 0 ? "Ctrl+N" : k == 3 ? "Shift+Ctrl+S" : "Ctrl+S"));
        // Bold is a check of its own. Left, Centre and Right share the group, which is exclusive
        // by default, so only Centre is checked.
        if (k == 5 || (k >= 7 && k <= 9)) {
            a->setCheckable(true);
            a->setChecked(k == 5 || k == 8);
            if (k >= 7)
                group->addAction(a);
        }
        if (k == 10)
            a->setMenu(new QMenu(&menu));
        // Preview is the one disabled entry, and it has an icon, so a greyed icon is drawn too.
        a->setEnabled(k != 12);
    }
    // Index 2 is Save, which makes one row paint as highlighted.
    menu.setActiveAction(menu.actions().at(2));
    QImage image;
    for (auto _ : state) {
        // Has to run before the image is made, because the image takes its size from the menu.
        menu.adjustSize();
        image = QImage(menu.size(), QImage::Format_ARGB32_Premultiplied);
        menu.render(&image);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_StyledPopup)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FusionQMenu)->Unit(benchmark::kMicrosecond);
