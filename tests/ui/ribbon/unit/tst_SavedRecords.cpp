// The readers of saved layouts without widgets: a dock panel's section, a toolbar's own place and the
// ribbon's state, each read into a checked record or refused with its reason, and the fuzz corpora
// through them.
#include "SavedRecordFuzz.h"

#include "FuzzInputs.h"

#include "ui/ribbon/dock/DockLayoutRecord.h"
#include "ui/ribbon/dock/ToolBarPositionRecord.h"
#include "ui/ribbon/pager/RibbonStateRecord.h"

#include "platform/classes/AtomicFile.h"
#include "platform/classes/IniFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Takes the values of the section "Top" out of the text and parses them. The section name is
// passed again because the parser puts it in front of its reasons, as in "[Top] RowCount is
// negative".
TDockLayoutParse ReadTop(const std::string& Text)
{
    return ParseDockLayout(plat::IniSectionValues(Text, "Top"), "Top");
}

// The names of the entries in the order they were read, enough for the cases that are not about
// places and sizes.
std::vector<std::string> Names(const TDockLayoutRecord& L)
{
    std::vector<std::string> out;
    for (const TDockLayoutEntry& e : L.Entries)
        out.push_back(e.Name);
    return out;
}

// Two toolbars in the layout the panel writes: A visible in row 0, B hidden with row -1, the
// lowest row the reader accepts. The order of the lines matters, since a test writes the record
// back and compares the whole text.
const std::string Saved
    = "[Top]\nToolBarCount=2\nRowCount=1\nName1=A\nA.Row=0\nA.Left=3\nA.Top=1\nA.Width=69\n"
      "A.Height=26\nA.Visible=1\nName2=B\nB.Row=-1\nB.Left=74\nB.Top=1\nB.Width=69\n"
      "B.Height=26\nB.Visible=0\n";

} // namespace

TEST(DockLayoutRecord, ASavedSectionReadsWhole)
{
    const TDockLayoutParse read = ReadTop(Saved);
    // Stops here with the reader's reason when the text is refused, as the lines below look into
    // the record.
    ASSERT_TRUE(read.Record) << read.Error;
    EXPECT_EQ(read.Record->ToolBarCount, 2);
    EXPECT_EQ(read.Record->RowCount, 1);
    ASSERT_EQ(read.Record->Entries.size(), 2u);
    // The fields are name, row, left, top, width, height and visible, in the order of the saved
    // lines.
    EXPECT_EQ(read.Record->Entries[0], (TDockLayoutEntry { "A", 0, 3, 1, 69, 26, true }));
    EXPECT_EQ(read.Record->Entries[1], (TDockLayoutEntry { "B", -1, 74, 1, 69, 26, false }));
    // Written as the panel writes it, the record gives the section's lines back in their order.
    std::string text = "[Top]\n";
    for (const auto& [key, value] : DockLayoutValues(*read.Record))
        text += key + "=" + value + "\n";
    // Equal text means that nothing was lost, added, reordered or spelled differently on the way
    // through the record.
    EXPECT_EQ(text, Saved);
}

// A text that must be read, with the count, the rows and the names expected from it. The count is
// the one the section states and may exceed the number of names found.
struct AcceptedCase {
    const char* name;
    std::string text;
    int count;
    // Empty when the section has no RowCount, which is not the same as a RowCount of 0.
    std::optional<int> rows;
    std::vector<std::string> names;
};

class DockLayoutAccepted : public ::testing::TestWithParam<AcceptedCase> { };

// What an older or hand-written layout may lack is left to the panel, not refused.
TEST_P(DockLayoutAccepted, ReadsWithWhatItHas)
{
    const TDockLayoutParse read = ReadTop(GetParam().text);
    ASSERT_TRUE(read.Record) << read.Error;
    EXPECT_EQ(read.Record->ToolBarCount, GetParam().count);
    EXPECT_EQ(read.Record->RowCount, GetParam().rows);
    EXPECT_EQ(Names(*read.Record), GetParam().names);
}

