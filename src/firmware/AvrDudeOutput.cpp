/*
 * Scans console text that arrives in arbitrary pieces, in two ways at once. Take searches the last
 * piece's end joined to the new piece for the bar's start and the failure words, while TakeLines
 * rebuilds lines to remember the first failing one. Both keep state between calls, so pieces must
 * come in order.
 */
#include "firmware/AvrDudeOutput.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

constexpr std::string_view kWriting = "Writing |";
constexpr std::array<std::string_view, 3> kFailureWords { "error:", "failed", "rc=-1" };
// Enough of a piece's end to complete any word that the next piece finishes.
constexpr size_t kTailLength = kWriting.size() - 1;
// A line is kept up to this length: the tool's error lines are short, a runaway one is not read whole.
constexpr size_t kLineLength = 400;

bool holdsFailureWord(std::string_view text)
{
    return std::any_of(kFailureWords.begin(), kFailureWords.end(),
        [&](std::string_view word) { return text.find(word) != std::string_view::npos; });
}

std::string trimmed(const std::string& line)
{
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return line.substr(first, line.find_last_not_of(" \t") - first + 1);
}

} // namespace

void TAvrDudeOutput::NewRun()
{
    FTail.clear();
    FLine.clear();
    FFailureLine.clear();
}

void TAvrDudeOutput::TakeLines(const std::string& piece)
{
    for (const char c : piece) {
        if (c != '\n' && c != '\r') {
            // A failure word beyond the limit is missing from the kept line, though Take still
            // reports it.
            if (FLine.size() < kLineLength)
                FLine += c;
            continue;
        }
        if (FFailureLine.empty() && holdsFailureWord(FLine))
            FFailureLine = trimmed(FLine);
        FLine.clear();
    }
}

std::string TAvrDudeOutput::FirstFailureLine() const
{
    if (!FFailureLine.empty())
        return FFailureLine;
    // Output may stop without a last line break, so the unfinished line counts too.
    return holdsFailureWord(FLine) ? trimmed(FLine) : std::string();
}

TAvrDudeOutput::TResult TAvrDudeOutput::Take(const std::string& piece)
{
    TakeLines(piece);
    const std::string joined = FTail + piece;
    // Eight characters stay, one fewer than the bar's start text, so a start already seen cannot
    // match again and zero the count.
    FTail = joined.substr(joined.size() - std::min(joined.size(), kTailLength));
    TResult result;
    if (joined.find(kWriting) != std::string::npos) {
        FProgress = 0;
        FbStart = true;
    }
    if (FbStart) {
        // Counted in the piece alone: marks in the kept tail belong to an earlier call.
        const int hashes = FProgressChar.CountMatches(piece);
        if (hashes > 0) {
            FProgress += hashes;
            // 25 marks give 25 * 100 / 50 = 50 percent; marks past 50 stay at 100.
            result.Progress = std::min(FProgress * 100 / 50, 100);
        }
    }
    result.Failure = holdsFailureWord(joined);
    return result;
}
