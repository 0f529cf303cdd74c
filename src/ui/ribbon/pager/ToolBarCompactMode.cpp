// Compact mode of a ribbon-page toolbar: collapsing into the compact button and the compact
// window's clone, expanding back, the drop-down and what the page asks of it.
#include "ui/ribbon/pager/ToolBarCompactMode.h"
#include "ui/ribbon/pager/MinimizedRibbonWindow.h"
#include "ui/ribbon/unit/ToolBarCalls.h"

#include "ui/ribbon/pager/CompactWindow.h"
#include "ui/ribbon/pager/RibbonPage.h"
#include "ui/ribbon/pager/RibbonPager.h"
#include "ui/ribbon/toolbar/CustomToolBar.h"
#include "ui/ribbon/toolbar/ToolBarHost.h"
#include "ui/ribbon/toolbar/ToolBarSizeSteps.h"
#include "ui/ribbon/unit/RibbonUnit.h"

#include "ui/menus_styles/ToolBarStyler.h"

#include "platform/classes/ScopedRestore.h"
#include "platform/classes/Thread.h"
#include "platform/forms/Application.h"
#include "platform/forms/Monitors.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<plat::TControl*> ListCopy(const TDbgList<plat::TControl>& List)
{
    std::vector<plat::TControl*> copy;
    for (int i = 0; i < List.Count(); ++i)
        copy.push_back(List[i]);
    return copy;
}

// The list takes the remembered order when it holds as many controls as it did then.
void TakeOrder(TDbgList<plat::TControl>& List, const std::vector<plat::TControl*>& Order)
{
    if (static_cast<size_t>(List.Count()) != Order.size())
        return;
    List.Clear();
    for (plat::TControl* c : Order)
        List.Add(c);
}

plat::TControl* TopLevelControl(plat::TControl* Control)
{
    while (Control && Control->Parent())
        Control = Control->Parent();
    return Control;
}

// A glow button entering or leaving the clone takes the text colour of the group's own styler.
void TakeStylerFont(const TDizCustomToolBar& Bar, TDizCustomGlowButton& Glow)
{
    TCustomZuzAdirAdoStyler* styler = Bar.ToolBarStyler();
    if (!styler)
        return;
    const TGlowButtonAppearance& a = styler->GlowButtonAppearance();
    Glow.Appearance().SetSystemFont(a.SystemFont());
    Glow.Font()->SetColor(a.SystemFont() ? plat::clWindowText : a.TextColor());
}

// Moves a control to another toolbar where it stood, a glow button's Down kept.
void MoveControl(const TDizCustomToolBar& Styled, plat::TControl* Control, TDizCustomToolBar& To)
{
    auto* glow = dynamic_cast<TDizCustomGlowButton*>(Control);
    const bool down = glow && glow->Down();
    const int left = Control->Left(), top = Control->Top();
    Control->SetParent(&To);
    if (glow) {
        TakeStylerFont(Styled, *glow);
        glow->SetDown(false);
        glow->SetDown(down);
    }
    Control->SetBounds(left, top, Control->Width(), Control->Height());
}

bool HoldsDroppedDownGlow(const plat::TControl* Control)
{
    if (const auto* glow = dynamic_cast<const TDizCustomGlowButton*>(Control))
        return glow->DroppedDown();
    for (int i = 0; i < Control->ControlCount(); ++i)
        if (HoldsDroppedDownGlow(Control->Controls(i)))
            return true;
    return false;
}

} // namespace

bool TToolBarCompactMode::IsCompact(const TDizCustomToolBar& Bar)
{
    return Bar.FCompactState.FCompact;
}

bool TToolBarCompactMode::IsNotCompactMode(const TDizCustomToolBar& Bar)
{
    return !Bar.FCompactState.FCompactMode;
}

bool TToolBarCompactMode::PropertiesLoaded(const TDizCustomToolBar& Bar)
{
    return Bar.FPropertiesLoaded;
}

