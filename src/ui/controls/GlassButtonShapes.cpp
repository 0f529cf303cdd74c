/*
 * Turns button sizes into plain geometry first and into GDI+ paths last. The figure routines list
 * their steps in drawing order, and MakeGPPath replays such a list into one path.
 * GlassBodyGeometry derives the boxes of the face's layers from the client size, and
 * BackGroundSymbolParts scales a symbol to that size as a list of strokes and shapes. Nothing is
 * kept between calls, so equal arguments give equal figures. Apart from the glow ellipse, the
 * figure routines read a TRect's Right and Bottom as width and height.
 */
#include "ui/controls/GlassButtonShapes.h"

#include "ui/foundation/GPGraphicsPath.h"

#include "platform/classes/SysUtils.h"

#include <algorithm>

using namespace plat;

namespace {

using Kind = TFigureStep::Kind;

TFigureStep Line(float x1, float y1, float x2, float y2)
{
    TFigureStep s;
    s.kind = Kind::Line;
    s.x1 = x1;
    s.y1 = y1;
    s.x2 = x2;
    s.y2 = y2;
    return s;
}

// The box is that of the whole ellipse, not of the piece drawn, and a negative sweep runs
// anticlockwise. Arc(0, 0, 16, 16, 180, 90) goes from (0, 8) round the top left to (8, 0).
TFigureStep Arc(float x, float y, float w, float h, float start, float sweep)
{
    TFigureStep s;
    s.kind = Kind::Arc;
    s.box = { x, y, w, h };
    s.start = start;
    s.sweep = sweep;
    return s;
}

TFigureStep Curve(std::vector<TPoint> points)
{
    TFigureStep s;
    s.kind = Kind::Curve;
    s.points = std::move(points);
    return s;
}

// Rounds to a whole pixel where a plain cast would cut towards zero: 8.66 becomes 9, not 8.
int RoundI(double v)
{
    return static_cast<int>(Round(v));
}

// Rectangles here are (x, y, w, h) kept in a TRect's fields.
struct XYWH {
    int x, y, w, h;
};
// Copies the fields without arithmetic; a rectangle of edges must be turned into sizes before it
// gets here.
XYWH Box(const TRect& r)
{
    return { r.Left, r.Top, r.Right, r.Bottom };
}

} // namespace

// Goes clockwise from the left end of the top left arc, each side starting where the arc before it
// ends. With R (0, 0, 99, 39) and radius 8 the top side runs from x 8 to 91 and the top right
// arc's box starts at x 83. Radius should not exceed half the shorter side, or the sides run
// backwards.
TFigure CreateRoundRectPath(const TRect& R, int Radius)
{
    const auto [x, y, w, h] = Box(R);
    // A negative radius (the focus frame's, two less than the body's) is square corners: the
    // arcs drop out and the sides meet, where overshooting sides would cut across the corners.
    const float r = static_cast<float>(std::max(Radius, 0));
    const float d = 2 * r;
    TFigure f;
    f.steps = {
        Arc(x, y, d, d, 180, 90),
        Line(x + r, y, x + w - r, y),
        Arc(x + w - d, y, d, d, 270, 90),
        Line(x + w, y + r, x + w, y + h - r),
        Arc(x + w - d, y + h - d, d, d, 0, 90),
        Line(x + w - r, y + h, x + r, y + h),
        Arc(x, y + h - d, d, d, 90, 90),
        Line(x, y + h - r, x, y + r),
    };
    return f;
}

// One end is a half circle as high as the button, the other a hollow curve through five points.
// The half circle's box is h wide, so w must be at least h for the ends to stay apart. For h 40
// and bdRight the hollow end reaches in by 0, 6, 8, 6 and 0 pixels at heights 0, 10, 20, 30 and
// 40; h / 6 and h / 4 are integer divisions, only the middle point is rounded.
TFigure CreateCurvedRectPath(const TRect& R, TButtonDirection Direction)
{
    const auto [x, y, w, h] = Box(R);
    TFigure f;
    if (Direction == TButtonDirection::bdRight) {
        // The arc sweeps -180 from the bottom, so it passes through the right edge and ends at the
        // top; a positive sweep would bulge into the body instead.
        f.steps = {
            Curve({ { x, y }, { x + h / 6, y + h / 4 }, { RoundI(x + h / 4.85), y + h / 2 },
                { x + h / 6, y + (3 * h) / 4 }, { x, y + h } }),
            Line(x, y + h, x + w - h, y + h),
            Arc(x + w - h, y, h, h, 90, -180),
            Line(x + w - h, y, x, y),
        };
    } else {
        f.steps = {
            Arc(x, y, h, h, 90, 180),
            Line(x + h, y, x + w, y),
            Curve({ { x + w, y }, { x + w - h / 6, y + h / 4 }, { RoundI(x + w - h / 4.7), y + h / 2 },
                { x + w - h / 6, y + (3 * h) / 4 }, { x + w, y + h } }),
            Line(x + h, y + h, x + w, y + h),
        };
    }
    return f;
}

