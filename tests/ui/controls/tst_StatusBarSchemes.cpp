// The 24 colour schemes of the status-bar Office styler, checked cell by cell against a table
// written the way the schemes are documented: one row per appearance, "-" for a value the scheme
// leaves alone, Hn for a shared set of hot and down colours, B(App,p) / B($xxxxxx,p) for a
// brightened colour.

#include "ui/controls/StatusBarSchemes.h"

#include "platform/classes/SysUtils.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

using namespace plat;

namespace {

// One documented scheme as text. light and dark each hold ten cells separated by blanks: eight
// colours, a hot-set name or "-", and the down border. ExpectedFields expands them to 8 + 9 + 1 =
// 18 values, so the order of the cells is part of the contract.
struct SchemeRow {
    const char* name;
    TOfficeStatusBarStyle style;
    const char* border; // the styler's own border colour
    const char* light; // BorderColor Color ColorTo ColorMirror ColorMirrorTo TextColor TextColorHot
    const char* dark; // TextColorDown HotSet BorderColorDown
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// SchemeRow. Without it a failing parameter would be printed as raw bytes instead of the scheme's
// name.
void PrintTo(const SchemeRow& r, std::ostream* os)
{
    *os << r.name;
}

using S = TOfficeStatusBarStyle;

// 2016 White's dark panels are left to us: a light grey $E8E8E8 with black text.
// clang-format off
const SchemeRow kRows[] = {
    {"Office2003Blue", S::psOffice2003Blue, "$E4AE88",
     "$E3B28D $FADDC6 $E2A982 $E2A982 $E2A982 $000000 $000000 $000000 H1 $9C430F",
     "clNone $D38355 $9C430F $9C430F $9C430F $FFFFFF $FFFFFF $FFFFFF H1 $9C430F"},
    {"Office2003Silver", S::psOffice2003Silver, "$B39698",
     "clNone $F7F3F3 $E6D8D8 $E6D8D8 $E6D8D8 $000000 - - H1 $B79B9D",
     "clNone $E6D8D8 $B79B9D $B79B9D $B79B9D $FFFFFF $FFFFFF $FFFFFF H1 $B79B9D"},
    {"Office2003Olive", S::psOffice2003Olive, "$8CC0B1",
     "clNone $CFF0EA $90C3B5 $90C3B5 $90C3B5 $000000 $000000 $000000 H1 $4D846E",
     "clNone $81BFAE $4D846E $4D846E $4D846E $FFFFFF - - H1 $4D846E"},
    {"Office2003Classic", S::psOffice2003Classic, "$C9D1D5",
     "clNone $FFFFFF $C9D1D5 clNone clNone $000000 $000000 $000000 H2 $000000",
     "clNone $808080 $808080 clNone clNone $FFFFFF $FFFFFF $FFFFFF H3 $000000"},
    {"Office2007Luna", S::psOffice2007Luna, "$B07D56",
     "clNone $F9E6D7 $F8DCC7 $F5D0B3 $F7E0CD $612009 $000000 $000000 H4 $45667B",
     "clNone $F8DCC5 $F5B687 $EAB690 $C29574 $612009 $612009 $612009 H4 $45667B"},
    {"Office2007Obsidian", S::psOffice2007Obsidian, "$414141",
     "clNone $414141 $30302F $30302F $4C4C4C $FFFFFF $FFFFFF $FFFFFF H4 $45667B",
     "clNone $A19F9E $635F5E $635F5E $534D4B $FFFFFF $FFFFFF $FFFFFF H4 $45667B"},
    {"WindowsXP", S::psWindowsXP, "$C0C0C0",
     "clNone clBtnFace clBtnFace clBtnFace clBtnFace $000000 $000000 $000000 H5 $000000",
     "clNone $FFFFFF clBtnFace clBtnFace clBtnFace $000000 $000000 $000000 H5 $000000"},
    {"Whidbey", S::psWhidbey, "$A8C0C0",
     "clNone $F5F9FA $A8C0C0 clNone clNone $000000 $000000 $000000 H1 $000000",
     "clNone $EBEEEF $7E9898 clNone clNone $000000 - - H1 $000000"},
    {"Custom", S::psCustom, "-", "- - - - - - - - - -", "- - - - - - - - - -"},
    {"Office2007Silver", S::psOffice2007Silver, "$766A61",
     "clNone $EBE8E7 $C7BBB5 $B7B0AA $CEC9C7 $2A2623 $000000 $000000 H4 $45667B",
     "clNone $EBE8E7 $C7BBB6 $BAB4AE $AFABA5 $2A2623 $612009 $612009 H4 $45667B"},
    {"WindowsVista", S::psWindowsVista, "$FCF2DA",
     "clNone $FFFFFF $FFFFFF clNone clNone $000000 $000000 $000000 H6 clHighlight",
     "clNone $FBEDD3 $FBEDD3 clNone clNone $000000 $000000 $000000 H6 clHighlight"},
    {"Windows7", S::psWindows7, "$919191",
     "$EDEDF1 $EDEDF1 $EDEDF1 clNone clNone $000000 $000000 $000000 H7 $EDEDF1",
     "$EDEDF1 $EDEDF1 $EDEDF1 clNone clNone $000000 $000000 $000000 H8 $EDEDF1"},
    {"Terminal", S::psTerminal, "$808080",
     "$808080 clBtnFace clBtnFace clBtnFace clBtnFace $000000 $000000 $000000 H9 $808080",
     "$808080 $C0C0C0 $C0C0C0 $C0C0C0 $C0C0C0 $000000 $000000 $000000 H9 $808080"},
    {"Office2010Blue", S::psOffice2010Blue, "$A78F79",
     "clNone $FDF6EF $F0DAC7 clNone clNone $73391F $73391F $73391F H10 $308AC2",
     "clNone $F6E8DC $A78F79 clNone clNone $73391F $73391F $73391F H10 $308AC2"},
    {"Office2010Silver", S::psOffice2010Silver, "$A39A93",
     "clNone $FFFFFF $EDE5E0 clNone clNone $000000 $000000 $000000 H10 $308AC2",
     "clNone $EEEAE6 $A39A93 clNone clNone $000000 $000000 $000000 H10 $308AC2"},
    {"Office2010Black", S::psOffice2010Black, "$2C2C2C",
     "clNone $BFBFBF $919191 clNone clNone $000000 $000000 $000000 H10 $308AC2",
     "clNone $4B4B4B $323232 clNone clNone $000000 $000000 $000000 H10 $308AC2"},
    {"Windows8", S::psWindows8, "$DCDBDA",
     "clNone $FFFFFF $FFFFFF $FFFFFF $FFFFFF $000000 $000000 $000000 H11 $E4A262",
     "$DCDBDA $F7F6F5 $F7F6F5 $F7F6F5 $F7F6F5 $000000 $000000 $000000 H11 $E4A262"},
    {"Office2013White", S::psOffice2013White, "$D4D4D4",
     "clNone $FFFFFF $FFFFFF clNone clNone $000000 $000000 $000000 H12 $E59D56",
     "$D4D4D4 $EEEEEE $EEEEEE clNone clNone $000000 $000000 $000000 H12 $E59D56"},
    {"Office2013LightGray", S::psOffice2013LightGray, "$C6C6C6",
     "clNone $FAFAFA $FAFAFA clNone clNone $000000 $000000 $000000 H12 $E59D56",
     "$C6C6C6 $F6F6F6 $F6F6F6 clNone clNone $000000 $000000 $000000 H12 $E59D56"},
    {"Office2013Gray", S::psOffice2013Gray, "$ABABAB",
     "clNone $F3F3F3 $F3F3F3 clNone clNone $000000 $000000 $000000 H12 $E59D56",
     "$ABABAB $E5E5E5 $E5E5E5 clNone clNone $000000 $000000 $000000 H12 $E59D56"},
    {"Windows10", S::psWindows10, "$DCDBDA",
     "clNone $FFFFFF $FFFFFF $FFFFFF $FFFFFF $000000 $000000 $000000 H11 $E4A262",
     "$DCDBDA $F7F6F5 $F7F6F5 $F7F6F5 $F7F6F5 $000000 $000000 $000000 H11 $E4A262"},
    {"Office2016White", S::psOffice2016White, "$FFFFFF",
     "clNone $FFFFFF $FFFFFF clNone clNone $000000 $000000 $000000 H13 B(App,20)",
     "clNone $E8E8E8 $E8E8E8 clNone clNone $000000 $000000 $000000 H14 B($FFFFFF,20)"},
    {"Office2016Gray", S::psOffice2016Gray, "$444444",
     "clNone $6A6A6A $6A6A6A clNone clNone $FFFFFF $FFFFFF $FFFFFF H15 $444444",
     "clNone $595959 $595959 clNone clNone $FFFFFF $FFFFFF $FFFFFF H15 $444444"},
    {"Office2016Black", S::psOffice2016Black, "$444444",
     "$444444 $2D2D2D $2D2D2D clNone clNone $FFFFFF $FFFFFF $FFFFFF H16 $444444",
     "$463F3F $252525 $252525 clNone clNone $FFFFFF $FFFFFF $FFFFFF H16 $444444"},
};
// clang-format on

// ColorHot ColorHotTo ColorMirrorHot ColorMirrorHotTo BorderColorHot ColorDown ColorDownTo
// ColorMirrorDown ColorMirrorDownTo.
// clang-format off
const std::map<std::string, std::string> kHotSets = {
    {"H1", "$D4FBFF $63C4F7 $63C4F7 $63C4F7 $808080 $8CE1FA $1D9AEF $1D9AEF $1D9AEF"},
    {"H2", "$D2BDB6 $D2BDB6 $D2BDB6 $D2BDB6 $808080 $E2B598 $E2B598 clNone clNone"},
    {"H3", "$D2BDB6 $D2BDB6 clNone clNone $808080 $E2B598 $E2B598 clNone clNone"},
    {"H4", "$FBFFFF $C0F0FF $6BD8FF $A0E6FC $99CEDB $77B4F7 $459AF9 $1982F8 $03AEFF"},
    {"H5", "$EFD3C6 $EFD3C6 clNone clNone $808080 $B59284 $B59284 clNone clNone"},
    {"H6", "$FFFDF9 $FFFAF0 $FFFAF0 $FFFDF9 $FEDF9A $FEF9F0 $FDF0D7 $FDF0D7 $FEF9F0"},
    {"H7", "$EDEDF1 $EDEDF1 clNone clNone $D7D7D7 $EDEDF1 $EDEDF1 clNone clNone"},
    {"H8", "$EDEDF1 $EDEDF1 clNone clNone $EDEDF1 $EDEDF1 $EDEDF1 clNone clNone"},
    {"H9", "$808080 $808080 $808080 $808080 $C0C0C0 clHighlight clHighlight clHighlight clHighlight"},
    {"H10", "$D9F9FD $8AE3FD $8AE3FD $D9F9FD $58CAF1 $7BEEFF $6CD0FF $6CD0FF $7BEEFF"},
    {"H11", "$F7EFE8 $F7EFE8 $F7EFE8 $F7EFE8 $F9CEA4 $F7E0C9 $F7E0C9 $F7E0C9 $F7E0C9"},
    {"H12", "$FCF0E4 $FCF0E4 $FCF0E4 $FCF0E4 $EAB47E $FCE2C8 $FCE2C8 $FCE2C8 $FCE2C8"},
    {"H13", "B(App,-10) B(App,-10) B(App,-10) B(App,-10) B(App,-10) B(App,20) B(App,20) B(App,20) B(App,20)"},
    {"H14", "B(App,-10) B(App,-10) B(App,-10) B(App,-10) B(App,-10) B($FFFFFF,20) B($FFFFFF,20) B($FFFFFF,20) "
            "B($FFFFFF,20)"},
    {"H15", "$B2B2B2 $B2B2B2 $B2B2B2 $B2B2B2 $B2B2B2 $444444 $444444 $444444 $444444"},
    {"H16", "$5E5E5E $5E5E5E $5E5E5E $5E5E5E $5E5E5E $444444 $444444 $444444 $444444"},
};
// clang-format on

// A colour nothing writes, so kept cells are easy to tell.
constexpr TColor kPoison = 0x0A0B0C;
// Both sides of the comparison need the same application colour: the test passes this to the
// resolver, and ParseCell puts it in for "App".
constexpr TColor kAppColor = 0x336699;

// Stands in for the foundation's BrightenColor: a value that tells which colour and percentage
// were asked for.
TColor FakeBrighten(TColor color, int percent)
{
    // Adding 100 keeps the percentages used here positive, and the mask keeps the result within 24
    // bits. With kAppColor, -10 gives 0x396CE1 and 20 gives 0x396CFF, so a wrong percentage shows
    // up as a wrong colour.
    return static_cast<TColor>(
        (static_cast<unsigned>(color) * 31u + static_cast<unsigned>(percent + 100)) & 0xFFFFFF);
}

// Turns one table cell into the colour the resolver should produce. Callers deal with "-"
// themselves, so a cell here is a colour name, a B(...) form or a number with the "$" hex prefix.
TColor ParseCell(const std::string& cell)
{
    if (cell == "clNone")
        return clNone;
    if (cell == "clBtnFace")
        return clBtnFace;
    if (cell == "clHighlight")
        return clHighlight;
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // starts-with test.
    if (cell.rfind("B(", 0) == 0) {
        const size_t comma = cell.find(',');
        // For "B($FFFFFF,20)" the comma is at index 9, so seven characters from index 2 give
        // "$FFFFFF". The rest is "20)", and stoi stops at the bracket and returns 20.
        const std::string source = cell.substr(2, comma - 2);
        const int percent = std::stoi(cell.substr(comma + 1));
        return FakeBrighten(source == "App" ? kAppColor : static_cast<TColor>(*TryStrToInt(source)), percent);
    }
    return static_cast<TColor>(*TryStrToInt(cell));
}

// Cuts at white space, so runs of blanks do not matter and an empty text gives no cells. A
// brightened colour must therefore be written without a blank inside, as in "B(App,-10)", or it
// would count as two cells.
std::vector<std::string> Split(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> cells;
    for (std::string cell; in >> cell;)
        cells.push_back(cell);
    return cells;
}

// The 18 expected field values of an appearance row, kPoison for "-".
std::vector<TColor> ExpectedFields(const std::string& row)
{
    const std::vector<std::string> cells = Split(row);
    // EXPECT rather than ASSERT, because the fatal GoogleTest macros return without a value and
    // compile only in void functions. The streamed row tells which line of the table has the wrong
    // number of cells.
    EXPECT_EQ(cells.size(), 10u) << row;
    std::vector<std::string> fields(cells.begin(), cells.begin() + 8);
    if (cells[8] == "-") {
        // A "-" in the hot-set column stands for nine kept values, one for each colour of a set.
        // Filling in all nine keeps the down border at index 17.
        fields.insert(fields.end(), 9, "-");
    } else {
        // The lookup with at() throws for a set name that is not in the map, so a mistyped name
        // fails the test instead of yielding an empty set.
        const std::vector<std::string> hot = Split(kHotSets.at(cells[8]));
        fields.insert(fields.end(), hot.begin(), hot.end());
    }
    // The down border comes from the row and not from the set, because schemes sharing a set
    // differ in it: H1 goes with $9C430F, $B79B9D and $4D846E.
    fields.push_back(cells[9]);
    std::vector<TColor> values;
    for (const std::string& f : fields)
        values.push_back(f == "-" ? kPoison : ParseCell(f));
    return values;
}

// Gives each field of the appearance the marker colour, using the same apply function that is
// under test. A field the next scheme leaves alone still holds kPoison afterwards, which is what
// ExpectedFields puts in for "-".
void Poison(TStatusVistaBackground& a)
{
    TAppearanceScheme all;
    all.fill(TSchemeColor { TSchemeColorKind::Fixed, kPoison, 0 });
    ApplyAppearanceScheme(a, all, clNone, FakeBrighten);
}

// The fixture has no state of its own; it only carries the row, so each style runs as a separate
// test.
class StatusBarSchemeTable : public ::testing::TestWithParam<SchemeRow> { };

} // namespace

TEST_P(StatusBarSchemeTable, WritesTheDocumentedColoursAndKeepsTheRest)
{
    const SchemeRow& row = GetParam();
    const TStatusBarScheme& scheme = StatusBarScheme(row.style);

    // Starting from the marker shows whether the resolver wrote at all. Custom has "-" as its
    // border and must leave kPoison in place.
    TColor border = kPoison;
    ResolveSchemeColor(scheme.BorderColor, kAppColor, FakeBrighten, border);
    // The cell is wrapped in std::string because comparing two char pointers with == would compare
    // addresses, not text.
    EXPECT_EQ(border, std::string(row.border) == "-" ? kPoison : ParseCell(row.border));

    const std::pair<const TAppearanceScheme*, const char*> appearances[]
        = { { &scheme.Light, row.light }, { &scheme.Dark, row.dark } };
    for (const auto& [appearanceScheme, expectedRow] : appearances) {
        // A new, poisoned background for each appearance, so a value left by the light scheme
        // cannot pass for one written by the dark scheme.
        TStatusVistaBackground a;
        Poison(a);
        ApplyAppearanceScheme(a, *appearanceScheme, kAppColor, FakeBrighten);
        const std::vector<TColor> expected = ExpectedFields(expectedRow);
        // The loop index serves as both the field and the position in the expected list, so
        // TSchemeField and ExpectedFields must keep the same order. Reordering one without the
        // other shifts the comparisons.
        for (int f = 0; f < kSchemeFieldCount; ++f)
            EXPECT_EQ(AppearanceField(a, static_cast<TSchemeField>(f)), expected[static_cast<size_t>(f)])
                << (appearanceScheme == &scheme.Light ? "light" : "dark") << " field " << f;
    }
}

// The row name becomes the test's suffix. GoogleTest needs these to be unique and made of letters,
// digits and underscores, which also applies to the name of a new row.
INSTANTIATE_TEST_SUITE_P(AllStyles, StatusBarSchemeTable, ::testing::ValuesIn(kRows),
    [](const auto& i) { return std::string(i.param.name); });

TEST(StatusBarSchemes, TableCoversEveryStyleOnce)
{
    // The set drops repeats, so with 24 rows a style entered twice leaves 23 entries and fails the
    // count, just as a missing row does.
    std::set<int> styles;
    for (const SchemeRow& row : kRows)
        styles.insert(static_cast<int>(row.style));
    EXPECT_EQ(styles.size(), static_cast<size_t>(kOfficeStatusBarStyleCount));
}

TEST(StatusBarSchemes, Windows8AndWindows10AreTheSameColours)
{
    const TStatusBarScheme& a = StatusBarScheme(S::psWindows8);
    const TStatusBarScheme& b = StatusBarScheme(S::psWindows10);
    for (int f = 0; f < kSchemeFieldCount; ++f) {
        // Compares the stored values of the two schemes directly, without applying them. The
        // colours they resolve to are checked by the two styles' own rows in the table.
        EXPECT_EQ(a.Light[f].Value, b.Light[f].Value);
        EXPECT_EQ(a.Dark[f].Value, b.Dark[f].Value);
    }
}

TEST(StatusBarSchemes, WritingAnAppearanceFiresOnePerChangedNotifyingField)
{
    // Luna over the default appearance: the hot colours and BorderColorHot notify nothing.
    TStatusVistaBackground a;
    int changes = 0;
    // The handler is attached before the first scheme is applied, so the count starts from the
    // default appearance.
    a.OnChange = [&](TObject*) { ++changes; };
    ApplyAppearanceScheme(a, StatusBarScheme(S::psOffice2007Luna).Light, clNone, FakeBrighten);
    // Defaults: border clNone, colours $FFFFFF/$C0C0C0, text black, down border $808080. Changed
    // and notifying: Color, ColorTo, ColorMirror, ColorMirrorTo, TextColor, ColorDown,
    // ColorDownTo, ColorMirrorDown, ColorMirrorDownTo, BorderColorDown.
    EXPECT_EQ(changes, 10);
    // Of the 18 fields, ten changed and notified, three already had Luna's value (BorderColor,
    // TextColorHot, TextColorDown) and five hot ones are silent. Applying the same scheme again
    // changes nothing, so the count must stay at zero.
    changes = 0;
    ApplyAppearanceScheme(a, StatusBarScheme(S::psOffice2007Luna).Light, clNone, FakeBrighten);
    EXPECT_EQ(changes, 0);
}
