// Compact mode of a ribbon-page toolbar: collapsing into the compact button and the compact
// window's clone, expanding back, the drop-down and what the page asks of it.
#include "ui/ribbon/pager/ToolBarCompactMode.h"
#include "ui/ribbon/pager/MinimizedRibbonWindow.h"
#include "ui/ribbon/unit/ToolBarCalls.h"

#include "ui/ribbon/pager/CompactWindow.h"
#include "ui/ribbon/pager/RibbonPage.h"
#include "ui/ribbon/pager/RibbonPager.h"
#include "ui/ribbon/pager/ToolBarKeyTips.h"
#include "ui/ribbon/toolbar/CustomToolBar.h"
#include "ui/ribbon/toolbar/ToolBarHost.h"
#include "ui/ribbon/toolbar/ToolBarSizeSteps.h"
#include "ui/ribbon/unit/RibbonUnit.h"

#include "ui/menus_styles/ToolBarStyler.h"
#include "ui/support/ToolBarMetrics.h"

#include "platform/classes/Thread.h"
#include "platform/forms/Application.h"
#include "platform/forms/Monitors.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Collapse and expand take this copy before controls change parent and hand it to TakeOrder
// afterwards, so the final order does not depend on how the list is filled in between.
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
    // With 5 controls remembered and 4 in the list, the old order would bring back a control that
    // is no longer there, so the list stays as it stands.
    if (static_cast<size_t>(List.Count()) != Order.size())
        return;
    List.Clear();
    for (plat::TControl* c : Order)
        List.Add(c);
}

// A control without a parent is its own top level, and null comes back as null.
plat::TControl* TopLevelControl(plat::TControl* Control)
{
    while (Control && Control->Parent())
        Control = Control->Parent();
    return Control;
}

bool HoldsDroppedDownGlow(const plat::TControl* Control)
{
    // A glow button answers for itself and ends the search on its branch. Other controls are
    // searched through their children, depth first, until one dropped-down button is found.
    if (const auto* glow = dynamic_cast<const TDizCustomGlowButton*>(Control))
        return glow->DroppedDown();
    for (int i = 0; i < Control->ControlCount(); ++i)
        if (HoldsDroppedDownGlow(Control->Controls(i)))
            return true;
    return false;
}

} // namespace

// The caller owns the mode, which keeps references to the site and the toolbar, so both must
// outlive it.
std::unique_ptr<IToolBarCompact> toolbarparts::MakeCompactMode(
    IToolBarCompactSite& Site, TDizCustomToolBar& Bar)
{
    return std::make_unique<TToolBarCompactMode>(Site, Bar);
}

TToolBarCompactMode::TToolBarCompactMode(IToolBarCompactSite& Site, TDizCustomToolBar& Bar)
    : FSite(Site)
    , FBar(Bar)
{
    FState.FICompactPicture.reset(new TDizGPPicture);
    FState.FICompactPicture->OnChange = [this](plat::TObject*) { CompactPictureChanged(); };
    // Rounded to whole pixels: a scale of 1 gives 45, and a scale of 1.25 gives 56.25 and so 56.
    FState.FCompactMinWidth = static_cast<int>(std::nearbyint(45.0f * RibbonDPIScale()));
}

// The way from a group to its clone's state and back: the clone is a full toolbar with a mode
// object of its own.
TToolBarCompactMode& TToolBarCompactMode::Of(const TDizCustomToolBar& Bar)
{
    // Every toolbar's mode is made here.
    return static_cast<TToolBarCompactMode&>(Bar.CompactMode());
}

// Reads the whole flag set, replaces two flags and writes it back, so that the others, such as
// InternalPositioning, keep their values.
void TToolBarCompactMode::SetAutoLayout(bool AutoPosition, bool AutoSize)
{
    TToolBarLayoutFlags flags = FSite.LayoutFlags();
    flags.AutoPositionControls = AutoPosition;
    flags.AutoSize = AutoSize;
    FSite.SetLayoutFlags(flags);
}