// An absent section gives a count of 0. The name loop runs up to the count, so with
// ToolBarCount=4, an empty Name2 and no Name3, the result is A and B while the count stays 4; with
// a count of 1 the damaged B.Row is not looked at. 2147483647 still fits 32 bits and is lowered to
// the cap, whereas a larger number is refused in the table further down. "$2" reads as hexadecimal
// 2, and a last line cut off before its equals sign counts as no key.
INSTANTIATE_TEST_SUITE_P(Table, DockLayoutAccepted,
    ::testing::Values(AcceptedCase { "noSection", "[Other]\nToolBarCount=-1\n", 0, std::nullopt, {} },
        AcceptedCase { "hugeCountsReadAsTheCap",
            "[Top]\nToolBarCount=2147483647\nRowCount=2147483647\nName1=A\n", MaxDockLayoutCount,
            MaxDockLayoutCount, { "A" } },
        AcceptedCase { "missingAndEmptyNamesPassedOver", "[Top]\nToolBarCount=4\nName1=A\nName2=\nName4=B\n",
            4, std::nullopt, { "A", "B" } },
        AcceptedCase { "namesBeyondTheCountLeft", "[Top]\nToolBarCount=1\nName1=A\nName2=B\nB.Row=x\n", 1,
            std::nullopt, { "A" } },
        AcceptedCase { "repeatedSectionTheFirstCounts",
            "[Top]\nToolBarCount=1\nName1=A\n[Top]\nToolBarCount=garbage\n", 1, std::nullopt, { "A" } },
        AcceptedCase { "truncatedInsideAKey", "[Top]\nToolBarCount=1\nRowCount=1\nName1=A\nA.Row=0\nA.Wid", 1,
            1, { "A" } },
        AcceptedCase { "hexAndQuotesAsTheReaderTakesThem", "[Top]\nToolBarCount=$2\nName1=\"A\"\nName2=B\n",
            2, std::nullopt, { "A", "B" } },
        AcceptedCase { "unknownKeysLeft", "[Top]\nToolBarCount=1\nName1=A\nComment=\x89PNG\n", 1,
            std::nullopt, { "A" } }),
    [](const auto& i) { return std::string(i.param.name); });

// Only Left is given, so it alone has a value. The other fields stay empty instead of becoming 0,
// which would be a real place or size.
TEST(DockLayoutRecord, AMissingValueIsLeftToThePanel)
{
    const TDockLayoutParse read = ReadTop("[Top]\nToolBarCount=1\nName1=A\nA.Left=5\n");
    ASSERT_TRUE(read.Record) << read.Error;
    EXPECT_EQ(read.Record->Entries.at(0),
        (TDockLayoutEntry { "A", std::nullopt, 5, std::nullopt, std::nullopt, std::nullopt, std::nullopt }));
}

// A text that must be refused, with the full reason. The message is compared word for word, so a
// changed wording or range in the reader has to be changed here too.
struct RefusedCase {
    const char* name;
    std::string text;
    const char* reason;
};

class DockLayoutRefused : public ::testing::TestWithParam<RefusedCase> { };

TEST_P(DockLayoutRefused, GivesItsReason)
{
    const TDockLayoutParse read = ReadTop(GetParam().text);
    // A refusal leaves no record at all, not even the part that was read before the damage.
    EXPECT_FALSE(read.Record);
    EXPECT_EQ(read.Error, GetParam().reason);
}

