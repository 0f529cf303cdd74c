/*
 * Sets up a temporary world for running the restarter as a real process and watches the processes
 * that come of it. The constructor makes the program, working and home folders and points HOME and
 * XDG_CONFIG_HOME into them, so it has to run before a child is started. Tests then put files in
 * place, and command builds the arguments and writes the hand-over list from what the working
 * folder holds at that moment. The arguments fit Spawn, whose pid goes to WaitExit to be reaped.
 */
#include "RestarterSupport.h"

#include "platform/restarter/HandOverList.h"
#include "platform/restarter/Sha256.h"

#include <chrono>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace restartertest {

pid_t Spawn(const std::vector<std::string>& args)
{
    // The pointers borrow the text of args, which outlives the call. The list ends with a null
    // pointer, and args needs at least the program's path, as argv[0] is what gets started.
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    return pid;
}

int WaitExit(pid_t pid, double seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        // A process ended by a signal gives 128 plus its number, as in a shell: signal 9 gives
        // 137.
        if (done == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        // A failed waitpid, as for a pid already reaped, gives -1 too, just like the time limit.
        if (done < 0 || std::chrono::steady_clock::now() > deadline)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

pid_t EndedProcess()
{
    const pid_t pid = Spawn({ "/bin/true" });
    // Until it is reaped, an ended child still holds its pid as a zombie.
    WaitExit(pid, 10);
    return pid;
}

std::vector<pid_t> RunningFrom(const std::string& folder)
{
    std::vector<pid_t> found;
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return found;
    // The slash keeps a folder "app" from matching programs in "app2".
    const std::string prefix = folder + "/";
    while (const dirent* entry = ::readdir(proc)) {
        if (entry->d_name[0] < '1' || entry->d_name[0] > '9')
            continue;
        char link[4096];
        const ssize_t n
            = ::readlink(("/proc/" + std::string(entry->d_name) + "/exe").c_str(), link, sizeof link);
        // readlink adds no terminator, so its count sets the length. It fails for a process that
        // has gone or may not be looked into, and that one is left out.
        if (n > 0 && std::string(link, static_cast<size_t>(n)).rfind(prefix, 0) == 0)
            found.push_back(static_cast<pid_t>(std::atoi(entry->d_name)));
    }
    ::closedir(proc);
    return found;
}

RestarterWorld::RestarterWorld()
    : FApp(FDir.file("app"))
    , FWork(FDir.file("work"))
{
    for (const auto& d : { FApp, FWork, FDir.file("home/.config"), FDir.file("home/Docs") })
        std::filesystem::create_directories(d);
    // The folder named here has to agree with documents(), which builds its paths under home/Docs.
    testenv::writeFile(FDir.file("home/.config/user-dirs.dirs"), "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n");
    FHome = std::make_unique<testenv::ScopedEnv>("HOME", FDir.file("home"));
    FConfig = std::make_unique<testenv::ScopedEnv>("XDG_CONFIG_HOME", FDir.file("home/.config"));
}

void RestarterWorld::handOver(const std::string& lines) const
{
    testenv::writeFile(documents("NUPDATE.INI"), "[CONFIG]\r\n" + lines);
}

void RestarterWorld::put(const std::string& path, const std::string& data, unsigned mode)
{
    // Written first and given its mode after, so that a read-only mode does not stop a new file
    // from being filled.
    testenv::writeFile(path, data);
    ::chmod(path.c_str(), mode);
}

void RestarterWorld::program(const std::string& path, const std::string& version)
{
    // printf repeats its format for each argument: version 2 run in /w with a and b appends
    // "2|/w|a|b|". The version stands unquoted in the script, so it has to be one plain word.
    put(path, "#!/bin/sh\nprintf '%s|' " + version + " \"$PWD\" \"$@\" >> \"$(dirname \"$0\")/ran.txt\"\n",
        0755);
}

std::vector<std::string> RestarterWorld::command(pid_t pid, const std::string& log,
    const std::string& program, const std::string& parameters,
    const std::vector<std::string>& components) const
{
    std::vector<std::string> args { NUSETUP_PROGRAM, std::to_string(pid), log, program, parameters,
        FWork + "/" };
    args.insert(args.end(), components.begin(), components.end());
    listWork();
    return args;
}

void RestarterWorld::listWork(const std::string& folder) const
{
    std::vector<plat::TListedFile> list;
    for (const auto& entry : std::filesystem::directory_iterator(folder.empty() ? FWork : folder)) {
        if (!entry.is_regular_file())
            continue;
        plat::TListedFile file;
        file.Name = entry.path().filename().string();
        // Without a piece size FileSha256 fills in checksum and size, and a file it fails on is
        // left out. With one, the file is read whole and Finish gives the checksum along with the
        // digests of the pieces.
        if (FChunkBytes == 0 && plat::FileSha256(entry.path().string(), file.Sha256, file.Size))
            list.push_back(file);
        if (FChunkBytes == 0)
            continue;
        const std::string bytes = testenv::readFile(entry.path().string());
        plat::TSha256Chunks digest(FChunkBytes);
        digest.Add(bytes.data(), bytes.size());
        file.Sha256 = digest.Finish(file.Chunks);
        file.Size = static_cast<int64_t>(bytes.size());
        file.ChunkBytes = FChunkBytes;
        list.push_back(file);
    }
    testenv::writeFile(documents("NUPDATE.LST"), plat::HandOverListText(list));
}

unsigned ModeOf(const std::string& path)
{
    // Keeps the permission, set-id and sticky bits. A missing file gives 0, the same as a file
    // with no bits set.
    struct stat st { };
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

} // namespace restartertest
