/*
 * Records a swap of several files in a journal, so that a later process can finish or undo one
 * that was cut short. The journal names its owner, a stage and, for each file, its new, target and
 * backup names; it is drafted, flushed and renamed into place. ReplaySwapJournal acts on the
 * stage, flushes the folders it changed and removes the journal only after success. A lock on the
 * folder and the owner's process id, start time and boot tell a running swap from an abandoned
 * one. Helpers clear stray files and start the program again.
 */
#include "platform/restarter/SwapJournal.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace plat {

namespace {

const char* const kHeader = "nusetup-journal 2";
// What a restarter of the first journal format wrote: its pid only, names separated by '/'.
const char* const kHeaderV1 = "nusetup-journal 1";
// Indexed by TSwapStage when writing and cast back to it when reading, so the order here must
// match the enum's.
const char* const kStageNames[] = { "prepare", "swap", "back" };

std::string WithSlash(std::string folder)
{
    // An empty folder stays empty, which makes the names relative to the current directory rather
    // than to the root.
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

// lstat does not follow links, so a dangling link counts as existing. After false, errno tells
// why; ClearSwapLeftovers relies on that.
bool Exists(const std::string& path)
{
    struct stat st { };
    return ::lstat(path.c_str(), &st) == 0;
}

// A name inside the folder, or an absolute path; neither holds a tab or a line break.
bool JournalName(const std::string& name)
{
    // Tab and line break separate the journal's fields and lines.
    if (name.empty() || name.find_first_of("\t\n\r") != std::string::npos)
        return false;
    if (name.front() == '/')
        return true;
    return name != "." && name != ".." && name.find('/') == std::string::npos;
}

std::string PathOf(const std::string& folder, const std::string& name)
{
    return !name.empty() && name.front() == '/' ? name : folder + name;
}

std::string BootId()
{
    std::ifstream in("/proc/sys/kernel/random/boot_id");
    std::string id;
    std::getline(in, id);
    return id;
}

// The state letter and start time of a process from /proc/<pid>/stat; false when it has none.
bool ProcessStat(pid_t pid, char& state, unsigned long long& start)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string all;
    if (!std::getline(in, all))
        return false;
    // The process name stands in parentheses and may itself hold blanks or a ')', so the fields
    // are counted from the last one.
    const size_t close = all.rfind(')');
    if (close == std::string::npos || close + 2 >= all.size())
        return false;
    state = all[close + 2];
    // Fields after the name: state is the 3rd of the line, the start time the 22nd.
    const char* p = all.c_str() + close + 2;
    // Nineteen steps from blank to blank lead from field 3 to field 22. A line with fewer fields
    // leaves p null and the start time 0, which is treated as unknown.
    for (int field = 3; field < 22 && p; ++field) {
        p = std::strchr(p, ' ');
        if (p)
            ++p;
    }
    start = p ? std::strtoull(p, nullptr, 10) : 0;
    return true;
}

struct TJournal {
    TSwapOwner Owner;
    // Applies when the journal has no stage line.
    TSwapStage Stage = TSwapStage::Swap;
    std::vector<TSwapEntry> Entries;
};

// Splits at the first two separators. An empty third field means the target has no backup, so
// undoing the swap removes the target instead of restoring it.
bool ReadEntry(const std::string& line, char separator, TJournal& journal)
{
    const size_t a = line.find(separator);
    const size_t b = a == std::string::npos ? a : line.find(separator, a + 1);
    if (b == std::string::npos)
        return false;
    TSwapEntry entry { line.substr(0, a), line.substr(a + 1, b - a - 1), line.substr(b + 1) };
    if (!JournalName(entry.New) || !JournalName(entry.Target)
        || !(entry.Backup.empty() || JournalName(entry.Backup)))
        return false;
    journal.Entries.push_back(entry);
    return true;
}

// True only when the "end" line is reached and the owner's id is positive, so a journal cut off
// halfway is refused rather than replayed in part.
bool ReadJournal(const std::string& path, TJournal& journal)
{
    std::ifstream in(path, std::ios::binary);
    std::string line;
    if (!std::getline(in, line) || (line != kHeader && line != kHeaderV1))
        return false;
    const bool v1 = line == kHeaderV1;
    if (!std::getline(in, line))
        return false;
    if (v1 && line.rfind("pid ", 0) == 0) {
        journal.Owner.Pid = static_cast<pid_t>(std::strtol(line.c_str() + 4, nullptr, 10));
    } else if (!v1 && line.rfind("owner ", 0) == 0) {
        char* end = nullptr;
        // For "owner 4242 98765 abc" strtol stops behind 4242, strtoull skips the blank and reads
        // 98765, and what follows the next blank is the boot id.
        journal.Owner.Pid = static_cast<pid_t>(std::strtol(line.c_str() + 6, &end, 10));
        journal.Owner.Start = std::strtoull(end, &end, 10);
        journal.Owner.Boot = *end == ' ' ? std::string(end + 1) : std::string();
    } else {
        return false;
    }
    while (std::getline(in, line)) {
        if (line == "end")
            return journal.Owner.Pid > 0;
        bool stage = false;
        // A stage word holds no separator and every entry holds two, so the one cannot be taken
        // for the other.
        for (int s = 0; s < 3; ++s)
            if (line == kStageNames[s]) {
                journal.Stage = static_cast<TSwapStage>(s);
                stage = true;
            }
        if (!stage && !ReadEntry(line, v1 ? '/' : '\t', journal))
            return false;
    }
    return false;
}

bool IsThisProcess(const TSwapOwner& owner)
{
    if (owner.Pid != ::getpid())
        return false;
    // A journal without a start time can be matched by process id alone.
    return owner.Start == 0 || owner.Start == ThisSwapOwner().Start;
}

} // namespace

