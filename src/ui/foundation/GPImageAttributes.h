/*
 * Wraps one GDI+ image-attributes handle behind a class that pairs it with a kept status.
 * Adjustments are set and cleared per category: most methods take a ColorAdjustType that falls
 * back to the default category, and a Set method has a Clear counterpart for the same category.
 * Operations hand back a Status directly, while SetStatus and GetLastStatus deal with the one kept
 * in lastResult. Drawing code reaches the configured handle through Native.
 */
#pragma once
// TGPImageAttributes: colour adjustments applied while a picture is drawn (a colour key for
// transparent pixels, colour matrices, gamma, threshold, remap tables ...), one category each.

#include "ui/foundation/GdiplusBase.h"

#include <memory>
#include <string>

class TGPImageAttributes : public TGdiplusBase {
public:
    TGPImageAttributes();
    // The handle comes with a status, so the object need not start out as Ok. Give a handle to one
    // object only, since that object becomes its owner.
    TGPImageAttributes(plat::GpImageAttributes* imageAttr, Status status); // adopts
    ~TGPImageAttributes() override;

    // The base class deletes copying, so this is the way to get a second independent object; the
    // caller owns the result.
    std::unique_ptr<TGPImageAttributes> Clone();
    Status SetToIdentity(ColorAdjustType type_ = ColorAdjustType::ColorAdjustTypeDefault);
    Status Reset(ColorAdjustType type_ = ColorAdjustType::ColorAdjustTypeDefault);
    Status SetColorMatrix(const ColorMatrix& colorMatrix,
        ColorMatrixFlags mode = ColorMatrixFlags::ColorMatrixFlagsDefault,
        ColorAdjustType type_ = ColorAdjustType::ColorAdjustTypeDefault);
    Status ClearColorMatrix(ColorAdjustType type_ = ColorAdjustType::ColorAdjustTypeDefault);
    Status SetColorMatrices(const ColorMatrix& colorMatrix, const ColorMatrix& grayMatrix,
        ColorMatrixFlags mode = ColorMatrixFlags::ColorMatrixFlagsDefault,
        ColorAdjustType type_ = ColorAdjustType::ColorAdjustTypeDefault);
    Status ClearColorMatrices(ColorAdjustType type_ = ColorAdjustType::ColorAdjustTypeDefault);
    Status SetThreshold(float threshold, ColorAdjustType type_ = ColorAdjustType::ColorAdjustTypeDefault);
    Status ClearThreshold(ColorAdjustType type_ = ColorAdjustType::ColorAdjustTypeDefault);
    Status SetGamma(float gamma, ColorAdjustType type_ = ColorAdjustType::ColorAdjustTypeDefault);
    Status ClearGamma(ColorAdjustType type_ = ColorAdjustType::ColorAdjustTypeDefault);
    Status SetNoOp(ColorAdjustType type_ = ColorAdjustType::ColorAdjustTypeDefault);
    Status ClearNoOp(ColorAdjustType type_ = ColorAdjustType::ColorAdjustTypeDefault);
    Status SetColorKey(
        ARGB colorLow, ARGB colorHigh, ColorAdjustType type_ = ColorAdjustType::ColorAdjustTypeDefault);
    Status ClearColorKey(ColorAdjustType type_ = ColorAdjustType::ColorAdjustTypeDefault);
    Status SetOutputChannel(
        ColorChannelFlags channelFlags, ColorAdjustType type_ = ColorAdjustType::ColorAdjustTypeDefault);
    Status ClearOutputChannel(ColorAdjustType type_ = ColorAdjustType::ColorAdjustTypeDefault);
    Status SetOutputChannelColorProfile(const std::string& colorProfileFilename,
        ColorAdjustType type_ = ColorAdjustType::ColorAdjustTypeDefault);
    Status ClearOutputChannelColorProfile(ColorAdjustType type_ = ColorAdjustType::ColorAdjustTypeDefault);
    // mapSize counts ColorMap entries, not bytes, and map must point to at least that many.
    Status SetRemapTable(unsigned mapSize, const ColorMap* map,
        ColorAdjustType type_ = ColorAdjustType::ColorAdjustTypeDefault);
    Status ClearRemapTable(ColorAdjustType type_ = ColorAdjustType::ColorAdjustTypeDefault);
    // Takes no category, unlike SetRemapTable, because the brush category is fixed by the call
    // itself.
    Status SetBrushRemapTable(unsigned mapSize, const ColorMap* map);
    Status ClearBrushRemapTable();
    // The default colour 0xFF000000 is opaque black: alpha is the top byte, FF, and red, green and
    // blue are 0.
    Status SetWrapMode(WrapMode wrap, ARGB color = 0xFF000000, bool clamp = false);
    // The category has no default here, so a caller must name the one whose adjustments it wants.
    Status GetAdjustedPalette(ColorPalette* colorPalette, ColorAdjustType colorAdjustType);
    Status GetLastStatus();

    // Lends the handle for GDI+ calls; ownership stays with this object.
    plat::GpImageAttributes* Native() const { return nativeImageAttr; }

protected:
    Status SetStatus(Status status);
    plat::GpImageAttributes* nativeImageAttr = nullptr;
    // Starts as Ok, and nativeImageAttr as null, until a constructor sets them.
    Status lastResult = Status::Ok;
};
