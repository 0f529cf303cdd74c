// Font families (installed fonts, standard names through their fontconfig substitutes) and fonts.
#include "platform/gdiplus/GpObjects.h"

#include "platform/canvas/FontResolver.h"

#include <algorithm>

namespace plat {

namespace {

constexpr GpStatus kOk = GpStatus::Ok;
constexpr GpStatus kBad = GpStatus::InvalidParameter;

// The out pointer is cleared before the startup check, so a call refused there leaves null rather
// than a stale handle. The family is allocated with new and belongs to the caller, who frees it
// through GdipDeleteFontFamily.
GpStatus NewFamily(const std::string& name, GpFontFamily** family)
{
    if (!family)
        return kBad;
    *family = nullptr;
    if (!GdiplusStarted())
        return GpStatus::GdiplusNotInitialized;
    *family = new GpFontFamily { QString::fromStdString(name) };
    return kOk;
}

} // namespace

// Converts a length to pixels at a fixed 96 to the inch: 12 points give 12 * 96 / 72 = 16, and 300
// document units give 96. GdipDrawImageRectRect uses it for source rectangles too, so a change
// here also moves image cropping.
double UnitToPixels(REAL value, GpUnit unit)
{
    switch (unit) {
    case GpUnit::UnitPoint:
        return value * 96.0 / 72.0;
    case GpUnit::UnitInch:
        return value * 96.0;
    case GpUnit::UnitDocument:
        return value * 96.0 / 300.0;
    case GpUnit::UnitMillimeter:
        return value * 96.0 / 25.4;
    // Units without a case of their own pass through as if already in pixels.
    default:
        return value;
    }
}

double GpFont::PixelSize() const
{
    return UnitToPixels(emSize, unit);
}

// The family and style come from the font, but the size is the caller's, in pixels, and emSize is
// not read here. A caller wanting the font's own size passes PixelSize(): 12 points become 16
// pixels, which turn back into 12 points below.
QFont GpFont::ToQFont(double pixelSize) const
{
    QFont font(family);
    // Text is laid out on a 96-dots-per-inch device, where this point size is the pixel size asked for.
    font.setPointSizeF(pixelSize * 72.0 / 96.0);
    font.setBold(style & gdip::FontStyleBold);
    font.setItalic(style & gdip::FontStyleItalic);
    font.setUnderline(style & gdip::FontStyleUnderline);
    font.setStrikeOut(style & gdip::FontStyleStrikeout);
    // Hinting would fit glyph shapes to the pixel grid, so text widths would not grow evenly with
    // the size.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

GpStatus GdipCreateFontFamilyFromName(const WCHAR* name, GpFontCollection*, GpFontFamily** family)
{
    if (!name || !family)
        return kBad;
    *family = nullptr;
    // The family is built from the resolved name, so GdipGetFamilyName may report a different name
    // from the one asked for here.
    const auto resolved = ResolveFontFamily(QString::fromUtf16(name).toStdString());
    if (!resolved)
        return GpStatus::FontFamilyNotFound;
    return NewFamily(*resolved, family);
}

GpStatus GdipDeleteFontFamily(GpFontFamily* family)
{
    if (!family)
        return kBad;
    delete family;
    return kOk;
}

GpStatus GdipGetGenericFontFamilySansSerif(GpFontFamily** family)
{
    return NewFamily(GenericFontFamily(TGenericFamily::SansSerif), family);
}

GpStatus GdipGetGenericFontFamilySerif(GpFontFamily** family)
{
    return NewFamily(GenericFontFamily(TGenericFamily::Serif), family);
}

GpStatus GdipGetGenericFontFamilyMonospace(GpFontFamily** family)
{
    return NewFamily(GenericFontFamily(TGenericFamily::Monospace), family);
}

GpStatus GdipGetFamilyName(const GpFontFamily* family, WCHAR name[32], std::uint16_t)
{
    if (!family || !name)
        return kBad;
    // The buffer holds 32 units: at most 31 of text and the closing zero written below.
    const std::u16string text = family->name.left(31).toStdU16String();
    std::copy(text.begin(), text.end(), name);
    name[text.size()] = 0;
    return kOk;
}

GpStatus GdipCreateFont(const GpFontFamily* family, REAL emSize, int style, GpUnit unit, GpFont** font)
{
    if (!font)
        return kBad;
    *font = nullptr;
    // Written as a negated comparison so that a NaN size is refused along with zero and negative
    // ones.
    if (!family || !(emSize > 0) || unit == GpUnit::UnitDisplay || static_cast<int>(unit) < 0
        || unit > GpUnit::UnitMillimeter)
        return kBad;
    if (!GdiplusStarted())
        return GpStatus::GdiplusNotInitialized;
    *font = new GpFont { family->name, emSize, style & 0x0F, unit };
    return kOk;
}

GpStatus GdipDeleteFont(GpFont* font)
{
    if (!font)
        return kBad;
    delete font;
    return kOk;
}

GpStatus GdipGetFontSize(GpFont* font, REAL* size)
{
    if (!font || !size)
        return kBad;
    *size = font->emSize;
    return kOk;
}

GpStatus GdipGetFontStyle(GpFont* font, int* style)
{
    if (!font || !style)
        return kBad;
    *style = font->style;
    return kOk;
}

GpStatus GdipGetFontUnit(GpFont* font, GpUnit* unit)
{
    if (!font || !unit)
        return kBad;
    *unit = font->unit;
    return kOk;
}

// Each call makes a new family object from the font's family name, which the caller must delete
// separately from the font.
GpStatus GdipGetFamily(GpFont* font, GpFontFamily** family)
{
    if (!font || !family)
        return kBad;
    *family = new GpFontFamily { font->family };
    return kOk;
}

} // namespace plat
