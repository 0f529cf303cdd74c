// The toolbar's styler link and change codes, the menu buttons of its Menu and the resizing that
// follows its image list.
#include "ui/ribbon/toolbar/CustomToolBar.h"

#include "ui/menus_styles/ToolBarStyler.h"
#include "ui/ribbon/toolbar/GlowMenuButton.h"
#include "ui/ribbon/toolbar/ToolBarButton.h"
#include "ui/ribbon/toolbar/ToolBarHost.h"
#include "ui/ribbon/unit/StylerLink.h"

#include "ui/controls/DBDizGlowButton.h"

#include "platform/classes/ScopedRestore.h"

// The pager's styler goes before that of the last dock host, which goes before Value; Value is the
// result only when neither host lends one.
TCustomZuzAdirAdoStyler* TDizCustomToolBar::ResolvedStyler(TCustomZuzAdirAdoStyler* Value) const
{
    TCustomZuzAdirAdoStyler* result = Value;
    if (TCustomZuzAdirAdoStyler* dock = FDocking->LastDockHost().HostStyler())
        result = dock;
    // A ribbon page lends its pager's.
    const IToolBarHost& host = Host();
    TCustomZuzAdirAdoStyler* lent = host.Policy().OverridesStyler ? host.HostStyler() : nullptr;
    return lent ? lent : result;
}

// Value is looked up through the hosts only under FParentStyler; otherwise it is linked as given.
// Without a parent the buttons are neither resized nor restyled.
void TDizCustomToolBar::SetToolBarStyler(TCustomZuzAdirAdoStyler* Value)
{
    TStylerLink link(*this, FToolBarStyler, FCurrentToolBarStyler, FInternalToolBarStyler);
    if (link.Holds(Value))
        return;
    link.Relink(FParentStyler ? ResolvedStyler(Value) : Value);
    if (Parent()) {
        AdjustButtonSizes(false);
        UpdateGlowButtonAppearances();
    }
}

void TDizCustomToolBar::SetParentStyler(bool Value)
{
    // Only a repeated false is skipped. A repeated true goes on, so the styler is resolved again
    // from the present hosts.
    if (!Value && !FParentStyler)
        return;
    // Set before the call below, which reads it to choose between the hosts' styler and the null
    // passed in.
    FParentStyler = Value;
    SetToolBarStyler(nullptr);
}

// Every code takes over the styler's colour and repaints; the listed codes add restyling,
// arranging or resizing before that. Without a current styler nothing happens.
void TDizCustomToolBar::StylerChanged(int Code)
{
    TCustomZuzAdirAdoStyler* styler = FCurrentToolBarStyler;
    if (!styler)
        return;
    SetColor(styler->Color().Color());
    switch (Code) {
    case 2:
    case 7:
        UpdateGlowButtonAppearances();
        if (TDizGlowButton* compact = FCompactMode->CompactButton(); compact && Compact())
            compact->Appearance().Assign(&styler->CompactGlowButtonAppearance());
        break;
    case 5: {
        // Measured again (the grip changed), a docked toolbar is placed again by its row: a
        // full-size one would otherwise keep the length it fits in alone, not the row's.
        const bool docked = FToolBarState == TToolBarState::tsDocked && DizDockPanel();
        {
            // A docked toolbar has the flag forced on for this block only; otherwise it keeps its
            // value. The row is arranged after the block, with the flag restored.
            plat::TScopedRestore<bool> check(FDoCheckBoundChange, docked || FDoCheckBoundChange);
            ArrangeControls(true);
            UpdateOverflow();
        }
        if (docked)
            FDocking->DockHost().ArrangeRowOf(*this);
        break;
    }
    case 6:
        if (!ComponentState().csLoading)
            AdjustButtonSizes(true);
        break;
    default:
        break;
    }
    InvalidateContainers();
    Invalidate();
}

// Glow buttons with UseAppearance set keep their own appearance. The others take the compact or
// the normal one, and a plain one is then finished; a drop-down one goes on to the second choice
// below.
void TDizCustomToolBar::UpdateGlowButtonAppearances()
{
    TCustomZuzAdirAdoStyler* styler = FCurrentToolBarStyler;
    if (!styler)
        return;
    for (int i = 0; i < GetToolBarControlCount(); ++i) {
        plat::TControl* c = (*FZADControls)[i];
        auto* glow = dynamic_cast<TDizCustomGlowButton*>(c);
        const auto takeFrom = [glow](TGlowButtonAppearance& a) {
            glow->Appearance().Assign(&a);
            // An appearance whose text colour is clNone leaves the button's font colour alone.
            if (a.TextColor() != plat::clNone)
                glow->Font()->SetColor(a.TextColor());
        };
        if (glow && !glow->UseAppearance) {
            takeFrom(Compact() ? styler->CompactGlowButtonAppearance() : styler->GlowButtonAppearance());
            if (!glow->IsDropDown())
                continue;
        }
        // Among glow buttons without UseAppearance only drop-down ones get here, so these two
        // kinds end with the normal appearance even in a compact toolbar, replacing the compact
        // one just assigned.
        const bool menuGlow = dynamic_cast<TDizGlowMenuButton*>(c) || dynamic_cast<TDBDizGlowButton*>(c);
        if (menuGlow && !glow->UseAppearance) {
            takeFrom(styler->GlowButtonAppearance());
        } else if (auto* ex = dynamic_cast<IKelStyleEx*>(c);
                   ex && styler->KelStyle() != TKelStyle::tsCustom) {
            // Other controls are styled through whichever interface they offer, the extended one
            // first. A custom style has no preset to pass on, so they are left as they are.
            ex->SetComponentStyleAndAppColor(styler->KelStyle(), plat::clNone);
        } else if (auto* st = dynamic_cast<IKelStyle*>(c); st && styler->KelStyle() != TKelStyle::tsCustom) {
            st->SetComponentStyle(styler->KelStyle());
        }
    }
}

