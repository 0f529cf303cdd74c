/*
 * Computes the values by which files are compared: a byte sum, a 32-bit size and a version. A
 * version is two 32-bit halves of two 16-bit numbers each, MS holding the first pair and LS the
 * second. Failures come back as -1 or kInvalidVersion instead of an exception from the file
 * checks.
 */
#include "netupdate/NUpdate/NuVersionRoutines.h"

#include "netupdate/NUpdate/NuFileReader.h"
#include "platform/classes/SysUtils.h"

#include <filesystem>
#include <vector>

namespace {

std::optional<long long> Number(const std::string& s)
{
    return plat::TryStrToInt(s);
}

uint32_t Low16(long long v)
{
    return static_cast<uint32_t>(v) & 0xFFFFu;
}

uint32_t Shl16(long long v)
{
    return static_cast<uint32_t>(v) << 16;
}

} // namespace

uint32_t NuByteSumUpdate(uint32_t running, const uint8_t* data, size_t size)
{
    uint32_t sum = running;
    for (size_t i = 0; i < size; ++i)
        sum += data[i];
    return sum;
}

int32_t FileByteSum(const std::string& FileName)
{
    // Starting from all ones is the -1 of the result: bytes 1 and 2 give 2. An empty file gives
    // -1, the same as an unreadable one.
    uint32_t sum = 0xFFFFFFFFu;
    if (!NuReadRegularFile(
            FileName, [&sum](const uint8_t* data, size_t size) { sum = NuByteSumUpdate(sum, data, size); }))
        return -1;
    return static_cast<int32_t>(sum);
}

int32_t NuFileSize32(const std::string& FileName)
{
    std::error_code ec;
    if (FileName.empty() || !std::filesystem::is_regular_file(FileName, ec))
        return -1;
    const auto size = std::filesystem::file_size(FileName, ec);
    if (ec)
        return -1;
    // Sizes from 2 GiB up wrap: 3 GiB gives -1073741824, so compare these values for equality, not
    // order.
    return static_cast<int32_t>(static_cast<uint32_t>(size));
}

plat::TFileVersion NuGetFileVersion(const std::string& FileName)
{
    std::error_code ec;
    if (FileName.empty() || !std::filesystem::is_regular_file(FileName, ec))
        return kInvalidVersion;
    return plat::GetFileVersion(FileName).value_or(kInvalidVersion);
}

plat::TFileVersion StrToVersion(const std::string& Text)
{
    plat::TFileVersion v = kInvalidVersion;
    // A comma wins over a point: "1,2.3" splits into "1" and "2.3", and as "2.3" is no number the
    // result is 1.0.0.0.
    const char sep = Text.find(',') != std::string::npos ? ','
        : Text.find('.') != std::string::npos            ? '.'
                                                         : 0;
    if (sep == 0) {
        if (const auto n = Number(Text)) {
            v.MS = Shl16(*n);
            v.LS = 0;
        }
        return v;
    }
    std::vector<std::string> parts = plat::SplitString(Text, std::string(1, sep));
    // A part that is not a number ends the numbers: the rest counts as one more part.
    size_t count = std::min<size_t>(parts.size(), 4);
    if (!Number(parts[0]))
        count = std::min<size_t>(count, 2);
    else if (parts.size() > 1 && !Number(parts[1]))
        count = std::min<size_t>(count, 3);
    auto num = [&](size_t i) { return i < parts.size() ? Number(parts[i]).value_or(0) : 0; };
    if (count < 2)
        return v;
    v.MS = Shl16(num(0)) | Low16(num(1));
    if (count == 2) {
        v.LS = 0;
    } else if (count == 3) {
        v.LS = Shl16(num(2));
    } else if (Number(parts[3])) {
        v.LS = Shl16(num(2)) | Low16(num(3));
    }
    return v;
}

std::string VersionToStr(const plat::TFileVersion& Version)
{
    return std::to_string(Version.MS >> 16) + "." + std::to_string(Version.MS & 0xFFFF) + "."
        + std::to_string(Version.LS >> 16) + "." + std::to_string(Version.LS & 0xFFFF);
}
