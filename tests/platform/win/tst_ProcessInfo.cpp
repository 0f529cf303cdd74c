/*
 * Checks what a program reports about itself: its path, name, compiler, version and whether its
 * user is an administrator. Each answer is held against a source outside the code under test, such
 * as /proc/self/exe, the compiler's own macros or the id command. Where the answer depends on the
 * executable file, a helper program is copied, renamed or altered, then run, and its output
 * compared.
 */
#include "platform/win/ProcessInfo.h"

#include "TestEnv.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

using namespace plat;

namespace {

TEST(ProcessInfo, ExecutableAndName)
{
    EXPECT_EQ(ApplicationExeName(), std::filesystem::canonical("/proc/self/exe").string());
    EXPECT_EQ(ProgramName(), "tst_platform_win");
}

// The name is the file name with a trailing ".exe" removed only when there is one.
TEST(ProcessInfo, ProgramNameOfCopiedExecutables)
{
    testenv::TempDir dir;
    const struct {
        const char* file;
        const char* name;
    } cases[] = { { "tessaly", "tessaly" }, { "Tessaly.exe", "Tessaly" }, { "TESS.EXE", "TESS" },
        { "tool.exe.bak", "tool.exe.bak" }, { "a.exe", "a" }, { "run", "run" } };
    for (const auto& c : cases) {
        // The name comes from the running file, so the tool is copied under each name and asked.
        // TESS.EXE shows that case is ignored, and tool.exe.bak that ".exe" counts just at the
        // end.
        const std::string copy = dir.file(c.file);
        std::filesystem::copy_file(REGISTRY_TOOL, copy);
        QProcess p;
        p.start(QString::fromStdString(copy), { "name" });
        ASSERT_TRUE(p.waitForFinished(30000)) << c.file;
        EXPECT_EQ(p.readAllStandardOutput().trimmed().toStdString(), c.name) << c.file;
    }
}

// The compiler and its major version, as the update's status report names them.
TEST(ProcessInfo, CompilerNameIsTheBuildingCompiler)
{
#if defined(__clang__)
    const std::string expected = "Clang " + std::to_string(__clang_major__) + ".";
#else
    const std::string expected = "GCC " + std::to_string(__GNUC__) + ".";
#endif
    // rfind from position 0 can match at the very start alone, so this is a "starts with" test.
    // The dot in the expected text keeps a major version of 1 from matching 18.
    EXPECT_EQ(CompilerName().rfind(expected, 0), 0u) << CompilerName();
}

TEST(ProcessInfo, VersionIsTheBuildsProjectVersion)
{
    const TFileVersion v = ApplicationFileVersion();
    // The tool prints this same pair below as eight hex digits each, 00010000.00000001.
    EXPECT_EQ(v.MS, 0x00010000u);
    EXPECT_EQ(v.LS, 0x00000001u);
}

// A copy whose record was rewritten (as an update's new program is) reports the new version.
TEST(ProcessInfo, VersionIsReadFromTheRecordAtRunTime)
{
    testenv::TempDir dir;
    const std::string copy = dir.file("tool");
    std::filesystem::copy_file(REGISTRY_TOOL, copy);
    // The last word is what makes the copy answer .00000002 where the untouched tool answers
    // .00000001.
    const uint32_t words[4] = { 0xFEEF04BD, 0x00010000, 0x00010000, 0x00000002 };
    testenv::writeFile(dir.file("rec"), std::string(reinterpret_cast<const char*>(words), sizeof words));
    // objcopy swaps the section's bytes in the finished copy without a rebuild, so a version fixed
    // in the code at compile time would still print the old number.
    ASSERT_EQ(
        testenv::runCommand("objcopy --update-section .tessaly_version=" + dir.file("rec") + " " + copy), 0);
    for (const auto& [program, expected] :
        { std::pair<std::string, std::string> { REGISTRY_TOOL, "00010000.00000001" },
            { copy, "00010000.00000002" } }) {
        QProcess p;
        p.start(QString::fromStdString(program), { "version" });
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.readAllStandardOutput().trimmed().toStdString(), expected) << program;
    }
}

TEST(ProcessInfo, AdminMeansSuperuserOrAnAdministratorsGroup)
{
    QProcess id;
    id.start("id", { "-Gn" });
    ASSERT_TRUE(id.waitForFinished(10000));
    // id ends its line with a newline that stays on the last group name, hence the trimming below.
    const QStringList groups = QString::fromUtf8(id.readAllStandardOutput()).split(' ', Qt::SkipEmptyParts);
    // The superuser counts even when in none of the three groups.
    bool expected = geteuid() == 0;
    for (const QString& g : groups)
        expected = expected || g.trimmed() == "sudo" || g.trimmed() == "wheel" || g.trimmed() == "admin";
    EXPECT_EQ(IsUserAdmin(), expected);
}

} // namespace
