// The dock panel: its styler link, its place on the form, the toolbars it takes in and lets go,
// its first bounds (the unit's DPI metrics) and the painted dock background.
#include "ui/ribbon/dock/DockPanel.h"
#include "ui/ribbon/dock/ToolBarDocking.h"

#include "ui/menus_styles/DizMenus.h"
#include "ui/ribbon/toolbar/CustomToolBar.h"
#include "ui/ribbon/unit/RibbonUnit.h"
#include "ui/support/DrawingPrimitives.h"

#include "platform/classes/ScopedRestore.h"
#include "platform/classes/SysUtils.h"
#include "platform/forms/Form.h"
#include "platform/forms/Monitors.h"

#include <algorithm>

namespace {

// Whether one of the component's owners (its form, the form's owner...) is being freed.
bool OwnerGoing(const plat::TComponent* C)
{
    // The walk starts at the owner, so C's own state is not looked at; UndockToolBar tests the
    // panel's own flag separately. A component without an owner gives false.
    for (const plat::TComponent* o = C->Owner(); o; o = o->Owner())
        if (o->ComponentState().csDestroying)
            return true;
    return false;
}

plat::TAlign FormAlign(TDockAlign A)
{
    switch (A) {
    case TDockAlign::daLeft:
        return plat::TAlign::alLeft;
    case TDockAlign::daRight:
        return plat::TAlign::alRight;
    case TDockAlign::daBottom:
        return plat::TAlign::alBottom;
    case TDockAlign::daTop:
        break;
    }
    return plat::TAlign::alTop;
}

} // namespace

TDizDockPanel::TDizDockPanel(plat::TComponent* AOwner)
    : plat::TCustomControl(AOwner)
    , FRows(new TRowCollection(this))
    , FToolBars(new TDbgList<TDizCustomToolBar>)
    , FHiddenToolBars(new TDbgList<TDizCustomToolBar>)
    , FMyImage(new plat::TBitmap)
    , FPersistence(new TPersistence(this))
{
    SetControlStyle((ControlStyle() | plat::csAcceptsControls)
        & ~plat::TControlStyle(plat::csCaptureMouse | plat::csClickEvents | plat::csOpaque));
    SetAlign(plat::TAlign::alTop);
    // The colour line below reads FCurrentToolBarStyler without a null test, so the link has to be
    // opened first.
    StylerLink().OpenInternal();
    FPersistence->OnChange = [this](plat::TObject*) { PersistenceChanged(); };
    SetColor(FCurrentToolBarStyler->DockColor().Color());
    FRows->UpdateDockSize();
}

TDizDockPanel::~TDizDockPanel()
{
    MarkDestroying();
    // SaveLayout collects the toolbars from the rows and the hidden list, so it has to run before
    // the rows are cleared further down.
    SaveBeforeTeardown();
    StylerLink().Leave();
    // Toolbars still docked here forget the panel: the forms layer leaves children alive.
    for (int i = 0; i < FToolBars->Count(); ++i) {
        TDizCustomToolBar* t = (*FToolBars)[i];
        Docking(*t).ForgetPanel(this);
    }
    FRows->Clear();
    StylerLink().Close();
}

std::string TDizDockPanel::Version() const
{
    const int v = GetVersionNr();
    return std::to_string((v >> 24) & 0xFF) + "." + std::to_string((v >> 16) & 0xFF) + "."
        + std::to_string((v >> 8) & 0xFF) + "." + std::to_string(v & 0xFF);
}

// FPropertiesLoaded is set at the very end of Loaded, so a LockHeight panel can still make rows
// while its toolbars are read in and its saved layout is applied.
bool TDizDockPanel::Frozen() const
{
    return FLockHeight && !Designing() && FPropertiesLoaded;
}

void TDizDockPanel::SetParent(plat::TControl* AParent)
{
    // Tested before the base call, so a refused parent leaves the present one in place. nullptr
    // fails both casts and passes, which lets the panel be taken off its form.
    if (dynamic_cast<TDizDockPanel*>(AParent) || dynamic_cast<TDizCustomToolBar*>(AParent))
        throw plat::Exception("Invalid Parent");
    plat::TCustomControl::SetParent(AParent);
}

