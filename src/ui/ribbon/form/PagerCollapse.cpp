// Collapsing the pager to its tab row and back, the floating ribbon of a collapsed pager, the
// ribbon form's hide state, the quick access toolbar's strip below the ribbon and the saved state.
#include "ui/ribbon/pager/PagerFormSide.h"

#include "ui/ribbon/form/ZuzAdirAdoForm.h"
#include "ui/ribbon/pager/MinimizedRibbonWindow.h"
#include "ui/ribbon/pager/RibbonPage.h"
#include "ui/ribbon/pager/RibbonPager.h"
#include "ui/ribbon/pager/RibbonStateRecord.h"
#include "ui/ribbon/quickaccess/QuickAccessToolBar.h"
#include "ui/ribbon/unit/Persistence.h"

#include "platform/canvas/ImageList.h"
#include "platform/classes/Log.h"
#include "platform/classes/Thread.h"

TPagerFormSide::TPagerFormSide(TZuzAdirAdoPager& Pager)
    : P(Pager)
    , FPersistence(std::make_unique<TPersistence>(&Pager))
{
}

TPagerFormSide::~TPagerFormSide()
{
    FFormHook.reset();
    FMDIHook.reset();
    if (FWindow) {
        TMinimizedRibbonWindow* window = FWindow;
        FWindow = nullptr;
        if (TDizPage* page = P.ActivePage())
            page->FreeClone();
        plat::Free(window);
    }
}

bool TPagerFormSide::BlockHide() const
{
    return P.FCollapse.FBlockHide;
}

void TPagerFormSide::SetBlockHide(bool Value)
{
    P.FCollapse.FBlockHide = Value;
}

bool TPagerFormSide::HidePagesOnDblClick() const
{
    return P.FCollapse.FHidePagesOnDblClick;
}

void TPagerFormSide::SetHidePagesOnDblClick(bool Value)
{
    P.FCollapse.FHidePagesOnDblClick = Value;
}

void TPagerFormSide::SetExpanded(bool Value)
{
    TPagerCollapseState& c = P.FCollapse;
    if (Value && !c.FExpanded) {
        HideFloatingRibbon();
        int height = c.FExpandedHeight;
        if (ShowQATBelow())
            height += GetQATHeight();
        P.SetHeight(height);
        c.FExpanded = true;
        if (OnExpand)
            OnExpand(&P);
    } else if (!Value && c.FExpanded) {
        c.FExpandedHeight = P.Height();
        int height = P.GetPageRect().Top;
        if (ShowQATBelow()) {
            c.FExpandedHeight -= GetQATHeight();
            height += GetQATHeight();
        }
        c.FExpanded = false;
        P.SetHeight(height);
        if (OnCollaps)
            OnCollaps(&P);
    }
    if (Value)
        P.Relayout();
    UpdateExpandCollapseGlyph();
    P.Invalidate();
}

void TPagerFormSide::ShowFloatingRibbon()
{
    TDizPage* page = P.ActivePage();
    if (!page)
        return;
    if (!FWindow) {
        auto* window = new TMinimizedRibbonWindow(&P);
        if (!P.Name().empty())
            window->SetName(P.Name() + "_RibbonWindow");
        window->SetParent(&P);
        window->ZuzAdirAdoPager = &P;
        window->OnCloseQuery = [](plat::TObject*, bool&) {};
        window->OnClose = [](plat::TObject*, plat::TCloseAction&) {};
        window->OnHide = [this](plat::TObject*) { UpdateExpandCollapseGlyph(); };
        if (P.CurrentToolBarStyler())
            window->SetColor(P.CurrentToolBarStyler()->PagerCaption().BorderColor());
        FWindow = window;
    }
    if (!FWindow->DizPage)
        FWindow->DizPage = page->CreateClone(FWindow);
    FWindow->SetWindowSize();
    const int w = FWindow->Width(), h = FWindow->Height();
    const plat::TPoint at = P.ClientToScreen({ P.GetPageRect().Left - 2, P.GetTabsArea().Bottom });
    FWindow->SetBounds(at.X, at.Y, w, h);
    FWindow->Show();
    // Asked for: a window manager need not hand a tool window the activation by itself, and
    // without it neither a click elsewhere nor the window's keys would close it.
    if (FWindow->Visible() && !FWindow->Active())
        FWindow->SetFocus();
    UpdateExpandCollapseGlyph();
    P.InvalidateTab(-1);
}

void TPagerFormSide::HideFloatingRibbon()
{
    if (!FWindow)
        return;
    bool canHide = true;
    if (OnFloatingRibbonHide)
        OnFloatingRibbonHide(&P, canHide);
    if (!canHide || !FWindow)
        return;
    FWindow->Hide();
    FreeMinimizedRibbonWindow();
}

bool TPagerFormSide::IsFloatingRibbonShowing() const
{
    return FWindow && FWindow->Visible() && !P.Expanded();
}

void TPagerFormSide::FreeMinimizedRibbonWindow()
{
    if (!FWindow)
        return;
    TMinimizedRibbonWindow* window = FWindow;
    FWindow = nullptr;
    if (TDizPage* page = P.ActivePage())
        page->FreeClone();
    window->Hide();
    window->ZuzAdirAdoPager = nullptr;
    window->HideTimer()->SetEnabled(false);
    // The window's own timer may be running this: it goes once the tick is over.
    plat::TThread::Queue([alive = window->AliveToken(), window] {
        if (alive)
            plat::Free(window);
    });
    UpdateExpandCollapseGlyph();
    P.InvalidateTab(-1);
}

