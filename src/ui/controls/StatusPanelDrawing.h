#pragma once
// Drawing routines of the status-bar unit: colour blending, banded and two-half ("Vista")
// gradients, the gauge of progress panels, shortening of text and file paths to a width, and
// one-line panel text drawn through the canvas or anti-aliased through GDI+.

#include "ui/controls/StatusBarTypes.h"
#include "ui/foundation/GdiplusBase.h"
#include "ui/support/RibbonForm.h"

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/Canvas.h"
#include "platform/forms/StdCtrls.h"

#include <string>

// One progress panel's gauge settings as the bar hands them to DrawStatusGauge.
struct TStatusGaugeSettings {
    plat::TColor Level0Color = plat::clLime, Level0ColorTo = 0xE1FFE1;
    plat::TColor Level1Color = plat::clYellow, Level1ColorTo = 0xCAFFFF;
    plat::TColor Level2Color = 0x53A9FF, Level2ColorTo = 0xA8D3FF;
    plat::TColor Level3Color = plat::clRed, Level3ColorTo = 0xCACAFF;
    int Level1Perc = 70;
    int Level2Perc = 90;
    plat::TColor BorderColor = plat::clBlack;
    bool ShowBorder = false;
    bool Stacked = false;
    bool ShowPercentage = true;
    plat::TFont* Font = nullptr; // the text font, already coloured; null keeps the canvas font
    bool CompletionSmooth = false;
    bool ShowGradient = true;
    int Steps = 11;
    int Position = 0;
    plat::TColor BackgroundColor = plat::clNone;
    TStatusGaugeOrientation Orientation = TStatusGaugeOrientation::goHorizontal;
    bool IsPercent = true;
    std::string Suffix;
    std::string Prefix;
    std::string Text;
};

// Percent of Color1 mixed with the rest of Color2; at 100 or more Color1 and at 0 or less Color2
// come back unchanged (system colours included), otherwise both are resolved first.
plat::TColor BlendColor(plat::TColor Color1, plat::TColor Color2, int Percent);

// Rect filled with Color, no outline.
void FillColorRect(plat::TCanvas& Canvas, const plat::TRect& Rect, plat::TColor Color);

// Steps solid bands (0 counts as 1) from FromColor to ToColor across the rectangle, left to
// right with AlongX, else top to bottom; neighbouring bands overlap by a pixel.
void DrawBandedGradient(plat::TCanvas& Canvas, plat::TColor FromColor, plat::TColor ToColor, int Steps,
    const plat::TRect& Rect, bool AlongX);

// Color..ColorTo over the first half and MirrorColor..MirrorColorTo over the second (one gradient
// over the whole rectangle when MirrorColor is clNone, no fill when Color is clNone or DoFill is
// off), then a one-pixel frame in FrameColor unless it is clNone.
void DrawVistaGradient(plat::TCanvas& Canvas, const plat::TRect& Rect, plat::TColor Color,
    plat::TColor ColorTo, plat::TColor MirrorColor, plat::TColor MirrorColorTo, bool Vertical,
    plat::TColor FrameColor, bool DoFill);

// Cuts two-pixel gaps every nine pixels into a gauge piece; with a clear gauge background the
// gaps show the Snapshot (the canvas area GaugeRect as it was before the gauge was drawn).
void DrawGaugeGaps(plat::TCanvas& Canvas, const plat::TRect& PieceRect, int Percent, plat::TBitmap& Snapshot,
    const plat::TRect& GaugeRect, const TStatusGaugeSettings& Settings);

// A progress gauge of Percent in Rect, with its text centred.
void DrawStatusGauge(
    plat::TCanvas& Canvas, const plat::TRect& Rect, int Percent, const TStatusGaugeSettings& Settings);

// Whether GDI+ may draw the canvas font: an installed outline font.
bool IsOutlineFontInstalled(plat::TCanvas* Canvas);

// One line of panel text in R; with DoDraw off only measures into CalcRect ((0, 0, 0, 0) for
// empty text). With AntiAlias and an outline font GDI+ draws it (aligned by Alignment, centred
// vertically, in grey when not Enabled, cut with "..." when EndEllipsis), else the canvas draws
// it with exactly the Format flags.
void DrawPanelText(plat::TCanvas& Canvas, plat::TAlignment Alignment, unsigned Format, const plat::TRect& R,
    const std::string& Text, plat::TFont* Font, bool Enabled, bool DoDraw, TAntiAlias AntiAlias,
    bool EndEllipsis, bool WordWrap, plat::TRect& CalcRect);

// One step of shortening a folder path: \a\b\ -> \...\b\ -> \...\ -> \.
void TrimPathFolder(std::string& Path);
// The path shortened folder by folder (drive last, then the bare file name) until it fits.
void FitFilePath(const std::string& Text, plat::TCanvas& Canvas, int MaxWidth, std::string& Result);
// Text cut at the end with "..." (or a path shortened in the middle with PathStyle) to fit
// MaxWidth; any failure gives an empty result.
void EllipsisText(
    bool PathStyle, const std::string& Text, plat::TCanvas& Canvas, int MaxWidth, std::string& Result);

// The colour of a status bar's corners on a ribbon form: grey, else the caption text colour of the
// form's ribbon pager, else the linked styler's border colour when set; white is drawn as black.
plat::TColor RibbonFormCornerColor(const IRibbonForm& Form, plat::TColor StylerBorder);
// The rounded bottom corners of a ribbon form drawn into a bar of Width x Height.
void DrawRibbonFormCorners(plat::TCanvas& Canvas, plat::TColor Color, int Width, int Height);