void TDizDockPanel::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    plat::TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    // Only a panel lying directly on a form gets past this test; one without a parent, or inside
    // another control, leaves the metrics alone. Once DPIMetricsReady is set, later moves and
    // resizes end here too.
    plat::TForm* form = dynamic_cast<plat::TForm*>(Parent());
    if (!form || ToolBarUnit().DPIMetricsReady)
        return;
    ToolBarUnit().DPIScalingEnabled = form->Scaled;
    InitDPIMetrics(plat::MonitorOfControl(form).PixelsPerInch);
}

void TDizDockPanel::Resize()
{
    plat::TCustomControl::Resize();
    if (FInResize)
        return;
    // Laying out the rows can change the panel's own size and so lead back into Resize; the flag
    // stops that inner call before it lays the rows out again.
    plat::TScopedRestore<bool> busy(FInResize, true);
    FRows->UpdateRows();
}

void TDizDockPanel::SetDockAlign(TDockAlign Value)
{
    if (Value == FDockAlign)
        return;
    // Stored before SetAlign, because realigning can resize the panel, and Resize lays out rows
    // whose direction depends on Horizontal().
    FDockAlign = Value;
    SetAlign(FormAlign(Value));
    // FToolBars also holds the hidden toolbars, so they too have the right position when they are
    // shown again.
    for (int i = 0; i < FToolBars->Count(); ++i)
        (*FToolBars)[i]->SetPosition(Value);
    FRows->UpdateRows();
}

void TDizDockPanel::SetMinimumSize(int Value)
{
    // Zero and negative sizes are ignored without an error, and the former minimum stays.
    if (Value == FMinimumSize || Value <= 0)
        return;
    FMinimumSize = Value;
    if (!Designing())
        FRows->UpdateDockSize();
}

void TDizDockPanel::SetUseRunTimeHeight(bool Value)
{
    if (Value == FUseRunTimeHeight)
        return;
    FUseRunTimeHeight = Value;
    FRows->UpdateRows();
}

void TDizDockPanel::SetToolBarStyler(TCustomZuzAdirAdoStyler* Value)
{
    if (StylerLink().Holds(Value))
        return;
    StylerLink().Relink(Value);
    if (!ComponentState().csDestroying && !Loading()) {
        for (int i = 0; i < FToolBars->Count(); ++i) {
            TDizCustomToolBar* t = (*FToolBars)[i];
            // The toolbar's own value is handed back to it: the call is made for what the setter
            // does, not to change ParentStyler.
            t->SetParentStyler(t->ParentStyler());
            t->Invalidate();
        }
    }
    // Setting the same menu again is what passes it the new styler's menu styler, as SetPopupMenu
    // does that on every call.
    SetPopupMenu(PopupMenu());
    if (FCurrentToolBarStyler)
        SetColor(FCurrentToolBarStyler->DockColor().Color());
    Invalidate();
}

void TDizDockPanel::SetPopupMenu(plat::TPopupMenu* Value)
{
    plat::TCustomControl::SetPopupMenu(Value);
    // An ordinary popup menu, or nullptr, fails the cast and is simply kept by the base class
    // without a menu styler.
    if (auto* menu = dynamic_cast<TDizPopupMenu*>(Value); menu && FCurrentToolBarStyler)
        menu->SetMenuStyler(FCurrentToolBarStyler->CurrentDizMenuStyler());
}

void TDizDockPanel::StylerChanged(int Code)
{
    if (!FCurrentToolBarStyler)
        return;
    SetColor(FCurrentToolBarStyler->DockColor().Color());
    if (Code == 6)
        SetPopupMenu(PopupMenu());
    Invalidate();
}