// The last "26" in Saved is B's height, so cutting there leaves "B.Height=" with no value. The
// range cases lie outside the limits given in their reasons: a row of -2 is below -1, a visible of
// 2 above 1. Keys compare without regard to case, and the reason quotes the second spelling. In
// the control character case the literal is split because "\x01B" would be read as the one
// character 0x1B. The final case shows that damage in the third toolbar refuses the whole section.
INSTANTIATE_TEST_SUITE_P(Table, DockLayoutRefused,
    ::testing::Values(RefusedCase { "truncatedAfterTheEqualsSign",
                          Saved.substr(0, Saved.rfind("26") - 0) + "", "[Top] B.Height has no value" },
        RefusedCase { "truncatedInsideANumber", "[Top]\nToolBarCount=1\nName1=A\nA.Left=-\n",
            "[Top] A.Left is not a number" },
        RefusedCase { "garbageValue", "[Top]\nToolBarCount=1\nName1=A\nA.Row=\x89PNG\x1a\n",
            "[Top] A.Row is not a number" },
        RefusedCase {
            "garbageName", "[Top]\nToolBarCount=1\nName1=\x89PNG\n", "[Top] Name1 is not a toolbar's name" },
        RefusedCase { "controlCharacterInAName",
            "[Top]\nToolBarCount=1\nName1=A\x01"
            "B\n",
            "[Top] Name1 is not a toolbar's name" },
        RefusedCase { "garbageCount", "[Top]\nToolBarCount=lots\n", "[Top] ToolBarCount is not a number" },
        RefusedCase {
            "countBeyond32Bits", "[Top]\nToolBarCount=99999999999\n", "[Top] ToolBarCount is not a number" },
        RefusedCase { "negativeCount", "[Top]\nToolBarCount=-1\n", "[Top] ToolBarCount is negative" },
        RefusedCase {
            "negativeRowCount", "[Top]\nToolBarCount=1\nRowCount=-5\n", "[Top] RowCount is negative" },
        RefusedCase { "negativeWidth", "[Top]\nToolBarCount=1\nName1=A\nA.Width=-4\n",
            "[Top] A.Width is out of range (0 to 10000)" },
        RefusedCase { "hugeHeight", "[Top]\nToolBarCount=1\nName1=A\nA.Height=99999999\n",
            "[Top] A.Height is out of range (0 to 10000)" },
        RefusedCase { "hugePlace", "[Top]\nToolBarCount=1\nName1=A\nA.Left=-20000\n",
            "[Top] A.Left is out of range (-10000 to 10000)" },
        RefusedCase { "rowBelowNone", "[Top]\nToolBarCount=1\nName1=A\nA.Row=-2\n",
            "[Top] A.Row is out of range (-1 to 9999)" },
        RefusedCase { "visibleNotASwitch", "[Top]\nToolBarCount=1\nName1=A\nA.Visible=2\n",
            "[Top] A.Visible is out of range (0 to 1)" },
        RefusedCase { "keyGivenTwice", "[Top]\nToolBarCount=2\nName1=A\nName2=B\nname1=C\n",
            "[Top] name1 is given twice" },
        RefusedCase { "valueGivenTwiceInAnotherCase", "[Top]\nToolBarCount=1\nName1=A\nA.Row=0\na.row=1\n",
            "[Top] a.row is given twice" },
        RefusedCase { "namesWithoutACount", "[Top]\nRowCount=1\nName1=A\nA.Row=0\n",
            "[Top] names toolbars but has no ToolBarCount" },
        RefusedCase { "damageInTheLastOfManyToolBars",
            "[Top]\nToolBarCount=3\nName1=A\nA.Row=0\nName2=B\nB.Row=0\nName3=C\nC.Top=0x\n",
            "[Top] C.Top is not a number" }),
    [](const auto& i) { return std::string(i.param.name); });

// One text for the ribbon's state and what it must give: the two switches when it is read, or the
// reason when it is refused.
struct StateCase {
    const char* name;
    std::string text;
    // An empty value means that the key was missing, so there is nothing to apply for this switch.
    std::optional<bool> minimized;
    std::optional<bool> below;
    const char* reason; // empty: read
};

class RibbonStateRecordTable : public ::testing::TestWithParam<StateCase> { };

TEST_P(RibbonStateRecordTable, ReadsOrGivesItsReason)
{
    const TRibbonStateParse read
        = ParseRibbonState(plat::IniSectionValues(GetParam().text, "Ribbon"), "Ribbon");
    // Compared in both outcomes: a text that reads well must leave the error empty.
    EXPECT_EQ(read.Error, GetParam().reason);
    // Looks at the first character of the reason. An empty one means a record is expected;
    // otherwise there must be none, and the switches are not compared.
    if (*GetParam().reason) {
        EXPECT_FALSE(read.Record);
        return;
    }
    ASSERT_TRUE(read.Record);
    EXPECT_EQ(read.Record->Minimized, GetParam().minimized);
    EXPECT_EQ(read.Record->ShowQATBelow, GetParam().below);
}