TSwapOwner ThisSwapOwner()
{
    TSwapOwner owner;
    owner.Pid = ::getpid();
    char state = 0;
    ProcessStat(owner.Pid, state, owner.Start);
    owner.Boot = BootId();
    return owner;
}

bool SwapOwnerEnded(pid_t Pid)
{
    // Only ESRCH proves that the process is gone; a refusal for lack of rights means it exists,
    // and /proc decides.
    if (::kill(Pid, 0) != 0 && errno == ESRCH)
        return true;
    char state = 0;
    unsigned long long start = 0;
    // A zombie still has its id but runs no code any more, so it counts as ended.
    return !ProcessStat(Pid, state, start) || state == 'Z' || state == 'X';
}

// Process ids are used again, so the same id with another start time is a different process and
// the owner is gone. Start times count from boot and compare only within one boot; another boot id
// settles it at once. Without a start time only the id can be asked.
bool SwapOwnerGone(const TSwapOwner& Owner)
{
    if (Owner.Start == 0)
        return SwapOwnerEnded(Owner.Pid);
    if (!Owner.Boot.empty() && Owner.Boot != BootId())
        return true;
    char state = 0;
    unsigned long long start = 0;
    return !ProcessStat(Owner.Pid, state, start) || state == 'Z' || state == 'X' || start != Owner.Start;
}

