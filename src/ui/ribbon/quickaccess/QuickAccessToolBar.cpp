// The quick access toolbar's lifecycle, lists, setters, child hooks, styles, tones, key tips
// and application button.
#include "ui/ribbon/quickaccess/QuickAccessToolBar.h"

#include "ui/ribbon/dropdown/ControlSelectorPanel.h"
#include "ui/ribbon/pager/PagerFormSidePart.h"
#include "ui/ribbon/pager/RibbonPager.h"
#include "ui/ribbon/quickaccess/VistaButton.h"
#include "ui/ribbon/toolbar/GlowMenuButton.h"
#include "ui/ribbon/toolbar/ToolBarButton.h"
#include "ui/ribbon/unit/RibbonUnit.h"

#include "ui/controls/DBDizGlowButton.h"
#include "ui/foundation/DizStyleIF.h"
#include "ui/foundation/GPColor.h"
#include "ui/menus_styles/ToolBarStyler.h"
#include "ui/support/ToolBarMetrics.h"

#include "platform/canvas/ImageList.h"
#include "platform/classes/ScopedRestore.h"
#include "platform/classes/Thread.h"
#include "platform/forms/Application.h"
#include "platform/forms/ControlWalks.h"
#include "platform/forms/Form.h"
#include "platform/forms/Icon.h"
#include "platform/forms/Menus.h"
#include "platform/forms/SystemMenu.h"

#include <cmath>
#include <stdexcept>

using namespace plat;

namespace {

int ScaledRound(int Value)
{
    // In the default rounding mode a half goes to the even number: 16 at 1.25 gives 20, and 3 at
    // 1.5 gives 4, not 5.
    return static_cast<int>(std::nearbyint(Value * static_cast<double>(RibbonDPIScale())));
}

bool IsStyledGlow(const TControl* C)
{
    // Callers cast to TDizCustomGlowButton after a true answer, so a class added here must derive
    // from it. Null gives false.
    return dynamic_cast<const TDizGlowButton*>(C) || dynamic_cast<const TDizGlowMenuButton*>(C)
        || dynamic_cast<const TDBDizGlowButton*>(C);
}

bool SameTextCI(const std::string& A, const std::string& B)
{
    if (A.size() != B.size())
        return false;
    // The cast to unsigned char is required, as std::tolower is undefined for negative values
    // other than EOF. The comparison goes byte by byte, so it folds case only as far as the C
    // locale knows single bytes.
    for (size_t i = 0; i < A.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(A[i])) != std::tolower(static_cast<unsigned char>(B[i])))
            return false;
    return true;
}

bool StartsWithCI(const std::string& S, const std::string& Prefix)
{
    // The length test comes first, so a prefix longer than the text is simply no match. An empty
    // prefix matches any text.
    return S.size() >= Prefix.size() && SameTextCI(S.substr(0, Prefix.size()), Prefix);
}

} // namespace

TDizCustomQuickAccessToolBar::TDizCustomQuickAccessToolBar(TComponent* AOwner)
    : TCustomControl(AOwner)
{
    // Glass needs a composited desktop, which this platform never reports: the toolbar paints
    // its opaque looks and never makes the reference glow button.
    FIsAeroVista = ToolBarUnit().AeroFramesAllowed && IsComCtl6OrNewer() && IsVistaOrNewer()
        && IsActiveStyleEnabled() && IsCompositionEnabled() && !Designing();
    // The pager's own painting shows beneath the toolbar in every look (the capsule is drawn over
    // it); the looks that cover the toolbar fill it themselves.
    SetControlStyle((ControlStyle() & ~TControlStyle(csOpaque)) | csAcceptsControls | csParentBackground);
    // The pager reads its strip's height from the toolbar, so it starts with a bar's height.
    SetBounds(0, 0, GetMinWidth(), 22);
    int major = 0, minor = 0;
    GetRtlOSVersion(major, minor);
    // Windows 7 reports version 6.1, so 6.1 and later pass, as does any higher major version.
    FIsWin7 = major > 6 || (major == 6 && minor >= 1);
    FAppIconAlphaBlended = !FIsWin7;
    // The clock is held as a callable member, so the time AppButtonClick measures with can be
    // replaced.
    TickCount = [] { return plat::GetTickCount(); };
}

TDizCustomQuickAccessToolBar::~TDizCustomQuickAccessToolBar()
{
    MarkDestroying();
    // Our forms leave a freed control's children alive without a parent: the controls the
    // toolbar still holds must not name it afterwards.
    auto unlink = [](TControl* C) {
        if (auto* t = dynamic_cast<TDizCustomToolBarControl*>(C))
            t->LinkQuickAccessToolBar(nullptr, nullptr);
    };
    // A parked control is both a child and on the hidden list, so it can be visited twice; the
    // second call passes the same nulls. Controls in the overflow panel are not the toolbar's
    // children and need the other two loops.
    for (int i = 0; i < ControlCount(); ++i)
        unlink(Controls(i));
    for (int i = 0; i < FHiddenCtrlList.Count(); ++i)
        unlink(FHiddenCtrlList[i]);
    // The panel's list may still name controls that went back to the bar; its children are whole.
    if (FOverflowWindowPanel)
        for (int i = 0; i < FOverflowWindowPanel->ControlCount(); ++i)
            unlink(FOverflowWindowPanel->Controls(i));
}

