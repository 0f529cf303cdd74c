#pragma once
// Starting programs the way CreateProcess and the shell's "open" verb do for this program: with an
// argument list, never through a shell, waiting for the exit code or not waiting at all.

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// Splits a command-line text into arguments: blanks and tabs separate, double quotes group (the
// quotes themselves are dropped, "" inside quotes stands for one quote).
std::vector<std::string> SplitCommandLine(const std::string& text);

struct TProcessResult {
    bool Started = false;
    // The exit code; 128 + the signal number when a signal ended the program.
    int ExitCode = -1;
    // Why the program did not start, for a person.
    std::string Error;
};

// The file a program name starts: a name with '/' as it stands, a bare one the first runnable file of
// that name in PATH's folders (an empty entry is the current folder); empty when there is none. The
// starters below run exactly this file, so what a caller judged by it is what runs.
std::string FindProgram(const std::string& name);

// Runs the program args[0] (found as FindProgram finds it) with the arguments and waits
// until it ends. With outputFile its standard output and error are appended to that file,
// otherwise they go nowhere. Standard input reads nothing.
TProcessResult RunAndWaitProcess(const std::vector<std::string>& args, const std::string& outputFile = "");

// Starts the program and returns at once; its exit is collected in the background. False (with
// the reason in error) when it could not be started.
bool StartDetachedProcess(const std::vector<std::string>& args, std::string& error);

// Whether path names a file this user may run as a program.
bool IsExecutableFile(const std::string& path);
// Makes a file this user wrote runnable by this user only (mode 0700).
bool MakeExecutable(const std::string& path);

// The calling thread's last error value (the system's SetLastError/GetLastError).
void SetLastError(uint32_t value);
uint32_t GetLastError();

} // namespace plat
