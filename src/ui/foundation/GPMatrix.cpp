/*
 * Holds one GDI+ matrix and forwards each operation to the flat GDI+ functions. Constructors store
 * their creation result in lastResult directly; later calls go through SetStatus, which returns
 * the fresh result and keeps failures. A kept failure stays until GetLastStatus reads and clears
 * it, and Clone refuses to work while one is kept.
 */
#include "ui/foundation/GPMatrix.h"

#include <utility>

using namespace plat;

TGPMatrix::TGPMatrix()
{
    lastResult = GdipCreateMatrix(&nativeMatrix);
}

TGPMatrix::TGPMatrix(float m11, float m12, float m21, float m22, float dx, float dy)
{
    lastResult = GdipCreateMatrix2(m11, m12, m21, m22, dx, dy, &nativeMatrix);
}

// Maps rect onto a parallelogram. GDI+ reads three consecutive points from the address of dstplg,
// so the argument must be the first element of an array of at least three; a single point would be
// read past its end.
TGPMatrix::TGPMatrix(const TGPRectF& rect, const TGPPointF& dstplg)
{
    lastResult = GdipCreateMatrix3(&rect, &dstplg, &nativeMatrix);
}

TGPMatrix::TGPMatrix(const TGPRect& rect, const TGPPoint& dstplg)
{
    lastResult = GdipCreateMatrix3I(&rect, &dstplg, &nativeMatrix);
}

TGPMatrix::TGPMatrix(GpMatrix* native)
    : nativeMatrix(native)
{
}

// Copying is deleted in the base class, so one object owns the handle and it is released once.
TGPMatrix::~TGPMatrix()
{
    GdipDeleteMatrix(nativeMatrix);
}

// Success leaves lastResult alone, so after a failed Scale and a good Rotate the failure is still
// there to read. A second failure replaces the first.
Status TGPMatrix::SetStatus(Status status)
{
    if (status != Status::Ok)
        lastResult = status;
    return status;
}

std::unique_ptr<TGPMatrix> TGPMatrix::Clone()
{
    GpMatrix* clone = nullptr;
    SetStatus(GdipCloneMatrix(nativeMatrix, &clone));
    // Tests the kept status rather than this call's result, so an older unread error also ends in
    // null. The new native matrix is then deleted here because no wrapper will own it.
    if (lastResult != Status::Ok) {
        GdipDeleteMatrix(clone);
        return nullptr;
    }
    return std::unique_ptr<TGPMatrix>(new TGPMatrix(clone));
}

Status TGPMatrix::GetElements(TMatrixArray& m)
{
    return SetStatus(GdipGetMatrixElements(nativeMatrix, m.data()));
}

Status TGPMatrix::SetElements(float m11, float m12, float m21, float m22, float dx, float dy)
{
    return SetStatus(GdipSetMatrixElements(nativeMatrix, m11, m12, m21, m22, dx, dy));
}

// Reads all six elements and picks index 4, dx. A failure also gives 0, so only the kept status
// tells it from a true zero offset.
float TGPMatrix::OffsetX()
{
    TMatrixArray m {};
    return GetElements(m) == Status::Ok ? m[4] : 0.0f;
}

float TGPMatrix::OffsetY()
{
    TMatrixArray m {};
    return GetElements(m) == Status::Ok ? m[5] : 0.0f;
}

Status TGPMatrix::Reset()
{
    // Writes the identity, 1 0 0 1 0 0, over the existing handle, so pointers taken from Native
    // stay valid.
    return SetStatus(GdipSetMatrixElements(nativeMatrix, 1, 0, 0, 1, 0, 0));
}

Status TGPMatrix::Multiply(const TGPMatrix* matrix, MatrixOrder order)
{
    // A null argument is passed on as null instead of being dereferenced, and the outcome comes
    // back as the status.
    return SetStatus(GdipMultiplyMatrix(nativeMatrix, matrix ? matrix->nativeMatrix : nullptr, order));
}

Status TGPMatrix::Translate(float offsetX, float offsetY, MatrixOrder order)
{
    return SetStatus(GdipTranslateMatrix(nativeMatrix, offsetX, offsetY, order));
}

Status TGPMatrix::Scale(float scaleX, float scaleY, MatrixOrder order)
{
    return SetStatus(GdipScaleMatrix(nativeMatrix, scaleX, scaleY, order));
}

Status TGPMatrix::Rotate(float angle, MatrixOrder order)
{
    return SetStatus(GdipRotateMatrix(nativeMatrix, angle, order));
}

// Rotates about center by moving it to the origin, rotating and moving it back. With center (10,
// 0) and 90 degrees, (11, 0) becomes (1, 0), then (0, 1), then (10, 1), while the center stays
// put.
Status TGPMatrix::RotateAt(float angle, const TGPPointF& center, MatrixOrder order)
{
    if (order == MatrixOrder::MatrixOrderAppend) {
        SetStatus(GdipTranslateMatrix(nativeMatrix, -center.X, -center.Y, order));
        SetStatus(GdipRotateMatrix(nativeMatrix, angle, order));
        return SetStatus(GdipTranslateMatrix(nativeMatrix, center.X, center.Y, order));
    }
    // A prepended step acts on points before the steps already there, so the three calls run in
    // reverse to give the same movement.
    SetStatus(GdipTranslateMatrix(nativeMatrix, center.X, center.Y, order));
    SetStatus(GdipRotateMatrix(nativeMatrix, angle, order));
    return SetStatus(GdipTranslateMatrix(nativeMatrix, -center.X, -center.Y, order));
}

Status TGPMatrix::Shear(float shearX, float shearY, MatrixOrder order)
{
    return SetStatus(GdipShearMatrix(nativeMatrix, shearX, shearY, order));
}

Status TGPMatrix::Invert()
{
    return SetStatus(GdipInvertMatrix(nativeMatrix));
}

// Overwrites pts in place; count is the number of points in the array.
Status TGPMatrix::TransformPoints(TGPPointF* pts, int count)
{
    return SetStatus(GdipTransformMatrixPoints(nativeMatrix, pts, count));
}

Status TGPMatrix::TransformPoints(TGPPoint* pts, int count)
{
    return SetStatus(GdipTransformMatrixPointsI(nativeMatrix, pts, count));
}

// Applies the linear part without dx and dy, as suits distances and directions rather than
// positions.
Status TGPMatrix::TransformVectors(TGPPointF* pts, int count)
{
    return SetStatus(GdipVectorTransformMatrixPoints(nativeMatrix, pts, count));
}

Status TGPMatrix::TransformVectors(TGPPoint* pts, int count)
{
    return SetStatus(GdipVectorTransformMatrixPointsI(nativeMatrix, pts, count));
}

bool TGPMatrix::IsInvertible()
{
    BOOL result = 0;
    // A failed query also answers false and leaves its error in lastResult.
    if (SetStatus(GdipIsMatrixInvertible(nativeMatrix, &result)) != Status::Ok)
        return false;
    return result != 0;
}

bool TGPMatrix::IsIdentity()
{
    BOOL result = 0;
    if (SetStatus(GdipIsMatrixIdentity(nativeMatrix, &result)) != Status::Ok)
        return false;
    return result != 0;
}

Status TGPMatrix::GetLastStatus()
{
    // Reading resets the status to Ok, so a second call in a row reports Ok.
    return std::exchange(lastResult, Status::Ok);
}