// Locks the folder itself with flock, so no lock file is left behind. FBusy is set only when
// another holder kept the lock until the deadline; a folder that cannot be opened, or another
// error, sets neither flag.
TSwapLock::TSwapLock(const std::string& Folder, double Seconds)
{
    FFd = ::open(Folder.empty() ? "." : Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (FFd < 0)
        return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(Seconds);
    // A restarter holds the lock for a last flush while the program it started loads: that short
    // wait is looked at every millisecond, a longer one every five.
    for (int tries = 0;; ++tries) {
        if (::flock(FFd, LOCK_EX | LOCK_NB) == 0) {
            FHeld = true;
            return;
        }
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return;
        // Looked at after the attempt, so even a limit of 0 seconds tries once.
        if (std::chrono::steady_clock::now() >= deadline) {
            FBusy = true;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(tries < 100 ? 1 : 5));
    }
}

TSwapLock::~TSwapLock()
{
    Release();
}

void TSwapLock::Release()
{
    // Closing the descriptor gives up the lock. With FFd at -1 a second call, such as the
    // destructor's, does nothing.
    if (FFd >= 0)
        ::close(FFd);
    FFd = -1;
    FHeld = false;
}

// Renames and removals in a folder survive a power cut only once the folder itself is flushed.
// Failures are not reported.
void SyncSwapFolder(const std::string& Folder)
{
    const int fd = ::open(Folder.empty() ? "." : Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

namespace {

std::string DraftName(const std::string& Name)
{
    // The process id keeps writers apart and is what RemoveJournalDrafts uses to spare its own
    // draft.
    return Name + "-" + std::to_string(::getpid());
}

} // namespace

bool WriteSwapJournal(const std::string& Folder, const std::vector<TSwapEntry>& Entries, TSwapStage Stage,
    const std::string& Name)
{
    return DraftSwapJournal(Folder, Entries, Stage, Name) && CommitSwapJournal(Folder, Name);
}

// Writes and flushes the whole journal under the draft name; a journal already in place is
// untouched until CommitSwapJournal. On failure no draft stays and errno holds the cause.
bool DraftSwapJournal(const std::string& Folder, const std::vector<TSwapEntry>& Entries, TSwapStage Stage,
    const std::string& Name)
{
    const std::string folder = WithSlash(Folder);
    const TSwapOwner owner = ThisSwapOwner();
    std::string text = std::string(kHeader) + "\nowner " + std::to_string(owner.Pid) + " "
        + std::to_string(owner.Start) + " " + owner.Boot + "\n" + kStageNames[static_cast<int>(Stage)] + "\n";
    for (const TSwapEntry& e : Entries) {
        // The same rules as in ReadEntry, so that no journal is written that a replay would
        // refuse.
        if (!JournalName(e.New) || !JournalName(e.Target) || !(e.Backup.empty() || JournalName(e.Backup))) {
            errno = EINVAL;
            return false;
        }
        text += e.New + "\t" + e.Target + "\t" + e.Backup + "\n";
    }
    text += "end\n";
    const std::string temp = folder + DraftName(Name);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    // close runs even after a failed write, and its own error counts as a failure too.
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        // unlink may change errno, so the first error is kept for the caller.
        const int error = errno;
        ::unlink(temp.c_str());
        errno = error;
    }
    return ok;
}

// Must run in the process that made the draft, since the draft's name holds its id. The rename
// replaces an earlier journal in one step, so a reader finds the old or the new one, never a
// mixture.
bool CommitSwapJournal(const std::string& Folder, const std::string& Name)
{
    const std::string folder = WithSlash(Folder);
    const std::string temp = folder + DraftName(Name);
    if (::rename(temp.c_str(), (folder + Name).c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        errno = error;
        return false;
    }
    SyncSwapFolder(folder);
    return true;
}

void DropSwapJournalDraft(const std::string& Folder, const std::string& Name)
{
    ::unlink((WithSlash(Folder) + DraftName(Name)).c_str());
}

// Changes only a journal this process owns. One already marked counts as success without being
// written again.
bool MarkSwapJournalBack(const std::string& Folder, const std::string& Name)
{
    TJournal journal;
    return ReadJournal(WithSlash(Folder) + Name, journal) && IsThisProcess(journal.Owner)
        && (journal.Stage == TSwapStage::Back
            || WriteSwapJournal(Folder, journal.Entries, TSwapStage::Back, Name));
}

void RemoveSwapJournal(const std::string& Folder, const std::string& Name)
{
    const std::string folder = WithSlash(Folder);
    if (::unlink((folder + Name).c_str()) == 0)
        SyncSwapFolder(folder);
}

namespace {

// Drafts of the journal ("<name>-<pid>") that a killed writer left; only with the folder's lock held.
void RemoveJournalDrafts(const std::string& folder, const std::string& name)
{
    const std::string draft = name + "-";
    const std::string mine = draft + std::to_string(::getpid());
    // The names are collected first, so the folder does not change while it is being read.
    std::vector<std::string> found;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir))
            if (std::strncmp(entry->d_name, draft.c_str(), draft.size()) == 0 && entry->d_name != mine)
                found.push_back(entry->d_name);
        ::closedir(dir);
    }
    for (const std::string& f : found)
        ::unlink((folder + f).c_str());
}

// Puts every old file back (a target without backup goes); the new files go.
bool PutBack(const std::string& folder, const std::vector<TSwapEntry>& entries)
{
    bool done = true;
    for (const TSwapEntry& e : entries) {
        const std::string target = PathOf(folder, e.Target);
        const std::string fresh = PathOf(folder, e.New);
        // A missing backup is no error: an earlier attempt may already have renamed it back.
        // Without a backup name, a new file still waiting means it never reached the target, so
        // only that file goes; if it is gone, the target is the new file and is removed.
        if (!e.Backup.empty()) {
            const std::string backup = PathOf(folder, e.Backup);
            if (Exists(backup) && ::rename(backup.c_str(), target.c_str()) != 0)
                done = false;
        } else if (Exists(fresh)) {
            ::unlink(fresh.c_str());
        } else if (::unlink(target.c_str()) != 0 && errno != ENOENT) {
            done = false;
        }
        ::unlink(fresh.c_str());
    }
    return done;
}

// A swap still preparing changed no target: its new files and backups go (a backup whose target is
// missing takes its name back).
bool DropPrepared(const std::string& folder, const std::vector<TSwapEntry>& entries)
{
    bool done = true;
    for (const TSwapEntry& e : entries) {
        ::unlink(PathOf(folder, e.New).c_str());
        if (e.Backup.empty())
            continue;
        const std::string backup = PathOf(folder, e.Backup);
        const std::string target = PathOf(folder, e.Target);
        if (!Exists(backup))
            continue;
        // With the target in place the backup is redundant; without it the backup holds the old
        // file and is renamed back.
        if (Exists(target))
            done = ::unlink(backup.c_str()) == 0 && done;
        else
            done = ::rename(backup.c_str(), target.c_str()) == 0 && done;
    }
    return done;
}

// Every folder the entries touch besides the journal's own.
std::vector<std::string> FoldersOf(const std::string& folder, const std::vector<TSwapEntry>& entries)
{
    std::vector<std::string> folders { folder };
    for (const TSwapEntry& e : entries) {
        const std::string target = PathOf(folder, e.Target);
        // For "/opt/app/x.bin" this gives "/opt/app/". A target without a slash gives empty text,
        // because npos + 1 wraps to 0, and that equals an empty journal folder.
        const std::string parent = target.substr(0, target.rfind('/') + 1);
        bool known = false;
        for (const std::string& f : folders)
            known = known || f == parent;
        if (!known)
            folders.push_back(parent);
    }
    return folders;
}

} // namespace

