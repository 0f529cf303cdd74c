// Colour adjustments applied while pictures are drawn, one set per adjustment category. A pixel
// goes through them in this order: colour key, remap table, colour matrix, gamma, threshold,
// output channel; "no operation" switches the category off.
#include "platform/gdiplus/GpObjects.h"

#include <algorithm>
#include <cmath>

namespace plat {

namespace {

constexpr GpStatus kOk = GpStatus::Ok;
constexpr GpStatus kBad = GpStatus::InvalidParameter;

// Every setter reaches its slot through here, so range checking and marking happen in one place.
// Null is returned for a missing object or an out-of-range type. A successful lookup sets the flag
// that For() tests, so even a call that turns an adjustment off detaches the category from the
// fallback in slot 0. Code that only reads should use For() instead.
GpImageAttributes::Adjust* Category(GpImageAttributes* a, GpColorAdjustType type)
{
    const int t = static_cast<int>(type);
    if (!a || t < 0 || t >= static_cast<int>(GpColorAdjustType::ColorAdjustTypeCount))
        return nullptr;
    auto* adjust = &a->adjust[static_cast<size_t>(t)];
    adjust->set = true;
    return adjust;
}

double Channel(ARGB c, int shift)
{
    return ((c >> shift) & 0xFF) / 255.0;
}

// Rounds to the nearest byte, so a channel split by Channel() and left alone comes back unchanged.
// 0.5 becomes 127.5 and then 128. The clamp keeps an out-of-range value from spilling into the
// neighbouring channel's bits.
ARGB Pack(double a, double r, double g, double b)
{
    auto byte = [](double v) {
        return static_cast<ARGB>(std::clamp(static_cast<int>(std::lround(v * 255.0)), 0, 255));
    };
    return byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}

} // namespace

// Slot 0 serves as the default for categories that have not been set. Slots are not merged: once a
// category is set, nothing from slot 0 reaches it.
const GpImageAttributes::Adjust& GpImageAttributes::For(GpColorAdjustType type) const
{
    // A negative type turns into a huge unsigned value, so the single size test rejects it as
    // well.
    const auto t = static_cast<size_t>(type);
    if (t < adjust.size() && adjust[t].set)
        return adjust[t];
    return adjust[0];
}

ARGB GpImageAttributes::Apply(const Adjust& a, ARGB pixel) const
{
    if (a.noOp)
        return pixel;
    // Both bounds are inclusive and each colour channel must lie within its own range; the alpha
    // of the pixel and of the bounds is ignored. With keys 0xFF102030 to 0xFF204060, pixel
    // 0xFF183050 becomes 0x00183050 and skips all later steps.
    if (a.colorKey) {
        const ARGB lo = a.colorKey->first, hi = a.colorKey->second;
        bool inside = true;
        for (int shift : { 16, 8, 0 }) {
            const ARGB v = (pixel >> shift) & 0xFF;
            inside = inside && v >= ((lo >> shift) & 0xFF) && v <= ((hi >> shift) & 0xFF);
        }
        if (inside)
            return pixel & 0x00FFFFFF;
    }
    // The match is exact and includes alpha. Stopping at the first hit lets the earliest duplicate
    // win and prevents a new colour from being remapped again by a later entry.
    for (const GpColorMap& map : a.remap) {
        if (map.oldColor == pixel) {
            pixel = map.newColor;
            break;
        }
    }
    // Order is red, green, blue, alpha, matching the matrix rows, so the later loops over three
    // elements leave alpha alone.
    double v[4] = { Channel(pixel, 16), Channel(pixel, 8), Channel(pixel, 0), Channel(pixel, 24) };
    if (a.matrixOn) {
        // Exact comparison of doubles works here because equal bytes give identical quotients.
        const bool grey = v[0] == v[1] && v[1] == v[2];
        const GpColorMatrix* m = &a.matrix;
        bool skip = false;
        if (grey && a.matrixFlags == GpColorMatrixFlags::ColorMatrixFlagsSkipGrays)
            skip = true;
        if (grey && a.matrixFlags == GpColorMatrixFlags::ColorMatrixFlagsAltGray && a.grayMatrix)
            m = &*a.grayMatrix;
        if (!skip) {
            // The pixel is a row vector multiplied by the matrix, and the constant 1 makes row 4
            // an offset. For red 0.5 with m[0][0] = 2, m[4][0] = 0.25 and zeros elsewhere in
            // column 0, the result is 1.25, clamped to 1. Column 4 is not used.
            const double in[5] = { v[0], v[1], v[2], v[3], 1.0 };
            double out[4];
            for (int j = 0; j < 4; ++j) {
                out[j] = 0;
                for (int i = 0; i < 5; ++i)
                    out[j] += in[i] * m->m[i][j];
            }
            // Clamping must precede gamma, since pow of a negative base with a fractional exponent
            // is NaN.
            for (int j = 0; j < 4; ++j)
                v[j] = std::clamp(out[j], 0.0, 1.0);
        }
    }
    // The value is used directly as the exponent: gamma 2 turns 0.5 into 0.25, while 0 and 1 stay
    // put.
    if (a.gamma)
        for (int j = 0; j < 3; ++j)
            v[j] = std::pow(v[j], static_cast<double>(*a.gamma));
    // A channel equal to the threshold goes to full. At 0.5, byte 128 (about 0.502) becomes 255
    // and byte 127 (about 0.498) becomes 0.
    if (a.threshold)
        for (int j = 0; j < 3; ++j)
            v[j] = v[j] >= *a.threshold ? 1.0 : 0.0;
    if (a.channel) {
        // The plate of one ink shown in grey: the more ink, the darker.
        double ink = 0;
        switch (*a.channel) {
        case GpColorChannelFlags::ColorChannelFlagsC:
            ink = 1 - v[0];
            break;
        case GpColorChannelFlags::ColorChannelFlagsM:
            ink = 1 - v[1];
            break;
        case GpColorChannelFlags::ColorChannelFlagsY:
            ink = 1 - v[2];
            break;
        // Black ink is what the brightest channel lacks, so pure red has none and shows as white
        // on this plate.
        default:
            ink = 1 - std::max({ v[0], v[1], v[2] });
            break;
        }
        v[0] = v[1] = v[2] = 1 - ink;
    }
    return Pack(v[3], v[0], v[1], v[2]);
}

QImage GpImageAttributes::ApplyTo(const QImage& image) const
{
    const Adjust& a = For(GpColorAdjustType::ColorAdjustTypeBitmap);
    // The non-premultiplied format gives Apply() plain colour bytes, independent of alpha, to
    // compare with keys and remap entries. The caller's image is not modified, and the result is
    // in this format even when the category is a no-op.
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    if (a.noOp)
        return out;
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            line[x] = Apply(a, line[x]);
    }
    return out;
}

