// A ribbon page painted, by pixel probes: the framed background, shadow and highlight lines, a tab
// group's colours on its active page only, the join with the active tab, the corners showing the
// pager, the tones look's lines, the branding picture and the page pixels its toolbars sample.

#include "RibbonSettingsGuard.h"
#include "ui/foundation/DizStyleIF.h"
#include "ui/foundation/GPColor.h"
#include "ui/menus_styles/RibbonAppearance.h"
#include "ui/menus_styles/ToolBarStyler.h"
#include "ui/ribbon/toolbar/CustomToolBar.h"
#include "ui/ribbon/toolbar/ToolBarHost.h"
#include "ui/ribbon/toolbar/ZuzAdirAdo.h"

#include "PagerFixture.h"
#include "TestEnv.h"

#include <QBuffer>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

using namespace plat;

namespace {

// ColorToRGB resolves system colours first. A COLORREF keeps red in its lowest byte, so kPage,
// 0x00C0E0F0, becomes red F0, green E0, blue C0.
QColor Rgb(TColor c)
{
    const auto v = static_cast<COLORREF>(ColorToRGB(c));
    return QColor(GetRValue(v), GetGValue(v), GetBValue(v));
}

// The colours all differ, so a single probed pixel tells which part of the painting put it there.
constexpr TColor kPage = 0x00C0E0F0, kBorder = 0x00804020, kShadow = 0x00202080, kHighLight = 0x0000C0C0;
constexpr TColor kGroupPage = 0x0040C040, kTabBorder = 0x00A000A0;

// Clearing the second and mirror colours leaves one flat colour instead of gradients, so a pixel
// in the middle can be compared exactly.
void FlatPage(TVistaPageBackground& p)
{
    p.SetColor(kPage);
    p.SetColorTo(clNone);
    p.SetColorMirror(clNone);
    p.SetColorMirrorTo(clNone);
    p.SetBorderColor(kBorder);
    p.SetShadowColor(kShadow);
    p.SetHighLightColor(kHighLight);
}

// The guard is the first base, so it is built before the ribbon and destroyed after it; the
// settings go back once no ribbon uses them.
struct Paged : TRibbonSettingsGuard, pagertest::Ribbon {
    Paged()
        : Ribbon(600)
    {
        SetScenicRibbonFlag(false); // the look is process-wide; the fixture puts it back
        AddAll({ "T60", "T60", "T60", "T60" });
        FlatPage(pager->CurrentToolBarStyler()->PageAppearance());
        pager->CurrentToolBarStyler()->TabAppearance().SetBorderColor(kTabBorder);
        // Page 1 is active, a tab with neighbours on both sides; the tests below rely on this
        // index for the tab rectangle and the group's range.
        pager->SetActivePageIndex(1);
        form.Show();
        testenv::waitUntil([&] { return form.Widget()->isVisible(); });
    }
    TDizPage* Active() const { return pager->ActivePage(); }
    // The active page's pixels, in its own coordinates.
    QImage Grab()
    {
        TDizPage* p = Active();
        // The picture is taken from the pager and cut to the page's rectangle, so pixel (0, 0) is
        // the page's top left corner and includes whatever the pager shows there.
        return pager->Widget()->grab(QRect(p->Left(), p->Top(), p->Width(), p->Height())).toImage();
    }
};

} // namespace