// Settles what an interrupted swap left. None means there was nothing to settle, Busy that the
// owner may still be at work, and Failed that the journal stays for another attempt. Note is set
// when something was done or went wrong.
TSwapReplay ReplaySwapJournal(const std::string& Folder, const std::string& RunningPath, std::string& Note,
    bool LockHeld, const std::string& Name)
{
    const std::string folder = WithSlash(Folder);
    const std::string path = folder + Name;
    // Without the lock a draft could belong to a writer still at work.
    if (LockHeld)
        RemoveJournalDrafts(folder, Name);
    if (!Exists(path))
        return TSwapReplay::None;
    TJournal journal;
    if (!ReadJournal(path, journal)) {
        Note = "The swap journal " + path + " cannot be read";
        return TSwapReplay::Failed;
    }
    // This process's own swap is in progress, not interrupted.
    if (IsThisProcess(journal.Owner))
        return TSwapReplay::None;
    // The lock stands in for this check: whoever holds it does not ask whether the owner still
    // lives.
    if (!LockHeld && !SwapOwnerGone(journal.Owner))
        return TSwapReplay::Busy;
    const std::vector<TSwapEntry>& entries = journal.Entries;
    if (journal.Stage == TSwapStage::Prepare) {
        const bool dropped = DropPrepared(folder, entries);
        // Flushed before the journal goes, so that a power cut cannot lose the journal while the
        // changes it describes are still unwritten.
        for (const std::string& f : FoldersOf(folder, entries))
            SyncSwapFolder(f);
        if (!dropped) {
            Note = "The interrupted placement in " + folder + " could not be cleared";
            return TSwapReplay::Failed;
        }
        RemoveSwapJournal(folder, Name);
        Note = "Cleared the files an interrupted placement left (journal " + path + ")";
        return TSwapReplay::RolledBack;
    }
    bool forward = journal.Stage == TSwapStage::Swap;
    bool runningIsNew = false;
    for (const TSwapEntry& e : entries)
        if (!RunningPath.empty() && PathOf(folder, e.Target) == RunningPath) {
            // When the running program is itself a target, its new file still waiting means that
            // the old version is running. The swap then goes back, so the old program keeps the
            // files that belong to it; if the new file has moved, the swap goes forward.
            runningIsNew = !Exists(PathOf(folder, e.New));
            forward = forward && runningIsNew;
        }
    bool done = true;
    if (forward) {
        for (const TSwapEntry& e : entries) {
            const std::string fresh = PathOf(folder, e.New);
            // A new file that is missing was already renamed before the interruption, so a replay
            // can take up a half-done swap.
            if (Exists(fresh) && ::rename(fresh.c_str(), PathOf(folder, e.Target).c_str()) != 0)
                done = false;
        }
        // A file that cannot be put in place sends every file back instead.
        forward = done;
    }
    if (!forward) {
        // Taken over under this process's name, so that a kill from here on goes back too.
        if (journal.Stage != TSwapStage::Back)
            WriteSwapJournal(folder, entries, TSwapStage::Back, Name);
        // Needs the backups, which is why the forward pass above leaves them in place.
        done = PutBack(folder, entries);
    }
    const std::vector<std::string> folders = FoldersOf(folder, entries);
    for (const std::string& f : folders)
        SyncSwapFolder(f);
    // The journal is kept, so a later start can try again.
    if (!done) {
        Note = "The interrupted swap in " + folder + " could not be finished";
        return TSwapReplay::Failed;
    }
    // The journal goes before the backups: while it exists, a replay may still need them. A kill
    // in between leaves only stray backups.
    RemoveSwapJournal(folder, Name);
    for (const TSwapEntry& e : entries)
        if (!e.Backup.empty())
            ::unlink(PathOf(folder, e.Backup).c_str());
    Note = forward ? "Completed the interrupted swap in " + folder
                   : "Put the old files back after the interrupted swap in " + folder;
    if (forward)
        return TSwapReplay::Completed;
    // RolledBackRunning warns the caller that the running program's new file had already moved, so
    // what runs may differ from what its path now holds.
    return runningIsNew ? TSwapReplay::RolledBackRunning : TSwapReplay::RolledBack;
}

