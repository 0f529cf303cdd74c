#pragma once
// Enumerations and small helpers shared by the buttons, bars, key-tip window and glow routines.

// The drawn state of glass and glow buttons (the glass button never uses absDropDown).
enum class TDizButtonState { absUp, absDisabled, absDown, absDropDown, absExclusive };

// Where a button's picture stands relative to its caption.
enum class TButtonLayout {
    blGlyphLeft,
    blGlyphTop,
    blGlyphRight,
    blGlyphBottom,
    blGlyphLeftAdjusted,
    blGlyphRightAdjusted,
    blGlyphTopAdjusted,
    blGlyphBottomAdjusted
};

// Where a key tip is placed next to its control.
enum class TShortCutHintPos {
    shpLeft,
    shpTop,
    shpRight,
    shpBottom,
    shpCenter,
    shpAuto,
    shpTopLeft,
    shpTopRight,
    shpAboveTop,
    shpAboveTopLeft,
    shpAboveTopRight,
    shpBottomLeft,
    shpBottomRight,
    shpBelowBottom,
    shpBelowBottomLeft,
    shpBelowBottomRight,
    shpBelowBottomCenter
};

// The kind of a GDI+ gradient fill of a glow face.
enum class TGDIPGradient { ggRadial, ggVertical, ggDiagonalForward, ggDiagonalBackward };

// Direction of a drop-down arrow.
enum class TDropDownDirection { ddDown, ddRight, ddUp };

#include <string>

// The read-only Version text of a control: the four bytes of its version number, high to low,
// as decimal numbers joined by full stops.
inline std::string VersionText(unsigned Nr)
{
    return std::to_string((Nr >> 24) & 0xFF) + "." + std::to_string((Nr >> 16) & 0xFF) + "."
        + std::to_string((Nr >> 8) & 0xFF) + "." + std::to_string(Nr & 0xFF);
}
