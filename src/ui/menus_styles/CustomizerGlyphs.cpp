// The customizer dialog's speed-button pictures, drawn as pixel maps: '.' is see-through (the
// fuchsia ground), the other letters are colours. Each picture but the separator's is stored
// with its disabled look beside it, the shape etched in highlight and shadow.

#include "ui/menus_styles/CustomizerForm.h"

#include <array>
#include <memory>

namespace {

using TPixelMap = std::array<const char*, 12>;

// clang-format off
const std::array<TPixelMap, 10> kMaps = { {
    // move to top: a bar over an arrow up
    { "bbbbbbbbbbbb", "bbbbbbbbbbbb", "............", ".....bb.....", "....bbbb....", "...bbbbbb...",
      "..bbbbbbbb..", ".bbbbbbbbbb.", "....bbbb....", "....bbbb....", "....bbbb....", "....bbbb...." },
    // move up
    { "............", ".....bb.....", "....bbbb....", "...bbbbbb...", "..bbbbbbbb..", ".bbbbbbbbbb.",
      "....bbbb....", "....bbbb....", "....bbbb....", "....bbbb....", "....bbbb....", "............" },
    // move down
    { "............", "....bbbb....", "....bbbb....", "....bbbb....", "....bbbb....", "....bbbb....",
      ".bbbbbbbbbb.", "..bbbbbbbb..", "...bbbbbb...", "....bbbb....", ".....bb.....", "............" },
    // move to bottom: an arrow down over a bar
    { "....bbbb....", "....bbbb....", "....bbbb....", "....bbbb....", ".bbbbbbbbbb.", "..bbbbbbbb..",
      "...bbbbbb...", "....bbbb....", ".....bb.....", "............", "bbbbbbbbbbbb", "bbbbbbbbbbbb" },
    // add a command: a green plus
    { "............", "....gggg....", "....gggg....", "....gggg....", "gggggggggggg", "gggggggggggg",
      "gggggggggggg", "gggggggggggg", "....gggg....", "....gggg....", "....gggg....", "............" },
    // add a glow button: a rounded button with an orange glow
    { "............", "..kkkkkkkk..", ".koooooooook", "kooyyyyyyook", "koyyyyyyyyok", "koyyyyyyyyok",
      "kooyyyyyyook", ".koooooooook", "..kkkkkkkk..", "............", "......gg....", "....gggggg.." },
    // add a separator: a grooved upright line with dots beside it
    { "............", ".....kw.....", ".....kw.....", "..k..kw..k..", ".....kw.....", ".....kw.....",
      "..k..kw..k..", ".....kw.....", ".....kw.....", "..k..kw..k..", ".....kw.....", "............" },
    // delete: a red cross
    { "............", ".rr......rr.", ".rrr....rrr.", "..rrr..rrr..", "...rrrrrr...", "....rrrr....",
      "....rrrr....", "...rrrrrr...", "..rrr..rrr..", ".rrr....rrr.", ".rr......rr.", "............" },
    // clear: lines of items struck through
    { "kkkkkkkkkk..", "............", "kkkkkkkk.rr.", "........rrr.", "kkkkkk.rrr..", "r....rrrr...",
      "rr..rrrr....", ".rrrrrr.....", "..rrrr......", ".rrrrrr.....", "rrr..rrr....", "rr....rr...." },
    // edit: a pencil
    { ".........kk.", "........kyyk", ".......kyyk.", "......kyyk..", ".....kyyk...", "....kyyk....",
      "...kyyk.....", "..kyyk......", ".kwwk.......", ".kkk........", "kk..........", "............" },
} };
// clang-format on

constexpr plat::TColor kGround = 0xFF00FF; // fuchsia: see-through

plat::TColor Ink(char c)
{
    switch (c) {
    case 'b':
        return 0x800000; // navy
    case 'g':
        return 0x008000;
    case 'r':
        return 0x0000C0;
    case 'o':
        return 0x0080FF; // orange
    case 'y':
        return 0x80FFFF; // pale yellow
    case 'w':
        return 0xFFFFFF;
    default:
        return 0x000000;
    }
}

// The picture, and beside it its disabled look when Pair is set.
std::unique_ptr<plat::TBitmap> MakeGlyph(const TPixelMap& map, bool pair)
{
    auto bitmap = std::make_unique<plat::TBitmap>();
    bitmap->SetSize(pair ? 24 : 12, 12);
    plat::TCanvas* canvas = bitmap->Canvas();
    canvas->Brush()->SetColor(kGround);
    canvas->FillRect(plat::Rect(0, 0, bitmap->Width(), 12));
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            if (map[static_cast<size_t>(y)][x] == '.')
                continue;
            canvas->SetPixel(x, y, Ink(map[static_cast<size_t>(y)][x]));
            if (!pair)
                continue;
            if (x + 1 < 12 && y + 1 < 12)
                canvas->SetPixel(12 + x + 1, y + 1, plat::clBtnHighlight);
        }
    for (int y = 0; pair && y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            if (map[static_cast<size_t>(y)][x] != '.')
                canvas->SetPixel(12 + x, y, plat::clBtnShadow);
    bitmap->SetTransparentMode(plat::TTransparentMode::tmFixed);
    bitmap->SetTransparentColor(kGround);
    return bitmap;
}

} // namespace

const plat::TBitmap& CustomizerButtonGlyph(int Index)
{
    static const std::array<std::unique_ptr<plat::TBitmap>, 10> glyphs = [] {
        std::array<std::unique_ptr<plat::TBitmap>, 10> made;
        for (size_t i = 0; i < made.size(); ++i)
            made[i] = MakeGlyph(kMaps[i], i != 6);
        return made;
    }();
    const size_t i = Index >= 0 && Index < 10 ? static_cast<size_t>(Index) : 0;
    return *glyphs[i];
}