namespace {

// Whether a process is a restarter of the earlier kind, which swapped without the folder's lock.
bool RunningRestarter(pid_t pid)
{
    // The id may since have passed to an unrelated program, so the process name is compared as
    // well.
    if (SwapOwnerEnded(pid))
        return false;
    std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(in, name);
    return name == "nusetup.exe" || name == "nusetup";
}

} // namespace

// Kills the owner of a journal when it is another, still living process named as a restarter. An
// owner without a start time is left alone, because an id by itself does not identify it. True
// only when the owner is gone afterwards; the journal is left as it was.
bool EndStalledSwap(const std::string& Folder, double Seconds, const std::string& Name)
{
    TJournal journal;
    if (!ReadJournal(WithSlash(Folder) + Name, journal) || journal.Owner.Start == 0
        || IsThisProcess(journal.Owner) || SwapOwnerGone(journal.Owner))
        return false;
    std::ifstream in("/proc/" + std::to_string(journal.Owner.Pid) + "/comm");
    std::string name;
    std::getline(in, name);
    // Asked again right before the kill: the owner may have ended while its name was read, and the
    // id could now be another process's.
    if (name.rfind("nusetup", 0) != 0 || SwapOwnerGone(journal.Owner))
        return false;
    ::kill(journal.Owner.Pid, SIGKILL);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(Seconds);
    // SIGKILL takes effect with a delay, so the end of the process is awaited for up to Seconds.
    while (!SwapOwnerGone(journal.Owner) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return SwapOwnerGone(journal.Owner);
}

// Works from file names alone and does not consult the journal, so an unfinished swap has to be
// replayed first; otherwise files it still needs could go.
void ClearSwapLeftovers(const std::string& Folder, std::string& Note)
{
    const std::string folder = WithSlash(Folder);
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir))
            if (std::strncmp(entry->d_name, ".nusetup-", 9) == 0)
                names.push_back(entry->d_name);
        ::closedir(dir);
    }
    bool changed = false;
    for (const std::string& name : names) {
        const bool isNew = name.rfind(kSwapNewPrefix, 0) == 0;
        if (!isNew && name.rfind(kSwapOldPrefix, 0) != 0)
            continue;
        // One length serves both prefixes, so they must stay equally long.
        const std::string rest = name.substr(std::strlen(kSwapNewPrefix));
        const size_t dash = rest.find('-');
        // Digits have to run right up to the first dash. "4242-data.bin" gives process 4242 and
        // target "data.bin"; "42x-a" is skipped, as its first non-digit comes before the dash.
        if (dash == 0 || dash == std::string::npos || rest.find_first_not_of("0123456789") != dash)
            continue;
        const pid_t owner = static_cast<pid_t>(std::strtol(rest.c_str(), nullptr, 10));
        // Files of this process or of a restarter still running may be in use.
        if (owner == ::getpid() || RunningRestarter(owner))
            continue;
        const std::string path = folder + name;
        struct stat st { };
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        const std::string target = rest.substr(dash + 1);
        if (isNew) {
            changed = ::unlink(path.c_str()) == 0 || changed;
            Note += "Removed the stale " + path + "\n";
            continue;
        }
        if (target.empty() || target[0] == '#')
            continue;
        // With the target present the old file is surplus. It is renamed back only when lstat said
        // ENOENT; after another error the target may exist, and the old file stays untouched.
        if (Exists(folder + target)) {
            changed = ::unlink(path.c_str()) == 0 || changed;
            Note += "Removed the stale " + path + "\n";
        } else if (errno == ENOENT && ::rename(path.c_str(), (folder + target).c_str()) == 0) {
            changed = true;
            Note += "Put the old " + folder + target + " back\n";
        }
    }
    if (changed)
        SyncSwapFolder(folder);
}