// Minimized=7 stands in another section and is not looked at, so that case reads as an empty
// state. In the truncated case Minimized=1 is sound, yet the missing value of ShowQATBelow refuses
// both.
INSTANTIATE_TEST_SUITE_P(Table, RibbonStateRecordTable,
    ::testing::Values(StateCase { "saved", "[Ribbon]\nMinimized=1\nShowQATBelow=0\n", true, false, "" },
        StateCase { "missingKeepsThePresent", "[Ribbon]\nMinimized=0\n", false, std::nullopt, "" },
        StateCase { "noSection", "[Other]\nMinimized=7\n", std::nullopt, std::nullopt, "" },
        StateCase { "notASwitch", "[Ribbon]\nMinimized=2\n", std::nullopt, std::nullopt,
            "[Ribbon] Minimized is out of range (0 to 1)" },
        StateCase { "negative", "[Ribbon]\nShowQATBelow=-1\n", std::nullopt, std::nullopt,
            "[Ribbon] ShowQATBelow is out of range (0 to 1)" },
        StateCase { "garbage", "[Ribbon]\nMinimized=\xff\xfe\n", std::nullopt, std::nullopt,
            "[Ribbon] Minimized is not a number" },
        StateCase { "truncated", "[Ribbon]\nMinimized=1\nShowQATBelow=", std::nullopt, std::nullopt,
            "[Ribbon] ShowQATBelow has no value" },
        StateCase { "givenTwice", "[Ribbon]\nMinimized=1\nMINIMIZED=1\n", std::nullopt, std::nullopt,
            "[Ribbon] MINIMIZED is given twice" }),
    [](const auto& i) { return std::string(i.param.name); });

// The seeds and every input that once crashed a fuzzer go through the readers again.
namespace {

// One toolbar's own place, each key led by the toolbar's name. The last two lines are switches for
// the controls on it, and Left is negative, as on a screen to the left of the first.
const std::string SavedPlace
    = "[UnDockedZuzAdirAdos]\nTb.Name=Tb\nTb.State=1\nTb.FloatingRows=2\nTb.Left=-300\n"
      "Tb.Top=40\nTb.Width=120\nTb.Height=70\nTb.Visible=1\nTb.TbB0=1\nTb.TbB1=0\n";

// Reads the place of "Tb" and the switches of the two controls named here. The section can hold
// several toolbars, so the name picks out the lines that belong to this one.
TToolBarPositionParse ReadPlace(const std::string& Text)
{
    return ParseToolBarPosition(
        plat::IniSectionValues(Text, "UnDockedZuzAdirAdos"), "UnDockedZuzAdirAdos", "Tb", { "TbB0", "TbB1" });
}

} // namespace

TEST(ToolBarPositionRecord, ASavedPlaceReadsWholeAndWritesTheSameLines)
{
    // The added lines belong to another toolbar. Their bad number and repeated key would refuse
    // "Tb" if the reader checked more than its own keys.
    const TToolBarPositionParse read = ReadPlace(SavedPlace + "Other.Left=abc\nOther.Left=1\n");
    ASSERT_TRUE(read.Record) << read.Error;
    // The fields are name, state, floating rows, left, top, width, height, visible and the
    // switches of the controls in the order they were asked for.
    EXPECT_EQ(*read.Record,
        (TToolBarPositionRecord {
            "Tb", 1, 2, -300, 40, 120, 70, true, { { "TbB0", true }, { "TbB1", false } } }));
    std::string text = "[UnDockedZuzAdirAdos]\n";
    for (const auto& [key, value] : ToolBarPositionValues(*read.Record, "Tb"))
        text += key + "=" + value + "\n";
    // The other toolbar's lines are not in the record, so what is written equals the saved place
    // without them.
    EXPECT_EQ(text, SavedPlace);
    // Nothing saved for it: an empty record, which moves nothing.
    const TToolBarPositionParse none = ReadPlace("[UnDockedZuzAdirAdos]\nOther.State=1\n");
    ASSERT_TRUE(none.Record) << none.Error;
    // Having nothing saved is not an error: the record exists and equals a default one, unlike a
    // refusal, which has no record.
    EXPECT_EQ(*none.Record, TToolBarPositionRecord {});
}

// One damaged line, worked into the saved place by the test below, and a part of the reason it
// must cause.
struct PlaceRefusedCase {
    const char* name;
    std::string line; // added to the saved place, or replacing the value of its key
    const char* reason;
};

