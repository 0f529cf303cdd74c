// Key tips, arrow-key focus and key-tip places of a toolbar on a ribbon page.
#include "ui/ribbon/pager/ToolBarKeyTips.h"

#include "ui/ribbon/pager/CompactWindow.h"
#include "ui/ribbon/pager/MinimizedRibbonWindow.h"
#include "ui/ribbon/pager/PagerFormSidePart.h"
#include "ui/ribbon/pager/RibbonPage.h"
#include "ui/ribbon/pager/RibbonPager.h"
#include "ui/ribbon/pager/ToolBarCompactMode.h"
#include "ui/ribbon/toolbar/CustomToolBar.h"
#include "ui/ribbon/toolbar/ToolBarContainer.h"
#include "ui/ribbon/toolbar/ToolBarHost.h"
#include "ui/ribbon/unit/RibbonUnit.h"

#include "ui/controls/DizGlowButton.h"
#include "ui/controls/ShortCutHintWindow.h"

#include "platform/classes/SysUtils.h"
#include "platform/classes/Thread.h"
#include "platform/forms/HintWindow.h"
#include "platform/forms/MessageBeep.h"
#include "platform/forms/TabOrder.h"

#include <algorithm>
#include <memory>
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
    if (!custom || dynamic_cast<const plat::THintWindow*>(Control)
        || ToolBarHostOf(Control).Policy().IsDropDownForm || dynamic_cast<const TDizCustomToolBar*>(Control))
        return false;
    return !CanFocus || custom->CanFocus();
}

TDizPage* PageOf(const TDizCustomToolBar& Bar)
{
    return dynamic_cast<TDizPage*>(Bar.Parent());
}

// The floating ribbon holding the toolbar's page, when it lies on one.
TMinimizedRibbonWindow* RibbonWindowOf(const TDizCustomToolBar& Bar)
{
    const TDizPage* page = PageOf(Bar);
    return page ? dynamic_cast<TMinimizedRibbonWindow*>(page->Parent()) : nullptr;
}

// For a clone in a compact window: the collapsed toolbar it stands for.
TDizCustomToolBar* CollapsedGroup(const TDizCustomToolBar& Bar)
{
    return Bar.Host().Policy().HoldsGroupClone ? TToolBarCompactMode::Of(Bar).SelfClone() : nullptr;
}

// A page showing the pager's page: on the pager itself, or its copy on the floating ribbon.
bool IsPagerPage(const TDizPage* Page)
{
    return Page
        && (dynamic_cast<TZuzAdirAdoPager*>(Page->Parent())
            || (dynamic_cast<TMinimizedRibbonWindow*>(Page->Parent()) && Page->ZuzAdirAdoPager()));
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
    const TToolBarKeyTips& tips = ToolBarKeyTips(*next);
    plat::TCustomControl* target
        = Forward ? tips.FirstFocusableControl(true) : tips.LastFocusableControl(true);
    if (target)
        target->SetFocus();
}

// Escape on the floating ribbon's page, or a command run there: the floating ribbon closes.
void CloseFloatingRibbon(TZuzAdirAdoPager* Pager, const plat::TAliveToken& PagerAlive)
{
    if (Pager && PagerAlive && Pager->FormSide().IsFloatingRibbonShowing())
        Pager->FormSide().HideFloatingRibbon();
}

// After a key tip ran its button: the focus goes back as the toolbar finds it, or, when the click
// freed the toolbar or took it off its page, through the pager taken before the click.
void FocusBack(TDizCustomToolBar& Bar, const plat::TAliveToken& BarAlive, TZuzAdirAdoPager* Pager,
    const plat::TAliveToken& PagerAlive)
{
    if (BarAlive && Bar.GetPager())
        ToolBarKeyTips(Bar).RestorePagerFocus();
    else if (Pager && PagerAlive)
        Pager->RestoreFocusedControl();
}

} // namespace

TToolBarKeyTips::TToolBarKeyTips(TDizCustomToolBar& Bar)
    : FBar(Bar)
{
}

