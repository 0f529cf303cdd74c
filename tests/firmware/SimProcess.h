#pragma once
// Starts one of the Python simulators of this folder and reads its READY line; ends it on destruction.

#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

class SimProcess {
public:
    // script: a file name in the simulator folder; waits up to 10 s for the first line of output.
    // launcher: a command that runs the interpreter (such as {"unshare", "-n"}).
    SimProcess(const std::string& script, const std::vector<std::string>& args,
        const std::vector<std::string>& launcher = {});
    // Any program (argv[0] a path or a name on PATH) that prints the same READY line.
    static std::unique_ptr<SimProcess> Program(const std::vector<std::string>& argv);
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    // The words of the first line ("READY", ...); empty when the simulator did not start.
    const std::vector<std::string>& Ready() const { return FReady; }
    bool Started() const { return !FReady.empty() && FReady[0] == "READY"; }
    // Waits for the simulator to end by itself; answers its exit status, or -1 on time-out.
    int WaitExit(int timeoutMs);
    void Stop();
    pid_t Pid() const { return FPid; }
    // The words of the next line of output; empty when none came in time.
    std::vector<std::string> ReadLine(int timeoutMs);

    static std::string SimDir();

private:
    SimProcess() = default;
    void Spawn(std::vector<std::string> argv);

    pid_t FPid = -1;
    int FOut = -1;
    std::vector<std::string> FReady;
    std::string FPending;
};

// Reads a text file the simulator writes ("" when it does not exist yet).
std::string SimFile(const std::string& path);
// The lines of a simulator log.
std::vector<std::string> SimLog(const std::string& path);
// The lines of a simulator log once its last line is `last` (or after a generous time-out): the
// simulator logs what it read in its own time, possibly after the program under test has finished.
std::vector<std::string> SimLogEndingIn(const std::string& path, const std::string& last);