void TDizDockPanel::Notification(plat::TComponent* AComponent, plat::TOperation Operation)
{
    plat::TCustomControl::Notification(AComponent, Operation);
    if (Operation != plat::TOperation::opRemove || !AComponent)
        return;
    // A panel that is going itself only drops its pointer. Falling back to the internal styler
    // would recolour the panel and its menu for nothing.
    if (ComponentState().csDestroying) {
        StylerLink().Forget(AComponent);
        return;
    }
    if (StylerLink().Forget(AComponent)) {
        SetToolBarStyler(nullptr);
        return;
    }
    // Removal notices also come for components that have nothing to do with the panel, so only a
    // toolbar listed here is undocked.
    if (auto* t = dynamic_cast<TDizCustomToolBar*>(AComponent); t && FToolBars->IndexOf(t) >= 0)
        UndockToolBar(t);
}

void TDizDockPanel::PersistenceChanged()
{
    for (int r = 0; r < FRows->Count(); ++r)
        for (int k = 0; k < FRows->GetItem(r)->Count(); ++k)
            CopyPersistenceTo(FRows->GetItem(r)->ToolBar(k));
}

// The section is deliberately not among the copied settings: the panel keeps its layout under its
// own section, and the toolbar must not be pointed at it.
void TDizDockPanel::CopyPersistenceTo(TDizCustomToolBar* T)
{
    T->Persistence().SetEnabled(FPersistence->Enabled());
    T->Persistence().SetKey(FPersistence->Key());
    T->Persistence().SetLocation(FPersistence->Location());
}

int TDizDockPanel::DockToolBar(TDizCustomToolBar* T)
{
    int row = -1;
    // A frozen panel can make no new row, so an existing one must accept the toolbar. The refusal
    // comes before anything is changed, so neither the toolbar nor the lists need undoing.
    if (Frozen()) {
        row = FindRowForToolBar(T);
        if (row < 0)
            return -1;
    }
    // The toolbar has no current dock while its position is set, and gets this panel only
    // afterwards; keep the three calls in this order.
    Docking(*T).SetCurrentDock(nullptr);
    T->SetPosition(FDockAlign);
    Docking(*T).SetCurrentDock(this);
    if (FToolBars->IndexOf(T) < 0)
        FToolBars->Add(T);
    int result = 0;
    // While loading, the toolbar is only listed and 0 is returned; Loaded later sorts the visible
    // ones into rows by their place.
    if (!Loading()) {
        TRowCollectionItem* item = row >= 0 ? FRows->GetItem(row) : FRows->Add();
        result = item->AddToolBar(T);
    }
    CopyPersistenceTo(T);
    return result;
}

void TDizDockPanel::SaveBeforeTeardown()
{
    if (FTeardownSaved)
        return;
    // Set before saving, so a save that fails is not tried again later, when some toolbars may
    // already be gone and a shorter layout would be written.
    FTeardownSaved = true;
    if (FPersistence->Enabled() && !Designing())
        SaveToolBarsPosition();
}

void TDizDockPanel::UndockToolBar(TDizCustomToolBar* T)
{
    // A form frees its toolbars one by one, often before its dock panels: the layout is saved
    // while they are all there, and what is left of it later is never written over it.
    if (ComponentState().csDestroying || OwnerGoing(this) || OwnerGoing(T))
        SaveBeforeTeardown();
    // A toolbar without a row has -1 here, and its number can also lie past the end once rows have
    // been deleted; GetItem would throw on either. The row goes too if this was its last toolbar.
    if (!Loading() && T->Row() >= 0 && T->Row() < FRows->Count())
        FRows->GetItem(T->Row())->RemoveToolBar(T, true);
    FToolBars->Remove(T);
    FHiddenToolBars->Remove(T);
}

void TDizDockPanel::ConstrainToolBarBounds(
    TDizCustomToolBar* T, int& ALeft, int& ATop, int& AWidth, int& AHeight)
{
    // The requested bounds pass unchanged while loading, for a hidden toolbar and for one without
    // a valid row.
    if (Loading() || !T->Visible() || T->Row() < 0 || T->Row() >= FRows->Count())
        return;
    // The cross direction comes first because it chooses the row: dragging down on a top panel may
    // move the toolbar to another row, or make or delete one. Row() is therefore read and checked
    // again before the place along the row is settled, or the wrong row would constrain it.
    if (Horizontal()) {
        FRows->SetToolBarTopAndHeight(T, ATop, AHeight);
        if (T->Row() >= 0 && T->Row() < FRows->Count())
            FRows->GetItem(T->Row())->SetToolBarLeftAndWidth(T, ALeft, AWidth);
    } else {
        FRows->SetToolBarLeftAndWidth(T, ALeft, AWidth);
        if (T->Row() >= 0 && T->Row() < FRows->Count())
            FRows->GetItem(T->Row())->SetToolBarTopAndHeight(T, ATop, AHeight);
    }
}

