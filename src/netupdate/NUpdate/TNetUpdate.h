#pragma once
// The update component: fetches a control file (an INI file) from a URL into its working folder, decides from
// it whether a newer version exists and which files an update brings, and reports every step as a numbered
// status text (to OnStatus and, with Logging, to the update log). Control-file values hold Windows paths with
// '\'; where a value is used as a local path it reads with '/'. Files this component fetches for itself (the
// control file, the what's-new and licence texts) go to private names made exclusively in the working folder,
// so no download can replace them and nothing else there is touched. A copy never touches its target until
// the new content is complete and flushed: it replaces the target by a rename.

#include "netupdate/NUpdate/NUpdateTypes.h"
#include "netupdate/NUpdate/NuCheckCancel.h"
#include "netupdate/NUpdate/TFileList.h"
#include "netupdate/NUpdate/TLastURLEntry.h"
#include "netupdate/NUpdate/TNetUpdateUtility.h"
#include "netupdate/NUpdate/TPostUpdateInfo.h"
#include "netupdate/NuDialogs.h"
#include "platform/classes/IniFiles.h"
#include "platform/forms/DateTimeFormat.h"
#include "platform/fs/Stream.h"
#include "platform/net/FtpConnection.h"
#include "platform/net/InternetRequest.h"
#include "platform/net/InternetSession.h"
#include "platform/win/FileUtils.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TNuInstall;
class TNuTransfer;
class TProgressForm;
namespace plat {
class TStream;
class TThread;
} // namespace plat

class TNetUpdate : public plat::TComponent {
public:
    // Prefix of the temporary files in the working folder.
    static constexpr const char* kTempPrefix = "NUPD";
    // Largest text read into memory (control file, what's new, licence).
    static constexpr int64_t kMaxTextBytes = int64_t(4) << 20;
    // Most file entries read from one control file.
    static constexpr int kMaxFileEntries = 10000;

    explicit TNetUpdate(plat::TComponent* AOwner);
    ~TNetUpdate() override;

    // ---- Published properties
    std::string Agent = "TNetUpdate";
    bool ApplyPatch = false;
    TNetUpdateAuthentication Authenticate = waNever;
    bool AutoRestart = true;
    TNetUpdateCertCheck CertCheck = ccEnable;
    std::string DateFormat = "dd/mm/yyyy";
    std::string DateSeparator = "/";
    bool ExtractCAB = false;
    bool ExistingConnection = false;
    bool ForceUpdate = false;
    std::string FTPDirectory;
    bool FTPPassive = false;
    std::string Host;
    bool HTTPKeepAliveAuthentication = false;
    bool KeepIntermediateFiles = false;
    std::string LanguageID;
    bool Logging = false;
    TLastURLEntry& LastURLEntry() { return *FLastURLEntry; }
    std::string Password;
    int Port = 21;
    TPostUpdateInfo& PostUpdateInfo() { return *FPostUpdateInfo; }
    std::string Proxy;
    std::string ProxyUserID;
    std::string ProxyPassword;
    bool ShowDownloadProgress = false;
    std::string Signature = "NetUpdate";
    bool SignatureCheck = false;
    std::string TempDirectory = ".";
    std::string TimeFormat = "hh:nn";
    int TimeOut = 0;
    int ReceiveTimeOut = 0;
    std::string TimeSeparator = ":";
    TNetUpdateType UpdateType = httpUpdate;
    TNetUpdateConnect UpdateConnect = nucNoConnect;
    TNetUpdateUpdate UpdateUpdate = nuuPromptOnce;
    std::string URL;
    bool HideURLInLogFile = false;
    std::string UserID;
    bool UseCRC32 = false;
    bool UseWinTempDir = true;
    TNetUpdateVersionCheck VersionCheck = vcUpdateOnly;

    // Setting the log file name also sets the program-wide one.
    const std::string& LogFileName() const { return FLogFileName; }
    void SetLogFileName(const std::string& Value);
    TNetUpdateUtility* Utility() const { return FUtility; }
    void SetUtility(TNetUpdateUtility* Value);
    // The component's own version; writing is ignored.
    std::string Version() const;
    void SetVersion(const std::string&) { }

