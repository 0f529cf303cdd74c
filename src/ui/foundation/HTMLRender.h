#pragma once
// RenderHTML lays mini-HTML mark-up out on a canvas line by line and, with the same layout, draws
// it, only measures it, or finds the link under a point. Nothing is kept between calls: pictures,
// their cache and the image list are passed in.

#include "platform/canvas/Canvas.h"
#include "platform/canvas/Font.h"

#include <string>

namespace plat {
class TCustomImageList;
}
class TDizHTMLPictureCache;
class TDizPictureContainer;

// Reading order of the text: 0 left to right, 1 right to left, 2 right to left without
// alignment, 3 right-to-left reading only.
enum class TBiDiMode { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };

struct THTMLRenderOptions {
    plat::TCustomImageList* Images = nullptr; // pictures for "IDX:" sources
    int HitX = -1; // point to hit-test, canvas coordinates
    int HitY = -1;
    int FocusIndex = -1; // 0-based number of the link that gets a focus rectangle
    int HotLink = -1; // 1-based number of the hovered link
    int ShadowOffset = 2;
    bool MeasureOnly = false; // draw nothing; the second pass measures and hit-tests
    bool FirstPassOnly = false; // only the measuring pass of every line
    bool PrintMode = false; // image-list pictures and icons through a bitmap scaled by PrintScale
    bool SelectedMode = false; // colours of the mark-up and the link colour are not applied
    bool BlinkPhase = true; // false draws BLINK text in the starting brush colour
    // With BlinkPhase false: BLINK text takes its place on the line but leaves no mark at all,
    // whatever lies under it (one pass for a blink "off" phase over any background).
    bool SkipBlinkText = false;
    bool HotOnly = false; // only the hovered link is underlined and takes hover colours
    bool WrapWords = true; // false: one line per explicit break, cut with an end ellipsis
    double PrintScale = 1.0;
    plat::TColor URLColor = plat::clBlue;
    plat::TColor HoverColor = plat::clNone;
    plat::TColor HoverFontColor = plat::clNone;
    plat::TColor ShadowColor = plat::clGray;
    TDizHTMLPictureCache* ImageCache = nullptr;
    TDizPictureContainer* Container = nullptr;
    int LineSpacing = 0;
    TBiDiMode BiDiMode = TBiDiMode::bdLeftToRight;
    plat::TColor HighlightColor = plat::clHighlight;
    plat::TColor HighlightTextColor = plat::clHighlightText;
    plat::TFontStyles HighlightStyle;
};

struct THTMLRenderResult {
    std::string HitReference; // HREF of the link under the point (set only on a hit)
    std::string PlainText; // the text of the mark-up, lines ended by CR
    std::string HitTitle; // TITLE of the link under the point; when drawing, HREF of the focused link
    int ExtentX = 0; // widest line + 2
    int ExtentY = 0; // height of the laid-out lines
    int LinkCount = 0;
    int HitLink = -1; // 1-based number of the link under the point
    plat::TRect HitRect { -1, -1, -1, -1 }; // area of that link on its line (set only on a hit)
};

// True when the point lies on a link (text links are found by measuring calls, image links by
// both kinds of call).
bool RenderHTML(plat::TCanvas& Canvas, const std::string& Text, const plat::TRect& Rect,
    const THTMLRenderOptions& Options, THTMLRenderResult& Result);

// Fills R with Count bands (0 counts as 1) going from C1 to C2, across (Horizontal) or down; a
// frame in FrameColor unless that is clNone.
void FillGradient(plat::TCanvas& Canvas, plat::TColor C1, plat::TColor C2, bool Horizontal,
    const plat::TRect& R, int Count, plat::TColor FrameColor);
