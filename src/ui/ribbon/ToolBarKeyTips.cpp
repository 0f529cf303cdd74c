// Key tips, arrow-key focus and key-tip places of a toolbar on a ribbon page.
#include "ui/ribbon/ToolBarKeyTips.h"

#include "ui/ribbon/CustomToolBar.h"
#include "ui/ribbon/RibbonPage.h"
#include "ui/ribbon/RibbonPager.h"
#include "ui/ribbon/RibbonUnit.h"
#include "ui/ribbon/ToolBarSeams.h"

#include "ui/controls/DizGlowButton.h"

#include "platform/classes/SysUtils.h"
#include "platform/forms/HintWindow.h"
#include "platform/forms/TabOrder.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The controls of the list with their tokens: a button's click may free any of them.
std::vector<std::pair<plat::TControl*, plat::TAliveToken>> Snapshot(const TDizCustomToolBar& Bar)
{
    std::vector<std::pair<plat::TControl*, plat::TAliveToken>> list;
    for (int i = 0; i < Bar.ToolBarControlCount(); ++i)
        list.emplace_back(Bar.ToolBarControls(i), Bar.ToolBarControls(i)->AliveToken());
    return list;
}

// Every glow button inside Control (depth first) that passes Take, until Visit answers false.
template <class Visit> bool ForEachNestedGlowButton(plat::TControl& Control, bool OnlyUsable, Visit&& Visit_)
{
    for (int i = 0; i < Control.ControlCount(); ++i) {
        plat::TControl* child = Control.Controls(i);
        if (!dynamic_cast<plat::TCustomControl*>(child))
            continue;
        if (OnlyUsable && (!child->Enabled() || !child->Visible() || !child->Showing()))
            continue;
        if (auto* glow = dynamic_cast<TDizCustomGlowButton*>(child)) {
            if (!Visit_(*glow))
                return false;
        } else if (!ForEachNestedGlowButton(*child, OnlyUsable, Visit_)) {
            return false;
        }
    }
    return true;
}

// The prefix rule: a differing non-empty tip that Typed starts counts, any other hides.
void NarrowKeyTip(TDizCustomGlowButton& Button, const std::string& Typed, int& Count)
{
    const std::string tip = plat::UpperCase(Button.ShortCutHint);
    if (tip.empty())
        return;
    if (tip.compare(0, Typed.size(), Typed) == 0)
        ++Count;
    else
        Button.HideShortCutHint();
}

bool IsFocusCandidate(const plat::TControl* Control, bool CanFocus)
{
    const auto* custom = dynamic_cast<const plat::TCustomControl*>(Control);
    if (!custom || dynamic_cast<const plat::THintWindow*>(Control) || toolbarseam::IsCompactWindow(Control)
        || dynamic_cast<const TDizCustomToolBar*>(Control))
        return false;
    return !CanFocus || custom->CanFocus();
}

TDizPage* PageOf(const TDizCustomToolBar& Bar)
{
    return dynamic_cast<TDizPage*>(Bar.Parent());
}

// The toolbar's Tab-order list without hint windows, containers and what cannot take the focus.
std::vector<plat::TControl*> FocusList(const TDizCustomToolBar& Bar)
{
    std::vector<plat::TControl*> order;
    plat::GetTabOrderList(Bar, order);
    TDbgList<plat::TControl> list;
    for (plat::TControl* c : order)
        list.Add(c);
    RemoveUnfocusableControls(&list);
    std::vector<plat::TControl*> result;
    for (int i = 0; i < list.Count(); ++i)
        result.push_back(list.GetItemsEx(i));
    return result;
}

void FocusIfPossible(plat::TControl* Control)
{
    auto* custom = dynamic_cast<plat::TCustomControl*>(Control);
    if (custom && custom->CanFocus())
        custom->SetFocus();
    else if (Control && !custom)
        Control->SetFocus();
}

// Left or Right from the toolbar's first or last control: the neighbouring toolbar of the page by
// Left, wrapping round.
void FocusNeighbourToolBar(const TDizCustomToolBar& Bar, TDizPage& Page, bool Forward)
{
    TDbgList<TDizCustomToolBar> bars;
    TDizPage::CollectToolBars(&Page, bars);
    const int n = bars.Count();
    const int at = bars.IndexOf(&Bar);
    if (n == 0 || at < 0)
        return;
    const TDizCustomToolBar* next = bars.GetItemsEx(Forward ? (at + 1) % n : (at + n - 1) % n);
    plat::TCustomControl* target = Forward ? TToolBarKeyTips::FirstFocusableControl(*next, true)
                                           : TToolBarKeyTips::LastFocusableControl(*next, true);
    if (target)
        target->SetFocus();
}

