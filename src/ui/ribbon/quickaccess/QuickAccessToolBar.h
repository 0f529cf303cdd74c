#pragma once
// The quick access toolbar: a small bar of buttons inside the ribbon pager, in its caption band
// right of the application button or as a full-width strip below the ribbon. Its controls are
// ordinary children laid out left to right; the ones past the limit move into a hidden list and
// show in an overflow window. An optional customize button opens a drop-down menu, and in the flat
// looks an application icon button opens the form's window menu.
//
// Sources: QuickAccessToolBar.cpp (lifecycle, lists, setters, styles, key tips, application
// button), QuickAccessLayout.cpp (geometry, sizing, arrangement, overflow and its window),
// QuickAccessPainting.cpp (the looks, TQuickAccessPainting, which the toolbar holds).

#include "ui/ribbon/pager/PagerKeyTips.h"
#include "ui/ribbon/pager/PagerQuickAccess.h"
#include "ui/ribbon/quickaccess/QuickAccessPainting.h"
#include "ui/ribbon/toolbar/ToolBarQuickAccess.h"

#include "ui/controls/DizGlowButton.h"
#include "ui/support/DbgList.h"

#include "platform/forms/CustomControl.h"

#include <cstdint>
#include <functional>
#include <string>

class TDizVistaButton;
class TOptionSelectorWindow;
class TControlSelectorPanel;
class TZuzAdirAdoPager;
class TCustomZuzAdirAdoStyler;
struct TColorTones;
namespace plat {
class TCustomImageList;
class TPopupMenu;
} // namespace plat

// The application icon button: a static glow button showing the application's icon.
class TAppIconGlowButton : public TDizGlowButton {
public:
    using TDizGlowButton::TDizGlowButton;
};

class TDizCustomQuickAccessToolBar : public plat::TCustomControl, public IQuickAccessKeyTips {
public:
    explicit TDizCustomQuickAccessToolBar(plat::TComponent* AOwner);
    ~TDizCustomQuickAccessToolBar() override;

    void Loaded() override;
    // Any parent but a ribbon pager raises "Invalid Parent" and changes nothing.
    void SetParent(plat::TControl* AParent) override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void AlignControls(plat::TControl* AControl, plat::TRect& Rect) override;
    void RequestAlign() override;
    // Re-reads every child and lays out again.
    void Update();

    // Controls.
    void AddToolBarControl(plat::TControl* AControl);
    void RemoveControl(plat::TControl* AControl);
    void Clear();
    void BeginUpdate();
    void EndUpdate();
    const TDbgList<plat::TControl>& CtrlList() const { return FCtrlList; }
    const TDbgList<plat::TControl>& HiddenCtrlList() const { return FHiddenCtrlList; }
    void BuildControlList();
    // Drops the hidden entries that are neither children of the toolbar nor of the overflow panel.
    void PurgeHiddenControls();
    bool IsSpecialControl(const plat::TControl* Control) const;
    // A control that left the bar or the overflow panel for good leaves both lists.
    void ControlGone(plat::TControl* Control);
    bool InternalUpdatingControlPos() const { return FInternalUpdatingControlPos; }

    // Geometry (QuickAccessLayout.cpp).
    plat::TRect GetInnerRect() const;
    int GetLeftMargin() const;
    int GetRightMargin() const;
    static int GetMinWidth() { return 60; }
    plat::TRect GetControlsRect() const;
    plat::TRect GetOverflowButtonRect() const;
    int GetFullWidth() const;
    // Where the first control goes: the left margin, after the application button's room in the
    // flat looks.
    int FirstControlX() const;
    // The scenic ribbon or the Office 2013 look.
    bool FlatLook() const;
    // Glass tabs with the scenic ribbon, or the Office 2013 look.
    bool GlassTabLook() const;
    virtual bool IsOffice2013Look() const;
    int ButtonWidth() const { return FButtonWidth; }
    int ButtonGap() const { return FButtonGap; }

    void UpdateSize();
    void ArrangeControls(bool UpdateSizeAfter);
    void UpdateOverflow();
    void ShowOverflowWindow(int X, int Y, bool AtPoint);
    void HideOverflowWindow();
    bool IsOverflowButtonVisible() const;
    TDizVistaButton* OverflowButton() const { return FScrollButton; }
    TDizVistaButton* CustomizeButton() const { return FCustomizeButton; }
    TOptionSelectorWindow* OverflowWindow() const { return FOverflowWindow; }
    TControlSelectorPanel* OverflowWindowPanel() const { return FOverflowWindowPanel; }

    // The pager, when the parent is one.
    TZuzAdirAdoPager* Pager() const;
    TCustomZuzAdirAdoStyler* GetToolBarStyler() const;
    bool FullSize() const { return FFullSize; }
    void SetFullSize(bool Value);
    bool IsAeroVista() const { return FIsAeroVista; }
    void SetIsAeroVista(bool Value);
    void UpdateAppButton();
    void UpdateControlStyles();
    void ApplyColorTones(const TColorTones& Tones);
    void StylerChanged(int Code);

    // Key tips, as the pager asks.
    void ShowShortCutHints();
    void HideShortCutHints();
    bool ProcessShortCut(const std::string& Text, int& Shown);
    // IQuickAccessKeyTips: the pager's key-tip mode.
    void ShowKeyTips() override { ShowShortCutHints(); }
    void HideKeyTips() override { HideShortCutHints(); }
    bool ProcessKeyTip(const std::string& Typed, int& Shown) override
    {
        return ProcessShortCut(Typed, Shown);
    }

