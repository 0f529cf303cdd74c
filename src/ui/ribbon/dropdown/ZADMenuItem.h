#pragma once
// One entry of the drop-downs' check-item popups: a caption, a check mark, and a linked control
// whose visibility a click on an auto-check item toggles. Items form a tree; a popup lists one
// level, and an item with sub-items opens the next level beside it.

#include "ui/support/DbgList.h"

#include "platform/canvas/Types.h"
#include "platform/classes/Component.h"

#include <string>

class TZADMenuItem {
public:
    TZADMenuItem() = default;
    // Frees the sub-items, never the linked object.
    ~TZADMenuItem();
    TZADMenuItem(const TZADMenuItem&) = delete;
    TZADMenuItem& operator=(const TZADMenuItem&) = delete;

    // A new sub-item at the end, whose parent is this item.
    TZADMenuItem* Add();
    void Clear();
    bool HasChildren() const { return FItems.Count() > 0; }
    int Count() const { return FItems.Count(); }
    // An index outside the list raises the list's error.
    TZADMenuItem* Items(int Index) const { return FItems[Index]; }
    // Kept for the published interface; removes nothing.
    void RemoveItem(int) { }

    TZADMenuItem* ParentItem() const { return FParentItem; }
    void SetParentItem(TZADMenuItem* Value) { FParentItem = Value; }

    // Enabled and Checked gate the check mark; Visible, Width, Height and Hint are only kept.
    bool Enabled = true;
    bool Visible = true;
    plat::TRect BoundRect;
    int Height = 0;
    std::string Caption;
    int Width = 0;
    bool Checked = false;
    std::string Hint;
    // A click toggles the linked control's visibility.
    bool AutoCheck = false;
    // The linked control; nil at creation.
    plat::TObject* Objects = nullptr;

private:
    TDbgList<TZADMenuItem> FItems;
    TZADMenuItem* FParentItem = nullptr;
};
