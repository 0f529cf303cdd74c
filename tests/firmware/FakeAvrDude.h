#pragma once
// The test's stand-in for the programmer tool: tests/firmware/sim/fake_avrdude.sh installed as
// "avrdude" in a folder put first on PATH. It records every call and plays what the test prepared.

#include "SimProcess.h"

#include "TestEnv.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

class FakeAvrDude {
public:
    FakeAvrDude()
    {
        testenv::writeFile(program(), testenv::readFile(SimProcess::SimDir() + "/fake_avrdude.sh"));
        chmod(program().c_str(), 0755);
    }

    std::string program() const { return bin.file("avrdude"); }
    // What call n (from 1) does instead of a good write: a shell script; wait_for <file> waits until
    // the test opens that gate.
    void play(int call, const std::string& script) const
    {
        testenv::writeFile(calls.file("play" + std::to_string(call)), script);
    }
    void open(const std::string& gate) const { testenv::writeFile(calls.file(gate), ""); }
    int count() const
    {
        const std::string n = testenv::readFile(calls.file("calls"));
        return n.empty() ? 0 : std::atoi(n.c_str());
    }
    std::vector<std::string> args(int call) const
    {
        std::vector<std::string> out;
        std::string all = testenv::readFile(calls.file("call" + std::to_string(call) + ".args"));
        for (size_t start = 0, end; (end = all.find('\n', start)) != std::string::npos; start = end + 1)
            out.push_back(all.substr(start, end - start));
        return out;
    }
    pid_t pid(int call) const
    {
        return static_cast<pid_t>(
            std::atoi(testenv::readFile(calls.file("call" + std::to_string(call) + ".pid")).c_str()));
    }
    std::string hex(int call) const
    {
        return testenv::readFile(calls.file("call" + std::to_string(call) + ".hex"));
    }
    std::string file(const std::string& name) const { return calls.file(name); }

    // No process of that id any more: it was reaped, not left a zombie.
    static bool gone(pid_t pid) { return pid > 0 && kill(pid, 0) != 0 && errno == ESRCH; }

private:
    testenv::TempDir bin;
    testenv::TempDir calls;
    testenv::ScopedEnv path { "PATH",
        bin.path() + ":" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "") };
    testenv::ScopedEnv dir { "FAKE_AVRDUDE_DIR", calls.path() };
};
