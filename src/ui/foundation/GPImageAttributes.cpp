/*
 * Collects the colour adjustments that GDI+ applies while drawing an image, kept per category such
 * as bitmap or brush. The setters hand GDI+ an enable flag with their values; the matching
 * clearing calls use the same function with the flag off and neutral values. Nothing is recoloured
 * here: the object takes effect when it is passed to a draw call. Results pass through SetStatus,
 * which keeps the latest failure until GetLastStatus reads it.
 */
#include "ui/foundation/GPImageAttributes.h"

#include <utility>

using namespace plat;

namespace {

// The enabling flags go over as all bits set.
constexpr BOOL kTrue = -1;
// With this flag GDI+ drops the setting, so the values sent beside it are mere fillers.
constexpr BOOL kFalse = 0;

} // namespace

TGPImageAttributes::TGPImageAttributes()
{
    lastResult = GdipCreateImageAttributes(&nativeImageAttr);
}

TGPImageAttributes::TGPImageAttributes(GpImageAttributes* imageAttr, Status status)
    : nativeImageAttr(imageAttr)
    , lastResult(status)
{
}

TGPImageAttributes::~TGPImageAttributes()
{
    GdipDisposeImageAttributes(nativeImageAttr);
}

Status TGPImageAttributes::SetStatus(Status status)
{
    if (status != Status::Ok)
        lastResult = status;
    return status;
}

std::unique_ptr<TGPImageAttributes> TGPImageAttributes::Clone()
{
    // Stays null if cloning fails; the returned object then carries the failure status, so the
    // pointer itself is no test.
    GpImageAttributes* clone = nullptr;
    SetStatus(GdipCloneImageAttributes(nativeImageAttr, &clone));
    return std::make_unique<TGPImageAttributes>(clone, lastResult);
}

// Gives the category an identity matrix, which leaves colours as they are, whereas Reset clears
// the category's settings.
Status TGPImageAttributes::SetToIdentity(ColorAdjustType type_)
{
    return SetStatus(GdipSetImageAttributesToIdentity(nativeImageAttr, type_));
}

Status TGPImageAttributes::Reset(ColorAdjustType type_)
{
    return SetStatus(GdipResetImageAttributes(nativeImageAttr, type_));
}

Status TGPImageAttributes::SetColorMatrix(
    const ColorMatrix& colorMatrix, ColorMatrixFlags mode, ColorAdjustType type_)
{
    // No gray matrix is sent, so mode should be one that does not call for a separate one.
    return SetStatus(
        GdipSetImageAttributesColorMatrix(nativeImageAttr, type_, kTrue, &colorMatrix, nullptr, mode));
}

Status TGPImageAttributes::ClearColorMatrix(ColorAdjustType type_)
{
    return SetStatus(GdipSetImageAttributesColorMatrix(
        nativeImageAttr, type_, kFalse, nullptr, nullptr, ColorMatrixFlags::ColorMatrixFlagsDefault));
}

// The second matrix serves gray shades when mode asks for separate treatment, as with the
// alternate-gray flag.
Status TGPImageAttributes::SetColorMatrices(const ColorMatrix& colorMatrix, const ColorMatrix& grayMatrix,
    ColorMatrixFlags mode, ColorAdjustType type_)
{
    return SetStatus(
        GdipSetImageAttributesColorMatrix(nativeImageAttr, type_, kTrue, &colorMatrix, &grayMatrix, mode));
}

Status TGPImageAttributes::ClearColorMatrices(ColorAdjustType type_)
{
    // One native call holds both matrices, so switching it off clears the colour and the gray one
    // together.
    return ClearColorMatrix(type_);
}

// The cut-off is a fraction from 0 to 1: at 0.5 a component of 200 (0.78) becomes 255 and one of
// 100 (0.39) becomes 0.
Status TGPImageAttributes::SetThreshold(float threshold, ColorAdjustType type_)
{
    return SetStatus(GdipSetImageAttributesThreshold(nativeImageAttr, type_, kTrue, threshold));
}

Status TGPImageAttributes::ClearThreshold(ColorAdjustType type_)
{
    return SetStatus(GdipSetImageAttributesThreshold(nativeImageAttr, type_, kFalse, 0.0f));
}

Status TGPImageAttributes::SetGamma(float gamma, ColorAdjustType type_)
{
    return SetStatus(GdipSetImageAttributesGamma(nativeImageAttr, type_, kTrue, gamma));
}

