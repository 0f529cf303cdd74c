#pragma once
// The update component's transfer half, owned by the component: fetching a URL (HTTP, HTTPS, FTP or a
// local copy) onto a file through a temporary one beside it, the login it may need, the unpacking after
// arrival and the message-loop passes while it waits. It acts on its component's settings and events.

#include "netupdate/NUpdate/NUpdateTypes.h"
#include "netupdate/NUpdate/TNuPart.h"
#include "platform/classes/IniFiles.h"
#include "platform/fs/OwnedName.h"
#include "platform/net/InternetRequest.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class TNuTransfer : public TNuPart {
public:
    using TNuPart::TNuPart;

    // Fetches url into a fresh private file in the working folder, refusing sources larger than
    // maxBytes (0: no limit) and a request that takes longer than the component's time-out allows
    // (RequestBudget); the file's path, empty when nothing arrived.
    std::unique_ptr<plat::TOwnedName> FetchPrivate(const std::string& url, int64_t maxBytes);
    // How long one of the engine's own small fetches (the control file, the texts) may take as a
    // whole: the component's longer time-out, or the transport's default when neither is set.
    std::chrono::milliseconds RequestBudget() const;
    bool URLGetFileInto(void* hfile, const std::string& url, const std::string& tgt, bool uncompress,
        const std::string& privateTarget, int64_t maxBytes);
    // A file entry's download into folder: URLGetFileInto under one deadline for the whole request,
    // the request budget plus the time its bytes take at the least rate, kComponentBudgetBytes a
    // request budget (about 1 KiB/s at the minute's default, 32 KiB/s at a 2 s time-out).
    bool FetchEntry(void* hfile, const std::string& url, const std::string& folder, int64_t maxBytes);
    static constexpr size_t kComponentBudgetBytes = 64 * 1024;
    // The working folder; empty, with a status saying why, when it is the system's and no private
    // one can be had there (the current folder is no stand-in).
    std::string WorkFolder();
    std::string TextSectionURL(const std::string& section);
    // The what's-new text's address after the before-download event, announced with 937; none without the
    // section.
    std::optional<std::string> WhatsNewURL();
    // URLGetFile's own unpacking of a file that arrived in the folder tgt.
    void UnpackArrived(const std::string& Path, const std::string& tgt, bool Announce);
    // The message-loop pass after each 4 KiB block of a network download. The GUI side's whole pass
    // (timers, input, the window system: a system call each time) runs at most every kMessagePassSlice; the
    // passes in between serve the program's own queue, where posted messages and handed-over calls wait.
    static constexpr auto kMessagePassSlice = std::chrono::microseconds(500);
    void ProcessMessagesPaced();

    // The name of the control file's copy while there is one.
    std::unique_ptr<plat::TOwnedName> FControlCopy;
    // GetControlFile's reading of the control file's copy.
    std::shared_ptr<plat::TMemIniFile> FControl;
    // Set while a file delivered by OnBeforeUrlToFile is the last one that arrived.
    bool FDeliveredByHandler = false;
    bool FRequireSecureRoute = false; // the file being fetched must end on HTTPS
    bool FRefuseHtml = false; // the file being fetched is no page: an HTML answer is refused
    // The address the last network download's answer came from, after its redirects (empty for a
    // local copy, a handler's delivery, and a download that failed).
    std::string FArrivedFrom;
    bool ArrivedOverHttps() const;
    // Url is asked for over HTTPS with the certificate checked, on this connection as in the settings.
    bool CheckedHttps(const std::string& Url) const;
    // How the last network download's length was wrong (told as status 908).
    TNuLengthFault FLengthFault = TNuLengthFault::None;
    // Set while the file being fetched is hashed as it arrives; a network download that placed it
    // leaves its SHA-256, those of its pieces, size and place here (the digest empty otherwise).
    bool FHashArrival = false;
    std::string FArrivalSha256;
    std::vector<std::string> FArrivalChunks;
    int64_t FArrivalSize = -1;
    std::string FArrivalPath;

private:
    // What became of a network download.
    enum class TArrival { None, Placed, NotPlaced };
    // The HTTP, HTTPS or FTP transfer of url onto target (through a temporary file beside it).
    TArrival NetDownload(void* hfile, const std::string& url, const std::string& name,
        const std::string& target, int64_t maxBytes);
    // The request for url over HTTP, HTTPS or FTP (as UpdateType says), with the length it announces
    // (0 when none) and the address its answer comes from, after redirects.
    std::unique_ptr<plat::TInternetRequest> OpenRequest(
        void* hfile, const std::string& url, const std::string& name, int64_t& expected, std::string& from);
    std::unique_ptr<plat::TInternetRequest> OpenHttp(void* hfile, const std::string& url);
    std::unique_ptr<plat::TInternetRequest> OpenFtp(
        void* hfile, const std::string& url, const std::string& name, int64_t& expected);
    // The login dialog for url's host; false after Cancel (reported).
    bool AskLogin(const std::string& url);
    // A transport failure told in the engine's words (976, and the error box where Error shows one).
    void ReportFailure(const std::string& Text, int Code);
    // What follows a file's arrival in its place: the delivery event, then unpacking beside it.
    void AfterDownload(const std::string& target, bool uncompress);

    std::chrono::steady_clock::time_point FLastMessagePass;
    // While set, each request of a download ends as timed out when it takes longer.
    std::optional<std::chrono::milliseconds> FRequestBudget;
    double FBudgetRate = 0; // TRequestSetup::MinimumRate of those requests
};
