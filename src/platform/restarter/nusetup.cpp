// The restarter the update writes out of its resources and starts before the program ends:
//
//   nusetup <pid> <L|X> <program|null> <parameters> <working folder> <component>...
//
// It waits (bounded) until the process <pid> has ended, and every other process that runs the same
// program file, puts the named components from the working folder in place of the files of the same
// name in the program's folder, and starts the program with its parameters unless the third argument
// is "null" (the program's folder then comes from the hand-over file). With "L" it logs into the file
// the hand-over file names. The new files are checked against the update's list while it waits.
//
// The old program is never lost: every new file is first put beside its target (linked from the
// working folder on the same file system, else copied), with the old file's mode, and written
// through; then the old file gets a hard-linked backup and the new one is renamed over it, so every
// name exists at every moment and holds either the old or the new file whole. Any failure puts
// every old file back, leaves the reason in the hand-over file and starts the old program. The swap
// runs under the lock of the program's folder (see SwapJournal.h), so two restarters for the same
// folder take turns; what a run killed on the way left beside the targets is cleared by the next run
// or the program's next start.
//
// A program of its own, with nothing but the C++ library and POSIX: it must run when the program
// it replaces is gone.
//
// Exit codes: 0 placed and started, 1 rolled back or refused (no list, or a file not the one checked:
// nothing replaced), 2 bad command line or no program folder,
// 3 the process, or another one running the program, did not end in time (nothing touched; in the
// second case the old program is started again), 4 placed but the program did not start.

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <elf.h>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <map>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/restarter/HandOverList.h"
#include "platform/restarter/Sha256.h"
#include "platform/restarter/SwapJournal.h"

extern char** environ;

namespace {

// The least reading that is worth a thread of its own in the checks.
constexpr int64_t kBytesPerChecker = int64_t(4) << 20;
// How long the program, and every other copy of it, may take to end after it started us.
constexpr std::chrono::seconds kWaitForExit { 60 };
const char* const kNewPrefix = plat::kSwapNewPrefix;
const char* const kOldPrefix = plat::kSwapOldPrefix;
// The umask this process was started with: a file it creates gets 0666 less it.
mode_t gUmask = 022;

std::string gLogPath;

void Log(const std::string& line)
{
    if (gLogPath.empty())
        return;
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%d/%m/%Y %H:%M:%S", &local);
    std::ofstream out(gLogPath, std::ios::binary | std::ios::app);
    out << stamp << " : [nusetup] " << line << "\r\n";
}

// Why the swap stopped: the first failure, for the log and for the program started again.
std::string gFailure;

void Fail(const std::string& line)
{
    Log(line);
    if (gFailure.empty())
        gFailure = line;
}

std::string ErrorText()
{
    return std::strerror(errno);
}

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string WithSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

std::string Trim(const std::string& s)
{
    const size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos)
        return "";
    return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

std::string Upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The XDG documents folder, as the program finds it: XDG_DOCUMENTS_DIR of user-dirs.dirs, else
// $HOME/Documents.
std::string DocumentsFolder()
{
    const std::string home = Env("HOME");
    std::string config = Env("XDG_CONFIG_HOME");
    if (config.empty() || config[0] != '/')
        config = home + "/.config";
    std::ifstream dirs(config + "/user-dirs.dirs");
    std::string line;
    while (std::getline(dirs, line)) {
        line = Trim(line);
        if (line.rfind("XDG_DOCUMENTS_DIR=", 0) != 0)
            continue;
        std::string value = line.substr(std::strlen("XDG_DOCUMENTS_DIR="));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME", 0) == 0)
            value = home + value.substr(5);
        if (!value.empty() && value[0] == '/')
            return value;
    }
    return home.empty() ? "" : home + "/Documents";
}

// A value of the [CONFIG] section of the hand-over file; empty when there is none.
std::string HandOverValue(const std::string& key)
{
    std::ifstream ini(WithSlash(DocumentsFolder()) + "NUPDATE.INI");
    std::string line;
    bool inConfig = false;
    while (std::getline(ini, line)) {
        line = Trim(line);
        if (!line.empty() && line.front() == '[') {
            inConfig = Upper(line) == "[CONFIG]";
            continue;
        }
        const size_t eq = line.find('=');
        if (inConfig && eq != std::string::npos && Upper(Trim(line.substr(0, eq))) == key)
            return Trim(line.substr(eq + 1));
    }
    return "";
}

// Tells the program started again that its update was rolled back: a [RESULT] section at the end
// of the hand-over file, which the program reads and removes.
void RecordRollBack()
{
    std::ofstream ini(WithSlash(DocumentsFolder()) + "NUPDATE.INI", std::ios::binary | std::ios::app);
    std::string reason = gFailure.empty() ? "the new files could not be put in place" : gFailure;
    std::replace(reason.begin(), reason.end(), '\n', ' ');
    std::replace(reason.begin(), reason.end(), '\r', ' ');
    ini << "\r\n[RESULT]\r\nROLLEDBACK=" << reason << "\r\n";
}

// The log file a name stands for: a bare name lies in the documents folder, "{APP}" is the
// program's folder, '\' is '/'.
std::string LogPath(std::string name, const std::string& programFolder)
{
    if (name.find_first_of("\\/:") == std::string::npos)
        name = WithSlash(DocumentsFolder()) + name;
    for (size_t at; (at = Upper(name).find("{APP}")) != std::string::npos;)
        name.replace(at, 5, programFolder);
    std::replace(name.begin(), name.end(), '\\', '/');
    std::string out;
    for (size_t i = 0; i < name.size(); ++i)
        if (!(name[i] == '/' && !out.empty() && out.back() == '/'))
            out += name[i];
    return out;
}

bool ProcessEnded(pid_t pid)
{
    return plat::SwapOwnerEnded(pid);
}

// The process's end wakes the wait at once where the kernel gives a descriptor for it, else within
// a few milliseconds.
bool WaitForExit(pid_t pid, std::chrono::steady_clock::time_point deadline)
{
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    bool ended;
    while (!(ended = ProcessEnded(pid)) && std::chrono::steady_clock::now() <= deadline) {
        pollfd ready { fd, POLLIN, 0 };
        // Ready with the process not yet seen as ended: no turning on the spot.
        if (fd < 0 || (::poll(&ready, 1, 50) != 0 && !ProcessEnded(pid)))
            std::this_thread::sleep_for(std::chrono::milliseconds(fd < 0 ? 5 : 1));
    }
    if (fd >= 0)
        ::close(fd);
    return ended;
}

// A file by its identity.
struct FileId {
    dev_t Dev = 0;
    ino_t Ino = 0;
    bool operator==(const FileId& other) const { return Dev == other.Dev && Ino == other.Ino; }
};

bool IdOf(const std::string& path, FileId& id)
{
    struct stat st { };
    if (::stat(path.c_str(), &st) != 0)
        return false;
    id = { st.st_dev, st.st_ino };
    return true;
}

// The program file the old process runs: its executable when that is the program (also when the
// program's name has been given another file meanwhile), else the file the program's name holds.
bool ProgramFileOf(pid_t pid, const std::string& program, FileId& id)
{
    const std::string exe = "/proc/" + std::to_string(pid) + "/exe";
    FileId running;
    FileId placed;
    const bool known = IdOf(exe, running);
    const bool exists = IdOf(program, placed);
    char link[PATH_MAX + 1];
    const ssize_t n = ::readlink(exe.c_str(), link, PATH_MAX);
    std::string target = n > 0 ? std::string(link, static_cast<size_t>(n)) : std::string();
    const std::string deleted = " (deleted)";
    if (target.size() > deleted.size()
        && target.compare(target.size() - deleted.size(), deleted.size(), deleted) == 0)
        target.resize(target.size() - deleted.size());
    if (known && ((exists && running == placed) || target == program)) {
        id = running;
        return true;
    }
    id = placed;
    return exists;
}

// The processes other than except that run the file id.
std::vector<pid_t> ProcessesRunning(const FileId& id, pid_t except)
{
    std::vector<pid_t> found;
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return found;
    while (const dirent* entry = ::readdir(proc)) {
        if (entry->d_name[0] < '1' || entry->d_name[0] > '9')
            continue;
        const pid_t pid = static_cast<pid_t>(std::strtol(entry->d_name, nullptr, 10));
        FileId running;
        if (pid != except && pid != ::getpid()
            && IdOf("/proc/" + std::string(entry->d_name) + "/exe", running) && running == id
            && !ProcessEnded(pid))
            found.push_back(pid);
    }
    ::closedir(proc);
    return found;
}

// Waits until no process but except runs the program file id; the first one still running at the
// deadline, else 0.
pid_t WaitForCopies(const FileId& id, pid_t except, std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        const std::vector<pid_t> running = ProcessesRunning(id, except);
        if (running.empty())
            return 0;
        if (std::chrono::steady_clock::now() > deadline)
            return running.front();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Splits a parameter text like a command line: blanks separate, double quotes group, "" inside
// quotes is one quote.
std::vector<std::string> SplitParameters(const std::string& text)
{
    std::vector<std::string> out;
    std::string current;
    bool inArg = false;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"' && quoted && i + 1 < text.size() && text[i + 1] == '"') {
            current += '"';
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
            inArg = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inArg)
                out.push_back(current);
            current.clear();
            inArg = false;
        } else {
            current += c;
            inArg = true;
        }
    }
    if (inArg)
        out.push_back(current);
    return out;
}

