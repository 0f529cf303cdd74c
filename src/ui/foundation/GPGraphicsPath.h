/*
 * Pairs an outline builder with an area type, each owning one GDI+ handle. Segments are added to a
 * path one after another, and the result is drawn, measured, read back as points or turned into a
 * region. Each class keeps its own last failure, which GetLastStatus hands out.
 */
#pragma once
// TGPGraphicsPath and TGPRegion: figures of lines, arcs, curves and glyph outlines, and areas
// made from rectangles and paths.

#include "ui/foundation/GdiplusBase.h"

#include <cstdint>
#include <string>

class TGPFontFamily;
class TGPStringFormat;
class TGPMatrix;
class TGPPen;

class TGPGraphicsPath : public TGdiplusBase {
public:
    // Decides how overlapping figures fill: with alternate, a small rectangle inside a larger one
    // becomes a hole.
    explicit TGPGraphicsPath(FillMode fillMode = FillMode::FillModeAlternate);
    TGPGraphicsPath(const TGPPointF* points, const std::uint8_t* types, int count,
        FillMode fillMode = FillMode::FillModeAlternate);
    explicit TGPGraphicsPath(plat::GpPath* nativePath); // adopts, status Ok
    ~TGPGraphicsPath() override;

    Status Reset();
    Status CloseFigure();
    // The adding calls work in order, since an open figure continues from where the previous
    // segment ended.
    Status AddLine(float x1, float y1, float x2, float y2);
    Status AddLine(const TGPPointF& pt1, const TGPPointF& pt2);
    Status AddLines(const TGPPoint* points, int count);
    Status AddRectangle(const TGPRectF& rect);
    Status AddRectangle(const TGPRect& rect);
    Status AddArc(float x, float y, float width, float height, float startAngle, float sweepAngle);
    Status AddArc(const TGPRectF& rect, float startAngle, float sweepAngle);
    Status AddPie(float x, float y, float width, float height, float startAngle, float sweepAngle);
    Status AddPie(const TGPRectF& rect, float startAngle, float sweepAngle);
    Status AddEllipse(float x, float y, float width, float height);
    Status AddEllipse(const TGPRectF& rect);
    Status AddPolygon(const TGPPointF* points, int count);
    Status AddPolygon(const TGPPoint* points, int count);
    Status AddCurve(const TGPPointF* points, int count);
    Status AddCurve(const TGPPoint* points, int count);
    Status AddCurve(const TGPPoint* points, int count, float tension);
    Status AddBezier(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);
    Status AddBezier(const TGPPointF& pt1, const TGPPointF& pt2, const TGPPointF& pt3, const TGPPointF& pt4);
    Status AddBezier(const TGPPoint& pt1, const TGPPoint& pt2, const TGPPoint& pt3, const TGPPoint& pt4);
    // The family and format may be null, and a null is passed on to GDI+ as such.
    Status AddString(const std::string& string_, int length, const TGPFontFamily* family, int style,
        float emSize, const TGPRectF& layoutRect, const TGPStringFormat* format);
    Status AddString(const std::string& string_, int length, const TGPFontFamily* family, int style,
        float emSize, const TGPPointF& origin, const TGPStringFormat* format);
    Status GetBounds(TGPRectF& bounds, const TGPMatrix* matrix = nullptr, const TGPPen* pen = nullptr);
    int GetPointCount();
    Status GetPathPoints(TGPPointF* points, int count);
    Status GetPathTypes(std::uint8_t* types, int count);
    Status GetLastStatus();

    // The path still owns this handle: it is valid only while the object lives and must not be
    // deleted by the receiver.
    plat::GpPath* Native() const { return nativePath; }

protected:
    Status SetStatus(Status status);
    // Stays null if creation fails, so check the status after construction.
    plat::GpPath* nativePath = nullptr;
    Status lastResult = Status::Ok;
};

class TGPRegion : public TGdiplusBase {
public:
    explicit TGPRegion(const TGPRectF& rect);
    explicit TGPRegion(const TGPGraphicsPath* path);
    ~TGPRegion() override;

    // Both combining calls change this region itself; no new region is returned.
    Status Exclude(const TGPGraphicsPath* path);
    Status Union(const TGPRegion* region);
    Status GetLastStatus();

    plat::GpRegion* Native() const { return nativeRegion; }

protected:
    Status SetStatus(Status status);
    plat::GpRegion* nativeRegion = nullptr;
    // Separate from the path's status: a path that failed earlier does not mark a region built
    // from it.
    Status lastResult = Status::Ok;
};
