// Collapsing the pager to its tab row and back, the floating ribbon of a collapsed pager, the
// ribbon form's hide state, the quick access toolbar's strip below the ribbon and the saved state.
#include "ui/ribbon/form/PagerFormSide.h"

#include "ui/foundation/DizGPPicture.h"
#include "ui/ribbon/form/ZuzAdirAdoForm.h"
#include "ui/ribbon/pager/MinimizedRibbonWindow.h"
#include "ui/ribbon/pager/PagerFormSideSite.h"
#include "ui/ribbon/pager/RibbonPage.h"
#include "ui/ribbon/pager/RibbonPager.h"
#include "ui/ribbon/pager/RibbonStateRecord.h"
#include "ui/ribbon/quickaccess/QuickAccessToolBar.h"
#include "ui/ribbon/unit/Persistence.h"
#include "ui/ribbon/unit/RibbonUnit.h"

#include "platform/canvas/ImageList.h"
#include "platform/classes/Log.h"
#include "platform/classes/Thread.h"

std::unique_ptr<IPagerFormSide> pagerhost::MakeFormSide(IPagerFormSideSite& Site, TZuzAdirAdoPager& Pager)
{
    return std::make_unique<TPagerFormSide>(Site, Pager);
}

// The cast is unchecked, so it holds only while MakeFormSide, or something else that makes a
// TPagerFormSide, supplies the pager's form side.
TPagerFormSide& FormSideOf(const TZuzAdirAdoPager& Pager)
{
    return static_cast<TPagerFormSide&>(Pager.FormSide());
}

// FCaptionButtons is handed FCaptionActions by reference, so the class has to keep declaring the
// actions before the buttons.
TPagerFormSide::TPagerFormSide(IPagerFormSideSite& Site, TZuzAdirAdoPager& Pager)
    : FSite(Site)
    , P(Pager)
    , FCaptionActions(Pager)
    , FCaptionButtons(Pager, FCaptionActions)
    , FPersistence(std::make_unique<TPersistence>(&Pager))
    , FHelpButtonPicture(std::make_unique<TDizGPPicture>())
{
    int major = 0;
    int minor = 0;
    GetRtlOSVersion(major, minor);
    // True from version 6.1 on: 6.1 and 10.0 pass, 6.0 does not.
    FIsWin7 = major > 6 || (major == 6 && minor >= 1);
    FHelpButtonPicture->OnChange = [this](plat::TObject*) { UpdateHelpButton(); };
}

// The picture's handler captures this, so it is cleared before anything else goes. The floating
// window is freed here at once, without asking OnFloatingRibbonHide and without the queue
// FreeMinimizedRibbonWindow uses.
TPagerFormSide::~TPagerFormSide()
{
    FHelpButtonPicture->OnChange = nullptr;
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

// FExpandedHeight is kept without the toolbar's strip, so the strip may move while the pager is
// collapsed. With a height of 150, a strip of 26 and the pages starting at 50, collapsing stores
// 124 and sets 76; expanding gives 124 + 26 = 150, or 124 if the toolbar has left the strip
// meanwhile.
void TPagerFormSide::SetExpanded(bool Value)
{
    TPagerCollapseState& c = FSite.CollapseState();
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
    // Runs for an already expanded pager too, where neither the height changes nor an event fires.
    if (Value)
        FSite.Relayout();
    UpdateExpandCollapseGlyph();
    P.Invalidate();
}

// The window is made on first use and kept in FWindow until FreeMinimizedRibbonWindow lets go of
// it; a later call reuses it and makes a page clone only if it has none. Without an active page
// nothing happens.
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
        // The window system's close of the page (Alt+F4 while it has the activation) means the
        // program's window: the page alone would only be gone until the next tab click.
        window->OnClose = [this](plat::TObject*, plat::TCloseAction& Action) {
            Action = plat::TCloseAction::caNone;
            // Queued so that the window is not torn down inside its own close handler. The token
            // is tested when the call runs, as the pager may be gone by then, and again after
            // HideFloatingRibbon, which runs the program's OnFloatingRibbonHide.
            plat::TThread::Queue([this, alive = P.AliveToken()] {
                if (!alive)
                    return;
                HideFloatingRibbon();
                if (alive)
                    if (auto* form = dynamic_cast<plat::TForm*>(plat::GetParentForm(&P)))
                        form->Close();
            });
        };
        window->OnHide = [this](plat::TObject*) { UpdateExpandCollapseGlyph(); };
        if (P.CurrentToolBarStyler())
            window->SetColor(P.CurrentToolBarStyler()->PagerCaption().BorderColor());
        FWindow = window;
    }
    if (!FWindow->DizPage)
        FWindow->DizPage = page->CreateClone(FWindow);
    // The size has to be settled first, because the bounds below reuse the window's width and
    // height.
    FWindow->SetWindowSize();
    const int w = FWindow->Width(), h = FWindow->Height();
    const plat::TPoint at = P.ClientToScreen({ P.GetPageRect().Left - 2, P.GetTabsArea().Bottom });
    FWindow->SetBounds(at.X, at.Y, w, h);
    // A press on the pager is the pager's: its tabs show another page or close this one.
    FWindow->SetOpener(&P, {}, true);
    FWindow->ShowPopup(at.X, at.Y);
    if (!FWindow)
        return; // freed while it showed
    UpdateExpandCollapseGlyph();
    P.InvalidateTab(-1);
}