int TToolBarCompactMode::GetCompactWidth(const TDizCustomToolBar& Bar)
{
    const TToolBarCompactState& c = Bar.FCompactState;
    if (!toolbarhost::IsRibbonPage(Bar.Parent()))
        return Bar.Width();
    if (!c.FCompactBtn || c.FCompactCaption.empty())
        return c.FCompactMinWidth;
    plat::TPoint size;
    c.FCompactBtn->GetButtonSizeForState(TButtonSizeState::bsLarge, size);
    return std::max(size.X, c.FCompactMinWidth);
}

int TToolBarCompactMode::GetExpandedWidth(TDizCustomToolBar& Bar)
{
    TToolBarCompactState& c = Bar.FCompactState;
    if (!c.FCompact || !toolbarhost::IsRibbonPage(Bar.Parent()) || !c.FSelfClone)
        return Bar.Width();
    // Once per collapse: the clone measured at its smallest is the width the page must find.
    if (c.FOldAutoPosition && c.FOldAutoSize && !c.FCompactSmallest) {
        TToolBarSizeSteps::ShrinkAllButtons(*c.FSelfClone);
        c.FCompactSmallest = true;
    }
    return c.FSelfClone->Width();
}

void TToolBarCompactMode::SetCompactState(TDizCustomToolBar& Bar, bool Value)
{
    if (Value == Bar.FCompactState.FCompact || !toolbarhost::IsRibbonPage(Bar.Parent())
        || !Bar.FPropertiesLoaded || Bar.FCompactState.FCompactMode)
        return;
    NoteToolBarCall(&Bar, TToolBarCall::SetCompactState);
    if (Value)
        Collapse(Bar);
    else
        Expand(Bar);
}

void TToolBarCompactMode::MarkSmallest(TDizCustomToolBar& Bar)
{
    Bar.FCompactState.FCompactSmallest = true;
}

void TToolBarCompactMode::SetCompactMinWidth(TDizCustomToolBar& Bar, int Value)
{
    Bar.FCompactState.FCompactMinWidth = Value;
}

void TToolBarCompactMode::SetCompact(TDizCustomToolBar& Bar, bool Value)
{
    TToolBarCompactState& c = Bar.FCompactState;
    auto* page = dynamic_cast<TDizPage*>(Bar.Parent());
    if (Value == c.FCompact || !page)
        return;
    if (Value) {
        SetCompactState(Bar, true);
        c.FCompactMode = c.FCompact;
    } else {
        c.FCompactMode = false;
        SetCompactState(Bar, false);
    }
    page->UpdateAllToolBars();
}

TCompactWindow* TToolBarCompactMode::CompactWindow(const TDizCustomToolBar& Bar)
{
    return Bar.FCompactState.FCompactWindow;
}

TDizCustomToolBar* TToolBarCompactMode::SelfClone(const TDizCustomToolBar& Bar)
{
    return Bar.FCompactState.FSelfClone;
}

TDizGlowButton* TToolBarCompactMode::CompactButton(const TDizCustomToolBar& Bar)
{
    return Bar.FCompactState.FCompactBtn;
}

void TToolBarCompactMode::MakeCompactWindow(TDizCustomToolBar& Bar)
{
    TToolBarCompactState& c = Bar.FCompactState;
    auto* window = new TCompactWindow(&Bar);
    if (!Bar.Name().empty())
        window->SetName(Bar.Name() + "_CompactWindow");
    window->SetParent(&Bar);
    window->SetBorderIcons({});
    window->SetFormStyle(plat::TFormStyle::fsStayOnTop);
    window->SetVisible(false);
    window->SetBounds(window->Left(), window->Top(), 30, 30);
    window->OnCloseQuery = c.FOnCompactCloseQuery;
    if (plat::TControl* form = plat::GetParentForm(&Bar); form && form != &Bar)
        window->Font().Assign(form->Font());
    c.FCompactWindow = window;
    if (c.FSelfClone)
        return;
    auto* clone = new TDizCustomToolBar(window);
    if (!Bar.Name().empty())
        clone->SetName(Bar.Name() + "_SelfClone");
    clone->SetParent(window);
    clone->FCompactState.FSelfClone = &Bar;
    clone->OnDblClick = Bar.OnDblClick;
    clone->OnKeyPress = Bar.OnKeyPress;
    clone->OnKeyDown = Bar.OnKeyDown;
    clone->OnKeyUp = Bar.OnKeyUp;
    c.FSelfClone = clone;
}