bool StartProgram(const std::string& program, const std::string& parameters)
{
    std::vector<std::string> args { program };
    for (const std::string& p : SplitParameters(parameters))
        args.push_back(p);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawnattr_t attr;
    ::posix_spawnattr_init(&attr);
    ::posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addchdir_np(&actions, FolderOf(program).c_str());
    pid_t child = -1;
    const int rc = ::posix_spawn(&child, program.c_str(), &actions, &attr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        Log("Cannot start " + program + ": " + std::strerror(rc));
        return false;
    }
    Log("Started " + program + " (process " + std::to_string(child) + ")");
    return true;
}

// One component: its new file in the working folder, its place, and the names made beside it.
struct Item {
    std::string Source;
    std::string Target;
    std::string New; // the new file beside the target
    std::string Backup; // the hard link to the old file
    bool Swapped = false;
    bool InPlace = false; // an earlier run that was stopped had put this very file there
    bool SourceOnDisk = false; // the working folder's file was written through while the program ended
    bool Linked = false; // the new file beside the target is the working folder's file itself
    bool ModeSet = false; // its mode or owner was changed: a data flush alone would not keep that
};

// The name made beside a target: prefix, our process id, and the target's name, so that a later run
// knows whose file it was; "#index" instead when the name would be too long.
std::string BesideName(const char* prefix, const std::string& target, size_t index)
{
    const std::string folder = FolderOf(target);
    const std::string name = target.substr(folder.size());
    std::string made = prefix + std::to_string(::getpid()) + "-" + name;
    if (made.size() > NAME_MAX)
        made = prefix + std::to_string(::getpid()) + "-#" + std::to_string(index);
    return folder + made;
}

// Copies in to out; 0, else the error that stopped it (a short write is a full disk).
int CopyData(int in, int out)
{
    for (;;) {
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, size_t(1) << 30, 0);
        if (n == 0)
            return 0;
        if (n > 0 || errno == EINTR)
            continue;
        if (errno == ENOSPC || errno == EDQUOT || errno == EFBIG || errno == EIO)
            return errno;
        // Not supported between these files: plain reads and writes.
        char block[1 << 16];
        for (;;) {
            const ssize_t r = ::read(in, block, sizeof block);
            if (r == 0)
                return 0;
            if (r < 0 && errno == EINTR)
                continue;
            if (r < 0)
                return errno;
            for (ssize_t done = 0; done < r;) {
                const ssize_t w = ::write(out, block + done, static_cast<size_t>(r - done));
                if (w < 0 && errno == EINTR)
                    continue;
                if (w <= 0)
                    return w < 0 ? errno : ENOSPC;
                done += w;
            }
        }
    }
}

// A hard link to from at to; a file a dead run of the same process id left there is replaced.
bool LinkReplacing(const std::string& from, const std::string& to)
{
    if (::link(from.c_str(), to.c_str()) == 0)
        return true;
    return errno == EEXIST && ::unlink(to.c_str()) == 0 && ::link(from.c_str(), to.c_str()) == 0;
}

