#pragma once
// The demo's pictures, drawn here on a 16-unit grid so that each comes out clear at 16 and at
// 32 pixels: the image lists of the ribbon, the toolbars and the menus are filled from them.

#include "platform/canvas/Canvas.h"
#include "platform/canvas/ImageList.h"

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

// Paints picture P at Size x Size on a magenta ground (the image lists' key colour).
void DrawDemoPicture(plat::TCanvas& Canvas, TDemoPicture P, int Size);

// Fills List (emptied first) with every picture at Size pixels, in the order of TDemoPicture.
void FillDemoImages(plat::TCustomImageList& List, int Size);