TToolBarKeyTips::~TToolBarKeyTips() = default;

namespace toolbarparts {

std::unique_ptr<IToolBarKeyTips> MakeKeyTips(TDizCustomToolBar& Bar)
{
    return std::make_unique<TToolBarKeyTips>(Bar);
}

} // namespace toolbarparts

namespace {

// The toolbar whose keys and rows a button of Bar counts: while Bar's group is compact its buttons
// sit on the clone, and the clone's count.
TDizCustomToolBar& KeyTipsHost(TDizCustomToolBar& Bar, plat::TObject* Sender)
{
    const auto* control = dynamic_cast<const plat::TControl*>(Sender);
    TDizCustomToolBar* clone = TToolBarCompactMode::Of(Bar).SelfClone();
    return clone && control && control->Parent() == clone ? *clone : Bar;
}

// The one place a glow button takes the ribbon's key handler, whichever holder of the toolbar it
// sits in; it does nothing once the toolbar is gone.
void InstallRibbonKeyDown(TDizCustomToolBar& Bar, TDizCustomGlowButton& Button)
{
    const plat::TAliveToken alive = Bar.AliveToken();
    TDizCustomToolBar* bar = &Bar;
    Button.OnInternalKeyDown = [alive, bar](plat::TObject* Sender, unsigned short& Key, plat::TShiftState) {
        if (alive)
            ToolBarKeyTips(KeyTipsHost(*bar, Sender)).RibbonKeyDown(Sender, Key);
    };
}

} // namespace

void TToolBarKeyTips::HookKeyDown(plat::TControl* Control)
{
    if (auto* glow = dynamic_cast<TDizCustomGlowButton*>(Control))
        InstallRibbonKeyDown(FBar, *glow);
}

TToolBarKeyTips& ToolBarKeyTips(TDizCustomToolBar& Bar)
{
    return static_cast<TToolBarKeyTips&>(Bar.KeyTips());
}

const TToolBarKeyTips& ToolBarKeyTips(const TDizCustomToolBar& Bar)
{
    return static_cast<const TToolBarKeyTips&>(Bar.KeyTips());
}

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

namespace {

// A key tip is about to open a menu: the key tips shown leave first (the page's, or a compact
// window's own), so that none stays drawn over the menu while it is open.
void HideKeyTipsForMenu(TDizCustomToolBar& Bar)
{
    if (TDizPage* page = PageOf(Bar); page && page->ToolBarShortCutShowing())
        page->HideToolBarShortCutHints();
    else
        ToolBarKeyTips(Bar).HideKeyTips();
}

} // namespace