TZuzAdirAdoPager* TDizCustomQuickAccessToolBar::Pager() const
{
    // The pager is looked up from the parent on every call instead of being stored, so it cannot
    // go stale when the parent changes. The result is null while the toolbar has no parent.
    return dynamic_cast<TZuzAdirAdoPager*>(Parent());
}

TCustomZuzAdirAdoStyler* TDizCustomQuickAccessToolBar::GetToolBarStyler() const
{
    TZuzAdirAdoPager* pager = Pager();
    return pager ? pager->CurrentToolBarStyler() : nullptr;
}

bool TDizCustomQuickAccessToolBar::IsSpecialControl(const TControl* Control) const
{
    // The test for null must come first: a button that has not been made yet is a null member, and
    // a null control would compare equal to it.
    return Control
        && (Control == FCustomizeButton || Control == FScrollButton || Control == FApp
            || Control == FOverflowWindow || Control == FOverflowWindowPanel);
}

void TDizCustomQuickAccessToolBar::SetParent(TControl* AParent)
{
    // A wrong parent is refused before anything is changed, so the toolbar keeps its old one when
    // this throws. A null parent is allowed, for taking the toolbar out.
    if (AParent && !dynamic_cast<TZuzAdirAdoPager*>(AParent))
        throw std::runtime_error("Invalid Parent");
    // The glass frame belongs to a ribbon form; anywhere else the toolbar paints opaque.
    if (FIsAeroVista && !Designing() && Parent())
        SetIsAeroVista(false);
    TCustomControl::SetParent(AParent);
}

void TDizCustomQuickAccessToolBar::SetIsAeroVista(bool Value)
{
    if ((Value && Designing()) || Value == FIsAeroVista)
        return;
    FIsAeroVista = Value;
    Invalidate();
}

void TDizCustomQuickAccessToolBar::Relayout()
{
    // The order counts. The lists settle which controls are hidden, the size is worked out from
    // them, the placing uses the new width for the buttons at the right end, and the overflow test
    // reads the positions that the placing has set. ArrangeControls gets false because the size is
    // already done.
    BuildControlList();
    UpdateSize();
    ArrangeControls(false);
    UpdateOverflow();
}

void TDizCustomQuickAccessToolBar::Loaded()
{
    // The base class goes first, since ArrangeControls and UpdateOverflow do nothing while
    // loading. Controls read in before this point get their first full layout here.
    TCustomControl::Loaded();
    UpdateAppButton();
    Relayout();
    UpdateControlStyles();
}

void TDizCustomQuickAccessToolBar::Update()
{
    UpdateAppButton();
    Relayout();
    UpdateControlStyles();
}

void TDizCustomQuickAccessToolBar::AlignControls(TControl* AControl, TRect& Rect)
{
    TCustomControl::AlignControls(AControl, Rect);
    // The toolbar's own moves of its children also end up here, and the flag keeps them from
    // starting another layout inside the one that made them.
    if (!FInternalUpdatingControlPos)
        Relayout();
}

void TDizCustomQuickAccessToolBar::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    // The caller's bounds are taken first and then corrected by UpdateSize. With the caption
    // visible, a width of 500 set from outside shrinks to 180 if the controls need no more. That
    // correction bypasses this method, so it does not recurse.
    TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    UpdateSize();
    UpdateOverflow();
}

void TDizCustomQuickAccessToolBar::SetFullSize(bool Value)
{
    if (FFullSize == Value)
        return;
    FFullSize = Value;
    Relayout();
    // The overflow test at the end of Relayout may have changed the lists, so what remains in the
    // row and the button beside it are placed once more.
    ArrangeControls(false);
    // The application button changes its parent between the toolbar and the pager with this
    // setting.
    UpdateAppButton();
}

void TDizCustomQuickAccessToolBar::BeginUpdate()
{
    // An invisible toolbar does not count updates, and EndUpdate ignores it in the same way. While
    // the count is above zero, ArrangeControls and UpdateOverflow do nothing.
    if (Visible())
        ++FUpdateCount;
}

void TDizCustomQuickAccessToolBar::EndUpdate()
{
    if (!Visible() || FUpdateCount <= 0)
        return;
    // Updates nest: after two BeginUpdate calls the first EndUpdate takes the count from 2 to 1
    // and stops here, and the second repaints and lays out once for everything.
    if (--FUpdateCount > 0)
        return;
    Invalidate();
    Relayout();
}

