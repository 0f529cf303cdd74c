#pragma once
// The demo's pictures, drawn here on a 16-unit grid so that each comes out clear at 16 and at
// 32 pixels: the image lists of the ribbon, the toolbars and the menus are filled from them.

#include "platform/canvas/Canvas.h"
#include "platform/canvas/ImageList.h"

#include <string>
#include <vector>

enum class TDemoPicture {
    New,
    Open,
    Save,
    Undo,
    Redo,
    Cut,
    Copy,
    Paste,
    Bold,
    Italic,
    Underline,
    AlignLeft,
    Center,
    Bullets,
    Find,
    Replace,
    Table,
    Picture,
    Chart,
    Shapes,
    Zoom,
    Print,
    Help,
    Looks,
    Gridlines,
    Window,
    TextColor,
    Highlight,
    Count
};

// The inks of the pictures' strokes and outlines: dark blue for light faces, near white for dark.
constexpr plat::TColor DarkDemoInk = 0x6A3C1E;
constexpr plat::TColor LightDemoInk = 0xF0F0F0;

// Paints picture P at Size x Size over what Canvas holds, its strokes and outlines in Ink.
void DrawDemoPicture(plat::TCanvas& Canvas, TDemoPicture P, int Size, plat::TColor Ink);

// Fills List (emptied first) with every picture at Size pixels on a transparent ground, in the
// order of TDemoPicture, its strokes and outlines in Ink.
void FillDemoImages(plat::TCustomImageList& List, int Size, plat::TColor Ink);

// The groups' option indicator, 7 x 7 on a transparent ground, in Ink: the picture's bytes.
std::string OptionIndicatorBytes(plat::TColor Ink);

// The ink that stands out most from a face of the colours Grounds (a gradient's colours).
plat::TColor DemoInk(const std::vector<plat::TColor>& Grounds);
