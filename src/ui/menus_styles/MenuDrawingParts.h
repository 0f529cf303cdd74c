#pragma once
// Shared between the engine's units: the caption and notes text painter and the notes splitter.

#include "ui/menus_styles/MenuDrawing.h"

#include <vector>

// The caption split at every notes marker (backslash, "n"); one part when there is none.
std::vector<std::string> SplitNotes(const std::string& Caption);
bool HasNotesMarker(const std::string& Caption);

// The item's image list holds its image.
inline bool HasMenuImage(const TMenuItemFacts& I)
{
    return I.Images && I.ImageIndex >= 0 && I.ImageIndex < I.Images->Count();
}

// The icon column and the side bar as wide as their sizes at the menu's scale; the side bar's
// splitter is a line and keeps its width.
int MenuIconColumnWidth(TCustomDizMenuStyler& Styler);
int MenuSideBarWidth(TCustomDizMenuStyler& Styler);

// Draws Text into R with the item's font and colours; with DT_CALCRECT only measures, turning R
// into the text's rectangle (unchanged when anti-aliased text asks nothing to be measured).
void DrawMenuText(const TMenuItemFacts& Item, TCustomDizMenuStyler& Styler, plat::TCanvas& Canvas,
    const std::string& Text, plat::TRect& R, TOwnerDrawState State, unsigned Flags);