GpStatus GdipCreateImageAttributes(GpImageAttributes** attributes)
{
    if (!attributes)
        return kBad;
    *attributes = nullptr;
    // The output pointer is already null at this point, so a caller who ignores the status does
    // not hold a stale pointer.
    if (!GdiplusStarted())
        return GpStatus::GdiplusNotInitialized;
    *attributes = new GpImageAttributes;
    return kOk;
}

GpStatus GdipCloneImageAttributes(const GpImageAttributes* attributes, GpImageAttributes** clone)
{
    if (!attributes || !clone)
        return kBad;
    *clone = new GpImageAttributes(*attributes);
    return kOk;
}

GpStatus GdipDisposeImageAttributes(GpImageAttributes* attributes)
{
    if (!attributes)
        return kBad;
    delete attributes;
    return kOk;
}

GpStatus GdipSetImageAttributesToIdentity(GpImageAttributes* attributes, GpColorAdjustType type)
{
    auto* a = Category(attributes, type);
    if (!a)
        return kBad;
    *a = GpImageAttributes::Adjust {};
    // Marking the slot again after clearing it keeps the category on its own neutral settings
    // rather than falling back to slot 0.
    a->set = true;
    return kOk;
}

GpStatus GdipResetImageAttributes(GpImageAttributes* attributes, GpColorAdjustType type)
{
    auto* a = Category(attributes, type);
    if (!a)
        return kBad;
    *a = GpImageAttributes::Adjust {};
    return kOk;
}

GpStatus GdipSetImageAttributesColorMatrix(GpImageAttributes* attributes, GpColorAdjustType type,
    BOOL enableFlag, const GpColorMatrix* colorMatrix, const GpColorMatrix* grayMatrix,
    GpColorMatrixFlags flags)
{
    const int f = static_cast<int>(flags);
    // Arguments are checked before Category() so that a rejected call leaves the slot unmarked.
    // When disabling, the matrices and flags are not looked at.
    if (enableFlag
        && (!colorMatrix || f < 0 || f > static_cast<int>(GpColorMatrixFlags::ColorMatrixFlagsAltGray)
            || (flags == GpColorMatrixFlags::ColorMatrixFlagsAltGray && !grayMatrix)))
        return kBad;
    auto* a = Category(attributes, type);
    if (!a)
        return kBad;
    a->matrixOn = enableFlag != 0;
    if (a->matrixOn) {
        a->matrix = *colorMatrix;
        // Omitting the grey matrix drops one stored by an earlier call.
        a->grayMatrix = grayMatrix ? std::optional<GpColorMatrix>(*grayMatrix) : std::nullopt;
        a->matrixFlags = flags;
    }
    return kOk;
}

