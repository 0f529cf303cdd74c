#pragma once
// Process-wide values of the toolbar unit: the DPI scale and pixels per inch that the ribbon's
// dock panels and pager write when they are scaled to a screen (buttons and appearances only
// read them), and the system font choice. GUI thread only.

namespace plat {
class TFont;
}

// Scale factor of the ribbon's pixel sizes; 1.0 at 96 pixels per inch and at start.
float RibbonDPIScale();
void SetRibbonDPIScale(float Value);

// Pixels per inch the ribbon was last scaled or sized for; 96 at start.
int ToolBarPixelsPerInch();
void SetToolBarPixelsPerInch(int Value);

// "Segoe UI" 9 pt with UseSegoe, else "Tahoma" 8 pt; colour, style and the rest stay.
void ApplySystemFont(plat::TFont& Font, bool UseSegoe);