    // Properties.
    plat::TCustomImageList* Images() const { return FImages; }
    void SetImages(plat::TCustomImageList* Value);
    plat::TCustomImageList* DisabledImages() const { return FDisabledImages; }
    void SetDisabledImages(plat::TCustomImageList* Value);
    const std::string& CustomizeHint() const { return FCustomizeHint; }
    void SetCustomizeHint(const std::string& Value);
    bool ShowCustomizeOption() const { return FShowCustomizeOption; }
    void SetShowCustomizeOption(bool Value);
    bool AppIconAlphaBlended() const { return FAppIconAlphaBlended; }
    void SetAppIconAlphaBlended(bool Value);
    TAppIconGlowButton* App() const { return FApp; }
    int UpdateCount() const { return FUpdateCount; }
    plat::TControl* HintCtrl() const { return FHintCtrl; }

    plat::TPopupMenu* DropDownPopupMenu = nullptr;
    plat::TNotifyEvent OnCustomizeClick;
    // The tick count the application button's double click is measured with.
    std::function<std::uint32_t()> TickCount;

    // Every child button's click hides the overflow window.
    void ControlClicked(plat::TObject* Sender);
    void AppButtonClick(plat::TObject* Sender);
    void CustomizeButtonClick(plat::TObject* Sender);

protected:
    void Paint() override;
    void MouseMove(plat::TShiftState Shift, int X, int Y) override;
    void Notification(plat::TComponent* AComponent, plat::TOperation Operation) override;
    void WndProc(plat::TMessage& Message) override;

private:
    void FillControlList(TDbgList<plat::TControl>& List) const;
    void ControlChange(plat::TControl* Control, bool Inserting);
    bool JoinsBehindHidden(plat::TControl* Control, const TDbgList<plat::TControl>& Shown) const;
    void VisibleChanged();
    void HintShow(plat::THintInfo& Info);
    void Relayout();
    void PlaceSelf(int ALeft, int ATop, int AWidth, int AHeight);
    void SetOverflowButtonVisible(bool Value);
    void PrepareOverflowWindow();
    void OverflowWindowHidden();
    void AssignButtonAppearance(TDizVistaButton* Button) const;
    void ForgetControl(plat::TControl* Control);
    bool Designing() const { return ComponentState().csDesigning; }
    bool Loading() const { return ComponentState().csLoading; }

    std::uint32_t FAppButtonTime = 0;
    TAppIconGlowButton* FApp = nullptr;
    bool FFullSize = false;
    bool FShowCustomizeOption = false;
    TDbgList<plat::TControl> FCtrlList;
    TDbgList<plat::TControl> FHiddenCtrlList;
    bool FInternalUpdatingControlPos = false;
    bool FInternalUpdatingSize = false;
    TDizVistaButton* FCustomizeButton = nullptr;
    TDizVistaButton* FScrollButton = nullptr;
    TOptionSelectorWindow* FOverflowWindow = nullptr;
    TControlSelectorPanel* FOverflowWindowPanel = nullptr;
    plat::TCustomImageList* FDisabledImages = nullptr;
    plat::TCustomImageList* FImages = nullptr;
    int FButtonWidth = 14;
    int FButtonGap = 2;
    int FUpdateCount = 0;
    std::string FCustomizeHint;
    bool FIsAeroVista = false;
    bool FVisibleChanged = false;
    bool FAppIconAlphaBlended = true;
    bool FIsWin7 = true;
    plat::TControl* FHintCtrl = nullptr;
    plat::TControl* FLeavingCtrl = nullptr;
    TQuickAccessPainting FPainting { *this };
};

// The published class, the one a pager takes for its caption's toolbar.
class TDizQuickAccessToolBar : public TDizCustomQuickAccessToolBar,
                               public IPagerQuickAccess,
                               public IToolBarQuickAccess {
public:
    using TDizCustomQuickAccessToolBar::TDizCustomQuickAccessToolBar;

    // IPagerQuickAccess: what the pager asks of it.
    plat::TControl& QuickAccessControl() override { return *this; }
    bool StripBelow() const override { return FullSize(); }
    void SizeToPager() override { UpdateSize(); }
    void FitToPager() override
    {
        UpdateSize();
        UpdateOverflow();
        ArrangeControls(false);
    }
    void PagerStylerChanged(int Code) override
    {
        StylerChanged(Code);
        UpdateAppButton();
    }
    // Takes the tone colour, gives the tones to its buttons and lays out again.
    void TakeTones(plat::TColor Color, const TColorTones& Tones) override
    {
        SetColor(Color);
        ApplyColorTones(Tones);
        UpdateAppButton();
        UpdateSize();
        ArrangeControls(false);
        UpdateOverflow();
    }

    // IToolBarQuickAccess: what its buttons ask of it.
    bool QuickAccessOnGlass() const override { return IsAeroVista(); }
    bool QuickAccessInCaption() const override { return !FullSize(); }
    TCustomZuzAdirAdoStyler* QuickAccessStyler() const override { return GetToolBarStyler(); }
    plat::TCustomImageList* QuickAccessImages() const override { return Images(); }
    plat::TCustomImageList* QuickAccessDisabledImages() const override { return DisabledImages(); }
    plat::TRect QuickAccessControlsRect() const override { return GetControlsRect(); }
    void HideQuickAccessOverflow() override { HideOverflowWindow(); }
    void UpdateQuickAccess() override { Update(); }
    void NotifyQuickAccessGroup(plat::TMessage& Message) override;
    void QuickAccessControlGone(plat::TControl* Control) override { ControlGone(Control); }
    void PurgeQuickAccessHidden() override
    {
        if (!InternalUpdatingControlPos())
            PurgeHiddenControls();
    }
};

// The toolbar behind a pager's view of it (null stays null): a pager's quick access toolbar is
// always this class.
inline TDizQuickAccessToolBar* AsQuickAccessToolBar(IPagerQuickAccess* Bar)
{
    return static_cast<TDizQuickAccessToolBar*>(Bar);
}
