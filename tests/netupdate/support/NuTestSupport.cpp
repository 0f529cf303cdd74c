/*
 * Gives each update test its own folders and home, and a component that keeps its status reports
 * for checking. The UpdateWorld constructor creates the folders, redirects the environment to them
 * and then creates the component; the destructor takes the component down first.
 */
#include "NuTestSupport.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <sys/stat.h>
#include <utime.h>

namespace nutest {

void RecordingUpdate::DoStatus(int Id, const std::string& Arg, int StatusCode, int ErrCode)
{
    // The text is formatted here because the base class receives only the id and argument;
    // recording comes before its handling.
    reports.push_back({ Id, NuFormatStatus(Id, Arg), StatusCode, ErrCode });
    TNetUpdate::DoStatus(Id, Arg, StatusCode, ErrCode);
}

std::vector<int> RecordingUpdate::Ids() const
{
    std::vector<int> ids;
    for (const auto& r : reports)
        ids.push_back(r.id);
    return ids;
}

UpdateWorld::UpdateWorld()
    : FHome(FDir.file("home"))
    , FSource(FDir.file("source"))
    , FWork(FDir.file("work"))
{
    for (const auto& d : { FHome + "/.config", FHome + "/.local/share", FHome + "/Docs", FSource, FWork })
        std::filesystem::create_directories(d);
    testenv::writeFile(FHome + "/.config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n");
    // HOME and the XDG variables must be in place before the component is created, or it could
    // find the real user's folders.
    FEnvHome = std::make_unique<testenv::ScopedEnv>("HOME", FHome);
    FEnvConfig = std::make_unique<testenv::ScopedEnv>("XDG_CONFIG_HOME", FHome + "/.config");
    FEnvData = std::make_unique<testenv::ScopedEnv>("XDG_DATA_HOME", FHome + "/.local/share");
    FEnvState = std::make_unique<testenv::ScopedEnv>("XDG_STATE_HOME", FHome + "/.local/state");
    FUpdate = std::make_unique<RecordingUpdate>(nullptr);
    FUpdate->UpdateType = fileUpdate;
    FUpdate->UseWinTempDir = false;
    FUpdate->TempDirectory = FWork;
}

UpdateWorld::~UpdateWorld()
{
    // The component goes while the redirected environment and the folders still exist; as members,
    // those are destroyed only after this body.
    FUpdate.reset();
    SetNuLogFileName("NUPDATE.LOG");
}

std::string UpdateWorld::writeControl(const std::string& text, const std::string& name)
{
    const std::string path = source(name);
    testenv::writeFile(path, text);
    FUpdate->URL = path;
    return path;
}

std::vector<std::string> UpdateWorld::workListing() const
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(FWork))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void setLocalMTime(const std::string& path, int year, int month, int day, int hour, int minute)
{
    std::tm local {};
    local.tm_year = year - 1900;
    // tm counts years from 1900 and months from 0, so March 2026 becomes 126 and 2.
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    // -1 lets mktime work out whether daylight saving applies on that date.
    local.tm_isdst = -1;
    const std::time_t t = std::mktime(&local);
    utimbuf times { t, t };
    ::utime(path.c_str(), &times);
}

} // namespace nutest