void TDizDockPanel::ToolBarVisibilityChanged(TDizCustomToolBar* T)
{
    // A hidden toolbar stays in FToolBars as well; FHiddenToolBars only adds the mark. The IndexOf
    // test keeps a repeated notice from listing it twice, which would also save it twice.
    if (T->Visible())
        FHiddenToolBars->Remove(T);
    else if (FHiddenToolBars->IndexOf(T) < 0)
        FHiddenToolBars->Add(T);
    FRows->UpdateToolBarVisibility(T);
}

void TDizDockPanel::ToolBarFullSizeChanged(TDizCustomToolBar* T)
{
    FRows->PutToolBarOnOwnRow(T);
}

int TDizDockPanel::FindRowForToolBar(const TDizCustomToolBar* T) const
{
    const int n = FRows->Count();
    // With three rows, a top or left panel tries 2, 1, 0 and a bottom or right one 0, 1, 2; the
    // first row that accepts the toolbar wins.
    const bool fromLast = FDockAlign == TDockAlign::daLeft || FDockAlign == TDockAlign::daTop;
    for (int k = 0; k < n; ++k) {
        const int i = fromLast ? n - 1 - k : k;
        if (FRows->GetItem(i)->IsAllowed(T))
            return i;
    }
    return -1;
}

void TDizDockPanel::RefreshRows()
{
    for (int i = 0; i < FRows->Count(); ++i)
        if (FRows->GetItem(i)->NeedsArrange())
            FRows->GetItem(i)->ArrangeToolBars();
}

void TDizDockPanel::ArrangeToolBars()
{
    FRows->ArrangeRows();
}

void TDizDockPanel::Loaded()
{
    plat::TCustomControl::Loaded();
    std::vector<TDizCustomToolBar*> sorted;
    // Only the toolbars listed while loading; any already in a row keep it.
    for (int i = 0; i < FToolBars->Count(); ++i)
        if (FRows->IsToolBarAlreadyAdded((*FToolBars)[i]) < 0 && (*FToolBars)[i]->Visible())
            sorted.push_back((*FToolBars)[i]);
    const bool horizontal = Horizontal();
    std::stable_sort(sorted.begin(), sorted.end(), [horizontal](TDizCustomToolBar* a, TDizCustomToolBar* b) {
        // Across the rows first, then along them. On a top panel, toolbars at (Left, Top) of (100,
        // 2), (5, 30) and (5, 2) come out as (5, 2), (100, 2), (5, 30). Equal places keep their
        // listed order, as the sort is stable.
        const int a1 = horizontal ? a->Top() : a->Left(), b1 = horizontal ? b->Top() : b->Left();
        const int a2 = horizontal ? a->Left() : a->Top(), b2 = horizontal ? b->Left() : b->Top();
        return a1 != b1 ? a1 < b1 : a2 < b2;
    });
    for (TDizCustomToolBar* t : sorted) {
        // Forms are built in code at screen pixels: the read place is taken as it is.
        const int left = t->Left(), top = t->Top();
        // Each toolbar starts in a new row of its own. Its place was read beforehand because
        // adding it to a row may move it; asking for that place again lets the row choice put it
        // beside others, and the rows emptied this way are deleted below.
        FRows->Add()->AddToolBar(t);
        t->SetBounds(left, top, t->Width(), t->Height());
    }
    // Backwards, so that deleting a row does not shift the ones still to be checked.
    for (int i = FRows->Count() - 1; i >= 0; --i)
        FRows->DeleteRowIfEmpty(FRows->GetItem(i));
    // The saved layout finds this panel's toolbars by name in its rows, so it is loaded only once
    // they have been placed.
    if (FPersistence->Enabled() && !Designing())
        LoadToolBarsPosition();
    // Set last: from here on Frozen() holds for a LockHeight panel, and the steps above need to
    // make and delete rows.
    FPropertiesLoaded = true;
}

