#include "platform/restarter/HandOverList.h"

#include <algorithm>

namespace plat {

namespace {

bool IsDigest(const std::string& s)
{
    if (s.size() != 64)
        return false;
    for (const char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

// A decimal number of digits only that fits an int64_t.
bool Number(const std::string& s, int64_t& value)
{
    if (s.empty() || s.size() > 18)
        return false;
    value = 0;
    for (const char c : s) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// The text up to the next blank from at on (at moves past the blank); the rest when there is none.
std::string Word(const std::string& line, size_t& at)
{
    const size_t blank = line.find(' ', at);
    const size_t end = blank == std::string::npos ? line.size() : blank;
    std::string word = line.substr(at, end - at);
    at = blank == std::string::npos ? line.size() : blank + 1;
    return word;
}

} // namespace

std::string HandOverListText(const std::vector<TListedFile>& Files)
{
    std::string text;
    for (const TListedFile& file : Files) {
        text += std::to_string(file.Size) + " " + file.Sha256 + " " + file.Name + "\n";
        if (file.ChunkBytes <= 0)
            continue;
        text += "chunks " + std::to_string(file.ChunkBytes) + " " + std::to_string(file.Chunks.size()) + "\n";
        for (const std::string& chunk : file.Chunks)
            text += "chunk " + chunk + "\n";
    }
    return text;
}

bool ParseHandOverList(const std::string& Text, std::vector<TListedFile>& Files, std::string& Error)
{
    Files.clear();
    // The piece lines the last file still expects.
    int64_t awaited = 0;
    bool mayChunk = false;
    size_t lineNo = 0;
    const auto fail = [&](const std::string& why) {
        Error = "line " + std::to_string(lineNo) + ": " + why;
        Files.clear();
        return false;
    };
    for (size_t at = 0; at < Text.size();) {
        const size_t eol = std::min(Text.find('\n', at), Text.size());
        std::string line = Text.substr(at, eol - at);
        at = eol + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        size_t pos = 0;
        const std::string first = Word(line, pos);
        if (first == "chunk") {
            if (awaited == 0)
                return fail("a piece digest more than the file's count");
            const std::string digest = line.substr(pos);
            if (!IsDigest(digest))
                return fail("a piece digest that is not 64 lower-case hex digits");
            Files.back().Chunks.push_back(digest);
            --awaited;
            continue;
        }
        if (awaited > 0)
            return fail("a piece digest missing (" + std::to_string(awaited) + " more expected)");
        if (line.empty()) {
            mayChunk = false;
            continue;
        }
        if (first == "chunks") {
            if (!mayChunk)
                return fail("piece digests without a file line before them");
            int64_t bytes = 0;
            int64_t count = 0;
            if (!Number(Word(line, pos), bytes) || bytes < kListChunkMin || bytes > kListChunkMax)
                return fail("a piece size that is not a number from " + std::to_string(kListChunkMin) + " to "
                    + std::to_string(kListChunkMax));
            const std::string countText = Word(line, pos);
            TListedFile& file = Files.back();
            const int64_t expected = file.Size / bytes + (file.Size % bytes != 0 ? 1 : 0);
            if (!Number(countText, count) || pos != line.size() || count != expected)
                return fail("a piece count \"" + countText.substr(0, 24) + "\" where a file of "
                    + std::to_string(file.Size) + " bytes has " + std::to_string(expected));
            file.ChunkBytes = bytes;
            awaited = count;
            mayChunk = false;
            continue;
        }
        TListedFile file;
        if (!Number(first, file.Size))
            return fail("a size that is not a number of bytes");
        file.Sha256 = Word(line, pos);
        if (!IsDigest(file.Sha256))
            return fail("a digest that is not 64 lower-case hex digits");
        file.Name = line.substr(pos);
        if (file.Name.empty())
            return fail("no file name");
        if (file.Name.find('\r') != std::string::npos)
            return fail("a file name with a line break");
        Files.push_back(std::move(file));
        mayChunk = true;
    }
    if (awaited > 0)
        return fail("a piece digest missing (" + std::to_string(awaited) + " more expected)");
    return true;
}

} // namespace plat
