#pragma once
// The 24 preset looks of a glow button and its flat look from a colour-tone record, kept as
// tables and written into a glow button appearance through its setters (so every value fires the
// appearance's change notice). The button-side parts (font, rounded corners, the remembered
// style) are answered here and applied by the button.

#include "ui/controls/GlowButtonAppearance.h"

#include "ui/foundation/DizStyleIF.h"

#include <optional>

// What a preset asks of the button besides its appearance.
struct TGlowStyleCommon {
    bool TranspHover = false;
    bool Rounded = true;
};
TGlowStyleCommon GlowStyleCommon(TKelStyle Style);

// Writes the style's colours and gradient kinds (not the common part) into the appearance and
// answers the font colour the style sets, if any.
std::optional<plat::TColor> ApplyGlowStyleColors(TGlowButtonAppearance& A, TKelStyle Style);

// Writes the flat look of a tone record into the appearance.
void ApplyGlowColorTones(TGlowButtonAppearance& A, const TColorTones& Tones);
