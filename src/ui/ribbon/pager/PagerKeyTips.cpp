// The pager's key-tip mode and keyboard: Alt and F10 through the pager's key watch (the forms
// layer keeps no held-key state, so presses and releases seen there stand in for it), the 50 ms
// Alt timer, typing over the tabs, the quick access toolbar and the application button, the keys
// that leave the mode, the focus restore and F1.
#include "ui/ribbon/pager/PagerKeyTips.h"
#include "ui/ribbon/pager/MinimizedRibbonWindow.h"
#include "ui/ribbon/pager/PagerFormSidePart.h"

#include "ui/ribbon/dropdown/ToolBarDropDown.h"
#include "ui/ribbon/pager/RibbonPage.h"
#include "ui/ribbon/pager/RibbonPager.h"
#include "ui/ribbon/pager/ToolBarKeyTips.h"
#include "ui/ribbon/toolbar/CustomToolBar.h"
#include "ui/ribbon/unit/RibbonUnit.h"

#include "ui/controls/ShortCutHintWindow.h"
#include "ui/menus_styles/CustomizeOption.h"

#include "platform/classes/SysUtils.h"
#include "platform/classes/Thread.h"
#include "platform/forms/Application.h"
#include "platform/forms/Capture.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormHook.h"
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

// The form's own toolbars that float in a window of their own, each with its token: a typed key
// tip may free any of them.
std::vector<std::pair<TDizCustomToolBar*, plat::TAliveToken>> FloatingToolBars(TZuzAdirAdoPager& Pager)
{
    std::vector<std::pair<TDizCustomToolBar*, plat::TAliveToken>> bars;
    plat::TForm* form = ParentFormOf(&Pager);
    for (int i = 0; form && i < form->ComponentCount(); ++i) {
        auto* bar = dynamic_cast<TDizCustomToolBar*>(form->Components(i));
        if (bar && bar->ToolBarState() == TToolBarState::tsFloating
            && bar->Docking().FloatingState().FParentForm == form)
            bars.emplace_back(bar, bar->AliveToken());
    }
    return bars;
}

} // namespace

// ---- The pager's members

void TZuzAdirAdoPager::ShowShortCutHint()
{
    FKeyTips.ShowShortCutHint();
}

void TZuzAdirAdoPager::InternalHideShortCutHint(bool ResetToolBars)
{
    FKeyTips.InternalHideShortCutHint(ResetToolBars);
}

TShortCutHintWindow* TZuzAdirAdoPager::CreateShortCutHintWindow()
{
    return FKeyTips.CreateShortCutHintWindow();
}

void TZuzAdirAdoPager::FreeShortCutHintWindow(TShortCutHintWindow* Window)
{
    FKeyTips.FreeShortCutHintWindow(Window);
}

void TZuzAdirAdoPager::RestoreFocusedControl()
{
    FKeyTips.RestoreFocusedControl();
}

void TZuzAdirAdoPager::FocusButtonUnderCursor(const TDizGlowButton* Button)
{
    FKeyTips.FocusButtonUnderCursor(Button);
}

// ---- The mode

TPagerKeyTips::TPagerKeyTips(TZuzAdirAdoPager& Pager)
    : FPager(Pager)
{
}

TPagerKeyTips::~TPagerKeyTips() = default;

void TPagerKeyTips::MakeAltTimer()
{
    FState.FShortCutTimer = new plat::TTimer(&FPager);
    FState.FShortCutTimer->SetEnabled(false);
    FState.FShortCutTimer->SetInterval(50);
    FState.FShortCutTimer->SetOnTimer([this](plat::TObject*) { AltTimer(); });
}

