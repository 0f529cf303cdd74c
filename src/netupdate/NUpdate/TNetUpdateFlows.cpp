// The component's own flows: the what's-new text of an announced update, the whole update
// unattended, and that update on a worker thread.

#include "netupdate/NUpdate/TNetUpdate.h"
#include "netupdate/NuProgressForm.h"

#include "netupdate/NUpdate/NuStatusLog.h"
#include "netupdate/NuDialogs.h"
#include "platform/classes/Thread.h"
#include "platform/classes/UndoOnThrow.h"
#include "platform/fs/FileSystem.h"
#include "platform/win/ProcessInfo.h"

namespace {

// The error code of a refused update's failure report.
constexpr int kRefusedError = 11;

// Runs DoUpdate for its component; the component owns it and waits for it when freed.
class TInetThread : public plat::TThread {
public:
    TInetThread(TNetUpdate& Update, bool InitPath)
        : FNetUpdate(Update)
        , FInitPath(InitPath)
    {
    }
    ~TInetThread() override { WaitFor(); }

protected:
    void Execute() override { FNetUpdate.DoUpdate(FInitPath); }

private:
    TNetUpdate& FNetUpdate;
    bool FInitPath;
};

// Runs one check for its component and keeps the answer for the end handler.
class TCheckThread : public plat::TThread {
public:
    TCheckThread(TNetUpdate& Update, bool InitPath)
        : FNetUpdate(Update)
        , FInitPath(InitPath)
    {
    }
    ~TCheckThread() override { WaitFor(); }
    bool Available = false;
    std::string Failure;

protected:
    void Execute() override
    {
        try {
            Available = FNetUpdate.NewVersionAvailable(FInitPath);
        } catch (const std::exception& e) {
            Failure = e.what();
        }
    }

private:
    TNetUpdate& FNetUpdate;
    bool FInitPath;
};

// Ends the connection (deleting the control file) however the flow ends.
class ConnectionEnd {
public:
    explicit ConnectionEnd(TNetUpdate& update)
        : FUpdate(update)
    {
    }
    ~ConnectionEnd()
    {
        if (FArmed)
            FUpdate.StopConnection();
    }
    void Stop()
    {
        FArmed = false;
        FUpdate.StopConnection();
    }
    ConnectionEnd(const ConnectionEnd&) = delete;
    ConnectionEnd& operator=(const ConnectionEnd&) = delete;

private:
    TNetUpdate& FUpdate;
    bool FArmed = true;
};

void OnGui(const std::function<void()>& fn)
{
    plat::TThread::Synchronize(fn);
}

} // namespace

void TNetUpdate::DoUpdate(bool InitPath)
{
    FCancelled = false;
    if (InitPath)
        EnterProgramFolder();
    DoStatus(968, FThreaded ? "Threaded update" : "Non threaded update", 0, 0);
    DoStatus(966, GetOSVersion(), 0, 0);
    DoStatus(967, GetIEVersion(), 0, 0);
    DoStatus(969, GetIDE(), 0, 0);
    DoStatus(970, GetInstalledIDEs(), 0, 0);
    FAppCompsIncluded = false;
    FFTPDirSet = false;
    DropControlFile();
    DoStatus(963, Version(), 0, 0);

    if (StartConnection() != 0)
        return;
    ConnectionEnd end(*this);
    if (UpdateType == ftpUpdate) {
        if (Host.empty())
            throw plat::Exception("No host specified");
        if (FTPConnect() == -1)
            Error();
    }
    if (!((FHintConnect || UpdateType == fileUpdate) && GetControlFile() == 0))
        return;
    if (!ForceUpdate && DoVersionCheck() == 7) {
        FAppClose = false;
        return;
    }
    if (HandleActions() != 0)
        return;

    bool accepted = true;
    if (auto whatsNew = GetWhatsNewStream(); whatsNew && whatsNew->Size() > 0)
        accepted = WhatsNewDialog(*whatsNew) == 0;
    if (auto eula = GetEULAStream(); eula && eula->Size() > 0 && accepted)
        accepted = EULADialog(*eula) == 0;

    if (!(accepted && GetFileDetails() > 0 && ProcessFileDetails() == 0)) {
        FAppClose = false;
        return;
    }
    // A refused application update fails before anything is fetched for it, as in the wizard.
    if (!FUpdateRefusal.empty()) {
        DoStatus(
            kNuRefusedId, FUpdateRefusal.substr(NuFormatStatus(kNuRefusedId, "").size()), 2, kRefusedError);
        return;
    }
    if (ShowDownloadProgress)
        OnGui([this] {
            FProgressForm = std::make_unique<TProgressForm>(nullptr);
            CentreOnScreen(*FProgressForm);
            FProgressForm->Show();
        });
    bool fetched = false;
    {
        const plat::TUndoOnThrow undo([&] { OnGui([this] { FProgressForm.reset(); }); });
        fetched = GetFileUpdates() == 0;
    }
    OnGui([this] { FProgressForm.reset(); });
    UpdateActions();
    end.Stop();
    if (fetched && !FCancelled)
        DoSuccess();
    if (AppNeedsRestart() && !FThreaded)
        DoRestart();
}

void TNetUpdate::DoThreadUpdate(bool InitPath)
{
    // A finished earlier run is joined before the next one starts.
    if (FUpdateThread && FThreaded)
        return;
    FUpdateThread.reset();
    FThreaded = true;
    auto thread = std::make_unique<TInetThread>(*this, InitPath);
    thread->OnTerminate = [this, alive = AliveToken()](plat::TThread*) {
        if (alive)
            ThreadDone(this);
    };
    FUpdateThread = std::move(thread);
    FUpdateThread->Start();
}

void TNetUpdate::NewVersionAvailableThreaded(bool InitPath, TNuCheckDone Done)
{
    if (FUpdateThread && FThreaded)
        return;
    FUpdateThread.reset();
    FCheckCancel.Cancelled = false;
    auto thread = std::make_unique<TCheckThread>(*this, InitPath);
    thread->OnTerminate = [this, alive = AliveToken(), done = std::move(Done)](plat::TThread* ended) {
        if (!alive)
            return;
        FCheckCancel.Cancelled = false; // later flows keep their handles
        // Copied out: the handler may start another run, which frees this thread.
        const auto* check = static_cast<TCheckThread*>(ended);
        const bool available = check->Available;
        const std::string failure = check->Failure;
        if (done)
            done(available, failure);
    };
    FUpdateThread = std::move(thread);
    FUpdateThread->Start();
}

void TNetUpdate::CancelCheck()
{
    FCancelled = true;
    FCheckCancel.Cancel();
}

void TNetUpdate::ThreadDone(plat::TObject*)
{
    if (OnThreadUpdateDone)
        OnThreadUpdateDone(this);
    FThreaded = false;
    DoStatus(960, "", 0, 0);
    if (AppNeedsRestart()) {
        DoStatus(961, "", 0, 0);
        DoRestart();
    }
}
