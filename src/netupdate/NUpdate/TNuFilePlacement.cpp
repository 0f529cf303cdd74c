#include "netupdate/NUpdate/TNuFilePlacement.h"

#include "platform/fs/FileSystem.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Old targets wait under this prefix beside their place until every new file is in.
const char* const kBackupPrefix = ".NUPD-old-";

// The permission bits a file created now gets: 0666 less the umask (read, not set and put back:
// another thread may create a file meanwhile).
std::filesystem::perms NewFileMode()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<std::filesystem::perms>(
                0666u & ~static_cast<unsigned>(std::strtoul(line.c_str() + 6, nullptr, 8)));
    return static_cast<std::filesystem::perms>(0644u);
}

} // namespace

void TNuFilePlacement::Add(const std::string& From, const std::string& To)
{
    FItems.push_back({ From, To });
}

void TNuFilePlacement::PutBack(const std::vector<TDone>& done)
{
    for (auto it = done.rbegin(); it != done.rend(); ++it) {
        if (it->Backup.empty())
            plat::DeleteFile(it->To);
        else
            plat::RenameFile(it->Backup, it->To);
    }
}

std::optional<TNuFilePlacement::TFailure> TNuFilePlacement::PlaceAll()
{
    std::vector<TDone> done;
    for (const TItem& item : FItems) {
        const std::string folder = plat::ExtractFilePath(item.To);
        if (!folder.empty() && !plat::DirectoryExists(folder))
            plat::ForceDirectories(folder);
        TDone step { item.To, std::string() };
        // A replaced file keeps its mode; a new one gets what a new file gets under the umask.
        std::error_code ec;
        const auto old = std::filesystem::status(item.To, ec);
        const auto mode = !ec && std::filesystem::is_regular_file(old) ? old.permissions() : NewFileMode();
        std::filesystem::permissions(item.From, mode, ec);
        if (plat::PathEntryExists(item.To)) {
            step.Backup = plat::CreateUniqueFile(folder.empty() ? "." : folder, kBackupPrefix);
            if (step.Backup.empty() || !plat::RenameFile(item.To, step.Backup)) {
                if (!step.Backup.empty())
                    plat::DeleteFile(step.Backup);
                PutBack(done);
                return TFailure { 972, item.To, "Unable to delete file " + item.To };
            }
        }
        if (!plat::MoveFileReplacing(item.From, item.To)) {
            if (!step.Backup.empty())
                plat::RenameFile(step.Backup, item.To);
            PutBack(done);
            return TFailure { 973, item.From + " to " + item.To,
                "Unable to rename file " + item.From + " to " + item.To };
        }
        done.push_back(step);
    }
    for (const TDone& step : done)
        if (!step.Backup.empty() && !plat::DeleteFile(step.Backup))
            FLeftovers.push_back("Unable to delete file " + step.Backup);
    return std::nullopt;
}
