#include "netupdate/NUpdate/TNuFilePlacement.h"

#include "platform/fs/FileSystem.h"
#include "platform/restarter/SwapJournal.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

// New files and old targets wait under these prefixes beside their place until every file is in.
const char* const kNewPrefix = ".NUPD-new-";
const char* const kBackupPrefix = ".NUPD-old-";
// How long a placement waits for another one (of another copy of the program) to end.
constexpr double kLockSeconds = 30;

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

// A name beside path nobody has: the journal lists it before it is made.
std::string BesideName(const std::string& path, const char* prefix)
{
    static std::mt19937_64 random(std::random_device {}());
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string name = plat::ExtractFilePath(path) + prefix;
    for (int i = 0; i < 12; ++i)
        name += digits[random() % 36];
    return name;
}

// Copies from to a fresh file to and writes it through.
bool CopyThrough(const std::string& from, const std::string& to)
{
    if (!plat::CopyFile(from, to, true))
        return false;
    if (!plat::SyncFile(to)) {
        plat::DeleteFile(to);
        return false;
    }
    return true;
}

} // namespace

TNuFilePlacement::TNuFilePlacement(std::string JournalFolder)
    : FJournalFolder(std::move(JournalFolder))
{
}

void TNuFilePlacement::Add(const std::string& From, const std::string& To, bool Executable)
{
    FItems.push_back({ From, To, Executable });
}

void TNuFilePlacement::DropFrom(const std::string& From, const std::string& Folder)
{
    const std::string folder
        = plat::IncludeTrailingPathDelimiter(plat::ExpandFileName(Folder.empty() ? "." : Folder));
    std::erase_if(FItems, [&](const TItem& item) {
        return item.From == From
            && plat::IncludeTrailingPathDelimiter(plat::ExpandFileName(plat::ExtractFilePath(item.To)))
            == folder;
    });
}

std::vector<std::string> TNuFilePlacement::TargetsFrom(int First) const
{
    std::vector<std::string> targets;
    for (size_t i = static_cast<size_t>(std::max(First, 0)); i < FItems.size(); ++i)
        targets.push_back(FItems[i].To);
    return targets;
}

// Takes every new file beside its target and every old one's backup, under a journal that lists
// them first, and writes them through.
std::optional<TNuFilePlacement::TFailure> TNuFilePlacement::Prepare(std::vector<TStep>& steps)
{
    for (const TItem& item : FItems) {
        TStep step { plat::ExpandFileName(item.From), plat::ExpandFileName(item.To), {}, {}, 0 };
        const std::string folder = plat::ExtractFilePath(step.To);
        if (!plat::DirectoryExists(folder))
            plat::ForceDirectories(folder);
        if (plat::DirectoryExists(step.To))
            return TFailure { 972, item.To, "Unable to delete file " + item.To };
        // A replaced file keeps its mode; a new one gets what a new file gets under the umask.
        std::error_code ec;
        const auto old = std::filesystem::status(step.To, ec);
        step.Mode = static_cast<unsigned>(
            !ec && std::filesystem::is_regular_file(old) ? old.permissions() : NewFileMode());
        if (item.Executable)
            step.Mode |= (step.Mode & 0444u) >> 2;
        step.New = BesideName(step.To, kNewPrefix);
        if (plat::PathEntryExists(step.To))
            step.Backup = BesideName(step.To, kBackupPrefix);
        steps.push_back(step);
    }
    std::vector<plat::TSwapEntry> journal;
    for (const TStep& step : steps)
        journal.push_back({ step.New, step.To, step.Backup });
    if (!plat::WriteSwapJournal(FJournalFolder, journal, plat::TSwapStage::Prepare, kJournalName)) {
        const std::string path = plat::IncludeTrailingPathDelimiter(FJournalFolder) + kJournalName;
        return TFailure { 976, "cannot write " + path, "Unable to write " + path };
    }
    for (const TStep& step : steps) {
        const bool placed = plat::RenameFile(step.From, step.New) || CopyThrough(step.From, step.New);
        if (!placed || !plat::SetFileMode(step.New, step.Mode) || !plat::SyncFile(step.New))
            return TFailure { 973, step.From + " to " + step.To,
                "Unable to rename file " + step.From + " to " + step.To };
        if (!step.Backup.empty() && !plat::HardLinkFile(step.To, step.Backup)
            && !CopyThrough(step.To, step.Backup))
            return TFailure { 972, step.To, "Unable to delete file " + step.To };
    }
    return std::nullopt;
}

std::optional<TNuFilePlacement::TFailure> TNuFilePlacement::Swap(std::vector<TStep>& steps)
{
    std::vector<plat::TSwapEntry> journal;
    std::vector<std::string> folders;
    for (const TStep& step : steps) {
        journal.push_back({ step.New, step.To, step.Backup });
        const std::string folder = plat::ExtractFilePath(step.To);
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    }
    // The new names and backups are on the disk before the journal says they may be swapped.
    for (const std::string& folder : folders)
        plat::SyncSwapFolder(folder);
    if (!plat::WriteSwapJournal(FJournalFolder, journal, plat::TSwapStage::Swap, kJournalName)) {
        const std::string path = plat::IncludeTrailingPathDelimiter(FJournalFolder) + kJournalName;
        Undo(steps, 0);
        return TFailure { 976, "cannot write " + path, "Unable to write " + path };
    }
    for (size_t i = 0; i < steps.size(); ++i)
        if (!plat::RenameFile(steps[i].New, steps[i].To)) {
            plat::MarkSwapJournalBack(FJournalFolder, kJournalName);
            Undo(steps, i);
            return TFailure { 973, steps[i].From + " to " + steps[i].To,
                "Unable to rename file " + steps[i].From + " to " + steps[i].To };
        }
    for (const std::string& folder : folders)
        plat::SyncSwapFolder(folder);
    // The backups go while the journal still lists them: a kill meanwhile leaves them to the next start.
    for (const TStep& step : steps)
        if (!step.Backup.empty() && !plat::DeleteFile(step.Backup))
            FLeftovers.push_back("Unable to delete file " + step.Backup);
    plat::RemoveSwapJournal(FJournalFolder, kJournalName);
    return std::nullopt;
}

// Puts the first swapped files' old files back and removes every new file and backup, then the journal.
void TNuFilePlacement::Undo(const std::vector<TStep>& steps, size_t swapped)
{
    for (size_t i = swapped; i-- > 0;) {
        if (steps[i].Backup.empty())
            plat::DeleteFile(steps[i].To);
        else
            plat::RenameFile(steps[i].Backup, steps[i].To);
    }
    for (const TStep& step : steps) {
        plat::DeleteFile(step.New);
        if (!step.Backup.empty())
            plat::DeleteFile(step.Backup);
        plat::SyncSwapFolder(plat::ExtractFilePath(step.To));
    }
    plat::RemoveSwapJournal(FJournalFolder, kJournalName);
}

std::optional<TNuFilePlacement::TFailure> TNuFilePlacement::PlaceAll()
{
    if (FItems.empty())
        return std::nullopt;
    if (FJournalFolder.empty())
        return TFailure { 976, "no folder for the placement journal",
            "Unable to write the placement journal" };
    plat::ForceDirectories(FJournalFolder);
    // One placement at a time; what a killed one left is finished first.
    const plat::TSwapLock lock(FJournalFolder, kLockSeconds);
    std::string note;
    plat::ReplaySwapJournal(FJournalFolder, std::string(), note, lock.Held(), kJournalName);
    std::vector<TStep> steps;
    if (auto failure = Prepare(steps)) {
        Undo(steps, 0);
        return failure;
    }
    return Swap(steps);
}
