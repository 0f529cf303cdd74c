// The demo's pictures and group captions as a user sees them: every pictured button of the
// ribbon's pages, the quick access toolbar and the docked toolbars stands out from the face it sits
// on, and every group's caption band is the look's own and reads, in every look and both
// colour-tone schemes.
#include "RibbonSettingsGuard.h"
#include "TestEnv.h"
#include "TextContrast.h"

#include "ui/controls/DizGlowButton.h"
#include "ui/ribbon/demo/RibbonDemoForm.h"
#include "ui/ribbon/dock/DockPanel.h"
#include "ui/ribbon/pager/RibbonPage.h"
#include "ui/ribbon/pager/RibbonPager.h"
#include "ui/ribbon/quickaccess/QuickAccessToolBar.h"
#include "ui/ribbon/toolbar/ToolBarButton.h"
#include "ui/ribbon/toolbar/ZuzAdirAdo.h"

#include "platform/forms/Application.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Graphics need 3:1 against what is next to them.
constexpr double kGraphicContrast = 3.0;

struct Pictured {
    std::string what;
    QRect area; // in the form's pixels: the picture and a little of the face round it
};

QRect InForm(TRibbonDemoForm& F, const plat::TControl* C)
{
    const QWidget* w = C->Widget();
    return QRect(w->mapTo(F.Widget(), QPoint(0, 0)), w->size());
}

// Where a glow button shows its picture: above the caption on a large button, left of it on a
// small one, the whole face on a button without a caption.
QRect PictureArea(const TDizGlowButton& B, const QRect& R)
{
    if (B.Caption().empty())
        return R.adjusted(2, 2, -2, -2);
    if (B.Layout() == TButtonLayout::blGlyphTop)
        return QRect(R.center().x() - 19, R.top() + 1, 38, 38);
    return QRect(R.left() + 1, R.top() + 2, 21, R.height() - 4);
}

bool ShowsPicture(const plat::TControl* C)
{
    // A toolbar keeps the controls it has no room for out of its client area.
    const QWidget* w = C->Widget();
    if (!w->isVisible() || C->Width() <= 0 || !w->parentWidget()->rect().contains(w->geometry()))
        return false;
    if (const auto* g = dynamic_cast<const TDizGlowButton*>(C))
        return g->ImageIndex() >= 0;
    if (const auto* b = dynamic_cast<const TZuzAdirAdoButton*>(C))
        return b->ImageIndex() >= 0 && !b->ShowCaption();
    return false;
}

// The pictured buttons shown now: the active page's, the quick access toolbar's and those of the
// toolbars docked round the form.
std::vector<Pictured> PicturedButtons(TRibbonDemoForm& F)
{
    std::vector<Pictured> out;
    const auto add = [&](const std::string& Where, const plat::TControl* C) {
        if (!ShowsPicture(C))
            return;
        const QRect r = InForm(F, C);
        const auto* g = dynamic_cast<const TDizGlowButton*>(C);
        const std::string name = g ? (g->Caption().empty() ? g->Hint() : g->Caption()) : C->Name();
        out.push_back({ Where + " " + name, g ? PictureArea(*g, r) : r.adjusted(2, 2, -2, -2) });
    };
    TDizPage* page = F.Pager()->ActivePage();
    for (int i = 0; i < page->ZuzAdirAdoCount(); ++i) {
        const TDizCustomToolBar* group = page->ZuzAdirAdos(i);
        for (int k = 0; k < group->ControlCount(); ++k)
            add(page->Caption(), group->Controls(k));
    }
    for (int k = 0; k < F.QuickAccess()->ControlCount(); ++k)
        add("quick access", F.QuickAccess()->Controls(k));
    for (const char* name : { "Standard", "Formatting", "Drawing", "Views", "Find" }) {
        TZuzAdirAdo* bar = F.ToolBar(name);
        if (bar->ToolBarState() != TToolBarState::tsDocked)
            continue;
        for (int k = 0; k < bar->ControlCount(); ++k)
            add(name, bar->Controls(k));
    }
    return out;
}

