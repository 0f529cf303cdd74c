#include "platform/restarter/SwapJournal.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

const char* const kHeader = "nusetup-journal 1";
// Once a swap has begun to go back it never turns forward again: the new files are being removed.
const char* const kBack = "back";

std::string WithSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

bool Exists(const std::string& path)
{
    struct stat st { };
    return ::lstat(path.c_str(), &st) == 0;
}

bool PlainName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\n") == std::string::npos;
}

bool WriteAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool ReadJournal(const std::string& path, pid_t& pid, std::vector<TSwapEntry>& entries, bool& back)
{
    std::ifstream in(path, std::ios::binary);
    std::string line;
    if (!std::getline(in, line) || line != kHeader || !std::getline(in, line) || line.rfind("pid ", 0) != 0)
        return false;
    pid = static_cast<pid_t>(std::strtol(line.c_str() + 4, nullptr, 10));
    back = false;
    while (std::getline(in, line)) {
        if (line == "end")
            return pid > 0;
        if (line == kBack) {
            back = true;
            continue;
        }
        const size_t a = line.find('/');
        const size_t b = a == std::string::npos ? a : line.find('/', a + 1);
        if (b == std::string::npos)
            return false;
        TSwapEntry entry { line.substr(0, a), line.substr(a + 1, b - a - 1), line.substr(b + 1) };
        if (!PlainName(entry.New) || !PlainName(entry.Target)
            || !(entry.Backup.empty() || PlainName(entry.Backup)))
            return false;
        entries.push_back(entry);
    }
    return false;
}

} // namespace

void SyncSwapFolder(const std::string& Folder)
{
    const int fd = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool SwapOwnerEnded(pid_t Pid)
{
    if (::kill(Pid, 0) != 0 && errno == ESRCH)
        return true;
    std::ifstream stat("/proc/" + std::to_string(Pid) + "/stat");
    std::string all;
    if (!std::getline(stat, all))
        return true;
    const size_t close = all.rfind(')');
    return close != std::string::npos && close + 2 < all.size()
        && (all[close + 2] == 'Z' || all[close + 2] == 'X');
}

namespace {

bool WriteJournal(const std::string& Folder, const std::vector<TSwapEntry>& Entries, bool Back)
{
    const std::string folder = WithSlash(Folder);
    std::string text = std::string(kHeader) + "\npid " + std::to_string(::getpid()) + "\n";
    if (Back)
        text += std::string(kBack) + "\n";
    for (const TSwapEntry& e : Entries) {
        if (!PlainName(e.New) || !PlainName(e.Target) || !(e.Backup.empty() || PlainName(e.Backup)))
            return false;
        text += e.New + "/" + e.Target + "/" + e.Backup + "\n";
    }
    text += "end\n";
    const std::string temp = folder + kSwapJournalName + "-" + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), (folder + kSwapJournalName).c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    SyncSwapFolder(folder);
    return true;
}

} // namespace

bool WriteSwapJournal(const std::string& Folder, const std::vector<TSwapEntry>& Entries)
{
    return WriteJournal(Folder, Entries, false);
}

bool MarkSwapJournalBack(const std::string& Folder)
{
    pid_t pid = 0;
    std::vector<TSwapEntry> entries;
    bool back = false;
    return ReadJournal(WithSlash(Folder) + kSwapJournalName, pid, entries, back) && pid == ::getpid()
        && (back || WriteJournal(Folder, entries, true));
}

void RemoveSwapJournal(const std::string& Folder)
{
    const std::string folder = WithSlash(Folder);
    if (::unlink((folder + kSwapJournalName).c_str()) == 0)
        SyncSwapFolder(folder);
}

TSwapReplay ReplaySwapJournal(const std::string& Folder, const std::string& RunningName, std::string& Note)
{
    const std::string folder = WithSlash(Folder);
    const std::string path = folder + kSwapJournalName;
    if (!Exists(path))
        return TSwapReplay::None;
    pid_t pid = 0;
    std::vector<TSwapEntry> entries;
    bool back = false;
    if (!ReadJournal(path, pid, entries, back)) {
        Note = "The swap journal " + path + " cannot be read";
        return TSwapReplay::Failed;
    }
    if (pid == ::getpid())
        return TSwapReplay::None;
    if (!SwapOwnerEnded(pid))
        return TSwapReplay::Busy;
    bool forward = !back;
    bool runningIsNew = false;
    for (const TSwapEntry& e : entries)
        if (!RunningName.empty() && e.Target == RunningName) {
            runningIsNew = !Exists(folder + e.New);
            forward = forward && runningIsNew;
        }
    bool done = true;
    if (forward) {
        for (const TSwapEntry& e : entries)
            if (Exists(folder + e.New)
                && ::rename((folder + e.New).c_str(), (folder + e.Target).c_str()) != 0)
                done = false;
        // A file that cannot be put in place sends every file back instead.
        forward = done;
    }
    if (!forward) {
        // Taken over under this process's id, so that a kill from here on goes back too.
        if (!back)
            WriteJournal(folder, entries, true);
        done = true;
        for (const TSwapEntry& e : entries) {
            if (!e.Backup.empty()) {
                if (Exists(folder + e.Backup)
                    && ::rename((folder + e.Backup).c_str(), (folder + e.Target).c_str()) != 0)
                    done = false;
            } else if (Exists(folder + e.New)) {
                ::unlink((folder + e.New).c_str());
            } else if (::unlink((folder + e.Target).c_str()) != 0 && errno != ENOENT) {
                done = false;
            }
            ::unlink((folder + e.New).c_str());
        }
    }
    SyncSwapFolder(folder);
    if (!done) {
        Note = "The interrupted swap in " + folder + " could not be finished";
        return TSwapReplay::Failed;
    }
    RemoveSwapJournal(folder);
    for (const TSwapEntry& e : entries)
        if (!e.Backup.empty())
            ::unlink((folder + e.Backup).c_str());
    Note = forward ? "Completed the interrupted swap in " + folder
                   : "Put the old files back after the interrupted swap in " + folder;
    if (forward)
        return TSwapReplay::Completed;
    return runningIsNew ? TSwapReplay::RolledBackRunning : TSwapReplay::RolledBack;
}

void ExecAgain(const std::string& Program)
{
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::vector<std::string> args;
    std::string arg;
    while (std::getline(in, arg, '\0'))
        args.push_back(arg);
    if (args.empty())
        args.push_back(Program);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(Program.c_str(), argv.data());
}

} // namespace plat