// A glow button entering or leaving the clone takes the text colour of the group's own styler.
void TToolBarCompactMode::TakeStylerFont(TDizCustomGlowButton& Glow) const
{
    TCustomZuzAdirAdoStyler* styler = FBar.ToolBarStyler();
    if (!styler)
        return;
    const TGlowButtonAppearance& a = styler->GlowButtonAppearance();
    Glow.Appearance().SetSystemFont(a.SystemFont());
    Glow.Font()->SetColor(a.SystemFont() ? plat::clWindowText : a.TextColor());
}

// Moves a control to another toolbar where it stood, a glow button's Down kept.
void TToolBarCompactMode::MoveControl(plat::TControl* Control, TDizCustomToolBar& To) const
{
    auto* glow = dynamic_cast<TDizCustomGlowButton*>(Control);
    // Down and the position are read before the parent changes, because they are to be put back as
    // they were under the old one.
    const bool down = glow && glow->Down();
    const int left = Control->Left(), top = Control->Top();
    Control->SetParent(&To);
    if (glow) {
        TakeStylerFont(*glow);
        // Down goes off before the remembered value is set, so a pressed button goes through a
        // real change in its new toolbar instead of being given the value it already has.
        glow->SetDown(false);
        glow->SetDown(down);
    }
    Control->SetBounds(left, top, Control->Width(), Control->Height());
}

// Where groups may not collapse this is simply the present width. Without a button or a caption it
// is the minimum; otherwise the button's large size counts, but not below the minimum: with a
// minimum of 45, a button of 60 gives 60 and one of 38 gives 45.
int TToolBarCompactMode::GetCompactWidth() const
{
    const TToolBarCompactState& c = FState;
    if (!FBar.Host().Policy().LetsGroupsCollapse)
        return FBar.Width();
    if (!c.FCompactBtn || c.FCompactCaption.empty())
        return c.FCompactMinWidth;
    plat::TPoint size;
    c.FCompactBtn->GetButtonSizeForState(TButtonSizeState::bsLarge, size);
    return std::max(size.X, c.FCompactMinWidth);
}

// While the group is collapsed its controls live in the clone, so the clone's width stands for the
// expanded one. This is more than a query: it can shrink the clone's buttons, and
// ShowCompactWindow has to grow them again before the user sees them.
int TToolBarCompactMode::GetExpandedWidth()
{
    TToolBarCompactState& c = FState;
    if (!c.FCompact || !FBar.Host().Policy().LetsGroupsCollapse || !c.FSelfClone)
        return FBar.Width();
    // Once per collapse: the clone measured at its smallest is the width the page must find.
    if (c.FOldAutoPosition && c.FOldAutoSize && !c.FCompactSmallest) {
        c.FSelfClone->SizeSteps().ShrinkAllButtons();
        c.FCompactSmallest = true;
    }
    return c.FSelfClone->Width();
}

void TToolBarCompactMode::SetCompactState(bool Value)
{
    // A group collapsed through SetCompact has FCompactMode set and stays as it is here, so
    // automatic resizing cannot expand it. The toolbar's properties must be loaded before its
    // state may change.
    if (Value == FState.FCompact || !FBar.Host().Policy().LetsGroupsCollapse || !FBar.PropertiesLoaded()
        || FState.FCompactMode)
        return;
    NoteToolBarCall(&FBar, TToolBarCall::SetCompactState);
    if (Value)
        Collapse();
    else
        Expand();
}

void TToolBarCompactMode::SetCompact(bool Value)
{
    TToolBarCompactState& c = FState;
    auto* page = dynamic_cast<TDizPage*>(FBar.Parent());
    if (Value == c.FCompact || !page)
        return;
    if (Value) {
        SetCompactState(true);
        // FCompactMode is set after the collapse, since SetCompactState refuses to act while it is
        // set. It copies the state actually reached, because the collapse may have been refused.
        c.FCompactMode = c.FCompact;
    } else {
        // Cleared first for the same reason: with the flag still set, the call below would return
        // without expanding.
        c.FCompactMode = false;
        SetCompactState(false);
    }
    page->UpdateAllToolBars();
}

