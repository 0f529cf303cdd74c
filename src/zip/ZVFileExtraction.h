#pragma once
// TZVFileExtraction: the archive component's part that extracts entries to files. It decides
// where an entry goes (a stored name stays inside the target folder), whether an existing file
// may be replaced, and writes the entry beside its target, putting it in place only once it is
// verified. One serves a whole extraction: the folders it opens are kept for the entries that
// follow.

#include <cstdint>
#include <memory>
#include <string>

class TZVBaseArchiver;
struct TDirItem;

class TZVFileExtraction {
public:
    explicit TZVFileExtraction(TZVBaseArchiver& Arc);
    ~TZVFileExtraction();
    TZVFileExtraction(const TZVFileExtraction&) = delete;
    TZVFileExtraction& operator=(const TZVFileExtraction&) = delete;

    // Entry index under name (as the extract-file handler may change it) below targetFolder.
    void ExtractEntryToFile(int index, std::string name, const std::string& targetFolder);

private:
    struct TExtractTarget;
    struct TTargetFolders;
    TExtractTarget ResolveTarget(
        const std::string& name, const std::string& original, bool isFolder, const std::string& targetFolder);
    bool MayReplaceExisting(const TDirItem& entry, const std::string& original, TExtractTarget& target);
    void WriteEntryFile(int index, const TDirItem& entry, uint32_t FileAttr, TExtractTarget& target);

    TZVBaseArchiver& FArc;
    std::unique_ptr<TTargetFolders> FTargetFolders;
};
