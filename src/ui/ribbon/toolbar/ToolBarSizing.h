#pragma once
// The size of a toolbar button from its parts, apart from any control: the length along the
// toolbar and the thickness across it. TDizCustomToolBarButton::AdjustSize gathers the parts and
// fits the thickness to the toolbar.

#include "ui/menus_styles/ToolBarItems.h"

struct TButtonSizeParts {
    int ImageLength = 0; // L: the image along the toolbar
    int ImageThickness = 0; // T: the image across it
    int TextWidth = 0; // TW: 0 without a caption shown
    int TextHeight = 0; // TH: the "gh" height of the button's font
    int Spacing = 4;
    int OffSet = 4;
    int DropDownSectWidth = 12;
    TGlyphPosition GlyphPosition = TGlyphPosition::gpLeft;
    bool DropDownButton = false;
    // A horizontal button of a quick access toolbar pads its length twice.
    bool QuickAccessPadding = false;
};

struct TButtonExtent {
    int Length = 0;
    int Thickness = 0;
};

// The smallest length a button takes, before its drop-down section.
constexpr int MinToolBarButtonLength = 15;

TButtonExtent ButtonExtent(const TButtonSizeParts& P);