void TToolBarCompactMode::MakeCompactWindow()
{
    TToolBarCompactState& c = FState;
    // The toolbar is both owner and parent of the window. Code that walks the toolbar's children
    // therefore meets the window too and has to leave it out.
    auto* window = new TCompactWindow(&FBar);
    if (!FBar.Name().empty())
        window->SetName(FBar.Name() + "_CompactWindow");
    window->SetParent(&FBar);
    window->SetBorderIcons({});
    window->SetFormStyle(plat::TFormStyle::fsStayOnTop);
    window->SetVisible(false);
    window->SetBounds(window->Left(), window->Top(), 30, 30);
    window->OnCloseQuery = c.FOnCompactCloseQuery;
    if (plat::TControl* form = plat::GetParentForm(&FBar); form && form != &FBar)
        window->Font().Assign(form->Font());
    c.FCompactWindow = window;
    if (c.FSelfClone)
        return;
    auto* clone = new TDizCustomToolBar(window);
    if (!FBar.Name().empty())
        clone->SetName(FBar.Name() + "_SelfClone");
    clone->SetParent(window);
    // On the clone this field points the other way, back to the group. NotifyCompactDropped relies
    // on it to get from the compact window to the real toolbar.
    Of(*clone).FState.FSelfClone = &FBar;
    // Keys and double clicks in the window arrive at the clone, so it gets the group's handlers as
    // they are at this moment.
    clone->OnDblClick = FBar.OnDblClick;
    clone->OnKeyPress = FBar.OnKeyPress;
    clone->OnKeyDown = FBar.OnKeyDown;
    clone->OnKeyUp = FBar.OnKeyUp;
    c.FSelfClone = clone;
}

void TToolBarCompactMode::Collapse()
{
    TToolBarCompactState& c = FState;
    // Stays set until the moves are done, so that UpdateControlsVisibility does not have the page
    // arrange toolbars while the controls are split between group and clone.
    c.FCompactChanging = true;
    // The automatic settings are remembered before they are switched off. Expand gives them back,
    // and until then they tell the other methods how the group was laid out.
    c.FOldAutoPosition = FBar.AutoPositionControls();
    c.FOldAutoSize = FBar.AutoSize();
    c.FOldAutoArrangeButtons = FBar.AutoArrangeButtons();
    c.FCompactSmallest = false;
    FBar.SetAutoPositionControls(false);
    FBar.SetAutoSize(false);
    FBar.SetAutoArrangeButtons(false);
    if (!c.FCompactWindow)
        MakeCompactWindow();
    c.FCompactWindow->SetZuzAdirAdo(c.FSelfClone);
    c.FCompactWindow->SetWindowSize();
    // The controls leave before the compact button is made, so the button is not moved into the
    // clone with them.
    SyncSelfClone(true);
    FBar.SetWidth(GetCompactWidth());
    MakeCompactButton();
    // The width is set twice because the first call has no button to measure and gives the
    // minimum. With a minimum of 45 and a caption that needs 60, the group goes to 45 and then to
    // 60.
    FBar.SetWidth(GetCompactWidth());
    c.FCompactChanging = false;
    // Set last: until here GetExpandedWidth still answers with the toolbar's own width.
    c.FCompact = true;
}

