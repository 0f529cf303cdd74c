#include "netupdate/NUpdate/NuInterruptedSwap.h"

#include "netupdate/NUpdate/TNuFilePlacement.h"
#include "platform/fs/FileSystem.h"
#include "platform/restarter/HandOverList.h"
#include "platform/restarter/SwapJournal.h"
#include "platform/win/KnownFolders.h"
#include "platform/win/ProcessInfo.h"

#include <optional>

namespace {

// How long the program's start waits for a swap in progress in its folder.
constexpr double kSwapLockSeconds = 10;
// How long a restarter whose swap stalled past that wait may take to end once told to.
constexpr double kSwapEndSeconds = 10;

} // namespace

TNuSwapRecovery NuFinishInterruptedSwap()
{
    std::string program = plat::ApplicationExeName();
    const std::string replaced = " (deleted)";
    if (program.size() > replaced.size()
        && program.compare(program.size() - replaced.size(), replaced.size(), replaced) == 0)
        program.resize(program.size() - replaced.size());
    // The files the program placed itself, then the restarter's swap in the program's folder; a swap
    // in progress holds its folder's lock and is given a while to finish.
    TNuSwapRecovery recovery;
    std::string& notes = recovery.Notes;
    notes = plat::TakeExecNotes();
    // Only a start that put its own program file back hands notes across: it went back.
    recovery.SwapFinished = recovery.WentBack = !notes.empty();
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
        std::optional<plat::TSwapLock> lock;
        lock.emplace(journal.Folder, kSwapLockSeconds);
        // A restarter whose swap stalls half done past the wait is ended and its swap finished here
        // from the journal: the program never runs among half its files.
        if (!lock->Held() && journal.Folder == folder
            && plat::EndStalledSwap(journal.Folder, kSwapEndSeconds, journal.Name)) {
            lock.reset();
            lock.emplace(journal.Folder, kSwapLockSeconds);
        }
        std::string note;
        const plat::TSwapReplay replay
            = plat::ReplaySwapJournal(journal.Folder, program, note, lock->Held(), journal.Name);
        // Still held by a restarter that would not end (stuck in I/O, traced): the files beside the
        // program are half swapped, or about to be. The program waits for a later start.
        if (journal.Folder == folder && (replay == plat::TSwapReplay::Busy || lock->Busy())) {
            recovery.Refusal = "An update is still replacing the program's files in " + folder
                + " and did not end in time. The program does not start now; start it again once the update "
                  "has ended, and its files are finished then.";
            return recovery;
        }
        // Put back under the running program: the old program starts again, to match its files.
        startAgain = startAgain || replay == plat::TSwapReplay::RolledBackRunning;
        recovery.SwapFinished = recovery.SwapFinished || replay == plat::TSwapReplay::Completed
            || replay == plat::TSwapReplay::RolledBack || replay == plat::TSwapReplay::RolledBackRunning;
        recovery.WentBack = recovery.WentBack || replay == plat::TSwapReplay::RolledBack
            || replay == plat::TSwapReplay::RolledBackRunning;
        notes += note.empty() ? note : note + "\n";
        note.clear();
        if (journal.Folder == folder && replay != plat::TSwapReplay::Failed)
            plat::ClearSwapLeftovers(folder, note);
        notes += note;
    }
    if (startAgain)
        plat::ExecAgain(program, notes);
    // Taken by the start that runs on (its files now match it), after every swap was finished.
    plat::TPendingUpdate pending;
    if (const std::string documents = plat::UserDocumentsFolder();
        !documents.empty() && plat::TakePendingUpdate(documents, pending)) {
        recovery.UpdatePending = true;
        recovery.UpdateInstalled = plat::PendingUpdateInstalled(pending);
        recovery.NewVersion = pending.NewVersion;
        recovery.OldVersion = pending.OldVersion;
    }
    return recovery;
}

std::string NuUpdateOutcome(const TNuSwapRecovery& Recovery, const std::string& RollBackReason)
{
    const std::string why = RollBackReason.empty() ? std::string() : " (" + RollBackReason + ")";
    if (Recovery.UpdatePending) {
        const std::string to
            = Recovery.NewVersion.empty() ? std::string() : " to version " + Recovery.NewVersion;
        if (Recovery.UpdateInstalled)
            return "The update" + to + " was installed; "
                + (Recovery.NewVersion.empty() ? "the new version" : "version " + Recovery.NewVersion)
                + " runs.";
        return "The update" + to + " was not installed" + why + "; "
            + (Recovery.OldVersion.empty() ? "the previous version" : "version " + Recovery.OldVersion)
            + " runs.";
    }
    if (!RollBackReason.empty())
        return "The update was not installed" + why + "; the previous version runs.";
    if (Recovery.SwapFinished)
        return Recovery.WentBack
            ? "An update was cut short and was not installed; its files were put back as they were."
            : "An update was cut short; this start finished installing its files.";
    return std::string();
}
