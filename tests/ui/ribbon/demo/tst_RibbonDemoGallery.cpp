// Sheets of the whole demo for a person to look at: in every look, under a dark palette and at
// one and a quarter, one and a half and twice the scale.
#include "ChildRun.h"
#include "DemoClock.h"
#include "GallerySheet.h"
#include "RibbonSettingsGuard.h"
#include "TestEnv.h"
#include "TextContrast.h"

#include "ui/controls/DizGlowButton.h"
#include "ui/menus_styles/ToolBarStyler.h"
#include "ui/ribbon/demo/RibbonDemoForm.h"
#include "ui/ribbon/form/PagerFormSide.h"
#include "ui/ribbon/pager/RibbonPage.h"
#include "ui/ribbon/pager/RibbonPager.h"
#include "ui/ribbon/quickaccess/QuickAccessToolBar.h"
#include "ui/ribbon/quickaccess/VistaButton.h"
#include "ui/ribbon/toolbar/ZuzAdirAdo.h"
#include "ui/support/ToolBarMetrics.h"

#include "platform/forms/Application.h"
#include "platform/forms/Monitors.h"

#include <QApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

// The form as shown, with the floating toolbar drawn where it floats, in the screen's pixels.
QImage Shot(TRibbonDemoForm& Form)
{
    plat::ProcessMessages();
    QImage image = Form.Widget()->grab().toImage();
    {
        QPainter p(&image);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != Form.Widget() && w->isVisible() && w->width() < Form.Width())
                p.drawImage(w->x() - Form.Widget()->x(), w->y() - Form.Widget()->y(), w->grab().toImage());
    }
    // Placed on the sheet pixel for pixel, not at its size in the program's units.
    image.setDevicePixelRatio(1);
    return image;
}

// The sheets show the demo as a screen that holds its first window shows it (the offscreen
// screen is smaller, and a first start fits the window to it): the floating toolbar where such a
// start puts it.
plat::TScopedWorkAreas ScreenForTheFirstWindow()
{
    return plat::TScopedWorkAreas({ plat::Rect(0, 0, 1600, 900) });
}

// The demo shown at the sheets' size, its clock pinned so that pictures repeat.
struct ShownDemo {
    ShownDemo()
    {
        demotest::PinClock(form);
        form.SetBounds(0, 0, 1000, 620);
        form.Show();
    }
    TRibbonDemoForm form { nullptr };
};

// Pictures in rows of PerRow, each labelled, saved at their own size.
void SaveGrid(const gallery::Items& Items, int PerRow, const QString& Name)
{
    std::vector<QImage> rows;
    for (size_t i = 0; i < Items.size(); i += static_cast<size_t>(PerRow))
        rows.push_back(gallery::LabelledSheet(gallery::Items(Items.begin() + static_cast<long>(i),
            Items.begin() + static_cast<long>(std::min(Items.size(), i + static_cast<size_t>(PerRow))))));
    int w = 0, h = 0;
    for (const QImage& r : rows) {
        w = std::max(w, r.width());
        h += r.height();
    }
    QImage sheet(w, h, QImage::Format_RGB32);
    sheet.fill(QColor(240, 240, 240));
    QPainter p(&sheet);
    int y = 0;
    for (const QImage& r : rows) {
        p.drawImage(0, y, r);
        y += r.height();
    }
    p.end();
    ASSERT_TRUE(sheet.save(gallery::GalleryDir() + "/" + Name + ".png"));
}

} // namespace

