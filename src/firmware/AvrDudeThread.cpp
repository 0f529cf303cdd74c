/*
 * Drives an external tool from a worker thread. Execute takes up to three command lines in turn,
 * Run starts each as a child process and polls it, and TakePiece sends its output through the
 * parser and on to the window. Other threads steer the worker through the termination flag, FEndAt
 * and FCancelled, which it checks between short waits. Results leave as posted messages: output
 * and finished steps on the way, at most one fault, then the status and the finish.
 */
#include "firmware/AvrDudeThread.h"

#include "platform/classes/Log.h"
#include "platform/classes/SysUtils.h"
#include "platform/win/ChildProcess.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

namespace {

constexpr std::chrono::milliseconds kReadWait { 100 };
constexpr uint32_t kStepPauseMs = 500;
constexpr std::chrono::milliseconds kFailureGrace { 1000 };

bool namesBoard(const TAvrDudeArgs& command)
{
    for (const std::string& arg : command)
        if (arg.find(kBoardProgrammerId) != std::string::npos)
            return true;
    return false;
}

std::string seconds(std::chrono::milliseconds d)
{
    // Rounds to tenths and drops a zero tenth: 1250 ms gives 1300 / 100 = 13, so "1.3 s", and
    // 60000 ms gives "60 s".
    const long long tenths = (d.count() + 50) / 100;
    return std::to_string(tenths / 10) + (tenths % 10 ? "." + std::to_string(tenths % 10) : "") + " s";
}

// Why a tool that could not be started did not start: a missing program names the place looked at.
std::string startFailure(const std::string& path, const std::string& error)
{
    // A name without a slash is searched for on PATH; one with a slash is checked as it stands.
    const bool bare = path.find('/') == std::string::npos;
    std::error_code ec;
    if (bare && plat::FindOnPath(path).empty())
        return "programmer tool not found: " + path + " (looked for on PATH)";
    if (!bare && !std::filesystem::exists(path, ec))
        return "programmer tool not found: " + path;
    return "programmer tool cannot be started: " + error;
}

std::string exitFailure(const plat::TChildExit& exit)
{
    if (exit.Exited)
        return "programmer tool ended with exit code " + std::to_string(exit.Code);
    return "programmer tool ended by signal " + std::to_string(exit.Code);
}

} // namespace

TAvrDudeThread::TAvrDudeThread(plat::HWND parent, std::string path, TAvrDudeArgs fuse, TAvrDudeArgs flash,
    TAvrDudeArgs lock, TAvrDudeLimits limits)
    : FParentHandle(parent)
    , FAvrDudePathName(std::move(path))
    , FAvrFuseBits(std::move(fuse))
    , FAvrDudeParams(std::move(flash))
    , FAvrLockBits(std::move(lock))
    , FLimits(limits)
{
    SetPriority(plat::TThreadPriority::tpTimeCritical);
}

TAvrDudeThread::~TAvrDudeThread()
{
    // Terminate alone sets no deadline: without an earlier StopBy or Cancel, a running tool goes
    // on until it ends or breaks a limit in Run. The wait keeps the members alive while Execute
    // uses them.
    Terminate();
    WaitFor();
}

void TAvrDudeThread::StopBy(std::chrono::steady_clock::time_point endAt)
{
    // Set before Terminate, because EndDue reads the deadline once it sees the termination. The
    // minimum lets a later call bring the end forward but not put it off.
    FEndAt = std::min(FEndAt.load(), endAt.time_since_epoch().count());
    Terminate();
}

void TAvrDudeThread::Cancel()
{
    // Set before the stop, so that Run already knows of the cancel when it finds the end due.
    FCancelled = true;
    StopBy(std::chrono::steady_clock::now());
}

bool TAvrDudeThread::EndDue() const
{
    return Terminated() && std::chrono::steady_clock::now().time_since_epoch().count() >= FEndAt.load();
}

void TAvrDudeThread::Fault(const std::string& why)
{
    if (FFaulted)
        return;
    FFaulted = true;
    plat::LogWarning(why);
    plat::PostMessageText(FParentHandle, WM_AVRDUDE_FAULT, 0, why);
}

void TAvrDudeThread::Pause()
{
    const uint32_t start = plat::GetTickCount();
    // The unsigned difference stays right when the tick count wraps: from 4294967290 to 10 is 16
    // ms. Short sleeps let a termination cut the pause.
    while (!Terminated() && plat::GetTickCount() - start < kStepPauseMs)
        plat::Sleep(10);
}