    // ---- Events
    TNetUpdateStatus OnStatus;
    TNetUpdateFileProgress OnFileProgress;
    TNetUpdateProgressCancel OnProgressCancel;
    TNetUpdateFileDownloaded OnFileDownloaded;
    TNetUpdateFileVersionCheck OnFileVersionCheck;
    TNetUpdateBeforeDownload OnBeforeFileDownload;
    TNetUpdateBeforeUrlToFile OnBeforeUrlToFile;
    TNetUpdateFileNameFromURL OnFileNameFromURL;
    TNetUpdateConvertPrefix OnConvertPrefix;
    TNetUpdateSetParams OnSetAppParams;
    TNetUpdateSetParams OnSetAppParamBefore;
    TNetUpdateSetParams OnSetAppParamAfter;
    TNetUpdateCustomValidate OnCustomValidate;
    TNetUpdateCustomProcess OnCustomProcess;
    TNetUpdateFileList OnGetFileList;
    TNetUpdateTextDownloaded OnDownloadedWhatsNew;
    TNetUpdateTextDownloaded OnDownloadedEULA;
    TNetUpdateBeforePost OnBeforePost;
    TNetUpdateProcessPostResult OnProcessPostResult;
    TNetUpdateRestart OnAppRestart;
    TNetUpdateEvent OnAppDoClose;
    TNetUpdateThreadDone OnThreadUpdateDone;
    TNetUpdateNotify OnSuccess;
    TNetUpdateProgress OnProgress;

    // ---- Public state
    std::string FControlFileName;
    bool FAppClose = false;
    std::string FAppName;
    std::string FAppParam;
    std::string FAppComps;
    bool FSilentRestart = false;
    bool FAppCompsIncluded = false;
    plat::TDateTime FNewVersionDate = 0;
    plat::TDateTime FCurVersionDate = 0;
    std::string FNewVersionInfo;
    std::string FCurVersionInfo;
    std::string FUpdateDescription;
    TFileList FFileList;
    // Set from the GUI thread while a worker's transfer reads it.
    std::atomic<bool> FCancelled { false };
    bool FInProgress = false;
    bool FThreaded = false;
    bool FDialed = false;
    bool FFTPDirSet = false;
    bool FSaveUpdate = false;
    std::string FLocalFileDateCheck;
    void* FHint = nullptr;
    void* FHintConnect = nullptr;
    // The download progress window; DoFileProgress moves it while it exists.
    std::unique_ptr<TProgressForm> FProgressForm;
    bool AppNeedsRestart() const { return FAppClose && !FCancelled && FAppCompsIncluded; }
    bool UACEnabled() const { return true; }

    // ---- The check (this program's use of the component)
    // What an InitPath of true does first: the program's own folder becomes the current one.
    static void EnterProgramFolder();
    // True when the control file announces an update (after StartConnection, GetControlFile and
    // DoVersionCheck); always ends with StopConnection.
    bool NewVersionAvailable(bool InitPath);
    // The check on the worker; Done runs on the GUI thread; CancelCheck ends it at its next step.
    void NewVersionAvailableThreaded(bool InitPath, TNuCheckDone Done);
    void CancelCheck();

    // ---- The component's own flows
    // The what's-new text of an announced update; with showdialog in the built-in dialog. The
    // lines (none for RTF or without a text) belong to the caller.
    std::unique_ptr<plat::TStringList> NewWhatsNew(bool showdialog);
    // The whole update unattended: check, actions, texts, files, restart.
    void DoUpdate() { DoUpdate(true); }
    void DoUpdate(bool InitPath);
    // DoUpdate on a worker thread; its questions and dialogs run on the GUI thread, ThreadDone
    // follows there. Freeing the component cancels the run and waits for it.
    void DoThreadUpdate() { DoThreadUpdate(true); }
    void DoThreadUpdate(bool InitPath);
    void ThreadDone(plat::TObject* Sender);
    void Cancel() { FCancelled = true; }
    void DoSuccess();

    // ---- Connection
    // 0 ready, 1 no connection, 2 Internet handle not opened, 3 dialling failed.
    virtual int StartConnection();
    // 0 connected (FHintConnect is the FTP connection), -1 when there is none.
    virtual int FTPConnect();
    // Closes the handles (a transfer still running fails at its next step) and deletes the control
    // file; 0.
    virtual int StopConnection();
    bool Connected();
    int ConnectionType();
    void HangUp();

