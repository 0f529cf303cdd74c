/*
 * Presents a bounded run of bytes, which may continue over several volumes, as one stream. Read
 * moves FSource on whenever a volume gives nothing more, while FDone counts the bytes over all
 * volumes and serves as the position.
 */
#include "zip/ZVSourceWindow.h"

#include <algorithm>

TZVSourceWindow::TZVSourceWindow(plat::TStream* source, int64_t limit, TNextVolume nextVolume)
    : FSource(source)
    , FFirst(source)
    , FStart(source->Position())
    , FLimit(std::max<int64_t>(limit, 0))
    , FNextVolume(std::move(nextVolume))
{
}

int64_t TZVSourceWindow::Read(void* buffer, int64_t count)
{
    auto* p = static_cast<uint8_t*>(buffer);
    int64_t want = std::min(count, FLimit - FDone);
    int64_t got = 0;
    while (want > 0) {
        const int64_t n = FSource->Read(p + got, want);
        if (n > 0) {
            got += n;
            want -= n;
            continue;
        }
        // A result of zero or less counts as the volume's end; without a next volume the caller
        // gets a short count.
        plat::TStream* next = FNextVolume ? FNextVolume() : nullptr;
        if (!next)
            break;
        FSource = next;
    }
    FDone += got;
    return got;
}

int64_t TZVSourceWindow::Seek(int64_t offset, plat::TSeekOrigin origin)
{
    if (origin == plat::TSeekOrigin::soCurrent && offset == 0)
        return FDone;
    // Only the first volume's start is remembered, so there is no way back once FSource has moved
    // on.
    if (origin == plat::TSeekOrigin::soBeginning && offset == 0 && FSource == FFirst) {
        FSource->SetPosition(FStart);
        FDone = 0;
        return 0;
    }
    throw plat::EStreamError("Entry data can only be read from its start");
}

void TZVSourceWindow::SetSize(int64_t)
{
    throw plat::EStreamError("Entry data is read-only");
}
