#pragma once
// The face of a glow button, drawn or measured from one flat record of inputs: the two-part
// gradient face, the frame for the button's place in a joined row, the focus rectangle, the
// glyph, the caption with its notes, and the drop-down part. No button is needed: what the
// painter would ask the button is carried in the record. The geometry comes from the pure
// functions below, which draw nothing.

#include "ui/controls/ControlTypes.h"
#include "ui/controls/GlassButtonShapes.h"

#include "ui/foundation/GdiplusBase.h"

#include "platform/canvas/Canvas.h"
#include "platform/canvas/ImageList.h"

#include <string>
#include <vector>

class TDizGPPicture;

namespace plat {
class TBitmap;
class TGraphic;
} // namespace plat

// Where a glow button's drop-down part sits.
enum class TDropDownPosition { dpRight, dpBottom };
// A glow button's place in a row of joined buttons.
enum class TButtonPosition { bpStandalone, bpLeft, bpMiddle, bpRight };

struct TGlowFaceInputs {
    // What the painter would otherwise ask the button.
    unsigned HidePrefixFlag = 0; // GetHidePrefixFlag of the button
    int MaxWidth = 0; // Constraints.MaxWidth, 0 = none (measuring)
    int MaxHeight = 0; // Constraints.MaxHeight, 0 = none (measuring)
    bool ParentIsQuickAccessToolBar = false;

    plat::TRect R;
    plat::TColor Color = plat::clWhite, ColorTo = plat::clWhite;
    plat::TColor ColorMirror = plat::clSilver, ColorMirrorTo = plat::clWhite;
    plat::TColor BorderColor = plat::clSilver;
    plat::TColor BorderColorFocused = 0xE4AD89;
    TGDIPGradient Gradient = TGDIPGradient::ggVertical;
    TGDIPGradient GradientMirror = TGDIPGradient::ggVertical;
    std::string Caption, WideCaption;
    bool DefaultCaptionDrawing = true;
    plat::TFont* Font = nullptr; // required when there is text or measuring
    plat::TCustomImageList* Images = nullptr;
    plat::TCustomImageList* DisabledImages = nullptr;
    int ImageIndex = -1;
    bool ImagesEnabled = true;
    TButtonLayout Layout = TButtonLayout::blGlyphLeft;
    bool DropDownButton = false;
    bool HotLook = false;
    bool Enabled = true;
    bool FocusBorder = false;
    TDropDownPosition DropDownPosition = TDropDownPosition::dpRight;
    TDizGPPicture* Picture = nullptr;
    plat::TGraphic* Icon = nullptr; // stretched to the glyph size
    plat::TPoint GlyphSize { 0, 0 };
    TAntiAlias AntiAlias = TAntiAlias::aaClearType;
    bool DefaultPicDrawing = true;
    plat::TBitmap* GlyphBitmap = nullptr; // used when larger than 1 x 1
    int DropDownHotPart = 0; // 0 mouse not involved, 1 over the drop-down part, 2 over the button part
    bool PlainFace = false;
    bool MouseEnter = false;
    TButtonPosition Position = TButtonPosition::bpStandalone;
    bool DropDownSplit = true;
    bool HasBorder = true;
    bool OverlappedText = false;
    bool WordWrap = false;
    bool Measure = false;
    bool Rounded = true;
    TDropDownDirection DropDownDirection = TDropDownDirection::ddDown;
    int Spacing = 2;
    StringTrimming Trimming = StringTrimming::StringTrimmingNone;
    std::vector<std::string> Notes;
    plat::TFont* NotesFont = nullptr; // required when there are notes
    bool DownChecked = false;
    bool DroppedDown = false;
    bool TranspHoverFace = false;
    bool IsOnGlassQAT = false;
    int MarginHorz = 0, MarginVert = 0;
    bool NoBorderDefault = false;
    bool AlwaysShowAccel = false;

    plat::TPoint Size { 0, 0 }; // out: what the content needs
};

// Draws (or, with Measure, measures and draws only face, frame and focus rectangle) the face.
// Raises "Could not allocate memory for image" when a picture's bytes find no memory.
void PaintGlowButtonFace(plat::TCanvas& Canvas, TGlowFaceInputs& In);
// Sets Measure and measures the content as PaintGlowButtonFace does then, into In.Size, drawing
// nothing and needing no surface: what a button's size needs, without a scratch image.
void MeasureGlowButtonFace(TGlowFaceInputs& In);

// The process-wide switch that draws the split line of a split drop-down part also without the
// hot look (off at start).
bool GetDrawSplitLineAlways();
void SetDrawSplitLineAlways(bool Value);

// ---- Geometry, without painting ----

// The drop-down part and the button part of R.
struct TGlowParts {
    plat::TRect DropDown;
    plat::TRect Button;
    int DropDownWidth = 0;
};
TGlowParts GlowFaceParts(const TGlowFaceInputs& In, float Scale);

// One gradient fill of the face, in drawing order.
struct TGlowFill {
    plat::TRect R;
    plat::TColor From, To;
    TGDIPGradient Kind;
    bool UpperHalf;
    friend bool operator==(const TGlowFill&, const TGlowFill&) = default;
};
// The fills of the face, empty when no face is drawn.
std::vector<TGlowFill> GlowFaceFills(const TGlowFaceInputs& In, float Scale);

// The caption with its "\n" markers: a blank each when a glyph size is forced, else LF CR.
std::string GlowCaptionText(const std::string& Caption, bool GlyphSizeSet);

// The glyph's size plus the spacing the layout adds beside or above the text.
plat::TPoint GlowGlyphSize(const TGlowFaceInputs& In, bool HasText);

// Measured text: caption box (X is where GDI+ started it) and the notes.
struct TGlowTextMetrics {
    float Xm = 0; // the caption's measured left
    float tw = 0, th = 0; // caption
    float nw = 0, nh = 0; // notes
};
plat::TPoint GlowMeasuredSize(
    TButtonLayout Layout, bool GdiPlus, const TGlowTextMetrics& M, plat::TPoint Glyph, int Spacing);

// Where the text rectangle and the glyph go once measured. BW and BH are the button part's size.
struct TGlowPlacement {
    TBoxF Text;
    plat::TPoint Glyph;
};
TGlowPlacement PlaceGlowContent(const TGlowFaceInputs& In, const plat::TRect& R, bool GdiPlus,
    const TGlowTextMetrics& M, plat::TPoint Glyph, int BW, int BH);

// The rectangle the caption's text covers once In.R is painted (notes left out); empty when no
// caption is drawn. Whatever should leave the caption readable (a key tip) keeps out of it.
plat::TRect GlowCaptionRect(TGlowFaceInputs& In);

// Top-left of the drop-down arrow in the drop-down part.
plat::TPoint GlowArrowPoint(const plat::TRect& DropDown, TDropDownDirection Direction);