void TDizCustomQuickAccessToolBar::RequestAlign()
{
    TCustomControl::RequestAlign();
    if (!Parent())
        return;
    // VisibleChanged leaves this mark, and the first alignment after the toolbar is shown uses it
    // up to repaint the visible glow buttons once.
    if (FVisibleChanged) {
        FVisibleChanged = false;
        if (FUpdateCount <= 0 && Pager() && !Designing())
            plat::ForEachChild<TDizCustomGlowButton>(*this, [](TDizCustomGlowButton& glow) {
                if (glow.Visible())
                    glow.Invalidate();
            });
    }
    // The pager's painting shows beneath the toolbar, so the pager has to be repainted as well.
    Parent()->Invalidate();
}

void TDizCustomQuickAccessToolBar::FillControlList(TDbgList<TControl>& List) const
{
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        // At design time invisible controls stay in the row so that they can still be worked on.
        // Those on the hidden list are left out even though they may still be children.
        if ((!c->Visible() && !Designing()) || IsSpecialControl(c) || dynamic_cast<TAppIconGlowButton*>(c)
            || FHiddenCtrlList.IndexOf(c) >= 0 || c == FLeavingCtrl)
            continue;
        int at = List.Count();
        // The row's order comes from the controls' Left, not from the order in which they were
        // added. A control goes in before the first one strictly further right, so equal positions
        // keep their child order: 30, 10, 10 becomes 10, 10, 30.
        for (int j = 0; j < List.Count(); ++j)
            if (List[j]->Left() > c->Left()) {
                at = j;
                break;
            }
        List.Insert(at, c);
    }
}

void TDizCustomQuickAccessToolBar::BuildControlList()
{
    // The old row is copied before it is cleared, because only a comparison with it shows which
    // controls are new.
    TDbgList<TControl> before;
    for (int i = 0; i < FCtrlList.Count(); ++i)
        before.Add(FCtrlList[i]);
    FCtrlList.Clear();
    FillControlList(FCtrlList);
    // A control that joined after the shown ones while others overflow belongs behind those.
    for (int i = FCtrlList.Count() - 1; i >= 0; --i) {
        TControl* c = FCtrlList[i];
        if (before.IndexOf(c) >= 0 || !JoinsBehindHidden(c, before))
            continue;
        FCtrlList.Delete(i);
        FHiddenCtrlList.Add(c);
        // Parking the control asks for an alignment, which would rebuild the list while this loop
        // is still walking it.
        const TScopedRestore<bool> placing(FInternalUpdatingControlPos, true);
        c->SetBounds(c->Left(), -c->Height() - 2, c->Width(), c->Height());
    }
    PurgeHiddenControls();
}

void TDizCustomQuickAccessToolBar::PurgeHiddenControls()
{
    // A hidden control must belong to the toolbar or to the overflow panel; one that has moved
    // elsewhere is dropped from the list but not freed. Going backwards keeps a deletion from
    // shifting the entries still to be checked.
    for (int i = FHiddenCtrlList.Count() - 1; i >= 0; --i) {
        const TControl* p = FHiddenCtrlList[i]->Parent();
        if (p != this && (!FOverflowWindowPanel || p != FOverflowWindowPanel))
            FHiddenCtrlList.Delete(i);
    }
}

void TDizCustomQuickAccessToolBar::AddToolBarControl(TControl* AControl)
{
    if (!AControl || AControl->Parent() == this)
        return;
    // The position past the right edge makes the control the last in the row, as the order follows
    // Left. The rest of the joining happens in ControlChange, set off by the new parent.
    if (Designing())
        AControl->SetLeft(Width());
    AControl->SetParent(this);
}

void TDizCustomQuickAccessToolBar::ControlGone(TControl* Control)
{
    FCtrlList.Remove(Control);
    FHiddenCtrlList.Remove(Control);
    // A freed control must not remain the one HintShow asks for its hint.
    if (FHintCtrl == Control)
        FHintCtrl = nullptr;
}

void TDizCustomQuickAccessToolBar::ForgetControl(TControl* Control)
{
    FHiddenCtrlList.Remove(Control);
    FCtrlList.Remove(Control);
    // Unlike ControlGone, this also takes the control out of the overflow panel, since the removal
    // may find it there.
    if (FOverflowWindowPanel)
        FOverflowWindowPanel->RemoveControl(Control);
}

void TDizCustomQuickAccessToolBar::RemoveControl(TControl* AControl)
{
    if (!AControl)
        return;
    // A control in the overflow panel has a different parent, so for that one the work is left to
    // ForgetControl. The control itself is not freed.
    if (AControl->Parent() == this)
        AControl->SetParent(nullptr);
    ForgetControl(AControl);
}

