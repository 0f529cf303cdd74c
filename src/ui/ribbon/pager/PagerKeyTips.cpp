// The pager's key-tip mode and keyboard: Alt and F10 through the pager's key watch (the forms
// layer keeps no held-key state, so presses and releases seen there stand in for it), the 50 ms
// Alt timer, typing over the tabs, the quick access toolbar and the application button, the keys
// that leave the mode, the focus restore and F1.
#include "ui/ribbon/pager/PagerKeyTips.h"
#include "ui/ribbon/pager/MinimizedRibbonWindow.h"
#include "ui/ribbon/pager/PagerFormSidePart.h"

#include "ui/ribbon/pager/RibbonPage.h"
#include "ui/ribbon/pager/RibbonPager.h"
#include "ui/ribbon/pager/ToolBarKeyTips.h"
#include "ui/ribbon/toolbar/CustomToolBar.h"
#include "ui/ribbon/unit/RibbonUnit.h"

#include "ui/controls/ShortCutHintWindow.h"

#include "platform/classes/SysUtils.h"
#include "platform/forms/Application.h"
#include "platform/forms/Capture.h"
#include "platform/forms/Form.h"
#include "platform/forms/KeyWatch.h"
#include "platform/forms/MessageBeep.h"
#include "platform/forms/TabOrder.h"
#include "platform/forms/Timer.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr unsigned short ToolBarKeyF10 = plat::VK_F1 + 9;

plat::TForm* ParentFormOf(plat::TControl* Control)
{
    return dynamic_cast<plat::TForm*>(plat::GetParentForm(Control));
}

// Keys reach the pager's window: the focus is in its form, or nothing has it and the form is active.
bool KeysReachPager(TZuzAdirAdoPager& Pager)
{
    plat::TControl* form = plat::GetParentForm(&Pager);
    if (!form || !Pager.Showing())
        return false;
    if (plat::TControl* focused = plat::FocusedControl())
        return plat::GetParentForm(focused) == form;
    auto* f = dynamic_cast<plat::TForm*>(form);
    return f && f->Active();
}

IRibbonShapeButtonKeyTip* ShapeKeyTip(TZuzAdirAdoPager& Pager)
{
    return dynamic_cast<IRibbonShapeButtonKeyTip*>(Pager.FindShapeButton());
}

void TellShapeButton(TZuzAdirAdoPager& Pager, std::uint16_t Msg, int WParam, int LParam)
{
    if (IRibbonShapeButton* shape = Pager.FindShapeButton())
        shape->RibbonMessage(Msg, WParam, LParam);
}

} // namespace

// ---- The pager's members

void TZuzAdirAdoPager::ShowShortCutHint()
{
    const plat::TAliveToken alive = AliveToken();
    if (!FKeyTips.FTabShortCutHintShowing && ToolBarUnit().CaptureOnShortCutHints)
        plat::SetCaptureControl(this);
    for (int i = 0; i < DizPageCount(); ++i)
        GetDizPages(i)->ShowShortCutHint();
    if (FKeyTips.FQuickAccessKeyTips)
        FKeyTips.FQuickAccessKeyTips->ShowKeyTips();
    if (!alive)
        return;
    FKeyTips.FTabShortCutHintShowing = true;
    FKeyTips.FTabShortCutChars.clear();
    TellShapeButton(*this, static_cast<std::uint16_t>(plat::CM_HINTSHOW), 1, 1);
}

void TZuzAdirAdoPager::InternalHideShortCutHint(bool ResetToolBars)
{
    const plat::TAliveToken alive = AliveToken();
    if (ToolBarUnit().CaptureOnShortCutHints && plat::GetCaptureControl() == this)
        plat::ReleaseCapture();
    for (int i = 0; i < DizPageCount(); ++i) {
        TDizPage* page = GetDizPages(i);
        page->HideShortCutHint();
        if (ResetToolBars)
            page->HideToolBarShortCutHints();
    }
    if (FKeyTips.FQuickAccessKeyTips)
        FKeyTips.FQuickAccessKeyTips->HideKeyTips();
    if (!alive)
        return;
    if (FKeyTips.FTabShortCutHintShowing)
        TellShapeButton(*this, static_cast<std::uint16_t>(plat::CM_HINTSHOW), 1, 0);
    if (ResetToolBars && alive)
        TellShapeButton(*this, RibbonMessages().TBShowShortCutHint, 0, 0);
    if (alive)
        FKeyTips.FTabShortCutHintShowing = false;
}