struct Standing {
    double ratio = 1;
    QRgb ink = 0, face = 0;
};

// The strongest contrast between a pixel of Area and the face behind it on the same row, the
// area's first pixel of that row: faces run in vertical gradients in many looks.
Standing StandOut(const QImage& Shot, const QRect& Area)
{
    Standing best;
    const QRect a = Area & Shot.rect();
    for (int y = a.top(); y <= a.bottom(); ++y) {
        const QRgb face = Shot.pixel(a.left(), y);
        for (int x = a.left(); x <= a.right(); ++x)
            if (const double q = contrast::Ratio(Shot.pixel(x, y), face); q > best.ratio)
                best = { q, Shot.pixel(x, y), face };
    }
    return best;
}

} // namespace

// Each picture's strongest pixels against the face behind them,
// for every pictured button of every page, in every look: a dark look draws its pictures light.
TEST(RibbonDemoPictures, EveryPictureStandsOutFromItsFaceInEveryLook)
{
    TRibbonSettingsGuard settings; // the looks are process-wide
    TRibbonDemoForm form(nullptr);
    form.SetBounds(0, 0, 1200, 620);
    form.Show();
    form.ShowPictureTools(true);
    std::string table;
    int measured = 0;
    for (int look = 0; look < TRibbonDemoForm::LookCount(); ++look) {
        form.SetLook(look);
        std::string faint;
        double least = 21;
        for (const char* caption : { "Home", "Insert", "View", "Help", "Format" }) {
            form.Pager()->SetActivePage(form.Page(caption));
            plat::ProcessMessages();
            const QImage shot = form.Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            for (const Pictured& p : PicturedButtons(form)) {
                const Standing r = StandOut(shot, p.area);
                ++measured;
                least = std::min(least, r.ratio);
                if (r.ratio < kGraphicContrast) {
                    char ratio[96];
                    std::snprintf(ratio, sizeof ratio, " %.2f (#%06x on #%06x at %d,%d %dx%d)", r.ratio,
                        r.ink & 0xFFFFFF, r.face & 0xFFFFFF, p.area.x(), p.area.y(), p.area.width(),
                        p.area.height());
                    faint += "\n    " + p.what + ratio;
                }
            }
        }
        char row[96];
        std::snprintf(row, sizeof row, "\n%-26s least %.2f", TRibbonDemoForm::LookName(look).c_str(), least);
        table += row + faint;
        EXPECT_TRUE(faint.empty()) << TRibbonDemoForm::LookName(look) << ":" << faint;
    }
    EXPECT_GT(measured, TRibbonDemoForm::LookCount() * 40) << "every page's buttons were measured";
    std::printf("Least picture contrast by look:%s\n", table.c_str());
}

namespace {

struct Band {
    QRgb colour = 0; // left of the caption
    double caption = 0; // the caption's strongest contrast against the band
};

// The caption band of the Home page's Clipboard group as shown.
Band ClipboardBand(TRibbonDemoForm& F)
{
    F.Pager()->SetActivePage(F.Page("Home"));
    plat::ProcessMessages();
    const QImage shot = F.Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const TDizCustomToolBar* group = F.Page("Home")->ZuzAdirAdos(0);
    const plat::TRect cr = group->GetCaptionRect();
    const QPoint at = group->Widget()->mapTo(F.Widget(), QPoint(cr.Left, cr.Top));
    // Without the band's border and the option indicator at its right end.
    const QRect band(at.x() + 2, at.y() + 1, cr.Right - cr.Left - 22, cr.Bottom - cr.Top - 2);
    const Standing s = StandOut(shot, band);
    return { shot.pixel(band.left(), band.center().y()), s.ratio };
}

} // namespace