void TDizCustomQuickAccessToolBar::Clear()
{
    if (ComponentState().csDestroying)
        return;
    {
        // With the flag up ControlChange ignores the removals, so the toolbar is laid out once at
        // the end instead of once per control. The price is that the lists must be kept right by
        // hand here.
        const TScopedRestore<bool> placing(FInternalUpdatingControlPos, true);
        for (int i = ControlCount() - 1; i >= 0; --i) {
            TControl* c = Controls(i);
            if (IsSpecialControl(c))
                continue;
            // The control leaves the hidden list before it is freed, or the second loop would meet
            // it again as a dangling pointer.
            FHiddenCtrlList.Remove(c);
            Free(c);
        }
        FCtrlList.Clear();
        // What is left now are the controls that had moved to the overflow panel, which the walk
        // over the children did not reach.
        for (int i = FHiddenCtrlList.Count() - 1; i >= 0; --i) {
            TControl* c = FHiddenCtrlList[i];
            FHiddenCtrlList.Delete(i);
            if (IsSpecialControl(c))
                continue;
            try {
                Free(c);
            } catch (...) {
                // A control that fails to go away stays out of the lists all the same.
            }
        }
        FHiddenCtrlList.Clear();
    }
    if (FShowCustomizeOption) {
        // Clearing the flag first gets past the setter's early return, so the customize button is
        // put back on the toolbar even if it was in the overflow panel.
        FShowCustomizeOption = false;
        SetShowCustomizeOption(true);
    }
    Relayout();
}

void TDizCustomQuickAccessToolBar::SetImages(TCustomImageList* Value)
{
    if (FImages == Value)
        return;
    TCustomImageList* old = FImages;
    if (old)
        RemoveFreeNotification(old);
    FImages = Value;
    // The notification tells the toolbar when the list is freed, so that Notification can clear
    // the pointer; the old list's was cancelled above.
    if (Value)
        FreeNotification(Value);
    // The height follows the difference between the two lists: from 16 to 24 it grows by 8, and
    // with the list removed it shrinks by 16. A first list leaves the height as it is.
    if (old)
        SetHeight(Height() + (Value ? Value->Height() - old->Height() : -old->Height()));
    auto adjustAll = [this] {
        for (int i = 0; i < FCtrlList.Count(); ++i)
            if (auto* t = dynamic_cast<TDizCustomToolBarControl*>(FCtrlList[i]))
                t->AdjustSize();
    };
    {
        // The flag holds back the layouts that the size changes would ask for one by one; a single
        // pass follows.
        const TScopedRestore<bool> placing(FInternalUpdatingControlPos, true);
        adjustAll();
    }
    ArrangeControls(true);
    if (Value) {
        adjustAll();
        for (int i = 0; i < FCtrlList.Count(); ++i)
            if (auto* b = dynamic_cast<TDizCustomToolBarButton*>(FCtrlList[i]))
                b->GenerateShade();
    }
    Invalidate();
}

void TDizCustomQuickAccessToolBar::SetDisabledImages(TCustomImageList* Value)
{
    if (FDisabledImages == Value)
        return;
    if (FDisabledImages)
        RemoveFreeNotification(FDisabledImages);
    FDisabledImages = Value;
    if (Value)
        FreeNotification(Value);
    // The controls measure themselves again, but the toolbar's height stays, unlike in SetImages.
    for (int i = 0; i < FCtrlList.Count(); ++i)
        if (auto* t = dynamic_cast<TDizCustomToolBarControl*>(FCtrlList[i]))
            t->AdjustSize();
    Invalidate();
}

void TDizCustomQuickAccessToolBar::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomControl::Notification(AComponent, Operation);
    // During the toolbar's own destruction nothing is touched. Otherwise one component may be held
    // in more than one of these members, so each is tested on its own.
    if (ComponentState().csDestroying || Operation != TOperation::opRemove || !AComponent)
        return;
    if (AComponent == FImages) {
        FImages = nullptr;
        Invalidate();
    }
    if (AComponent == FDisabledImages) {
        FDisabledImages = nullptr;
        Invalidate();
    }
    if (AComponent == DropDownPopupMenu)
        DropDownPopupMenu = nullptr;
}

void TDizCustomQuickAccessToolBar::SetCustomizeHint(const std::string& Value)
{
    FCustomizeHint = Value;
    // The text is also kept in the field, for a button that SetShowCustomizeOption creates later.
    if (FCustomizeButton)
        FCustomizeButton->SetHint(Value);
}

void TDizCustomQuickAccessToolBar::SetAppIconAlphaBlended(bool Value)
{
    if (FAppIconAlphaBlended == Value)
        return;
    FAppIconAlphaBlended = Value;
    if (!Designing())
        UpdateAppButton();
}

void TDizCustomQuickAccessToolBar::AssignButtonAppearance(TDizVistaButton* Button) const
{
    // Without a styler the button keeps the appearance it has.
    if (TCustomZuzAdirAdoStyler* styler = GetToolBarStyler(); styler && Button)
        Button->Appearance().Assign(&styler->GlowButtonAppearance());
}

