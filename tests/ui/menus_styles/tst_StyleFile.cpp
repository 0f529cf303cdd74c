/*
 * Checks the styler's text file by saving looks, editing single lines and loading the result into
 * a fresh styler. Most tests take text from the fixture, split it with Lines, find a key with
 * LineOf, then write it back through Join and WriteText. Line positions matter as much as keys:
 * the look's name comes first and the rest follow in a fixed order. The tests also pin what a load
 * sends to an attached toolbar, how errors are worded, and that a failed load or save leaves the
 * old state. One test reads a file made by a separate script, and another can write seed files.
 */
#include "StylerDoubles.h"

#include "TestEnv.h"

#include "ui/menus_styles/OfficeStyler.h"

#include "platform/canvas/ColorNames.h"
#include "platform/classes/AtomicFile.h"
#include "platform/classes/SysUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

using namespace plat;
using B = TToolBarStyle;

namespace {

// A file that cannot be read gives an empty text, so a missing file shows up as a failed
// comparison in the caller.
std::string ReadText(const std::string& path)
{
    return ReadWholeFile(path).value_or("");
}

// WriteFileAtomically returns an error text that is empty on success. The ASSERT leaves only this
// helper, so the calling test runs on after a failed write.
void WriteText(const std::string& path, const std::string& text)
{
    ASSERT_EQ(WriteFileAtomically(path, text), "");
}

// Splits at CR LF and needs the last line to end in one too. "a\r\nb\r\n" gives two entries, with
// no empty third.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        out.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return out;
}

std::string Join(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& l : lines)
        out += l + "\r\n";
    return out;
}

// Gives the zero-based index of the line that starts with the key, with or without an opening
// quote. Pass the key with its equals sign: "Color.Color=" then matches neither "Color.ColorTo="
// nor "DockColor.Color=". Callers use the result as an index without testing for -1, so the key
// has to exist.
int LineOf(const std::vector<std::string>& lines, const std::string& keyEq)
{
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind(keyEq, 0) == 0 || lines[i].rfind("\"" + keyEq, 0) == 0)
            return static_cast<int>(i);
    return -1;
}

// Returns the exception's message, or an empty text when the load went through. Exceptions of
// other types pass on to the test.
std::string LoadError(TZuzAdirAdoOfficeStyler& s, const std::string& path)
{
    try {
        s.LoadFromFile(path);
    } catch (const Exception& e) {
        return e.what();
    }
    return "";
}

class StyleFileTest : public ::testing::Test {
protected:
    testenv::TempDir dir;
    // Leaves its text behind in saved.txt, which the round trip test then loads. Each call
    // overwrites the file of the call before.
    std::string Saved(B look)
    {
        TZuzAdirAdoOfficeStyler s(nullptr);
        s.SetStyle(look);
        s.SaveToFile(dir.file("saved.txt"));
        return ReadText(dir.file("saved.txt"));
    }
};

// Comparing the two texts covers each stored value without naming it: anything lost or altered by
// the load makes the second save differ from the first.
TEST_F(StyleFileTest, EveryLookSurvivesSaveLoadSave)
{
    for (int look = 0; look < 25; ++look) {
        const std::string first = Saved(static_cast<B>(look));
        const auto lines = Lines(first);
        // One line for the look's name and 303 after it. A new stored value changes this count and
        // the fixed indexes used in the tests below.
        ASSERT_EQ(lines.size(), 304u) << look;
        TZuzAdirAdoOfficeStyler fresh(nullptr);
        fresh.LoadFromFile(dir.file("saved.txt"));
        EXPECT_EQ(fresh.Style(), static_cast<B>(look));
        fresh.SaveToFile(dir.file("again.txt"));
        EXPECT_EQ(ReadText(dir.file("again.txt")), first) << look;
    }
}

