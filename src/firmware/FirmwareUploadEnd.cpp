#include "firmware/FirmwareUploadEnd.h"

#include "firmware/FirmwareWindowTexts.h"
#include "firmware/QxBootloadGlobalsU.h"
#include "firmware/WaitOnCloseQuery.h"
#include "platform/classes/Log.h"
#include "platform/classes/ScopedRestore.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/TerminationSignal.h"

#include <utility>

using namespace plat;

TFirmwareUploadEnd::TFirmwareUploadEnd(TUploadEndWindow window)
    : FWindow(std::move(window))
{
}

void TFirmwareUploadEnd::Started()
{
    FWriteStarted = false;
    FSessionNotEnded = false;
}

void TFirmwareUploadEnd::NoteBootloaderSeen()
{
    FBootloaderSeenOn = FWindow.LineName();
}

bool TFirmwareUploadEnd::BootloaderSeenBefore() const
{
    return !FBootloaderSeenOn.empty() && FBootloaderSeenOn == FWindow.LineName();
}

void TFirmwareUploadEnd::ShowFailed(bool stopped)
{
    // A stop, and any end a close waits for, takes the window away: what the clock needs goes to
    // the log as well, where the owner can still read it.
    const bool told = stopped || ClosePending();
    const auto say = [&](const std::string& step) {
        FWindow.SayStep(step);
        if (told)
            LogWarning(FirmwareWindowTexts::ProgramLogLine(step));
    };
    if (!stopped) {
        // Past the write start the clock's old firmware is no longer whole; the log takes the line
        // that says so.
        if (FWriteStarted) {
            FWindow.SayStep("Upload ERROR");
            say(FirmwareWindowTexts::FailedNeedsNewUploadText);
        } else {
            say("Upload ERROR");
        }
    } else {
        // Past the write start what the clock holds may be no firmware it can run.
        say(FWriteStarted ? FirmwareWindowTexts::NeedsNewUploadText : FirmwareWindowTexts::UploadStoppedText);
    }
    if (FSessionNotEnded)
        say(kSessionNotEndedStatus);
    FStopping = false;
    FWriteStarted = false;
    FSessionNotEnded = false;
}

bool TFirmwareUploadEnd::CloseWaitsForProgrammer(std::function<void()> AfterEnd, bool ask)
{
    // A termination signal: the program's end waits for the step under way and says what was written.
    if (!ask)
        return false;
    FAfterEnd = std::move(AfterEnd);
    if (FAsking)
        return true;
    int answer = IDNO;
    {
        const TScopedRestore<bool> asking(FAsking, true);
        answer = MessageBox(FirmwareWindowTexts::StopToolOnCloseQuestion, FirmwareBoxCaption(),
            MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    }
    if (!FWindow.ProgrammerRunning()) {
        FAfterEnd = nullptr;
        return false;
    }
    if (answer == IDYES)
        FWindow.StopProgrammer();
    return true;
}

bool TFirmwareUploadEnd::CloseWaits(std::function<void()> AfterEnd, bool ask)
{
    if (FWindow.ProgrammerRunning())
        return CloseWaitsForProgrammer(std::move(AfterEnd), ask);
    if (!FWindow.UploadRunning())
        return false;
    FAfterEnd = std::move(AfterEnd);
    if (FStopping)
        return true;
    if (FAsking) {
        // A termination signal while the question is open stops the upload, whatever it would answer.
        if (!ask) {
            FStopping = true;
            FWindow.StopUpload();
        }
        return true;
    }
    bool stop = !ask;
    if (ask) {
        const TScopedRestore<bool> asking(FAsking, true);
        // Return waits: the answer that loses nothing.
        stop = MessageBox(FirmwareWindowTexts::StopUploadQuestion, FirmwareBoxCaption(),
                   MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2)
            == IDYES;
        // A termination signal ended the question: its close may not reach here again.
        stop = stop || EndingOnSignal();
    }
    // The upload may have ended while the question was open.
    if (!FWindow.UploadRunning()) {
        FAfterEnd = nullptr;
        return false;
    }
    if (stop) {
        FStopping = true;
        FWindow.StopUpload();
    }
    return true;
}

void TFirmwareUploadEnd::CloseAfterEnd()
{
    // The question open over the ended upload or run goes; the close that asked it goes on.
    if (FAsking) {
        EndMessageBox(FirmwareWindowTexts::StopUploadQuestion, IDNO);
        EndMessageBox(FirmwareWindowTexts::StopToolOnCloseQuestion, IDNO);
    }
    if (!FAfterEnd || FAsking)
        return;
    const std::function<void()> close = std::move(FAfterEnd);
    FAfterEnd = nullptr;
    close();
}