// After a key tip ran its button: the focus goes back as the toolbar finds it, or, when the click
// freed the toolbar or took it off its page, through the pager taken before the click.
void FocusBack(TDizCustomToolBar& Bar, const plat::TAliveToken& BarAlive, TZuzAdirAdoPager* Pager,
    const plat::TAliveToken& PagerAlive)
{
    if (BarAlive && PageOf(Bar))
        TToolBarKeyTips::RestorePagerFocus(Bar);
    else if (Pager && PagerAlive)
        Pager->RestoreFocusedControl();
}

} // namespace

char TToolBarKeyTips::KeyTipChar(unsigned short Key)
{
    if ((Key >= '0' && Key <= '9') || (Key >= 'A' && Key <= 'Z'))
        return static_cast<char>(Key);
    if (Key >= 0x60 && Key <= 0x69) // the key pad's 0..9
        return static_cast<char>('0' + (Key - 0x60));
    return 0;
}

bool TToolBarKeyTips::IsModifierKey(unsigned short Key)
{
    return Key == plat::VK_SHIFT || Key == plat::VK_CONTROL || Key == plat::VK_MENU;
}

bool TToolBarKeyTips::MatchKeyTip(TDizCustomToolBar& Bar, const std::string& Typed, int& Count)
{
    const std::string typed = plat::UpperCase(Typed);
    const plat::TAliveToken barAlive = Bar.AliveToken();
    for (const auto& [control, alive] : Snapshot(Bar)) {
        if (!barAlive)
            return false;
        if (!alive)
            continue;
        auto* glow = dynamic_cast<TDizCustomGlowButton*>(control);
        if (glow && plat::UpperCase(glow->ShortCutHint) == typed) {
            if (!glow->Visible() || !glow->Enabled())
                continue;
            // Seam (ribbon form): the compact button of a toolbar on the minimized ribbon window
            // keeps that window from hiding on deactivation while it runs.
            // The click may free the button, the toolbar, the page or the form: the pager is
            // taken first to hand the focus back.
            TZuzAdirAdoPager* pager = Bar.GetPager();
            const plat::TAliveToken pagerAlive = pager ? pager->AliveToken() : plat::TAliveToken();
            const plat::TAliveToken buttonAlive = glow->AliveToken();
            glow->SetFocus();
            glow->Invalidate();
            if (glow->IsDropDown()) {
                glow->DoDropDown();
            } else {
                glow->PerformClick();
                if (buttonAlive && glow->GroupIndex() > 0)
                    glow->SetDown(true);
            }
            // Seam (ribbon form): a key tip on the floating ribbon's page closes that ribbon.
            // Seam (compact mode): a compact toolbar's clone shows its key tips in the compact
            // window and takes the focus there instead.
            FocusBack(Bar, barAlive, pager, pagerAlive);
            return true;
        }
        if (glow) {
            NarrowKeyTip(*glow, typed, Count);
            continue;
        }
        if (!dynamic_cast<plat::TCustomControl*>(control))
            continue;
        TDizCustomGlowButton* match = nullptr;
        ForEachNestedGlowButton(*control, true, [&](TDizCustomGlowButton& b) {
            if (plat::UpperCase(b.ShortCutHint) == typed) {
                match = &b;
                return false;
            }
            NarrowKeyTip(b, typed, Count);
            return true;
        });
        if (!match)
            continue;
        TZuzAdirAdoPager* pager = Bar.GetPager();
        const plat::TAliveToken pagerAlive = pager ? pager->AliveToken() : plat::TAliveToken();
        match->SetFocus();
        match->Invalidate();
        match->PerformClick();
        FocusBack(Bar, barAlive, pager, pagerAlive);
        return true;
    }
    return false;
}

void TToolBarKeyTips::ShowKeyTips(TDizCustomToolBar& Bar)
{
    // Fitting may have changed the button sizes since loading: the rows are found again.
    UpdateButtonRows(Bar);
    for (int i = 0; i < Bar.ToolBarControlCount(); ++i) {
        plat::TControl* c = Bar.ToolBarControls(i);
        if (!c->Enabled() || !c->Visible())
            continue;
        if (auto* glow = dynamic_cast<TDizCustomGlowButton*>(c))
            glow->ShowShortCutHint();
        else if (dynamic_cast<plat::TCustomControl*>(c))
            ForEachNestedGlowButton(*c, true, [](TDizCustomGlowButton& b) {
                b.ShowShortCutHint();
                return true;
            });
    }
}

