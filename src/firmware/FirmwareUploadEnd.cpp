// The firmware window at the end of an upload that failed or was stopped: what the clock is left
// with, what the owner must do, and a close of the program that waited for the upload.
#include "firmware/QxBootLoad.h"
#include "firmware/frmFirmwareUploadU.h"
#include "platform/classes/Log.h"
#include "platform/classes/ScopedRestore.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/StdCtrls.h"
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
    } else {
        // Pages went out: what the clock holds now is no firmware it can run.
        const std::string step
            = FUploadEnd.PagesWritten ? FirmwareWindowTexts::NeedsNewUploadText : UploadStoppedText;
        lbUploadStat1->SetCaption(step);
        Memo3->AddLine(step);
        LogWarning(std::string("tessaly: firmware: ") + step);
    }
    if (FUploadEnd.SessionNotEnded) {
        lbUploadStat1->SetCaption(kSessionNotEndedStatus);
        Memo3->AddLine(kSessionNotEndedStatus);
    }
    FUploadEnd.Stopping = false;
    FUploadEnd.PagesWritten = false;
    FUploadEnd.SessionNotEnded = false;
}

bool TfrmFirmwareUpload::CloseWaitsForUpload(std::function<void()> AfterEnd, bool ask)
{
    if (!QxBootload1->Busy() || FAction != _upload)
        return false;
    FUploadEnd.AfterEnd = std::move(AfterEnd);
    if (FUploadEnd.Stopping || FUploadEnd.Asking)
        return true;
    bool stop = !ask;
    if (ask) {
        const TScopedRestore<bool> asking(FUploadEnd.Asking, true);
        stop = MessageBox(FirmwareWindowTexts::StopUploadQuestion,
                   Application && !Application->Title.empty() ? Application->Title : "tessaly",
                   MB_YESNO | MB_ICONQUESTION)
            == IDYES;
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
    if (!FUploadEnd.AfterEnd || FUploadEnd.Asking)
        return;
    const std::function<void()> close = std::move(FUploadEnd.AfterEnd);
    FUploadEnd.AfterEnd = nullptr;
    close();
}
