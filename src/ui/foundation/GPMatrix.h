/*
 * Declares an owning wrapper round one GDI+ matrix handle. Operations change that matrix in place
 * and return the status of the call, while failures are also kept in lastResult for GetLastStatus.
 * Objects cannot be copied, so Clone makes the independent second matrix.
 */
#pragma once
// TGPMatrix: a 2-by-3 affine transform (one GDI+ matrix), each operation one call.

#include "ui/foundation/GdiplusBase.h"

#include <memory>

class TGPMatrix : public TGdiplusBase {
public:
    TGPMatrix();
    TGPMatrix(float m11, float m12, float m21, float m22, float dx, float dy);
    TGPMatrix(const TGPRectF& rect, const TGPPointF& dstplg); // dstplg: the first of three points
    TGPMatrix(const TGPRect& rect, const TGPPoint& dstplg);
    explicit TGPMatrix(plat::GpMatrix* nativeMatrix); // adopts, status Ok
    ~TGPMatrix() override;

    // Null while an error is kept.
    std::unique_ptr<TGPMatrix> Clone();
    Status GetElements(TMatrixArray& m);
    Status SetElements(float m11, float m12, float m21, float m22, float dx, float dy);
    float OffsetX();
    float OffsetY();
    Status Reset();
    Status Multiply(const TGPMatrix* matrix, MatrixOrder order = MatrixOrder::MatrixOrderPrepend);
    // Prepend makes the new step act first. On a matrix that scales by 2, Translate(10, 0) sends
    // (1, 0) to (11, 0) and then (22, 0); with append it gives (2, 0) and then (12, 0).
    Status Translate(float offsetX, float offsetY, MatrixOrder order = MatrixOrder::MatrixOrderPrepend);
    Status Scale(float scaleX, float scaleY, MatrixOrder order = MatrixOrder::MatrixOrderPrepend);
    Status Rotate(float angle, MatrixOrder order = MatrixOrder::MatrixOrderPrepend);
    Status RotateAt(
        float angle, const TGPPointF& center, MatrixOrder order = MatrixOrder::MatrixOrderPrepend);
    Status Shear(float shearX, float shearY, MatrixOrder order = MatrixOrder::MatrixOrderPrepend);
    Status Invert();
    // The default count of 1 lets a single point be passed by its address.
    Status TransformPoints(TGPPointF* pts, int count = 1);
    Status TransformPoints(TGPPoint* pts, int count = 1);
    Status TransformVectors(TGPPointF* pts, int count = 1);
    Status TransformVectors(TGPPoint* pts, int count = 1);
    bool IsInvertible();
    bool IsIdentity();
    Status GetLastStatus();

    // Lends the handle; the destructor deletes it, so it must not outlive this object.
    plat::GpMatrix* Native() const { return nativeMatrix; }

protected:
    Status SetStatus(Status status);
    plat::GpMatrix* nativeMatrix = nullptr;
    Status lastResult = Status::Ok;
};
