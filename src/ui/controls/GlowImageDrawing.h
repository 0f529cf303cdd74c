#pragma once
// Image-list images for the glow face: through GDI+ (for glass quick access toolbars) and in the
// saturated (grey) look of a disabled image.

#include "platform/canvas/ImageList.h"

class TGPGraphics;

// Image Index of Images at P through GDI+: a 32-bit list's image with its own alpha, any other
// drawn into a bitmap (enabled, or saturated when not Enabled) whose bottom-left colour is left
// out. Nothing without a list or graphics, or with a negative index. Raises "Could not allocate
// memory for image" when no memory is left for the image's bytes.
void DrawImageListImageGDIP(
    TGPGraphics* Graphics, plat::TPoint P, plat::TCustomImageList* Images, int Index, bool Enabled);
// Image Index of Images at (X, Y) in grey, its transparency kept.
void DrawImageListSaturated(plat::HDC DC, plat::TCustomImageList* Images, int Index, int X, int Y);
