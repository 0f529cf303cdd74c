// The caption band: the styler look's two-half face with the caption text (a "document -
// application" caption in two colours), or the tones look's flat band with its top strip.

#include "ui/ribbon/drawing/RibbonText.h"
#include "ui/ribbon/drawing/VistaFace.h"
#include "ui/ribbon/pager/RibbonPager.h"

#include "ui/support/ToolBarMetrics.h"

#include <algorithm>
#include <cmath>

using plat::TRect;

namespace {

constexpr unsigned kCaptionFormat = 16420; // single line, vertically centred, no prefix

} // namespace

void TZuzAdirAdoPager::DrawCaption(plat::TCanvas& Canvas)
{
    if (ColorTonesMode()) {
        DrawTonesCaption(Canvas);
        return;
    }
    if (!FCaption->Visible())
        return;
    const TRect r = GetCaptionRect();
    TVistaTextBackground& p = FCurrentToolBarStyler->PagerCaption();
    ribbon::DrawVistaGradient(Canvas, plat::Rect(r.Left, r.Top, r.Right, r.Bottom + 1), p.Color(),
        p.ColorTo(), p.ColorMirror(), p.ColorMirrorTo(), p.BorderColor(), p.Gradient(), p.GradientMirror(),
        false);
    int groups = 0;
    TRect x = CaptionTextArea(groups);
    plat::TFont& font = FCaptionFont;
    font.Assign(p.Font());
    font.SetSize(static_cast<int>(std::lround(font.Size() * static_cast<double>(RibbonDPIScale()))));
    font.SetColor(p.TextColor());
    const std::string& caption = FCaption->Caption();
    plat::TAlignment align = plat::TAlignment::taLeftJustify;
    if (!FCollapse.FHideState && groups > 0) {
        align = plat::TAlignment::taCenter;
    } else if (!FCollapse.FHideState) {
        const TRect m = ribbon::DrawGlassText(Canvas, align, x, caption, FCaption->WideCaption(), font,
            Enabled(), false, FAntiAlias, false, plat::clNone, false);
        const int left = x.Left + (x.Right - x.Left - (m.Right - m.Left)) / 2;
        x.Left = std::max(x.Left, left);
    }
    const size_t split = caption.find(" - ");
    if (split == std::string::npos) {
        ribbon::DrawGlassText(Canvas, align, x, caption, FCaption->WideCaption(), font, Enabled(), true,
            FAntiAlias, false, plat::clNone, false);
        return;
    }
    // "document - application": the document in the extended colour, then the rest in the
    // caption colour, starting 3 pixels into the first part's drawn width.
    const TRect box = plat::Rect(1, 1, 1000, 100);
    const TRect whole = ribbon::DrawCaptionText(
        Canvas, align, kCaptionFormat, box, caption, font, Enabled(), false, FAntiAlias, false);
    if (whole.Right - whole.Left < x.Right - x.Left && groups > 0)
        x.Left += (x.Right - x.Left - (whole.Right - whole.Left)) / 2;
    font.SetColor(p.TextColorExtended());
    const int e = ribbon::DrawCaptionText(
        Canvas, align, kCaptionFormat, box, "W...", font, Enabled(), false, FAntiAlias, false)
                      .Right;
    x.Right -= e;
    const TRect d = ribbon::DrawCaptionText(Canvas, plat::TAlignment::taLeftJustify, kCaptionFormat, x,
        caption.substr(0, split), font, Enabled(), true, FAntiAlias, true);
    x.Left += d.Right - d.Left - 3;
    x.Right += e;
    font.SetColor(p.TextColor());
    ribbon::DrawCaptionText(Canvas, plat::TAlignment::taLeftJustify, kCaptionFormat, x,
        caption.substr(split + 1), font, Enabled(), true, FAntiAlias, false);
}

void TZuzAdirAdoPager::DrawTonesCaption(plat::TCanvas& Canvas)
{
    if (!CaptionAppearance() || !TabAppearance())
        return;
    const TRect client = ClientRect();
    Canvas.Brush()->SetColor(CaptionAppearance()->CaptionColor());
    Canvas.FillRect(client);
    if (Office2013() && !Win7ScenicRibbon()) {
        Canvas.Pen()->SetColor(TabAppearance()->TextColorSelected());
        Canvas.MoveTo(client.Left, client.Top);
        Canvas.LineTo(client.Right, client.Top);
    } else {
        Canvas.Brush()->SetColor(TabAppearance()->BackGround().Color());
        Canvas.FillRect(plat::Rect(client.Left, client.Top, client.Right + 1, client.Top + 3));
    }
    if (FCaption->Caption().empty() || !FCaption->Visible())
        return;
    int groups = 0;
    TRect x = CaptionTextArea(groups);
    x.Top += 3;
    plat::TFont& font = FCaptionFont;
    font.Assign(FCurrentToolBarStyler->PagerCaption().Font());
    font.SetSize(static_cast<int>(std::lround(font.Size() * static_cast<double>(RibbonDPIScale()))));
    font.SetColor(TabAppearance()->TextColor());
    ribbon::DrawGlassText(Canvas, Office2013() ? plat::TAlignment::taCenter : plat::TAlignment::taLeftJustify,
        x, FCaption->Caption(), FCaption->WideCaption(), font, Enabled(), true, FAntiAlias, false,
        plat::clNone, false);
}