class ToolBarPositionRefused : public ::testing::TestWithParam<PlaceRefusedCase> { };

TEST_P(ToolBarPositionRefused, GivesItsReason)
{
    const PlaceRefusedCase& c = GetParam();
    std::string text = SavedPlace;
    // The key with its equals sign: "Tb.State=" from "Tb.State=3".
    const std::string key = c.line.substr(0, c.line.find('=') + 1);
    // Searching from the line break on finds the key only at the start of a line. The replacement
    // covers the text after that break up to the next one, so "Tb.State=1" becomes "Tb.State=3"
    // and its neighbours stay. The search respects case, so "tb.STATE=1" is not found and goes to
    // the end, which makes it the second use of its key.
    if (const auto at = text.find("\n" + key);
        at != std::string::npos && c.line.find('\n') == std::string::npos)
        text.replace(at + 1, text.find('\n', at + 1) - at - 1, c.line);
    else
        text += c.line + "\n";
    const TToolBarPositionParse read = ReadPlace(text);
    EXPECT_FALSE(read.Record);
    // Only a part is compared, so the table can leave out the limits that a range reason may add.
    EXPECT_NE(read.Error.find(c.reason), std::string::npos) << read.Error;
    // A search that may match only at position 0 checks that the reason begins with the section's
    // name.
    EXPECT_EQ(read.Error.rfind("[UnDockedZuzAdirAdos] ", 0), 0u) << read.Error;
}

// The rows replace a sound value by one out of range, not a number or empty, except for the key in
// another case, which is added. The control character's literal is split before the "b", since a
// hexadecimal escape takes in every hexadecimal digit that follows and would swallow it.
INSTANTIATE_TEST_SUITE_P(Table, ToolBarPositionRefused,
    ::testing::Values(PlaceRefusedCase { "stateOutOfRange", "Tb.State=3", "Tb.State is out of range" },
        PlaceRefusedCase { "rowsZero", "Tb.FloatingRows=0", "Tb.FloatingRows is out of range" },
        PlaceRefusedCase { "placeNotANumber", "Tb.Left=12px", "Tb.Left is not a number" },
        PlaceRefusedCase { "placeBeyondAnyDesktop", "Tb.Top=100001", "Tb.Top is out of range" },
        PlaceRefusedCase { "sizeNegative", "Tb.Width=-5", "Tb.Width is out of range" },
        PlaceRefusedCase { "visibleTwo", "Tb.Visible=2", "Tb.Visible is out of range" },
        PlaceRefusedCase { "controlEmpty", "Tb.TbB1=", "Tb.TbB1 has no value" },
        PlaceRefusedCase { "keyTwiceOtherCase", "tb.STATE=1", "given twice" },
        PlaceRefusedCase { "nameWithControlCharacter",
            "Tb.Name=T\x01"
            "b",
            "Tb.Name is not a toolbar's name" }),
    [](const auto& i) { return std::string(i.param.name); });

namespace {

// A floating window 140 x 60 whose caption, without its buttons, is 100 x 16 at (3, 3); a first
// screen of 1280 x 800 with a 40 pixel task bar at its foot, and a second one of 1024 x 768 to
// its right.
const plat::TRect Handle = plat::Rect(3, 3, 103, 19);
// The second area begins where the first ends and is 8 pixels lower at its foot, 768 against 760,
// so a case can tell which of the two a window was moved to.
const std::vector<plat::TRect> TwoScreens = { plat::Rect(0, 0, 1280, 760), plat::Rect(1280, 0, 2304, 768) };

// Where the window is saved and where it must end up. Equal pairs mean that it stays.
struct ReachableCase {
    const char* name;
    int left, top;
    int wantLeft, wantTop;
    // Both screens unless a case gives its own list, so most rows can leave it out.
    std::vector<plat::TRect> areas = TwoScreens;
};

// GoogleTest finds this through the type's namespace and prints a case by its name instead of its
// raw bytes.
void PrintTo(const ReachableCase& C, std::ostream* Out)
{
    *Out << C.name;
}

} // namespace

class FloatingReachable : public ::testing::TestWithParam<ReachableCase> { };