void TToolBarCompactMode::Collapse(TDizCustomToolBar& Bar)
{
    TToolBarCompactState& c = Bar.FCompactState;
    c.FCompactChanging = true;
    c.FOldAutoPosition = Bar.FAutoPositionControls;
    c.FOldAutoSize = Bar.FAutoSize;
    c.FOldAutoArrangeButtons = Bar.FAutoArrangeButtons;
    c.FCompactSmallest = false;
    Bar.SetAutoPositionControls(false);
    Bar.SetAutoSize(false);
    Bar.SetAutoArrangeButtons(false);
    if (!c.FCompactWindow)
        MakeCompactWindow(Bar);
    c.FCompactWindow->SetZuzAdirAdo(c.FSelfClone);
    c.FCompactWindow->SetWindowSize();
    SyncSelfClone(Bar, true);
    Bar.SetWidth(GetCompactWidth(Bar));
    MakeCompactButton(Bar);
    Bar.SetWidth(GetCompactWidth(Bar));
    c.FCompactChanging = false;
    c.FCompact = true;
}

void TToolBarCompactMode::MakeCompactButton(TDizCustomToolBar& Bar)
{
    TToolBarCompactState& c = Bar.FCompactState;
    auto* button = new TDizGlowButton(&Bar);
    c.FCompactBtn = button;
    button->SetParent(&Bar);
    button->FocusType = TFocusType::ftNone;
    button->Picture()->Assign(c.FICompactPicture.get());
    if (c.FICompactPicture->Empty() && Bar.FImages && c.FCompactImageIndex >= 0) {
        // Our image lists are all of one class: the button draws from the toolbar's list.
        button->SetImages(Bar.FImages);
        button->SetImageIndex(c.FCompactImageIndex);
    }
    button->SetCaption(c.FCompactCaption);
    button->SetWideCaption(c.FWideCompactCaption);
    button->SetLayout(TButtonLayout::blGlyphTop);
    button->SetBounds(0, 0, GetCompactWidth(Bar), Bar.Height());
    button->SetVisible(true);
    if (TCustomZuzAdirAdoStyler* styler = Bar.FCurrentToolBarStyler)
        button->Appearance().Assign(&styler->CompactGlowButtonAppearance());
    ApplyCompactTones(Bar, *button);
    button->SetDropDownButton(true);
    button->SetDropDownPosition(TDropDownPosition::dpBottom);
    button->DropDownSplit = false;
    button->OfficeHint()->Assign(Bar.FOfficeHint.get());
    button->OnClick = [&Bar](plat::TObject* Sender) { ShowCompactWindow(Bar, Sender); };
    button->Style = TDizButtonStyle::bsCheck;
    button->ShortCutHint = c.FCompactShortCutHint;
    button->ShortCutHintPos = TShortCutHintPos::shpBelowBottomCenter;
}