void TToolBarKeyTips::HideKeyTips(TDizCustomToolBar& Bar)
{
    for (int i = 0; i < Bar.ToolBarControlCount(); ++i) {
        plat::TControl* c = Bar.ToolBarControls(i);
        if (auto* glow = dynamic_cast<TDizCustomGlowButton*>(c))
            glow->HideShortCutHint();
        else if (dynamic_cast<plat::TCustomControl*>(c))
            ForEachNestedGlowButton(*c, false, [](TDizCustomGlowButton& b) {
                b.HideShortCutHint();
                return true;
            });
    }
    Bar.FCompactState.FCompactShortCutHintShowing = false;
}

void TToolBarKeyTips::RestorePagerFocus(TDizCustomToolBar& Bar)
{
    if (Bar.ComponentState().csDesigning || !Bar.Parent())
        return;
    // Seam (ribbon form, compact mode): a page on the minimized ribbon window, and a toolbar in a
    // compact window, reach the pager through the window's page or the collapsed toolbar's page.
    if (TDizPage* page = PageOf(Bar))
        if (auto* pager = dynamic_cast<TZuzAdirAdoPager*>(page->Parent()))
            pager->RestoreFocusedControl();
}

plat::TCustomControl* TToolBarKeyTips::FirstFocusableControl(const TDizCustomToolBar& Bar, bool CanFocus)
{
    if (Bar.Compact() && Bar.FCompactState.FCompactBtn) {
        plat::TCustomControl* button = Bar.FCompactState.FCompactBtn;
        return button->CanFocus() ? button : nullptr;
    }
    std::vector<plat::TControl*> order;
    plat::GetTabOrderList(Bar, order);
    for (plat::TControl* c : order)
        if (IsFocusCandidate(c, CanFocus))
            return static_cast<plat::TCustomControl*>(c);
    return nullptr;
}

plat::TCustomControl* TToolBarKeyTips::LastFocusableControl(const TDizCustomToolBar& Bar, bool CanFocus)
{
    if (Bar.Compact() && Bar.FCompactState.FCompactBtn)
        return FirstFocusableControl(Bar, CanFocus);
    std::vector<plat::TControl*> order;
    plat::GetTabOrderList(Bar, order);
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (IsFocusCandidate(*it, CanFocus))
            return static_cast<plat::TCustomControl*>(*it);
    return nullptr;
}

void TToolBarKeyTips::UpdateButtonRows(TDizCustomToolBar& Bar)
{
    // Seam (ribbon form): a page on the minimized ribbon window counts as well.
    const TDizPage* page = PageOf(Bar);
    if (!page || !dynamic_cast<TZuzAdirAdoPager*>(page->Parent()))
        return;
    std::array<int, 3>& rows = Bar.FCompactState.FButtonRows;
    rows = { -100, -100, -100 };
    for (int i = 0; i < Bar.ToolBarControlCount(); ++i) {
        const plat::TControl* c = Bar.ToolBarControls(i);
        if (!c->Visible() || c->Top() < 0)
            continue;
        for (int& row : rows) {
            if (row == -100) {
                row = c->Top();
                break;
            }
            if (std::abs(c->Top() - row) <= 4)
                break;
        }
    }
    if (rows[1] > 0 && rows[1] < rows[0])
        std::swap(rows[0], rows[1]);
    if (rows[1] > 0 && rows[2] > 0 && rows[2] < rows[1])
        std::swap(rows[1], rows[2]);
}

const std::array<int, 3>& TToolBarKeyTips::ButtonRows(const TDizCustomToolBar& Bar)
{
    return Bar.FCompactState.FButtonRows;
}

void TToolBarKeyTips::KeyTipPosition(
    const TDizCustomToolBar& Bar, plat::TObject* Sender, TShortCutHintPos& Position)
{
    const auto* control = dynamic_cast<const plat::TControl*>(Sender);
    if (Position != TShortCutHintPos::shpAuto || !control)
        return;
    Position = TShortCutHintPos::shpBottom;
    if (control->Height() >= Bar.Height() - Bar.CaptionHeight() - 15)
        return;
    const std::array<int, 3>& rows = Bar.FCompactState.FButtonRows;
    const int top = control->Top();
    if (rows[0] > 0 && std::abs(top - rows[0]) <= 4)
        Position = rows[2] > 0 ? TShortCutHintPos::shpTopLeft : TShortCutHintPos::shpAboveTopLeft;
    else if (rows[1] > 0 && std::abs(top - rows[1]) <= 4)
        Position = rows[2] > 0 ? TShortCutHintPos::shpLeft : TShortCutHintPos::shpBelowBottomLeft;
    else
        Position = TShortCutHintPos::shpBottomLeft;
}

