#pragma once
// The styled popup menu: every item measured and painted by the menu engine with the colours of a
// menu styler (an assigned one, or an internal one of the menu's own), opened at a point, at the
// cursor or at a control.

#include "ui/menus_styles/MenuDrawing.h"

#include "platform/forms/CustomControl.h"
#include "platform/forms/FormHook.h"

#include <cstdint>
#include <string>

enum class TPopopControlPosition : std::uint8_t {
    pcpBottomLeft,
    pcpBottomRight,
    pcbTopLeft,
    pcpTopRight,
    pcpCenter
};

// The styler parts both styled menus share: the styler in use and the settings the engine reads.
class TDizMenuCore {
public:
    virtual ~TDizMenuCore() = default;
    // The item handlers: measuring and painting through the engine.
    virtual void ExpandItemWidth(plat::TObject* Sender, plat::TCanvas& ACanvas, int& Width, int& Height) = 0;
    virtual void AdvancedDrawItem(
        plat::TObject* Sender, plat::TCanvas& ACanvas, plat::TRect ARect, unsigned State)
        = 0;
    virtual plat::TMenu& DizMenu() = 0;

    TCustomDizMenuStyler* MenuStyler() const { return FMenuStyler; }
    TCustomDizMenuStyler* InternalMenuStyler() const { return FInternalMenuStyler; }
    TCustomDizMenuStyler* CurrentMenuStyler() const { return FCurrentMenuStyler; }
    bool ShowNotes = true;
    bool IntlKeybShortCuts = false;
    std::uint8_t Opacity = 255;
    TActionImage ActionImages = TActionImage::aiNormal;
    plat::TCustomImageList* DisabledImages = nullptr;
    bool MenuUpdating() const { return FMenuUpdating; }
    int UpdateCount() const { return FUpdateRef; }
    // "2.6.5.1"; writing changes nothing.
    static std::string Version();
    static void SetVersion(const std::string&) { }
    static constexpr std::uint32_t GetVersionNr() { return 0x02060501; }

protected:
    // A fresh internal styler named "InternalMenuStyler", owned by Menu and not linked to it.
    void CreateInternalStyler(plat::TComponent& Menu);
    void AssignStyler(plat::TComponent& Menu, TCustomDizMenuStyler* Value);
    void StylerRemoved(plat::TComponent& Menu, plat::TComponent* AComponent);
    void FreeInternalStyler();
    // The item's facts with the menu's own settings.
    TMenuItemFacts Facts(const plat::TMenuItem& Item, bool Main) const;

    TCustomDizMenuStyler* FMenuStyler = nullptr;
    TCustomDizMenuStyler* FInternalMenuStyler = nullptr;
    TCustomDizMenuStyler* FCurrentMenuStyler = nullptr;
    bool FMenuUpdating = false;
    int FUpdateRef = 0;
};

class TDizPopupMenu : public plat::TPopupMenu, public TDizMenuCore, public IDizMenu {
public:
    explicit TDizPopupMenu(plat::TComponent* AOwner);
    ~TDizPopupMenu() override;

    void SetMenuStyler(TCustomDizMenuStyler* Value);
    void RefreshDizMenu(bool Remeasure) override;
    TCustomDizMenuStyler* GetCurrentMenuStyler() override { return FCurrentMenuStyler; }

    void BeginUpdate();
    void EndUpdate();
    void MenuChanged(plat::TObject* Sender, plat::TMenuItem* Source, bool Rebuild) override;
    void ExpandItemWidth(plat::TObject* Sender, plat::TCanvas& ACanvas, int& Width, int& Height) override;
    void AdvancedDrawItem(
        plat::TObject* Sender, plat::TCanvas& ACanvas, plat::TRect ARect, unsigned State) override;
    plat::TMenu& DizMenu() override { return *this; }

    // Opens the menu at a screen point and returns when it has closed; OnClose follows.
    void Popup(int X, int Y) override;
    void Popup(plat::TPoint P) { Popup(P.X, P.Y); }
    void PopupAtCursor();
    void PopupAtControl(
        plat::TCustomControl* AControl, TPopopControlPosition Position, int DeltaX = 0, int DeltaY = 0);
    plat::TNotifyEvent OnClose;

protected:
    void Notification(plat::TComponent* AComponent, plat::TOperation Operation) override;
    // Items added while the menu was loading get its handlers now.
    void Loaded() override;
    // The class library's popup at the placed point.
    virtual void ShowPopup(int X, int Y);
};

// The styled menu bar of a form. Items added outside BeginUpdate/EndUpdate get the menu's handlers
// at the next EndUpdate or when the menu is loaded; while updating the bar paints nothing.
class TDizMainMenu : public plat::TMainMenu, public TDizMenuCore, public IDizMenu {
public:
    explicit TDizMainMenu(plat::TComponent* AOwner);
    ~TDizMainMenu() override;

    void SetMenuStyler(TCustomDizMenuStyler* Value);
    void RefreshDizMenu(bool Remeasure) override;
    TCustomDizMenuStyler* GetCurrentMenuStyler() override { return FCurrentMenuStyler; }
    // RefreshDizMenu with measuring again.
    void Refresh() { RefreshDizMenu(true); }
    void UpdateItems() override;

    void BeginUpdate();
    void EndUpdate();
    void MenuChanged(plat::TObject* Sender, plat::TMenuItem* Source, bool Rebuild) override;
    void ExpandItemWidth(plat::TObject* Sender, plat::TCanvas& ACanvas, int& Width, int& Height) override;
    void AdvancedDrawItem(
        plat::TObject* Sender, plat::TCanvas& ACanvas, plat::TRect ARect, unsigned State) override;
    plat::TMenu& DizMenu() override { return *this; }
    // The class library's merge, unchanged.
    void Merge(plat::TMainMenu* Menu) { plat::TMainMenu::Merge(Menu); }
    // An MDI frame's Menu lists the frame's children at the end of its WindowMenu, after a marker
    // line: "1 Alpha", "2 beta" by caption ignoring case, group 205, the active one checked.
    void RefreshWindowList();

protected:
    void Loaded() override;
    void Notification(plat::TComponent* AComponent, plat::TOperation Operation) override;

private:
    void LinkFont();
    // Hooks the owner's window-list notice once the owner is an MDI frame.
    void HookMDIFrame();
    plat::TFormHook FMDIHook;
};

// The marker line before a window list, found by this shortcut value.
constexpr plat::TShortCut MDIWindowListMarker = 0xABCD;
// The active MDI child's icon left of the first bar item, when ARect leaves room for it (its left
// at 5 or more, and at least the icon's width).
void DrawMDIChildIcon(
    TDizMainMenu& Menu, const plat::TMenuItem& Item, plat::TCanvas& Canvas, plat::TRect ARect);

// The menu's handlers for the item, or for every item at every level (Source null): the measuring
// handler unless the item has one, the painting handler unless it paints itself.
void HookMenuItems(TDizMenuCore& Menu, plat::TMenuItem* Source);
// Takes this menu's handlers off the item and its sub-items (they leave the menu for another).
void UnhookMenuItems(TDizMenuCore& Menu, plat::TMenuItem& Item);
// The styled menu of a menu or of an item's menu; null for anything else.
IDizMenu* GetDizMenu(plat::TComponent* Component);
void RefreshDizMenu(IDizMenu* Menu, bool ReMeasure);
// Qt's own menu effects are off while any styled menu exists.
bool MenuEffectsSuppressed();
