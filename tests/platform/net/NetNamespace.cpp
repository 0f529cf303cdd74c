/*
 * Gives a test its own network by starting this executable again under unshare, with an
 * environment variable that names the test. Enter runs in both processes: the copy recognises its
 * name, checks and sets up the namespace and goes on to the body, while the first process waits,
 * reads the copy's output and turns it into a result. The probe and Enter leave their explanation
 * in one shared text, so UnavailableReason has meaning only after Enter answered Unavailable.
 */
#include "NetNamespace.h"

#include "TestEnv.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <net/if.h>
#include <sys/wait.h>
#include <unistd.h>

namespace netns {

namespace {

constexpr const char* kChildVariable = "TESSALY_NETNS_TEST";

// Needs a running test, as there is no test info outside one. The form "Suite.Name" is also what
// --gtest_filter expects.
std::string currentTestName()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::string(info->test_suite_name()) + "." + info->name();
}

std::string& reason()
{
    static std::string text;
    return text;
}

// Probes once per process and keeps the answer, so a failed probe and its reason hold for later
// tests too.
bool namespacesWork()
{
    static const bool works = [] {
        if (!testenv::haveProgram("unshare") || !testenv::haveProgram("ip")) {
            reason() = "network namespaces unavailable: unshare or ip (util-linux, iproute2) not installed";
            return false;
        }
        if (testenv::runCommand("unshare -rmn ip link set lo up >/dev/null 2>&1") != 0) {
            reason() = "network namespaces unavailable: `unshare -rmn` is not permitted on this host";
            return false;
        }
        return true;
    }();
    return works;
}

std::string selfPath()
{
    std::array<char, 4096> path {};
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
    return n > 0 ? std::string(path.data(), static_cast<size_t>(n)) : std::string();
}

// Makes one shell word: a'b becomes 'a'\''b'.
std::string quoted(const std::string& s)
{
    std::string out = "'";
    for (char c : s)
        out += (c == '\'') ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs the current test in a copy of this process inside a new namespace; answers the copy's output.
int runCopy(const std::string& test, std::string& output)
{
    const std::string command = std::string(kChildVariable) + "=" + quoted(test) + " unshare -rmn "
        + quoted(selfPath()) + " --gtest_filter=" + quoted(test) + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    std::array<char, 4096> buf {};
    size_t n = 0;
    // Read to the end before pclose, so the copy cannot block on a full pipe.
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0)
        output.append(buf.data(), n);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A namespace made by unshare holds nothing but its loopback; anything else means the set-up
// commands would change a real network.
bool freshNamespace()
{
    struct if_nameindex* names = if_nameindex();
    if (!names)
        return false;
    bool onlyLoopback = true;
    for (const struct if_nameindex* it = names; it->if_index != 0; ++it)
        onlyLoopback = onlyLoopback && std::string(it->if_name) == "lo";
    if_freenameindex(names);
    return onlyLoopback;
}

} // namespace

bool InsideNamespace()
{
    const char* child = std::getenv(kChildVariable);
    // Compares the text, so a variable naming another test does not count.
    return child && child == currentTestName();
}

std::string UnavailableReason()
{
    return reason();
}

Where Enter(const std::vector<std::string>& setup, bool required)
{
    const std::string test = currentTestName();
    if (InsideNamespace()) {
        // Comes before the first set-up command, which could otherwise change the host's network.
        if (!freshNamespace()) {
            ADD_FAILURE() << kChildVariable
                          << " is set but this is no fresh network namespace; nothing was changed";
            return Where::Done;
        }
        std::vector<std::string> all { "ip link set lo up" };
        all.insert(all.end(), setup.begin(), setup.end());
        for (const std::string& command : all) {
            if (testenv::runCommand(command) != 0) {
                ADD_FAILURE() << "namespace set-up failed: " << command;
                return Where::Done;
            }
        }
        return Where::Inside;
    }
    if (!namespacesWork()) {
        if (!required) {
            // The set-up commands are not run in this case; the body meets the host's network as
            // it is.
            std::printf("note: %s; running on the host's loopback\n", reason().c_str());
            return Where::Inside;
        }
        return Where::Unavailable;
    }
    std::string output;
    const int rc = runCopy(test, output);
    // Exit code 0 is not enough: a filter that matches no test also ends with 0.
    const bool ran = output.find("[       OK ] " + test) != std::string::npos;
    const bool skipped = output.find("[  SKIPPED ] " + test) != std::string::npos;
    if (rc != 0 || (!ran && !skipped)) {
        ADD_FAILURE() << "test failed inside its network namespace (exit " << rc << "):\n" << output;
    } else if (skipped) {
        reason() = "skipped inside its network namespace:\n" + output;
        return Where::Unavailable;
    }
    return Where::Done;
}

} // namespace netns
