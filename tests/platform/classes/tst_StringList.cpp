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
