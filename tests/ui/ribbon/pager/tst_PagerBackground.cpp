// The pager's background picture in its three display modes and the shadow lines around the
// active page, by pixel probes in the tab row (clear of the tabs) and along the page's edges.

#include "RibbonSettingsGuard.h"
#include "ui/foundation/DizStyleIF.h"
#include "ui/foundation/GPColor.h"
#include "ui/menus_styles/RibbonAppearance.h"
#include "ui/menus_styles/ToolBarStyler.h"

#include "PagerFixture.h"
#include "TestEnv.h"

#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

using namespace plat;

namespace {

// Shows a ribbon 600 pixels wide, gives its styler a red and green picture or a page shadow, and
// compares single pixels of a grab with the expected colours. Pictured does the setup, SetPicture
// changes the styler and asks for a repaint, and Grab renders the widget, so settings must be made
// before the grab they are meant to affect. Rgb turns a TColor into the QColor that the grabbed
// image yields.
QColor Rgb(TColor c)
{
    const auto v = static_cast<COLORREF>(ColorToRGB(c));
    return QColor(GetRValue(v), GetGValue(v), GetBValue(v));
}

const QColor kRed(255, 0, 0), kGreen(0, 255, 0);

// The guard is the first base, so it is built before the ribbon and destroyed after it; the
// process-wide look is restored only once the pager is gone.
struct Pictured : TRibbonSettingsGuard, pagertest::Ribbon {
    Pictured()
        : Ribbon(600)
    {
        SetScenicRibbonFlag(false); // the look is process-wide; the fixture puts it back
        AddAll({ "T30", "T30" });
        TCustomZuzAdirAdoStyler& s = *pager->CurrentToolBarStyler();
        // No row background, so the picture shows in the tab row.
        s.TabAppearance().BackGround().SetColor(clNone);
        s.TabAppearance().BackGround().SetColorTo(clNone);
        pager->SetActivePageIndex(0);
        form.Show();
        testenv::waitUntil([&] { return form.Widget()->isVisible(); });
    }
    // Width x Height, left half red, right half green.
    void SetPicture(int Width, int Height, TBackGroundDisplay Mode)
    {
        // The split is at Width / 2: a width of 8 gives columns 0 to 3 red and 4 to 7 green, and a
        // width of 2 gives one column of each.
        QImage img(Width, Height, QImage::Format_RGB32);
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                img.setPixelColor(x, y, x < Width / 2 ? kRed : kGreen);
        TBitmap b;
        b.SetImage(img);
        pager->CurrentToolBarStyler()->SetBackGround(b);
        pager->CurrentToolBarStyler()->SetBackGroundDisplay(Mode);
        pager->Invalidate();
    }
    QImage Grab() { return pager->Widget()->grab().toImage(); }
    int RowY() const { return pager->GetTabsArea().Top + 10; }
};

} // namespace

TEST(PagerBackground, TiledFromOnePixelIn)
{
    Pictured p;
    p.SetPicture(8, 8, TBackGroundDisplay::bdTile);
    const QImage img = p.Grab();
    // With tiles counted from x 1, the red probes 402, 410 and 562 fall on tile column 1 and the
    // green ones 406, 414 and 566 on column 5.
    const int y = p.RowY();
    for (const int x : { 401, 409, 561 })
        EXPECT_EQ(img.pixelColor(x + 1, y), kRed) << x;
    for (const int x : { 405, 413, 565 })
        EXPECT_EQ(img.pixelColor(x + 1, y), kGreen) << x;
}

TEST(PagerBackground, CentredOnce)
{
    Pictured p;
    p.SetPicture(40, 140, TBackGroundDisplay::bdCenter);
    const QImage img = p.Grab();
    // left is 280, so the picture covers columns 280 to 319, red up to 299. Its height of 140 lets
    // it reach the tab row from the vertical centre.
    const int y = p.RowY(), left = (600 - 40) / 2;
    EXPECT_EQ(img.pixelColor(left, y), kRed);
    EXPECT_EQ(img.pixelColor(left + 39, y), kGreen);
    EXPECT_NE(img.pixelColor(left - 1, y), kRed) << "drawn once";
    EXPECT_NE(img.pixelColor(left + 40, y), kGreen);
}

TEST(PagerBackground, StretchedTwoPixelsInsideTheClientArea)
{
    Pictured p;
    p.SetPicture(2, 2, TBackGroundDisplay::bdStretch);
    const QImage img = p.Grab();
    const int y = p.RowY();
    EXPECT_EQ(img.pixelColor(250, y), kRed) << "left half";
    EXPECT_EQ(img.pixelColor(350, y), kGreen) << "right half";
    EXPECT_EQ(img.pixelColor(597, y), kGreen);
    EXPECT_NE(img.pixelColor(598, y), kGreen) << "two pixels left free";
}

TEST(PagerBackground, PageShadowAlongTheBottomAndRight)
{
    constexpr TColor kShadow = 0x00406080;
    for (const bool shadow : { true, false }) {
        Pictured p;
        TCustomZuzAdirAdoStyler& s = *p.pager->CurrentToolBarStyler();
        s.PageAppearance().SetShadowColor(kShadow);
        s.SetShowShadow(shadow);
        p.pager->Invalidate();
        const QImage img = p.Grab();
        TDizPage* page = p.pager->ActivePage();
        const int L = page->Left(), T = page->Top(), R = L + page->Width(), B = T + page->Height();
        ASSERT_LT(B + 1, p.pager->Height());
        // Sampled at the page's left edge, where the bottom shadow has not yet begun, so the same
        // row supplies its own unshadowed reference.
        const QColor ground = img.pixelColor(L, B + 1);
        if (shadow) {
            EXPECT_EQ(img.pixelColor(R - 10, B), Rgb(DarkenColor(kShadow, -15)));
            EXPECT_EQ(img.pixelColor(R - 10, B + 1), Rgb(DarkenColor(kShadow, -20)));
            EXPECT_NE(img.pixelColor(L + 3, B), Rgb(DarkenColor(kShadow, -15))) << "starts 4 px in";
            // The ground under the page's corner: the pager's colour, the tab row painting none.
            const TColor g = ColorToRGB(p.pager->Color());
            EXPECT_EQ(img.pixelColor(R, T + 20), Rgb(DarkenColor(g, 10))) << "right edge from the ground";
            EXPECT_EQ(img.pixelColor(R + 1, T + 20), Rgb(DarkenColor(g, 5)));
        } else {
            EXPECT_EQ(img.pixelColor(R - 10, B + 1), ground) << "no shadow";
        }
    }
}