// Without a handler the answer is yes; a handler refuses by setting its second argument to false.
bool TPagerFormSide::FloatingRibbonMayHide(plat::TObject* Sender)
{
    bool canHide = true;
    if (OnFloatingRibbonHide)
        OnFloatingRibbonHide(Sender, canHide);
    return canHide;
}

void TPagerFormSide::HideFloatingRibbon()
{
    if (!FWindow)
        return;
    // FWindow is tested again because the handler may itself have caused the window to be freed.
    if (!FloatingRibbonMayHide(&P) || !FWindow)
        return;
    FWindow->Hide();
    FreeMinimizedRibbonWindow();
}

bool TPagerFormSide::IsFloatingRibbonShowing() const
{
    return FWindow && FWindow->Visible() && !P.Expanded();
}

// Takes the window away without asking OnFloatingRibbonHide. FWindow is cleared first, so a nested
// call returns at once and the window's OnHide already finds no floating ribbon.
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

// The old height is read before the toolbar is hidden and set after it is shown again, so a height
// change made by QATVisibleChanged in between does not last. A remembered visibility of -1 means
// none was recorded, and that control is then left as it is.
void TPagerFormSide::SetHideState(bool Value)
{
    TPagerCollapseState& c = FSite.CollapseState();
    if (Value == c.FHideState)
        return;
    auto* shape = dynamic_cast<plat::TControl*>(P.FindShapeButton());
    TDizQuickAccessToolBar* qat = AsQuickAccessToolBar(P.QuickAccessToolBar());
    TPagerHideState& h = FHide;
    if (Value) {
        h.FOldHeight = P.Height();
        if (qat) {
            h.FQATOldVisible = qat->Visible() ? 1 : 0;
            qat->SetVisible(false);
        }
        c.FHideState = true;
        P.SetHeight(P.Caption().Height());
        if (shape) {
            h.FShapeBtnOldVisible = shape->Visible() ? 1 : 0;
            shape->SetVisible(false);
        }
    } else {
        c.FHideState = false;
        if (qat && h.FQATOldVisible >= 0)
            qat->SetVisible(h.FQATOldVisible == 1);
        P.SetHeight(h.FOldHeight);
        if (shape && h.FShapeBtnOldVisible >= 0)
            shape->SetVisible(h.FShapeBtnOldVisible == 1);
    }
    P.Invalidate();
}

bool TPagerFormSide::ShowQATBelow() const
{
    return P.ShowQATBelow();
}

void TPagerFormSide::SetShowQATBelow(bool Value)
{
    TDizQuickAccessToolBar* qat = AsQuickAccessToolBar(P.QuickAccessToolBar());
    if (Value == ShowQATBelow() || !qat)
        return;
    // A hidden toolbar takes no strip, so the height stays; QATVisibleChanged adds the strip when
    // it is shown.
    if (qat->Visible())
        P.SetHeight(P.Height() + (Value ? GetQATHeight() : -GetQATHeight()));
    qat->SetFullSize(Value);
    P.ArrangePages();
}

// On a ribbon form the strip follows the caption, so a caption of 30 gives 28. Elsewhere it is the
// toolbar's own height, or 32 without a toolbar.
int TPagerFormSide::GetQATHeight() const
{
    if (dynamic_cast<TZuzAdirAdoForm*>(P.Parent()))
        return P.Caption().Height() - 2;
    TDizQuickAccessToolBar* qat = AsQuickAccessToolBar(P.QuickAccessToolBar());
    return qat ? qat->Height() : 32;
}

// Expects the toolbar's visibility to have changed already, since the new value decides whether
// the strip is added or taken off. It must run once per change, or the height drifts by a strip.
void TPagerFormSide::QATVisibleChanged()
{
    TDizQuickAccessToolBar* qat = AsQuickAccessToolBar(P.QuickAccessToolBar());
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
    // Stored inverted: 1 stands for a collapsed pager.
    store->WriteInteger(s.Section(), "Minimized", P.Expanded() ? 0 : 1);
    store->WriteInteger(s.Section(), "ShowQATBelow", ShowQATBelow() ? 1 : 0);
    store->UpdateFile();
}

// For callers that must not see a failed save as an exception; the error is logged instead.
void TPagerFormSide::SaveStateQuietly()
{
    try {
        SaveState();
    } catch (const std::exception& e) {
        plat::LogError("Ribbon " + P.Name() + ": its state could not be saved: " + e.what());
    }
}

// A missing entry falls back to the present state. Entries act one way only: a saved 1 collapses
// the pager or moves the toolbar below, while a saved 0 changes nothing.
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
    // Damaged content arrives as an empty Record with an Error text, apart from the exceptions
    // caught above.
    if (!saved.Record) {
        plat::LogWarning("Ribbon " + P.Name() + ": its saved state is damaged and not used: " + saved.Error);
        return;
    }
    if (saved.Record->Minimized.value_or(!P.Expanded()))
        Collaps();
    if (saved.Record->ShowQATBelow.value_or(ShowQATBelow()))
        SetShowQATBelow(true);
}

// The nearest form above the pager, or null while it has no parent or none of its parents is a
// form.
plat::TForm* TPagerFormSide::ParentForm() const
{
    for (plat::TControl* c = P.Parent(); c; c = c->Parent())
        if (auto* form = dynamic_cast<plat::TForm*>(c))
            return form;
    return nullptr;
}
