#pragma once
// Small helpers shared by the tests: private folders, scoped environment, condition waits.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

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

// Runs the GUI event loop until pred() holds or the deadline (scaled by the time factor) passes;
// answers pred()'s last value.
bool waitUntil(
    const std::function<bool()>& pred, std::chrono::milliseconds deadline = std::chrono::seconds(5));

// Runs the GUI event loop for the given time (for "nothing else happens" checks).
void pumpFor(std::chrono::milliseconds time);

// How long a "nothing else happens" check watches by default: ample time for a posted message, a
// synchronized call or a datagram on loopback that the code under test had already set going.
inline constexpr std::chrono::milliseconds kQuietPeriod { 200 };

// The one helper of "nothing else happens" checks: runs the GUI event loop for the whole period and
// answers whether stillQuiet() held after every pass (false at once when it stops holding). A
// check that depends on a timer of the code under test passes a period longer than that timer.
bool staysQuiet(const std::function<bool()>& stillQuiet, std::chrono::milliseconds period = kQuietPeriod);

// A gate a simulated peer waits at until the test opens it.
class Latch {
public:
    void release();
    bool released() const;
    // Blocks the peer until the test releases the latch or the time is up; answers released().
    bool wait(std::chrono::milliseconds limit = std::chrono::seconds(10)) const;

private:
    mutable std::mutex lock_;
    mutable std::condition_variable changed_;
    bool released_ = false;
};

// The kernel's id of the calling thread.
int threadId();
// True while the thread sleeps in poll or ppoll: a blocking read has begun to wait for input.
bool waitingInPoll(int tid);

// Threads start in: BlockingCall (for scripts/check_test_labels.py; the rest of this file starts none)
// Runs a blocking call on a thread of its own, so that the test can play the late peer: it waits
// until the call sleeps in its wait for input, then answers (or aborts), instead of guessing a time.
template <class T> class BlockingCall {
public:
    explicit BlockingCall(std::function<T()> call)
        : thread_([this, call = std::move(call)] {
            tid_ = threadId();
            result_.set_value(call());
        })
    {
    }
    ~BlockingCall()
    {
        if (thread_.joinable())
            thread_.join();
    }
    BlockingCall(const BlockingCall&) = delete;
    BlockingCall& operator=(const BlockingCall&) = delete;

    // True once the call sleeps waiting for input (false when that did not happen in time).
    bool waitUntilWaiting(std::chrono::milliseconds deadline = std::chrono::seconds(5))
    {
        return waitUntil([this] { return tid_ != 0 && waitingInPoll(tid_); }, deadline);
    }
    // The call's answer; waits for it to end.
    T get()
    {
        T value = future_.get();
        thread_.join();
        return value;
    }

private:
    std::atomic<int> tid_ { 0 };
    std::promise<T> result_;
    std::future<T> future_ = result_.get_future();
    std::thread thread_;
};

// Reads and writes whole files (binary).
std::string readFile(const std::string& path);
// A text file's lines, without their ends (none for a missing file).
std::vector<std::string> readLines(const std::string& path);
void writeFile(const std::string& path, const std::string& data);

// Runs a shell command; answers its exit status (-1 when it could not run).
int runCommand(const std::string& command);
// True when the program is on PATH.
bool haveProgram(const std::string& name);

} // namespace testenv