void TPagerKeyTips::ShowShortCutHint()
{
    const plat::TAliveToken alive = FPager.AliveToken();
    if (!FState.FTabShortCutHintShowing && ToolBarUnit().CaptureOnShortCutHints)
        plat::SetCaptureControl(&FPager);
    for (int i = 0; i < FPager.DizPageCount(); ++i)
        FPager.GetDizPages(i)->ShowShortCutHint();
    if (FState.FQuickAccessKeyTips)
        FState.FQuickAccessKeyTips->ShowKeyTips();
    for (const auto& [bar, barAlive] : FloatingToolBars(FPager))
        ToolBarKeyTips(*bar).ShowFloatingOptionKeyTip();
    if (!alive)
        return;
    FState.FTabShortCutHintShowing = true;
    FState.FTabShortCutChars.clear();
    TellShapeButton(FPager, static_cast<std::uint16_t>(plat::CM_HINTSHOW), 1, 1);
}

void TPagerKeyTips::InternalHideShortCutHint(bool ResetToolBars)
{
    const plat::TAliveToken alive = FPager.AliveToken();
    if (ToolBarUnit().CaptureOnShortCutHints && plat::GetCaptureControl() == &FPager)
        plat::ReleaseCapture();
    for (int i = 0; i < FPager.DizPageCount(); ++i) {
        TDizPage* page = FPager.GetDizPages(i);
        page->HideShortCutHint();
        if (ResetToolBars)
            page->HideToolBarShortCutHints();
    }
    if (FState.FQuickAccessKeyTips)
        FState.FQuickAccessKeyTips->HideKeyTips();
    for (const auto& [bar, barAlive] : FloatingToolBars(FPager))
        ToolBarKeyTips(*bar).HideOptionKeyTip();
    if (!alive)
        return;
    if (FState.FTabShortCutHintShowing)
        TellShapeButton(FPager, static_cast<std::uint16_t>(plat::CM_HINTSHOW), 1, 0);
    if (ResetToolBars && alive)
        TellShapeButton(FPager, RibbonMessages().TBShowShortCutHint, 0, 0);
    if (alive)
        FState.FTabShortCutHintShowing = false;
}

TShortCutHintWindow* TPagerKeyTips::CreateShortCutHintWindow()
{
    auto* window = new TShortCutHintWindow(&FPager);
    window->SetColor(0xFFFFFF);
    if (FPager.CurrentToolBarStyler())
        window->SetColorTo(FPager.CurrentToolBarStyler()->ButtonAppearance().Color());
    FState.FShortCutHintWinList.push_back(window);
    return window;
}

void TPagerKeyTips::FreeShortCutHintWindow(TShortCutHintWindow* Window)
{
    auto& list = FState.FShortCutHintWinList;
    const auto it = std::find(list.begin(), list.end(), Window);
    if (!Window || it == list.end())
        return;
    *it = nullptr;
    plat::Free(Window);
}

void TPagerKeyTips::RestoreFocusedControl()
{
    plat::TControl* target = FState.FFocusCtrl;
    if (FPager.ComponentState().csDesigning || !target || !FState.FFocusCtrlAlive)
        return;
    const plat::TControl* c = target->Parent();
    for (int level = 0; c && level < 50; ++level, c = c->Parent())
        if (c == &FPager)
            return;
    // The focus is still in the pager's form (its drop-downs included), or went nowhere with a
    // window a key tip's command closed or freed: it goes back. Elsewhere it stays.
    plat::TControl* focused = plat::FocusedControl();
    if (!focused || plat::GetParentForm(focused) == plat::GetParentForm(&FPager))
        target->SetFocus();
}

// ---- Alt and F10

void TPagerKeyTips::InstallDialogKeyWatch()
{
    auto& watch = FState.FDialogKeyWatch;
    if (watch || FPager.ComponentState().csDesigning)
        return;
    const plat::TAliveToken alive = FPager.AliveToken();
    watch = std::make_unique<plat::TKeyWatch>([this, alive](const plat::TKeyWatchInfo& Info, bool& Handled) {
        if (alive)
            WatchKey(Info, Handled);
    });
}

