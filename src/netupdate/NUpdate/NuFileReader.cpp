/*
 * Hands a file's bytes block by block to a callback, so memory stays at one block whatever the
 * file's size, and returns a stream's bytes whole in one string.
 */
#include "netupdate/NUpdate/NuFileReader.h"

#include "platform/fs/FileStream.h"
#include "platform/fs/Stream.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

bool NuReadRegularFile(const std::string& path, const std::function<void(const uint8_t*, size_t)>& sink)
{
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec))
        return false;
    std::unique_ptr<plat::TFileStream> stream(
        plat::TFileStream::TryOpen(path, plat::fmOpenRead | plat::fmShareDenyNone));
    if (!stream)
        return false;
    constexpr size_t kBlock = size_t(1) << 20;
    std::vector<uint8_t> buffer(kBlock);
    // A read that fails midway gives false after earlier blocks have already reached the sink, so
    // a caller must discard what it gathered.
    try {
        for (;;) {
            const int64_t n = stream->Read(buffer.data(), static_cast<int64_t>(kBlock));
            if (n < 0)
                return false;
            if (n == 0)
                return true;
            sink(buffer.data(), static_cast<size_t>(n));
        }
    } catch (const plat::Exception&) {
        return false;
    }
}

std::string NuReadAll(plat::TStream& Stream)
{
    Stream.SetPosition(0);
    // A negative size counts as empty, and the second resize cuts the string to the bytes really
    // read.
    std::string bytes(static_cast<size_t>(std::max<int64_t>(Stream.Size(), 0)), '\0');
    bytes.resize(static_cast<size_t>(
        std::max<int64_t>(Stream.Read(bytes.data(), static_cast<int64_t>(bytes.size())), 0)));
    Stream.SetPosition(0);
    return bytes;
}