void TPagerFormSide::CollapsedTabRelease(int Index)
{
    const plat::TAliveToken alive = P.AliveToken();
    if (P.OnTabClick) {
        P.OnTabClick(&P, Index);
        if (!alive)
            return;
    }
    if (Index == P.FTabs.FActivePageIndex) {
        P.FTabs.FDownPageIndex = Index;
        P.InvalidateTab(-1);
    } else {
        P.ChangeActivePage(Index);
        if (!alive)
            return;
        P.FChangeActiveTab = true;
        P.Invalidate();
        P.FClickCount = -1;
        if (P.OnTabChanged)
            P.OnTabChanged(&P);
        if (!alive)
            return;
    }
    if (!IsFloatingRibbonShowing())
        ShowFloatingRibbon();
}

void TPagerFormSide::SetHideState(bool Value)
{
    TPagerCollapseState& c = P.FCollapse;
    if (Value == c.FHideState)
        return;
    auto* shape = dynamic_cast<plat::TControl*>(P.FindShapeButton());
    TDizQuickAccessToolBar* qat = AsQuickAccessToolBar(c.FQuickAccessToolBar);
    if (Value) {
        c.FOldHeight = P.Height();
        if (qat) {
            c.FQATOldVisible = qat->Visible() ? 1 : 0;
            qat->SetVisible(false);
        }
        c.FHideState = true;
        P.SetHeight(P.Caption().Height());
        if (shape) {
            c.FShapeBtnOldVisible = shape->Visible() ? 1 : 0;
            shape->SetVisible(false);
        }
    } else {
        c.FHideState = false;
        if (qat && c.FQATOldVisible >= 0)
            qat->SetVisible(c.FQATOldVisible == 1);
        P.SetHeight(c.FOldHeight);
        if (shape && c.FShapeBtnOldVisible >= 0)
            shape->SetVisible(c.FShapeBtnOldVisible == 1);
    }
    P.Invalidate();
}

bool TPagerFormSide::ShowQATBelow() const
{
    return P.ShowQATBelow();
}

void TPagerFormSide::SetShowQATBelow(bool Value)
{
    TDizQuickAccessToolBar* qat = AsQuickAccessToolBar(P.FCollapse.FQuickAccessToolBar);
    if (Value == ShowQATBelow() || !qat)
        return;
    if (qat->Visible())
        P.SetHeight(P.Height() + (Value ? GetQATHeight() : -GetQATHeight()));
    qat->SetFullSize(Value);
    P.ArrangePages();
}

int TPagerFormSide::GetQATHeight() const
{
    if (dynamic_cast<TZuzAdirAdoForm*>(P.Parent()))
        return P.Caption().Height() - 2;
    TDizQuickAccessToolBar* qat = AsQuickAccessToolBar(P.FCollapse.FQuickAccessToolBar);
    return qat ? qat->Height() : 32;
}

void TPagerFormSide::QATVisibleChanged()
{
    TDizQuickAccessToolBar* qat = AsQuickAccessToolBar(P.FCollapse.FQuickAccessToolBar);
    if (!qat || !qat->FullSize())
        return;
    P.SetHeight(P.Height() + (qat->Visible() ? GetQATHeight() : -GetQATHeight()));
}

void TPagerFormSide::SaveState()
{
    const TPersistence& s = *FPersistence;
    if (!s.Enabled() || s.Key().empty() || s.Section().empty() || P.ComponentState().csDesigning)
        return;
    const auto store = OpenPersistenceStore(s);
    if (!store)
        return;
    store->WriteInteger(s.Section(), "Minimized", P.Expanded() ? 0 : 1);
    store->WriteInteger(s.Section(), "ShowQATBelow", ShowQATBelow() ? 1 : 0);
    store->UpdateFile();
}

void TPagerFormSide::SaveStateQuietly()
{
    try {
        SaveState();
    } catch (const std::exception& e) {
        plat::LogError("Ribbon " + P.Name() + ": its state could not be saved: " + e.what());
    }
}

void TPagerFormSide::LoadState()
{
    const TPersistence& s = *FPersistence;
    if (!s.Enabled() || s.Key().empty() || s.Section().empty() || P.ComponentState().csDesigning)
        return;
    TRibbonStateParse saved;
    try {
        const auto store = OpenPersistenceStore(s);
        if (!store)
            return;
        saved = ParseRibbonState(ReadSavedEntries(*store, s.Section()), s.Section());
    } catch (const std::exception& e) {
        // The present state stays.
        plat::LogError("Ribbon " + P.Name() + ": its state could not be read: " + e.what());
        return;
    }
    if (!saved.Record) {
        plat::LogWarning("Ribbon " + P.Name() + ": its saved state is damaged and not used: " + saved.Error);
        return;
    }
    if (saved.Record->Minimized.value_or(!P.Expanded()))
        Collaps();
    if (saved.Record->ShowQATBelow.value_or(ShowQATBelow()))
        SetShowQATBelow(true);
}

plat::TForm* TPagerFormSide::ParentForm() const
{
    for (plat::TControl* c = P.Parent(); c; c = c->Parent())
        if (auto* form = dynamic_cast<plat::TForm*>(c))
            return form;
    return nullptr;
}

void TZuzAdirAdoPager::SetHideState(bool Value)
{
    FFormSide->SetHideState(Value);
}
