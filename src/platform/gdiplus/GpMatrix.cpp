// 2-by-3 affine matrices (m11, m12, m21, m22, dx, dy; points are row vectors, so a point maps
// to (x m11 + y m21 + dx, x m12 + y m22 + dy)), and their operations in either order.
#include "platform/gdiplus/GpObjects.h"

#include <cmath>
#include <type_traits>

namespace plat {

namespace {

// Makes, edits and queries affine matrices held in a QTransform, and runs points through them. New
// matrices come out of NewMatrix, where the library's started state is checked, and edits by a
// step go through Apply, which picks the side of the product. Arguments are checked before the
// matrix changes, so a refused edit leaves it as it was. The arithmetic runs in double and is
// narrowed when elements or points are handed back.
constexpr GpStatus kOk = GpStatus::Ok;
constexpr GpStatus kBad = GpStatus::InvalidParameter;

// A row vector meets the left factor first, so a prepended step acts before the matrix and an
// appended one after it. With a matrix that scales by 2 and a step that moves by (10, 0), the
// point (1, 0) goes to (22, 0) when prepended and to (12, 0) when appended.
GpStatus Apply(GpMatrix* matrix, const QTransform& step, GpMatrixOrder order)
{
    if (!matrix)
        return kBad;
    if (order == GpMatrixOrder::MatrixOrderPrepend)
        matrix->m = step * matrix->m;
    else if (order == GpMatrixOrder::MatrixOrderAppend)
        matrix->m = matrix->m * step;
    else
        return kBad;
    return kOk;
}

// Clears the caller's handle before the start check, so that failure leaves null there. On success
// the caller owns the object until GdipDeleteMatrix.
GpStatus NewMatrix(const QTransform& t, GpMatrix** matrix)
{
    if (!matrix)
        return kBad;
    *matrix = nullptr;
    if (!GdiplusStarted())
        return GpStatus::GdiplusNotInitialized;
    *matrix = new GpMatrix { t };
    return kOk;
}

QTransform Affine(double m11, double m12, double m21, double m22, double dx, double dy)
{
    return QTransform(m11, m12, m21, m22, dx, dy);
}

// The matrix that takes the rectangle's corners to three points of a parallelogram.
GpStatus FromParallelogram(const QRectF& r, const QPointF p[3], GpMatrix** matrix)
{
    // Both sizes are divisors below. Negative ones pass, as the corner at x + width then simply
    // lies to the left.
    if (r.width() == 0 || r.height() == 0)
        return kBad;
    // p holds the images of the top left, top right and bottom left corners; the fourth corner
    // follows from them. Taking (10, 20, 100, 50) to (0, 0), (200, 0), (0, 50) gives m11 = 2, m22
    // = 1, dx = -20 and dy = -20.
    const double m11 = (p[1].x() - p[0].x()) / r.width();
    const double m12 = (p[1].y() - p[0].y()) / r.width();
    const double m21 = (p[2].x() - p[0].x()) / r.height();
    const double m22 = (p[2].y() - p[0].y()) / r.height();
    const double dx = p[0].x() - m11 * r.x() - m21 * r.y();
    const double dy = p[0].y() - m12 * r.x() - m22 * r.y();
    return NewMatrix(Affine(m11, m12, m21, m22, dx, dy), matrix);
}

} // namespace

GpStatus GdipCreateMatrix(GpMatrix** matrix)
{
    return NewMatrix(QTransform(), matrix);
}

GpStatus GdipCreateMatrix2(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy, GpMatrix** matrix)
{
    return NewMatrix(Affine(m11, m12, m21, m22, dx, dy), matrix);
}

GpStatus GdipCreateMatrix3(const GpRectF* rect, const GpPointF* dstplg, GpMatrix** matrix)
{
    if (!rect || !dstplg || !matrix)
        return kBad;
    const QPointF p[3]
        = { { dstplg[0].X, dstplg[0].Y }, { dstplg[1].X, dstplg[1].Y }, { dstplg[2].X, dstplg[2].Y } };
    return FromParallelogram(QRectF(rect->X, rect->Y, rect->Width, rect->Height), p, matrix);
}

GpStatus GdipCreateMatrix3I(const GpRect* rect, const GpPoint* dstplg, GpMatrix** matrix)
{
    if (!rect || !dstplg || !matrix)
        return kBad;
    const QPointF p[3] = { QPointF(dstplg[0].X, dstplg[0].Y), QPointF(dstplg[1].X, dstplg[1].Y),
        QPointF(dstplg[2].X, dstplg[2].Y) };
    return FromParallelogram(QRectF(rect->X, rect->Y, rect->Width, rect->Height), p, matrix);
}

GpStatus GdipCloneMatrix(GpMatrix* matrix, GpMatrix** clone)
{
    if (!matrix)
        return kBad;
    return NewMatrix(matrix->m, clone);
}

GpStatus GdipDeleteMatrix(GpMatrix* matrix)
{
    if (!matrix)
        return kBad;
    delete matrix;
    return kOk;
}

GpStatus GdipSetMatrixElements(GpMatrix* matrix, REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy)
{
    if (!matrix)
        return kBad;
    matrix->m = Affine(m11, m12, m21, m22, dx, dy);
    return kOk;
}

GpStatus GdipGetMatrixElements(const GpMatrix* matrix, REAL* e)
{
    if (!matrix || !e)
        return kBad;
    const QTransform& m = matrix->m;
    const double values[6] = { m.m11(), m.m12(), m.m21(), m.m22(), m.dx(), m.dy() };
    for (int i = 0; i < 6; ++i)
        e[i] = static_cast<REAL>(values[i]);
    return kOk;
}

GpStatus GdipMultiplyMatrix(GpMatrix* matrix, GpMatrix* other, GpMatrixOrder order)
{
    // Checked here because other is read before Apply runs. It may be the same object as matrix:
    // the product is complete before it is assigned.
    if (!other)
        return kBad;
    return Apply(matrix, other->m, order);
}

GpStatus GdipTranslateMatrix(GpMatrix* matrix, REAL dx, REAL dy, GpMatrixOrder order)
{
    return Apply(matrix, QTransform::fromTranslate(dx, dy), order);
}

GpStatus GdipScaleMatrix(GpMatrix* matrix, REAL sx, REAL sy, GpMatrixOrder order)
{
    return Apply(matrix, QTransform::fromScale(sx, sy), order);
}

GpStatus GdipRotateMatrix(GpMatrix* matrix, REAL angle, GpMatrixOrder order)
{
    // The angle is in degrees; 90 takes (1, 0) to (0, 1), which is clockwise with y pointing down.
    return Apply(matrix, QTransform().rotate(angle), order);
}

GpStatus GdipShearMatrix(GpMatrix* matrix, REAL shearX, REAL shearY, GpMatrixOrder order)
{
    // shearX sits in m21, so it moves x in proportion to y: a shearX of 2 takes (0, 1) to (2, 1).
    return Apply(matrix, Affine(1, shearY, shearX, 1, 0, 0), order);
}

GpStatus GdipInvertMatrix(GpMatrix* matrix)
{
    if (!matrix)
        return kBad;
    bool ok = false;
    // Qt returns the identity for a singular matrix, so the result is stored only after ok has
    // been looked at.
    const QTransform inv = matrix->m.inverted(&ok);
    if (!ok)
        return kBad;
    matrix->m = inv;
    return kOk;
}

namespace {

// Works in place. Vectors are directions, so they skip the translation; a count of zero is
// refused.
template <typename P> GpStatus TransformPoints(GpMatrix* matrix, P* points, int count, bool vectors)
{
    if (!matrix || !points || count <= 0)
        return kBad;
    const QTransform& m = matrix->m;
    for (int i = 0; i < count; ++i) {
        const double x = points[i].X;
        const double y = points[i].Y;
        double nx = x * m.m11() + y * m.m21();
        double ny = x * m.m12() + y * m.m22();
        if (!vectors) {
            nx += m.dx();
            ny += m.dy();
        }
        // Integer points round to the nearest whole number, halves away from zero: 2.5 gives 3 and
        // -2.5 gives -3.
        if constexpr (std::is_same_v<P, GpPoint>) {
            points[i] = { static_cast<int>(std::lround(nx)), static_cast<int>(std::lround(ny)) };
        } else {
            points[i] = { static_cast<REAL>(nx), static_cast<REAL>(ny) };
        }
    }
    return kOk;
}

} // namespace

GpStatus GdipTransformMatrixPoints(GpMatrix* matrix, GpPointF* points, int count)
{
    return TransformPoints(matrix, points, count, false);
}

GpStatus GdipTransformMatrixPointsI(GpMatrix* matrix, GpPoint* points, int count)
{
    return TransformPoints(matrix, points, count, false);
}

GpStatus GdipVectorTransformMatrixPoints(GpMatrix* matrix, GpPointF* points, int count)
{
    return TransformPoints(matrix, points, count, true);
}

GpStatus GdipVectorTransformMatrixPointsI(GpMatrix* matrix, GpPoint* points, int count)
{
    return TransformPoints(matrix, points, count, true);
}

// The limit on the determinant is absolute: scaling both axes by 1e-7 gives about 1e-14 and counts
// as not invertible.
GpStatus GdipIsMatrixInvertible(const GpMatrix* matrix, BOOL* result)
{
    if (!matrix || !result)
        return kBad;
    *result = std::abs(matrix->m.determinant()) > 1e-12 ? 1 : 0;
    return kOk;
}

GpStatus GdipIsMatrixIdentity(const GpMatrix* matrix, BOOL* result)
{
    if (!matrix || !result)
        return kBad;
    *result = matrix->m.isIdentity() ? 1 : 0;
    return kOk;
}

} // namespace plat