void TToolBarCompactMode::MakeCompactButton()
{
    TToolBarCompactState& c = FState;
    auto* button = new TDizGlowButton(&FBar);
    c.FCompactBtn = button;
    button->SetParent(&FBar);
    button->FocusType = TFocusType::ftNone;
    button->Picture()->Assign(c.FICompactPicture.get());
    // The group's own picture goes before the image list, which is used when that picture is empty
    // and an index of 0 or more is set. SetCompactImageIndex follows the same rule.
    if (c.FICompactPicture->Empty() && FBar.Images() && c.FCompactImageIndex >= 0) {
        // Our image lists are all of one class: the button draws from the toolbar's list.
        button->SetImages(FBar.Images());
        button->SetImageIndex(c.FCompactImageIndex);
    }
    button->SetCaption(c.FCompactCaption);
    button->SetWideCaption(c.FWideCompactCaption);
    button->SetLayout(TButtonLayout::blGlyphTop);
    // GetCompactWidth measures this very button, so the picture, caption and layout have to be in
    // place before the bounds are taken from it.
    button->SetBounds(0, 0, GetCompactWidth(), FBar.Height());
    button->SetVisible(true);
    // The styler's appearance is copied whole first, and the tones then replace single colours in
    // it. In the other order the copy would undo them.
    if (TCustomZuzAdirAdoStyler* styler = FBar.CurrentStyler())
        button->Appearance().Assign(&styler->CompactGlowButtonAppearance());
    ApplyCompactTones(*button);
    button->SetDropDownButton(true);
    button->SetDropDownPosition(TDropDownPosition::dpBottom);
    button->DropDownSplit = false;
    button->OfficeHint()->Assign(&FBar.OfficeHint());
    button->OnClick = [this](plat::TObject* Sender) { ShowCompactWindow(Sender); };
    button->Style = TDizButtonStyle::bsCheck;
    button->ShortCutHint = c.FCompactShortCutHint;
    button->ShortCutHintPos = TShortCutHintPos::shpBelowBottomCenter;
}

