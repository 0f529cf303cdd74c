#pragma once
// Font families, the installed-fonts collection and fonts of GDI+.

#include "platform/canvas/Font.h"
#include "ui/foundation/GdiplusBase.h"

#include <string>

class TGPFontCollection : public TGdiplusBase {
public:
    TGPFontCollection() = default; // stands for the installed fonts; no native object
    plat::GpFontCollection* Native() const { return nativeFontCollection; }

protected:
    plat::GpFontCollection* nativeFontCollection = nullptr;
    Status lastResult = Status::Ok;
};

class TGPFontFamily : public TGdiplusBase {
public:
    // A missing family gives FontFamilyNotFound and a null handle.
    explicit TGPFontFamily(const std::string& name, const TGPFontCollection* fontCollection = nullptr);
    TGPFontFamily(plat::GpFontFamily* nativeOrig, Status status); // adopts
    ~TGPFontFamily() override;

    // Process-wide families, made on first use and never freed by callers.
    static TGPFontFamily* GenericSansSerif();
    static TGPFontFamily* GenericSerif();
    static TGPFontFamily* GenericMonospace();

    Status GetLastStatus();
    plat::GpFontFamily* Native() const { return nativeFamily; }

protected:
    plat::GpFontFamily* nativeFamily = nullptr;
    Status lastResult = Status::Ok;
};

class TGPFont : public TGdiplusBase {
public:
    TGPFont(const TGPFontFamily* family, float emSize, int style = plat::gdip::FontStyleRegular,
        Unit_ unit_ = Unit_::UnitPoint);
    // By name; a family that cannot be made is replaced by the generic sans-serif one.
    TGPFont(const std::string& familyName, float emSize, plat::TFontStyles style = {},
        Unit_ unit_ = Unit_::UnitPoint, const TGPFontCollection* fontCollection = nullptr);
    TGPFont(plat::GpFont* font, Status status); // adopts
    ~TGPFont() override;

    Status GetLastStatus();
    plat::GpFont* Native() const { return nativeFont; }

protected:
    plat::GpFont* nativeFont = nullptr;
    Status lastResult = Status::Ok;
};