void TToolBarCompactMode::ApplyCompactTones(TDizCustomToolBar& Bar, TDizGlowButton& Button)
{
    const TZuzAdirAdoPager* pager = Bar.GetPager();
    const TGlowButtonAppearance* glow = pager ? pager->GlowButtonAppearance() : nullptr;
    if (!Bar.UsesColorTones() || !glow)
        return;
    TGlowButtonAppearance& a = Button.Appearance();
    a.SetColor(glow->Color());
    a.SetColorHot(glow->ColorHot());
    a.SetColorHotTo(glow->ColorHotTo());
    a.SetColorMirrorHot(glow->ColorMirrorHot());
    a.SetColorMirrorHotTo(glow->ColorMirrorHotTo());
    a.SetBorderColorHot(glow->BorderColorHot());
    for (auto set : { &TGlowButtonAppearance::SetColorTo, &TGlowButtonAppearance::SetColorMirror,
             &TGlowButtonAppearance::SetColorMirrorTo, &TGlowButtonAppearance::SetColorCheckedTo,
             &TGlowButtonAppearance::SetColorMirrorChecked, &TGlowButtonAppearance::SetColorMirrorCheckedTo })
        (a.*set)(plat::clNone);
    Button.SetRounded(pager->TabRoundEdges());
    if (!glow->SystemFont())
        Button.Font()->SetColor(glow->TextColor());
}

void TToolBarCompactMode::PrepareClone(TDizCustomToolBar& Bar)
{
    TDizCustomToolBar& clone = *Bar.FCompactState.FSelfClone;
    clone.SetToolBarStyler(Bar.FToolBarStyler);
    clone.FAutoPositionControls = false;
    clone.FAutoSize = false;
    clone.SetAutoArrangeButtons(false);
    clone.SetAllowFloating(Bar.FAllowFloating);
    clone.SetAutoOptionMenu(Bar.FAutoOptionMenu);
    clone.SetToolBarCaption(Bar.FCaption);
    clone.SetCaptionFont(*Bar.FCaptionFont);
    clone.SetCaptionHeight(Bar.FCaptionHeight);
    clone.SetCaptionPosition(Bar.FCaptionPosition);
    clone.SetCaptionAlignment(Bar.FCaptionAlignment);
    clone.SetShowRightHandle(Bar.FShowRightHandle);
    clone.SetShowClose(Bar.FShowClose);
    clone.SetShowOptionIndicator(Bar.FShowOptionIndicator);
    clone.SetEnabled(Bar.Enabled());
    clone.SetImages(Bar.FImages);
    clone.SetDisabledImages(Bar.FDisabledImages);
    // The menu stays the group's own: its menu buttons already move over with the controls.
    clone.ShowHint = Bar.ShowHint;
    clone.Font()->Assign(*Bar.Font());
    clone.FOptionMenu = Bar.FOptionMenu;
    TDizGPPicture* picture = nullptr;
    TDizGPPicture* disabled = nullptr;
    if (TZuzAdirAdoPager* pager = Bar.ParentOptionPicture() ? Bar.GetPager() : nullptr) {
        picture = &pager->OptionPicture();
        disabled = &pager->OptionDisabledPicture();
    }
    clone.OptionPicture().Assign(picture ? picture : &Bar.OptionPicture());
    clone.OptionDisabledPicture().Assign(disabled ? disabled : &Bar.OptionDisabledPicture());
    clone.SetParentOptionPicture(false);
    clone.OnOptionClick = Bar.OnOptionClick;
}

void TToolBarCompactMode::SyncSelfClone(TDizCustomToolBar& Bar, bool Move)
{
    TDizCustomToolBar* clone = Bar.FCompactState.FSelfClone;
    if (!clone)
        return;
    PrepareClone(Bar);
    if (!Move)
        return;
    const std::vector<plat::TControl*> order = ListCopy(*Bar.FZADControls);
    // The clone takes the group's size as it is; its own limits come back with its first sizing.
    clone->SetConstraints(0, 0, 0, 0);
    clone->SetBounds(clone->Left(), clone->Top(), Bar.Width(), Bar.Height());
    clone->SetShowCaption(Bar.FShowCaption);
    Bar.SetShowCaption(false);
    std::vector<plat::TControl*> children;
    for (int i = 0; i < Bar.ControlCount(); ++i)
        if (!dynamic_cast<TCompactWindow*>(Bar.Controls(i)))
            children.push_back(Bar.Controls(i));
    for (plat::TControl* child : children)
        MoveControl(Bar, child, *clone);
    TakeOrder(*clone->FZADControls, order);
    std::vector<bool>& visible = clone->FCompactState.FCtrlVisList;
    visible.clear();
    for (int i = 0; i < clone->FZADControls->Count(); ++i)
        visible.push_back((*clone->FZADControls)[i]->Visible());
}

