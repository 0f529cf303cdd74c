#pragma once
// The journal of a swap of several files in one folder. The restarter writes it, durably, after every
// new file and every old file's backup is on the disk beside its target and before the first rename;
// it removes it once every file is in place (or back). A run killed in between leaves it, and the
// next start, of the restarter or of the program, finishes the swap from it before anything runs.
// Plain C++ and POSIX, shared by the restarter and the program.

#include <string>
#include <sys/types.h>
#include <vector>

namespace plat {

inline constexpr const char* kSwapJournalName = ".nusetup-journal";

// One file of a swap, by names inside the folder.
struct TSwapEntry {
    std::string New; // the new file beside the target, renamed over it by the swap
    std::string Target;
    std::string Backup; // a hard link to the old file; empty when the target did not exist
};

// Makes the folder's entries (new names, renames, removals) durable.
void SyncSwapFolder(const std::string& Folder);
// Whether the process has ended (gone, or a zombie nobody reaped yet).
bool SwapOwnerEnded(pid_t Pid);
// Writes the journal of this process's swap and makes it durable; false when it could not.
bool WriteSwapJournal(const std::string& Folder, const std::vector<TSwapEntry>& Entries);
// Marks this process's journal as going back before its files are put back, so that a run killed
// meanwhile is finished backwards by the next start; false when there is no journal of ours.
bool MarkSwapJournalBack(const std::string& Folder);
// Removes the journal durably.
void RemoveSwapJournal(const std::string& Folder);

enum class TSwapReplay {
    None, // no journal of a finished process
    Busy, // its process still runs
    Completed, // every new file is in place
    RolledBack, // every old file is back
    RolledBackRunning, // every old file is back, the running program's own file too: it must start again
    Failed, // the journal could not be read or the files could not be put either way
};

// Finishes a swap that a killed run left in Folder. RunningName is the file name in Folder of the
// program that is running and asks (empty for the restarter): when it is one of the swap's files,
// the swap goes the way that file already went, so the running program matches the files beside it;
// otherwise the swap is completed. A swap that had begun to go back goes back whatever runs; when
// that puts the running program's own file back, the answer is RolledBackRunning. Note says what was
// done, for a log.
TSwapReplay ReplaySwapJournal(const std::string& Folder, const std::string& RunningName, std::string& Note);

// Starts Program in place of this process, with this process's arguments and environment; returns
// only when that failed.
void ExecAgain(const std::string& Program);

} // namespace plat
