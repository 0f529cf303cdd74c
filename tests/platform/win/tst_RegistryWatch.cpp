/*
 * Checks which registry changes a watch reports, first on text and then live. The table cases
 * build a tree in memory, take the watched key's signature before and after one change, and
 * compare the two, so no watch runs. The live tests start a watch whose handler counts its calls,
 * write through TRegistry or the external tool, and wait for the count to reach an exact number. A
 * quiet check after a wait catches surplus calls, which the wait alone would miss.
 */
#include "platform/win/RegistryWatch.h"

#include "RegistryFixture.h"

using namespace plat;

namespace {

using std::chrono::milliseconds;

// Which changes each kind of watch hears of, decided on the watched text alone.
struct ScopeCase {
    const char* name;
    bool subtree;
    // REG_NOTIFY_* bits, which may be combined, as the parent row does.
    uint32_t filter;
    const char* changedKey; // key whose value changes, or that is added
    bool addKey; // add changedKey instead of changing a value in it
    bool heard;
};

// Each row is judged against a watch on Office\Common. CommonX begins with the same text, so
// comparing bare prefixes would wrongly count it as part of the subtree.
const ScopeCase kScopes[] = {
    { "ValueOfKey", false, REG_NOTIFY_CHANGE_LAST_SET, "Office\\Common", false, true },
    { "ValueOfKeyOtherCase", false, REG_NOTIFY_CHANGE_LAST_SET, "OFFICE\\common", false, true },
    { "ValueOfSubkeyNoSubtree", false, REG_NOTIFY_CHANGE_LAST_SET, "Office\\Common\\Sub", false, false },
    { "ValueOfSubkeySubtree", true, REG_NOTIFY_CHANGE_LAST_SET, "Office\\Common\\Sub", false, true },
    { "ValueOfDeepSubkeySubtree", true, REG_NOTIFY_CHANGE_LAST_SET, "Office\\Common\\Sub\\Deep", false,
        true },
    { "ValueOfParent", true, REG_NOTIFY_CHANGE_LAST_SET | REG_NOTIFY_CHANGE_NAME, "Office", false, false },
    { "ValueOfSibling", true, REG_NOTIFY_CHANGE_LAST_SET, "Office\\CommonX", false, false },
    { "ValueWithNameFilterOnly", true, REG_NOTIFY_CHANGE_NAME, "Office\\Common", false, false },
    { "NewSubkeyNameFilter", false, REG_NOTIFY_CHANGE_NAME, "Office\\Common\\New", true, true },
    { "NewDeepSubkeyNoSubtree", false, REG_NOTIFY_CHANGE_NAME, "Office\\Common\\Sub\\New", true, false },
    { "NewDeepSubkeySubtree", true, REG_NOTIFY_CHANGE_NAME, "Office\\Common\\Sub\\New", true, true },
    { "NewSubkeyValueFilterOnly", true, REG_NOTIFY_CHANGE_LAST_SET, "Office\\Common\\New", true, false },
};

class WatchScopeTest : public ::testing::TestWithParam<ScopeCase> { };

TEST_P(WatchScopeTest, Signature)
{
    const ScopeCase& c = GetParam();
    TRegTree tree;
    // The keys start with Theme at 1, so a row that sets it to 2 alters a value in a key that
    // already exists.
    for (const char* k : { "", "Office", "Office\\Common", "Office\\Common\\Sub", "Office\\Common\\Sub\\Deep",
             "Office\\CommonX" })
        tree[k]["Theme"] = { TRegDataType::rdInteger, {}, 1 };
    const std::string before = TRegistryWatch::Signature(tree, "\\Office\\Common", c.subtree, c.filter);
    // Indexing alone adds the key and gives it no value, so a filter for values only must see no
    // difference.
    if (c.addKey)
        tree[c.changedKey];
    else
        tree[c.changedKey]["Theme"].number = 2;
    const std::string after = TRegistryWatch::Signature(tree, "\\Office\\Common", c.subtree, c.filter);
    EXPECT_EQ(before != after, c.heard);
}

// The row's name becomes part of the test's name, so it must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, WatchScopeTest, ::testing::ValuesIn(kScopes),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RegistryTest, WatchHearsChangesOfThisAndOtherProcessesOnly)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\Office\\Common", true));
    int calls = 0;
    TRegistryWatch watch("\\Software\\Office\\Common", true, REG_NOTIFY_CHANGE_LAST_SET, [&] { ++calls; });

    reg.WriteInteger("UI Theme", 3);
    ASSERT_TRUE(testenv::waitUntil([&] { return calls == 1; }));

    // A change elsewhere is not heard; the change after it is, once.
    ASSERT_TRUE(reg.OpenKey("\\Software\\Other", true));
    reg.WriteInteger("x", 1);
    ASSERT_EQ(tool({ "write", "\\Software\\Office\\Common", "UI Theme", "from outside" }), 0);
    // The count stands at 1 here, so the outside write makes it 2; a call for the Other key as
    // well would make it 3.
    ASSERT_TRUE(testenv::waitUntil([&] { return calls >= 2; }));
    EXPECT_TRUE(testenv::staysQuiet([&] { return calls == 2; }));

    // Writing the same value again changes nothing anyone has to hear of.
    ASSERT_TRUE(reg.OpenKey("\\Software\\Office\\Common", false));
    reg.WriteString("UI Theme", "from outside");
    reg.WriteString("Theme", "new");
    ASSERT_TRUE(testenv::waitUntil([&] { return calls >= 3; }));
    EXPECT_TRUE(testenv::staysQuiet([&] { return calls == 3; }));
}

TEST_F(RegistryTest, WatchStartedBeforeTheFileExists)
{
    int calls = 0;
    // With the name filter and no subtree, only direct subkeys count, so each write below brings a
    // new one: 16.0, then 15.0.
    TRegistryWatch watch("Software\\Office", false, REG_NOTIFY_CHANGE_NAME, [&] { ++calls; });
    ASSERT_EQ(tool({ "write", "\\Software\\Office\\16.0", "v", "1" }), 0);
    EXPECT_TRUE(testenv::waitUntil([&] { return calls == 1; }));
    ASSERT_EQ(tool({ "write", "\\Software\\Office\\15.0", "v", "1" }), 0); // the file replaced again
    EXPECT_TRUE(testenv::waitUntil([&] { return calls == 2; }));
}

TEST_F(RegistryTest, HandlerMayDestroyItsWatch)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\W", true));
    int calls = 0;
    // Declared ahead of the watch so that the handler can capture the pointer and reset it from
    // inside its own call.
    std::unique_ptr<TRegistryWatch> watch;
    watch = std::make_unique<TRegistryWatch>("\\Software\\W", false, REG_NOTIFY_CHANGE_LAST_SET, [&] {
        // Counted before the reset, so the closure uses none of its captures once its watch is
        // gone.
        ++calls;
        watch.reset();
    });
    reg.WriteString("a", "1");
    ASSERT_TRUE(testenv::waitUntil([&] { return calls == 1; }));
    EXPECT_EQ(watch, nullptr);
    reg.WriteString("a", "2");
    EXPECT_TRUE(testenv::staysQuiet([&] { return calls == 1; }));
}

} // namespace