// Runs a glow button whose key tip was typed (the toolbar's own or one of its nested ones).
// The click may free the button, the toolbar, the page, the floating ribbon or the form: the
// pager is taken first to hand the focus back.
void TToolBarKeyTips::RunKeyTip(
    TDizCustomToolBar& Bar, const plat::TAliveToken& BarAlive, TDizCustomGlowButton& Button, bool Nested)
{
    TZuzAdirAdoPager* pager = Bar.GetPager();
    const plat::TAliveToken pagerAlive = pager ? pager->AliveToken() : plat::TAliveToken();
    const bool compactButton = !Nested && &Button == Bar.CompactMode().CompactButton();
    // A button that always drops its menu (IsDropDown, a descendant's answer) and a menu button
    // drop down, as the menu button does for its accelerator; so does a drop-down button with a
    // menu, split or not.
    const bool dropDown = !Nested
        && (Button.IsDropDown() || Button.IsMenuButton()
            || (Button.DropDownButton() && Button.DropDownMenu() != nullptr));
    // A clone's commands run from its group's page.
    const TDizCustomToolBar* group = CollapsedGroup(Bar);
    const bool onPage = PageOf(group ? *group : Bar) != nullptr;
    // The compact window that the compact button opens takes the activation from the floating
    // ribbon holding the page: that ribbon must not hide meanwhile.
    // Held, not its flag saved and put back: the window holds it on longer, while it shows.
    TMinimizedRibbonWindow* ribbon = compactButton || dropDown ? RibbonWindowOf(Bar) : nullptr;
    const plat::TAliveToken ribbonAlive = ribbon ? ribbon->AliveToken() : plat::TAliveToken();
    if (ribbon)
        ribbon->HoldOpen();
    const plat::TAliveToken buttonAlive = Button.AliveToken();
    Button.SetFocus();
    Button.Invalidate();
    if (dropDown) {
        HideKeyTipsForMenu(Bar);
        Button.DoDropDown();
    } else {
        Button.PerformClick();
        if (!Nested && buttonAlive && Button.GroupIndex() > 0)
            Button.SetDown(true);
    }
    // A command run from the floating ribbon's page closes that ribbon.
    if (!compactButton && onPage)
        CloseFloatingRibbon(pager, pagerAlive);
    TDizCustomToolBar* clone = BarAlive ? Bar.CompactMode().SelfClone() : nullptr;
    const TCompactWindow* window = clone ? Bar.CompactMode().CompactWindow() : nullptr;
    if (!Nested && clone && Bar.Compact() && PageOf(Bar) && window && window->Visible()) {
        // The compact button opened the window: its clone's key tips take over there (none for
        // a window that did not open, whose buttons are nowhere on the screen).
        TToolBarKeyTips& cloneTips = ToolBarKeyTips(*clone);
        cloneTips.ShowKeyTips();
        cloneTips.FState.FCompactShortCutHintShowing = true;
        clone->SetFocus();
    } else {
        // Run in a compact window: the window closes as the focus goes back, from the keyboard,
        // so the glow button under the pointer keeps out of it.
        if (group && pager && pagerAlive)
            pager->MarkChangeByKeyPress();
        FocusBack(Bar, BarAlive, pager, pagerAlive);
    }
    if (ribbon && ribbonAlive)
        ribbon->ReleaseHold();
}

