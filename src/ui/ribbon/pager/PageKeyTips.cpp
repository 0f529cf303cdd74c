// A ribbon page's key tips: the tab's own (shown while the pager is in key-tip mode) and its
// toolbars' (shown once the tab's key tip was typed), narrowed by the characters typed since.
#include "ui/ribbon/pager/RibbonPage.h"

#include "ui/ribbon/pager/RibbonPager.h"
#include "ui/ribbon/pager/ToolBarKeyTips.h"
#include "ui/ribbon/toolbar/CustomToolBar.h"
#include "ui/ribbon/unit/RibbonUnit.h"

#include "ui/controls/ShortCutHintWindow.h"

#include "platform/forms/Capture.h"
#include "platform/forms/ControlWalks.h"
#include "platform/forms/MessageBeep.h"

#include <vector>

namespace {

// The page's toolbar children with their tokens: a key tip's click may free any of them.
std::vector<std::pair<TDizCustomToolBar*, plat::TAliveToken>> ChildToolBars(const TDizPage& Page)
{
    std::vector<std::pair<TDizCustomToolBar*, plat::TAliveToken>> bars;
    plat::ForEachChild<TDizCustomToolBar>(
        Page, [&bars](TDizCustomToolBar& bar) { bars.emplace_back(&bar, bar.AliveToken()); });
    return bars;
}

} // namespace

void TDizPage::ShowShortCutHint()
{
    if (!FZuzAdirAdoPager || !FTabEnabled || !FTabVisible)
        return;
    TZuzAdirAdoPager& pager = *FZuzAdirAdoPager;
    if (!FShortCutHint)
        FShortCutHint = pager.CreateShortCutHintWindow();
    FShortCutHint->Hide();
    FShortCutHint->SetCaption(FShortCutHintText);
    // After the text: the window is made on its first text and takes clInfoBk for both colours.
    FShortCutHint->SetColor(0xFFFFFF);
    const TGlowButtonAppearance* glow = pager.ColorTonesMode() ? pager.GlowButtonAppearance() : nullptr;
    if (!glow && pager.CurrentToolBarStyler())
        glow = &pager.CurrentToolBarStyler()->GlowButtonAppearance();
    if (glow)
        FShortCutHint->SetColorTo(glow->Color());
    const plat::TRect r = pager.GetTabRect(PageIndex());
    const plat::TPoint p = pager.ClientToScreen({ r.Left, r.Top });
    const int w = FShortCutHint->Width(), h = FShortCutHint->Height();
    if (const auto at = GlassShortCutHintPlace(FShortCutHintPos, p, r.Right - r.Left, r.Bottom - r.Top, w, h))
        FShortCutHint->SetBounds(at->X, at->Y, w, h);
    FShortCutHint->Show();
}

void TDizPage::HideShortCutHint()
{
    if (!FShortCutHint || !FZuzAdirAdoPager)
        return;
    TShortCutHintWindow* window = FShortCutHint;
    FShortCutHint = nullptr;
    window->Hide();
    FZuzAdirAdoPager->FreeShortCutHintWindow(window);
}

void TDizPage::ShowToolBarShortCutHints()
{
    if (!FToolBarShortCutShowing && ToolBarUnit().CaptureOnShortCutHints)
        plat::SetCaptureControl(this);
    for (const auto& [bar, alive] : ChildToolBars(*this))
        if (alive && bar->Visible() && bar->Enabled())
            ToolBarKeyTips(*bar).ShowKeyTips();
    FToolBarShortCutShowing = true;
    FShortCutChars.clear();
}

void TDizPage::HideToolBarShortCutHints()
{
    if (ToolBarUnit().CaptureOnShortCutHints && plat::GetCaptureControl() == this)
        plat::ReleaseCapture();
    for (const auto& [bar, alive] : ChildToolBars(*this))
        if (alive && bar->Visible())
            ToolBarKeyTips(*bar).HideKeyTips();
    FToolBarShortCutShowing = false;
    FShortCutChars.clear();
}

bool TDizPage::ProcessToolBarShortCut(const std::string& Chars)
{
    const plat::TAliveToken alive = AliveToken();
    int started = 0;
    for (const auto& [bar, barAlive] : ChildToolBars(*this)) {
        if (!alive)
            return true;
        if (barAlive && bar->Visible() && ToolBarKeyTips(*bar).MatchKeyTip(Chars, started))
            return true;
    }
    if (!alive || started > 0)
        return false;
    // Nothing matched and nothing started with the text: the tips end, mouse capture included
    // (a page left holding it would take the user's next click).
    HideToolBarShortCutHints();
    plat::MessageBeep(0);
    return false;
}

void TDizPage::MouseDown(plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y)
{
    const plat::TAliveToken alive = AliveToken();
    plat::TCustomControl::MouseDown(Button, Shift, X, Y);
    if (alive && FToolBarShortCutShowing)
        HideToolBarShortCutHints();
}
