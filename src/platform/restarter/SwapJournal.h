#pragma once
// The journal of a swap of several files. The restarter writes it, durably, in the program's folder
// after every new file and every old file's backup is on the disk beside its target and before the
// first rename; the program writes one of its own (in the hand-over file's folder) for the files it
// places itself, before it makes anything beside their targets. Either is removed once every file is
// in place (or back). A run killed in between leaves it, and the next start, of the restarter or of
// the program, finishes the swap from it before anything runs.
//
// The journal names its owner by process id, start time and boot, which no later process shares,
// and the owner holds a lock on the journal's folder (flock) while it works: whoever gets that lock
// finds no swap in progress, whatever process the recorded id belongs to by then.
// Plain C++ and POSIX, shared by the restarter and the program.

#include <string>
#include <sys/types.h>
#include <vector>

namespace plat {

inline constexpr const char* kSwapJournalName = ".nusetup-journal";
// Prefixes of the files the restarter makes beside each target while it swaps.
inline constexpr const char* kSwapNewPrefix = ".nusetup-new-";
inline constexpr const char* kSwapOldPrefix = ".nusetup-old-";

// One file of a swap: names inside the journal's folder, or absolute paths.
struct TSwapEntry {
    std::string New; // the new file beside the target, renamed over it by the swap
    std::string Target;
    std::string Backup; // a hard link to (or copy of) the old file; empty when the target did not exist
    bool operator==(const TSwapEntry&) const = default;
};

enum class TSwapStage {
    Prepare, // the new files and backups are being made; no target has changed yet
    Swap, // the new files are being renamed over their targets
    Back, // the old files are being put back: never turns forward again
};

// Who owns a journal: a process id is reused, its start time on this boot is not.
struct TSwapOwner {
    pid_t Pid = 0;
    unsigned long long Start = 0; // clock ticks after boot; 0 when unknown (an older journal)
    std::string Boot;
};

TSwapOwner ThisSwapOwner();
// Whether the owner has ended (gone, a zombie nobody reaped yet, or its id now names another process).
bool SwapOwnerGone(const TSwapOwner& Owner);
// Whether the process has ended (gone, or a zombie nobody reaped yet).
bool SwapOwnerEnded(pid_t Pid);

// The lock on a folder that whoever swaps files through a journal there holds; closed on exec, so a
// program started meanwhile does not inherit it. Held() is false when it could not be had within the
// time (or the file system has no such locks).
class TSwapLock {
public:
    TSwapLock(const std::string& Folder, double Seconds);
    ~TSwapLock();
    TSwapLock(const TSwapLock&) = delete;
    TSwapLock& operator=(const TSwapLock&) = delete;
    bool Held() const { return FHeld; }
    // Not had because another process held it all the time (not for want of such locks).
    bool Busy() const { return FBusy; }
    void Release();

private:
    int FFd = -1;
    bool FHeld = false;
    bool FBusy = false;
};

// Makes the folder's entries (new names, renames, removals) durable.
void SyncSwapFolder(const std::string& Folder);
// Writes this process's journal (Name in Folder) at Stage and makes it durable; false when it could
// not (a path with a tab or a line break cannot be journalled).
bool WriteSwapJournal(const std::string& Folder, const std::vector<TSwapEntry>& Entries,
    TSwapStage Stage = TSwapStage::Swap, const std::string& Name = kSwapJournalName);
// WriteSwapJournal in two halves, so that the first can be done ahead: the draft, written through
// under a name of this process that no start takes for a journal (and the next one with the folder's
// lock removes); then the draft under the journal's name, made durable.
bool DraftSwapJournal(const std::string& Folder, const std::vector<TSwapEntry>& Entries,
    TSwapStage Stage = TSwapStage::Swap, const std::string& Name = kSwapJournalName);
bool CommitSwapJournal(const std::string& Folder, const std::string& Name = kSwapJournalName);
// Removes this process's draft, if any.
void DropSwapJournalDraft(const std::string& Folder, const std::string& Name = kSwapJournalName);
// Marks this process's journal as going back before its files are put back, so that a run killed
// meanwhile is finished backwards by the next start; false when there is no journal of ours.
bool MarkSwapJournalBack(const std::string& Folder, const std::string& Name = kSwapJournalName);
// Removes the journal durably.
void RemoveSwapJournal(const std::string& Folder, const std::string& Name = kSwapJournalName);

enum class TSwapReplay {
    None, // no journal of another process
    Busy, // its owner still runs
    Completed, // every new file is in place
    RolledBack, // every old file is back
    RolledBackRunning, // every old file is back, the running program's own file too: it must start again
    Failed, // the journal could not be read or the files could not be put either way
};

// Finishes a swap that a killed run left in Folder. The caller holds the folder's lock (LockHeld),
// else an owner that still runs makes it Busy. RunningPath is the path of the program that is running
// and asks (empty for the restarter): when it is one of the swap's targets, the swap goes the way that
// file already went, so the running program matches the files beside it; otherwise the swap is
// completed. A journal still preparing, or one that had begun to go back, goes back whatever runs;
// when that puts the running program's own file back, the answer is RolledBackRunning. The backups go
// once the swap is whole either way. Note says what was done, for a log.
TSwapReplay ReplaySwapJournal(const std::string& Folder, const std::string& RunningPath, std::string& Note,
    bool LockHeld, const std::string& Name = kSwapJournalName);

// Ends the restarter that owns the journal in Folder, a swap of which has stalled with the folder's
// lock held (the journal lets the next holder of the lock finish it either way); true once it has
// ended, within Seconds. False, touching nothing, when there is no journal, its owner has ended
// already or is no restarter (a program placing its own files is never ended).
bool EndStalledSwap(const std::string& Folder, double Seconds, const std::string& Name = kSwapJournalName);

// Removes what a restarter killed before its journal was written left beside the targets in Folder
// (new files, backups); a backup whose name holds nothing takes its name back. The caller holds the
// folder's lock, so no restarter of ours is swapping there; the files of a running restarter that
// swapped without the lock (an earlier build) stay. Note lists what was done.
void ClearSwapLeftovers(const std::string& Folder, std::string& Note);

// Starts Program in place of this process, with this process's arguments and environment, and Notes
// handed to it (TakeExecNotes); returns only when that failed.
void ExecAgain(const std::string& Program, const std::string& Notes = "");
// What the process this one replaced through ExecAgain handed to it ("" when none); taken once.
std::string TakeExecNotes();

// Writes the whole of Text to Fd, going on after interrupted writes; false when a write failed.
bool WriteAll(int Fd, const std::string& Text);

} // namespace plat