void TDizDockPanel::Paint()
{
    // Everything is drawn into this image and copied to the screen at the end. The image is kept,
    // since HostBackgroundPixel reads the toolbars' corner pixels from it.
    FMyImage->SetSize(Width(), Height());
    plat::TCanvas& c = *FMyImage->Canvas();
    const TGradientBackground& dock = FCurrentToolBarStyler->DockColor();
    const plat::TRect r = plat::Rect(0, 0, Width(), Height());
    if (dock.ColorTo() == plat::clNone) {
        c.Pen()->SetColor(dock.Color());
        c.Brush()->SetColor(dock.Color());
        c.Rectangle(r);
    } else {
        DrawSteppedGradient(c, dock.Color(), dock.ColorTo(), dock.Steps(), r,
            dock.Direction() == TGradientDirection::gdHorizontal);
    }
    const plat::TBitmap& back = FCurrentToolBarStyler->BackGround();
    if (!back.Empty()) {
        auto* pic = const_cast<plat::TBitmap*>(&back);
        const int w = back.Width(), h = back.Height();
        switch (FCurrentToolBarStyler->BackGroundDisplay()) {
        case TBackGroundDisplay::bdTile:
            // The size tests matter: a step of 0 would never end the loop. On a panel 100 wide,
            // tiles 40 wide start at 1, 41 and 81, the last one running past the edge.
            for (int y = 1; h > 0 && y < Height() - 2; y += h)
                for (int x = 1; w > 0 && x < Width() - 2; x += w)
                    c.Draw(x, y, pic);
            break;
        case TBackGroundDisplay::bdCenter:
            // A picture larger than the panel gets a negative start and is cut evenly on both
            // sides: 120 wide on a panel of 100 starts at -10.
            c.Draw((Width() - w) / 2, (Height() - h) / 2, pic);
            break;
        case TBackGroundDisplay::bdStretch:
            c.StretchDraw(plat::Rect(2, 2, Width() - 2, Height() - 2), pic);
            break;
        }
    }
    Canvas()->Draw(0, 0, FMyImage.get());
}

const TToolBarHostPolicy& TDizDockPanel::Policy() const
{
    // Its rows place and size the toolbars, which keep arranging their own controls.
    static constexpr TToolBarHostPolicy dock {
        .SizesButtonsBelowCaption = true,
        .KeepsToolBarsArranged = true,
        .DocksInRows = true,
        .ClickClosesOptionDropDown = true,
    };
    return dock;
}

TCustomZuzAdirAdoStyler* TDizDockPanel::HostStyler() const
{
    TCustomZuzAdirAdoStyler* styler = CurrentToolBarStyler();
    // A styler being freed counts as none, so a toolbar asking during teardown must be ready for
    // nullptr.
    return styler && !styler->ComponentState().csDestroying ? styler : nullptr;
}

plat::TColor TDizDockPanel::HostBackgroundPixel(plat::TPoint P) const
{
    auto& image = const_cast<plat::TBitmap&>(GetBackgroundImage());
    // The limits are those of the image as last painted, not of the panel: after the panel grows
    // from 30 to 60 high, a point at Y 40 gives clNone until the next paint.
    if (P.X < 0 || P.Y < 0 || P.X >= image.Width() || P.Y >= image.Height())
        return plat::clNone;
    return image.Canvas()->Pixel(P.X, P.Y);
}

void TDizDockPanel::ArrangeRowOf(TDizCustomToolBar& Bar)
{
    const int row = Bar.Row();
    // A toolbar that stands in no row has -1 and is passed over.
    if (row >= 0 && row < RowCount())
        Rows().GetItem(row)->ArrangeToolBars();
}
