#pragma once
// Small helpers shared by the tests: private folders, scoped environment, condition waits.

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace testenv {

// A fresh folder under the system temporary folder, removed with everything in it on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Sets an environment variable for the lifetime of the object and restores the old value.
class ScopedEnv {
public:
    ScopedEnv(const std::string& name, const std::string& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

// Runs the GUI event loop until pred() holds or the deadline passes; answers pred()'s last value.
bool waitUntil(
    const std::function<bool()>& pred, std::chrono::milliseconds deadline = std::chrono::seconds(5));

// Runs the GUI event loop for the given time (for "nothing else happens" checks).
void pumpFor(std::chrono::milliseconds time);

// Reads and writes whole files (binary).
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& data);

// Runs a shell command; answers its exit status (-1 when it could not run).
int runCommand(const std::string& command);
// True when the program is on PATH.
bool haveProgram(const std::string& name);

} // namespace testenv
