// What the pager paints around its bands: the styler's background picture (tiled, centred or
// stretched) under them, and the shadow lines along the bottom and right of the active page; and
// the pager's paint, band by band: background, caption, tab row, page shadow.

#include "ui/ribbon/pager/PagerFormSidePart.h"
#include "ui/ribbon/pager/RibbonPage.h"
#include "ui/ribbon/pager/RibbonPager.h"

#include "ui/foundation/DizStyleIF.h"
#include "ui/menus_styles/RibbonAppearance.h"
#include "ui/menus_styles/ToolBarStyler.h"

using plat::clNone;
using plat::TColor;
using plat::TRect;

void TZuzAdirAdoPager::Paint()
{
    if (FUpdateCount > 0 || !FCurrentToolBarStyler)
        return;
    FFormSide->CheckMDIChildState();
    DrawBackgroundPicture(*Canvas());
    FCaptionBand.DrawCaption(*Canvas());
    FTabRow.DrawTabs(*Canvas());
    FFormSide->FollowFormWindowState();
    DrawPageShadow(*Canvas());
}

void TZuzAdirAdoPager::DrawBackgroundPicture(plat::TCanvas& Canvas)
{
    plat::TBitmap& picture = FCurrentToolBarStyler->BackGround();
    if (picture.Empty())
        return;
    const int w = Width(), h = Height(), pw = picture.Width(), ph = picture.Height();
    switch (FCurrentToolBarStyler->BackGroundDisplay()) {
    case TBackGroundDisplay::bdTile:
        for (int y = 1; y < h - 2; y += ph)
            for (int x = 1; x < w - 2; x += pw)
                Canvas.Draw(x, y, &picture);
        break;
    case TBackGroundDisplay::bdCenter:
        Canvas.Draw((w - pw) / 2, (h - ph) / 2, &picture);
        break;
    case TBackGroundDisplay::bdStretch:
        Canvas.StretchDraw(plat::Rect(2, 2, w - 2, h - 2), &picture);
        break;
    }
}

void TZuzAdirAdoPager::DrawPageShadow(plat::TCanvas& Canvas)
{
    TDizPage* page = ActivePage();
    if (!page || (IsAeroVista() && UseGlassTabs(true) && Win7ScenicRibbon()) || !ShowShadow())
        return;
    const TColor s = FCurrentToolBarStyler->PageAppearance().ShadowColor();
    if (s == clNone)
        return;
    TRect r = page->ClientRect();
    r.Left += page->Left(), r.Right += page->Left(), r.Top += page->Top(), r.Bottom += page->Top();
    TColor b = Canvas.Pixel(r.Left, r.Bottom + 1);
    if (b == static_cast<TColor>(plat::CLR_INVALID)) {
        // Not readable from this surface: the ground the tab row painted there.
        const TGradientBackground& g = FTabRow.TabRowAppearance().BackGround();
        const bool vertical = g.Direction() != TGradientDirection::gdHorizontal;
        b = g.Color() == clNone ? Color() : (vertical && g.ColorTo() != clNone ? g.ColorTo() : g.Color());
    }
    Canvas.Pen()->SetColor(DarkenColor(s, -15));
    Canvas.MoveTo(r.Left + 4, r.Bottom);
    Canvas.LineTo(r.Right, r.Bottom);
    Canvas.Pen()->SetColor(DarkenColor(b, 10));
    Canvas.LineTo(r.Right, r.Top + 4);
    Canvas.Pen()->SetColor(DarkenColor(s, -20));
    Canvas.MoveTo(r.Left + 5, r.Bottom + 1);
    Canvas.LineTo(r.Right + 1, r.Bottom + 1);
    Canvas.Pen()->SetColor(DarkenColor(b, 5));
    Canvas.LineTo(r.Right + 1, r.Top + 5);
}