void TDizCustomQuickAccessToolBar::SetShowCustomizeOption(bool Value)
{
    if (FShowCustomizeOption == Value)
        return;
    FShowCustomizeOption = Value;
    if (Value) {
        // The button is made once and then reused. Hiding it while it is resized and perhaps moved
        // from the overflow panel keeps the steps in between from showing.
        if (FCustomizeButton) {
            FCustomizeButton->Hide();
            FCustomizeButton->SetBounds(
                FCustomizeButton->Left(), FCustomizeButton->Top(), FButtonWidth, Height());
        } else {
            FCustomizeButton = new TDizVistaButton(this);
            FCustomizeButton->SetArrowStyle(TArrowStyle::asWithLine);
            FCustomizeButton->SetScrollArrow(TScrollArrow::saBottom);
            FCustomizeButton->SetBounds(0, 0, FButtonWidth, Height());
            FCustomizeButton->OnClick = [this](TObject* Sender) { CustomizeButtonClick(Sender); };
            FCustomizeButton->SetHint(FCustomizeHint);
        }
        if (FCustomizeButton->Parent() != this) {
            // Without the flag the new parent's notice would start a layout before the button is
            // ready.
            const TScopedRestore<bool> placing(FInternalUpdatingControlPos, true);
            FCustomizeButton->SetParent(this);
        }
        AssignButtonAppearance(FCustomizeButton);
        FCustomizeButton->Show();
    } else if (FCustomizeButton) {
        FCustomizeButton->Hide();
        // A switched-off button is kept but shrunk to nothing; switching it on again restores its
        // width and height.
        FCustomizeButton->SetBounds(FCustomizeButton->Left(), FCustomizeButton->Top(), 0, 0);
    }
    // These are the steps of Relayout without the rebuild of the list, which the customize button
    // is not part of.
    UpdateSize();
    ArrangeControls(false);
    UpdateOverflow();
}

void TDizCustomQuickAccessToolBar::CustomizeButtonClick(TObject*)
{
    // The handler may free the toolbar, so no member may be touched after it until the token has
    // been checked.
    const TAliveToken alive = AliveToken();
    if (OnCustomizeClick) {
        OnCustomizeClick(this);
        if (!alive)
            return;
    }
    if (!DropDownPopupMenu || !FCustomizeButton)
        return;
    // The menu opens below the button's lower left corner, so the point is turned from toolbar
    // into screen coordinates.
    const TPoint p
        = ClientToScreen({ FCustomizeButton->Left(), FCustomizeButton->Top() + FCustomizeButton->Height() });
    FCustomizeButton->SetDown(true);
    // The chosen item's click runs before Popup returns and may free the toolbar.
    DropDownPopupMenu->Popup(p.X, p.Y);
    if (!alive || !FCustomizeButton)
        return;
    // Popup has returned, so the menu is closed. The button comes up again and forgets that the
    // mouse was over it, as the pointer may have left while the menu was open.
    FCustomizeButton->SetDown(false);
    FCustomizeButton->ResetMouseEnter();
    if (FCustomizeButton->Enabled())
        FCustomizeButton->Invalidate();
}

void TDizCustomQuickAccessToolBar::ControlClicked(TObject*)
{
    HideOverflowWindow();
}

void TDizCustomQuickAccessToolBar::ControlChange(TControl* Control, bool Inserting)
{
    // The flag marks moves the toolbar makes itself, such as sending a control to the overflow
    // panel. Those must not count as joining or leaving, or the control would lose its link and
    // its place on the hidden list.
    if (!Control || FInternalUpdatingControlPos || Control == FOverflowWindow
        || Control == FOverflowWindowPanel)
        return;
    if (auto* t = dynamic_cast<TDizCustomToolBarControl*>(Control)) {
        // A control that leaves gets null for both links, so it does not point at a toolbar it no
        // longer belongs to.
        auto* bar = Inserting ? static_cast<TDizQuickAccessToolBar*>(this) : nullptr;
        t->LinkQuickAccessToolBar(bar, bar);
        if (Inserting) {
            if (auto* b = dynamic_cast<TDizCustomToolBarButton*>(Control))
                b->SetOffSet(1);
            // Sizes are not adjusted while loading, as the control's properties may not all have
            // been read yet.
            if (!Loading())
                t->AdjustSize();
        }
    }
    auto* glow = dynamic_cast<TDizCustomGlowButton*>(Control);
    // A button under destruction is given no look and no handlers.
    if (Inserting && glow && !glow->ComponentState().csDestroying) {
        if (!Loading() && IsStyledGlow(glow))
            if (TCustomZuzAdirAdoStyler* styler = GetToolBarStyler())
                glow->Appearance().Assign(&styler->GlowButtonAppearance());
        if (!Designing()) {
            // These handlers are not taken off when the button leaves, so it can outlive the
            // toolbar with them in place; hence the token. A click on a button in the overflow
            // window closes that window through here.
            auto hide = [this, alive = AliveToken()](TObject* Sender) {
                if (alive)
                    ControlClicked(Sender);
            };
            glow->OnInternalClick = hide;
            glow->OnInternalDropDown = hide;
            glow->InternalIsOnGlassQAT = FIsAeroVista;
            glow->InternalIsOnQAT = true;
        }
    } else if (!Inserting && glow && !glow->ComponentState().csDestroying) {
        glow->InternalIsOnQAT = false;
    }
    if (Inserting) {
        Relayout();
        return;
    }
    // The notice comes before the control leaves: the lists are rebuilt without it.
    ControlGone(Control);
    // The leaving control is still listed as a child, so FillControlList and GetFullWidth tell it
    // by this pointer. The old value comes back at the end of the scope, even if the layout
    // throws.
    const TScopedRestore<TControl*> leaving(FLeavingCtrl, Control);
    Relayout();
}