TEST(RibbonPagePainting, FramedBackgroundShadowAndHighlightLines)
{
    Paged p;
    const QImage img = p.Grab();
    const int w = img.width(), h = img.height();
    // The probes below use fixed offsets from the edges, which mean something only on a page large
    // enough to keep them apart.
    ASSERT_GT(w, 100);
    ASSERT_GT(h, 30);
    EXPECT_EQ(img.pixelColor(w / 2, h / 2), Rgb(kPage));
    EXPECT_EQ(img.pixelColor(w - 1, h / 2), Rgb(kBorder)) << "the frame";
    // From the bottom up come the shadow in the last row and the highlight in the row above it. At
    // the sides the frame takes the outermost column and the highlight the one inside it.
    EXPECT_EQ(img.pixelColor(w / 2, h - 1), Rgb(kShadow)) << "the shadow line along the bottom";
    EXPECT_EQ(img.pixelColor(1, h / 2), Rgb(kHighLight)) << "left highlight";
    EXPECT_EQ(img.pixelColor(w - 2, h / 2), Rgb(kHighLight)) << "right highlight";
    EXPECT_EQ(img.pixelColor(w / 2, h - 2), Rgb(kHighLight)) << "bottom highlight";
    EXPECT_EQ(img.pixelColor(1, 5), Rgb(kPage)) << "the side highlights start 10 px down";
}

TEST(RibbonPagePainting, TheActiveTabJoinsThePageAndTheCornersShowThePager)
{
    Paged p;
    const QImage img = p.Grab();
    TDizPage* page = p.Active();
    const TRect tab = p.pager->GetVisibleTabRect(1);
    // The tab rectangle is in pager coordinates, while the grabbed picture starts at the page's
    // left edge; the shift brings the tab's middle over to the page.
    const int shift = page->GetBorderMargin() + p.pager->PageLeftMargin();
    EXPECT_EQ(img.pixelColor((tab.Left + tab.Right) / 2 - shift, 0), Rgb(kPage)) << "no border under the tab";
    EXPECT_EQ(img.pixelColor(page->Width() - 20, 0), Rgb(kBorder)) << "the border elsewhere";
    // The corners are compared with pixels just outside the page, so this picture has to cover the
    // whole pager.
    const QImage all = p.pager->Widget()->grab().toImage();
    const int L = page->Left(), T = page->Top(), W = page->Width(), H = page->Height();
    ASSERT_GT(L, 1);
    EXPECT_EQ(all.pixelColor(L, T), all.pixelColor(L - 1, T - 1)) << "top left shows the pager";
    EXPECT_EQ(all.pixelColor(L + 1, T), all.pixelColor(L + 1, T - 1));
    EXPECT_EQ(all.pixelColor(L + W - 1, T), all.pixelColor(L + W + 1, T - 1)) << "top right";
    // The bottom right corner shows the ground under the page, not the page shadow beside it.
    EXPECT_EQ(all.pixelColor(L, T + H - 1), all.pixelColor(L - 1, T + H)) << "bottom left";
    // The equalities above would also hold if the border colour lay on both sides of the corner;
    // this rules that out.
    EXPECT_NE(all.pixelColor(L, T), Rgb(kBorder));
    EXPECT_EQ(all.pixelColor(L + 5, T), Rgb(kBorder)) << "the frame goes on past the corner";
}

TEST(RibbonPagePainting, OnlyTheActivePageOfAClassicGroupTakesTheGroupsColours)
{
    Paged p;
    TTabGroupItem* g = p.pager->TabGroups().Add();
    // The group covers pages 1 and 2, so the active page and an inactive one both belong to it.
    g->SetTabIndexStart(1);
    g->SetTabIndexEnd(2);
    g->SetCaption("G30");
    TGroupAppearance& ga = p.pager->CurrentToolBarStyler()->GroupAppearance();
    ga.PageAppearance().SetColor(kGroupPage);
    ga.PageAppearance().SetColorTo(clNone);
    ga.PageAppearance().SetColorMirror(clNone);
    ga.PageAppearance().SetColorMirrorTo(clNone);
    ASSERT_EQ(p.pager->GroupStyle(), TGroupStyle::gsClassic);
    p.Active()->Invalidate();
    QImage img = p.Grab();
    EXPECT_EQ(img.pixelColor(img.width() / 2, img.height() / 2), Rgb(kGroupPage)) << "active group page";
    // A group page that is not active paints as a plain page.
    TDizPage* other = p.Page(2);
    // The inactive page gets the active one's bounds, so both are probed at the same size.
    other->SetBounds(p.Active()->Left(), p.Active()->Top(), p.Active()->Width(), p.Active()->Height());
    QImage plain(other->Width(), other->Height(), QImage::Format_ARGB32);
    // Rendering into an image paints the page without activating it, which would change the
    // colours under test.
    other->Widget()->render(&plain);
    EXPECT_EQ(plain.pixelColor(plain.width() / 2, plain.height() / 2), Rgb(kPage)) << "inactive group page";
}