void TToolBarCompactMode::Expand(TDizCustomToolBar& Bar)
{
    TToolBarCompactState& c = Bar.FCompactState;
    if (c.FCompactWindow && c.FCompactWindow->Visible())
        c.FCompactWindow->Hide();
    c.FCompactChanging = true;
    TDizCustomToolBar* clone = c.FSelfClone;
    const std::vector<plat::TControl*> order
        = clone ? ListCopy(*clone->FZADControls) : std::vector<plat::TControl*> {};
    Bar.SetWidth(GetExpandedWidth(Bar));
    if (clone)
        Bar.SetShowCaption(clone->FShowCaption);
    Bar.SetAutoPositionControls(false);
    Bar.SetAutoSize(false);
    Bar.SetAutoArrangeButtons(false);
    plat::Free(c.FCompactBtn);
    c.FCompactBtn = nullptr;
    if (c.FCompactWindow)
        c.FCompactWindow->SetDropDownButton(nullptr);
    while (clone && clone->ControlCount() > 0)
        MoveControl(Bar, clone->Controls(0), Bar);
    TakeOrder(*Bar.FZADControls, order);
    if (c.FCompactWindow) {
        if (clone)
            clone->SetToolBarStyler(nullptr);
        plat::Free(c.FCompactWindow); // the clone goes with it
        c.FCompactWindow = nullptr;
        c.FSelfClone = nullptr;
    }
    c.FCompact = false;
    c.FCompactSmallest = false;
    Bar.SetAutoPositionControls(c.FOldAutoPosition);
    Bar.SetAutoSize(c.FOldAutoSize);
    Bar.SetAutoArrangeButtons(c.FOldAutoArrangeButtons);
    c.FCompactChanging = false;
}