bool TDizCustomQuickAccessToolBar::JoinsBehindHidden(TControl* Control, const TDbgList<TControl>& Shown) const
{
    // Taken as the first past the limit it would go before the hidden ones, out of display order.
    if (FHiddenCtrlList.Count() == 0 || Shown.Count() == 0 || FHiddenCtrlList.IndexOf(Control) >= 0)
        return false;
    // The newcomer must lie strictly to the right of each shown control. With shown ones at 10 and
    // 40, one at 70 joins the hidden list, while one at 25 or at 40 stays in the row and is left
    // to the overflow test.
    for (int i = 0; i < Shown.Count(); ++i)
        if (Shown[i]->Left() >= Control->Left())
            return false;
    return true;
}

void TDizCustomQuickAccessToolBar::VisibleChanged()
{
    if (Visible()) {
        FVisibleChanged = true;
        // With no other update open, the count goes to 1 and back to 0, and EndUpdate repaints and
        // lays out. Inside an outer update the pair changes nothing, and the work waits for that
        // one to end.
        BeginUpdate();
        EndUpdate();
    }
    // The pager grows or shrinks by the strip below the ribbon.
    if (TZuzAdirAdoPager* pager = Pager())
        pager->FormSide().QATVisibleChanged();
}

void TDizCustomQuickAccessToolBar::WndProc(TMessage& Message)
{
    // A handler run by the base class may free the toolbar, so the message is not looked at
    // further until the guard confirms that the object still exists.
    TAliveGuard alive(this);
    TCustomControl::WndProc(Message);
    if (!alive.Alive())
        return;
    switch (Message.Msg) {
    case CM_CONTROLCHANGE:
        // The message carries the control in WParam, and LParam is nonzero when it joins and zero
        // when it leaves.
        ControlChange(reinterpret_cast<TControl*>(Message.WParam), Message.LParam != 0);
        break;
    case CM_VISIBLECHANGED:
        VisibleChanged();
        break;
    case CM_HINTSHOW:
        // LParam is read as a pointer to the hint's data, so it must not be null.
        if (Message.WParam == 0 && Message.LParam)
            HintShow(*reinterpret_cast<THintInfo*>(Message.LParam));
        break;
    default:
        break;
    }
}

namespace {

bool DisabledHintEnabled(const TDizCustomQuickAccessToolBar& Bar)
{
    TZuzAdirAdoPager* pager = Bar.Pager();
    return pager && pager->ShowDisabledControlsHint() && !Bar.ComponentState().csDesigning;
}

TControl* ChildAt(TControl* Parent, TPoint P)
{
    // The search starts with the last child, so of two that overlap the later one is found. The
    // right and bottom edges are outside: a control at 10 with a width of 20 covers 10 to 29.
    for (int i = Parent->ControlCount() - 1; i >= 0; --i) {
        TControl* c = Parent->Controls(i);
        if (!c->Visible() || P.X < c->Left() || P.X >= c->Left() + c->Width() || P.Y < c->Top()
            || P.Y >= c->Top() + c->Height())
            continue;
        // The point is converted into the child's own coordinates, and the innermost control wins.
        // Disabled controls are found too, which the hint for them depends on.
        if (TControl* inner = ChildAt(c, { P.X - c->Left(), P.Y - c->Top() }))
            return inner;
        return c;
    }
    return nullptr;
}

} // namespace

void TDizCustomQuickAccessToolBar::MouseMove(TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    if (!DisabledHintEnabled(*this))
        return;
    TControl* c = ChildAt(this, { X, Y });
    // Moving within one control changes nothing. On a change the current hint is cancelled, as it
    // belongs to the control the mouse has left. Over an empty part of the toolbar FHintCtrl
    // becomes null.
    if (c != FHintCtrl) {
        FHintCtrl = c;
        if (Application)
            Application->CancelHint();
    }
}

void TDizCustomQuickAccessToolBar::HintShow(THintInfo& Info)
{
    if (!DisabledHintEnabled(*this) || !FHintCtrl)
        return;
    // The text is replaced only when there is none or when it is the toolbar's own, so a more
    // specific hint is kept. An enabled control is passed over, since this path exists for
    // disabled ones.
    if ((Info.HintStr.empty() || Info.HintStr == Hint()) && !FHintCtrl->Enabled() && FHintCtrl->ShowHint) {
        Info.HintStr = FHintCtrl->Hint();
        Info.HintControl = FHintCtrl;
    }
}