void TPagerKeyTips::WatchKey(const plat::TKeyWatchInfo& Info, bool& Handled)
{
    auto& K = FState;
    if (Info.Key == plat::VK_MENU)
        K.FALTHeld = Info.Down;
    if (Info.Key == ToolBarKeyF10)
        K.FF10Held = Info.Down;
    if (!Info.Down) {
        K.FALTDown = Info.Key != plat::VK_MENU && (Info.Shift & plat::ssAlt) != 0;
        return;
    }
    if (!KeysReachPager(FPager))
        return;
    if (Info.Key == plat::VK_MENU || Info.Key == ToolBarKeyF10) {
        if (!Info.AutoRepeat)
            Handled = DialogKey(Info.Key) != 0;
        return;
    }
    // Any other key before the release: no tap.
    K.FOnlyALT = false;
}

int TPagerKeyTips::DialogKey(unsigned short Key)
{
    auto& K = FState;
    if (!FPager.TabStop() || K.FIgnoreALT || !FPager.ActivePage()
        || (Key != plat::VK_MENU && Key != ToolBarKeyF10)) {
        K.FOnlyALT = false;
        return 0;
    }
    if (!K.FTabShortCutHintShowing) {
        if (!FPager.CanFocus())
            return 0;
        K.FFocusCtrl = plat::FocusedControl();
        K.FFocusCtrlAlive = K.FFocusCtrl ? K.FFocusCtrl->AliveToken() : plat::TAliveToken();
        K.FALTDown = true;
        K.FOnlyALT = true;
        FState.FShortCutTimer->SetEnabled(true);
        return 1;
    }
    if (!K.FALTDown) {
        FPager.InternalHideShortCutHint(false);
        return 1;
    }
    return 0;
}

int TPagerKeyTips::DialogChar(unsigned Char, bool AltDown)
{
    FState.FOnlyALT = false;
    if (!AltDown || !FPager.CanFocus())
        return 0;
    for (int i = 0; i < FPager.DizPageCount(); ++i) {
        const TDizPage* page = FPager.GetDizPages(i);
        if (page->TabVisible() && plat::IsAccel(Char, page->Caption())) {
            FPager.SetActivePageIndex(i);
            return 1;
        }
    }
    return 0;
}

void TPagerKeyTips::AltTimer()
{
    auto& K = FState;
    plat::TTimer& timer = *FState.FShortCutTimer;
    // The window manager took a key while Alt or F10 was down (Alt+F4 closed a window): neither a
    // tap nor a hold, though the release may never reach the program.
    if (!plat::KeyPressStillAlone())
        K.FOnlyALT = false;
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
    const plat::TAliveToken alive = FPager.AliveToken();
    if (TDizPage* page = FPager.ActivePage(); page && page->ToolBarShortCutShowing())
        page->HideToolBarShortCutHints();
    plat::TForm* form = ParentFormOf(&FPager);
    if (!alive || !form || !form->Active())
        return;
    if (!FPager.Focused())
        FPager.SetFocus();
    if (alive)
        FPager.ShowShortCutHint();
}

// ---- Keys while the pager has the focus

void TPagerKeyTips::KeyDown(unsigned short Key)
{
    switch (Key) {
    case plat::VK_ESCAPE: {
        const plat::TAliveToken alive = FPager.AliveToken();
        FPager.InternalHideShortCutHint(false);
        if (!alive || !FPager.Parent())
            return;
        plat::TControl* previous = plat::FindNextControl(*FPager.Parent(), &FPager, false, false, true);
        if (previous && previous != &FPager)
            previous->SetFocus();
        return;
    }
    case plat::VK_LEFT:
    case plat::VK_RIGHT: {
        const plat::TAliveToken alive = FPager.AliveToken();
        FPager.InternalHideShortCutHint(false);
        if (alive)
            FPager.SelectNextPage(Key == plat::VK_RIGHT);
        return;
    }
    case plat::VK_DOWN: {
        TDizPage* page = FPager.ActivePage();
        if (!page || !FPager.Focused() || page->ZuzAdirAdoCount() == 0)
            return;
        TDizCustomToolBar* bar = page->GetFirstToolBar(true);
        if (!bar || !bar->CanFocus())
            return;
        const plat::TAliveToken alive = FPager.AliveToken();
        bar->SetFocus();
        if (alive)
            FPager.InternalHideShortCutHint(false);
        return;
    }
    case plat::VK_F1:
        HintHelp();
        return;
    default:
        break;
    }
    if (!FState.FTabShortCutHintShowing)
        return;
    // Only letters and digits type; function keys, key-pad operators and modifiers type nothing.
    if (const char c = TToolBarKeyTips::KeyTipChar(Key))
        TypeKey(c);
}