TShortCutHintWindow* TZuzAdirAdoPager::CreateShortCutHintWindow()
{
    auto* window = new TShortCutHintWindow(this);
    window->SetColor(0xFFFFFF);
    if (FCurrentToolBarStyler)
        window->SetColorTo(FCurrentToolBarStyler->ButtonAppearance().Color());
    FKeyTips.FShortCutHintWinList.push_back(window);
    return window;
}

void TZuzAdirAdoPager::FreeShortCutHintWindow(TShortCutHintWindow* Window)
{
    auto& list = FKeyTips.FShortCutHintWinList;
    const auto it = std::find(list.begin(), list.end(), Window);
    if (!Window || it == list.end())
        return;
    *it = nullptr;
    plat::Free(Window);
}

void TZuzAdirAdoPager::RestoreFocusedControl()
{
    plat::TControl* target = FKeyTips.FFocusCtrl;
    if (ComponentState().csDesigning || !target || !FKeyTips.FFocusCtrlAlive)
        return;
    const plat::TControl* c = target->Parent();
    for (int level = 0; c && level < 50; ++level, c = c->Parent())
        if (c == this)
            return;
    // The focus is still in the pager's form (its drop-downs included), or went nowhere with a
    // window a key tip's command closed or freed: it goes back. Elsewhere it stays.
    plat::TControl* focused = plat::FocusedControl();
    if (!focused || plat::GetParentForm(focused) == plat::GetParentForm(this))
        target->SetFocus();
}

// ---- Alt and F10

void TPagerKeyTips::InstallDialogKeyWatch(TZuzAdirAdoPager& Pager)
{
    auto& watch = Pager.FKeyTips.FDialogKeyWatch;
    if (watch || Pager.ComponentState().csDesigning)
        return;
    TZuzAdirAdoPager* pager = &Pager;
    const plat::TAliveToken alive = Pager.AliveToken();
    watch = std::make_unique<plat::TKeyWatch>([pager, alive](const plat::TKeyWatchInfo& Info, bool& Handled) {
        if (alive)
            WatchKey(*pager, Info, Handled);
    });
}

void TPagerKeyTips::WatchKey(TZuzAdirAdoPager& Pager, const plat::TKeyWatchInfo& Info, bool& Handled)
{
    auto& K = Pager.FKeyTips;
    if (Info.Key == plat::VK_MENU)
        K.FALTHeld = Info.Down;
    if (Info.Key == ToolBarKeyF10)
        K.FF10Held = Info.Down;
    if (!Info.Down) {
        K.FALTDown = Info.Key != plat::VK_MENU && (Info.Shift & plat::ssAlt) != 0;
        return;
    }
    if (!KeysReachPager(Pager))
        return;
    if (Info.Key == plat::VK_MENU || Info.Key == ToolBarKeyF10) {
        if (!Info.AutoRepeat)
            Handled = DialogKey(Pager, Info.Key) != 0;
        return;
    }
    // Any other key before the release: no tap.
    K.FOnlyALT = false;
}

int TPagerKeyTips::DialogKey(TZuzAdirAdoPager& Pager, unsigned short Key)
{
    auto& K = Pager.FKeyTips;
    if (!Pager.TabStop() || K.FIgnoreALT || !Pager.ActivePage()
        || (Key != plat::VK_MENU && Key != ToolBarKeyF10)) {
        K.FOnlyALT = false;
        return 0;
    }
    if (!K.FTabShortCutHintShowing) {
        if (!Pager.CanFocus())
            return 0;
        K.FFocusCtrl = plat::FocusedControl();
        K.FFocusCtrlAlive = K.FFocusCtrl ? K.FFocusCtrl->AliveToken() : plat::TAliveToken();
        K.FALTDown = true;
        K.FOnlyALT = true;
        Pager.FShortCutTimer->SetEnabled(true);
        return 1;
    }
    if (!K.FALTDown) {
        Pager.InternalHideShortCutHint(false);
        return 1;
    }
    return 0;
}

