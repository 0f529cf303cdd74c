#pragma once
// TQxAvrDude: runs the external avrdude programmer tool as a hidden child process for up to three
// command lines (fuse bits, flash, lock bits), turns its progress bar into a percentage, recognises
// failures, asks its owner for FT232 resets around runs of the programmer board and reports the
// result. The worker's messages become events on the GUI thread, one at a time: a handler that
// keeps the message loop running (the reset pulse) sees no later event, the end included, before it
// has returned. It keeps its owner form from closing while a run goes on.

#include "firmware/AvrDudeCommands.h"
#include "platform/classes/Component.h"
#include "platform/classes/OrderedDispatch.h"
#include "platform/forms/FormHook.h"
#include "platform/forms/Messages.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {
class TForm;
}
class TAvrDudeThread;

enum class TADaction { adNone, adUpload, adFuses, adLockBits, adReset };
enum class TProgSpeed { psTurbo, psNormal, psSlow, psMinimum };

using TOnConsole = std::function<void(plat::TObject* Sender, const std::string& ConsoleAdd)>;
using TOnProgress = std::function<void(plat::TObject* Sender, int Progress)>;
using TOnAvrDudeActionEnd = std::function<void(plat::TObject* Sender, TADaction act, int status)>;

class TQxAvrDude : public plat::TComponent {
public:
    // An owner that is not a form raises the class library's invalid-cast error.
    explicit TQxAvrDude(plat::TComponent* AOwner);
    // A tool still running gets ExitDeadline to finish, then is killed; it is always reaped.
    ~TQxAvrDude() override;

    // Starts the sequence; empty arguments take the properties. Nothing happens when there is no
    // tool or no command line, or while a sequence runs.
    void AVRDUDE_START(const std::string& avrdude_pathname, const TAvrDudeArgs& avrdude_params);

    // At program end: no event fires any more, and a run still going finishes the step under way
    // (a fuse write must not be cut; killed once ExitDeadline has passed) while the message loop
    // runs. Answers once the tool has ended and been reaped.
    void FinishAtExit();

    // The user stops the sequence: no later step starts, the tool is asked to end now and killed
    // StopGrace later; the sequence ends as failed. Nothing when no sequence runs.
    void Cancel();

    // A sequence runs: from AVRDUDE_START until the worker has finished.
    bool Running() const { return FRunning; }
    TADaction Action() const { return FAction; }
    int ActionStatus() const { return FActionStatus; }
    // Steps of the running or last sequence that went through: 0 none, 1 the fuses, 2 the flash
    // too, 3 the lock bits too.
    int StepsDone() const { return FStepsDone; }
    // Why the last sequence failed, as one line (the tool's own first error line, the tool that was
    // not found, its exit...); empty when it did not fail or gave no reason.
    const std::string& FailureText() const { return FFailureText; }
    plat::HWND Handle() const { return FHandle; }

    // Properties. The path is the tool's executable; the three command lines are the tool's
    // arguments, each handed over as it stands.
    std::string AvrDudePathName;
    std::string Procesor;
    std::string Programator;
    TProgSpeed ProgSpeed = TProgSpeed::psNormal;
    std::string Ft232portFTx;
    std::string FlashFileName;
    TAvrDudeArgs AvrDudeParams;
    TAvrDudeArgs AvrFuseBits;
    TAvrDudeArgs AvrLockBits;
    // How long destruction waits for a running tool before killing it.
    std::chrono::milliseconds ExitDeadline { 60000 };
    // A tool that writes nothing for this long is taken as hung and ended.
    std::chrono::milliseconds SilenceLimit { 60000 };
    // How long a tool asked to end has before it is killed.
    std::chrono::milliseconds StopGrace { 3000 };

    TOnConsole OnConsole;
    TOnProgress OnProgress;
    plat::TNotifyEvent OnWaitThreadEnd;
    TOnAvrDudeActionEnd OnActionEnd;
    plat::TNotifyEvent OnNeedFT232RESET;

private:
    void WndProc(plat::TMessage& Message);
    void Dispatch(const plat::TMessage& Message);
    void ThreadEnded();
    void FormCloseQuery(plat::TObject* Sender, bool& CanClose);

    plat::HWND FHandle = 0;
    plat::TForm* FMasterForm = nullptr;
    plat::TFormHook FFormHook;
    std::unique_ptr<TAvrDudeThread> FAvrDudeThread;
    // Workers of ended sequences; joined at destruction, since joining on the GUI thread serves calls.
    std::vector<std::unique_ptr<TAvrDudeThread>> FEndedThreads;
    bool FRunning = false;
    bool FQuiet = false;
    plat::TOrderedDispatch FEvents;
    bool FWaitOnClose = false;
    bool FInCloseQuery = false;
    TADaction FAction = TADaction::adNone;
    int FActionStatus = 0;
    int FStepsDone = 0;
    std::string FFailureText;
    bool QxAvrDudeCanClose = true;
};