// Here h is the height of the shine alone, so the round end is a quarter circle of radius h cut
// from a box of 2 * h. The steps leave one long edge open, the top for bdRight and the bottom for
// the other direction, and closing the figure draws it.
TFigure CreateCurvedShinePath(const TRect& R, TButtonDirection Direction)
{
    const auto [x, y, w, h] = Box(R);
    TFigure f;
    if (Direction == TButtonDirection::bdRight) {
        // Kept in a variable because the curve's end and the bottom line's start must be the same
        // point. With x 1 and h 18 it is 1 + 7.66, rounded to 9.
        const int bx = RoundI(x + h / 2.35);
        f.steps = {
            Curve({ { x, y }, { x + h / 3, y + h / 2 }, { bx, y + h } }),
            Line(bx, y + h, x + w - h, y + h),
            Arc(x + w - 2 * h, y, 2 * h, 2 * h, 0, -90),
        };
    } else {
        f.steps = {
            Arc(x, y, 2 * h, 2 * h, 180, 90),
            Line(x + h, y, x + w, y),
            Curve({ { x + w, y }, { x + w - h / 3, y + h / 2 }, { RoundI(x + w - h / 2.35), y + h } }),
        };
    }
    return f;
}

// Only the two upper corners have arcs; the sides run down to square lower corners, and the last
// line climbs back to where the first arc began.
TFigure CreateTopRoundedRectPath(const TRect& R, int Radius)
{
    const auto [x, y, w, h] = Box(R);
    // A negative radius (the focus frame's, two less than the body's) is square corners: the
    // arcs drop out and the sides meet, where overshooting sides would cut across the corners.
    const float r = static_cast<float>(std::max(Radius, 0));
    const float d = 2 * r;
    TFigure f;
    f.steps = {
        Arc(x, y, d, d, 180, 90),
        Line(x + r, y, x + w - r, y),
        Arc(x + w - d, y, d, d, 270, 90),
        Line(x + w, y + r, x + w, y + h),
        Line(x + w, y + h, x, y + h),
        Line(x, y + h, x, y + r),
    };
    return f;
}

TFigure CreateGlowEllipsePath(const TRect& R)
{
    const float w = static_cast<float>(R.Right - R.Left);
    const float h = static_cast<float>(R.Bottom - R.Top);
    TFigureStep e;
    e.kind = Kind::Ellipse;
    // The ellipse is centred across the rectangle but its middle lies on the bottom edge: it
    // starts 0.15 h above and is 2.3 h high, and -0.15 + 1.15 is 1. For edges (1, 1, 100, 40) the
    // box is (-33.65, -4.85, 168.3, 89.7) with its centre at y 40.
    e.box = { R.Left - 0.35f * w, R.Top - 0.15f * h, 1.7f * w, 2.3f * h };
    TFigure f;
    f.steps = { e };
    return f;
}

// The order of the steps matters, since GDI+ joins an open step to the end of the one before with
// a straight line. Small gaps between steps are bridged that way, such as from the end of a
// straight side to the start of a half circle.
std::unique_ptr<TGPGraphicsPath> MakeGPPath(const TFigure& Figure)
{
    auto path = std::make_unique<TGPGraphicsPath>(FillMode::FillModeAlternate);
    for (const TFigureStep& s : Figure.steps) {
        switch (s.kind) {
        case Kind::Line:
            path->AddLine(s.x1, s.y1, s.x2, s.y2);
            break;
        case Kind::Arc:
            path->AddArc(s.box.X, s.box.Y, s.box.W, s.box.H, s.start, s.sweep);
            break;
        case Kind::Ellipse:
            path->AddEllipse(s.box.X, s.box.Y, s.box.W, s.box.H);
            break;
        case Kind::Curve:
        case Kind::Polygon: {
            // The integer points are copied into GDI+'s own point type; the buffer has to live
            // only until the Add call returns, because the path keeps its own copy.
            std::vector<TGPPoint> points;
            for (const TPoint& p : s.points)
                points.push_back({ p.X, p.Y });
            if (s.kind == Kind::Curve)
                path->AddCurve(points.data(), static_cast<int>(points.size()));
            else
                path->AddPolygon(points.data(), static_cast<int>(points.size()));
            break;
        }
        }
    }
    if (Figure.closed)
        path->CloseFigure();
    return path;
}