TDragGripStyle TDizCustomToolBar::DragGripStyle() const
{
    return FCurrentToolBarStyler->DragGripStyle();
}

// The grip style belongs to the current styler, not to the toolbar, so a change here reaches
// whatever else reads it from that styler.
void TDizCustomToolBar::SetDragGripStyle(TDragGripStyle Value)
{
    FCurrentToolBarStyler->SetDragGripStyle(Value);
}

// Frees only the buttons made by MakeMenuButtons; menu buttons added in other ways stay. Counting
// down keeps the indexes still to visit valid when a freed button leaves the list.
void TDizCustomToolBar::FreeToolBarMenuButtons()
{
    for (int i = GetToolBarControlCount() - 1; i >= 0; --i) {
        auto* b = dynamic_cast<TZuzAdirAdoMenuButton*>((*FZADControls)[i]);
        if (b && b->FToolBarCreated)
            plat::Free(b);
    }
}

// Adds one button for each top-level menu item and needs FMenu set. Buttons from an earlier menu
// must be gone first, or they would take items in the second loop.
void TDizCustomToolBar::MakeMenuButtons()
{
    plat::TMenuItem* root = FMenu->Items();
    for (int i = 0; i < root->Count(); ++i) {
        // Freed if a setter throws; the toolbar owns it once it is set up.
        std::unique_ptr<TZuzAdirAdoMenuButton, plat::ComponentDeleter> b(new TZuzAdirAdoMenuButton(this));
        b->SetParent(this);
        b->SetShowCaption(true);
        b->SetMenuItem(root->Items(i));
        b->FToolBarCreated = true;
        b->SetAutoSize(true);
        b.release();
    }
    // Items are dealt out again in the order of the control list, so the first created button
    // there shows the first item even if the list order differs from the order of creation.
    int item = 0;
    for (int i = 0; i < GetToolBarControlCount() && item < root->Count(); ++i) {
        auto* b = dynamic_cast<TZuzAdirAdoMenuButton*>((*FZADControls)[i]);
        if (b && b->FToolBarCreated)
            b->SetMenuItem(root->Items(item++));
    }
}

void TDizCustomToolBar::SetMenu(plat::TMainMenu* Value)
{
    if (Value == FMenu)
        return;
    // Setting the whole style anew without csAcceptsControls stops the toolbar from acting as a
    // container for dropped controls once a menu is assigned.
    if (ControlStyle() & plat::csAcceptsControls)
        SetControlStyle(plat::csCaptureMouse | plat::csClickEvents | plat::csSetCaption | plat::csDoubleClicks
            | plat::csMenuEvents);
    if (FMenu) {
        FreeToolBarMenuButtons();
        RemoveFreeNotification(FMenu);
    }
    FMenu = Value;
    if (!Value)
        return;
    FreeNotification(Value);
    // During loading, a menu without images leaves the toolbar's own list in place; afterwards it
    // clears it. FImagesSize must follow FImages, since ResizeForImages measures against it.
    if (!ComponentState().csLoading || Value->Images()) {
        if (FImages)
            RemoveFreeNotification(FImages);
        FImages = Value->Images();
        FImagesSize = FImages ? plat::TSize { FImages->Width(), FImages->Height() } : plat::TSize {};
        if (FImages)
            FreeNotification(FImages);
    }
    MakeMenuButtons();
}

// Changes the toolbar by the difference between the lists: going from 16 to 24 pixels high makes a
// horizontal toolbar 8 higher, and removing the list makes it 16 lower. A first list changes
// nothing here.
void TDizCustomToolBar::ResizeForImages(plat::TCustomImageList* Old, plat::TCustomImageList* New)
{
    if (!Old)
        return;
    // The old list's size as it was set: a list being freed is no longer whole.
    const bool floating = FToolBarState == TToolBarState::tsFloating && !ComponentState().csLoading;
    const int dh = (New ? New->Height() : 0) - FImagesSize.cy;
    const int dw = (New ? New->Width() : 0) - FImagesSize.cx;
    if (Horizontal())
        SetHeight(Height() + dh);
    else
        SetWidth(Width() + dw);
    if (floating)
        FSizeAtDock += dh;
}

void TDizCustomToolBar::SetImages(plat::TCustomImageList* Value)
{
    if (Value == FImages)
        return;
    plat::TCustomImageList* old = FImages;
    // Must run before FImagesSize is overwritten below, or the difference would come out as zero.
    ResizeForImages(old, Value);
    if (old)
        RemoveFreeNotification(old);
    FImages = Value;
    FImagesSize = Value ? plat::TSize { Value->Width(), Value->Height() } : plat::TSize {};
    if (Value)
        FreeNotification(Value);
    {
        // Held while the controls change size one by one, so that the arranging is done once,
        // after all of them are measured.
        plat::TScopedRestore<bool> positioning(FInternalControlPositioning, true);
        ForEachToolBarControl([](TDizCustomToolBarControl& c) { c.AdjustSize(); });
    }
    ArrangeControls(true);
    // Buttons fit their thickness to the toolbar's height, so they are measured again after the
    // arranging, which may have changed it.
    if (Value) {
        ForEachToolBarControl([](TDizCustomToolBarControl& c) { c.AdjustSize(); });
    }
    // A floating toolbar's rotatable buttons measure against the size at dock, so it is worked out
    // anew from the new images before the last arranging.
    if (FToolBarState == TToolBarState::tsFloating && !ComponentState().csLoading) {
        FSizeAtDock = CalcSizeAtDock(true);
        ArrangeControls(true);
    }
    Invalidate();
}