// The mode of the file put in place of target: a replaced file (old) keeps its mode; a new one gets
// what a file created now gets under the umask.
mode_t PlacedMode(const std::string& target, const std::string& program, const struct stat* old)
{
    return old ? (old->st_mode & 07777) : ((target == program ? 0777 : 0666) & ~gUmask);
}

// Puts the new file beside its target with the old file's mode and, where allowed, its owner. On
// the same file system the working folder's file (written through when it arrived) is linked
// there; elsewhere it is copied and its write-back started. The data is made durable in one pass
// over all files afterwards (FlushBeside).
// error: why it failed.
bool PutBeside(Item& item, size_t index, mode_t mode, const struct stat* old, int& error)
{
    item.New = BesideName(kNewPrefix, item.Target, index);
    struct stat source { };
    const bool linked = ::lstat(item.Source.c_str(), &source) == 0 && S_ISREG(source.st_mode)
        && LinkReplacing(item.Source, item.New);
    item.Linked = linked;
    bool ok = true;
    int out = -1;
    error = 0;
    if (linked) {
        out = ::open(item.New.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        error = out < 0 ? errno : 0;
    } else {
        const int in = ::open(item.Source.c_str(), O_RDONLY | O_CLOEXEC);
        if (in < 0) {
            error = errno;
            item.New.clear();
            return false;
        }
        ::unlink(item.New.c_str());
        out = ::open(item.New.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        error = out < 0 ? errno : CopyData(in, out);
        ok = error == 0;
        if (ok)
            ::sync_file_range(out, 0, 0, SYNC_FILE_RANGE_WRITE);
        ::close(in);
    }
    if (out < 0) {
        if (!linked)
            item.New.clear();
        return false;
    }
    // Only what differs is set: each change is one more entry in the file system's journal.
    struct stat now { };
    ok = ok && ::fstat(out, &now) == 0;
    if (!ok && error == 0)
        error = errno;
    if (ok && old && (now.st_uid != old->st_uid || now.st_gid != old->st_gid)) {
        item.ModeSet = true;
        if (::fchown(out, old->st_uid, old->st_gid) != 0)
            Log("Cannot keep the owner of " + item.Target + ": " + ErrorText());
    }
    if (ok && (now.st_mode & 07777) != mode) {
        item.ModeSet = true;
        ok = ::fchmod(out, mode) == 0;
        error = ok ? 0 : errno;
    }
    if (::close(out) != 0 && ok) {
        ok = false;
        error = errno;
    }
    return ok;
}

// Runs work(0) .. work(count - 1) on up to most threads, each taking the next index when it is done
// with one. The file system's waits (the disk's cache flushes, freeing an old file's blocks) then
// overlap instead of queueing one file after another.
void SideBySide(size_t count, const std::function<void(size_t)>& work, size_t most = 8)
{
    const size_t workers = std::min(std::max<size_t>(most, 1), count);
    std::atomic<size_t> next { 0 };
    auto run = [&] {
        for (size_t i; (i = next.fetch_add(1)) < count;)
            work(i);
    };
    std::vector<std::thread> threads;
    for (size_t w = 1; w < workers; ++w)
        threads.emplace_back(run);
    if (workers > 0)
        run();
    for (std::thread& t : threads)
        t.join();
}

// Waits until the data (and a changed mode) of every new file is on the disk. A file linked from the working
// folder that was written through while the program ended, and not changed since, is there already.
bool FlushBeside(const std::vector<Item>& items)
{
    std::vector<int> errors(items.size(), 0);
    // Only the files that need it: a thread started for nothing costs more than a restart of small
    // files takes on a busy machine.
    std::vector<size_t> due;
    for (size_t i = 0; i < items.size(); ++i)
        if (!items[i].InPlace && !(items[i].Linked && items[i].SourceOnDisk && !items[i].ModeSet))
            due.push_back(i);
    SideBySide(due.size(), [&](size_t k) {
        const size_t i = due[k];
        const int fd = ::open(items[i].New.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        // A program that lost its execute bit in a power cut would not start.
        if (fd < 0 || (items[i].ModeSet ? ::fsync(fd) : ::fdatasync(fd)) != 0)
            errors[i] = errno;
        if (fd >= 0)
            ::close(fd);
    });
    for (size_t i = 0; i < items.size(); ++i)
        if (errors[i] != 0) {
            Fail("Cannot write " + items[i].New + " through: " + std::strerror(errors[i]));
            return false;
        }
    return true;
}

void SyncFolder(const std::string& folder)
{
    plat::SyncSwapFolder(folder);
}

// Puts every old file back as it was; the new copies go.
void RollBack(std::vector<Item>& items)
{
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (it->Swapped) {
            if (!it->Backup.empty() ? ::rename(it->Backup.c_str(), it->Target.c_str()) != 0
                                    : ::unlink(it->Target.c_str()) != 0)
                Log("Cannot put back " + it->Target + ": " + ErrorText());
            it->Backup.clear();
        }
        if (!it->New.empty())
            ::unlink(it->New.c_str());
        if (!it->Backup.empty())
            ::unlink(it->Backup.c_str());
    }
}

// The journal a swap of items would write as the folder is now; empty when it would write none, or
// could not go ahead.
std::vector<plat::TSwapEntry> PlannedJournal(const std::vector<Item>& items, const std::string& folder)
{
    std::vector<plat::TSwapEntry> journal;
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        struct stat old { };
        struct stat source { };
        const bool exists = ::lstat(item.Target.c_str(), &old) == 0;
        if (exists && ::stat(item.Source.c_str(), &source) == 0 && source.st_dev == old.st_dev
            && source.st_ino == old.st_ino)
            continue;
        if (exists && S_ISDIR(old.st_mode))
            return {};
        journal.push_back(
            { BesideName(kNewPrefix, item.Target, i).substr(folder.size()), item.Target.substr(folder.size()),
                exists ? BesideName(kOldPrefix, item.Target, i).substr(folder.size()) : std::string() });
    }
    return journal;
}

// Copies, then swaps every component; false (everything as before) on any failure. A journal drafted
// ahead (see DraftSwapJournal) is taken when it is the one the swap needs.
bool Place(std::vector<Item>& items, const std::string& program, const std::string& folder,
    const std::vector<plat::TSwapEntry>& drafted)
{
    for (size_t i = 0; i < items.size(); ++i) {
        Item& item = items[i];
        struct stat old { };
        const bool exists = ::lstat(item.Target.c_str(), &old) == 0;
        struct stat source { };
        if (exists && ::stat(item.Source.c_str(), &source) == 0 && source.st_dev == old.st_dev
            && source.st_ino == old.st_ino) {
            item.InPlace = true;
            continue;
        }
        const struct stat* replaced = exists && S_ISREG(old.st_mode) ? &old : nullptr;
        int error = 0;
        if (!PutBeside(item, i, PlacedMode(item.Target, program, replaced), replaced, error)) {
            Fail("Cannot copy " + item.Source + " beside " + item.Target + ": "
                + std::strerror(error ? error : EIO));
            return false;
        }
    }
    if (!FlushBeside(items))
        return false;
    // Every old file gets its backup before the journal is written, so that from the first rename on
    // the swap can go either way.
    std::vector<plat::TSwapEntry> journal;
    for (size_t i = 0; i < items.size(); ++i) {
        Item& item = items[i];
        if (item.InPlace)
            continue;
        struct stat old { };
        const bool exists = ::lstat(item.Target.c_str(), &old) == 0;
        if (exists && S_ISDIR(old.st_mode)) {
            Fail("Cannot replace " + item.Target + ": it is a folder");
            return false;
        }
        if (exists) {
            item.Backup = BesideName(kOldPrefix, item.Target, i);
            if (!LinkReplacing(item.Target, item.Backup)) {
                Fail("Cannot keep the old " + item.Target + ": " + ErrorText());
                item.Backup.clear();
                return false;
            }
        }
        journal.push_back({ item.New.substr(folder.size()), item.Target.substr(folder.size()),
            item.Backup.empty() ? std::string() : item.Backup.substr(folder.size()) });
    }
    if (journal.empty() && !drafted.empty())
        plat::DropSwapJournalDraft(folder);
    // The draft made ahead is gone when another restarter's turn in the folder came first.
    const bool ahead = !journal.empty() && journal == drafted;
    if (!journal.empty() && !(ahead && plat::CommitSwapJournal(folder))
        && !plat::WriteSwapJournal(folder, journal)) {
        Fail("Cannot write the swap journal in " + folder + ": " + ErrorText());
        return false;
    }
    for (Item& item : items) {
        if (item.InPlace)
            continue;
        if (::rename(item.New.c_str(), item.Target.c_str()) != 0) {
            Fail("Cannot move the new " + item.Target + " in place: " + ErrorText());
            return false;
        }
        item.New.clear();
        item.Swapped = true;
        Log("Replaced " + item.Target);
    }
    return true;
}

// The entry of folder called name, else one whose name differs only in case; empty when none.
std::string NameIgnoringCase(const std::string& folder, const std::string& name)
{
    struct stat st { };
    if (::lstat((folder + name).c_str(), &st) == 0)
        return name;
    std::string found;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir))
            if (found.empty() && ::strcasecmp(entry->d_name, name.c_str()) == 0)
                found = entry->d_name;
        ::closedir(dir);
    }
    return found;
}