GpStatus GdipSetImageAttributesThreshold(
    GpImageAttributes* attributes, GpColorAdjustType type, BOOL enableFlag, REAL threshold)
{
    auto* a = Category(attributes, type);
    if (!a)
        return kBad;
    a->threshold = enableFlag ? std::optional<float>(threshold) : std::nullopt;
    return kOk;
}

GpStatus GdipSetImageAttributesGamma(
    GpImageAttributes* attributes, GpColorAdjustType type, BOOL enableFlag, REAL gamma)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (enableFlag && !(gamma > 0))
        return kBad;
    auto* a = Category(attributes, type);
    if (!a)
        return kBad;
    a->gamma = enableFlag ? std::optional<float>(gamma) : std::nullopt;
    return kOk;
}

GpStatus GdipSetImageAttributesNoOp(GpImageAttributes* attributes, GpColorAdjustType type, BOOL enableFlag)
{
    auto* a = Category(attributes, type);
    if (!a)
        return kBad;
    a->noOp = enableFlag != 0;
    return kOk;
}

GpStatus GdipSetImageAttributesColorKeys(
    GpImageAttributes* attributes, GpColorAdjustType type, BOOL enableFlag, ARGB colorLow, ARGB colorHigh)
{
    auto* a = Category(attributes, type);
    if (!a)
        return kBad;
    a->colorKey = enableFlag ? std::optional<std::pair<ARGB, ARGB>>({ colorLow, colorHigh }) : std::nullopt;
    return kOk;
}

GpStatus GdipSetImageAttributesOutputChannel(
    GpImageAttributes* attributes, GpColorAdjustType type, BOOL enableFlag, GpColorChannelFlags channelFlags)
{
    const int c = static_cast<int>(channelFlags);
    if (enableFlag && (c < 0 || c >= static_cast<int>(GpColorChannelFlags::ColorChannelFlagsLast)))
        return kBad;
    auto* a = Category(attributes, type);
    if (!a)
        return kBad;
    a->channel = enableFlag ? std::optional<GpColorChannelFlags>(channelFlags) : std::nullopt;
    return kOk;
}

GpStatus GdipSetImageAttributesOutputChannelColorProfile(
    GpImageAttributes* attributes, GpColorAdjustType type, BOOL enableFlag, const WCHAR* colorProfileFilename)
{
    if (!Category(attributes, type) || (enableFlag && !colorProfileFilename))
        return kBad;
    // There is no colour management on this platform to take a profile.
    return enableFlag ? GpStatus::NotImplemented : kOk;
}

GpStatus GdipSetImageAttributesRemapTable(GpImageAttributes* attributes, GpColorAdjustType type,
    BOOL enableFlag, std::uint32_t mapSize, const GpColorMap* map)
{
    if (enableFlag && (!map || mapSize == 0))
        return kBad;
    auto* a = Category(attributes, type);
    if (!a)
        return kBad;
    // The new table replaces the old one rather than extending it. Disabling leaves it empty,
    // which makes the lookup loop in Apply() do nothing.
    a->remap.clear();
    if (enableFlag)
        a->remap.assign(map, map + mapSize);
    return kOk;
}

GpStatus GdipSetImageAttributesWrapMode(GpImageAttributes* attributes, GpWrapMode wrap, ARGB color, BOOL)
{
    const int w = static_cast<int>(wrap);
    if (!attributes || w < 0 || w > static_cast<int>(GpWrapMode::WrapModeClamp))
        return kBad;
    // Wrap settings belong to the whole object, not to a category, and Apply() does not consult
    // them.
    attributes->wrapMode = wrap;
    attributes->wrapColor = color;
    return kOk;
}

GpStatus GdipGetImageAttributesAdjustedPalette(
    GpImageAttributes* attributes, GpColorPalette* palette, GpColorAdjustType type)
{
    const int t = static_cast<int>(type);
    if (!attributes || !palette || palette->Count > 256 || t < 0
        || t >= static_cast<int>(GpColorAdjustType::ColorAdjustTypeCount))
        return kBad;
    // For() is used rather than Category() so that querying does not mark the category as set.
    // Entries are overwritten in place, so a second call adjusts the already adjusted colours.
    const auto& a = attributes->For(type);
    for (std::uint32_t i = 0; i < palette->Count; ++i)
        palette->Entries[i] = attributes->Apply(a, palette->Entries[i]);
    return kOk;
}

} // namespace plat
