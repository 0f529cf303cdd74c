#include "netupdate/NUpdate/NuCommandLines.h"

#include "platform/win/Process.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>
#include <string_view>

namespace {

namespace fs = std::filesystem;

// Shells, interpreters that take a program as an argument or option, and programs that start the
// program their arguments name (run-parts every program of a folder).
constexpr std::string_view kRunners[] = {
    // shells
    "sh", "ash", "bash", "dash", "zsh", "ksh", "mksh", "pdksh", "oksh", "lksh", "yash", "posh", "hush",
    "fish", "csh", "tcsh", "rc", "es", "elvish", "nu", "xonsh", "pwsh", "busybox", "toybox",
    // interpreters
    "python", "pypy", "perl", "ruby", "irb", "node", "nodejs", "deno", "bun", "php", "lua", "luajit", "tclsh",
    "wish", "expect", "awk", "gawk", "mawk", "nawk", "sed", "guile", "racket", "julia", "rscript", "r", "gdb",
    "m4", "make", "vim", "vi", "nvim", "ex", "ed", "emacs", "osascript", "java", "jshell",
    // programs that start another
    "env", "nice", "nohup", "timeout", "stdbuf", "setsid", "xargs", "sudo", "doas", "su", "runuser", "chroot",
    "flock", "ionice", "taskset", "chrt", "time", "strace", "ltrace", "unshare", "nsenter", "systemd-run",
    "script", "watch", "find", "parallel", "pkexec", "run-parts", "at", "batch", "crontab", "tmux", "screen",
    "xterm", "x-terminal-emulator",
    // programs with a command of their own that runs a shell
    "sqlite", "psql", "mysql", "git", "ssh", "ipython", "raku"
};

// The name without a version: trailing digits, points and dashes go ("python3.12" -> "python").
std::string Bare(std::string name)
{
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    while (!name.empty()
        && (std::isdigit(static_cast<unsigned char>(name.back())) || name.back() == '.' || name.back() == '-'
            || name.back() == '_'))
        name.pop_back();
    return name;
}

} // namespace

std::string NuProgramFile(const std::string& Program)
{
    const std::string found = plat::FindProgram(Program);
    std::error_code ec;
    const fs::path real = found.empty() ? fs::path() : fs::canonical(found, ec);
    return ec ? std::string() : real.string();
}

bool NuRunsCommandLines(const std::string& File)
{
    if (File.empty())
        return false;
    const std::string name = Bare(fs::path(File).filename().string());
    return std::find(std::begin(kRunners), std::end(kRunners), name) != std::end(kRunners);
}

std::string NuCommandLineRunner(const std::string& Program, const std::vector<std::string>& Args)
{
    if (!Args.empty()) {
        const std::string file = NuProgramFile(Program);
        if (NuRunsCommandLines(file))
            return file;
    }
    for (const std::string& arg : Args) {
        const std::string file = arg.empty() || arg[0] == '-' ? std::string() : NuProgramFile(arg);
        if (NuRunsCommandLines(file))
            return file;
    }
    return std::string();
}
