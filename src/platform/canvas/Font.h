#pragma once
// The class library's font: name, size in points (or height in pixels), style and colour, with
// a device-context font made from it on demand.

#include "platform/canvas/Colors.h"
#include "platform/canvas/Gdi.h"
#include "platform/classes/Component.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace plat {

enum class TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };

class TFontStyles {
public:
    constexpr TFontStyles() = default;
    constexpr TFontStyles(std::initializer_list<TFontStyle> styles)
    {
        for (TFontStyle s : styles)
            FBits |= Bit(s);
    }
    constexpr bool Contains(TFontStyle s) const { return (FBits & Bit(s)) != 0; }
    constexpr TFontStyles& Include(TFontStyle s)
    {
        FBits |= Bit(s);
        return *this;
    }
    constexpr TFontStyles& Exclude(TFontStyle s)
    {
        FBits &= static_cast<std::uint8_t>(~Bit(s));
        return *this;
    }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr std::uint8_t Bits() const { return FBits; } // bold 1, italic 2, underline 4, strike-out 8
    friend constexpr bool operator==(TFontStyles, TFontStyles) = default;

private:
    static constexpr std::uint8_t Bit(TFontStyle s)
    {
        return static_cast<std::uint8_t>(1u << static_cast<int>(s));
    }
    std::uint8_t FBits = 0;
};

enum class TFontPitch { fpDefault, fpVariable, fpFixed };

class TFont : public TObject {
public:
    TFont();
    ~TFont() override;
    TFont(const TFont&) = delete;
    TFont& operator=(const TFont&) = delete;

    static constexpr int PixelsPerInch = 96;

    const std::string& Name() const { return FName; }
    void SetName(const std::string& value);
    int Size() const;
    void SetSize(int points);
    int Height() const { return FHeight; } // negative: character height in pixels
    void SetHeight(int pixels);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles value);
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    TFontPitch Pitch() const { return FPitch; }
    void SetPitch(TFontPitch value);
    // Angle of the text in tenths of a degree, counter-clockwise.
    int Orientation() const { return FOrientation; }
    void SetOrientation(int value);

    // The device-context font; stays owned by this object and changes when the font changes.
    HFONT Handle();
    // Takes the description of a font made elsewhere, and frees that font.
    void SetHandle(HFONT font);
    void Assign(const TFont& source);

    std::function<void(TObject*)> OnChange;

private:
    void Changed();

    std::string FName = "Tahoma";
    int FHeight = -11;
    TFontStyles FStyle;
    TColor FColor = clWindowText;
    TFontPitch FPitch = TFontPitch::fpDefault;
    int FOrientation = 0;
    HFONT FHandle = nullptr;
    std::vector<HFONT> FKept; // the last replaced handles, newest first, taken again for their description
    std::vector<HFONT> FRetired; // replaced handles, freed once no context holds them
};

// a * b / c rounded half away from zero, as the system's MulDiv.
int MulDiv(int a, int b, int c);

} // namespace plat