TEST_F(StyleFileTest, LinesHaveTheirForms)
{
    const auto lines = Lines(Saved(B::bsWindows8));
    EXPECT_EQ(lines[0], "bsWindows8");
    EXPECT_EQ(lines[1], "AutoThemeAdapt=False");
    // Plain colours are written as eight hex digits with blue before green before red, so this one
    // is red F5, green F6, blue F7. System colours keep their names, as the clHighlight check
    // below shows.
    EXPECT_EQ(lines[26], "Color.Color=$00F7F6F5");
    EXPECT_EQ(lines[29], "Color.Steps=64");
    EXPECT_EQ(lines[42], "DragGripStyle=dsDots");
    EXPECT_EQ(lines[303].rfind("FormBorderColor=", 0), 0u);
    // The whole line is quoted, not just the value, because the face name contains a space.
    EXPECT_EQ(lines[41], "\"Font.Name=Segoe UI\"");
    const auto blue = Lines(Saved(B::bsOffice2003Blue));
    EXPECT_EQ(
        blue[LineOf(blue, "CaptionAppearance.CaptionColor=")], "CaptionAppearance.CaptionColor=clHighlight");
}

TEST_F(StyleFileTest, HandWrittenValuesReadBack)
{
    auto lines = Lines(Saved(B::bsOffice2007Luna));
    // Covers two liberties at once: the key is matched without regard to case, and a decimal
    // number is accepted. 255 is $0000FF, the same red as clRed and $FF in the lines that follow.
    lines[LineOf(lines, "Color.Color=")] = "color.color=255";
    lines[LineOf(lines, "Color.ColorTo=")] = "Color.ColorTo=clRed";
    lines[LineOf(lines, "DockColor.Color=")] = "DockColor.Color=$FF";
    lines[LineOf(lines, "DockColor.Steps=")] = "DockColor.Steps=$20";
    // Without quotes the value stops at the first space, so only "Segoe" arrives. The quoted
    // PagerCaption line keeps its full name.
    lines[LineOf(lines, "Font.Name=")] = "Font.Name=Segoe UI";
    // Style names may come in any order and case, and an unknown one is skipped without losing its
    // neighbours.
    lines[LineOf(lines, "Font.Style=")] = "Font.Style=fsitalic,nonsense,fsBold";
    lines[LineOf(lines, "PagerCaption.Font.Name=")] = "\"PagerCaption.Font.Name=Segoe UI\"";
    lines[LineOf(lines, "PagerCaption.Gradient=")] = "PagerCaption.Gradient=ggradial";
    lines[LineOf(lines, "PageAppearance.Gradient=")] = "PageAppearance.Gradient=nothing";
    WriteText(dir.file("hand.txt"), Join(lines));
    TZuzAdirAdoOfficeStyler s(nullptr);
    s.LoadFromFile(dir.file("hand.txt"));
    EXPECT_EQ(s.Color().Color(), 0x0000FFu);
    EXPECT_EQ(s.Color().ColorTo(), 0x0000FFu);
    EXPECT_EQ(s.DockColor().Color(), 0x0000FFu);
    EXPECT_EQ(s.DockColor().Steps(), 32);
    EXPECT_EQ(s.Font().Name(), "Segoe");
    EXPECT_EQ(s.Font().Style(), (TFontStyles { TFontStyle::fsBold, TFontStyle::fsItalic }));
    EXPECT_EQ(s.PagerCaption().Font().Name(), "Segoe UI");
    EXPECT_EQ(s.PagerCaption().Gradient(), TGDIPGradient::ggRadial);
    EXPECT_EQ(s.PageAppearance().Gradient(), TGDIPGradient::ggVertical); // unchanged by a bad name
}