int TPagerKeyTips::DialogChar(TZuzAdirAdoPager& Pager, unsigned Char, bool AltDown)
{
    Pager.FKeyTips.FOnlyALT = false;
    if (!AltDown || !Pager.CanFocus())
        return 0;
    for (int i = 0; i < Pager.DizPageCount(); ++i) {
        const TDizPage* page = Pager.GetDizPages(i);
        if (page->TabVisible() && plat::IsAccel(Char, page->Caption())) {
            Pager.SetActivePageIndex(i);
            return 1;
        }
    }
    return 0;
}

void TPagerKeyTips::AltTimer(TZuzAdirAdoPager& Pager)
{
    auto& K = Pager.FKeyTips;
    plat::TTimer& timer = *Pager.FShortCutTimer;
    if (!K.FOnlyALT) {
        timer.SetEnabled(false);
        K.FShortCutDelay = 0;
        return;
    }
    if (!K.FALTHeld && !K.FF10Held) {
        K.FShortCutDelay = 0;
        timer.SetEnabled(false);
        K.FOnlyALT = false;
        K.FALTDown = false;
    } else {
        K.FShortCutDelay += timer.Interval();
        if (K.FShortCutDelay < ToolBarUnit().ShortCutHintHoldTime || !K.FALTHeld)
            return;
        K.FShortCutDelay = 0;
        timer.SetEnabled(false);
        K.FOnlyALT = false;
    }
    const plat::TAliveToken alive = Pager.AliveToken();
    if (TDizPage* page = Pager.ActivePage(); page && page->ToolBarShortCutShowing())
        page->HideToolBarShortCutHints();
    plat::TForm* form = ParentFormOf(&Pager);
    if (!alive || !form || !form->Active())
        return;
    if (!Pager.Focused())
        Pager.SetFocus();
    if (alive)
        Pager.ShowShortCutHint();
}

// ---- Keys while the pager has the focus

void TPagerKeyTips::KeyDown(TZuzAdirAdoPager& Pager, unsigned short Key)
{
    switch (Key) {
    case plat::VK_ESCAPE: {
        const plat::TAliveToken alive = Pager.AliveToken();
        Pager.InternalHideShortCutHint(false);
        if (!alive || !Pager.Parent())
            return;
        plat::TControl* previous = plat::FindNextControl(*Pager.Parent(), &Pager, false, false, true);
        if (previous && previous != &Pager)
            previous->SetFocus();
        return;
    }
    case plat::VK_LEFT:
    case plat::VK_RIGHT: {
        const plat::TAliveToken alive = Pager.AliveToken();
        Pager.InternalHideShortCutHint(false);
        if (alive)
            Pager.SelectNextPage(Key == plat::VK_RIGHT);
        return;
    }
    case plat::VK_DOWN: {
        TDizPage* page = Pager.ActivePage();
        if (!page || !Pager.Focused() || page->ZuzAdirAdoCount() == 0)
            return;
        TDizCustomToolBar* bar = page->GetFirstToolBar(true);
        if (!bar || !bar->CanFocus())
            return;
        const plat::TAliveToken alive = Pager.AliveToken();
        bar->SetFocus();
        if (alive)
            Pager.InternalHideShortCutHint(false);
        return;
    }
    case plat::VK_F1:
        HintHelp(Pager);
        return;
    default:
        break;
    }
    if (!Pager.FKeyTips.FTabShortCutHintShowing)
        return;
    // Only letters and digits type; function keys, key-pad operators and modifiers type nothing.
    if (const char c = TToolBarKeyTips::KeyTipChar(Key))
        TypeKey(Pager, c);
}

void TPagerKeyTips::TypeKey(TZuzAdirAdoPager& Pager, char C)
{
    auto& K = Pager.FKeyTips;
    const plat::TAliveToken alive = Pager.AliveToken();
    K.FTabShortCutChars += C;
    const std::string typed = plat::UpperCase(K.FTabShortCutChars);
    int shown = 0;
    bool handled = MatchTabs(Pager, typed, shown);
    if (!alive)
        return;
    if (!handled && K.FQuickAccessKeyTips) {
        // The quick access toolbar's key tips take the text next.
        handled = K.FQuickAccessKeyTips->ProcessKeyTip(typed, shown);
        if (!alive)
            return;
        if (handled)
            Pager.InternalHideShortCutHint(false);
    }
    if (handled) {
        Pager.NotifyPagerInput();
        if (!alive)
            return;
    }
    if (IRibbonShapeButtonKeyTip* shape = ShapeKeyTip(Pager)) {
        const std::string tip = plat::UpperCase(shape->ShortCutHint());
        auto* control = dynamic_cast<plat::TControl*>(shape);
        if (!tip.empty() && tip == typed) {
            if (control && control->Enabled()) {
                control->Invalidate();
                shape->ShortCutClick();
                if (!alive)
                    return;
            }
            Pager.InternalHideShortCutHint(false);
            handled = true;
        } else if (!tip.empty() && tip.compare(0, typed.size(), typed) == 0) {
            handled = true;
        } else if (!tip.empty()) {
            TellShapeButton(Pager, static_cast<std::uint16_t>(plat::CM_HINTSHOW), 1, 0);
        }
    }
    if (!alive)
        return;
    if (shown == 0)
        Pager.InternalHideShortCutHint(false);
    if (!handled)
        plat::MessageBeep(0);
}

