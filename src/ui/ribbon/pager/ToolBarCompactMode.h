#pragma once
// Compact mode of a ribbon-page toolbar: the group collapses into one compact glow button whose
// click drops down a compact window holding the group's clone. While compact, every control of
// the group really lives on the clone; expanding moves them back in their order, a glow button's
// Down kept both ways. The page (PageFitting.cpp) asks for the switch and the widths either way.
// Every toolbar owns one (made by toolbarparts::MakeCompactMode) and reaches it as IToolBarCompact;
// the clone's own mode points back at the group.

#include "ui/foundation/DizGPPicture.h"
#include "ui/ribbon/toolbar/ToolBarCompactPart.h"
#include "ui/ribbon/toolbar/ToolBarCompactSite.h"

#include "platform/forms/Form.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class TDizCustomGlowButton;

// Compact mode: a ribbon-page toolbar folded into one glow button and its window.
struct TToolBarCompactState {
    std::string FCompactCaption;
    std::unique_ptr<TDizGPPicture> FICompactPicture;
    bool FCompact = false;
    bool FCompactMode = false;
    TDizCustomToolBar* FSelfClone = nullptr;
    TCompactWindow* FCompactWindow = nullptr;
    int FCompactMinWidth = 45;
    TDizGlowButton* FCompactBtn = nullptr;
    bool FOldAutoPosition = false;
    bool FOldAutoArrangeButtons = false;
    bool FOldAutoSize = false;
    int FCompactImageIndex = -1;
    bool FCompactSmallest = false;
    std::string FWideCompactCaption;
    plat::TCloseQueryEvent FOnCompactCloseQuery;
    plat::TNotifyEvent FOnCompactShow;
    std::string FCompactShortCutHint;
    bool FCompactShortCutHintShowing = false;
    bool FCompactChanging = false;
    // On the clone: per entry of its control list, whether that control was Visible.
    std::vector<bool> FCtrlVisList;
    std::array<int, 3> FButtonRows { -100, -100, -100 };
};

class TToolBarCompactMode final : public IToolBarCompact {
public:
    TToolBarCompactMode(IToolBarCompactSite& Site, TDizCustomToolBar& Bar);
    // The toolbar's own mode.
    static TToolBarCompactMode& Of(const TDizCustomToolBar& Bar);

    // IToolBarCompact
    bool IsCompact() const override { return FState.FCompact; }
    TDizCustomToolBar* SelfClone() const override { return FState.FSelfClone; }
    TCompactWindow* CompactWindow() const override { return FState.FCompactWindow; }
    TDizGlowButton* CompactButton() const override { return FState.FCompactBtn; }
    bool KeepsAutoPosition() const override { return FState.FOldAutoPosition; }
    void ApplyColorTones() override;
    void CompactWinHide() override;
    void ToolBarGoing() override;

    // False for a toolbar made compact through its own Compact property: the page never expands it.
    bool IsNotCompactMode() const { return !FState.FCompactMode; }
    int GetCompactWidth() const;
    int GetExpandedWidth();
    // Collapses (true) or expands; only on a ribbon page, after loading, and not while the state
    // is forced through SetCompact.
    void SetCompactState(bool Value);
    // The pager sets it again when the form's scale changes.
    void SetCompactMinWidth(int Value) { FState.FCompactMinWidth = Value; }
    // The page compacted the toolbar because nothing could shrink: its buttons are smallest.
    void MarkSmallest() { FState.FCompactSmallest = true; }

    // The Compact property's writer: forces the state (only on a ribbon page), then the page
    // re-fits its toolbars.
    void SetCompact(bool Value);
    const std::string& CompactCaption() const { return FState.FCompactCaption; }
    void SetCompactCaption(const std::string& Value);
    void SetWideCompactCaption(const std::string& Value);
    TDizGPPicture& CompactPicture() { return *FState.FICompactPicture; }
    int CompactImageIndex() const { return FState.FCompactImageIndex; }
    void SetCompactImageIndex(int Value);
    int CompactMinWidth() const { return FState.FCompactMinWidth; }
    void SetCompactShortCutHint(const std::string& Value);
    const std::string& CompactShortCutHint() const { return FState.FCompactShortCutHint; }
    void SetOnCompactCloseQuery(const plat::TCloseQueryEvent& Value);
    void SetOnCompactShow(const plat::TNotifyEvent& Value) { FState.FOnCompactShow = Value; }
    // The compact button's click: drops the window down below the toolbar, inside the work area of
    // the monitor nearest that point.
    void ShowCompactWindow(plat::TObject* Sender);
    void HideCompactWindow();
    // The window hid: "TBCompactWinHide" reaches the toolbar one loop turn later, unless it is gone.
    void PostCompactWinHide();
    // The window closed by losing the activation: the pager hears which compact button dropped.
    void NotifyCompactDropped();
    // A control of the clone changed visibility: the page lays its toolbars out again.
    void UpdateControlsVisibility();
    // Some glow button of the list, at any depth of windowed controls, has its menu dropped down.
    bool IsAnyControlDroppedDown() const;

    // The key tips' marks kept with the compact state: the compact button's tip shows on the
    // clone's window, and the rows of the group's buttons.
    bool ShortCutHintShowing() const { return FState.FCompactShortCutHintShowing; }
    void SetShortCutHintShowing(bool Value) { FState.FCompactShortCutHintShowing = Value; }
    std::array<int, 3>& ButtonRows() { return FState.FButtonRows; }

private:
    void CompactPictureChanged();
    void Collapse();
    void Expand();
    void MakeCompactWindow();
    void MakeCompactButton();
    void ApplyCompactTones(TDizGlowButton& Button) const;
    void SyncSelfClone(bool Move);
    void PrepareClone();
    void TakeStylerFont(TDizCustomGlowButton& Glow) const;
    void MoveControl(plat::TControl* Control, TDizCustomToolBar& To) const;
    // Sets the auto layout switches as they are, without their setters.
    void SetAutoLayout(bool AutoPosition, bool AutoSize);

    IToolBarCompactSite& FSite;
    TDizCustomToolBar& FBar;
    TToolBarCompactState FState;
};
