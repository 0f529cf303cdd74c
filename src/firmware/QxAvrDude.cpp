/*
 * Runs one programming sequence at a time on a worker thread and brings its messages to the GUI
 * thread through a hidden window. Window messages and the worker's end both pass through FEvents,
 * so the owner's handlers get them in order. AVRDUDE_START resets the results, Dispatch fills them
 * in while the worker reports, and ThreadEnded hands them to OnActionEnd. QxAvrDudeCanClose is
 * false during a run and is what the owner form's close query looks at.
 */
#include "firmware/QxAvrDude.h"

#include "firmware/AvrDudeThread.h"
#include "firmware/WaitOnCloseQuery.h"
#include "platform/classes/ScopedRestore.h"
#include "platform/classes/SysUtils.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"

TQxAvrDude::TQxAvrDude(plat::TComponent* AOwner)
    : plat::TComponent(AOwner)
{
    // Without an owner the component works too, but no form is hooked and no close is held back.
    if (AOwner) {
        FMasterForm = dynamic_cast<plat::TForm*>(AOwner);
        if (!FMasterForm)
            throw plat::Exception("Invalid class typecast");
    }
    FHandle = plat::AllocateHWnd([this](plat::TMessage& m) { WndProc(m); });
    if (FMasterForm) {
        FFormHook.AfterCloseQuery
            = [this](plat::TObject* Sender, bool& CanClose) { FormCloseQuery(Sender, CanClose); };
        FFormHook.Hook(FMasterForm);
    }
}

TQxAvrDude::~TQxAvrDude()
{
    // The order matters: reports are cut off first, then the worker is told its deadline, and only
    // then is it released, which waits for it.
    MarkDestroying(); // the end handler still to come is dropped
    plat::DeallocateHWnd(FHandle);
    FEvents.Clear();
    if (FAvrDudeThread) {
        FAvrDudeThread->StopBy(std::chrono::steady_clock::now() + ExitDeadline);
        FAvrDudeThread.reset(); // waits for the worker, which reaps its tool
    }
    FEndedThreads.clear();
}

void TQxAvrDude::AVRDUDE_START(const std::string& avrdude_pathname, const TAvrDudeArgs& avrdude_params)
{
    using plat::Trim;
    if (Trim(AvrDudePathName).empty() && Trim(avrdude_pathname).empty())
        return;
    // One command line from any source is enough to start; the sequence may consist of the fuse
    // bits alone.
    if (BlankArgs(AvrDudeParams) && BlankArgs(avrdude_params) && BlankArgs(AvrFuseBits)
        && BlankArgs(AvrLockBits))
        return;
    if (Running())
        return; // one sequence at a time: two tools would fight over the programmer
    // The state is reset before the worker exists, so nothing from the last sequence mixes with
    // its first report.
    FRunning = true;
    FAction = TADaction::adUpload;
    FActionStatus = -1; // a sequence that reports no result has failed
    FStepsDone = 0;
    FFailureText.clear();
    QxAvrDudeCanClose = false;
    // An argument wins over the property of the same meaning; the property steps in when the
    // argument is blank.
    const std::string path = Trim(avrdude_pathname).empty() ? AvrDudePathName : avrdude_pathname;
    const TAvrDudeArgs flash = BlankArgs(avrdude_params) ? AvrDudeParams : avrdude_params;
    FAvrDudeThread = std::make_unique<TAvrDudeThread>(
        FHandle, path, AvrFuseBits, flash, AvrLockBits, TAvrDudeLimits { SilenceLimit, StopGrace });
    // The token tells whether the component still exists when the end arrives. Queueing through
    // FEvents keeps the end behind a message whose handler has not returned.
    FAvrDudeThread->OnTerminate = [this, alive = AliveToken()](plat::TThread*) {
        if (alive)
            FEvents.Run([this] { ThreadEnded(); });
    };
    FAvrDudeThread->Start();
}

