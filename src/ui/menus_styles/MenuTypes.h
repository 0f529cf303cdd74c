#pragma once
// Enumerations of the menu unit, its index error, and the interface a styled menu answers.

#include "platform/classes/SysUtils.h"

#include <cstdint>

enum class TMenuGradientDirection : std::uint8_t { gdVertical, gdHorizontal };
enum class TMenuGradientType : std::uint8_t { gtLeft, gtRight, gtBoth };
enum class TSideBarVisibleIn : std::uint8_t { viFirstVisible, viFirstLevel, viAnyLevel };
enum class TDirection : std::uint8_t { dDownToUp, dUpToDown };
enum class TBackgroundPosition : std::uint8_t {
    bpTopLeft,
    bpTopRight,
    bpBottomLeft,
    bpBottomRight,
    bpTopCenter,
    bpBottomCenter,
    bpTiled,
    bpStretched,
    bpCenter,
    bpXY
};
enum class TMenuGlyphPosition : std::uint8_t { gpLeft, gpRight };
enum class TAlignment : std::uint8_t { taLeftJustify, taRightJustify, taCenter };

// Raised by every indexed colour accessor for an index outside its range.
class EInvalidPropertyIndex : public plat::Exception {
public:
    explicit EInvalidPropertyIndex(int Index);
};

class TCustomDizMenuStyler;

// What a styled main or popup menu offers its styler: a repaint of its items, after measuring
// them again when Remeasure is set, and the styler it paints with.
class IDizMenu {
public:
    virtual void RefreshDizMenu(bool Remeasure) = 0;
    virtual TCustomDizMenuStyler* GetCurrentMenuStyler() = 0;

protected:
    ~IDizMenu() = default;
};