// The TRects filled here hold x, y, width and height. For a client size of 103 by 43 the outer
// frame is 102 by 42, the inner one starts at 1 and is 100 by 40, and the shine height is 20.
TGlassBodyGeometry GlassBodyGeometry(int W, int H, TButtonShape Shape)
{
    TGlassBodyGeometry g;
    // One less than the client size, because an outline of width w touches the pixel column x + w;
    // with the full W it would fall outside.
    g.Outer = { 0, 0, W - 1, H - 1 };
    g.Inner = { 1, 1, W - 3, H - 3 };
    g.ShineHeight = (H - 3) / 2;
    g.Shine = { 1, 1, W - 3, g.ShineHeight + 1 };
    g.ShineGradient = { 1, 1, static_cast<float>(W - 4), static_cast<float>(g.ShineHeight + 1) };
    // This call needs edges, not sizes, unlike the other figure routines; only the ellipse's box
    // is kept from the figure.
    const TFigure glow = CreateGlowEllipsePath(Rect(1, 1, W - 3, H - 3));
    g.GlowEllipse = glow.steps.front().box;
    // The focus frame lies 4 pixels inside the edges, or 6 and 5 for the curved shape.
    g.FocusFrame
        = Shape == TButtonShape::btsRectangle ? TRect { 4, 4, W - 8, H - 8 } : TRect { 6, 5, W - 12, H - 10 };
    return g;
}

namespace {

TSymbolPart ArrowLine(float w, float x1, float y1, float x2, float y2)
{
    TSymbolPart p;
    p.kind = TSymbolPart::Kind::ArrowLine;
    p.penWidth = w;
    p.x1 = x1;
    p.y1 = y1;
    p.x2 = x2;
    p.y2 = y2;
    return p;
}

// penWidth stays 0 for filled polygons; the outlined speaker body passes its own.
TSymbolPart Polygon(TSymbolPart::Kind kind, std::vector<TPoint> points, float penWidth = 0)
{
    TSymbolPart p;
    p.kind = kind;
    p.points = std::move(points);
    p.penWidth = penWidth;
    return p;
}

TSymbolPart FillRect(float x, float y, float w, float h)
{
    TSymbolPart p;
    p.kind = TSymbolPart::Kind::FillRect;
    p.box = { x, y, w, h };
    return p;
}

// The speaker's body and line; with `crossed` the stroke through it too.
std::vector<TSymbolPart> Speaker(int iw, int ih, bool crossed)
{
    const float w = static_cast<float>(iw), h = static_cast<float>(ih);
    // The x where the speaker's box meets its cone, a little left of the middle: 30 - 4 = 26 for
    // iw 60. The other outline points are measured from it.
    const int k = iw / 2 - iw / 15;
    std::vector<TSymbolPart> parts;
    parts.push_back(Polygon(TSymbolPart::Kind::OutlinePolygon,
        { { k - iw / 6, ih / 10 + ih / 4 }, { k, ih / 10 + ih / 4 }, { iw / 5 + k, ih / 4 },
            { iw / 5 + k, (3 * ih) / 4 }, { k, (3 * ih) / 4 - ih / 10 },
            { k - iw / 6, (3 * ih) / 4 - ih / 10 } },
        w / 20));
    TSymbolPart line;
    line.kind = TSymbolPart::Kind::Line;
    line.penWidth = w / 20;
    line.x1 = line.x2 = w / 2 - w / 15;
    // w / 40 is half the pen width, so the seam line's ends stop inside the outline. At 60 by 60
    // the outline's edge is at 21 and the line runs from 22.5 to 37.5.
    line.y1 = h / 4 + h / 10 + w / 40;
    line.y2 = h - (h / 4 + h / 10 + w / 40);
    parts.push_back(line);
    if (crossed) {
        TSymbolPart cross;
        cross.kind = TSymbolPart::Kind::Line;
        cross.penWidth = w / 20;
        cross.x1 = static_cast<float>(Round(w / 2 - w / 3.5 - w / 15));
        cross.y1 = (3 * h) / 4 - h / 10;
        cross.x2 = w / 2 + w / 3 - w / 15;
        cross.y2 = h / 4 + h / 12 + w / 40;
        // Added last so that, drawn in list order, the stroke lies over the body.
        parts.push_back(cross);
    }
    return parts;
}

} // namespace

