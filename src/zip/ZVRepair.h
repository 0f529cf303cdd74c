#pragma once
// TZVRepair: the archive component's part that rebuilds a damaged archive. Every entry whose
// data still verifies is copied as it stands (headers, dates, attributes, method, encryption);
// entries that fail are left out; encrypted ones that cannot be checked, and whole ones in a
// method this engine does not decode, are kept unverified; each of those is noted and told. Candidates come
// from the central directory when it can be read, and from a scan of the local headers, which finds entries
// moved by inserted bytes and those a lost directory no longer names.

#include "zip/ZVTypes.h"

#include <functional>
#include <string>
#include <vector>

class TZVEngineContext;
namespace plat {
class TFileStream;
class TReplacementFile;
} // namespace plat

class TZVRepair {
public:
    // Told of each entry left out or kept unverified, once it is noted; fxaAbort stops the repair.
    using TTell = std::function<TZVAction(const TZVRepairNote& Note)>;

    // Told, on the calling thread, of each entry checked and how far through the file the
    // checks are (percent); false cancels the repair.
    using TProgress = std::function<bool(const std::string& Name, double Percent)>;

    // FileName names the damaged file, which the threads that check entries open again; Notes
    // collects what is left out or kept unverified.
    TZVRepair(TZVEngineContext& Context, const std::string& FileName, std::vector<TZVRepairNote>& Notes,
        TTell Tell, TProgress Progress = {});

    // Writes the entries of File that verify, and a directory for them, into Fresh. False after
    // an abort or a cancel (a full disk the context's policy gives up on among them): Fresh is
    // then to be dropped. Raises when nothing is worth replacing File by, when the result does
    // not read back as written, and as the policy does on a full disk.
    bool Rebuild(plat::TFileStream& File, plat::TReplacementFile& Fresh);

private:
    bool RebuildInto(plat::TFileStream& File, plat::TReplacementFile& Fresh);

    TZVEngineContext& FContext;
    std::string FFileName;
    std::vector<TZVRepairNote>& FNotes;
    TTell FTell;
    TProgress FProgress;
};