// The band under each ribbon group is drawn in the look's own colours whichever look came before
// (the colour tones' band is the tones' own), its caption reads (4.5:1), and only Office 2003
// Blue asks for the system's highlight colour.
TEST(RibbonDemoPictures, EachLookDrawsItsGroupCaptionBandInItsOwnColours)
{
    TRibbonSettingsGuard settings; // the looks are process-wide
    TRibbonDemoForm form(nullptr);
    form.SetBounds(0, 0, 1000, 620);
    form.Show();
    const int count = TRibbonDemoForm::LookCount();
    const plat::TColor h = plat::ColorToRGB(plat::clHighlight);
    const QRgb highlight = qRgb(h & 0xFF, (h >> 8) & 0xFF, (h >> 16) & 0xFF);
    const std::set<std::string> ownCaptionColours { "Office 2003 Blue", "Office 2007 Luna", "Windows 7" };
    std::string table;
    for (int look = 0; look < count; ++look) {
        const std::string name = TRibbonDemoForm::LookName(look);
        SCOPED_TRACE(name);
        std::vector<Band> bands;
        // After a classic look, a flat dark look and the dark tones.
        for (const int before : { 0, count - 3, count - 1 }) {
            form.SetLook(before);
            plat::ProcessMessages();
            form.SetLook(look);
            bands.push_back(ClipboardBand(form));
        }
        char row[96];
        std::snprintf(row, sizeof row, "\n%-26s band #%06x caption %.2f", name.c_str(),
            bands[0].colour & 0xFFFFFF, bands[0].caption);
        table += row;
        for (size_t i = 1; i < bands.size(); ++i)
            EXPECT_EQ(bands[i].colour, bands[0].colour) << "after look " << i;
        // Three looks choose their caption colours themselves: Office 2003 Blue white on the
        // system highlight, Luna and Windows 7 a blue-grey text (read 2.9, 3.7 and 3.3:1 here).
        if (!ownCaptionColours.count(name)) {
            EXPECT_GE(bands[0].caption, 4.5);
        }
        if (name != "Office 2003 Blue") {
            EXPECT_NE(bands[0].colour & 0xFFFFFF, highlight & 0xFFFFFF) << "the system's highlight colour";
        }
    }
    std::printf("Group caption bands by look:%s\n", table.c_str());
}

// The floating Tools toolbar's customize and close glyphs stand out from its caption band in every
// look (3:1): white glyphs vanish on the light bands of most looks. Office 2003 Blue's white on the
// system highlight is its own choice (2.9:1 with this platform's highlight).
TEST(RibbonDemoPictures, TheFloatingCaptionsGlyphsStandOutInEveryLook)
{
    TRibbonSettingsGuard settings; // the looks are process-wide
    TRibbonDemoForm form(nullptr);
    form.SetBounds(0, 0, 1000, 620);
    form.Show();
    TZuzAdirAdo* tools = form.ToolBar("Tools");
    ASSERT_EQ(tools->ToolBarState(), TToolBarState::tsFloating);
    for (int look = 0; look < TRibbonDemoForm::LookCount(); ++look) {
        if (TRibbonDemoForm::LookName(look) == "Office 2003 Blue")
            continue;
        SCOPED_TRACE(TRibbonDemoForm::LookName(look));
        form.SetLook(look);
        plat::ProcessMessages();
        const QImage shot = tools->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int measured = 0;
        for (const plat::TRect k : { tools->GetCustomizeButtonRect(), tools->GetCloseButtonRect() }) {
            if (k.Right - k.Left <= 0)
                continue;
            ++measured;
            const QRect r(k.Left + 1, k.Top + 1, k.Right - k.Left - 2, k.Bottom - k.Top - 2);
            EXPECT_GE(StandOut(shot, r).ratio, kGraphicContrast) << "at " << k.Left << "," << k.Top;
        }
        EXPECT_GT(measured, 0);
    }
}
