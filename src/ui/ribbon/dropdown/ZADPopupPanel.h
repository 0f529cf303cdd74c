#pragma once
// The list panel of the check-item popups: one level of a TZADMenuItem tree stacked in rows,
// painted with a menu styler's icon column, selected item, check cells and glyphs. Hovering an
// item with sub-items opens them in a second popup beside it; a click on an auto-check item
// toggles its linked control's visibility.

#include "ui/menus_styles/CustomizeOption.h"
#include "ui/ribbon/dropdown/ZADMenuItem.h"

class TCustomDizMenuStyler;
class TZADPopupWindow;

// The popups' framed gradient panel: the option panel's look with margins of 2.
class TZADCustomPopupPanel : public TOptionSelectorPanel {
public:
    explicit TZADCustomPopupPanel(plat::TComponent* AOwner);
};

class TZADPopupPanel : public TZADCustomPopupPanel {
public:
    explicit TZADPopupPanel(plat::TComponent* AOwner);

    // The item whose sub-items are listed (not owned); writing it arranges them.
    TZADMenuItem* Items() const { return FItems; }
    void SetItems(TZADMenuItem* Value);
    TCustomDizMenuStyler* DizMenuStyler() const { return FDizMenuStyler; }
    void SetDizMenuStyler(TCustomDizMenuStyler* Value) { FDizMenuStyler = Value; }
    // 24 at the toolbar's scale unless one was set.
    int ItemHeight() const;
    void SetItemHeight(int Value) { FItemHeight = Value; }
    int HotItem() const { return FHotItem; }
    // A change closes the old hot item's sub-popup and repaints both items.
    void SetHotItem(int Value);
    int PopupItem() const { return FPopupItem; }
    bool ShowImageBar() const { return FShowImageBar; }
    void SetShowImageBar(bool Value) { FShowImageBar = Value; }
    bool ShowIconBar() const { return FShowIconBar; }
    void SetShowIconBar(bool Value) { FShowIconBar = Value; }
    plat::TColor ImageBarColor() const { return FImageBarColor; }
    void SetImageBarColor(plat::TColor Value) { FImageBarColor = Value; }
    plat::TColor ImageBarColorTo() const { return FImageBarColorTo; }
    void SetImageBarColorTo(plat::TColor Value) { FImageBarColorTo = Value; }
    // The sub-popup, once an item with sub-items was hovered.
    TZADPopupWindow* ItemPopup() const { return FItemPopup; }

    // The icon column (when shown) and the image column at the toolbar's scale.
    int IconColumnWidth() const;
    int ImageColumnWidth() const;
    // Lays out the first level: one column at least 70 wide, rows of ItemHeight.
    void ArrangeItems();
    // The first item whose rectangle holds the point; -1 when none.
    int IndexOfItemAt(int X, int Y) const;
    void InvalidateItem(int ItemIndex);
    // Inverts the linked control's visibility and checks the item after it.
    void ToggleCheck(int ItemIndex);
    // An auto-check item toggles; any other does nothing.
    void ClickItem(int Index);
    // Opens the hot item's sub-items beside it (right, or left at the work area's edge).
    void ShowSubItems();
    void HideSubItems();
    // No sub-popup, no hot item.
    void ResetState();

protected:
    void Paint() override;
    void MouseMove(plat::TShiftState Shift, int X, int Y) override;
    void MouseUp(plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y) override;
    void WndProc(plat::TMessage& Message) override;

private:
    TZADPopupWindow* Window() const;
    TZADMenuItem* Item(int Index) const;
    bool ItemHasImage(const TZADMenuItem& Item) const;
    void DrawItem(int Index);
    void DrawCheck(const plat::TRect& Cell, bool Hot);
    void DrawImage(const TZADMenuItem& Item, const plat::TRect& Cell);
    void CreateItemPopup();

    TZADMenuItem* FItems = nullptr;
    TCustomDizMenuStyler* FDizMenuStyler = nullptr;
    int FItemHeight = 0; // none set
    int FHotItem = -1;
    int FPopupItem = -1;
    bool FShowImageBar = false;
    bool FShowIconBar = false;
    int FImageBarSize = 20;
    plat::TColor FImageBarColorTo = plat::clNone;
    plat::TColor FImageBarColor = 0x808080;
    TZADPopupWindow* FItemPopup = nullptr;
};