Status TGPImageAttributes::ClearGamma(ColorAdjustType type_)
{
    return SetStatus(GdipSetImageAttributesGamma(nativeImageAttr, type_, kFalse, 0.0f));
}

// Suspends the category's adjustments without erasing them; ClearNoOp brings them back into force.
Status TGPImageAttributes::SetNoOp(ColorAdjustType type_)
{
    return SetStatus(GdipSetImageAttributesNoOp(nativeImageAttr, type_, kTrue));
}

Status TGPImageAttributes::ClearNoOp(ColorAdjustType type_)
{
    return SetStatus(GdipSetImageAttributesNoOp(nativeImageAttr, type_, kFalse));
}

// A pixel turns transparent when each component lies within its own range. With low 0xFF000000 and
// high 0xFF101010, 0xFF080810 matches, but 0xFF082008 does not, as its green 0x20 exceeds 0x10.
Status TGPImageAttributes::SetColorKey(ARGB colorLow, ARGB colorHigh, ColorAdjustType type_)
{
    return SetStatus(GdipSetImageAttributesColorKeys(nativeImageAttr, type_, kTrue, colorLow, colorHigh));
}

Status TGPImageAttributes::ClearColorKey(ColorAdjustType type_)
{
    return SetStatus(GdipSetImageAttributesColorKeys(nativeImageAttr, type_, kFalse, 0, 0));
}

Status TGPImageAttributes::SetOutputChannel(ColorChannelFlags channelFlags, ColorAdjustType type_)
{
    return SetStatus(GdipSetImageAttributesOutputChannel(nativeImageAttr, type_, kTrue, channelFlags));
}

Status TGPImageAttributes::ClearOutputChannel(ColorAdjustType type_)
{
    // The channel value only fills the parameter, since the flag is off.
    return SetStatus(GdipSetImageAttributesOutputChannel(
        nativeImageAttr, type_, kFalse, ColorChannelFlags::ColorChannelFlagsLast));
}

Status TGPImageAttributes::SetOutputChannelColorProfile(
    const std::string& colorProfileFilename, ColorAdjustType type_)
{
    const std::u16string name = GdipWideText(colorProfileFilename);
    return SetStatus(
        GdipSetImageAttributesOutputChannelColorProfile(nativeImageAttr, type_, kTrue, name.c_str()));
}

Status TGPImageAttributes::ClearOutputChannelColorProfile(ColorAdjustType type_)
{
    return SetStatus(
        GdipSetImageAttributesOutputChannelColorProfile(nativeImageAttr, type_, kFalse, nullptr));
}

// mapSize counts the old-to-new colour pairs in map, not bytes.
Status TGPImageAttributes::SetRemapTable(unsigned mapSize, const ColorMap* map, ColorAdjustType type_)
{
    return SetStatus(GdipSetImageAttributesRemapTable(nativeImageAttr, type_, kTrue, mapSize, map));
}

Status TGPImageAttributes::ClearRemapTable(ColorAdjustType type_)
{
    return SetStatus(GdipSetImageAttributesRemapTable(nativeImageAttr, type_, kFalse, 0, nullptr));
}

Status TGPImageAttributes::SetBrushRemapTable(unsigned mapSize, const ColorMap* map)
{
    return SetRemapTable(mapSize, map, ColorAdjustType::ColorAdjustTypeBrush);
}

Status TGPImageAttributes::ClearBrushRemapTable()
{
    return ClearRemapTable(ColorAdjustType::ColorAdjustTypeBrush);
}

Status TGPImageAttributes::SetWrapMode(WrapMode wrap, ARGB color, bool clamp)
{
    // The colour shows outside the image when wrap is the clamp mode; clamp is a separate flag,
    // converted to the file's BOOL values.
    return SetStatus(GdipSetImageAttributesWrapMode(nativeImageAttr, wrap, color, clamp ? kTrue : kFalse));
}

// Rewrites the caller's palette in place, so pass a copy if the original colours are still needed.
Status TGPImageAttributes::GetAdjustedPalette(ColorPalette* colorPalette, ColorAdjustType colorAdjustType)
{
    return SetStatus(GdipGetImageAttributesAdjustedPalette(nativeImageAttr, colorPalette, colorAdjustType));
}

Status TGPImageAttributes::GetLastStatus()
{
    // Handing out the status resets it to Ok, so the next failure reported is a new one.
    return std::exchange(lastResult, Status::Ok);
}