namespace {

// Carries ExecAgain's notes across the exec.
const char* const kExecNotesVariable = "NUSETUP_EXEC_NOTES";

} // namespace

std::string TakeExecNotes()
{
    const char* notes = std::getenv(kExecNotesVariable);
    // Copied before unsetenv, which may invalidate the pointer. Removing the variable keeps the
    // notes from being taken twice or passed on to child processes.
    const std::string taken = notes ? notes : "";
    ::unsetenv(kExecNotesVariable);
    return taken;
}

// Replaces this process with Program, given the same arguments; it returns only when the exec
// failed, and the variable is then removed again.
void ExecAgain(const std::string& Program, const std::string& Notes)
{
    if (!Notes.empty())
        ::setenv(kExecNotesVariable, Notes.c_str(), 1);
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::vector<std::string> args;
    std::string arg;
    // The arguments in cmdline are each ended by a zero byte, so blanks inside them survive.
    while (std::getline(in, arg, '\0'))
        args.push_back(arg);
    if (args.empty())
        args.push_back(Program);
    std::vector<char*> argv;
    // The pointers lead into the strings of args, which must not change from here until the exec.
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(Program.c_str(), argv.data());
    ::unsetenv(kExecNotesVariable);
}

bool WriteAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        // write may take only part of the text, so the loop goes on from where it stopped.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A result of 0 is a failure as well, or the loop could run forever.
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace plat