TEST_F(StyleFileTest, BadFilesChangeNothing)
{
    const std::string good = Saved(B::bsOffice2010Black);
    auto lines = Lines(good);
    // Both are zero-based indexes, while the error message counts from 1. That is why the cases
    // below add 1 when they name the changed line itself.
    const int colorTo = LineOf(lines, "Color.ColorTo=");
    const int stepsAt = LineOf(lines, "Color.Steps=");
    // Each file with the lines (1-based) the load may say it stopped at: exactly one where the
    // fault sits on a colour or integer line, else from the first line changed on.
    struct Case {
        std::string name;
        std::vector<std::string> content;
        int firstLine, lastLine;
    };
    const int end = static_cast<int>(lines.size());
    std::vector<Case> cases;
    cases.push_back({ "short", { lines.begin(), lines.begin() + 100 }, 101, end });
    auto shifted = lines;
    shifted.erase(shifted.begin() + 10);
    cases.push_back({ "shifted", shifted, 11, end });
    auto swapped = lines;
    std::swap(swapped[colorTo], swapped[colorTo - 1]);
    cases.push_back({ "swapped", swapped, colorTo, colorTo }); // the first of the pair
    auto badColor = lines;
    badColor[colorTo] = "Color.ColorTo=clNoSuch";
    cases.push_back({ "bad colour", badColor, colorTo + 1, colorTo + 1 });
    auto wide = lines;
    // This needs 33 bits. A reader that kept only the low 32 would take it for $FFFFFFFF and
    // accept the line.
    wide[colorTo] = "Color.ColorTo=$1FFFFFFFF";
    cases.push_back({ "beyond 32 bits", wide, colorTo + 1, colorTo + 1 });
    auto steps = lines;
    steps[stepsAt] = "Color.Steps=5000";
    cases.push_back({ "steps out of range", steps, stepsAt + 1, stepsAt + 1 });
    for (const auto& [name, content, firstLine, lastLine] : cases) {
        WriteText(dir.file("bad.txt"), Join(content));
        TZuzAdirAdoOfficeStyler s(nullptr);
        // The bar records the codes it is sent. An empty list after the failed load, together with
        // the untouched bsCustom style, shows that the fault was found before anything was
        // applied.
        RecordingToolBar bar("bar");
        bar.SetToolBarStyler(&s);
        const std::string error = LoadError(s, dir.file("bad.txt"));
        const std::string prefix = "Corrupt file at line ";
        // An ASSERT, because the number is cut out behind the prefix and std::stoi throws when
        // there are no digits.
        ASSERT_EQ(error.rfind(prefix, 0), 0u) << name << ": " << error;
        const int line = std::stoi(error.substr(prefix.size()));
        EXPECT_GE(line, firstLine) << name;
        EXPECT_LE(line, lastLine) << name;
        EXPECT_EQ(s.Style(), B::bsCustom) << name;
        EXPECT_TRUE(bar.codes.empty()) << name;
        bar.SetToolBarStyler(nullptr);
    }
}

TEST_F(StyleFileTest, FileEndingBeforeTheLastLineLoadsAndClearsTheFormBorder)
{
    auto lines = Lines(Saved(B::bsOffice2003Olive));
    lines.pop_back();
    WriteText(dir.file("303.txt"), Join(lines));
    TZuzAdirAdoOfficeStyler s(nullptr);
    s.LoadFromFile(dir.file("303.txt"));
    EXPECT_EQ(s.Style(), B::bsOffice2003Olive);
    EXPECT_EQ(s.FormBorderColor(), 0x000000u);
}

TEST_F(StyleFileTest, EachCodeArrivesOnceInAscendingOrder)
{
    auto lines = Lines(Saved(B::bsOffice2007Luna));
    // Values the look does not give, one for each code (the fonts always send theirs).
    lines[LineOf(lines, "DragGripStyle=")] = "DragGripStyle=dsFlatDots";
    lines[LineOf(lines, "ContainerAppearance.LineColor=")] = "ContainerAppearance.LineColor=clRed";
    lines[LineOf(lines, "GlowButtonAppearance.Color=")] = "GlowButtonAppearance.Color=clRed";
    lines[LineOf(lines, "PagerCaption.Color=")] = "PagerCaption.Color=clRed";
    lines[LineOf(lines, "QATAppearance.Color=")] = "QATAppearance.Color=clRed";
    WriteText(dir.file("saved.txt"), Join(lines));
    TZuzAdirAdoOfficeStyler s(nullptr);
    RecordingToolBar bar("bar");
    bar.SetToolBarStyler(&s);
    s.LoadFromFile(dir.file("saved.txt"));
    // The look sends its 2; then the values' codes, each once.
    ASSERT_FALSE(bar.codes.empty());
    EXPECT_EQ(bar.codes.front(), 2);
    // The first code belongs to the look and is set aside. Comparing the whole remainder checks
    // order and count together, so a repeated code fails as surely as a missing one.
    const std::vector<int> after(bar.codes.begin() + 1, bar.codes.end());
    EXPECT_EQ(after, (std::vector<int> { 1, 2, 4, 5, 7, 10, 11, 12 }));
    bar.SetToolBarStyler(nullptr);
}

