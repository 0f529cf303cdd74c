#pragma once
// What the pager (and the code below the form that holds a pager) asks of the pager's form side:
// collapsing and the floating ribbon, the caption, MDI, help and expand/collapse buttons, the
// saved state, the form's hooks and the caption band's form actions. The form side itself lives
// with the ribbon form (form/PagerFormSide.h), made by pagerhost::MakeFormSide.

#include "platform/classes/Component.h"
#include "platform/forms/Control.h"

#include <memory>

class TZuzAdirAdoPager;
class TMinimizedRibbonWindow;
class TDizGlowButton;
enum class TCaptionButton;
class IPagerFormSideSite;

// What a child control of the pager may hear of it.
class IRibbonChildNotify {
public:
    virtual ~IRibbonChildNotify() = default;
    // The scenic look was switched; ComponentStyle is the external styler's, -1 without one.
    virtual void ScenicLookChanged(bool ScenicLook, int ComponentStyle) = 0;
    // The form changed its size or place.
    virtual void FormResized() = 0;
    // A typed key tip was handled or a tab of the pager was pressed.
    virtual void PagerInput() = 0;
};

// The caption band stands for the form's caption: its window menu, the form's move by a drag
// from it and the drag out of a maximized form.
class IPagerCaptionActions {
public:
    virtual ~IPagerCaptionActions() = default;
    // A right press: answers whether it hit the band's menu area (the press then ends there).
    virtual bool SystemMenu(int X, int Y, int Group, plat::TRect Caption) = 0;
    // A press: answers whether it was on the draggable part of the band (the press then ends
    // there); the move itself waits for a drag (MoveOnceDragged).
    virtual bool CaptionDrag(plat::TShiftState Shift, int X, int Y, int Group, const plat::TRect& Caption)
        = 0;
    // Answers whether the pointer, dragged from a press on the band, started the form's move.
    virtual bool MoveOnceDragged(plat::TShiftState Shift, int X, int Y) = 0;
    // A drag out of a maximized form restores it under the pointer.
    virtual void DragOut(plat::TShiftState Shift, int X, int Y) = 0;
    // A release or a double click: the press moves nothing any more.
    virtual void ForgetMovePress() = 0;
    // A new press: neither the move nor the drag out of the last one is pending.
    virtual void ForgetPress() = 0;
};

class IPagerFormSide {
public:
    virtual ~IPagerFormSide() = default;

    // Collapsing: the page area goes and the pager keeps its caption band and tab row.
    virtual void SetExpanded(bool Value) = 0;
    void Collaps() { SetExpanded(false); }
    void Expand() { SetExpanded(true); }
    // The active page in the floating popup below the tabs of a collapsed pager.
    virtual void ShowFloatingRibbon() = 0;
    // Closes the popup unless OnFloatingRibbonHide refuses.
    virtual void HideFloatingRibbon() = 0;
    virtual bool IsFloatingRibbonShowing() const = 0;
    virtual void FreeMinimizedRibbonWindow() = 0;
    virtual TMinimizedRibbonWindow* MinimizedRibbonWindow() const = 0;
    // Whether the floating ribbon may hide now (OnFloatingRibbonHide; Sender is who asks).
    virtual bool FloatingRibbonMayHide(plat::TObject* Sender) = 0;
    // Keeps the floating ribbon open when it loses the activation.
    virtual bool BlockHide() const = 0;
    virtual bool HidePagesOnDblClick() const = 0;
    // The ribbon form's hide state: only the caption band shows.
    virtual void SetHideState(bool Value) = 0;
    // The quick access toolbar in the strip below the ribbon.
    virtual int GetQATHeight() const = 0;
    virtual void QATVisibleChanged() = 0;

    // Whether the ribbon is collapsed and the toolbar below, kept in the pager's Persistence.
    virtual void LoadState() = 0;
    // At the pager's destruction: a store error goes to the log.
    virtual void SaveStateQuietly() = 0;

    // The caption band's minimize, maximize/restore and close (the pager's CaptionButtons() says
    // which): made when missing, placed and shown; Redraw draws their glyphs again.
    virtual void UpdateCaptionButtons(bool Redraw) = 0;
    // Where they stand, made first when missing; -1 without a caption band or buttons.
    virtual plat::TRect CaptionButtonsRect() = 0;
    // After a paint: they take the form's window state when it changed since they last did.
    virtual void FollowFormWindowState() = 0;
    // The button, null while it is not made.
    virtual TDizGlowButton* CaptionButton(TCaptionButton Which) const = 0;
    // The other buttons: the MDI child's, help and expand/collapse; the looks of them all.
    virtual void ApplyButtonLooks() = 0;
    virtual void HintsChanged() = 0;
    virtual void UpdateMDIButtons(bool Redraw) = 0;
    virtual void CheckMDIChildState() = 0;
    // What the MDI child's buttons take off the end of the tab strip (0 without them).
    virtual int MDIButtonsRoom() const = 0;
    virtual void UpdateHelpButton() = 0;
    // The help picture is loaded again at the next update.
    virtual void ReloadHelpButtonPicture() = 0;
    virtual void UpdateExpandCollapseButton() = 0;
    virtual void UpdateExpandCollapseGlyph() = 0;
    // -1 rectangles when the button is not shown.
    virtual plat::TRect HelpButtonRect() const = 0;
    virtual plat::TRect ExpandCollapseButtonRect() const = 0;

    // The pager was loaded: the stored settings that need the form take effect.
    virtual void Loaded() = 0;
    // The form hook: the wheel, presses, moves and window-state changes.
    virtual void HookFormWindowProc() = 0;
    // The caption band's double click toggles a form between maximized and normal.
    virtual void CaptionDoubleClick(int X, int Y) = 0;
    virtual IPagerCaptionActions& CaptionActions() = 0;
};

namespace pagerhost {

// The pager's form side (defined in form/PagerCollapse.cpp); Site is the pager's.
std::unique_ptr<IPagerFormSide> MakeFormSide(IPagerFormSideSite& Site, TZuzAdirAdoPager& Pager);

} // namespace pagerhost