void TAvrDudeThread::Execute()
{
    bool ok = false;
    try {
        if (namesBoard(FAvrFuseBits))
            plat::PostMessage(FParentHandle, WM_AVRDUDE_FT232RESET, 0, 0);
        // Each step that went through is told, so that a cut run can say what the chip holds.
        const auto done = [this](bool went) {
            if (went)
                plat::PostMessage(FParentHandle, WM_AVRDUDE_STEP_DONE, 0, 0);
            return went;
        };
        Pause();
        // Only this step can raise ok from false; a blank fuse command leaves it false and the
        // later steps do not run.
        if (!BlankArgs(FAvrFuseBits) && !Terminated())
            ok = done(Run(FAvrFuseBits));
        if (namesBoard(FAvrFuseBits))
            plat::PostMessage(FParentHandle, WM_AVRDUDE_FT232RESET, 0, 0);
        Pause();
        // A blank command here keeps ok as it was, while a termination before a due step turns it
        // false, so a cut sequence does not report success.
        if (ok && !BlankArgs(FAvrDudeParams))
            ok = !Terminated() && done(Run(FAvrDudeParams));
        if (namesBoard(FAvrDudeParams))
            plat::PostMessage(FParentHandle, WM_AVRDUDE_FT232RESET, 0, 0);
        Pause();
        if (ok && !BlankArgs(FAvrLockBits))
            ok = !Terminated() && done(Run(FAvrLockBits));
        if (namesBoard(FAvrLockBits))
            plat::PostMessage(FParentHandle, WM_AVRDUDE_FT232RESET, 0, 0);
    } catch (const std::exception& e) {
        ok = false; // the result below tells the runner
        Fault(std::string("programmer tool run failed: ") + e.what());
    } catch (...) {
        ok = false;
    }
    // After a cancel Run leaves out the tool's error line and exit code, so the reason is given
    // here. A fault raised earlier still stands.
    if (FCancelled)
        Fault("programmer tool stopped by the user");
    // Reached after an exception too, so the window gets a status and then the finish on either
    // path.
    plat::PostMessage(FParentHandle, WM_AVRDUDE_STATUS, 0, ok ? 0 : -1);
    plat::PostMessage(FParentHandle, WM_AVRDUDE_FINISHED, 0, 0);
}

bool TAvrDudeThread::TakePiece(const std::string& piece)
{
    const TAvrDudeOutput::TResult seen = FOutput.Take(piece);
    if (seen.Progress)
        plat::PostMessage(FParentHandle, WM_AVRDUDE_PROGRESS, 0, *seen.Progress);
    plat::PostMessageText(FParentHandle, WM_AVRDUDE_CONSOLE, 0, piece);
    return seen.Failure;
}

bool TAvrDudeThread::Run(const TAvrDudeArgs& command)
{
    using Clock = std::chrono::steady_clock;
    FOutput.NewRun();
    plat::LogInfo("programmer tool: " + QuotedCommandLine(FAvrDudePathName, command));
    plat::TChildProcess tool;
    if (!tool.Start(FAvrDudePathName, command)) {
        plat::PostMessageText(FParentHandle, WM_AVRDUDE_CONSOLE, 0, "cannot start " + tool.Error() + "\n");
        Fault(startFailure(FAvrDudePathName, tool.Error()));
        return false;
    }
    bool failure = false;
    Clock::time_point failedAt;
    Clock::time_point lastOutput = Clock::now();
    // Asked to end (SIGTERM): it may clean up and leave the programmer free; killed after the grace.
    std::optional<Clock::time_point> endAskedAt;
    const auto askToEnd = [&] {
        // Only the first request counts. The loop calls this on each pass once the end is due, and
        // a renewed time would keep StopGrace from running out.
        if (!endAskedAt) {
            tool.Terminate();
            endAskedAt = Clock::now();
        }
    };
    // After a failure word the tool may finish its message and end by itself; then it is ended.
    const auto graceOver = [&] { return failure && !endAskedAt && Clock::now() - failedAt >= kFailureGrace; };
    for (;;) {
        // The bounded wait brings the loop back to the checks below even when the tool is silent.
        const std::string piece = tool.Read(kPieceSize, kReadWait);
        if (!piece.empty()) {
            lastOutput = Clock::now();
            // Only the first failure word starts the grace; later ones do not prolong it.
            if (TakePiece(piece) && !failure) {
                failure = true;
                failedAt = Clock::now();
            }
        }
        if (EndDue())
            askToEnd();
        if (!endAskedAt && Clock::now() - lastOutput >= FLimits.Silence) {
            Fault("programmer tool gave no output for " + seconds(FLimits.Silence) + " and was ended");
            // failedAt is not set here, so askToEnd must follow: graceOver reads failedAt only
            // while no end was asked.
            failure = true;
            askToEnd();
        }
        // The tool may still be running here; Kill below ends it. With the default limits a silent
        // tool is asked to end after 60 s and killed about 3 s later.
        if (graceOver() || (endAskedAt && Clock::now() - *endAskedAt >= FLimits.StopGrace))
            break;
        // The exit is looked at only after an empty read, so waiting output is taken first.
        if (!piece.empty())
            continue;
        if (tool.TryWait()) {
            // What it wrote just before it ended may still wait in the pipe; a descendant that keeps
            // the pipe open and writes on is not waited for.
            const auto drainEnd = Clock::now() + kFailureGrace;
            // TakePiece stands before failure in the body, since the other order would skip the
            // call after a failure and lose the remaining output.
            for (std::string rest = tool.Read(kPieceSize, std::chrono::milliseconds(0));
                 !rest.empty() && Clock::now() < drainEnd;
                 rest = tool.Read(kPieceSize, std::chrono::milliseconds(0)))
                failure = TakePiece(rest) || failure;
            break;
        }
        if (tool.OutputEnded())
            plat::Sleep(20); // the tool closed its output but runs on
    }
    const plat::TChildExit exit = tool.Kill(); // reaps a tool that ended; kills one that did not
    // The tool's own error line is preferred to the bare exit code. After a silence fault neither
    // gets through, as Fault keeps the first reason.
    if (!FCancelled) {
        if (const std::string line = FOutput.FirstFailureLine(); !line.empty())
            Fault("programmer tool said: " + line);
        else if (!exit.Success())
            Fault(exitFailure(exit));
    }
    // Exit code 0 is not enough: a failure word or a broken silence limit also fails the run.
    return !failure && exit.Success();
}