void TQxAvrDude::Cancel()
{
    if (FAvrDudeThread && !FAvrDudeThread->Finished())
        FAvrDudeThread->Cancel();
}

void TQxAvrDude::FinishAtExit()
{
    // Set before the message loop runs below, so messages handled there call none of the owner's
    // handlers.
    FQuiet = true;
    // The end handler may move the worker aside meanwhile; it stays alive until destruction.
    TAvrDudeThread* const worker = FAvrDudeThread.get();
    if (!worker)
        return;
    worker->StopBy(std::chrono::steady_clock::now() + ExitDeadline);
    // Messages must be served during the wait: step reports still count in FStepsDone, and the end
    // handler can run.
    while (!worker->Finished()) {
        plat::ProcessMessages();
        plat::Sleep(10);
    }
}

void TQxAvrDude::WndProc(plat::TMessage& Message)
{
    // The message is captured by value, because the queued call may run after this function and
    // its reference are gone.
    FEvents.Run([this, Message] { Dispatch(Message); });
}

void TQxAvrDude::Dispatch(const plat::TMessage& Message)
{
    // Counted also at the program's end, which says what a cut run left in the chip.
    if (Message.Msg == WM_AVRDUDE_STEP_DONE)
        ++FStepsDone;
    // Status and fault messages are dropped as well from here on, so FActionStatus keeps the -1 of
    // the start if no result came earlier.
    if (FQuiet)
        return;
    plat::HandleHookException([&] {
        switch (Message.Msg) {
        case WM_AVRDUDE_CONSOLE:
            if (OnConsole)
                OnConsole(this, Message.Text);
            break;
        case WM_AVRDUDE_PROGRESS:
            if (OnProgress)
                OnProgress(this, static_cast<int>(Message.LParam));
            break;
        case WM_AVRDUDE_FT232RESET:
            if (OnNeedFT232RESET)
                OnNeedFT232RESET(this);
            break;
        case WM_AVRDUDE_FINISHED:
            QxAvrDudeCanClose = true;
            // A refused close is carried out now; inside the close query itself the query sees the end.
            if (FWaitOnClose && FMasterForm && !FInCloseQuery) {
                // Cleared before Close, which asks the close query again; QxAvrDudeCanClose is
                // already true by then.
                FWaitOnClose = false;
                FMasterForm->SetEnabled(true);
                FMasterForm->Close();
            }
            break;
        case WM_AVRDUDE_STATUS:
            FActionStatus = static_cast<int>(Message.LParam);
            break;
        case WM_AVRDUDE_FAULT:
            // The first fault is kept, since later ones would overwrite the cause.
            if (FFailureText.empty())
                FFailureText = Message.Text;
            break;
        default:
            break;
        }
    });
}

void TQxAvrDude::ThreadEnded()
{
    // Set here too, so a worker that ended without a finished message does not hold the form open.
    QxAvrDudeCanClose = true;
    FRunning = false;
    // Moved aside before OnActionEnd, whose handler may start the next sequence. Assigning a new
    // worker would otherwise destroy the one whose end is being handled.
    FEndedThreads.push_back(std::move(FAvrDudeThread));
    if (FQuiet)
        return;
    plat::HandleHookException([&] {
        if (OnActionEnd)
            OnActionEnd(this, FAction, FActionStatus);
    });
}

void TQxAvrDude::FormCloseQuery(plat::TObject*, bool& CanClose)
{
    // FMasterForm is not null here, because the constructor installs this hook just for an owner
    // form.
    AskToWaitOnClose(
        { *FMasterForm, FWaitOnClose, FInCloseQuery, [this] { return QxAvrDudeCanClose == true; },
            OnWaitThreadEnd ? std::function<void()>([this] { OnWaitThreadEnd(this); })
                            : std::function<void()>() },
        "Wait for QxAvrDude Thread end", CanClose);
}