void TToolBarKeyTips::RibbonKeyDown(TDizCustomToolBar& Bar, plat::TObject* Sender, unsigned short Key)
{
    auto* sender = dynamic_cast<plat::TCustomControl*>(Sender);
    if (!sender)
        return;
    const plat::TAliveToken barAlive = Bar.AliveToken();
    if (TDizPage* page = PageOf(Bar)) {
        const plat::TAliveToken pageAlive = page->AliveToken();
        if (page->FToolBarShortCutShowing && !IsModifierKey(Key)) {
            if (const char c = KeyTipChar(Key)) {
                page->FShortCutChars += c;
                if (page->ProcessToolBarShortCut(page->FShortCutChars) && pageAlive)
                    page->HideToolBarShortCutHints();
                return;
            }
            page->HideToolBarShortCutHints();
            if (Key == plat::VK_ESCAPE)
                if (TZuzAdirAdoPager* pager = Bar.GetPager())
                    pager->ShowShortCutHint();
            if (!barAlive)
                return;
        }
        // Seam (ribbon form): Escape closes the floating ribbon while it shows.
    }
    if (Key == plat::VK_ESCAPE || Key == plat::VK_UP) {
        if (TZuzAdirAdoPager* pager = Bar.GetPager()) {
            pager->FKeyTips.FChangeByKeyPress = true;
            pager->SetFocus();
        }
        return;
    }
    if (Key != plat::VK_LEFT && Key != plat::VK_RIGHT)
        return;
    const bool forward = Key == plat::VK_RIGHT;
    const std::vector<plat::TControl*> list = FocusList(Bar);
    const auto it = std::find(list.begin(), list.end(), static_cast<plat::TControl*>(sender));
    if (it == list.end())
        return;
    const bool atEnd = forward ? it + 1 == list.end() : it == list.begin();
    if (atEnd) {
        if (TDizPage* page = PageOf(Bar))
            FocusNeighbourToolBar(Bar, *page, forward);
        return;
    }
    FocusIfPossible(forward ? *(it + 1) : *(it - 1));
}

void TToolBarKeyTips::FocusChanged(TDizCustomToolBar& Bar, const plat::TControl* Focused)
{
    if (Focused != &Bar || Bar.ToolBarControlCount() == 0)
        return;
    // Seam (ribbon form): nor on the minimized ribbon window.
    if (toolbarseam::IsCompactWindow(Bar.Parent()) || !Bar.Parent() || !Bar.Parent()->Parent())
        return;
    if (plat::TCustomControl* first = FirstFocusableControl(Bar, true))
        first->SetFocus();
}

void TToolBarKeyTips::KeyDown(TDizCustomToolBar& Bar, unsigned short Key)
{
    const plat::TAliveToken alive = Bar.AliveToken();
    TDizPage* page = PageOf(Bar);
    if (page && page->FToolBarShortCutShowing) {
        RibbonKeyDown(Bar, &Bar, Key);
        if (!alive)
            return;
    }
    if (Bar.FMenuLoop.FInMenuLoop)
        return;
    page = PageOf(Bar);
    if (page && page->FShortCutHint)
        page->HideToolBarShortCutHints();
    // Seam (ribbon form): a page on the minimized ribbon window: Escape closes the floating ribbon,
    // the arrows give the focus to the first control.
    // Seam (compact mode): the clone in a compact window narrows and runs its key tips here.
}

void TToolBarKeyTips::HookButton(TDizCustomToolBar& Bar, TDizCustomGlowButton& Button)
{
    const plat::TAliveToken alive = Bar.AliveToken();
    TDizCustomToolBar* bar = &Bar;
    Button.OnInternalKeyDown = [alive, bar](plat::TObject* Sender, unsigned short& Key, plat::TShiftState) {
        if (alive)
            RibbonKeyDown(*bar, Sender, Key);
    };
    Button.OnGetShortCutHintPos
        = [alive, bar](plat::TObject* Sender, TButtonSizeState, TShortCutHintPos& Pos) {
              if (alive)
                  KeyTipPosition(*bar, Sender, Pos);
          };
}
