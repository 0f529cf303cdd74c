#pragma once
// The update component's install half, owned by the component: checking each fetched file and lining up
// where it goes, the trusted route for files that run or land outside the working folder, the programs an
// update starts, and the restarter's hand-over of the application components. It acts on its component's
// settings and events.

#include "netupdate/NUpdate/TFileDescription.h"
#include "netupdate/NUpdate/TNuFilePlacement.h"
#include "netupdate/NUpdate/TNuPart.h"

#include <string>
#include <vector>

class TNuInstall : public TNuPart {
public:
    using TNuPart::TNuPart;

    bool RunProgram(const std::vector<std::string>& Args, const std::string& OutputFile, bool ShowAnimation,
        const std::string& Message, const std::string& Caption);
    // Checks a fetched entry and lines up where its files go; false (reported) when it fails.
    bool StageEntry(TFileDescription& Entry, const std::string& Folder, const std::string& Name,
        const std::string& Url, TNuFilePlacement& Placement);
    bool IsAppComponent(const std::string& Name) const;
    // Run or placed outside the working folder: trusted control file and route (false with the reason).
    bool NeedsTrustedRoute(const TFileDescription& Entry, const std::string& Name);
    bool TrustedRoute(const std::string& Name, const std::string& Url, std::string& Why) const;
    // The most bytes a download without an announced size of its own may bring, and the free space it
    // leaves on the disk at least.
    static constexpr int64_t kUnsizedCeiling = int64_t(256) << 20;
    static constexpr int64_t kDiskReserve = int64_t(64) << 20;
    // The most bytes a file entry's download into Folder may bring: its announced size where that
    // describes the download itself; otherwise (Ceiling set) kUnsizedCeiling, less where the disk
    // would keep less than kDiskReserve free (0 or below: no room at all).
    int64_t DownloadBound(const TFileDescription& Entry, const std::string& Name, const std::string& Folder,
        bool& Ceiling) const;
    // Why an entry is refused before it is fetched although its route is right: a program file with
    // nothing to check it by, or no room for a download without an announced size; empty otherwise.
    std::string UncheckedRefusal(const TFileDescription& Entry, const std::string& Name, int64_t Bound) const;
    // The component names of "appcomps" (blanks, tabs, commas or semicolons between them), without
    // folder parts.
    std::vector<std::string> AppComponentNames() const;
    // Starts an action program or opens a document; the update does not wait.
    void StartActionProgram(const std::string& Key, const std::string& Program, const std::string& Params);
    // The application the restarter starts: an absolute "appname" as it stands, a bare one in the
    // current folder.
    std::string RestartApplication() const;
    // The restarter's parameters; the program's files are those of InstallFolder.
    std::string RestarterCommandLine(const std::string& Work) const;
    // The downloaded components' places; false with the first one that cannot be replaced.
    bool ComponentsReplaceable(
        const std::string& Work, const std::string& InstallFolder, std::string& Blocked) const;
    void WriteHandOver(const std::string& InstallFolder) const;
    // The note that this update is handed over (see HandOverList.h), left until the restarter
    // commits its swap; false when it could not be written.
    bool WritePendingNote(const std::string& InstallFolder) const;

    // The place a file entry's download lands in (the file that stays there when nothing unpacks
    // or patches it).
    std::string EntryPlace(const TFileDescription& Entry, const std::string& Name);
    // The first name of a program's command line (the program, a parameter, a word of a parameter)
    // that reaches a place of FUntrustedPlaces, or a file in the working folder or the program's
    // folder that is not among FTrustedPlaces; empty when none does.
    std::string UntrustedFileNamed(const std::string& Program, const std::string& Params) const;
    // Why a program the update starts may not run as asked while this update has a file that did not,
    // or will not, come from a local folder or HTTPS, or the working folder holds one this update did
    // not bring: it runs command lines (a shell, an interpreter, a program that starts another, see
    // NuCommandLines.h), which reach those files by spellings no word check sees (a pattern, quotes, a
    // variable, a folder changed to); or it is a file this update brought. Empty when it may run.
    std::string CommandLineRefusal(const std::string& Program, const std::vector<std::string>& Args) const;
    // The same for an action's program File (as plat::FindProgram found it): beyond that, no program
    // is given arguments at all while that holds, whatever it is.
    std::string ActionRefusal(const std::string& File, const std::vector<std::string>& Args) const;

    std::vector<TNuCheckedFile> FArrivedComponents; // as checked: the restarter's list
    // Places of the current update's files that did not come from a local folder or over HTTPS with
    // the certificate check (fetched otherwise, refused, failed).
    std::vector<std::string> FUntrustedPlaces;
    // Places of the files the current update brought from a local folder or over HTTPS with the
    // certificate check; nothing an earlier run left counts.
    std::vector<std::string> FTrustedPlaces;
    // Set once this update's files are fetched: until then every entry of the control file counts by
    // the route its address will take.
    bool FFilesFetched = false;
    // Each entry of the current update that arrived: its staging folder, where a cabinet set finds
    // its other cabinets, and whether it came by a trusted route.
    struct TStagedEntry {
        std::string Folder;
        std::string Url;
        bool Trusted = false;
    };
    std::vector<TStagedEntry> FStagedEntries;

private:
    bool VerifyEntryFile(const TFileDescription& Entry, const std::string& File, const std::string& Url);
    // Whether the control file's actions or the patch tool start the file placed at Place, or name it
    // among their parameters.
    bool StartedByName(const std::string& Place);
    // The folder a file entry's download lands in; empty for the current folder.
    std::string EntryFolder(const TFileDescription& Entry, const std::string& Work) const;
    // The folders whose files run only when this update brought them by a trusted route: the
    // working folder and the folders of this program and of the one the restarter starts.
    std::vector<std::string> GuardedFolders() const;
    // Why a command line may not run now (see CommandLineRefusal); empty when nothing stands against it.
    std::string CommandLineRisk() const;
    // The address of the control file's first entry that will not come from a local folder or over
    // HTTPS with the certificate check; empty when there is none.
    std::string UntrustedEntryComing() const;
    // Refuses File when it is a place of this update's files while CommandLineRisk holds.
    std::string BroughtRefusal(const std::string& File) const;
    bool ApplyPatchFile(TFileDescription& Entry, const std::string& Patch, const std::string& Copy);
    // Why a cabinet staged at Path may not feed the unpacking of another cabinet's set: a set is as
    // trusted as its least trusted cabinet. Empty when it came by a trusted route.
    std::string UntrustedSetCabinet(const std::string& Path) const;
};