// Bounds takes a width and a height where Rect takes the right and bottom edges. The size is 140 x
// 60 on both sides of the comparison: a window may be moved but not resized.
TEST_P(FloatingReachable, StaysWhileItsCaptionCanBeGrabbedElseMovesOntoTheNearestWorkArea)
{
    const ReachableCase& c = GetParam();
    EXPECT_EQ(ReachableFloatingBounds(plat::Bounds(c.left, c.top, 140, 60), Handle, c.areas),
        plat::Bounds(c.wantLeft, c.wantTop, 140, 60));
}

// The caption spans left + 3 to left + 103 and top + 3 to top + 19. At left -80 it shows 23
// pixels, too few, and moves to 0; at top -10 it shows 9 rows and stays, at -12 only 7 and moves.
// At top 755 two rows remain above the task bar, so the window goes to 760 - 60 = 700. Far to the
// right it ends at 2304 - 140 = 2164. A window larger than its area gets the area's top left
// corner, and without any area it is left where it was.
INSTANTIATE_TEST_SUITE_P(Table, FloatingReachable,
    ::testing::Values(ReachableCase { "inside", 220, 180, 220, 180 },
        // 43 pixels of the caption left of the first screen's edge: enough to grab.
        ReachableCase { "partlyOffTheLeftCaptionReachable", -60, 180, -60, 180 },
        ReachableCase { "partlyOffTheLeftTooLittleCaption", -80, 180, 0, 180 },
        ReachableCase { "partlyOffTheRightCaptionReachable", 2264, 180, 2264, 180 },
        ReachableCase { "partlyOffTheTopCaptionReachable", 220, -10, 220, -10 },
        ReachableCase { "partlyOffTheTopCaptionHidden", 220, -12, 220, 0 },
        ReachableCase { "partlyBehindTheTaskBarCaptionReachable", 220, 740, 220, 740 },
        ReachableCase { "captionBehindTheTaskBar", 220, 755, 220, 700 },
        ReachableCase { "captionAcrossBothScreens", 1250, 180, 1250, 180 },
        ReachableCase { "fullyOffTheRight", 5000, 180, 2164, 180 },
        ReachableCase { "fullyOffTheBottom", 220, 5000, 220, 700 },
        ReachableCase { "fullyOffTheLeft", -5000, 180, 0, 180 },
        ReachableCase { "fullyOffTheTop", 220, -5000, 220, 0 },
        ReachableCase { "belowTheShorterSecondScreen", 1500, 770, 1500, 708 },
        ReachableCase { "hugeValues", 100000, 100000, 2164, 708 },
        ReachableCase { "negativeValues", -100000, -100000, 0, 0 },
        ReachableCase { "largerThanTheWorkArea", 5000, 5000, 0, 0, { plat::Rect(0, 0, 100, 50) } },
        ReachableCase { "noScreen", 5000, 180, 5000, 180, {} }),
    [](const auto& i) { return std::string(i.param.name); });

// Sends each stored input through the same functions the fuzzers use. The inputs have no expected
// result here: the test is about the readers getting through them without crashing.
TEST(SavedRecordFuzzReplay, SeedsAndRegressions)
{
    const auto dock = testenv::fuzzInputs({ "tests/ui/ribbon/fuzz/corpus/fuzz_dock_layout",
        "tests/ui/ribbon/fuzz_regressions/fuzz_dock_layout" });
    const auto ribbon = testenv::fuzzInputs({ "tests/ui/ribbon/fuzz/corpus/fuzz_ribbon_state",
        "tests/ui/ribbon/fuzz_regressions/fuzz_ribbon_state" });
    // Without these two checks a wrong folder would give empty lists, and the test would pass
    // without having read anything.
    ASSERT_FALSE(dock.empty());
    ASSERT_FALSE(ribbon.empty());
    for (const std::string& path : dock) {
        // A file that cannot be read goes through as an empty input.
        const std::string data = plat::ReadWholeFile(path).value_or("");
        FuzzDockLayoutRecord(testenv::fuzzBytes(data), data.size());
    }
    for (const std::string& path : ribbon) {
        const std::string data = plat::ReadWholeFile(path).value_or("");
        FuzzRibbonStateRecord(testenv::fuzzBytes(data), data.size());
    }
}