void TDizCustomQuickAccessToolBar::UpdateControlStyles()
{
    TCustomZuzAdirAdoStyler* styler = GetToolBarStyler();
    if (!styler)
        return;
    auto* styleSource = dynamic_cast<IKelStyle*>(styler);
    // With a custom style the controls keep the component style they have; the glow buttons still
    // take over the styler's appearance.
    const bool styled = styleSource && styler->KelStyle() != TKelStyle::tsCustom;
    auto setStyle = [&](TControl* C) {
        if (auto* s = dynamic_cast<IKelStyle*>(C); s && styled)
            s->SetComponentStyle(styler->KelStyle());
    };
    // The tones square a glow button's corners (SetColorTones): the styler's look rounds them again.
    const auto styleGlow = [&](TControl* C) {
        auto* glow = static_cast<TDizCustomGlowButton*>(C);
        glow->Appearance().Assign(&styler->GlowButtonAppearance());
        glow->SetRounded(true);
    };
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        if (IsStyledGlow(c))
            styleGlow(c);
        else if (!IsSpecialControl(c))
            setStyle(c);
    }
    // Controls in the overflow panel are reached only through this list, as they are not children
    // of the toolbar. A parked one was already styled above, and doing it again gives the same
    // result.
    for (int i = 0; i < FHiddenCtrlList.Count(); ++i) {
        TControl* c = FHiddenCtrlList[i];
        if (IsStyledGlow(c))
            styleGlow(c);
        setStyle(c);
    }
    AssignButtonAppearance(FCustomizeButton);
}

void TDizCustomQuickAccessToolBar::StylerChanged(int Code)
{
    // Code 0 both repaints and restyles. Codes 10 to 12 only repaint, and 2 and 7 only restyle.
    if (Code == 0 || Code == 10 || Code == 11 || Code == 12)
        Invalidate();
    if (Code == 0 || Code == 2 || Code == 7)
        UpdateControlStyles();
}

void TDizCustomQuickAccessToolBar::ApplyColorTones(const TColorTones& Tones)
{
    TZuzAdirAdoPager* pager = Pager();
    // Cleared tones, or a pager not in tones mode, leave the styler's colors in place.
    if (IsColorTonesCleared(Tones) || !pager || !pager->ColorTonesMode())
        return;
    for (int i = 0; i < ControlCount(); ++i)
        if (IsStyledGlow(Controls(i)))
            static_cast<TDizCustomGlowButton*>(Controls(i))->SetColorTones(Tones);
    // The hidden list is walked as well, so that buttons in the overflow panel match those in the
    // row.
    for (int i = 0; i < FHiddenCtrlList.Count(); ++i)
        if (IsStyledGlow(FHiddenCtrlList[i]))
            static_cast<TDizCustomGlowButton*>(FHiddenCtrlList[i])->SetColorTones(Tones);
    // The visibility test also proves that FScrollButton exists before its appearance is used
    // below.
    if (FHiddenCtrlList.Count() == 0 || !IsOverflowButtonVisible())
        return;
    TGlowButtonAppearance& a = FScrollButton->Appearance();
    a.SetColor(Tones.Background.BrushColor);
    a.SetColorMirror(Tones.Background.BrushColor);
    a.SetBorderColor(Tones.Background.BorderColor);
    a.SetColorHot(Tones.Hover.BrushColor);
    a.SetColorMirrorHot(Tones.Hover.BrushColor);
    a.SetBorderColorHot(Tones.Hover.BorderColor);
    a.SetTextColorHot(Tones.Hover.TextColor);
    a.SetColorDown(Tones.Selected.BrushColor);
    a.SetColorMirrorDown(Tones.Selected.BrushColor);
    a.SetBorderColorDown(Tones.Selected.BorderColor);
    a.SetTextColorDown(Tones.Selected.TextColor);
    // The tones give one color per state, so the second colors are set to clNone; otherwise those
    // from the styler's look would remain beside the new ones.
    for (auto set : { &TGlowButtonAppearance::SetColorTo, &TGlowButtonAppearance::SetColorMirrorTo,
             &TGlowButtonAppearance::SetColorHotTo, &TGlowButtonAppearance::SetColorMirrorHotTo,
             &TGlowButtonAppearance::SetColorDownTo, &TGlowButtonAppearance::SetColorMirrorDownTo })
        (a.*set)(clNone);
}

void TDizCustomQuickAccessToolBar::ShowShortCutHints()
{
    for (int i = 0; i < FCtrlList.Count(); ++i) {
        auto* glow = dynamic_cast<TDizCustomGlowButton*>(FCtrlList[i]);
        // Only buttons that can be used in the row get a key tip; the parked ones are on the other
        // list and get none.
        if (glow && glow->Enabled() && glow->Visible() && glow->Parent() == this)
            glow->ShowShortCutHint();
    }
}

void TDizCustomQuickAccessToolBar::HideShortCutHints()
{
    for (int i = 0; i < FCtrlList.Count(); ++i)
        if (auto* glow = dynamic_cast<TDizCustomGlowButton*>(FCtrlList[i]))
            glow->HideShortCutHint();
}

