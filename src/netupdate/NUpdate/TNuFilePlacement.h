#pragma once
// Puts checked files in place all together or not at all, and so that a kill at any moment loses
// nothing: each new file is first put beside its target and each old file gets a backup beside it,
// under a journal (see platform/restarter/SwapJournal.h) written before anything is made; then the
// new files are renamed over their targets. Any failure puts every old file back as it was; a run
// killed on the way is finished (or undone, when no target had changed yet) by the next start of the
// program, which replays the journal, and the backups go once the placement is whole.

#include "platform/restarter/HandOverList.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A file as it was checked: its name, size, SHA-256 and those of its pieces.
using TNuCheckedFile = plat::TListedFile;

class TNuFilePlacement {
public:
    // The journal's name in its folder (the hand-over file's folder).
    static constexpr const char* kJournalName = ".nupdate-journal";

    struct TFailure {
        int Id; // 972: an old file could not be set aside; 973: a new file could not be moved;
                // 976: the journal could not be written
        std::string Arg;
        std::string LogLine;
    };

    explicit TNuFilePlacement(std::string JournalFolder);
    // Executable: the file is a program (a cabinet entry with the execute attribute): it may be run
    // wherever it may be read, whatever mode the file it replaces had.
    void Add(const std::string& From, const std::string& To, bool Executable = false);
    int Count() const { return static_cast<int>(FItems.size()); }
    // Leaves out the file added from From when its target lies in Folder.
    void DropFrom(const std::string& From, const std::string& Folder);
    // The targets of the files added from the First-th on.
    std::vector<std::string> TargetsFrom(int First) const;
    // Places every file in the order added; nullopt when all are placed.
    std::optional<TFailure> PlaceAll();
    // Lines about old files that could not be removed once all were placed.
    const std::vector<std::string>& Leftovers() const { return FLeftovers; }

private:
    struct TItem {
        std::string From;
        std::string To;
        bool Executable = false;
    };
    struct TStep {
        std::string From;
        std::string To;
        std::string New; // beside To
        std::string Backup; // beside To; empty when To did not exist
        unsigned Mode = 0;
    };
    std::optional<TFailure> Prepare(std::vector<TStep>& steps);
    std::optional<TFailure> Swap(std::vector<TStep>& steps);
    void Undo(const std::vector<TStep>& steps, size_t swapped);

    std::string FJournalFolder;
    std::vector<TItem> FItems;
    std::vector<std::string> FLeftovers;
};
