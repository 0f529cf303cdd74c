#pragma once
// TZVFileExtraction: the archive component's part that extracts entries to files. It decides
// where an entry goes (a stored name stays inside the target folder), whether an existing file
// may be replaced, and writes the entry beside its target, putting it in place only once it is
// verified. One serves a whole extraction: the folders it opens are kept for the entries that
// follow. The entries' data comes from the component's reading of an entry into a stream.

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TZVDirArray;
class TZVEngineContext;
class TZVOptions;
struct TDirItem;
enum class TZVEntryStatus : uint8_t;
namespace plat {
class TStream;
}

// Removes the partial files that killed extractions left below Folder (down to Depth levels of
// sub-folders), never one that a running extraction still writes.
void RemoveLeftoverExtractionFiles(const std::string& Folder, int Depth);

class TZVFileExtraction {
public:
    // Reads entry Index of the directory into Out.
    using TEntryReading = std::function<TZVEntryStatus(int Index, plat::TStream& Out)>;

    // Options are read as they stand at each entry (an overwrite answer "to all" changes them).
    TZVFileExtraction(TZVEngineContext& Context, const TZVOptions& Options, const TZVDirArray& Dir,
        TEntryReading ReadEntry);
    ~TZVFileExtraction();
    TZVFileExtraction(const TZVFileExtraction&) = delete;
    TZVFileExtraction& operator=(const TZVFileExtraction&) = delete;

    // Entry index under name (as the extract-file handler may change it) below targetFolder.
    void ExtractEntryToFile(int index, const std::string& stored, const std::string& targetFolder);
    // Gives the folders of the folder entries extracted so far their entries' times; called once
    // their files are written.
    void RestoreFolderTimes();

private:
    struct TFolderTime {
        std::string Base; // the target folder
        std::string Relative; // the folder below it
        time_t Time;
    };
    std::vector<TFolderTime> FFolderTimes;
    struct TExtractTarget;
    struct TTargetFolders;
    TExtractTarget ResolveTarget(
        const std::string& name, const std::string& original, bool isFolder, const std::string& targetFolder);
    // entryTime: the entry's DOS time.
    bool MayReplaceExisting(uint32_t entryTime, const std::string& original, TExtractTarget& target);
    // False when the entry was not written (skipped, or the operation cancelled).
    // mtime: the time the file gets, -1 for none.
    bool WriteEntryFile(int index, time_t mtime, uint32_t FileAttr, TExtractTarget& target);
    void DropMadeFolders(TExtractTarget& target);

    TZVEngineContext& FContext;
    const TZVOptions& FOptions;
    const TZVDirArray& FDir;
    TEntryReading FReadEntry;
    std::unique_ptr<TTargetFolders> FTargetFolders;
    // The entry's name (as the handler leaves it), its native form and its path below the target.
    std::string FName, FOriginal, FRelative;
};
