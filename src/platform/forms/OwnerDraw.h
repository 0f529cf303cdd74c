#pragma once
// Owner drawing of list and combo box items: the control hands its canvas, prepared with the
// colours of the item's state, to a handler that paints one item.

#include "platform/canvas/Types.h"

#include <functional>

namespace plat {

class TObject;

enum TOwnerDrawStateFlag : unsigned {
    odSelected = 1u << 0,
    odGrayed = 1u << 1,
    odDisabled = 1u << 2,
    odChecked = 1u << 3,
    odFocused = 1u << 4,
    odComboBoxEdit = 1u << 5,
};
using TOwnerDrawState = unsigned;

// Control is the list or combo box; its Canvas() draws while the handler runs.
using TDrawItemEvent
    = std::function<void(TObject* Control, int Index, const TRect& Rect, TOwnerDrawState State)>;

} // namespace plat
