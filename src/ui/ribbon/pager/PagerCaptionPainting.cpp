// The caption band: the styler look's two-half face with the caption text (a "document -
// application" caption in two colours), or the tones look's flat band with its top strip, and
// where the text goes between the quick access toolbar, the tab-group headers and the buttons.

#include "ui/ribbon/pager/PagerCaptionBand.h"

#include "ui/ribbon/drawing/RibbonText.h"
#include "ui/ribbon/drawing/VistaFace.h"
#include "ui/ribbon/pager/PagerQuickAccess.h"
#include "ui/ribbon/pager/RibbonPager.h"

#include "ui/support/ToolBarMetrics.h"

#include "platform/classes/Utf8.h"

#include <algorithm>
#include <cmath>

using plat::TRect;

namespace {

constexpr unsigned kCaptionFormat = 16420; // single line, vertically centred, no prefix

int TextWidth(plat::TCanvas& Canvas, const std::string& Text, plat::TFont& Font, TAntiAlias AntiAlias)
{
    const TRect m = ribbon::DrawGlassText(Canvas, plat::TAlignment::taLeftJustify,
        plat::Rect(0, 0, 10000, 100), Text, "", Font, true, false, AntiAlias, false, plat::clNone, false);
    return m.Right - m.Left;
}

// The title as it fits in Width: whole, cut short with "...", or nothing where not even the first
// character and the dots fit (the tab groups' headers may leave no room before the buttons). A
// title wider than its box would otherwise wrap into a column under the caption buttons.
std::string FittingTitle(
    plat::TCanvas& Canvas, const std::string& Title, plat::TFont& Font, TAntiAlias AntiAlias, int Width)
{
    if (Title.empty() || Width <= 0)
        return {};
    if (TextWidth(Canvas, Title, Font, AntiAlias) <= Width)
        return Title;
    size_t count = plat::Utf8Length(Title, plat::TBrokenUtf8::KeepByte);
    while (count > 1) {
        --count;
        const std::string cut = plat::Utf8Prefix(Title, count, plat::TBrokenUtf8::KeepByte) + "...";
        if (TextWidth(Canvas, cut, Font, AntiAlias) <= Width)
            return cut;
    }
    return {};
}

} // namespace

void TPagerCaptionBand::DrawCaption(plat::TCanvas& Canvas)
{
    if (FPager.ColorTonesMode()) {
        DrawTonesCaption(Canvas);
        return;
    }
    const TDizPageCaption& band = FPager.Caption();
    if (!band.Visible())
        return;
    const TRect r = FPager.GetCaptionRect();
    TVistaTextBackground& p = FPager.CurrentToolBarStyler()->PagerCaption();
    ribbon::DrawVistaGradient(Canvas, plat::Rect(r.Left, r.Top, r.Right, r.Bottom + 1), p.Color(),
        p.ColorTo(), p.ColorMirror(), p.ColorMirrorTo(), p.BorderColor(), p.Gradient(), p.GradientMirror(),
        false);
    int groups = 0;
    TRect x = CaptionTextArea(groups);
    plat::TFont& font = FCaptionFont;
    font.Assign(p.Font());
    font.SetSize(static_cast<int>(std::lround(font.Size() * static_cast<double>(RibbonDPIScale()))));
    font.SetColor(p.TextColor());
    const std::string& caption = band.Caption();
    const bool enabled = FPager.Enabled();
    const TAntiAlias antiAlias = FPager.AntiAlias();
    plat::TAlignment align = plat::TAlignment::taLeftJustify;
    if (!FPager.HideState() && groups > 0) {
        align = plat::TAlignment::taCenter;
    } else if (!FPager.HideState()) {
        const TRect m = ribbon::DrawGlassText(Canvas, align, x, caption, band.WideCaption(), font, enabled,
            false, antiAlias, false, plat::clNone, false);
        const int left = x.Left + (x.Right - x.Left - (m.Right - m.Left)) / 2;
        x.Left = std::max(x.Left, left);
    }
    const size_t split = caption.find(" - ");
    if (split == std::string::npos) {
        const std::string title = FittingTitle(
            Canvas, caption.empty() ? band.WideCaption() : caption, font, antiAlias, x.Right - x.Left);
        ribbon::DrawGlassText(
            Canvas, align, x, title, "", font, enabled, true, antiAlias, false, plat::clNone, false);
        return;
    }
    // "document - application": the document in the extended colour, then the rest in the
    // caption colour, starting 3 pixels into the first part's drawn width.
    const TRect box = plat::Rect(1, 1, 1000, 100);
    const TRect whole = ribbon::DrawCaptionText(
        Canvas, align, kCaptionFormat, box, caption, font, enabled, false, antiAlias, false);
    if (whole.Right - whole.Left < x.Right - x.Left && groups > 0)
        x.Left += (x.Right - x.Left - (whole.Right - whole.Left)) / 2;
    font.SetColor(p.TextColorExtended());
    const int e = ribbon::DrawCaptionText(
        Canvas, align, kCaptionFormat, box, "W...", font, enabled, false, antiAlias, false)
                      .Right;
    x.Right -= e;
    const TRect d = ribbon::DrawCaptionText(Canvas, plat::TAlignment::taLeftJustify, kCaptionFormat, x,
        caption.substr(0, split), font, enabled, true, antiAlias, true);
    x.Left += d.Right - d.Left - 3;
    x.Right += e;
    font.SetColor(p.TextColor());
    ribbon::DrawCaptionText(Canvas, plat::TAlignment::taLeftJustify, kCaptionFormat, x,
        caption.substr(split + 1), font, enabled, true, antiAlias, false);
}