// A list of a few files of some gigabytes is a few hundred kilobytes.
constexpr size_t kListMaxBytes = size_t(16) << 20;

// The hand-over list "NUPDATE.LST" beside the hand-over file (see HandOverList.h): its text, empty
// when there is none; read up to one byte past the largest list.
std::string FileListText(const std::string& path)
{
    std::string text;
    if (const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
        char block[65536];
        ssize_t n;
        while (text.size() <= kListMaxBytes
            && ((n = ::read(fd, block, sizeof block)) > 0 || (n < 0 && errno == EINTR)))
            text.append(block, n > 0 ? size_t(n) : 0);
        ::close(fd);
    }
    return text;
}

// The files of the list's text; a text that is not a list comes back as its reason in refusal (and
// no files).
std::vector<plat::TListedFile> FileList(
    const std::string& path, const std::string& text, std::string& refusal)
{
    std::vector<plat::TListedFile> list;
    std::string why;
    if (text.size() > kListMaxBytes)
        refusal = "Refused the update's list " + path + ": larger than " + std::to_string(kListMaxBytes)
            + " bytes";
    else if (!plat::ParseHandOverList(text, list, why))
        refusal = "Refused the update's list " + path + ": " + why;
    return list;
}

// Why there is no list to place files by at path, as read into text and files; empty when there is
// one. A restart always comes with a list: without one nothing may be placed, and the program started
// again must hear why.
std::string ListAbsence(
    const std::string& path, const std::string& text, const std::vector<plat::TListedFile>& files)
{
    struct stat st { };
    if (::stat(path.c_str(), &st) != 0)
        return errno == ENOENT ? "there is none" : "it cannot be read: " + ErrorText();
    if (S_ISDIR(st.st_mode))
        return "it is a folder";
    if (!S_ISREG(st.st_mode))
        return "it is not a file";
    if (!files.empty())
        return "";
    if (text.empty() && st.st_size > 0)
        return "it cannot be read";
    return text.find_first_not_of(" \t\r\n") == std::string::npos ? "it is empty" : "it names no file";
}

// The names of the components on the command line: blanks, commas or semicolons between them, any
// folder part dropped.
std::vector<std::string> ComponentNames(int argc, char** argv, int first)
{
    std::vector<std::string> names;
    for (int a = first; a < argc; ++a) {
        std::string list = argv[a];
        size_t i = 0;
        while (i <= list.size()) {
            const size_t j = std::min(list.find_first_of(",;\t", i), list.size());
            std::string name = list.substr(i, j - i);
            const size_t sep = name.find_last_of("/\\");
            if (sep != std::string::npos)
                name = name.substr(sep + 1);
            i = j + 1;
            if (!name.empty() && name != "." && name != ".." && name.find('\n') == std::string::npos)
                names.push_back(name);
        }
    }
    return names;
}

