#pragma once
// The worker of the programmer tool runner: runs the tool for the fuse, flash and lock command
// lines in that order, 500 ms apart, stops at the first failure, and posts what it sees to the
// runner's hidden window.

#include "firmware/AvrDudeCommands.h"
#include "firmware/AvrDudeOutput.h"
#include "platform/classes/Thread.h"
#include "platform/forms/Messages.h"

#include <atomic>
#include <chrono>
#include <string>

// Messages to the runner's window.
inline constexpr plat::UINT WM_AVRDUDE_CONSOLE = plat::WM_USER + 101; // text: one piece of output
inline constexpr plat::UINT WM_AVRDUDE_PROGRESS = plat::WM_USER + 102; // LParam: percent
inline constexpr plat::UINT WM_AVRDUDE_FT232RESET = plat::WM_USER + 103;
inline constexpr plat::UINT WM_AVRDUDE_FINISHED = plat::WM_USER + 105;
inline constexpr plat::UINT WM_AVRDUDE_STATUS = plat::WM_USER + 106; // LParam: 0 or -1
inline constexpr plat::UINT WM_AVRDUDE_FAULT = plat::WM_USER + 107; // text: why the sequence failed
inline constexpr plat::UINT WM_AVRDUDE_STEP_DONE = plat::WM_USER + 108; // a step's run succeeded

// The programmer id of the clock's FT232R board; runs that name it are framed by reset requests.
inline constexpr const char* kBoardProgrammerId = "BRV-FT232R";

// How long a tool may stay silent, and how long one asked to end has before it is killed.
struct TAvrDudeLimits {
    std::chrono::milliseconds Silence { 60000 };
    std::chrono::milliseconds StopGrace { 3000 };
};

class TAvrDudeThread : public plat::TThread {
public:
    TAvrDudeThread(plat::HWND parent, std::string path, TAvrDudeArgs fuse, TAvrDudeArgs flash,
        TAvrDudeArgs lock, TAvrDudeLimits limits = {});
    ~TAvrDudeThread() override;

    // Any thread: no further step starts; a tool still running is asked to end once endAt has
    // passed and killed StopGrace later.
    void StopBy(std::chrono::steady_clock::time_point endAt);
    // Any thread: the user stops the sequence; the tool is asked to end now.
    void Cancel();

    // Largest piece of output read at once.
    static constexpr size_t kPieceSize = 2400;

protected:
    void Execute() override;

private:
    // One tool run; true when it ended by itself with exit code 0 and printed no failure word.
    bool Run(const TAvrDudeArgs& command);
    bool TakePiece(const std::string& piece);
    bool EndDue() const;
    void Pause();
    // The first reason of a failure reaches the runner; later ones are consequences.
    void Fault(const std::string& why);

    plat::HWND FParentHandle;
    std::string FAvrDudePathName;
    TAvrDudeArgs FAvrFuseBits;
    TAvrDudeArgs FAvrDudeParams;
    TAvrDudeArgs FAvrLockBits;
    TAvrDudeOutput FOutput;
    TAvrDudeLimits FLimits;
    bool FFaulted = false;
    std::atomic<bool> FCancelled { false };
    std::atomic<std::chrono::steady_clock::rep> FEndAt {
        std::chrono::steady_clock::time_point::max().time_since_epoch().count()
    };
};
