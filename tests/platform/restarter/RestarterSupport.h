#pragma once
// Running the restarter for real: a program folder with old files, a working folder with new ones,
// a home whose documents folder holds the hand-over file, and child processes to wait for.

#include "TestEnv.h"

#include <cstdint>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace restartertest {

// Starts a program with arguments; its pid (the test reaps it with WaitExit).
pid_t Spawn(const std::vector<std::string>& args);
// The exit code once the process ended, -1 when it did not end within the time (then it runs on).
int WaitExit(pid_t pid, double seconds);
// The id of a process that has already ended and been reaped.
pid_t EndedProcess();
// The processes whose program file lies in folder (by /proc/PID/exe).
std::vector<pid_t> RunningFrom(const std::string& folder);

class RestarterWorld {
public:
    RestarterWorld();
    std::string app(const std::string& name) const { return FApp + "/" + name; }
    std::string work(const std::string& name) const { return FWork + "/" + name; }
    const std::string& appDir() const { return FApp; }
    const std::string& workDir() const { return FWork; }
    std::string documents(const std::string& name) const { return FDir.file("home/Docs/" + name); }
    // Writes NUPDATE.INI's [CONFIG] section with these "KEY=value" lines.
    void handOver(const std::string& lines) const;
    // A file with content and mode.
    static void put(const std::string& path, const std::string& data, unsigned mode);
    // A shell script that appends its version, current folder and arguments ("|" after each) to
    // ran.txt beside it.
    static void program(const std::string& path, const std::string& version);
    // The restarter's command line: pid, "L" or "X", program or "null", parameters, working folder,
    // components. The hand-over list names every file the working folder holds now (listWork).
    std::vector<std::string> command(pid_t pid, const std::string& log, const std::string& program,
        const std::string& parameters, const std::vector<std::string>& components) const;
    // Writes the hand-over list "NUPDATE.LST" with the size and checksum of every file in the
    // working folder (or in folder), and the digests of their pieces when chunked() set a size.
    void listWork(const std::string& folder = std::string()) const;
    // The size of the pieces the lists written from now on give digests of; 0 for none.
    void chunked(int64_t bytes) { FChunkBytes = bytes; }

private:
    testenv::TempDir FDir;
    std::string FApp, FWork;
    int64_t FChunkBytes = 0;
    std::unique_ptr<testenv::ScopedEnv> FHome, FConfig;
};

unsigned ModeOf(const std::string& path);

} // namespace restartertest
