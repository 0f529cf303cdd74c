// The toolbar's hints, its first showing and the setters that re-lay it.
#include "ui/ribbon/toolbar/CustomToolBar.h"

void TDizCustomToolBar::SetAutoSize(bool Value)
{
    if (Value == FAutoSize)
        return;
    FAutoSize = Value;
    // Switching off re-lays only a fixed toolbar whose host policy does not keep toolbars
    // arranged; elsewhere the flag changes and the layout and constraints stay. Switching on
    // re-lays in every state.
    const bool fixedFree = FToolBarState == TToolBarState::tsFixed && !Host().Policy().KeepsToolBarsArranged;
    if (!Value && !fixedFree)
        return;
    ArrangeControls(true);
    if (!Value)
        SetConstraints(0, 0, 0, 0);
}

void TDizCustomToolBar::SetAutoPositionMultiRow(bool Value)
{
    // No test for an unchanged value: setting the same one re-lays the controls too.
    FAutoPositionMultiRow = Value;
    ArrangeControls(true);
}

void TDizCustomToolBar::SetCaptionPosition(TCaptionPosition Value)
{
    if (Value == FCaptionPosition)
        return;
    FCaptionPosition = Value;
    if (FShowCaption) {
        ArrangeControls(false);
        Invalidate();
    }
}

void TDizCustomToolBar::SetCaptionAlignment(plat::TAlignment Value)
{
    if (Value == FCaptionAlignment)
        return;
    FCaptionAlignment = Value;
    Invalidate();
}

void TDizCustomToolBar::ShowingChanged()
{
    // The flag falls on the first call even when the policy declines, so a later showing never
    // arranges from here.
    if (FFirstShowing && Host().Policy().ArrangesOnFirstShow)
        ArrangeControls(true);
    FFirstShowing = false;
}

void TDizCustomToolBar::HintShow(plat::THintInfo& Info)
{
    // Comes before the ShowHint test, so a disabled control's hint appears even when the toolbar
    // shows none of its own. A hint text that is neither empty nor the toolbar's is left alone.
    if (Host().HostShowsDisabledHints(*this) && !ComponentState().csDesigning
        && (Info.HintStr.empty() || Info.HintStr == Hint()) && FHintCtrl && !FHintCtrl->Enabled()
        && FHintCtrl->ShowHint) {
        Info.HintStr = FHintCtrl->Hint();
        Info.HintControl = FHintCtrl;
    }
    if (!ShowHint)
        return;
    if (FToolBarState == TToolBarState::tsFloating) {
        if (PtOnCloseButton(Info.CursorPos) && !HintCloseButton.empty())
            Info.HintStr = HintCloseButton;
        else if (PtOnCustomizeButton(Info.CursorPos) && !HintOptionButton.empty())
            Info.HintStr = HintOptionButton;
        return;
    }
    if (!HintOptionButton.empty() && FShowOptionIndicator && PtOnRightHandle(Info.CursorPos))
        Info.HintStr = HintOptionButton;
}