// Pins the reported Office theme, so the result does not depend on the machine that runs the test.
class FixedThemeStyler : public TZuzAdirAdoOfficeStyler {
public:
    using TZuzAdirAdoOfficeStyler::TZuzAdirAdoOfficeStyler;

protected:
    TOfficeTheme CurrentOfficeTheme() const override { return TOfficeTheme::ot2016Black; }
};

// The file names the 2003 blue look, but the adapt line makes the theme's look win. The toolbar
// colour still comes from the file, so the values have to be applied after the look; the other way
// round, the theme's palette would overwrite them.
TEST_F(StyleFileTest, AutoThemeLineAppliesTheThemeLookBeforeTheValues)
{
    auto lines = Lines(Saved(B::bsOffice2003Blue));
    lines[1] = "AutoThemeAdapt=True";
    WriteText(dir.file("theme.txt"), Join(lines));
    FixedThemeStyler s(nullptr);
    s.LoadFromFile(dir.file("theme.txt"));
    EXPECT_EQ(s.Style(), B::bsOffice2016Black); // the theme's look
    EXPECT_EQ(s.Color().Color(), 0xFDEADAu); // but the stored values win
    EXPECT_TRUE(s.AutoThemeAdapt());
}

TEST_F(StyleFileTest, OpenAndCreateFailuresNameTheFile)
{
    TZuzAdirAdoOfficeStyler s(nullptr);
    const std::string missing = dir.file("none.txt");
    EXPECT_EQ(LoadError(s, missing), "Cannot open file " + missing);
    const std::string bad = dir.file("no/such/folder/x.txt");
    try {
        s.SaveToFile(bad);
        // FAIL returns from the test and does not throw, so the catch below cannot swallow it.
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot Create " + bad);
    }
}

TEST_F(StyleFileTest, NegativeFontSizeLoadsAgain)
{
    TZuzAdirAdoOfficeStyler s(nullptr);
    TFont font;
    font.Assign(s.Font());
    // By the VCL font convention a positive height gives a negative point size, so the file holds
    // a number with a minus sign that the load has to accept.
    font.SetHeight(14);
    s.SetFont(font);
    const int size = s.Font().Size();
    s.SaveToFile(dir.file("neg.txt"));
    TZuzAdirAdoOfficeStyler t(nullptr);
    t.LoadFromFile(dir.file("neg.txt"));
    EXPECT_EQ(t.Font().Size(), size);
}

} // namespace

namespace {

// Writes the fuzzer's seed corpus when TESSALY_WRITE_STYLE_SEEDS names a folder.
TEST(StyleFileSeeds, WriteWhenAsked)
{
    // Without the variable the test is skipped, so a normal run writes nothing. The folder must
    // already exist, since saving does not create one.
    const char* folder = std::getenv("TESSALY_WRITE_STYLE_SEEDS");
    if (!folder)
        GTEST_SKIP() << "no seed folder given";
    for (B look : { B::bsOffice2003Blue, B::bsOffice2007Luna, B::bsOffice2010Black, B::bsOffice2016White,
             B::bsWindows7, B::bsCustom }) {
        TZuzAdirAdoOfficeStyler s(nullptr);
        s.SetStyle(look);
        s.SaveToFile(std::string(folder) + "/look" + std::to_string(static_cast<int>(look)) + ".txt");
    }
}

} // namespace