TEST(RibbonPagePainting, TheTonesLookDrawsItsPageWithBorderLinesAndNoHighlights)
{
    Paged p;
    p.pager->SetColorTones(MakeFlatColorTones(true, 0x00A0522D, clNone));
    ASSERT_TRUE(p.pager->ColorTonesMode());
    // This is the pager's own page background, not the styler's that FlatPage filled, so it is
    // made flat here as well.
    TVistaBackground& tp = *p.pager->PageAppearance();
    tp.SetColor(kPage);
    tp.SetColorTo(clNone);
    tp.SetColorMirror(clNone);
    tp.SetColorMirrorTo(clNone);
    tp.SetBorderColor(kBorder);
    p.Active()->Invalidate();
    const QImage img = p.Grab();
    const int w = img.width(), h = img.height();
    EXPECT_EQ(img.pixelColor(w / 2, h / 2), Rgb(kPage));
    // The styler still holds kHighLight from FlatPage, and the classic look paints it in this
    // column. Finding the page colour shows that the tones look leaves it out.
    EXPECT_EQ(img.pixelColor(1, h / 2), Rgb(kPage)) << "no highlight";
    // Only a difference from the page colour is asked for; the exact colour of the lines is left
    // open.
    EXPECT_NE(img.pixelColor(w - 20, h - 1), Rgb(kPage)) << "bottom line";
    EXPECT_NE(img.pixelColor(w - 20, 0), Rgb(kPage)) << "top line";
}