    // ---- Control file and decisions
    virtual void GetControlFileURL(std::string& Url);
    // 0 fetched and read, 4 not fetched, 5 wrong signature.
    virtual int GetControlFile();
    // 6 date newer, 7 no new version, 8 unconditional, 9 size, 10 checksum, 11 version, 12 custom.
    virtual int DoVersionCheck();
    // Number of [file<N>] sections read into FFileList.
    virtual int GetFileDetails();
    // 0 when entries remain after filtering, -1 when none does.
    virtual int ProcessFileDetails();
    // The folder of one macro name (upper case), normalised ("." for a name not in the table); empty
    // for WIN and SYS, which name no folder here, and for PF when ProgramFiles is no full path.
    virtual void ConvertPrefix(const std::string& Prefix, std::string& Folder);
    // The text with its macros replaced; empty, with a status and MacroRefusal() saying why, when a
    // macro names no folder here.
    std::string ExpandMacros(const std::string& Text);
    const std::string& MacroRefusal() const { return FMacroRefusal; }
    plat::TDateTime ParseDateTime(const std::string& DateText, const std::string& TimeText);
    void URLGet(std::string& Url);
    void URLPut(const std::string& Url);
    plat::TDateTime UpdateDateGet();
    void UpdateDatePut(plat::TDateTime DateTime);

    // ---- Transfers
    // The working folder with a trailing '/'.
    void WinTempDir(std::string& Folder);
    std::string URLtoFile(const std::string& url);
    std::string URLToDomain(const std::string& url);
    std::string MakeProxyUrl(
        const std::string& url, const std::string& proxyuser, const std::string& proxypwd);
    // How the last network download's length was wrong; asked while its status 908 is told.
    TNuLengthFault LengthFault() const;
    // Reports the calling thread's last transport error (976), with an error box when nobody
    // listens to the reports and the update is not silent.
    void Error();
    // Posts PostUpdateInfo's body to its server; the answer is kept in its FPostResult.
    void DoPostUpdateInfo();
    // Fetches url into the folder tgt (with trailing '/'), or onto tgt itself when it names a file.
    bool URLGetFile(void* hfile, const std::string& url, const std::string& tgt, bool uncompress);
    bool CopyLocalFile(const std::string& Source, const std::string& Target);
    std::unique_ptr<plat::TStringList> DownloadToStrings(const std::string& Url);
    std::unique_ptr<plat::TMemoryStream> DownloadToStream(const std::string& Url);
    std::unique_ptr<plat::TStringList> GetWhatsNew();
    std::unique_ptr<plat::TMemoryStream> GetWhatsNewStream();
    std::unique_ptr<plat::TStringList> GetEULA();
    std::unique_ptr<plat::TMemoryStream> GetEULAStream();
    virtual void DoFileProgress(const std::string& FileName, int64_t Pos, int64_t Size);
    virtual void DoProgressCancel(bool& Cancel);
    // Raises OnFileDownloaded.
    virtual void CustomProcess(const std::string& fn);

    // ---- Installing an update: actions, fetching, checking, unpacking and placing the files
    // Where the control file came from; programs are started only for the first two.
    enum class TControlSource { None, LocalFolder, Https, Other };
    TControlSource FControlSource = TControlSource::None;
    // 0 (go on) or -1 (stop).
    virtual int HandleActions();
    // 0, or -1 when cancelled or when the post's result was refused.
    virtual int UpdateActions();
    // 0 when every chosen file arrived, passed its checks and was placed; -1 otherwise, and then
    // no file is placed.
    virtual int GetFileUpdates();
    // This program carries no patch tool: nothing is written.
    virtual void ExtractPatcher();
    // Runs a command line (split like a command line, no shell) and waits; True for exit code 0,
    // False otherwise with the last error 8192 + the exit code.
    bool RunAndWait(const std::string& CommandLine, bool ShowWindow, const std::string& Message,
        const std::string& Caption, bool ShowAnimation);
    // Whether control-file actions may start programs: a control file from a local folder or
    // fetched over HTTPS with the certificate check on.
    bool ProgramsAllowed() const;
    // Why the last control file's application update was refused (the status 980 text); empty
    // when it was not.
    const std::string& UpdateRefusal() const { return FUpdateRefusal; }

