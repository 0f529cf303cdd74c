#include "platform/win/ProcessInfo.h"

#include "TestEnv.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <filesystem>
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
        const std::string copy = dir.file(c.file);
        std::filesystem::copy_file(REGISTRY_TOOL, copy);
        QProcess p;
        p.start(QString::fromStdString(copy), { "name" });
        ASSERT_TRUE(p.waitForFinished(30000)) << c.file;
        EXPECT_EQ(p.readAllStandardOutput().trimmed().toStdString(), c.name) << c.file;
    }
}

TEST(ProcessInfo, VersionIsTheBuildsProjectVersion)
{
    const TFileVersion v = ApplicationFileVersion();
    EXPECT_EQ(v.MS, 0x00010000u);
    EXPECT_EQ(v.LS, 0x00000001u);
}

TEST(ProcessInfo, AdminMeansSuperuserOrAnAdministratorsGroup)
{
    QProcess id;
    id.start("id", { "-Gn" });
    ASSERT_TRUE(id.waitForFinished(10000));
    const QStringList groups = QString::fromUtf8(id.readAllStandardOutput()).split(' ', Qt::SkipEmptyParts);
    bool expected = geteuid() == 0;
    for (const QString& g : groups)
        expected = expected || g.trimmed() == "sudo" || g.trimmed() == "wheel" || g.trimmed() == "admin";
    EXPECT_EQ(IsUserAdmin(), expected);
}

} // namespace
