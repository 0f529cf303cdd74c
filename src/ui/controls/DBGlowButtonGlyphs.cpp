// The navigator glyphs of the data-aware glow button, drawn as 16 x 16 pixel maps: '#' the
// symbol, '+' its grey edge, '.' the fuchsia background that the image list makes transparent.

#include "ui/controls/DBDizGlowButton.h"

#include "platform/canvas/Bitmap.h"

#include <array>
#include <cctype>
#include <map>
#include <memory>

using namespace plat;

namespace {

using TArt = std::array<const char*, 16>;

// Row y, character x is pixel (x, y). A row must be exactly 16 characters long, because DrawGlyph
// reads 16 without looking for the end of the string and the compiler does not check the length. A
// forgotten row would become a null pointer, since the array fills up with nulls.
constexpr TArt kFirst = { "................", "................", "................", "................",
    "....##.....+#...", "....##....+##...", "....##...+###...", "....##..+####...", "....##..+####...",
    "....##...+###...", "....##....+##...", "....##.....+#...", "................", "................",
    "................", "................" };
constexpr TArt kPrior = { "................", "................", "................", "................",
    ".........+#.....", "........+##.....", ".......+###.....", "......+####.....", "......+####.....",
    ".......+###.....", "........+##.....", ".........+#.....", "................", "................",
    "................", "................" };
constexpr TArt kNext = { "................", "................", "................", "................",
    ".....#+.........", ".....##+........", ".....###+.......", ".....####+......", ".....####+......",
    ".....###+.......", ".....##+........", ".....#+.........", "................", "................",
    "................", "................" };
constexpr TArt kLast = { "................", "................", "................", "................",
    "...#+.....##....", "...##+....##....", "...###+...##....", "...####+..##....", "...####+..##....",
    "...###+...##....", "...##+....##....", "...#+.....##....", "................", "................",
    "................", "................" };
constexpr TArt kInsert = { "................", "................", "................", "......+##+......",
    "......+##+......", "......+##+......", "...+++###+++....", "...#########....", "...#########....",
    "...+++###+++....", "......+##+......", "......+##+......", "......+##+......", "................",
    "................", "................" };
constexpr TArt kDelete = { "................", "................", "................", "................",
    "................", "................", "...++++++++++...", "...##########...", "...##########...",
    "...++++++++++...", "................", "................", "................", "................",
    "................", "................" };
constexpr TArt kEdit = { "................", "................", "................", "................",
    "................", ".......##.......", "......+##+......", "......####......", ".....+####+.....",
    ".....######.....", "....+######+....", "....########....", "................", "................",
    "................", "................" };
constexpr TArt kPost = { "................", "................", "................", "...........+#...",
    "..........+##...", ".........+##+...", "...#+....+##+...", "...##+..+##+....", "...+##++##+.....",
    "....+####+......", ".....+##+.......", "......++........", "................", "................",
    "................", "................" };
constexpr TArt kCancel = { "................", "................", "................", "...##+....+##...",
    "...+##+..+##+...", "....+##++##+....", ".....+####+.....", "......+##+......", ".....+####+.....",
    "....+##++##+....", "...+##+..+##+...", "...##+....+##...", "................", "................",
    "................", "................" };
constexpr TArt kRefresh = { "................", "................", "................", "......+###+.#...",
    ".....##+++####..", "....##+....###..", "....#+....####..", "....#...........", "....#...........",
    "....#+......+#..", "....##+....+##..", ".....##+++##+...", "......+###+.....", "................",
    "................", "................" };

// Name must be in upper case: DBGlyphResource compares it with an upper-cased request, so an entry
// with a small letter could not be found. Art points at one of the static pictures above and owns
// nothing.
struct TGlyph {
    const char* Name;
    const TArt* Art;
};

// No name here may equal another one plus "D", because that spelling asks for the other's disabled
// picture. A glyph called DBIMGEDITD, for instance, would collide with the disabled DBIMGEDIT.
constexpr std::array<TGlyph, 10> kGlyphs = { { { "DBIMGFIRST", &kFirst }, { "DBIMGPRIOR", &kPrior },
    { "DBIMGNEXT", &kNext }, { "DBIMGLAST", &kLast }, { "DBIMGINSERT", &kInsert },
    { "DBIMGDELETE", &kDelete }, { "DBIMGEDIT", &kEdit }, { "DBIMGPOST", &kPost },
    { "DBIMGCANCEL", &kCancel }, { "DBIMGREFRESH", &kRefresh } } };

std::string Upper(std::string s)
{
    // The cast to unsigned char matters because toupper is undefined for negative values other
    // than EOF: where char is signed, the byte 0xE9 would arrive as -23.
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Disabled changes only the '#' pixels, from black to silver; the grey edge is the same in both
// pictures.
void DrawGlyph(const TArt& Art, bool Disabled, TBitmap& Bitmap)
{
    // This must stay equal to the mask colour in DBGlyphList, or the background would show up as
    // solid fuchsia. All four colours have equal red and blue parts, so the byte order of TColor
    // makes no difference here; it would for a colour such as 0xFF8000.
    constexpr TColor kFuchsia = 0xFF00FF;
    constexpr TColor kEdge = 0x808080;
    constexpr TColor kBlack = 0x000000;
    constexpr TColor kSilver = 0xC0C0C0;
    Bitmap.SetSize(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const char c = Art[static_cast<size_t>(y)][x];
            // A character other than '#' and '+' falls through to the background, so a mistyped
            // one leaves a hole in the symbol and raises no error.
            Bitmap.Canvas()->SetPixel(x, y,
                c == '#'       ? (Disabled ? kSilver : kBlack)
                    : c == '+' ? kEdge
                               : kFuchsia);
        }
}

} // namespace

// Finds the glyph without regard to case and returns null for an unknown name. The bitmap is
// shared by all callers, who must neither free it nor draw on it. The pointer stays valid because
// a std::map does not move its entries when others are added.
TBitmap* DBGlyphResource(const std::string& Name)
{
    // Drawn once each: buttons reload their glyph on every enabling pass. GUI thread only. Never
    // freed: a bitmap must not outlive the GUI application, and static destructors run after it.
    static auto& drawn = *new std::map<std::string, TBitmap>;
    const std::string name = Upper(Name);
    if (const auto it = drawn.find(name); it != drawn.end())
        return &it->second;
    // A "D" after a glyph's name asks for its disabled picture.
    for (const TGlyph& g : kGlyphs)
        for (const bool disabled : { false, true })
            if (name == std::string(g.Name) + (disabled ? "D" : "")) {
                // The entry is created only after a match, so unknown names do not fill the map.
                // For "dbimgpostd" the upper-cased key is "DBIMGPOSTD", which matches DBIMGPOST on
                // the pass with disabled set, and the silver picture is kept under that key.
                TBitmap& bitmap = drawn[name];
                DrawGlyph(*g.Art, disabled, bitmap);
                return &bitmap;
            }
    return nullptr;
}

TCustomImageList* DBGlyphList(const std::string& Name)
{
    // One list per glyph holding it masked, for buttons to copy from (kept like the bitmaps).
    static auto& lists = *new std::map<std::string, std::unique_ptr<TCustomImageList>>;
    // Indexing creates an empty entry for a new name. If the glyph turns out to be unknown the
    // entry stays null, and the next call simply tries again.
    auto& list = lists[Upper(Name)];
    if (!list) {
        TBitmap* glyph = DBGlyphResource(Name);
        if (!glyph)
            return nullptr;
        // With no owner component passed in, the unique_ptr is the only owner, and callers just
        // borrow the pointer.
        list = std::make_unique<TCustomImageList>(nullptr);
        list->AddMasked(*glyph, 0xFF00FF);
    }
    return list.get();
}

// On an unknown name this returns false and leaves Bitmap as it was, so the caller keeps its
// earlier picture.
bool LoadDBGlyphResource(const std::string& Name, TBitmap& Bitmap)
{
    TBitmap* glyph = DBGlyphResource(Name);
    if (glyph)
        Bitmap.Assign(*glyph);
    return glyph != nullptr;
}

// Gives the name to pass to the functions above; the enabled state is coded only in the trailing
// "D".
std::string DBGlyphResourceName(TDBGlowButtonType Type, bool Enabled)
{
    // Indexed by the numeric value of Type, so the order must follow the enum, and a new enum
    // value needs an entry here, or the lookup reads past the end. Values 5 and 6 share the insert
    // glyph.
    static constexpr std::array<const char*, 12> kNames
        = { "", "DBIMGFIRST", "DBIMGPRIOR", "DBIMGNEXT", "DBIMGLAST", "DBIMGINSERT", "DBIMGINSERT",
              "DBIMGDELETE", "DBIMGEDIT", "DBIMGPOST", "DBIMGCANCEL", "DBIMGREFRESH" };
    const std::string name = kNames[static_cast<size_t>(Type)];
    // The || binds before the ?:, so an empty name stays empty even when disabled. Value 7 gives
    // "DBIMGDELETE" enabled and "DBIMGDELETED" disabled.
    return name.empty() || Enabled ? name : name + "D";
}