void TPagerCaptionBand::DrawTonesCaption(plat::TCanvas& Canvas)
{
    const TCaptionAppearance* look = FPager.CaptionAppearance();
    const TTabAppearance* tabs = FPager.TabAppearance();
    if (!look || !tabs)
        return;
    const TRect client = FPager.ClientRect();
    Canvas.Brush()->SetColor(look->CaptionColor());
    Canvas.FillRect(client);
    if (FPager.Office2013() && !FPager.Win7ScenicRibbon()) {
        // The Office 2013 style's accent as the line's own colour, else the selected tab's text.
        const plat::TColor line = look->CaptionBorderColor();
        Canvas.Pen()->SetColor(line != plat::clNone ? line : tabs->TextColorSelected());
        Canvas.MoveTo(client.Left, client.Top);
        Canvas.LineTo(client.Right, client.Top);
    } else {
        Canvas.Brush()->SetColor(tabs->BackGround().Color());
        Canvas.FillRect(plat::Rect(client.Left, client.Top, client.Right + 1, client.Top + 3));
    }
    const TDizPageCaption& band = FPager.Caption();
    if (band.Caption().empty() || !band.Visible())
        return;
    int groups = 0;
    TRect x = CaptionTextArea(groups);
    x.Top += 3;
    plat::TFont& font = FCaptionFont;
    font.Assign(FPager.CurrentToolBarStyler()->PagerCaption().Font());
    font.SetSize(static_cast<int>(std::lround(font.Size() * static_cast<double>(RibbonDPIScale()))));
    font.SetColor(tabs->TextColor());
    const std::string title
        = FittingTitle(Canvas, band.Caption(), font, FPager.AntiAlias(), x.Right - x.Left);
    ribbon::DrawGlassText(Canvas,
        FPager.Office2013() ? plat::TAlignment::taCenter : plat::TAlignment::taLeftJustify, x, title, "",
        font, FPager.Enabled(), true, FPager.AntiAlias(), false, plat::clNone, false);
}

plat::TRect TPagerCaptionBand::CaptionTextArea(int& Groups)
{
    const TDizPageCaption& band = FPager.Caption();
    const bool hidden = FPager.HideState();
    IPagerQuickAccess* qat = FPager.QuickAccessToolBar();
    TRect x = FPager.GetCaptionRect();
    x.Left += hidden ? 5 : band.Indent();
    // A toolbar in the caption band moves the text after it.
    if (qat && !FPager.ShowQATBelow() && !hidden)
        x.Left = FPager.GetQuickAccessToolBarRect().Left + qat->QuickAccessControl().Width();
    if (!hidden)
        x.Right -= band.RightIndent();
    Groups = 0;
    if (hidden)
        return x;
    int spanRight = -1;
    for (int g = 0; g < FPager.TabGroups().Count(); ++g) {
        bool shown = false, whole = false;
        TRect b;
        FPager.GetTabGroupRect(g, shown, b, whole);
        if (b.Left == -1 || b.Right == -1)
            continue;
        ++Groups;
        spanRight = std::max(spanRight, b.Right);
    }
    if (Groups > 0)
        x.Left = spanRight;
    return x;
}
