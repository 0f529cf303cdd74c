// The firmware window at the end of an upload that failed or was stopped: what the clock is left
// with, what the owner must do, and a close of the program that waited for the upload.
#include "firmware/QxBootLoad.h"
#include "firmware/frmFirmwareUploadU.h"
#include "platform/classes/Log.h"
#include "platform/classes/ScopedRestore.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/StdCtrls.h"
#include "platform/forms/TerminationSignal.h"
#include "ui/controls/DizGlassButton.h"

using namespace plat;

void TfrmFirmwareUpload::NoteBootloaderSeen()
{
    FUploadEnd.BootloaderSeenOn = UploadLineName();
}

bool TfrmFirmwareUpload::BootloaderSeenBefore() const
{
    return !FUploadEnd.BootloaderSeenOn.empty() && FUploadEnd.BootloaderSeenOn == UploadLineName();
}

void TfrmFirmwareUpload::ShowFailedUploadEnd(bool stopped)
{
    if (!stopped) {
        lbUploadStat1->SetCaption("Upload ERROR");
        Memo3->AddLine("Upload ERROR");
        // Past the write start the clock's old firmware is no longer whole.
        if (FUploadEnd.WriteStarted) {
            lbUploadStat1->SetCaption(FirmwareWindowTexts::FailedNeedsNewUploadText);
            Memo3->AddLine(FirmwareWindowTexts::FailedNeedsNewUploadText);
        }
    } else {
        // Past the write start what the clock holds may be no firmware it can run.
        const std::string step = FUploadEnd.WriteStarted ? FirmwareWindowTexts::NeedsNewUploadText
                                                         : FirmwareWindowTexts::UploadStoppedText;
        lbUploadStat1->SetCaption(step);
        Memo3->AddLine(step);
        LogWarning(std::string("tessaly: firmware: ") + step);
    }
    if (FUploadEnd.SessionNotEnded) {
        lbUploadStat1->SetCaption(kSessionNotEndedStatus);
        Memo3->AddLine(kSessionNotEndedStatus);
    }
    FUploadEnd.Stopping = false;
    FUploadEnd.WriteStarted = false;
    FUploadEnd.SessionNotEnded = false;
}

std::string FirmwareWindowTexts::ProgrammerWrittenText(int stepsDone)
{
    switch (stepsDone) {
    case 0:
        return "nothing written for certain: run the hardware path again";
    case 1:
        return "fuses written, bootloader not: run the hardware path again";
    default:
        return "fuses and bootloader written, lock bits not: run the hardware path again";
    }
}

namespace {

std::string boxCaption()
{
    return Application && !Application->Title.empty() ? Application->Title : "tessaly";
}

} // namespace

void TfrmFirmwareUpload::AskToStopTool()
{
    if (!QxAvrDude1->Running())
        return;
    // Return lets the tool finish: the answer that loses nothing.
    if (MessageBox(
            FirmwareWindowTexts::StopToolQuestion, boxCaption(), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2)
        == IDYES)
        QxAvrDude1->Cancel();
}

bool TfrmFirmwareUpload::CloseWaitsForProgrammer(std::function<void()> AfterEnd, bool ask)
{
    // A termination signal: the program's end waits for the step under way and says what was written.
    if (!ask)
        return false;
    FUploadEnd.AfterEnd = std::move(AfterEnd);
    if (FUploadEnd.Asking)
        return true;
    int answer = IDNO;
    {
        const TScopedRestore<bool> asking(FUploadEnd.Asking, true);
        answer = MessageBox(FirmwareWindowTexts::StopToolOnCloseQuestion, boxCaption(),
            MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    }
    if (!QxAvrDude1->Running()) {
        FUploadEnd.AfterEnd = nullptr;
        return false;
    }
    if (answer == IDYES)
        QxAvrDude1->Cancel();
    return true;
}

bool TfrmFirmwareUpload::CloseWaitsForUpload(std::function<void()> AfterEnd, bool ask)
{
    if (QxAvrDude1->Running())
        return CloseWaitsForProgrammer(std::move(AfterEnd), ask);
    if (!QxBootload1->Busy() || FAction != _upload)
        return false;
    FUploadEnd.AfterEnd = std::move(AfterEnd);
    if (FUploadEnd.Stopping)
        return true;
    if (FUploadEnd.Asking) {
        // A termination signal while the question is open stops the upload, whatever it would answer.
        if (!ask) {
            FUploadEnd.Stopping = true;
            QxBootload1->StopAction();
        }
        return true;
    }
    bool stop = !ask;
    if (ask) {
        const TScopedRestore<bool> asking(FUploadEnd.Asking, true);
        // Return waits: the answer that loses nothing.
        stop = MessageBox(FirmwareWindowTexts::StopUploadQuestion, boxCaption(),
                   MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2)
            == IDYES;
        // A termination signal ended the question: its close may not reach here again.
        stop = stop || EndingOnSignal();
    }
    // The upload may have ended while the question was open.
    if (!QxBootload1->Busy() || FAction != _upload) {
        FUploadEnd.AfterEnd = nullptr;
        return false;
    }
    if (stop) {
        FUploadEnd.Stopping = true;
        QxBootload1->StopAction();
    }
    return true;
}

void TfrmFirmwareUpload::CloseAfterUploadEnd()
{
    // The question open over the ended upload or run goes; the close that asked it goes on.
    if (FUploadEnd.Asking) {
        EndMessageBox(FirmwareWindowTexts::StopUploadQuestion, IDNO);
        EndMessageBox(FirmwareWindowTexts::StopToolOnCloseQuestion, IDNO);
    }
    if (!FUploadEnd.AfterEnd || FUploadEnd.Asking)
        return;
    const std::function<void()> close = std::move(FUploadEnd.AfterEnd);
    FUploadEnd.AfterEnd = nullptr;
    close();
}