// The checks of the new files against the list, run while the restarter waits for the program to
// end. A file with piece digests is checked piece by piece on every core, the largest files' pieces
// first, so that the check ends about when the last core is done; one without is read through by one
// thread. A file that changed after its check (another identity, size or change time) is checked
// again when asked for. Meanwhile another thread writes the files through to the disk, so that the
// swap has no flush of their data left to wait for. A file that will be linked in place is given its
// place's mode first (before its check begins, so that the change is not taken for another writer's)
// and that flush takes its mode too: the swap then has no change of mode left to write through.
class Checks {
public:
    struct Source {
        std::string Path;
        mode_t Mode = 0; // the mode it gets in place
        bool Linked = false; // it will be linked in place: on the program's file system, not the file there
    };
    void Start(const std::vector<Source>& sources, const std::vector<plat::TListedFile>& list)
    {
        for (const Source& source : sources) {
            const std::string& path = source.Path;
            const std::string name = path.substr(path.rfind('/') + 1);
            const auto listed = std::find_if(list.begin(), list.end(),
                [&](const plat::TListedFile& l) { return ::strcasecmp(l.Name.c_str(), name.c_str()) == 0; });
            if (listed == list.end())
                continue;
            File file;
            file.Path = path;
            file.Listed = &*listed;
            file.Fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            file.Ok = file.Fd >= 0 && ::fstat(file.Fd, &file.Before) == 0;
            struct stat named { };
            if (file.Ok && source.Linked && (file.Before.st_mode & 07777) != source.Mode
                && ::lstat(path.c_str(), &named) == 0 && S_ISREG(named.st_mode)
                && named.st_dev == file.Before.st_dev && named.st_ino == file.Before.st_ino
                && ::fchmod(file.Fd, source.Mode) == 0) {
                file.ModeSet = true;
                file.Ok = ::fstat(file.Fd, &file.Before) == 0;
            }
            FFiles.push_back(file);
        }
        std::vector<Task> tasks;
        for (size_t f = 0; f < FFiles.size(); ++f) {
            File& file = FFiles[f];
            file.Ok = file.Ok && file.Before.st_size == file.Listed->Size;
            file.Passed.assign(file.Listed->ChunkBytes == 0 ? 1 : file.Listed->Chunks.size(), 0);
            if (!file.Ok)
                continue;
            if (file.Listed->ChunkBytes == 0)
                tasks.push_back({ f, -1, file.Listed->Size });
            for (size_t k = 0; k < file.Listed->Chunks.size(); ++k)
                tasks.push_back({ f, static_cast<int64_t>(k), file.Listed->Size });
        }
        std::stable_sort(
            tasks.begin(), tasks.end(), [](const Task& a, const Task& b) { return a.Order > b.Order; });
        // The library picks its SHA-256 code once, before the threads start.
        plat::Sha256Hex("");
        // No more threads than there are some milliseconds of reading for each: small files are
        // checked by one, without threads started and waited for in vain.
        int64_t bytes = 0;
        for (const Task& task : tasks)
            bytes += task.Chunk < 0 ? FFiles[task.File].Listed->Size : FFiles[task.File].Listed->ChunkBytes;
        const size_t cores = std::min<size_t>(
            std::max(2u, std::thread::hardware_concurrency()), size_t(bytes / kBytesPerChecker) + 1);
        FThread = std::thread([this, tasks = std::move(tasks), cores] {
            SideBySide(
                tasks.size(), [&](size_t i) { Run(FFiles[tasks[i].File], tasks[i].Chunk); }, cores);
        });
        // Waiting for the disk takes no core from the checks.
        FFlush = std::thread([this] {
            for (File& file : FFiles)
                file.OnDisk = file.Ok && (file.ModeSet ? ::fsync(file.Fd) : ::fdatasync(file.Fd)) == 0;
        });
    }
    ~Checks()
    {
        Finish();
        for (const File& file : FFiles)
            if (file.Fd >= 0)
                ::close(file.Fd);
    }
    // Whether the file at path is the one listed; why not in the log. onDisk: whether its data was
    // written through after its check began, and it has not changed since.
    bool Passed(const std::string& path, const plat::TListedFile& listed, bool& onDisk)
    {
        Finish();
        onDisk = false;
        struct stat now { };
        const bool exists = ::stat(path.c_str(), &now) == 0;
        for (File& file : FFiles)
            if (file.Path == path && file.Listed == &listed && exists && Same(now, file.Before)) {
                onDisk = file.OnDisk;
                return Verdict(file);
            }
        // Not checked yet, or changed since: checked now, on this thread.
        File again;
        again.Path = path;
        again.Listed = &listed;
        again.Fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        again.Ok
            = again.Fd >= 0 && ::fstat(again.Fd, &again.Before) == 0 && again.Before.st_size == listed.Size;
        again.Passed.assign(listed.ChunkBytes == 0 ? 1 : listed.Chunks.size(), 0);
        if (again.Ok && listed.ChunkBytes == 0)
            Run(again, -1);
        for (size_t k = 0; again.Ok && k < listed.Chunks.size(); ++k)
            Run(again, static_cast<int64_t>(k));
        const bool ok = Verdict(again);
        if (again.Fd >= 0)
            ::close(again.Fd);
        return ok;
    }

private:
    struct File {
        std::string Path;
        const plat::TListedFile* Listed = nullptr;
        int Fd = -1;
        struct stat Before { };
        bool Ok = false; // opened, and of the listed size
        bool OnDisk = false; // written through after Before was taken, with its mode if ModeSet
        bool ModeSet = false; // given its place's mode here
        std::vector<char> Passed; // each piece, or the whole file as one
    };
    struct Task {
        size_t File;
        int64_t Chunk; // -1: the whole file
        int64_t Order; // the file's size
    };

    static bool Same(const struct stat& a, const struct stat& b)
    {
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size
            && a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec
            && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
    }
    static void Run(File& file, int64_t chunk)
    {
        const plat::TListedFile& listed = *file.Listed;
        std::string sha;
        if (chunk < 0) {
            file.Passed[0] = plat::RangeSha256(file.Fd, 0, listed.Size, sha) && sha == listed.Sha256;
            return;
        }
        const int64_t from = chunk * listed.ChunkBytes;
        const int64_t length = std::min(listed.ChunkBytes, listed.Size - from);
        file.Passed[size_t(chunk)]
            = plat::RangeSha256(file.Fd, from, length, sha) && sha == listed.Chunks[size_t(chunk)];
    }
    static bool Verdict(const File& file)
    {
        if (file.Fd < 0) {
            Log(file.Path + " cannot be read");
            return false;
        }
        if (file.Before.st_size != file.Listed->Size) {
            Log(file.Path + " has " + std::to_string(file.Before.st_size) + " bytes where the list says "
                + std::to_string(file.Listed->Size));
            return false;
        }
        for (size_t k = 0; k < file.Passed.size(); ++k)
            if (!file.Passed[k]) {
                Log(file.Path
                    + (file.Listed->ChunkBytes == 0 ? std::string(" differs from its checksum on the list")
                                                    : " differs from the list in piece "
                                + std::to_string(k + 1) + " of " + std::to_string(file.Passed.size())));
                return false;
            }
        return true;
    }
    void Finish()
    {
        if (FThread.joinable())
            FThread.join();
        if (FFlush.joinable())
            FFlush.join();
    }

