/*
 * Answers questions about the running process from the system and from a version record embedded
 * in the executable. ProgramName builds on ApplicationExeName, which asks Qt when an application
 * object exists and the kernel otherwise. The other functions stand alone.
 */
#include "platform/win/ProcessInfo.h"

#include "platform/classes/SysUtils.h"

#include <QCoreApplication>

#include <climits>
#include <grp.h>
#include <unistd.h>
#include <vector>

namespace plat {

namespace {

// The executable's fixed version record, found by GetFileVersion like a version resource.
struct FixedVersionRecord {
    uint32_t signature;
    uint32_t strucVersion;
    uint32_t fileVersionMS;
    uint32_t fileVersionLS;
};

[[gnu::used, gnu::section(".tessaly_version")]] const FixedVersionRecord kVersionRecord
    = { kFixedVersionSignature, kFixedVersionStrucVersion,
          (TESSALY_VERSION_MAJOR << 16) | TESSALY_VERSION_MINOR,
          (TESSALY_VERSION_PATCH << 16) | TESSALY_VERSION_TWEAK };

} // namespace

std::string ApplicationExeName()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath().toStdString();
    char buf[PATH_MAX];
    // readlink writes no terminating NUL, so the string is built from the returned length; a
    // failure (-1) gives an empty name.
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

std::string ProgramName()
{
    std::string name = ExtractFileName(ApplicationExeName());
    // The size test leaves a file named just ".exe" alone, while "Tool.EXE" becomes "Tool".
    if (name.size() > 4 && SameText(name.substr(name.size() - 4), ".exe"))
        name.resize(name.size() - 4);
    return name;
}

TFileVersion ApplicationFileVersion()
{
    // Read from the loaded section, not folded in at compile time: a copy whose record was
    // rewritten reports its new version.
    const volatile FixedVersionRecord* record = &kVersionRecord;
    return { record->fileVersionMS, record->fileVersionLS };
}

bool IsUserAdmin()
{
    if (geteuid() == 0)
        return true;
    // With size 0 getgroups only returns the count, which sizes the buffer for the second call.
    const int count = getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    if (getgroups(count, groups.data()) < 0)
        return false;
    for (const gid_t gid : groups)
        if (const group* g = getgrgid(gid))
            for (const char* admin : { "sudo", "wheel", "admin" })
                if (std::string(g->gr_name) == admin)
                    return true;
    return false;
}

uint32_t GetCurrentProcessId()
{
    return static_cast<uint32_t>(::getpid());
}

// Clang defines __GNUC__ as well, so it has to be tested first.
std::string CompilerName()
{
#if defined(__clang__)
    return "Clang " __clang_version__;
#elif defined(__GNUC__)
    return "GCC " __VERSION__;
#else
    return "C++ compiler";
#endif
}

} // namespace plat