TEST(RibbonDemoGallery, EveryLook)
{
    if (!testenv::InAProcessOfItsOwn())
        return;
    TRibbonSettingsGuard settings; // the looks are process-wide
    const plat::TScopedWorkAreas screen = ScreenForTheFirstWindow();
    ShownDemo demo;
    TRibbonDemoForm& form = demo.form;
    gallery::Items items;
    for (int look = 0; look < TRibbonDemoForm::LookCount(); ++look) {
        form.SetLook(look);
        const QImage shot = Shot(form);
        items.emplace_back(QString::fromStdString(TRibbonDemoForm::LookName(look)),
            shot.scaled(shot.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    SaveGrid(items, 4, "ribbon_demo_looks");
}

// The caption band's right end, where the minimize, maximize and close glyphs lie, in each look
// right after the dark colour tones: nothing of the dark look is left on them.
TEST(RibbonDemoGallery, CaptionBandAfterTheDarkTones)
{
    if (!testenv::InAProcessOfItsOwn())
        return;
    TRibbonSettingsGuard settings; // the looks are process-wide
    const plat::TScopedWorkAreas screen = ScreenForTheFirstWindow();
    ShownDemo demo;
    TRibbonDemoForm& form = demo.form;
    gallery::Items items;
    for (int look = 0; look < TRibbonDemoForm::LookCount(); ++look) {
        form.SetLook(TRibbonDemoForm::LookCount() - 1);
        form.SetLook(look);
        const QImage shot = Shot(form);
        const QImage band = shot.copy(shot.width() - 120, 0, 120, 30);
        items.emplace_back(
            QString::fromStdString(TRibbonDemoForm::LookName(look)), band.scaled(band.size() * 2));
    }
    SaveGrid(items, 5, "ribbon_demo_caption_bands");
}

namespace {

struct CaptionArea {
    std::string what;
    QRect area; // in the form's pixels
    bool tab = false; // read with each page active
    bool glyph = false; // a caption-band button's glyph: a graphic, 3:1
};

QRect InForm(TRibbonDemoForm& F, const QWidget* W, const plat::TRect& R)
{
    return QRect(W->mapTo(F.Widget(), QPoint(R.Left, R.Top)), QSize(R.Right - R.Left, R.Bottom - R.Top));
}

// Where the form writes its captions: the window's title, the menu bar's items, every tab (the
// active one marked) and the contextual group's header above its tabs, each without the borders
// round it.
std::vector<CaptionArea> CaptionAreas(TRibbonDemoForm& F)
{
    std::vector<CaptionArea> out;
    TZuzAdirAdoPager* pager = F.Pager();
    const QWidget* pw = pager->Widget();
    int groups = 0;
    plat::TRect title = pager->CaptionTextArea(groups);
    const plat::TRect band = pager->GetCaptionRect();
    title.Top = band.Top + 2;
    title.Bottom = band.Bottom - 2;
    out.push_back({ "title", InForm(F, pw, title) });
    TZuzAdirAdo* menu = F.ToolBar("MenuBar");
    for (int k = 0; k < menu->ControlCount(); ++k) {
        const QWidget* w = menu->Controls(k)->Widget();
        if (w->isVisible())
            out.push_back({ "menu " + menu->Controls(k)->Caption(),
                QRect(w->mapTo(F.Widget(), QPoint(0, 0)), w->size()).adjusted(3, 3, -3, -3) });
    }
    for (int i = 0; i < pager->DizPageCount(); ++i) {
        TDizPage* page = pager->GetDizPages(i);
        if (!page->TabVisible())
            continue;
        const bool contextual = pager->TabGroupOfTab(i) >= 0;
        out.push_back({ (contextual ? "contextual tab " : "tab ") + page->Caption()
                + (i == pager->ActivePageIndex() ? " (active)" : ""),
            InForm(F, pw, pager->GetTabRect(i)).adjusted(4, 3, -4, -3), true });
    }
    // The active page's group captions, in the band at each group's foot, left of its option
    // indicator, and the indicator's glyph.
    TDizPage* active = pager->ActivePage();
    for (int g = 0; active && g < active->ZuzAdirAdoCount(); ++g) {
        TDizCustomToolBar* bar = active->ZuzAdirAdos(g);
        if (!bar->Widget()->isVisible() || bar->Compact())
            continue;
        const plat::TRect indicator = bar->GetCaptionOptionIndicatorRect();
        const int right = indicator.Left >= 0 ? indicator.Left : bar->Width();
        if (indicator.Left >= 0)
            out.push_back(
                { "indicator " + bar->ToolBarCaption(), InForm(F, bar->Widget(), indicator), true, true });
        out.push_back({ "group " + bar->ToolBarCaption(),
            InForm(F, bar->Widget(),
                plat::Rect(3, bar->Height() - bar->CaptionHeight() + 2, right - 3, bar->Height() - 2)),
            true });
    }
    // The caption band's buttons: the quick access toolbar's customize chevron, minimize, maximize
    // and close.
    const auto glyph = [&](const std::string& What, plat::TControl* B) {
        if (B && B->Widget()->isVisible())
            out.push_back({ What, InForm(F, B->Widget(), plat::Rect(3, 3, B->Width() - 3, B->Height() - 3)),
                true, true });
    };
    if (!pager->ShowQATBelow())
        glyph("band chevron", F.QuickAccess()->CustomizeButton());
    glyph("band minimize", pager->CaptionMinButton());
    glyph("band maximize", pager->CaptionMaxButton());
    glyph("band close", pager->CaptionCloseButton());
    for (int g = 0; g < pager->TabGroups().Count(); ++g) {
        bool shown = false, whole = false;
        plat::TRect r;
        pager->GetTabGroupRect(g, shown, r, whole);
        r.Bottom = pager->GetTabsArea().Top;
        if (shown && r.Left >= 0)
            out.push_back({ "contextual header", InForm(F, pw, r).adjusted(3, 3, -3, -1) });
    }
    return out;
}

} // namespace

// The captions a user reads first, in every look and both colour tones, with the form active:
// the window's title, the menu bar's items, the tabs and the contextual Picture Tools header with
// its tab, the tab active and not, reach 4.5:1 against what they are drawn on. The colour tones
// keep 3:1 on their tab row: both schemes draw it in one accent, under the light scheme's dark
// text and the dark scheme's light text. The sheet shows the top of the form in each look.
TEST(RibbonDemoGallery, CaptionsReadInEveryLook)
{
    if (!testenv::InAProcessOfItsOwn())
        return;
    TRibbonSettingsGuard settings; // the looks are process-wide
    ShownDemo demo;
    TRibbonDemoForm& form = demo.form;
    form.Widget()->activateWindow();
    ASSERT_TRUE(testenv::waitUntil([&] { return form.Widget()->isActiveWindow(); }));
    form.ShowPictureTools(true);
    const std::set<std::string> accentTabRow { "Colour tones: light", "Colour tones: dark" };
    gallery::Items items;
    std::string table;
    int read = 0;
    for (int look = 0; look < TRibbonDemoForm::LookCount(); ++look) {
        const std::string name = TRibbonDemoForm::LookName(look);
        SCOPED_TRACE(name);
        form.SetLook(look);
        table += "\n" + name + ":";
        std::set<std::string> kinds;
        // The contextual tab active, then an ordinary one: only the tabs are read the second time.
        for (const std::string active : { "Format", "Home" }) {
            form.Pager()->SetActivePage(form.Page(active));
            plat::ProcessMessages();
            const QImage shot = form.Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            if (active == "Format")
                items.emplace_back(QString::fromStdString(name), shot.copy(0, 0, shot.width(), 200));
            for (const CaptionArea& a : CaptionAreas(form)) {
                if (active == "Home" && !a.tab)
                    continue;
                const contrast::Reading r = contrast::Read(shot, a.area);
                ++read;
                kinds.insert(a.what.substr(0, a.what.find(' ')));
                char cell[96];
                std::snprintf(cell, sizeof cell, " %s %.1f", a.what.c_str(), r.ratio);
                table += cell;
                const bool ordinaryTab = a.what.starts_with("tab ");
                const double needed = a.glyph || (ordinaryTab && accentTabRow.count(name)) ? 3.0 : 4.5;
                EXPECT_GE(r.ratio, needed) << a.what << " (" << active << " active): #" << std::hex
                                           << (r.ink & 0xFFFFFF) << " on #" << (r.background & 0xFFFFFF);
            }
        }
        EXPECT_EQ(kinds,
            (std::set<std::string> { "title", "menu", "tab", "contextual", "group", "band", "indicator" }));
    }
    EXPECT_GT(read, TRibbonDemoForm::LookCount() * 15);
    std::printf("Caption contrast by look:%s\n", table.c_str());
    SaveGrid(items, 2, "ribbon_demo_captions");
}

// The expand/collapse and help buttons at the tab row's end lie on the row as the caption band's
// buttons lie on theirs, in every look: no face of their own round the glyph while the pointer is
// away (their outer ring shows the row's colour beside them), and the glyph reads at 3:1 or more
// on the row. The sheet shows the row's end in each look, twice its size.
TEST(RibbonDemoGallery, TheTabRowsButtonsLieOnTheRowAndReadOnIt)
{
    if (!testenv::InAProcessOfItsOwn())
        return;
    TRibbonSettingsGuard settings; // the looks are process-wide
    ShownDemo demo;
    TRibbonDemoForm& form = demo.form;
    const TPagerFormSide& side = FormSideOf(*form.Pager());
    gallery::Items items;
    std::string table;
    for (int look = 0; look < TRibbonDemoForm::LookCount(); ++look) {
        const std::string name = TRibbonDemoForm::LookName(look);
        SCOPED_TRACE(name);
        form.SetLook(look);
        plat::ProcessMessages();
        const QImage shot = form.Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        table += "\n" + name + ":";
        for (TDizGlowButton* b : { side.ExpandCollapseButton(), side.HelpButton() }) {
            ASSERT_NE(b, nullptr);
            const QRect r(b->Widget()->mapTo(form.Widget(), QPoint(0, 0)), b->Widget()->size());
            const char* what = b == side.HelpButton() ? "help" : "expand";
            // The row beside the button, at each of its rows.
            const auto row = [&](int y) { return shot.pixel(r.left() - 2, y); };
            const auto near = [](QRgb a, QRgb c) {
                return std::abs(qRed(a) - qRed(c)) <= 16 && std::abs(qGreen(a) - qGreen(c)) <= 16
                    && std::abs(qBlue(a) - qBlue(c)) <= 16;
            };
            int ring = 0, onRow = 0;
            double best = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x) {
                    best = std::max(best, contrast::Ratio(shot.pixel(x, y), row(y)));
                    if (x == r.left() || x == r.right() || y == r.top() || y == r.bottom()) {
                        ++ring;
                        onRow += near(shot.pixel(x, y), row(y)) ? 1 : 0;
                    }
                }
            char cell[64];
            std::snprintf(cell, sizeof cell, " %s %.1f (%d of %d on the row)", what, best, onRow, ring);
            table += cell;
            EXPECT_GE(onRow * 10, ring * 9) << what << ": a face of its own, " << onRow << " of " << ring
                                            << " ring pixels in the row's colour";
            EXPECT_GE(best, 3.0) << what << " on #" << std::hex << (row(r.center().y()) & 0xFFFFFF);
        }
        const QRect end = QRect(shot.width() - 110, form.Pager()->GetTabsArea().Top, 110, 30);
        items.emplace_back(QString::fromStdString(name), shot.copy(end).scaled(end.size() * 2));
    }
    std::printf("Tab row buttons by look:%s\n", table.c_str());
    SaveGrid(items, 5, "ribbon_demo_tab_row_buttons");
}

TEST(RibbonDemoGallery, UnderADarkPalette)
{
    if (!testenv::InAProcessOfItsOwn())
        return;
    TRibbonSettingsGuard settings; // the looks are process-wide
    const contrast::ScopedPalette dark(contrast::DarkPalette());
    const plat::TScopedWorkAreas screen = ScreenForTheFirstWindow();
    gallery::Items items;
    {
        ShownDemo demo;
        TRibbonDemoForm& form = demo.form;
        items.emplace_back("default look", Shot(form));
        form.SetLook(TRibbonDemoForm::LookCount() - 1);
        items.emplace_back("dark tones", Shot(form));
    }
    SaveGrid(items, 1, "ribbon_demo_dark_palette");
}

// The program at a larger scale, as Qt's scale factor (the screen's or QT_SCALE_FACTOR) gives it:
// the ribbon, its pictures and its text grow with the rest of the form, and the ribbon does not
// scale its own sizes a second time. The sheet shows the start look and the dark tones.
class RibbonDemoScaled : public ::testing::TestWithParam<double> { };

TEST_P(RibbonDemoScaled, GrowsWithTheRest)
{
    TRibbonSettingsGuard settings; // the looks are process-wide
    const double scale = GetParam();
    const char* variable = "TESSALY_DEMO_SCALE_TEST";
    if (!testenv::InChildRun(variable)) {
        testenv::RunCurrentTestInChild(variable, { { "QT_SCALE_FACTOR", std::to_string(scale) } });
        return;
    }
    const plat::TScopedWorkAreas screen = ScreenForTheFirstWindow();
    ShownDemo demo;
    TRibbonDemoForm& form = demo.form;
    ASSERT_TRUE(testenv::waitUntil([&] { return form.Widget()->isVisible(); }));
    const QImage shot = Shot(form);
    EXPECT_EQ(shot.width(), static_cast<int>(std::lround(form.Widget()->width() * scale)));
    EXPECT_EQ(form.Pager()->Widget()->grab().devicePixelRatio(), form.Widget()->grab().devicePixelRatio());
    EXPECT_FLOAT_EQ(RibbonDPIScale(), 1.0f) << "the ribbon's own sizes stay those of 96 dots per inch";
    EXPECT_EQ(form.Pager()->Height(), 149);
    char name[40];
    std::snprintf(name, sizeof name, "ribbon_demo_scaled_x%.2f", scale);
    form.SetLook(TRibbonDemoForm::LookCount() - 1);
    SaveGrid({ { QString("scale %1").arg(scale), shot },
                 { QString("scale %1, dark tones").arg(scale), Shot(form) } },
        1, name);
}

INSTANTIATE_TEST_SUITE_P(Scales, RibbonDemoScaled, ::testing::Values(1.25, 1.5, 2.0),
    [](const ::testing::TestParamInfo<double>& p) {
        return "x" + std::to_string(static_cast<int>(p.param * 100));
    });