bool TDizCustomQuickAccessToolBar::ProcessShortCut(const std::string& Text, int& Shown)
{
    for (int i = 0; i < FCtrlList.Count(); ++i) {
        auto* glow = dynamic_cast<TDizCustomGlowButton*>(FCtrlList[i]);
        if (!glow)
            continue;
        // A full match ends the search with true even if the button is disabled or invisible; it
        // is just not clicked then.
        if (SameTextCI(glow->ShortCutHint, Text)) {
            // The click may free the toolbar, so the token is taken beforehand and checked before
            // the pager is looked up.
            const TAliveToken alive = AliveToken();
            if (glow->Enabled() && glow->Visible()) {
                if (glow->CanFocus())
                    glow->SetFocus();
                glow->Invalidate();
                glow->PerformClick();
            }
            // The control that had the focus before the key tips takes it back.
            if (alive)
                if (TZuzAdirAdoPager* pager = Pager())
                    pager->RestoreFocusedControl();
            return true;
        }
        // Tips that can still be completed stay up and are counted; the others disappear. With
        // tips 0A, 0B and 1, typing 0 adds 2 to Shown and hides the last. Shown is added to and
        // not reset, so the caller can sum over several toolbars and must set the start value.
        if (!glow->ShortCutHint.empty() && StartsWithCI(glow->ShortCutHint, Text))
            ++Shown;
        else
            glow->HideShortCutHint();
    }
    return false;
}

void TDizCustomQuickAccessToolBar::UpdateAppButton()
{
    const int size = ScaledRound(16);
    if (!FApp) {
        FApp = new TAppIconGlowButton(this);
        FApp->StaticButton = true;
        // The icon is centered in the caption's height: with a caption of 26 and a size of 16 it
        // starts at 5.
        FApp->SetBounds(0, (ToolBarUnit().RibbonCaptionHeight - size) / 2, size, size);
        {
            const TScopedRestore<bool> placing(FInternalUpdatingControlPos, true);
            FApp->SetParent(this);
        }
        FApp->FocusType = TFocusType::ftNone;
        FApp->SetTransparent(true);
        FApp->SetCaption("");
        FApp->SetEnabled(true);
        FApp->OnClick = [this](TObject* Sender) { AppButtonClick(Sender); };
    }
    // From here on the button may be shown, resized and moved to another parent, none of which
    // should start a layout.
    const TScopedRestore<bool> placing(FInternalUpdatingControlPos, true);
    // The capsule look has no application button. It goes back to the toolbar with no width, so it
    // is not left standing on the pager after full size.
    if (!FlatLook()) {
        FApp->Hide();
        FApp->SetWidth(0);
        if (FApp->Parent() != this)
            FApp->SetParent(this);
        return;
    }
    FApp->Show();
    FApp->SetBounds(FApp->Left(), FApp->Top(), size, size);
    // The icon the form's window shows (its own, else the application's), at the button's size.
    TBitmap picture;
    if (auto* form = dynamic_cast<TForm*>(GetParentForm(this)))
        form->WindowIcon().PictureAt(size, picture);
    else if (Application)
        Application->Icon().PictureAt(size, picture);
    // The last resort is the default icon. If even that gives no picture, the button keeps the one
    // it had.
    if (picture.Empty())
        DefaultApplicationIcon().PictureAt(size, picture);
    if (!picture.Empty())
        FApp->Picture()->Assign(&picture);
    // At full size the toolbar lies outside the caption, so the button goes to the pager at a
    // fixed spot near its upper left corner, and FirstControlX leaves no room for it.
    if (FFullSize && Pager()) {
        FApp->SetParent(Pager());
        FApp->SetBounds(6, 7, FApp->Width(), FApp->Height());
    } else {
        FApp->SetParent(this);
        FApp->SetBounds(
            0, (ToolBarUnit().RibbonCaptionHeight - FApp->Height()) / 2, FApp->Width(), FApp->Height());
    }
}

void TDizCustomQuickAccessToolBar::AppButtonClick(TObject*)
{
    auto* form = dynamic_cast<TForm*>(GetParentForm(this));
    const std::uint32_t now = TickCount();
    if (now - FAppButtonTime > 300) {
        // The time is taken before the menu opens, so the interval runs from click to click. With
        // a first click at 1000, one at 1200 closes the form, while one at 1400 opens the menu
        // again.
        FAppButtonTime = now;
        if (!form || !FApp)
            return;
        const TPoint p = FApp->ClientToScreen({ 0, FApp->Height() });
        const TAliveToken alive = AliveToken();
        // Zero means that nothing was chosen. The menu is open for as long as the user likes, and
        // the toolbar may be gone when it closes, so the token is checked before the form is used.
        if (const WPARAM command = TrackSystemMenu(form, p.X, p.Y); command != 0 && alive)
            form->SystemCommand(command);
        return;
    }
    // A second click within 300 ms closes the form through its own Close: the close query and
    // OnClose with its action decide, for the main form too.
    if (form)
        form->Close();
}

void TDizQuickAccessToolBar::NotifyQuickAccessGroup(plat::TMessage& Message)
{
    plat::Broadcast(this, Message);
}