    // ---- Restart into the new version
    // Hands the application components waiting in the working folder to the restarter and ends the program
    // (or calls OnAppDoClose). Refuses, with the program left running, when it is cancelled or declined, when
    // a component's place cannot be replaced, or when the restarter does not start (950).
    virtual void DoRestart();
    // Why the last DoRestart kept the program running although it was allowed to go on (refused,
    // a place that cannot be replaced, a restarter that did not start); empty otherwise.
    const std::string& RestartFailure() const { return FRestartFailure; }
    // What the restarter left in the hand-over file when it had to put the old files back (the
    // program it started again is this one); the note is removed. Empty when there is none.
    static std::string TakeRollBackNote();
    // Writes the carried restarter as "nusetup.ex_" into the working folder and expands it to
    // "nusetup.exe"; raises plat::EFCreateError when it cannot be written.
    virtual void ExtractRestarter();

    // ---- Versions
    // Whether the new file (version text, size, checksum) is newer than the local one; a version
    // comparison rewrites both texts as dotted versions.
    virtual bool IsNewerVersion(
        std::string& NewVersion, std::string& LocalFile, int NewSize, int NewCheckSum);
    plat::TFileVersion GetFileVersion(const std::string& FileName);

    // ---- What's new, licence agreement and HTML pages
    // RTF: the first five bytes, upper-cased, begin "{\RTF"; HTML: "</" anywhere. Both leave the
    // stream at position 0.
    static bool IsRTFStream(plat::TStream& Stream);
    static bool IsHTMLStream(plat::TStream& Stream);
    // 0 accepted, -1 not (938 reported); plain and HTML text go to OnDownloadedWhatsNew when it is
    // assigned.
    virtual int WhatsNewDialog(plat::TMemoryStream& ms);
    // 0 accepted, -1 not; OnDownloadedEULA sees the text first when it is assigned.
    virtual int EULADialog(plat::TMemoryStream& Stream);
    // The page as a modal dialog over the owner when that is a control.
    void ShowHTMLDialog(const std::string& PageURL);

    // ---- Status and log
    virtual void DoStatus(int Id, const std::string& Arg, int StatusCode, int ErrCode);
    void AddToLog(const std::string& S);
    virtual std::string GetOSVersion();
    virtual std::string GetIEVersion();
    virtual std::string GetIDE();
    virtual std::string GetInstalledIDEs();

protected:
    void Notification(plat::TComponent* AComponent, plat::TOperation Operation) override;
    // Cancels a running update worker and waits for it; its end handler never runs. A subclass
    // whose overrides the worker calls (DoStatus, ...) calls this first in its own destructor.
    void StopUpdateThread();

private:
    // The halves that fetch and that install, acting on this component's settings and events.
    friend class TNuTransfer;
    friend class TNuInstall;
    std::unique_ptr<TNuTransfer> FTransfer;
    std::unique_ptr<TNuInstall> FInstall;

    // The built-in dialog's texts from the plain section (whatever LanguageID says).
    TNuTextDialog TextDialogTexts(const std::string& Section, plat::TMemoryStream& Text);
    // Deletes the control file's copy, if any, and forgets it.
    void DropControlFile();
    // The control file; an empty document when it is missing or too large. The copy GetControlFile
    // fetched is read once, and every later step looks it up in that reading.
    std::shared_ptr<plat::TMemIniFile> OpenControlFile() const;
    // A local path from a control-file value: macros expanded, '\' as '/'.
    std::string LocalPathValue(const std::string& Text);
    void ReadApplicationSection(plat::TCustomIniFile& ini);
    void ReadFileEntry(plat::TCustomIniFile& ini, int number);
    void ProcessMessages();
    // "\n" (a backslash and the letter n) becomes CR.
    static std::string WithLineBreaks(const std::string& text);
    // A direct log line, written whatever Logging says.
    void LogFailure(const std::string& Line);

    std::shared_ptr<plat::TInternetSession> FInternet;
    TNuCheckCancel FCheckCancel;
    std::unique_ptr<plat::TFtpConnection> FFtp;
    std::unique_ptr<TLastURLEntry> FLastURLEntry;
    std::string FRestartFailure;
    std::string FUpdateRefusal;
    std::string FMacroRefusal; // of the last ExpandMacros
    std::unique_ptr<TPostUpdateInfo> FPostUpdateInfo;
    TNetUpdateUtility* FUtility = nullptr;
    std::string FLogFileName;
    // The update worker, owned so that freeing the component can wait for it; its end handler asks the
    // component's AliveToken() whether the component still exists.
    std::unique_ptr<plat::TThread> FUpdateThread;
};