bool TPagerKeyTips::MatchTabs(TZuzAdirAdoPager& Pager, const std::string& Typed, int& Shown)
{
    const plat::TAliveToken alive = Pager.AliveToken();
    bool handled = false;
    for (int i = 0; i < Pager.DizPageCount(); ++i) {
        TDizPage* page = Pager.GetDizPages(i);
        const std::string tip = plat::UpperCase(page->ShortCutHint());
        if (!tip.empty() && tip == Typed) {
            Pager.InternalHideShortCutHint(false);
            if (!alive || !page->TabEnabled() || !page->TabVisible())
                return true;
            const plat::TAliveToken pageAlive = page->AliveToken();
            Pager.SetActivePageIndex(i);
            // An OnChanging that refused the change leaves the page hidden: nothing to show.
            if (!alive || !pageAlive || Pager.ActivePage() != page)
                return true;
            // On a collapsed ribbon the floating ribbon opens and its copy of the page shows the
            // toolbars' key tips.
            TDizPage* shown = page;
            if (!Pager.Expanded()) {
                Pager.FormSide().ShowFloatingRibbon();
                TMinimizedRibbonWindow* window = Pager.FormSide().MinimizedRibbonWindow();
                shown = alive && window ? window->DizPage : nullptr;
            }
            if (!shown)
                return true;
            const plat::TAliveToken shownAlive = shown->AliveToken();
            if (TDizCustomToolBar* bar = shown->GetFirstToolBar(true))
                bar->SetFocus();
            if (alive && shownAlive)
                shown->ShowToolBarShortCutHints();
            return true;
        }
        if (!tip.empty()) {
            if (tip.compare(0, Typed.size(), Typed) == 0)
                handled = true;
            else
                page->HideShortCutHint();
        }
        if (page->ShortCutHintWindow() && page->ShortCutHintWindow()->Visible())
            ++Shown;
    }
    return handled;
}

void TPagerKeyTips::HintHelp(TZuzAdirAdoPager& Pager)
{
    if (!Pager.OnHintHelpF1)
        return;
    plat::TForm* form = plat::Application ? plat::Application->MainForm() : nullptr;
    if (!form)
        form = ParentFormOf(plat::FocusedControl());
    if (!form)
        return;
    for (int i = 0; i < form->ComponentCount(); ++i)
        if (auto* manager = dynamic_cast<IRibbonHintManager*>(form->Components(i))) {
            if (plat::TControl* control = manager->HintControl()) {
                const auto handler = Pager.OnHintHelpF1;
                handler(&Pager, control);
            }
            return;
        }
}

void TPagerKeyTips::FocusChanged(TZuzAdirAdoPager& Pager)
{
    const plat::TControl* focused = plat::FocusedControl();
    if (focused != &Pager && !IsFocusInsidePager(&Pager) && !Pager.ComponentState().csDesigning) {
        const plat::TAliveToken alive = Pager.AliveToken();
        if (Pager.FKeyTips.FTabShortCutHintShowing || plat::GetCaptureControl() == &Pager)
            Pager.InternalHideShortCutHint(false);
        if (!alive)
            return;
        if (TDizPage* page = Pager.ActivePage(); page && page->ToolBarShortCutShowing())
            page->HideToolBarShortCutHints();
        if (!alive)
            return;
    }
    // The focused tab is drawn differently.
    if (const plat::TRect area = Pager.GetTabsArea(); area.Left != -1)
        Pager.InvalidateRect(area);
}