void TPagerKeyTips::TypeKey(char C)
{
    auto& K = FState;
    const plat::TAliveToken alive = FPager.AliveToken();
    K.FTabShortCutChars += C;
    const std::string typed = plat::UpperCase(K.FTabShortCutChars);
    int shown = 0;
    bool handled = MatchTabs(typed, shown);
    if (!alive)
        return;
    if (K.FQuickAccessKeyTips && K.FTabShortCutHintShowing) {
        // The quick access toolbar's key tips take the text next; a text that only narrowed the
        // tabs' still hides those of its tips that it does not start.
        const bool took = K.FQuickAccessKeyTips->ProcessKeyTip(typed, shown);
        if (!alive)
            return;
        if (took)
            FPager.InternalHideShortCutHint(false);
        handled = handled || took;
    }
    if (K.FTabShortCutHintShowing) {
        const int before = shown;
        if (MatchFloatingToolBars(typed, shown))
            return; // its option drop-down opened, the mode ended
        handled = handled || shown > before;
    }
    if (handled) {
        FPager.NotifyPagerInput();
        if (!alive)
            return;
    }
    if (IRibbonShapeButtonKeyTip* shape = ShapeKeyTip(FPager)) {
        const std::string tip = plat::UpperCase(shape->ShortCutHint());
        auto* control = dynamic_cast<plat::TControl*>(shape);
        if (!tip.empty() && tip == typed) {
            // The mode ends before the click, which may open a menu and, when that menu is left
            // with Escape, start the mode again.
            FPager.InternalHideShortCutHint(false);
            if (alive && control && control->Enabled()) {
                control->Invalidate();
                shape->ShortCutClick();
            }
            return;
        } else if (!tip.empty() && tip.compare(0, typed.size(), typed) == 0) {
            handled = true;
        } else if (!tip.empty()) {
            TellShapeButton(FPager, static_cast<std::uint16_t>(plat::CM_HINTSHOW), 1, 0);
        }
    }
    if (!alive)
        return;
    if (shown == 0)
        FPager.InternalHideShortCutHint(false);
    if (!handled)
        plat::MessageBeep(0);
}

bool TPagerKeyTips::MatchFloatingToolBars(const std::string& Typed, int& Shown)
{
    for (const auto& [bar, barAlive] : FloatingToolBars(FPager)) {
        if (!barAlive || !ToolBarKeyTips(*bar).NarrowOptionKeyTip(Typed, Shown))
            continue;
        // The mode ends before the drop-down opens: no tip stays drawn over it.
        const plat::TAliveToken alive = FPager.AliveToken();
        FPager.InternalHideShortCutHint(false);
        if (alive && barAlive)
            TToolBarKeyTips::RunOptionKeyTip(*bar);
        if (alive && barAlive)
            FocusBackAfter(ToolBarDropDown(*bar).OptionWindow());
        return true;
    }
    return false;
}

void TPagerKeyTips::FocusBackAfter(plat::TForm* DropDown)
{
    if (!DropDown || !DropDown->Visible())
        return;
    FDropDownHook = std::make_unique<plat::TFormHook>(DropDown);
    const plat::TAliveToken alive = FPager.AliveToken();
    FDropDownHook->AfterHide = [this, alive](plat::TObject*) {
        // Queued: the hook is not freed inside its own handler.
        plat::TThread::Queue([this, alive] {
            if (!alive)
                return;
            FDropDownHook.reset();
            // Unless the user went on in the form meanwhile (a press there closed the drop-down).
            plat::TControl* target = FState.FFocusCtrl;
            plat::TControl* focused = plat::FocusedControl();
            if (target && FState.FFocusCtrlAlive
                && (!focused || plat::GetParentForm(focused) != plat::GetParentForm(&FPager)))
                target->SetFocus();
        });
    };
}