void TToolBarCompactMode::ShowCompactWindow(TDizCustomToolBar& Bar, plat::TObject* Sender)
{
    TToolBarCompactState& c = Bar.FCompactState;
    TCompactWindow* window = c.FCompactWindow;
    TDizCustomToolBar* clone = c.FSelfClone;
    if (!c.FCompact || !window || !clone)
        return;
    window->Scaled = false;
    window->SetPixelsPerInch(ToolBarUnit().ScreenPixelsPerInch);
    const bool onPage = toolbarhost::IsRibbonPage(Bar.Parent());
    const bool autoLayout = c.FOldAutoPosition && c.FOldAutoSize && onPage;
    if (c.FCompactSmallest && autoLayout) {
        // The page measured the clone at its smallest; the window shows it at its largest.
        clone->FillSequenceList(*clone->FSeqControlList, true);
        clone->FAutoPositionControls = c.FOldAutoPosition;
        clone->FAutoSize = c.FOldAutoSize;
        TToolBarSizeSteps::GrowAllButtons(*clone);
        c.FCompactSmallest = false;
    }
    if (c.FOldAutoPosition && onPage) {
        std::vector<bool>& marks = clone->FCompactState.FCtrlVisList;
        bool same = static_cast<int>(marks.size()) == clone->FZADControls->Count();
        for (int i = 0; same && i < clone->FZADControls->Count(); ++i)
            same = (*clone->FZADControls)[i]->Visible() == marks[static_cast<size_t>(i)];
        if (!same) {
            marks.clear();
            for (int i = 0; i < clone->FZADControls->Count(); ++i)
                marks.push_back((*clone->FZADControls)[i]->Visible());
            const plat::TScopedRestore<bool> positioning(clone->FAutoPositionControls, true);
            clone->ArrangeControls(c.FOldAutoSize);
        }
    }
    plat::TPoint P = Bar.ClientToScreen({ 0, Bar.Height() + 1 });
    plat::TRect area = plat::MonitorFromPoint(P).WorkareaRect;
    if (area.IsEmpty())
        area = plat::Screen().WorkAreaRect();
    if (plat::TControl* form = plat::GetParentForm(&Bar); form && form != &Bar)
        window->Font().Assign(form->Font());
    window->SetDropDownButton(dynamic_cast<TDizGlowButton*>(Sender));
    {
        const plat::TScopedRestore<bool> sizing(clone->FAutoSize, true);
        clone->UpdateToolBarSize();
    }
    window->SetWindowSize();
    if (P.X < area.Right && P.X + window->Width() > area.Right)
        P.X = area.Right - window->Width();
    // A group on the floating ribbon keeps it open while this window shows: the activation moves
    // here, which would otherwise hide it.
    if (auto* page = dynamic_cast<TDizPage*>(Bar.Parent()))
        window->HoldOpen(dynamic_cast<TMinimizedRibbonWindow*>(page->Parent()));
    const int w = window->Width(), h = window->Height();
    window->SetBounds(window->Left(), window->Top(), 1, 1);
    if (c.FOnCompactShow) {
        const plat::TAliveToken alive = Bar.AliveToken();
        const plat::TNotifyEvent handler = c.FOnCompactShow;
        handler(&Bar);
        if (!alive || !c.FCompactWindow)
            return;
    }
    window->Show();
    window->SetBounds(P.X, P.Y, w, h);
    window->UpdateRegion();
}

void TToolBarCompactMode::HideCompactWindow(TDizCustomToolBar& Bar)
{
    const TToolBarCompactState& c = Bar.FCompactState;
    if (c.FCompactWindow && c.FCompact && c.FCompactWindow->Visible())
        c.FCompactWindow->Hide();
}

void TToolBarCompactMode::PostCompactWinHide(TDizCustomToolBar& Bar)
{
    plat::TThread::Queue([&Bar, alive = Bar.AliveToken()] {
        if (alive)
            Bar.Perform(RibbonMessages().TBCompactWinHide, 0, 0);
    });
}

void TToolBarCompactMode::CompactWinHide(TDizCustomToolBar& Bar)
{
    // The form with a menu bar lays out again (where a window system would be nudged by a
    // one-pixel height change and back).
    if (auto* form = dynamic_cast<plat::TForm*>(TopLevelControl(&Bar)); form && form->Menu())
        form->Realign();
}

void TToolBarCompactMode::NotifyCompactDropped(TDizCustomToolBar& Bar)
{
    if (Bar.ComponentState().csDesigning || !Bar.Parent())
        return;
    const TDizCustomToolBar* group = &Bar;
    if (dynamic_cast<TCompactWindow*>(Bar.Parent()) && Bar.FCompactState.FSelfClone)
        group = Bar.FCompactState.FSelfClone;
    // A page on the minimized ribbon window reaches its pager through it.
    auto* page = dynamic_cast<TDizPage*>(group->Parent());
    auto* pager = page ? dynamic_cast<TZuzAdirAdoPager*>(page->Parent()) : nullptr;
    if (auto* window = page && !pager ? dynamic_cast<TMinimizedRibbonWindow*>(page->Parent()) : nullptr)
        pager = window->ZuzAdirAdoPager;
    if (pager)
        pager->FocusButtonUnderCursor(group->FCompactState.FCompactBtn);
}

