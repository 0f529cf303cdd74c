/*
 * Starts programs from argument vectors and either waits for them or lets them run on. Both ways
 * go through Spawn, which finds the file with FindProgram and redirects the standard streams, and
 * end in WaitExit, which reaps the child: in the calling thread for RunAndWaitProcess, in a thread
 * of its own for StartDetachedProcess. Beside these stand the splitting of command lines, the file
 * checks and an error number kept per thread.
 */
#include "platform/win/Process.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace plat {

namespace {

// posix_spawn's file actions, freed however the start ends.
class SpawnActions {
public:
    SpawnActions() { ::posix_spawn_file_actions_init(&FActions); }
    ~SpawnActions() { ::posix_spawn_file_actions_destroy(&FActions); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    posix_spawn_file_actions_t* Get() { return &FActions; }

private:
    posix_spawn_file_actions_t FActions;
};

// Starts the program; its pid, or -1 with the reason in error.
pid_t Spawn(const std::vector<std::string>& args, const std::string& outputFile, std::string& error)
{
    if (args.empty() || args[0].empty()) {
        error = "no program was named";
        return -1;
    }
    // Empty means that a bare name was not found on PATH; a name with '/' comes back unchecked, so
    // a wrong path shows only when the start is tried.
    const std::string file = FindProgram(args[0]);
    if (file.empty()) {
        error = args[0] + ": " + std::strerror(ENOENT);
        return -1;
    }
    SpawnActions actions;
    ::posix_spawn_file_actions_addopen(actions.Get(), 0, "/dev/null", O_RDONLY, 0);
    // An existing output file is appended to, not emptied; descriptor 2 duplicates 1, so both
    // streams share one file position.
    const char* out = outputFile.empty() ? "/dev/null" : outputFile.c_str();
    ::posix_spawn_file_actions_addopen(actions.Get(), 1, out, O_WRONLY | O_CREAT | O_APPEND, 0666);
    ::posix_spawn_file_actions_adddup2(actions.Get(), 1, 2);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, file.c_str(), actions.Get(), nullptr, argv.data(), environ);
    if (rc != 0) {
        error = args[0] + ": " + std::strerror(rc);
        return -1;
    }
    return pid;
}

// A death by signal is reported as shells do, as 128 plus its number: SIGTERM (15) gives 143. -1
// means that the wait failed.
int WaitExit(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

} // namespace

// Quotes keep blanks together and are dropped, and a doubled quote inside quotes stands for one:
// "a""b" gives a"b. An empty pair "" still makes an argument, because the quote sets inArg. A
// quote left open runs to the end of the text, and a backslash is an ordinary character.
std::vector<std::string> SplitCommandLine(const std::string& text)
{
    std::vector<std::string> args;
    std::string current;
    bool inArg = false;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            if (quoted && i + 1 < text.size() && text[i + 1] == '"') {
                current += '"';
                ++i;
            } else {
                quoted = !quoted;
            }
            inArg = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inArg)
                args.push_back(current);
            current.clear();
            inArg = false;
        } else {
            current += c;
            inArg = true;
        }
    }
    if (inArg)
        args.push_back(current);
    return args;
}

TProcessResult RunAndWaitProcess(const std::vector<std::string>& args, const std::string& outputFile)
{
    TProcessResult result;
    const pid_t pid = Spawn(args, outputFile, result.Error);
    if (pid < 0)
        return result;
    result.ExitCode = WaitExit(pid);
    // posix_spawn reports a program it could not run only through the child's exit code 127.
    result.Started = result.ExitCode != 127 || IsExecutableFile(FindProgram(args[0]));
    // A program that itself exits with 127 still counts as started as long as its file is
    // executable.
    if (!result.Started)
        result.Error = args[0] + ": cannot be run";
    return result;
}

bool StartDetachedProcess(const std::vector<std::string>& args, std::string& error)
{
    const pid_t pid = Spawn(args, std::string(), error);
    if (pid < 0)
        return false;
    // The thread only reaps the child, which would otherwise stay a zombie while this program
    // runs; its exit code is dropped.
    std::thread([pid] { WaitExit(pid); }).detach();
    return true;
}

namespace {
// One value per thread, so a call in another thread cannot overwrite the number before it is read.
thread_local uint32_t lastError = 0;
} // namespace

void SetLastError(uint32_t value)
{
    lastError = value;
}

uint32_t GetLastError()
{
    return lastError;
}

std::string FindProgram(const std::string& name)
{
    if (name.empty() || name.find('/') != std::string::npos)
        return name;
    const char* path = std::getenv("PATH");
    const std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    for (size_t start = 0;;) {
        // min turns npos into the text's length, so the last folder is handled like the others and
        // ends the loop below.
        const size_t colon = std::min(dirs.find(':', start), dirs.size());
        const std::string dir = colon > start ? dirs.substr(start, colon - start) : std::string(".");
        const std::string candidate = dir + "/" + name;
        if (IsExecutableFile(candidate))
            return candidate;
        if (colon == dirs.size())
            return std::string();
        start = colon + 1;
    }
}

bool IsExecutableFile(const std::string& path)
{
    struct stat st { };
    // Folders can carry the execute right too, hence the test for a regular file; stat follows
    // links, so a link to a program passes.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

bool MakeExecutable(const std::string& path)
{
    // Sets the whole mode and does not just add a bit: group and others lose the rights they had.
    return ::chmod(path.c_str(), 0700) == 0;
}

} // namespace plat
