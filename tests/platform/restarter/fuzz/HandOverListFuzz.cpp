/*
 * Aborts whenever the parser breaks a promise, so a fuzzer sees a crash: refusals, accepted
 * entries and the rewritten list are checked in turn.
 */
#include "HandOverListFuzz.h"

#include "platform/restarter/HandOverList.h"

#include <cstdlib>
#include <string>
#include <vector>

void FuzzHandOverList(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<plat::TListedFile> files;
    std::string error;
    if (!plat::ParseHandOverList(text, files, error)) {
        // A refusal must give a reason and leave no half-read entries behind.
        if (error.empty() || !files.empty())
            std::abort();
        return;
    }
    for (const plat::TListedFile& f : files) {
        if (f.Size < 0 || f.Sha256.size() != 64 || f.Name.empty())
            std::abort();
        // The division rounds up: 5000 bytes in pieces of 4096 need (5000 + 4095) / 4096 = 2
        // digests, an empty file none.
        if (f.ChunkBytes == 0 ? !f.Chunks.empty()
                              : f.ChunkBytes < plat::kListChunkMin || f.ChunkBytes > plat::kListChunkMax
                    || int64_t(f.Chunks.size()) != (f.Size + f.ChunkBytes - 1) / f.ChunkBytes)
            std::abort();
    }
    std::vector<plat::TListedFile> again;
    if (!plat::ParseHandOverList(plat::HandOverListText(files), again, error) || again.size() != files.size())
        std::abort();
    // Both lists have the same length by now, so again[i] exists.
    for (size_t i = 0; i < files.size(); ++i)
        if (again[i].Name != files[i].Name || again[i].Size != files[i].Size
            || again[i].Sha256 != files[i].Sha256 || again[i].ChunkBytes != files[i].ChunkBytes
            || again[i].Chunks != files[i].Chunks)
            std::abort();
}
