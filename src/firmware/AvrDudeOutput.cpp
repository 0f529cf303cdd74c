#include "firmware/AvrDudeOutput.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

constexpr std::string_view kWriting = "Writing |";
constexpr std::array<std::string_view, 3> kFailureWords { "error:", "failed", "rc=-1" };
// Enough of a piece's end to complete any word that the next piece finishes.
constexpr size_t kTailLength = kWriting.size() - 1;

} // namespace

TAvrDudeOutput::TResult TAvrDudeOutput::Take(const std::string& piece)
{
    const std::string joined = FTail + piece;
    FTail = joined.substr(joined.size() - std::min(joined.size(), kTailLength));
    TResult result;
    if (joined.find(kWriting) != std::string::npos) {
        FProgress = 0;
        FbStart = true;
    }
    if (FbStart) {
        const int hashes = FProgressChar.CountMatches(piece);
        if (hashes > 0) {
            FProgress += hashes;
            result.Progress = std::min(FProgress * 100 / 50, 100);
        }
    }
    for (std::string_view word : kFailureWords)
        if (joined.find(word) != std::string::npos)
            result.Failure = true;
    return result;
}
