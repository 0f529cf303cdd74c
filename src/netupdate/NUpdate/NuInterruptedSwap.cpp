#include "netupdate/NUpdate/NuInterruptedSwap.h"

#include "netupdate/NUpdate/TNuFilePlacement.h"
#include "platform/fs/FileSystem.h"
#include "platform/restarter/SwapJournal.h"
#include "platform/win/KnownFolders.h"
#include "platform/win/ProcessInfo.h"

namespace {

// How long the program's start waits for a swap in progress in its folder.
constexpr double kSwapLockSeconds = 10;

} // namespace

std::string NuFinishInterruptedSwap()
{
    std::string program = plat::ApplicationExeName();
    const std::string replaced = " (deleted)";
    if (program.size() > replaced.size()
        && program.compare(program.size() - replaced.size(), replaced.size(), replaced) == 0)
        program.resize(program.size() - replaced.size());
    // The files the program placed itself, then the restarter's swap in the program's folder; a swap
    // in progress holds its folder's lock and is given a while to finish.
    std::string notes;
    bool startAgain = false;
    const std::string folder = plat::ExtractFilePath(program);
    const struct {
        std::string Folder;
        const char* Name;
    } journals[] = { { plat::UserDocumentsFolder(), TNuFilePlacement::kJournalName },
        { folder, plat::kSwapJournalName } };
    for (const auto& journal : journals) {
        if (journal.Folder.empty())
            continue;
        const plat::TSwapLock lock(journal.Folder, kSwapLockSeconds);
        std::string note;
        const plat::TSwapReplay replay
            = plat::ReplaySwapJournal(journal.Folder, program, note, lock.Held(), journal.Name);
        // Put back under the running program: the old program starts again, to match its files.
        startAgain = startAgain || replay == plat::TSwapReplay::RolledBackRunning;
        notes += note.empty() ? note : note + "\n";
        note.clear();
        if (journal.Folder == folder && replay != plat::TSwapReplay::Failed)
            plat::ClearSwapLeftovers(folder, note);
        notes += note;
    }
    if (startAgain)
        plat::ExecAgain(program);
    return notes;
}