    std::vector<File> FFiles;
    std::thread FThread;
    std::thread FFlush;
};

bool Before(const timespec& a, const timespec& b)
{
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// When the files of this update arrived in the working folder: after the program that hands over
// started, before it wrote its list. A component there that changed in that span came with this
// update; an older one is an earlier run's, a later one was put there since.
struct Arrival {
    std::string List;
    timespec From {}; // the program's start; 0 when unknown
    timespec Until {}; // the list's last change; 0 when there is none
    bool Brought(const struct stat& st) const
    {
        return Until.tv_sec != 0 && !Before(st.st_ctim, From) && Before(st.st_ctim, Until);
    }
};

// When the process started, on the wall clock; 0 when it is unknown (gone).
timespec ProcessStart(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const size_t close = line.rfind(')');
    if (close == std::string::npos)
        return {};
    // After the name: the state is field 3, the start (in clock ticks after boot) field 22.
    std::istringstream fields(line.substr(close + 1));
    std::string field;
    unsigned long long ticks = 0;
    for (int n = 3; n <= 22 && fields >> field; ++n)
        if (n == 22)
            ticks = std::strtoull(field.c_str(), nullptr, 10);
    std::ifstream system("/proc/stat");
    long long boot = 0;
    while (std::getline(system, line))
        if (line.rfind("btime ", 0) == 0)
            boot = std::atoll(line.c_str() + 6);
    const long hz = ::sysconf(_SC_CLK_TCK);
    if (ticks == 0 || boot == 0 || hz <= 0)
        return {};
    return { static_cast<time_t>(boot + static_cast<long long>(ticks / hz)),
        static_cast<long>((ticks % hz) * (1000000000 / hz)) };
}

timespec ChangedAt(const std::string& path)
{
    struct stat st { };
    return ::stat(path.c_str(), &st) == 0 ? st.st_mtim : timespec {};
}

// The components named on the command line whose new file waits in the working folder and is on the
// update's list with its size and checksum. A name not on the list is left alone, unless it came with
// this update (arrival): a list that leaves it out stops the whole update, as a listed file that is
// not the one checked does (refused). Without checks: the components the swap would take if every
// file passed, and nothing logged.
std::vector<Item> Components(const std::vector<std::string>& names, const std::string& work,
    const std::string& folder, const std::vector<plat::TListedFile>& listed, Checks* checks, bool& refused,
    const Arrival* arrival = nullptr)
{
    std::vector<Item> items;
    refused = false;
    for (std::string name : names) {
        // Names compare without regard to case, as the update matched them.
        const std::string source = NameIgnoringCase(work, name);
        struct stat st { };
        if (source.empty() || ::stat((work + source).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
            if (checks)
                Log("No new " + name + " in " + work);
            continue;
        }
        const auto entry = std::find_if(listed.begin(), listed.end(),
            [&](const plat::TListedFile& l) { return ::strcasecmp(l.Name.c_str(), source.c_str()) == 0; });
        if (entry == listed.end()) {
            if (checks && arrival && arrival->Brought(st)) {
                Fail("Refused the update's list " + arrival->List + ": it leaves out " + work + source
                    + ", which came with this update; nothing was replaced");
                refused = true;
                return {};
            }
            if (checks)
                Log("Left " + work + source + " alone: it is not a file of this update");
            continue;
        }
        bool onDisk = false;
        if (checks && !checks->Passed(work + source, *entry, onDisk)) {
            Fail("Refused " + work + source + ": it is not the file the update checked");
            refused = true;
            return {};
        }
        const std::string existing = NameIgnoringCase(folder, source);
        name = existing.empty() ? source : existing;
        if (std::any_of(
                items.begin(), items.end(), [&](const Item& it) { return it.Target == folder + name; }))
            continue;
        Item item;
        item.Source = work + source;
        item.Target = folder + name;
        item.SourceOnDisk = onDisk;
        items.push_back(item);
    }
    return items;
}

// The working folder's files of the components, each with the mode it gets in place, as the swap
// would find them now.
std::vector<Checks::Source> CheckedSources(const std::vector<std::string>& names, const std::string& work,
    const std::string& folder, const std::string& program)
{
    std::vector<Checks::Source> sources;
    struct stat place { };
    const bool placeKnown = ::stat(folder.c_str(), &place) == 0;
    for (const std::string& name : names) {
        const std::string source = NameIgnoringCase(work, name);
        if (source.empty())
            continue;
        Checks::Source checked;
        checked.Path = work + source;
        const std::string existing = NameIgnoringCase(folder, source);
        const std::string target = folder + (existing.empty() ? source : existing);
        struct stat from { };
        struct stat old { };
        const bool exists = ::lstat(target.c_str(), &old) == 0;
        const struct stat* replaced = exists && S_ISREG(old.st_mode) ? &old : nullptr;
        checked.Mode = PlacedMode(target, program, replaced);
        checked.Linked = placeKnown && ::lstat(checked.Path.c_str(), &from) == 0 && S_ISREG(from.st_mode)
            && from.st_dev == place.st_dev
            && !(exists && from.st_ino == old.st_ino && from.st_dev == old.st_dev)
            && !(exists && S_ISDIR(old.st_mode));
        sources.push_back(checked);
    }
    return sources;
}

// Removes the old files' backups and the working folder's names of the placed files. Freeing the
// old files' blocks (and dropping their cached pages) takes a while: the program has started
// already, and this runs only on a core the program, or anything else, leaves idle. A backup a kill
// leaves here goes at the next start.
void RemoveOldFiles(const std::vector<Item>& items)
{
    const sched_param idle {};
    ::sched_setscheduler(0, SCHED_IDLE, &idle);
    SideBySide(items.size(), [&](size_t i) {
        if (!items[i].Backup.empty())
            ::unlink(items[i].Backup.c_str());
        ::unlink(items[i].Source.c_str());
    });
}

// Waits for the program and every other process that runs the same program file to end, and takes
// the folder's lock with none of them left: 0 then; else the process still running at the deadline
// (nothing may be touched).
pid_t WaitAndLock(
    pid_t pid, const FileId* program, const std::string& folder, std::unique_ptr<plat::TSwapLock>& lock)
{
    const auto deadline = std::chrono::steady_clock::now() + kWaitForExit;
    if (!WaitForExit(pid, deadline))
        return pid;
    // Mostly no other copy runs: the folder is locked at once and the processes looked over once.
    for (bool first = true;; first = false) {
        if (program && !first) {
            if (const pid_t other = WaitForCopies(*program, pid, deadline)) {
                Log("Process " + std::to_string(other) + " runs the program too and did not end");
                return other;
            }
        }
        // Another restarter may be swapping in the folder: its turn first.
        const double left
            = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
        lock = std::make_unique<plat::TSwapLock>(folder, std::max(left, 1.0));
        if (!lock->Held())
            Log("Cannot lock " + folder + ": " + ErrorText());
        // A copy started meanwhile is waited for too; one that runs a file a restarter has just put
        // in place runs the new program, which needs nothing from us.
        if (!program || ProcessesRunning(*program, pid).empty())
            return 0;
        lock.reset();
    }
}

// Finishes what a killed run left in folder: its journal, then what it left beside the files; false
// (nothing may be touched) when another restarter is still swapping there.
bool FinishEarlierSwap(const std::string& folder, bool lockHeld)
{
    std::string note;
    plat::TSwapReplay replay = plat::ReplaySwapJournal(folder, "", note, lockHeld);
    // Without the lock (a file system that has none) a journal's owner that still runs is waited for.
    const auto busyUntil = std::chrono::steady_clock::now() + kWaitForExit;
    while (replay == plat::TSwapReplay::Busy && std::chrono::steady_clock::now() < busyUntil) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        replay = plat::ReplaySwapJournal(folder, "", note, false);
    }
    if (replay == plat::TSwapReplay::Busy) {
        Log("Another restarter is swapping files in " + folder + "; nothing was replaced");
        return false;
    }
    if (replay != plat::TSwapReplay::None)
        Log(note);
    note.clear();
    plat::ClearSwapLeftovers(folder, note);
    if (!note.empty())
        Log(note);
    return true;
}

// While the program ends and the files are checked, the journal the swap will need is drafted
// and written through: once they pass, only its name is left to make durable. Nothing is drafted
// for a list that was refused.
std::vector<plat::TSwapEntry> DraftedJournal(const std::vector<std::string>& names, const std::string& work,
    const std::string& folder, const std::vector<plat::TListedFile>& early)
{
    bool unchecked = false;
    std::vector<plat::TSwapEntry> drafted
        = PlannedJournal(Components(names, work, folder, early, nullptr, unchecked), folder);
    if (!drafted.empty() && !plat::DraftSwapJournal(folder, drafted))
        drafted.clear();
    return drafted;
}

// Whether a component's new file is still in the work folder.
bool NewFilesWait(const std::vector<std::string>& names, const std::string& work)
{
    return std::any_of(names.begin(), names.end(), [&](const std::string& name) {
        const std::string source = NameIgnoringCase(work, name);
        struct stat st { };
        return !source.empty() && ::stat((work + source).c_str(), &st) == 0 && S_ISREG(st.st_mode);
    });
}

// The old files back in place and the program started again; the lock goes first, since the
// program started next may start a restarter of its own.
int RollBackAndRestart(std::vector<Item>& items, const std::string& folder, const std::string& program,
    const std::string& parameters, std::unique_ptr<plat::TSwapLock>& lock)
{
    plat::DropSwapJournalDraft(folder);
    plat::MarkSwapJournalBack(folder);
    RollBack(items);
    SyncFolder(folder);
    plat::RemoveSwapJournal(folder);
    Log("Update rolled back; the old files are in place");
    RecordRollBack();
    lock.reset();
    if (!program.empty())
        StartProgram(program, parameters);
    return 1;
}

// Why the file cannot be the program this machine starts; empty when it can. The kernel runs two
// kinds: an ELF file of its own class, byte order and architecture, and a script whose first line
// names its interpreter. A script is taken only when that interpreter is a runnable file here, so
// that what is put in place of the program always starts; an error page, a cut file or a program
// built for another machine would leave nothing to start.
std::string NotRunnableHere(const std::string& path)
{
    const auto head = [](const std::string& file, char* into, size_t size) {
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        const ssize_t n = fd < 0 ? -1 : ::read(fd, into, size);
        if (fd >= 0)
            ::close(fd);
        return n;
    };
    char file[256] = {};
    const ssize_t n = head(path, file, sizeof file);
    if (n >= 2 && file[0] == '#' && file[1] == '!') {
        const char* const end = static_cast<const char*>(std::memchr(file, '\n', size_t(n)));
        if (!end)
            return "its first line names no interpreter";
        const std::string line(file + 2, static_cast<size_t>(end - file - 2));
        const size_t from = line.find_first_not_of(" \t");
        const std::string interpreter = from == std::string::npos
            ? std::string()
            : line.substr(from, line.find_first_of(" \t\r", from) - from);
        struct stat st { };
        if (interpreter.empty() || interpreter[0] != '/' || ::stat(interpreter.c_str(), &st) != 0
            || !S_ISREG(st.st_mode) || ::access(interpreter.c_str(), X_OK) != 0)
            return "its interpreter " + (interpreter.empty() ? std::string("(none)") : interpreter)
                + " is no program here";
        return std::string();
    }
    char own[sizeof(Elf64_Ehdr)] = {};
    const ssize_t ownSize = head("/proc/self/exe", own, sizeof own);
    const size_t header = own[EI_CLASS] == ELFCLASS64 ? sizeof(Elf64_Ehdr) : sizeof(Elf32_Ehdr);
    if (n < ssize_t(header) || ownSize < ssize_t(header) || std::memcmp(file, ELFMAG, SELFMAG) != 0)
        return "it is neither a program nor a script";
    // e_type and e_machine lie at the same offsets in both classes, in the file's byte order.
    uint16_t type = 0;
    std::memcpy(&type, file + offsetof(Elf64_Ehdr, e_type), sizeof type);
    if (file[EI_CLASS] != own[EI_CLASS] || file[EI_DATA] != own[EI_DATA]
        || std::memcmp(file + offsetof(Elf64_Ehdr, e_machine), own + offsetof(Elf64_Ehdr, e_machine), 2) != 0)
        return "it is a program for another kind of machine";
    if (type != ET_EXEC && type != ET_DYN)
        return "it is no program but a part of one";
    return std::string();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 6) {
        std::fprintf(
            stderr, "usage: nusetup <pid> <L|X> <program|null> <parameters> <folder> <component>...\n");
        return 2;
    }
    const pid_t pid = static_cast<pid_t>(std::strtol(argv[1], nullptr, 10));
    const bool logging = std::strcmp(argv[2], "L") == 0;
    const std::string program = std::strcmp(argv[3], "null") == 0 ? "" : argv[3];
    const std::string parameters = argv[4];
    const std::string work = WithSlash(argv[5]);
    const std::string folder = WithSlash(program.empty() ? HandOverValue("INSTALLDIR") : FolderOf(program));
    if (logging)
        gLogPath = LogPath(HandOverValue("LOGFILENAME"), folder);
    Log("Restarter for process " + std::string(argv[1]) + ", program " + argv[3]);
    if (folder.empty() || pid <= 0) {
        Log("No program folder or process");
        return 2;
    }
    gUmask = ::umask(0);
    ::umask(gUmask);
    // The checksums are taken while the program ends.
    const std::vector<std::string> names = ComponentNames(argc, argv, 6);
    const std::vector<Checks::Source> sources = CheckedSources(names, work, folder, program);
    // The list is read now for the checks, and taken (read and removed, so that it never speaks for
    // a later run) once the folder is ours: a second copy's restarter may have taken it meanwhile.
    const std::string listPath = WithSlash(DocumentsFolder()) + "NUPDATE.LST";
    const std::string earlyText = FileListText(listPath);
    Arrival arrival { listPath, ProcessStart(pid), ChangedAt(listPath) };
    std::string listRefusal;
    const std::vector<plat::TListedFile> early = FileList(listPath, earlyText, listRefusal);
    const std::string earlyAbsence = listRefusal.empty() ? ListAbsence(listPath, earlyText, early) : "";
    Checks checks;
    checks.Start(sources, early);
    const std::vector<plat::TSwapEntry> drafted = listRefusal.empty() && earlyAbsence.empty()
        ? DraftedJournal(names, work, folder, early)
        : std::vector<plat::TSwapEntry>();
    FileId programFile;
    const bool knownProgram = !program.empty() && ProgramFileOf(pid, program, programFile);
    std::unique_ptr<plat::TSwapLock> lock;
    if (const pid_t running = WaitAndLock(pid, knownProgram ? &programFile : nullptr, folder, lock)) {
        plat::DropSwapJournalDraft(folder);
        if (running == pid) {
            Log("Process " + std::to_string(pid) + " did not end; nothing was replaced");
            return 3;
        }
        // The program that ended comes back, as it was.
        Fail("Another copy of " + program + " (process " + std::to_string(running)
            + ") kept running; nothing was replaced");
        RecordRollBack();
        StartProgram(program, parameters);
        return 3;
    }
    if (!FinishEarlierSwap(folder, lock->Held())) {
        plat::DropSwapJournalDraft(folder);
        return 3;
    }
    const std::string listText = FileListText(listPath);
    std::vector<plat::TListedFile> taken;
    std::string absence = earlyAbsence;
    if (listText != earlyText) {
        arrival.Until = ChangedAt(listPath);
        listRefusal.clear();
        taken = FileList(listPath, listText, listRefusal);
        absence = listRefusal.empty() ? ListAbsence(listPath, listText, taken) : "";
    }
    ::unlink(listPath.c_str());
    const std::vector<plat::TListedFile>& list = listText == earlyText ? early : taken;
    // A list that was there at the start and is gone now was taken by the restarter of another copy
    // of the program, which has placed its files; with no new file waiting (a run killed after its
    // swap took them) there is nothing to place.
    if (!absence.empty() && !(listText.empty() && earlyAbsence.empty()) && NewFilesWait(names, work))
        listRefusal = "Refused the update's list " + listPath + ": " + absence;
    bool refused = !listRefusal.empty();
    if (refused)
        Fail(listRefusal + "; nothing was replaced");
    std::vector<Item> items
        = refused ? std::vector<Item>() : Components(names, work, folder, list, &checks, refused, &arrival);
    const std::string programName = program.substr(program.rfind('/') + 1);
    for (const Item& item : items)
        if (!refused && !program.empty()
            && ::strcasecmp(item.Target.substr(folder.size()).c_str(), programName.c_str()) == 0)
            if (const std::string why = NotRunnableHere(item.Source); !why.empty()) {
                Fail("Refused " + item.Source + " as the program: " + why + "; nothing was replaced");
                refused = true;
            }
    if (refused || !Place(items, program, folder, drafted))
        return RollBackAndRestart(items, folder, program, parameters, lock);
    Log("Update placed: " + std::to_string(items.size()) + " file(s)");
    // The program starts at once, while the renames are made durable and the journal goes: its start
    // waits for the folder's lock (see NuFinishInterruptedSwap) after loading, and finds the swap
    // done; a kill meanwhile leaves the journal to it, which finds every file new.
    const bool started = program.empty() || StartProgram(program, parameters);
    SyncFolder(folder);
    // The journal's removal reaches the disk later: a journal that comes back after a power cut finds
    // every file new and only finishes it again.
    ::unlink((folder + plat::kSwapJournalName).c_str());
    // Committed: the program's next start has no cut swap to tell of. Until here the note lets it
    // tell, by the files, whether the update is in place.
    ::unlink((WithSlash(DocumentsFolder()) + plat::kPendingUpdateName).c_str());
    // The program may start a restarter of its own.
    lock.reset();
    RemoveOldFiles(items);
    return started ? 0 : 4;
}