bool TPagerKeyTips::MatchTabs(const std::string& Typed, int& Shown)
{
    const plat::TAliveToken alive = FPager.AliveToken();
    bool handled = false;
    for (int i = 0; i < FPager.DizPageCount(); ++i) {
        TDizPage* page = FPager.GetDizPages(i);
        const std::string tip = plat::UpperCase(page->ShortCutHint());
        if (!tip.empty() && tip == Typed) {
            FPager.InternalHideShortCutHint(false);
            if (!alive || !page->TabEnabled() || !page->TabVisible())
                return true;
            const plat::TAliveToken pageAlive = page->AliveToken();
            FPager.SetActivePageIndex(i);
            // An OnChanging that refused the change leaves the page hidden: nothing to show.
            if (!alive || !pageAlive || FPager.ActivePage() != page)
                return true;
            // On a collapsed ribbon the floating ribbon opens and its copy of the page shows the
            // toolbars' key tips.
            TDizPage* shown = page;
            if (!FPager.Expanded()) {
                FPager.FormSide().ShowFloatingRibbon();
                TMinimizedRibbonWindow* window = FPager.FormSide().MinimizedRibbonWindow();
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

void TPagerKeyTips::HintHelp()
{
    if (!FPager.OnHintHelpF1)
        return;
    plat::TForm* form = plat::Application ? plat::Application->MainForm() : nullptr;
    if (!form)
        form = ParentFormOf(plat::FocusedControl());
    if (!form)
        return;
    for (int i = 0; i < form->ComponentCount(); ++i)
        if (auto* manager = dynamic_cast<IRibbonHintManager*>(form->Components(i))) {
            if (plat::TControl* control = manager->HintControl()) {
                const auto handler = FPager.OnHintHelpF1;
                handler(&FPager, control);
            }
            return;
        }
}

void TPagerKeyTips::FocusButtonUnderCursor(const TDizGlowButton* Button)
{
    FState.FLastDroppedCompactBtn = Button;
    TDizPage* page = FPager.ActivePage();
    if (FPager.ComponentState().csDesigning || !page || FState.FChangeByKeyPress) {
        FState.FChangeByKeyPress = false;
        FState.FLastDroppedCompactBtn = nullptr;
        return;
    }
    auto* button = dynamic_cast<TDizGlowButton*>(plat::FindDragTarget(plat::GetCursorPos(), false));
    if (!button || button == FState.FLastDroppedCompactBtn)
        return;
    const plat::TControl* holder = button->Parent();
    while (holder && holder != page)
        holder = holder->Parent();
    if (!holder)
        return;
    // Focus only: the press that closed the compact window goes on to the button by itself, so
    // clicking it here as well would run it twice.
    button->SetFocus();
    button->Repaint();
}

void TPagerKeyTips::FocusChanged()
{
    const plat::TControl* focused = plat::FocusedControl();
    if (focused != &FPager && !IsFocusInsidePager(&FPager) && !FPager.ComponentState().csDesigning) {
        const plat::TAliveToken alive = FPager.AliveToken();
        if (FState.FTabShortCutHintShowing || plat::GetCaptureControl() == &FPager)
            FPager.InternalHideShortCutHint(false);
        if (!alive)
            return;
        if (TDizPage* page = FPager.ActivePage(); page && page->ToolBarShortCutShowing())
            page->HideToolBarShortCutHints();
        if (!alive)
            return;
    }
    // The focused tab is drawn differently.
    if (const plat::TRect area = FPager.GetTabsArea(); area.Left != -1)
        FPager.InvalidateRect(area);
}
