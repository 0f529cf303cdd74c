/*
 * Creates font families and fonts, keeping each native handle next to the status of its creation.
 * Destructors release the handles, while the generic families are shared objects that live until
 * the process ends.
 */
#include "ui/foundation/GPFont.h"

#include <memory>
#include <utility>

using namespace plat;

namespace {

TGPFontFamily* MakeGeneric(GpStatus (*make)(GpFontFamily**))
{
    GpFontFamily* native = nullptr;
    make(&native);
    return new TGPFontFamily(native, Status::Ok);
}

} // namespace

TGPFontFamily::TGPFontFamily(const std::string& name, const TGPFontCollection* fontCollection)
{
    const std::u16string wide = GdipWideText(name);
    lastResult = GdipCreateFontFamilyFromName(
        wide.c_str(), fontCollection ? fontCollection->Native() : nullptr, &nativeFamily);
}

TGPFontFamily::TGPFontFamily(GpFontFamily* nativeOrig, Status status)
    : nativeFamily(nativeOrig)
    , lastResult(status)
{
}

TGPFontFamily::~TGPFontFamily()
{
    GdipDeleteFontFamily(nativeFamily);
}

TGPFontFamily* TGPFontFamily::GenericSansSerif()
{
    // The static is initialised by the first call and reused by later ones, so GDI+ must already
    // be started when that call comes.
    static TGPFontFamily* family = MakeGeneric(&GdipGetGenericFontFamilySansSerif);
    return family;
}

TGPFontFamily* TGPFontFamily::GenericSerif()
{
    static TGPFontFamily* family = MakeGeneric(&GdipGetGenericFontFamilySerif);
    return family;
}

TGPFontFamily* TGPFontFamily::GenericMonospace()
{
    static TGPFontFamily* family = MakeGeneric(&GdipGetGenericFontFamilyMonospace);
    return family;
}

Status TGPFontFamily::GetLastStatus()
{
    // Reading clears the status: a failure is reported once, and a second call returns Ok.
    return std::exchange(lastResult, Status::Ok);
}

TGPFont::TGPFont(const TGPFontFamily* family, float emSize, int style, Unit_ unit_)
{
    lastResult = GdipCreateFont(family ? family->Native() : nullptr, emSize, style, unit_, &nativeFont);
}

TGPFont::TGPFont(const std::string& familyName, float emSize, TFontStyles style, Unit_ unit_,
    const TGPFontCollection* fontCollection)
{
    // The family is needed just while the font is created and is released when the constructor
    // ends.
    const auto family = std::make_unique<TGPFontFamily>(familyName, fontCollection);
    lastResult = GdipCreateFont(family->Native(), emSize, style.Bits(), unit_, &nativeFont);
    // Any failure leads here, not just a missing family. The second result overwrites the first,
    // so Ok afterwards does not prove that the requested family was used.
    if (lastResult != Status::Ok)
        lastResult = GdipCreateFont(
            TGPFontFamily::GenericSansSerif()->Native(), emSize, style.Bits(), unit_, &nativeFont);
}

TGPFont::TGPFont(GpFont* font, Status status)
    : nativeFont(font)
    , lastResult(status)
{
}

TGPFont::~TGPFont()
{
    GdipDeleteFont(nativeFont);
}

Status TGPFont::GetLastStatus()
{
    return std::exchange(lastResult, Status::Ok);
}
