#include "firmware/AvrDudeThread.h"

#include "platform/classes/Log.h"
#include "platform/classes/SysUtils.h"
#include "platform/win/ChildProcess.h"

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

} // namespace

TAvrDudeThread::TAvrDudeThread(
    plat::HWND parent, std::string path, TAvrDudeArgs fuse, TAvrDudeArgs flash, TAvrDudeArgs lock)
    : FParentHandle(parent)
    , FAvrDudePathName(std::move(path))
    , FAvrFuseBits(std::move(fuse))
    , FAvrDudeParams(std::move(flash))
    , FAvrLockBits(std::move(lock))
{
    SetPriority(plat::TThreadPriority::tpTimeCritical);
}

TAvrDudeThread::~TAvrDudeThread()
{
    Terminate();
    WaitFor();
}

void TAvrDudeThread::StopBy(std::chrono::steady_clock::time_point killAt)
{
    FKillAt = killAt.time_since_epoch().count();
    Terminate();
}

bool TAvrDudeThread::KillDue() const
{
    return Terminated() && std::chrono::steady_clock::now().time_since_epoch().count() >= FKillAt.load();
}

void TAvrDudeThread::Pause()
{
    const uint32_t start = plat::GetTickCount();
    while (!Terminated() && plat::GetTickCount() - start < kStepPauseMs)
        plat::Sleep(10);
}

void TAvrDudeThread::Execute()
{
    bool ok = false;
    try {
        if (namesBoard(FAvrFuseBits))
            plat::PostMessage(FParentHandle, WM_AVRDUDE_FT232RESET, 0, 0);
        Pause();
        if (!BlankArgs(FAvrFuseBits) && !Terminated())
            ok = Run(FAvrFuseBits);
        if (namesBoard(FAvrFuseBits))
            plat::PostMessage(FParentHandle, WM_AVRDUDE_FT232RESET, 0, 0);
        Pause();
        if (ok && !BlankArgs(FAvrDudeParams))
            ok = !Terminated() && Run(FAvrDudeParams);
        if (namesBoard(FAvrDudeParams))
            plat::PostMessage(FParentHandle, WM_AVRDUDE_FT232RESET, 0, 0);
        Pause();
        if (ok && !BlankArgs(FAvrLockBits))
            ok = !Terminated() && Run(FAvrLockBits);
        if (namesBoard(FAvrLockBits))
            plat::PostMessage(FParentHandle, WM_AVRDUDE_FT232RESET, 0, 0);
    } catch (...) {
        ok = false; // the result below tells the runner
    }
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
    FOutput.NewRun();
    plat::LogInfo("programmer tool: " + QuotedCommandLine(FAvrDudePathName, command));
    plat::TChildProcess tool;
    if (!tool.Start(FAvrDudePathName, command)) {
        plat::PostMessageText(FParentHandle, WM_AVRDUDE_CONSOLE, 0, "cannot start " + tool.Error() + "\n");
        return false;
    }
    bool failure = false;
    std::chrono::steady_clock::time_point failedAt;
    // After a failure word the tool may finish its message and end by itself; then it is ended.
    const auto graceOver
        = [&] { return failure && std::chrono::steady_clock::now() - failedAt >= kFailureGrace; };
    for (;;) {
        const std::string piece = tool.Read(kPieceSize, kReadWait);
        if (!piece.empty() && TakePiece(piece) && !failure) {
            failure = true;
            failedAt = std::chrono::steady_clock::now();
        }
        if (KillDue() || graceOver())
            break;
        if (!piece.empty())
            continue;
        if (tool.TryWait()) {
            // What it wrote just before it ended may still wait in the pipe; a descendant that keeps
            // the pipe open and writes on is not waited for.
            const auto drainEnd = std::chrono::steady_clock::now() + kFailureGrace;
            for (std::string rest = tool.Read(kPieceSize, std::chrono::milliseconds(0));
                 !rest.empty() && std::chrono::steady_clock::now() < drainEnd;
                 rest = tool.Read(kPieceSize, std::chrono::milliseconds(0)))
                failure = TakePiece(rest) || failure;
            break;
        }
        if (tool.OutputEnded())
            plat::Sleep(20); // the tool closed its output but runs on
    }
    const plat::TChildExit exit = tool.Kill(); // reaps a tool that ended; kills one that did not
    return !failure && exit.Success();
}
