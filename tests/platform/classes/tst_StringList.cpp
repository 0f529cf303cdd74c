#include "platform/classes/StringList.h"

#include <gtest/gtest.h>

using namespace plat;

namespace {
int gAlive = 0;
struct Counted : TObject {
    Counted() { ++gAlive; }
    ~Counted() override { --gAlive; }
};
} // namespace

TEST(StringList, TextSplitsOnEveryLineEndAndJoinsWithCrLf)
{
    TStringList list;
    list.SetText("a\r\nb\nc\rd");
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list[3], "d");
    EXPECT_EQ(list.Text(), "a\r\nb\r\nc\r\nd\r\n");
    list.SetText("");
    EXPECT_EQ(list.Count(), 0);
}

TEST(StringList, IndexOfAndValuesIgnoreCase)
{
    TStringList list;
    list.Add("Name=Tessaly");
    list.Add("Port=8899");
    EXPECT_EQ(list.IndexOf("port=8899"), 1);
    EXPECT_EQ(list.IndexOf("missing"), -1);
    EXPECT_EQ(list.Values("PORT"), "8899");
    EXPECT_EQ(list.Names(0), "Name");
}

TEST(StringList, ObjectsLiveAsLongAsTheirLine)
{
    {
        TStringList list;
        list.AddObject("one", std::make_unique<Counted>());
        list.AddObject("two", std::make_unique<Counted>());
        EXPECT_EQ(gAlive, 2);
        list.Delete(0);
        EXPECT_EQ(gAlive, 1);
        EXPECT_NE(list.Objects(0), nullptr);
    }
    EXPECT_EQ(gAlive, 0);
}

struct CommaCase {
    std::vector<std::string> lines;
    std::string text;
};

TEST(StringList, CommaTextQuotesWhatWouldSplitAndReadsItBack)
{
    const std::vector<CommaCase> cases {
        { { "plain" }, "plain" },
        { { "a", "b" }, "a,b" },
        { { "Font.Name=Segoe UI" }, "\"Font.Name=Segoe UI\"" },
        { { "x,y" }, "\"x,y\"" },
        { { "say \"hi\"" }, "\"say \"\"hi\"\"\"" },
        { { "tab\there" }, "\"tab\there\"" },
        { { "" }, "\"\"" },
        { { "a", "", "b" }, "a,,b" },
        { { "\xC3\xA9t\xC3\xA9" }, "\xC3\xA9t\xC3\xA9" }, // letters past ASCII need no quotes
        { {}, "" },
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.text);
        TStringList list;
        for (const auto& line : k.lines)
            list.Add(line);
        EXPECT_EQ(list.CommaText(), k.text);
        TStringList back;
        back.Add("stale");
        back.SetCommaText(k.text);
        ASSERT_EQ(back.Count(), static_cast<int>(k.lines.size()));
        for (int i = 0; i < back.Count(); ++i)
            EXPECT_EQ(back[i], k.lines[static_cast<size_t>(i)]);
    }
}

struct SplitCase {
    std::string text;
    std::vector<std::string> parts;
};

TEST(StringList, SetCommaTextSplitsAtCommasBlanksAndControlCharacters)
{
    const std::vector<SplitCase> cases {
        { "Font.Name=Segoe UI", { "Font.Name=Segoe", "UI" } },
        { "  a  ,  b  ", { "a", "b" } },
        { "a b\tc\x01"
          "d",
            { "a", "b", "c", "d" } },
        { "\"a b\"c", { "a b", "c" } },
        { "a\"b", { "a\"b" } },
        { "\"x\"\"y\",z", { "x\"y", "z" } },
        { "\"open to the end", { "open to the end" } },
        { "a,", { "a", "" } },
        { ",a", { "", "a" } },
        { "a,,", { "a", "", "" } },
        { "   ", {} },
        { "\"\"", { "" } },
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.text);
        TStringList list;
        list.SetCommaText(k.text);
        std::vector<std::string> got;
        for (int i = 0; i < list.Count(); ++i)
            got.push_back(list[i]);
        EXPECT_EQ(got, k.parts);
    }
}