void TToolBarCompactMode::ApplyCompactTones(TDizGlowButton& Button) const
{
    const TZuzAdirAdoPager* pager = FBar.GetPager();
    const TGlowButtonAppearance* glow = pager ? pager->GlowButtonAppearance() : nullptr;
    // An appearance is found only through a pager, so past this test the pager is not null either.
    if (!FBar.UsesColorTones() || !glow)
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

// Refreshes a compact button that already exists, when the tones or the group's height change.
// Without a pager appearance the colours stay and just the height follows. Unlike
// ApplyCompactTones it leaves the hot colours, the rounding and the font alone.
void TToolBarCompactMode::ApplyColorTones()
{
    TDizGlowButton* compact = FState.FCompactBtn;
    if (!compact)
        return;
    const TZuzAdirAdoPager* pager = FBar.GetPager();
    if (const TGlowButtonAppearance* glow = pager ? pager->GlowButtonAppearance() : nullptr) {
        TGlowButtonAppearance& a = compact->Appearance();
        a.SetColor(glow->Color());
        for (auto set : { &TGlowButtonAppearance::SetColorTo, &TGlowButtonAppearance::SetColorMirror,
                 &TGlowButtonAppearance::SetColorMirrorTo, &TGlowButtonAppearance::SetColorCheckedTo,
                 &TGlowButtonAppearance::SetColorMirrorChecked,
                 &TGlowButtonAppearance::SetColorMirrorCheckedTo })
            (a.*set)(plat::clNone);
    }
    compact->SetHeight(FBar.Height());
}

// Brings the clone's settings in line with the group's. It runs on each sync, also when no
// controls move, so settings changed on a collapsed group can be carried over. The clone must
// exist; SyncSelfClone checks that.
void TToolBarCompactMode::PrepareClone()
{
    TDizCustomToolBar& bar = FBar;
    TDizCustomToolBar& clone = *FState.FSelfClone;
    clone.SetToolBarStyler(bar.ToolBarStyler());
    // Automatic layout is off before the controls arrive, so that they keep the bounds MoveControl
    // gives them.
    Of(clone).SetAutoLayout(false, false);
    clone.SetAutoArrangeButtons(false);
    clone.SetAllowFloating(bar.AllowFloating());
    clone.SetAutoOptionMenu(bar.AutoOptionMenu());
    clone.SetToolBarCaption(bar.ToolBarCaption());
    clone.SetCaptionFont(bar.CaptionFont());
    clone.SetCaptionHeight(bar.CaptionHeight());
    clone.SetCaptionPosition(bar.CaptionPosition());
    clone.SetCaptionAlignment(bar.CaptionAlignment());
    clone.SetShowRightHandle(bar.ShowRightHandle());
    clone.SetShowClose(bar.ShowClose());
    clone.SetShowOptionIndicator(bar.ShowOptionIndicator());
    clone.SetEnabled(bar.Enabled());
    clone.SetImages(bar.Images());
    clone.SetDisabledImages(bar.DisabledImages());
    // The menu stays the group's own: its menu buttons already move over with the controls.
    clone.ShowHint = bar.ShowHint;
    clone.Font()->Assign(*bar.Font());
    clone.SetOptionMenu(bar.OptionMenu());
    TDizGPPicture* picture = nullptr;
    TDizGPPicture* disabled = nullptr;
    // The pager's pictures are used if the group takes its option pictures from the parent and has
    // a pager; otherwise both stay null and the group's own are copied below.
    if (TZuzAdirAdoPager* pager = bar.ParentOptionPicture() ? bar.GetPager() : nullptr) {
        picture = &pager->OptionPicture();
        disabled = &pager->OptionDisabledPicture();
    }
    clone.OptionPicture().Assign(picture ? picture : &bar.OptionPicture());
    clone.OptionDisabledPicture().Assign(disabled ? disabled : &bar.OptionDisabledPicture());
    // The clone sits in the compact window and not on a page, so it has to use the pictures just
    // copied instead of looking for a parent's.
    clone.SetParentOptionPicture(false);
    clone.OnOptionClick = bar.OnOptionClick;
    ToolBarKeyTips(clone).SetOptionShortCutHint(ToolBarKeyTips(bar).OptionShortCutHint());
}

void TToolBarCompactMode::SyncSelfClone(bool Move)
{
    TDizCustomToolBar* clone = FState.FSelfClone;
    if (!clone)
        return;
    PrepareClone();
    if (!Move)
        return;
    TToolBarCompactMode& cloneMode = Of(*clone);
    // Taken before anything moves, since the order in which children are handed over need not be
    // the order of the control list.
    const std::vector<plat::TControl*> order = ListCopy(FSite.ControlList());
    // The clone takes the group's size as it is; its own limits come back with its first sizing.
    clone->SetConstraints(0, 0, 0, 0);
    clone->SetBounds(clone->Left(), clone->Top(), FBar.Width(), FBar.Height());
    clone->SetShowCaption(FBar.ShowCaption());
    // The caption is now shown by the clone alone. Expand reads the group's setting back from the
    // clone, so the clone's value is where it is kept meanwhile.
    FBar.SetShowCaption(false);
    // The children are gathered first because a change of parent alters the very collection being
    // indexed. The compact window is left out, as it contains the clone and cannot move into it.
    std::vector<plat::TControl*> children;
    for (int i = 0; i < FBar.ControlCount(); ++i)
        if (!dynamic_cast<TCompactWindow*>(FBar.Controls(i)))
            children.push_back(FBar.Controls(i));
    for (plat::TControl* child : children)
        MoveControl(child, *clone);
    TDbgList<plat::TControl>& list = cloneMode.FSite.ControlList();
    TakeOrder(list, order);
    // The marks go by position in the control list, so they are taken after the order is restored.
    // ShowCompactWindow compares against them to find controls shown or hidden since.
    std::vector<bool>& visible = cloneMode.FState.FCtrlVisList;
    visible.clear();
    for (int i = 0; i < list.Count(); ++i)
        visible.push_back(list[i]->Visible());
}

void TToolBarCompactMode::Expand()
{
    TToolBarCompactState& c = FState;
    if (c.FCompactWindow && c.FCompactWindow->Visible())
        c.FCompactWindow->Hide();
    c.FCompactChanging = true;
    TDizCustomToolBar* clone = c.FSelfClone;
    // Copied while the controls are still in the clone, whose list holds the current order.
    const std::vector<plat::TControl*> order
        = clone ? ListCopy(Of(*clone).FSite.ControlList()) : std::vector<plat::TControl*> {};
    // Has to come while FCompact is set and the clone still holds the controls; later
    // GetExpandedWidth would return the narrow collapsed width.
    FBar.SetWidth(GetExpandedWidth());
    if (clone)
        FBar.SetShowCaption(clone->ShowCaption());
    FBar.SetAutoPositionControls(false);
    FBar.SetAutoSize(false);
    FBar.SetAutoArrangeButtons(false);
    // The button goes before the controls return, and the window is told to forget it, so no
    // pointer to it is left in either place.
    plat::Free(c.FCompactBtn);
    c.FCompactBtn = nullptr;
    if (c.FCompactWindow)
        c.FCompactWindow->SetDropDownButton(nullptr);
    // Taking the first child until none is left works because each move removes it from the clone;
    // a rising index would skip every second control.
    while (clone && clone->ControlCount() > 0)
        MoveControl(clone->Controls(0), FBar);
    TakeOrder(FSite.ControlList(), order);
    // The window is freed after the controls have left, because the clone inside it would
    // otherwise still be their parent.
    if (c.FCompactWindow) {
        if (clone)
            clone->SetToolBarStyler(nullptr);
        plat::Free(c.FCompactWindow); // the clone goes with it
        c.FCompactWindow = nullptr;
        c.FSelfClone = nullptr;
    }
    c.FCompact = false;
    c.FCompactSmallest = false;
    // The automatic settings come back once the controls, their order and the width are in place,
    // so that layout starts from the finished group.
    FBar.SetAutoPositionControls(c.FOldAutoPosition);
    FBar.SetAutoSize(c.FOldAutoSize);
    FBar.SetAutoArrangeButtons(c.FOldAutoArrangeButtons);
    c.FCompactChanging = false;
}

// Brings the clone to the size and arrangement it should show, places the window under the group
// and opens it. It does nothing unless the group is collapsed and has both window and clone.
void TToolBarCompactMode::ShowCompactWindow(plat::TObject* Sender)
{
    TToolBarCompactState& c = FState;
    TCompactWindow* window = c.FCompactWindow;
    TDizCustomToolBar* clone = c.FSelfClone;
    if (!c.FCompact || !window || !clone)
        return;
    TToolBarCompactMode& cloneMode = Of(*clone);
    IToolBarCompactSite& cloneSite = cloneMode.FSite;
    window->Scaled = false;
    window->SetPixelsPerInch(ToolBarUnit().ScreenPixelsPerInch);
    const bool onPage = FBar.Host().Policy().LetsGroupsCollapse;
    const bool autoLayout = c.FOldAutoPosition && c.FOldAutoSize && onPage;
    if (c.FCompactSmallest && autoLayout) {
        // The page measured the clone at its smallest; the window shows it at its largest.
        cloneSite.RefillSequenceList();
        cloneMode.SetAutoLayout(c.FOldAutoPosition, c.FOldAutoSize);
        clone->SizeSteps().GrowAllButtons();
        c.FCompactSmallest = false;
    }
    if (c.FOldAutoPosition && onPage) {
        TDbgList<plat::TControl>& list = cloneSite.ControlList();
        std::vector<bool>& marks = cloneMode.FState.FCtrlVisList;
        // With marks true, true, false and the second control hidden since, the comparison stops
        // at index 1; the marks are then rebuilt and the clone is arranged anew.
        bool same = static_cast<int>(marks.size()) == list.Count();
        for (int i = 0; same && i < list.Count(); ++i)
            same = list[i]->Visible() == marks[static_cast<size_t>(i)];
        if (!same) {
            marks.clear();
            for (int i = 0; i < list.Count(); ++i)
                marks.push_back(list[i]->Visible());
            const TToolBarLayoutFlags old = cloneSite.LayoutFlags();
            cloneMode.SetAutoLayout(true, old.AutoSize);
            cloneSite.ArrangeControls(c.FOldAutoSize);
            // Automatic positioning was on just for the arranging and returns to its old value.
            // AutoSize is read afresh, so a change made to it while arranging is kept.
            cloneMode.SetAutoLayout(old.AutoPositionControls, cloneSite.LayoutFlags().AutoSize);
        }
    }
    // From the screen place the group was put at: on the floating ribbon it may have just shown.
    plat::TPoint P = plat::TPopupForm::ScreenPoint(&FBar, { 0, FBar.Height() + 1 });
    plat::TRect area = plat::MonitorFromPoint(P).WorkareaRect;
    if (area.IsEmpty())
        area = plat::Screen().WorkAreaRect();
    if (plat::TControl* form = plat::GetParentForm(&FBar); form && form != &FBar)
        window->Font().Assign(form->Font());
    window->SetDropDownButton(dynamic_cast<TDizGlowButton*>(Sender));
    {
        // The reverse of the step above: AutoSize is on for this one measurement, and the
        // positioning flag is read afresh afterwards.
        const TToolBarLayoutFlags old = cloneSite.LayoutFlags();
        cloneMode.SetAutoLayout(old.AutoPositionControls, true);
        cloneSite.UpdateToolBarSize();
        cloneMode.SetAutoLayout(cloneSite.LayoutFlags().AutoPositionControls, old.AutoSize);
    }
    window->SetWindowSize();
    // Needs the final window width, hence after SetWindowSize. With the work area ending at 1920,
    // a window 300 wide at 1700 would reach 2000 and is moved to 1620. A start already past the
    // right edge is left alone.
    if (P.X < area.Right && P.X + window->Width() > area.Right)
        P.X = area.Right - window->Width();
    // A group on the floating ribbon keeps it open while this window shows: the activation moves
    // here, which would otherwise hide it.
    if (auto* page = dynamic_cast<TDizPage*>(FBar.Parent()))
        window->HoldOpen(dynamic_cast<TMinimizedRibbonWindow*>(page->Parent()));
    if (c.FOnCompactShow) {
        // The handler may destroy the toolbar or expand the group. The token is therefore tested
        // first, before the state is touched again, and the window after it. The handler runs from
        // a copy, so replacing the event meanwhile does not disturb the call.
        const plat::TAliveToken alive = FBar.AliveToken();
        const plat::TNotifyEvent handler = c.FOnCompactShow;
        handler(&FBar);
        if (!alive || !c.FCompactWindow)
            return;
    }
    window->UpdateRegion();
    // A press on its compact button closes it again.
    window->SetOpener(dynamic_cast<plat::TControl*>(Sender));
    window->ShowPopup(P.X, P.Y);
}

void TToolBarCompactMode::HideCompactWindow()
{
    const TToolBarCompactState& c = FState;
    if (c.FCompactWindow && c.FCompact && c.FCompactWindow->Visible())
        c.FCompactWindow->Hide();
}

void TToolBarCompactMode::PostCompactWinHide()
{
    // The toolbar may be gone by the time the queued call runs, so the token travels with the
    // pointer and is tested before the pointer is used.
    plat::TThread::Queue([bar = &FBar, alive = FBar.AliveToken()] {
        if (alive)
            bar->Perform(RibbonMessages().TBCompactWinHide, 0, 0);
    });
}

void TToolBarCompactMode::CompactWinHide()
{
    // The form with a menu bar lays out again (where a window system would be nudged by a
    // one-pixel height change and back).
    if (auto* form = dynamic_cast<plat::TForm*>(TopLevelControl(&FBar)); form && form->Menu())
        form->Realign();
}

void TToolBarCompactMode::ToolBarGoing()
{
    // The compact window goes with its clone; the group's controls there stay alive, unlinked.
    plat::Free(FState.FCompactWindow);
    // Cleared so that later calls to show, hide or expand find no window and no clone.
    FState.FCompactWindow = nullptr;
    FState.FSelfClone = nullptr;
}

void TToolBarCompactMode::NotifyCompactDropped()
{
    if (FBar.ComponentState().csDesigning || !FBar.Parent())
        return;
    // The call may come on the group or on its clone. Inside a compact window the clone's link
    // leads back to the group, whose page and compact button are the ones needed.
    const TDizCustomToolBar* group = &FBar;
    if (dynamic_cast<TCompactWindow*>(FBar.Parent()) && FState.FSelfClone)
        group = FState.FSelfClone;
    // A page on the minimized ribbon window reaches its pager through it.
    auto* page = dynamic_cast<TDizPage*>(group->Parent());
    auto* pager = page ? dynamic_cast<TZuzAdirAdoPager*>(page->Parent()) : nullptr;
    if (auto* window = page && !pager ? dynamic_cast<TMinimizedRibbonWindow*>(page->Parent()) : nullptr)
        pager = window->ZuzAdirAdoPager;
    if (pager)
        pager->FocusButtonUnderCursor(Of(*group).FState.FCompactBtn);
}

void TToolBarCompactMode::UpdateControlsVisibility()
{
    const TToolBarCompactState& c = FState;
    TDizCustomToolBar* clone = c.FSelfClone;
    auto* page = dynamic_cast<TDizPage*>(FBar.Parent());
    const auto state = FBar.ComponentState();
    // Goes on just for a settled, collapsed group whose clone stands at its measured smallest
    // size, with automatic position and size remembered. Loading, designing or a collapse or
    // expansion under way on either toolbar ends it here.
    if (FSite.LayoutFlags().InternalPositioning || !c.FCompact || !clone || state.csLoading
        || state.csDesigning || !c.FOldAutoPosition || !c.FOldAutoSize || !page || c.FCompactChanging
        || Of(*clone).FState.FCompactChanging || !c.FCompactSmallest)
        return;
    TToolBarCompactMode& cloneMode = Of(*clone);
    cloneMode.FSite.RefillSequenceList();
    cloneMode.SetAutoLayout(c.FOldAutoPosition, c.FOldAutoSize);
    // The visibility marks are not renewed here, so ShowCompactWindow still notices the change and
    // arranges the clone.
    page->ArrangeToolBars();
}

bool TToolBarCompactMode::IsAnyControlDroppedDown() const
{
    for (int i = 0; i < FBar.GetToolBarControlCount(); ++i)
        if (HoldsDroppedDownGlow(FBar.GetToolBarControls(i)))
            return true;
    return false;
}

void TToolBarCompactMode::CompactPictureChanged()
{
    TToolBarCompactState& c = FState;
    // While the group is expanded there is no button to update; MakeCompactButton copies the
    // picture at the next collapse.
    if (c.FCompact && c.FCompactBtn)
        c.FCompactBtn->Picture()->Assign(c.FICompactPicture.get());
    FBar.Invalidate();
}

void TToolBarCompactMode::SetCompactCaption(const std::string& Value)
{
    TToolBarCompactState& c = FState;
    if (Value == c.FCompactCaption)
        return;
    // Stored even without a button, since the next collapse reads it. The group's width is not set
    // here; GetCompactWidth takes the new caption into account when next asked.
    c.FCompactCaption = Value;
    if (c.FCompactBtn && c.FCompactBtn->Caption() != Value)
        c.FCompactBtn->SetCaption(Value);
}

void TToolBarCompactMode::SetWideCompactCaption(const std::string& Value)
{
    TToolBarCompactState& c = FState;
    c.FWideCompactCaption = Value;
    if (c.FCompactBtn)
        c.FCompactBtn->SetWideCaption(Value);
}

void TToolBarCompactMode::SetCompactImageIndex(int Value)
{
    TToolBarCompactState& c = FState;
    if (Value == c.FCompactImageIndex)
        return;
    c.FCompactImageIndex = Value;
    const auto state = FBar.ComponentState();
    TDizGlowButton* button = c.FCompactBtn;
    if (!c.FCompact || !button || !FBar.Host().Policy().LetsGroupsCollapse || state.csLoading
        || state.csDesigning)
        return;
    // With a picture of its own the button ignores a new index of 0 or more, which is just stored.
    // A negative index reaches the button in either case, so -1 removes the list image.
    if (!c.FICompactPicture->Empty() || !FBar.Images() || Value < 0) {
        if (Value < 0)
            button->SetImageIndex(Value);
    } else {
        button->SetImages(FBar.Images());
        button->SetImageIndex(Value);
    }
    FBar.Invalidate();
}

void TToolBarCompactMode::SetCompactShortCutHint(const std::string& Value)
{
    FState.FCompactShortCutHint = Value;
    if (TDizGlowButton* button = FState.FCompactBtn)
        button->ShortCutHint = Value;
}

void TToolBarCompactMode::SetOnCompactCloseQuery(const plat::TCloseQueryEvent& Value)
{
    TToolBarCompactState& c = FState;
    c.FOnCompactCloseQuery = Value;
    // An expanded group has just the stored handler, which MakeCompactWindow gives to the next
    // window.
    if (c.FCompact && c.FCompactWindow)
        c.FCompactWindow->OnCloseQuery = Value;
}