bool TToolBarKeyTips::MatchKeyTip(const std::string& Typed, int& Count)
{
    const std::string typed = plat::UpperCase(Typed);
    const plat::TAliveToken barAlive = FBar.AliveToken();
    for (const auto& [control, alive] : Snapshot(FBar)) {
        if (!barAlive)
            return false;
        if (!alive)
            continue;
        auto* glow = dynamic_cast<TDizCustomGlowButton*>(control);
        if (glow && plat::UpperCase(glow->ShortCutHint) == typed) {
            if (!glow->Visible() || !glow->Enabled())
                continue;
            RunKeyTip(FBar, barAlive, *glow, false);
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
        RunKeyTip(FBar, barAlive, *match, true);
        return true;
    }
    if (!barAlive || !NarrowOptionKeyTip(typed, Count))
        return false;
    RunOptionKeyTip(FBar);
    return true;
}

bool TToolBarKeyTips::NarrowOptionKeyTip(const std::string& Typed, int& Count)
{
    if (!OptionKeyTipUsable())
        return false;
    const std::string typed = plat::UpperCase(Typed);
    const std::string tip = plat::UpperCase(FState.FOptionShortCutHint);
    if (tip == typed)
        return true;
    if (tip.compare(0, typed.size(), typed) == 0)
        ++Count;
    else
        HideOptionKeyTip();
    return false;
}

plat::TRect TToolBarKeyTips::OptionKeyTipRect() const
{
    // A floating toolbar's indicator is the option button of its caption.
    if (FBar.ToolBarState() == TToolBarState::tsFloating) {
        const plat::TRect r = FBar.GetCustomizeButtonRect();
        return r.IsEmpty() ? plat::Rect(-1, -1, -1, -1) : r;
    }
    return FBar.GetCaptionOptionIndicatorRect();
}

bool TToolBarKeyTips::OptionKeyTipUsable() const
{
    return !FState.FOptionShortCutHint.empty() && !FBar.Compact() && FBar.Visible() && FBar.Enabled()
        && OptionKeyTipRect().Left >= 0;
}

void TToolBarKeyTips::ShowFloatingOptionKeyTip()
{
    if (FBar.ToolBarState() == TToolBarState::tsFloating)
        ShowOptionKeyTip();
}

void TToolBarKeyTips::HideOptionKeyTip()
{
    if (FOptionTip)
        FOptionTip->Hide();
}

void TToolBarKeyTips::SetOptionShortCutHint(const std::string& Value)
{
    FState.FOptionShortCutHint = Value;
    // A collapsed group's clone shows it in the compact window (a clone's own is its group's).
    if (TDizCustomToolBar* clone = CollapsedGroup(FBar) ? nullptr : FBar.CompactMode().SelfClone())
        ToolBarKeyTips(*clone).FState.FOptionShortCutHint = Value;
}

void TToolBarKeyTips::ShowOptionKeyTip()
{
    if (!OptionKeyTipUsable() || !FBar.Showing())
        return;
    if (!FOptionTip) {
        FOptionTip = std::make_unique<TShortCutHintWindow>(nullptr);
        // Its window first: making the window resets the colours.
        FOptionTip->HandleNeeded();
        FOptionTip->Hide();
    }
    // In the colours of the buttons' tips around it.
    const TZuzAdirAdoPager* pager = FBar.GetPager();
    const TGlowButtonAppearance* glow
        = pager && pager->ColorTonesMode() ? pager->GlowButtonAppearance() : nullptr;
    if (!glow && FBar.CurrentStyler())
        glow = &FBar.CurrentStyler()->GlowButtonAppearance();
    FOptionTip->SetColor(0xFFFFFF);
    if (glow)
        FOptionTip->SetColorTo(glow->Color());
    FOptionTip->SetCaption(FState.FOptionShortCutHint);
    // Centred on the indicator, across the caption band's lower edge, as a large button's tip.
    const plat::TRect r = OptionKeyTipRect();
    const int w = FOptionTip->Width(), h = FOptionTip->Height();
    const plat::TPoint at = GlowShortCutHintPlace(TShortCutHintPos::shpBottom,
        FBar.ClientToScreen({ r.Left, r.Top }), r.Right - r.Left, r.Bottom - r.Top, w, h);
    FOptionTip->SetBounds(at.X, at.Y, w, h);
    FOptionTip->Show();
}

// The option indicator's key tip typed: its action runs as a press on it runs it (the group's
// options, or its option menu), then the focus goes back as after a button's tip.
void TToolBarKeyTips::RunOptionKeyTip(TDizCustomToolBar& Bar)
{
    // A floating toolbar's option button drops its drop-down down as a press does; the drop-down
    // then has the keyboard, and Escape closes it and gives it back to the form.
    if (Bar.ToolBarState() == TToolBarState::tsFloating) {
        Bar.DropDown().OptionIndicatorClick();
        return;
    }
    const plat::TAliveToken barAlive = Bar.AliveToken();
    TZuzAdirAdoPager* pager = Bar.GetPager();
    const plat::TAliveToken pagerAlive = pager ? pager->AliveToken() : plat::TAliveToken();
    const TDizCustomToolBar* group = CollapsedGroup(Bar);
    const bool onPage = PageOf(group ? *group : Bar) != nullptr;
    // An option menu takes the activation from the floating ribbon holding the page: the ribbon
    // stays until the action is over.
    TMinimizedRibbonWindow* ribbon = RibbonWindowOf(Bar);
    const plat::TAliveToken ribbonAlive = ribbon ? ribbon->AliveToken() : plat::TAliveToken();
    if (ribbon)
        ribbon->HoldOpen();
    HideKeyTipsForMenu(Bar);
    Bar.DropDown().ShowOptionMenu();
    if (onPage)
        CloseFloatingRibbon(pager, pagerAlive);
    // Run in a compact window: the window closes as the focus goes back, from the keyboard.
    if (group && pager && pagerAlive)
        pager->MarkChangeByKeyPress();
    FocusBack(Bar, barAlive, pager, pagerAlive);
    if (ribbon && ribbonAlive)
        ribbon->ReleaseHold();
}

void TToolBarKeyTips::ShowKeyTips()
{
    // Fitting may have changed the button sizes since loading: the rows are found again.
    UpdateButtonRows();
    for (int i = 0; i < FBar.ToolBarControlCount(); ++i) {
        plat::TControl* c = FBar.ToolBarControls(i);
        if (!c->Enabled() || !c->Visible())
            continue;
        if (auto* glow = dynamic_cast<TDizCustomGlowButton*>(c)) {
            glow->ShowShortCutHint();
            KeepShortCutHintOffCaption(*glow);
        } else if (dynamic_cast<plat::TCustomControl*>(c)) {
            ForEachNestedGlowButton(*c, true, [](TDizCustomGlowButton& b) {
                b.ShowShortCutHint();
                KeepShortCutHintOffCaption(b);
                return true;
            });
        }
    }
    ShowOptionKeyTip();
}

void TToolBarKeyTips::HideKeyTips()
{
    for (int i = 0; i < FBar.ToolBarControlCount(); ++i) {
        plat::TControl* c = FBar.ToolBarControls(i);
        if (auto* glow = dynamic_cast<TDizCustomGlowButton*>(c))
            glow->HideShortCutHint();
        else if (dynamic_cast<plat::TCustomControl*>(c))
            ForEachNestedGlowButton(*c, false, [](TDizCustomGlowButton& b) {
                b.HideShortCutHint();
                return true;
            });
    }
    if (FOptionTip)
        FOptionTip->Hide();
    FState.FCompactShortCutHintShowing = false;
}

void TToolBarKeyTips::RestorePagerFocus()
{
    if (FBar.ComponentState().csDesigning || !FBar.Parent())
        return;
    // A page on the floating ribbon, and a clone in a compact window, reach the pager through the
    // page they copy or the collapsed toolbar's page.
    if (TZuzAdirAdoPager* pager = FBar.GetPager())
        pager->RestoreFocusedControl();
}

plat::TCustomControl* TToolBarKeyTips::FirstFocusableControl(bool CanFocus) const
{
    if (TDizGlowButton* button = FBar.Compact() ? FBar.CompactMode().CompactButton() : nullptr)
        return button->CanFocus() ? button : nullptr;
    std::vector<plat::TControl*> order;
    plat::GetTabOrderList(FBar, order);
    for (plat::TControl* c : order)
        if (IsFocusCandidate(c, CanFocus))
            return static_cast<plat::TCustomControl*>(c);
    return nullptr;
}

plat::TCustomControl* TToolBarKeyTips::LastFocusableControl(bool CanFocus) const
{
    if (FBar.Compact() && FBar.CompactMode().CompactButton())
        return FirstFocusableControl(CanFocus);
    std::vector<plat::TControl*> order;
    plat::GetTabOrderList(FBar, order);
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (IsFocusCandidate(*it, CanFocus))
            return static_cast<plat::TCustomControl*>(*it);
    return nullptr;
}

void TToolBarKeyTips::UpdateButtonRows()
{
    // A clone in its compact window places its tips by its own rows too.
    const TDizCustomToolBar* group = CollapsedGroup(FBar);
    if (!IsPagerPage(PageOf(group ? *group : FBar)))
        return;
    std::array<int, 3>& rows = FState.FButtonRows;
    rows = { -100, -100, -100 };
    for (int i = 0; i < FBar.ToolBarControlCount(); ++i) {
        const plat::TControl* c = FBar.ToolBarControls(i);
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

void TToolBarKeyTips::KeyTipPosition(plat::TObject* Sender, TShortCutHintPos& Position) const
{
    const auto* control = dynamic_cast<const plat::TControl*>(Sender);
    if (Position != TShortCutHintPos::shpAuto || !control)
        return;
    Position = TShortCutHintPos::shpBottom;
    if (control->Height() >= FBar.Height() - FBar.CaptionHeight() - 15)
        return;
    const std::array<int, 3>& rows = FState.FButtonRows;
    const int top = control->Top();
    if (rows[0] > 0 && std::abs(top - rows[0]) <= 4)
        Position = rows[2] > 0 ? TShortCutHintPos::shpTopLeft : TShortCutHintPos::shpAboveTopLeft;
    else if (rows[1] > 0 && std::abs(top - rows[1]) <= 4)
        Position = rows[2] > 0 ? TShortCutHintPos::shpLeft : TShortCutHintPos::shpBelowBottomLeft;
    else
        Position = TShortCutHintPos::shpBottomLeft;
}

void TToolBarKeyTips::RibbonKeyDown(plat::TObject* Sender, unsigned short Key)
{
    auto* sender = dynamic_cast<plat::TCustomControl*>(Sender);
    if (!sender)
        return;
    const plat::TAliveToken barAlive = FBar.AliveToken();
    if (TDizPage* page = PageOf(FBar)) {
        const plat::TAliveToken pageAlive = page->AliveToken();
        TZuzAdirAdoPager* pager = FBar.GetPager();
        const plat::TAliveToken pagerAlive = pager ? pager->AliveToken() : plat::TAliveToken();
        bool backToTabTips = false;
        if (page->ToolBarShortCutShowing() && !IsModifierKey(Key)) {
            if (const char c = KeyTipChar(Key)) {
                page->AddShortCutChar(c);
                if (page->ProcessToolBarShortCut(page->ShortCutChars()) && pageAlive)
                    page->HideToolBarShortCutHints();
                return;
            }
            page->HideToolBarShortCutHints();
            backToTabTips = Key == plat::VK_ESCAPE;
        }
        if (Key == plat::VK_ESCAPE) {
            // The floating ribbon goes first (its page copy with it): the tab tips come back on a
            // ribbon that keeps them.
            CloseFloatingRibbon(pager, pagerAlive);
            if (backToTabTips && pager && pagerAlive)
                pager->ShowShortCutHint();
        }
        if (!barAlive)
            return;
    }
    if (Key == plat::VK_ESCAPE || Key == plat::VK_UP) {
        if (TZuzAdirAdoPager* pager = FBar.GetPager()) {
            pager->MarkChangeByKeyPress();
            pager->SetFocus();
        }
        return;
    }
    if (Key != plat::VK_LEFT && Key != plat::VK_RIGHT)
        return;
    const bool forward = Key == plat::VK_RIGHT;
    const std::vector<plat::TControl*> list = FocusList(FBar);
    const auto it = std::find(list.begin(), list.end(), static_cast<plat::TControl*>(sender));
    if (it == list.end())
        return;
    const bool atEnd = forward ? it + 1 == list.end() : it == list.begin();
    if (atEnd) {
        if (TDizPage* page = PageOf(FBar))
            FocusNeighbourToolBar(FBar, *page, forward);
        return;
    }
    FocusIfPossible(forward ? *(it + 1) : *(it - 1));
}

void TToolBarKeyTips::FocusChanged(const plat::TControl* Focused)
{
    if (Focused != &FBar || FBar.ToolBarControlCount() == 0)
        return;
    // In a compact window and on the floating ribbon the toolbar keeps the focus itself: its keys
    // steer the key tips there.
    const plat::TControl* parent = FBar.Parent();
    if (!parent || ToolBarHostOf(parent).Policy().IsDropDownForm || !parent->Parent()
        || dynamic_cast<const TMinimizedRibbonWindow*>(parent->Parent()))
        return;
    if (plat::TCustomControl* first = FirstFocusableControl(true))
        first->SetFocus();
}

void TToolBarKeyTips::KeyDown(unsigned short Key)
{
    const plat::TAliveToken alive = FBar.AliveToken();
    TDizPage* page = PageOf(FBar);
    if (page && page->ToolBarShortCutShowing()) {
        RibbonKeyDown(&FBar, Key);
        if (!alive)
            return;
    }
    if (FBar.MenuBar().InMenuLoop())
        return;
    page = PageOf(FBar);
    if (page) {
        if (page->ShortCutHintWindow())
            page->HideToolBarShortCutHints();
        if (!alive || !RibbonWindowOf(FBar))
            return;
        if (Key == plat::VK_ESCAPE) {
            TZuzAdirAdoPager* pager = FBar.GetPager();
            CloseFloatingRibbon(pager, pager ? pager->AliveToken() : plat::TAliveToken());
        } else if (Key == plat::VK_LEFT || Key == plat::VK_UP || Key == plat::VK_RIGHT
            || Key == plat::VK_DOWN) {
            FocusIfPossible(FirstFocusableControl(true));
        }
        return;
    }
    if (CollapsedGroup(FBar))
        CompactWindowKeyDown(Key);
}

void TToolBarKeyTips::CompactWindowKeyDown(unsigned short Key)
{
    const plat::TAliveToken alive = FBar.AliveToken();
    TDizCustomToolBar& group = *FBar.CompactMode().SelfClone();
    const plat::TAliveToken groupAlive = group.AliveToken();
    TDizPage* page = PageOf(group);
    if (page && FState.FCompactShortCutHintShowing && !IsModifierKey(Key)) {
        const char c = KeyTipChar(Key);
        if (!c) {
            HideKeyTips();
            if (Key == plat::VK_ESCAPE && page->ZuzAdirAdoPager()) {
                // Back to the page's tips, the compact button's among them; the window closes
                // as it loses the activation to the button.
                TDizGlowButton* button = group.CompactMode().CompactButton();
                const plat::TAliveToken pageAlive = page->AliveToken();
                // Closed from the keyboard: the glow button under the pointer keeps out of it.
                page->ZuzAdirAdoPager()->MarkChangeByKeyPress();
                if (button && button->Visible())
                    button->SetFocus();
                if (pageAlive)
                    page->ShowToolBarShortCutHints();
                return;
            }
        } else {
            page->AddShortCutChar(c);
            int started = 0;
            const plat::TAliveToken pageAlive = page->AliveToken();
            const bool ran = MatchKeyTip(page->ShortCutChars(), started);
            if (!alive)
                return;
            if (ran || started == 0)
                HideKeyTips();
            // Nothing matched and nothing started with the text: the tips end, as on the page.
            if (!ran && started == 0) {
                if (pageAlive)
                    page->ClearShortCutChars();
                plat::MessageBeep(0);
            }
        }
    }
    if (!alive || !groupAlive)
        return;
    if (Key == plat::VK_ESCAPE || Key == plat::VK_UP) {
        if (TZuzAdirAdoPager* pager = FBar.GetPager()) {
            pager->MarkChangeByKeyPress();
            pager->SetFocus();
        }
    } else if (Key == plat::VK_LEFT || Key == plat::VK_RIGHT || Key == plat::VK_DOWN) {
        FocusIfPossible(FirstFocusableControl(true));
    }
}

void TToolBarKeyTips::HookButton(TDizCustomGlowButton& Button)
{
    const plat::TAliveToken alive = FBar.AliveToken();
    TDizCustomToolBar* bar = &FBar;
    InstallRibbonKeyDown(FBar, Button);
    // A command clicked on the floating ribbon closes it, as one run by its key tip does; once the
    // click is over, since the close gives the toolbars back to the page.
    Button.OnInternalClick = [alive, bar](plat::TObject* Sender) {
        TMinimizedRibbonWindow* window = alive ? RibbonWindowOf(*bar) : nullptr;
        if (!window || !window->ZuzAdirAdoPager || Sender == bar->CompactMode().CompactButton())
            return;
        TZuzAdirAdoPager* pager = window->ZuzAdirAdoPager;
        plat::TThread::Queue(
            [pager, pagerAlive = pager->AliveToken(), window, windowAlive = window->AliveToken()] {
                if (pagerAlive && windowAlive && pager->FormSide().MinimizedRibbonWindow() == window)
                    CloseFloatingRibbon(pager, pagerAlive);
            });
    };
    Button.OnGetShortCutHintPos
        = [alive, bar](plat::TObject* Sender, TButtonSizeState, TShortCutHintPos& Pos) {
              if (alive)
                  ToolBarKeyTips(KeyTipsHost(*bar, Sender)).KeyTipPosition(Sender, Pos);
          };
}