// The parts are meant to be drawn in the order returned. An arrow runs from tail to tip: at w 80
// the left arrow goes from x 64 to x 10. bsNone and bsCustom give an empty list.
std::vector<TSymbolPart> BackGroundSymbolParts(TBackGroundSymbol Symbol, int W, int H)
{
    // W' and H': the client size less one; integer points divide each term, the rest is real.
    const int iw = W - 1, ih = H - 1;
    const float w = static_cast<float>(iw), h = static_cast<float>(ih);
    using K = TSymbolPart::Kind;
    switch (Symbol) {
    case TBackGroundSymbol::bsArrowLeft:
        return { ArrowLine(h / 4, w - w / 5, h / 2, w / 8, h / 2) };
    case TBackGroundSymbol::bsArrowRight:
        return { ArrowLine(h / 4, w / 6, h / 2, w - w / 8, h / 2) };
    case TBackGroundSymbol::bsArrowUp:
        return { ArrowLine(h / 4, w / 2, h - h / 5, w / 2, h / 8) };
    case TBackGroundSymbol::bsArrowDown:
        return { ArrowLine(h / 4, w / 2, h / 5, w / 2, h - h / 8) };
    case TBackGroundSymbol::bsPlay:
        return { Polygon(K::FillPolygon,
            { { iw / 20 + iw / 4, ih / 4 }, { iw / 20 + iw - iw / 4, ih / 2 },
                { iw / 20 + iw / 4, ih - ih / 4 } }) };
    case TBackGroundSymbol::bsPause: {
        // The two bars leave a gap of w / 10 round the middle: at w 80 each is 16 wide, from 20 to
        // 36 and from 44 to 60.
        const float bw = (w / 2 - w / 10) / 2;
        return { FillRect(w / 4, h / 4, bw, h / 2), FillRect(w / 2 + w / 20, h / 4, bw, h / 2) };
    }
    case TBackGroundSymbol::bsStop:
        return { FillRect(w / 4 + w / 20, h / 4 + h / 20, w / 2 - w / 10, h / 2 - h / 10) };
    case TBackGroundSymbol::bsFastForward:
    case TBackGroundSymbol::bsForward: {
        // bsForward has no end bar and moves right by a twelfth of the width; bsFastForward stays
        // put and gets the bar at its second tip. At iw 80 the first triangle starts at 26 or at
        // 20.
        const int dx = Symbol == TBackGroundSymbol::bsForward ? iw / 12 : 0;
        std::vector<TSymbolPart> parts = {
            Polygon(K::FillPolygon,
                { { iw / 4 + dx, ih / 4 }, { iw / 2 + dx, ih / 2 }, { iw / 4 + dx, ih - ih / 4 } }),
            Polygon(K::FillPolygon,
                { { iw / 2 + dx, ih / 4 }, { (3 * iw) / 4 + dx, ih / 2 }, { iw / 2 + dx, ih - ih / 4 } }),
        };
        if (Symbol == TBackGroundSymbol::bsFastForward)
            parts.push_back(FillRect((3 * w) / 4, h / 4, w / 12, h / 2));
        return parts;
    }
    case TBackGroundSymbol::bsBackward: {
        const int d = iw / 12;
        return {
            Polygon(K::FillPolygon,
                { { iw / 4 - d, ih / 2 }, { iw / 2 - d, ih / 4 }, { iw / 2 - d, ih - ih / 4 } }),
            Polygon(K::FillPolygon,
                { { iw / 2 - d, ih / 2 }, { (3 * iw) / 4 - d, ih / 4 }, { (3 * iw) / 4 - d, ih - ih / 4 } }),
        };
    }
    case TBackGroundSymbol::bsFastBackward:
        return {
            Polygon(K::FillPolygon, { { iw / 4, ih / 2 }, { iw / 2, ih / 4 }, { iw / 2, ih - ih / 4 } }),
            Polygon(K::FillPolygon,
                { { iw / 2, ih / 2 }, { (3 * iw) / 4, ih / 4 }, { (3 * iw) / 4, ih - ih / 4 } }),
            FillRect(w / 4 - w / 12, h / 4, w / 12, h / 2),
        };
    case TBackGroundSymbol::bsSpeaker:
        return Speaker(iw, ih, false);
    case TBackGroundSymbol::bsNoSpeaker:
        return Speaker(iw, ih, true);
    case TBackGroundSymbol::bsRecord: {
        // The shorter side sets the diameter, so the record mark stays a circle on a button of
        // uneven sides.
        const float d = ih < iw ? h / 2 : w / 2;
        TSymbolPart p;
        p.kind = K::FillEllipse;
        p.box = { (w - d) / 2, (h - d) / 2, d, d };
        return { p };
    }
    case TBackGroundSymbol::bsNone:
    case TBackGroundSymbol::bsCustom:
        return {};
    }
    return {};
}