TEST(RibbonPagePainting, BrandingPictureOnlyWithRoomRightOfTheToolBars)
{
    Paged p;
    QImage red(20, 20, QImage::Format_ARGB32);
    red.fill(QColor(255, 0, 0));
    QByteArray bytes;
    // The picture is encoded as PNG in memory, so the test needs no image file.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    ASSERT_TRUE(p.pager->BrandingPicture().LoadFromBytes(bytes.toStdString()));
    TDizPage* page = p.Active();
    page->Invalidate();
    QImage img = p.Grab();
    // The 20 px picture is centred vertically, and the same gap is kept at its right. On a page 92
    // high y is 36, so x is the width less 56; the probe 10 px further in both ways hits the
    // picture's middle.
    const int y = (page->Height() - 20) / 2, x = page->Width() - 20 - y;
    EXPECT_EQ(img.pixelColor(x + 10, y + 10), QColor(255, 0, 0)) << "right end, vertically centred";
    // The page places its toolbars from the left: add them until the last one reaches the picture.
    TZuzAdirAdo* bar = nullptr;
    // The limit of 40 ends the loop even if the toolbars stop advancing; the assertion after it
    // then reports that. The loop runs at least once, so bar is not null there.
    for (int i = 0; i < 40 && (!bar || bar->Left() + bar->Width() < x); ++i)
        bar = page->CreateZuzAdirAdo();
    ASSERT_GE(bar->Left() + bar->Width(), x) << "the toolbars end past the picture's left";
    // The page's own painting, without the toolbars over it.
    img = QImage(page->Width(), page->Height(), QImage::Format_ARGB32);
    // Without the DrawChildren flag the toolbars are left out. Otherwise one lying over the probe
    // could hide a picture that was drawn after all.
    page->Widget()->render(&img, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    EXPECT_NE(img.pixelColor(x + 10, y + 10), QColor(255, 0, 0)) << "no room: not drawn";
}

TEST(RibbonPagePainting, ToolBarsSampleThePagesPaintedBackground)
{
    Paged p;
    TDizPage* page = p.Active();
    TZuzAdirAdo* bar = page->CreateZuzAdirAdo();
    bar->SetBounds(10, 5, 120, 60);
    // The picture is thrown away; the grab is made because the samples below come from the page's
    // painted background.
    p.Grab();
    // Points are in page coordinates: (9, 4) lies just outside the toolbar's top left corner at
    // (10, 5), and the last column of the page gives its frame.
    EXPECT_EQ(bar->Host().HostBackgroundPixel({ 9, 4 }), kPage);
    EXPECT_EQ(bar->Host().HostBackgroundPixel({ page->Width() - 1, 30 }), kBorder);
    EXPECT_EQ(bar->Host().HostBackgroundPixel({ -1, 4 }), clNone) << "outside the page";
}

#include "ui/controls/DizGlowButton.h"
#include "ui/menus_styles/OfficeStyler.h"

#include "ChildRun.h"
#include "GallerySheet.h"

TEST(RibbonPagePainting, GalleryOfPagesWithToolBars)
{
    // The body runs only where this answers true; any other process leaves at once.
    if (!testenv::InAProcessOfItsOwn())
        return;
    TRibbonSettingsGuard settings;
    gallery::Items items;
    const std::pair<const char*, TToolBarStyle> looks[]
        = { { "Office 2007 Luna", TToolBarStyle::bsOffice2007Luna },
              { "Office 2003 Blue", TToolBarStyle::bsOffice2003Blue } };
    for (const auto& [name, style] : looks) {
        SetScenicRibbonFlag(false);
        pagertest::Ribbon r(520);
        r.pager->TabTextWidth = nullptr; // measured in the real font
        r.pager->OfficeToolBarStyler()->SetStyle(style);
        r.pager->Caption().SetCaption("Report - Tessaly");
        r.AddAll({ "Home", "Insert", "Design", "Layout" });
        TTabGroupItem* g = r.pager->TabGroups().Add();
        g->SetCaption("Table Tools");
        g->SetTabIndexStart(2);
        g->SetTabIndexEnd(3);
        // Sizes taken before the measuring function was removed and the group added are dropped
        // first, so that FitTabs works from the real font.
        r.pager->ResetTabSizes();
        r.pager->FitTabs();
        // Page 0 is a plain page and page 2 the first of the group, so each look gives two
        // pictures, four in all.
        for (const int active : { 0, 2 }) {
            r.pager->SetActivePageIndex(active);
            TDizPage* page = r.pager->ActivePage();
            // A page is filled only while it is empty, so a repeated visit would not add a second
            // set of toolbars.
            if (page->ZuzAdirAdoCount() == 0)
                for (int t = 0; t < 3; ++t) {
                    TZuzAdirAdo* bar = page->CreateZuzAdirAdo();
                    bar->SetToolBarCaption(t == 0 ? "Clipboard" : t == 1 ? "Font" : "Paragraph");
                    bar->SetBounds(4 + t * 150, 2, 140, 84); // the page places it; the height is kept
                    bar->SetAutoSize(true); // as wide as its buttons
                    // A group's usual content: one large glow button, then a column of small ones.
                    const char* captions[] = { "Paste", "Cut", "Copy", "Format" };
                    for (int b = 0; b < 4; ++b) {
                        auto* button = new TDizGlowButton(&r.form);
                        button->SetCaption(captions[b]);
                        button->SetParent(bar);
                        button->SetButtonSizeState(
                            b == 0 ? TButtonSizeState::bsLarge : TButtonSizeState::bsLabel);
                        button->SetAutoSize(true);
                    }
                }
            // Arranged once more after the buttons are in, because the automatic widths depend on
            // them.
            page->ArrangeToolBars();
            r.form.Show();
            testenv::waitUntil([&] { return r.form.Widget()->isVisible(); });
            items.emplace_back(
                QString(name) + (active ? ", group page" : ""), r.pager->Widget()->grab().toImage());
        }
    }
    // The pictures go onto one sheet after both looks are done; this test compares no pixels
    // itself.
    gallery::SaveSheet(items, "ribbon_pager_paint_page");
}