void TToolBarCompactMode::UpdateControlsVisibility(TDizCustomToolBar& Bar)
{
    const TToolBarCompactState& c = Bar.FCompactState;
    TDizCustomToolBar* clone = c.FSelfClone;
    auto* page = dynamic_cast<TDizPage*>(Bar.Parent());
    const auto state = Bar.ComponentState();
    if (Bar.FInternalControlPositioning || !c.FCompact || !clone || state.csLoading || state.csDesigning
        || !c.FOldAutoPosition || !c.FOldAutoSize || !page || c.FCompactChanging
        || clone->FCompactState.FCompactChanging || !c.FCompactSmallest)
        return;
    clone->FillSequenceList(*clone->FSeqControlList, true);
    clone->FAutoPositionControls = c.FOldAutoPosition;
    clone->FAutoSize = c.FOldAutoSize;
    page->ArrangeToolBars();
}

bool TToolBarCompactMode::IsAnyControlDroppedDown(const TDizCustomToolBar& Bar)
{
    for (int i = 0; i < Bar.GetToolBarControlCount(); ++i)
        if (HoldsDroppedDownGlow(Bar.GetToolBarControls(i)))
            return true;
    return false;
}

void TToolBarCompactMode::CompactPictureChanged(TDizCustomToolBar& Bar)
{
    TToolBarCompactState& c = Bar.FCompactState;
    if (c.FCompact && c.FCompactBtn)
        c.FCompactBtn->Picture()->Assign(c.FICompactPicture.get());
    Bar.Invalidate();
}

void TToolBarCompactMode::SetCompactCaption(TDizCustomToolBar& Bar, const std::string& Value)
{
    TToolBarCompactState& c = Bar.FCompactState;
    if (Value == c.FCompactCaption)
        return;
    c.FCompactCaption = Value;
    if (c.FCompactBtn && c.FCompactBtn->Caption() != Value)
        c.FCompactBtn->SetCaption(Value);
}

void TToolBarCompactMode::SetWideCompactCaption(TDizCustomToolBar& Bar, const std::string& Value)
{
    TToolBarCompactState& c = Bar.FCompactState;
    c.FWideCompactCaption = Value;
    if (c.FCompactBtn)
        c.FCompactBtn->SetWideCaption(Value);
}

void TToolBarCompactMode::SetCompactImageIndex(TDizCustomToolBar& Bar, int Value)
{
    TToolBarCompactState& c = Bar.FCompactState;
    if (Value == c.FCompactImageIndex)
        return;
    c.FCompactImageIndex = Value;
    const auto state = Bar.ComponentState();
    TDizGlowButton* button = c.FCompactBtn;
    if (!c.FCompact || !button || !toolbarhost::IsRibbonPage(Bar.Parent()) || state.csLoading
        || state.csDesigning)
        return;
    if (!c.FICompactPicture->Empty() || !Bar.FImages || Value < 0) {
        if (Value < 0)
            button->SetImageIndex(Value);
    } else {
        button->SetImages(Bar.FImages);
        button->SetImageIndex(Value);
    }
    Bar.Invalidate();
}

void TToolBarCompactMode::SetCompactShortCutHint(TDizCustomToolBar& Bar, const std::string& Value)
{
    Bar.FCompactState.FCompactShortCutHint = Value;
    if (TDizGlowButton* button = Bar.FCompactState.FCompactBtn)
        button->ShortCutHint = Value;
}

void TToolBarCompactMode::SetOnCompactCloseQuery(TDizCustomToolBar& Bar, const plat::TCloseQueryEvent& Value)
{
    TToolBarCompactState& c = Bar.FCompactState;
    c.FOnCompactCloseQuery = Value;
    if (c.FCompact && c.FCompactWindow)
        c.FCompactWindow->OnCloseQuery = Value;
}

void TToolBarCompactMode::SetOnCompactShow(TDizCustomToolBar& Bar, const plat::TNotifyEvent& Value)
{
    Bar.FCompactState.FOnCompactShow = Value;
}
