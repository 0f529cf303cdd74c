#pragma once
// Outline geometry of the glass button: the rounded and curved body, the shines, the glow ellipse
// and the background symbols, described as figures of lines, arcs and curves. Tests read the
// figures without a window; painting turns them into GDI+ paths.

#include "ui/foundation/GdiplusBase.h"

#include "platform/canvas/Colors.h"
#include "platform/canvas/Types.h"

#include <memory>
#include <vector>

class TGPGraphicsPath;

enum class TButtonDirection { bdLeft, bdRight };
enum class TButtonShape { btsRectangle, btsCurvedRectangle };
enum class TBackGroundSymbol {
    bsArrowLeft,
    bsArrowRight,
    bsArrowUp,
    bsArrowDown,
    bsPlay,
    bsPause,
    bsStop,
    bsFastForward,
    bsForward,
    bsBackward,
    bsFastBackward,
    bsSpeaker,
    bsNoSpeaker,
    bsNone,
    bsRecord,
    bsCustom
};

// A rectangle given as x, y, width and height in real numbers.
struct TBoxF {
    float X = 0, Y = 0, W = 0, H = 0;
    friend bool operator==(const TBoxF&, const TBoxF&) = default;
};

// One step of a figure, in the order GDI+ would be asked for it.
struct TFigureStep {
    enum class Kind { Line, Arc, Curve, Ellipse, Polygon };
    Kind kind = Kind::Line;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0; // Line
    TBoxF box; // Arc, Ellipse
    float start = 0, sweep = 0; // Arc, degrees clockwise from the positive x-axis
    std::vector<plat::TPoint> points; // Curve (cardinal spline), Polygon
};

// A closed figure (the glass button's paths are all built with the alternate fill mode and closed).
struct TFigure {
    std::vector<TFigureStep> steps;
    bool closed = true;
};

// Shape routines; R is (x, y, w, h).
TFigure CreateRoundRectPath(const plat::TRect& R, int Radius);
TFigure CreateCurvedRectPath(const plat::TRect& R, TButtonDirection Direction);
TFigure CreateCurvedShinePath(const plat::TRect& R, TButtonDirection Direction);
TFigure CreateTopRoundedRectPath(const plat::TRect& R, int Radius);
// R given as (Left, Top, Right, Bottom): one ellipse around it, reaching well below.
TFigure CreateGlowEllipsePath(const plat::TRect& R);

std::unique_ptr<TGPGraphicsPath> MakeGPPath(const TFigure& Figure);

// Where the layers of the face go for a client size.
struct TGlassBodyGeometry {
    plat::TRect Outer; // (x, y, w, h) of the outer frame
    plat::TRect Inner; // body and inner frame
    int ShineHeight = 0; // hs; no shine when 0 or less, or without width
    plat::TRect Shine; // the shine's path box
    TBoxF ShineGradient; // the rectangle of the shine's gradient brush
    TBoxF GlowEllipse;
    plat::TRect FocusFrame; // the dotted focus frame's box
};
TGlassBodyGeometry GlassBodyGeometry(int W, int H, TButtonShape Shape);

// The symbol drawn into the body: strokes, filled shapes and outlines with their pen widths.
struct TSymbolPart {
    enum class Kind { ArrowLine, FillPolygon, FillRect, OutlinePolygon, Line, FillEllipse };
    Kind kind = Kind::Line;
    float penWidth = 0;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0; // lines
    TBoxF box; // rectangles and the circle
    std::vector<plat::TPoint> points; // polygons
};
std::vector<TSymbolPart> BackGroundSymbolParts(TBackGroundSymbol Symbol, int W, int H);
