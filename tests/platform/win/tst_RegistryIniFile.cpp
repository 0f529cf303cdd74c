// Settings in the registry through the INI interface: a subkey per section, integers as DWORDs
// unless a string of that name is there, and registry failures raised.

#include "RegistryFixture.h"

#include "platform/win/RegistryIniFile.h"

#include <fstream>
#include <sys/stat.h>

using namespace plat;

namespace {

const char* const kKey = "Software\\Tessaly\\Layout";

using registrytest::raised;

TEST_F(RegistryTest, IniValuesRoundTripThroughASubkeyPerSection)
{
    {
        TRegistryIniFile ini(kKey);
        ini.WriteString("Bar1", "Caption", "Main bar");
        ini.WriteInteger("Bar1", "Row", -3);
        ini.WriteBool("Bar1", "Visible", true);
        ini.WriteValues("Bar2", { { "Left", "10" }, { "Top", "20" } });
    }
    TRegistryIniFile ini(kKey);
    EXPECT_EQ(ini.ReadString("bar1", "caption", "?"), "Main bar"); // names without regard to case
    EXPECT_EQ(ini.ReadInteger("Bar1", "Row", 0), -3);
    EXPECT_TRUE(ini.ReadBool("Bar1", "Visible", false));
    EXPECT_EQ(ini.ReadInteger("Bar2", "Top", 0), 20);
    EXPECT_EQ(ini.ReadString("Bar1", "Missing", "dflt"), "dflt");
    EXPECT_EQ(ini.ReadString("NoSuchBar", "Caption", "dflt"), "dflt");
    EXPECT_FALSE(ini.SectionExists("NoSuchBar"));

    TStringList sections;
    ini.ReadSections(sections);
    EXPECT_EQ(sections.Count(), 2);
    EXPECT_GE(sections.IndexOf("Bar1"), 0);
    EXPECT_GE(sections.IndexOf("Bar2"), 0);
    TStringList values;
    ini.ReadSectionValues("Bar1", values);
    EXPECT_GE(values.IndexOf("Row=-3"), 0);
    EXPECT_GE(values.IndexOf("Visible=1"), 0);
    EXPECT_GE(values.IndexOf("Caption=Main bar"), 0);

    // The registry itself: each section a subkey, integers and Booleans as DWORDs.
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly(std::string("\\") + kKey + "\\Bar1"));
    EXPECT_EQ(reg.GetDataType("Row"), TRegDataType::rdInteger);
    EXPECT_EQ(reg.GetDataType("Visible"), TRegDataType::rdInteger);
    EXPECT_EQ(reg.GetDataType("Caption"), TRegDataType::rdString);
    reg.CloseKey();

    ini.DeleteKey("Bar1", "Row");
    EXPECT_FALSE(ini.ValueExists("Bar1", "Row"));
    EXPECT_TRUE(ini.ValueExists("Bar1", "Caption"));
    ini.DeleteKey("NoSuchBar", "Row"); // nothing to delete, nothing made
    ini.EraseSection("Bar2");
    ini.ReadSections(sections);
    EXPECT_EQ(sections.Count(), 1);
    EXPECT_FALSE(reg.KeyExists(std::string("\\") + kKey + "\\NoSuchBar"));
}

TEST_F(RegistryTest, IntegersAreReadFromEitherKindAndKeepAStringsKind)
{
    struct Case {
        const char* name;
        std::function<void(TRegistry&)> before; // on the section's key; nothing for a missing value
        int read; // ReadInteger with a default of -1
        TRegDataType written; // the kind after WriteInteger(42)
    };
    const Case cases[] = {
        { "missing", [](TRegistry&) {}, -1, TRegDataType::rdInteger },
        { "DWORD", [](TRegistry& r) { r.WriteInteger("N", 7); }, 7, TRegDataType::rdInteger },
        { "numeric string", [](TRegistry& r) { r.WriteString("N", "12"); }, 12, TRegDataType::rdString },
        { "hex string", [](TRegistry& r) { r.WriteString("N", "$1F"); }, 31, TRegDataType::rdString },
        { "text", [](TRegistry& r) { r.WriteString("N", "wide"); }, -1, TRegDataType::rdString },
        { "empty string", [](TRegistry& r) { r.WriteString("N", ""); }, -1, TRegDataType::rdString },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string section = std::string("S_") + std::to_string(&c - cases);
        {
            TRegistry reg;
            ASSERT_TRUE(reg.OpenKey(std::string("\\") + kKey + "\\" + section, true));
            c.before(reg);
        }
        TRegistryIniFile ini(kKey);
        EXPECT_EQ(ini.ReadInteger(section, "N", -1), c.read);
        ini.WriteInteger(section, "N", 42);
        EXPECT_EQ(ini.ReadInteger(section, "N", -1), 42);
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKeyReadOnly(std::string("\\") + kKey + "\\" + section));
        EXPECT_EQ(reg.GetDataType("N"), c.written);
        if (c.written == TRegDataType::rdString) {
            EXPECT_EQ(reg.ReadString("N"), "42");
        }
    }
}

TEST_F(RegistryTest, RegistryFailuresRaiseAndBadSectionsAreRefused)
{
    TRegistryIniFile ini(kKey);
    ini.WriteInteger("Bar", "Count", 5);
    EXPECT_EQ(raised([&] { ini.ReadString("Bar", "Count", ""); }), "Invalid data type for 'Count'");
    // A section name with the key separator would write outside its own subkey.
    EXPECT_EQ(raised([&] { ini.WriteString("Bar\\..\\Other", "X", "1"); }),
        "Invalid section name 'Bar\\..\\Other'");
    EXPECT_EQ(raised([&] { ini.ReadInteger("", "X", 0); }), "Invalid section name ''");
    EXPECT_EQ(ini.ReadInteger("Bar", "Count", 0), 5); // nothing lost

    // A store that cannot be written: its folder's place is taken by a file.
    testenv::TempDir other;
    const std::string blocked = other.path() + "/blocked";
    std::ofstream(blocked) << "not a folder";
    TRegistryIniFile broken(kKey, RegistryStore::ForFile(blocked + "/registry.json"));
    EXPECT_NE(raised([&] { broken.WriteString("Bar", "X", "1"); }), "(nothing raised)");
    EXPECT_NE(raised([&] { broken.WriteInteger("Bar", "X", 1); }), "(nothing raised)");
    EXPECT_EQ(broken.ReadInteger("Bar", "X", -1), 1) << "kept in memory while the process runs";
}

} // namespace
