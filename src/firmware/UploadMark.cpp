/*
 * Keeps one marker file per line, with its path worked out in the constructor and then tested,
 * created or removed through that path. An empty folder leaves the path empty, which makes Present
 * false and Set do nothing. The folder setting is a separate global under its own mutex; the
 * constructor takes its folder as an argument and does not read that setting.
 */
#include "firmware/UploadMark.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>

namespace {

std::mutex gFolderLock;
std::string gFolder;

} // namespace

void SetUploadMarkFolder(const std::string& folder)
{
    const std::lock_guard<std::mutex> lock(gFolderLock);
    gFolder = folder;
}

std::string UploadMarkFolder()
{
    const std::lock_guard<std::mutex> lock(gFolderLock);
    return gFolder;
}

TUploadMark::TUploadMark(const std::string& folder, const std::string& line)
    : FLine(line)
{
    if (folder.empty())
        return;
    // One mark per line, named by the line's bytes in hex: a port path or an address holds
    // characters a file name must not.
    static const char digits[] = "0123456789abcdef";
    std::string name = "upload-under-way-";
    // High half of the byte first: "COM3" gives upload-under-way-434f4d33.
    for (unsigned char c : line) {
        name += digits[c >> 4];
        name += digits[c & 15];
    }
    FPath = (std::filesystem::path(folder) / name).string();
}

bool TUploadMark::Present() const
{
    std::error_code ec;
    return !FPath.empty() && std::filesystem::exists(FPath, ec);
}

void TUploadMark::Set(bool on) const
{
    if (FPath.empty())
        return;
    std::error_code ec;
    if (!on) {
        std::filesystem::remove(FPath, ec);
        return;
    }
    // An ofstream does not create missing folders.
    std::filesystem::create_directories(std::filesystem::path(FPath).parent_path(), ec);
    std::ofstream(FPath, std::ios::trunc) << FLine << '\n';
}