namespace {

// Turns either file into a map. The look's name has no equals sign and is left out, and a quoted
// line loses its outer quotes before it is split at the first equals sign. Unlike Lines, it
// accepts a last line without a separator.
std::map<std::string, std::string> KeyValues(const std::string& text, const char* separator)
{
    std::map<std::string, std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(separator, at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.front() == '"')
            line = line.substr(1, line.size() - 2);
        const auto eq = line.find('=');
        if (eq != std::string::npos)
            out[line.substr(0, eq)] = line.substr(eq + 1);
        at = end + std::string(separator).size();
    }
    return out;
}

// A file written by an independent script from the documented key order, with every value form.
TEST(StyleFileByScript, ReadsEveryHandWrittenForm)
{
    testenv::TempDir dir;
    // The script is looked up under the source root, or under the current folder when the variable
    // is not set.
    const char* source = std::getenv("TESSALY_SOURCE_DIR");
    const std::string script
        = std::string(source ? source : ".") + "/tests/ui/menus_styles/write_style_file.py";
    // The script gets the temporary folder as its argument, and the test reads hand.txt and
    // expected.txt from there. The single quotes keep paths with spaces in one piece.
    ASSERT_EQ(testenv::runCommand("/usr/bin/python3 '" + script + "' '" + dir.path() + "'"), 0);
    TZuzAdirAdoOfficeStyler s(nullptr);
    s.LoadFromFile(dir.file("hand.txt"));
    EXPECT_EQ(s.Style(), B::bsOffice2010Blue);
    EXPECT_EQ(s.Font().Name(), "Segoe");
    EXPECT_EQ(s.PagerCaption().Font().Name(), "DejaVu Sans");
    EXPECT_EQ(s.Font().Style(), (TFontStyles { TFontStyle::fsBold, TFontStyle::fsUnderline }));
    EXPECT_EQ(s.DragGripStyle(), TDragGripStyle::dsDoubleLine);
    EXPECT_TRUE(s.ContainerAppearance().Line3D());
    s.SaveToFile(dir.file("saved.txt"));
    const auto saved = KeyValues(ReadText(dir.file("saved.txt")), "\r\n");
    const auto expected = KeyValues(ReadText(dir.file("expected.txt")), "\n");
    // Guards the loop below, which would pass without checking anything if the expected list were
    // empty.
    ASSERT_EQ(expected.size(), 226u);
    for (const auto& [key, value] : expected) {
        ASSERT_TRUE(saved.count(key)) << key;
        // Going through an unsigned 32-bit value keeps colours with the top bit set positive:
        // $FF00000D compares as 4278190093, the form a plain decimal list can hold.
        EXPECT_EQ(static_cast<std::int64_t>(static_cast<std::uint32_t>(StringToColor(saved.at(key)))),
            std::stoll(value))
            << key;
    }
}

} // namespace

namespace {

// The styler's font has changed since the first save, so even a partly written second file would
// differ from the text kept in "before". The name must therefore be refused before the existing
// file is replaced.
TEST(StyleFileFaceNames, AFaceOutsideTheCodePageFailsTheSaveAndKeepsTheOldFile)
{
    testenv::TempDir dir;
    TZuzAdirAdoOfficeStyler s(nullptr);
    s.SetStyle(B::bsOffice2003Blue);
    s.SaveToFile(dir.file("keep.txt"));
    const std::string before = ReadText(dir.file("keep.txt"));
    TFont font;
    font.Assign(s.CaptionFont());
    s.SetFont(font);
    TFont wide;
    wide.Assign(s.Font());
    wide.SetName("\xE5\xBE\xAE\xE8\xBD\xAF\xE9\x9B\x85\xE9\xBB\x91"); // four Chinese characters
    s.SetFont(wide);
    try {
        s.SaveToFile(dir.file("keep.txt"));
        FAIL() << "saved a face name the code page cannot hold";
    } catch (const Exception& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot save font name " + wide.Name());
    }
    EXPECT_EQ(ReadText(dir.file("keep.txt")), before);
}

} // namespace
