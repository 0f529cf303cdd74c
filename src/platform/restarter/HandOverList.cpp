/*
 * Turns the list of handed-over files and the pending-update note into lines of text and back, and
 * keeps the note on disk. Both parsers cut the text at line feeds and take fields with Word, so
 * the last field of a file or tell line is simply the rest of the line and may hold blanks.
 * ParseHandOverList carries state between lines: the piece digests still owed and whether a chunks
 * line may come. The note is written as a draft and renamed into place; reading it back also
 * removes it, and its recorded size and digest then show whether the update was installed.
 */
#include "platform/restarter/HandOverList.h"

#include "platform/restarter/Sha256.h"
#include "platform/restarter/SwapJournal.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

// Upper-case digits are refused because digests are later compared as plain strings with the
// lower-case text FileSha256 gives.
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
    // Eighteen digits stay below 10^18, well inside int64_t, so the multiplication below cannot
    // overflow. Leading zeros count towards the limit.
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
    // At the end of the line at becomes line.size(), where a further Word or substr yields empty
    // text instead of throwing. Two blanks in a row give an empty word.
    at = blank == std::string::npos ? line.size() : blank + 1;
    return word;
}

} // namespace

// Checks nothing: a name must hold no line break, and Chunks must fit Size and ChunkBytes, or
// ParseHandOverList refuses the text.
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

// Files is cleared at the start and again on failure, so a caller never gets part of a list. Empty
// text is a valid list of no files.
bool ParseHandOverList(const std::string& Text, std::vector<TListedFile>& Files, std::string& Error)
{
    Files.clear();
    // The piece lines the last file still expects.
    int64_t awaited = 0;
    // True only right after a file line; a blank line or the chunks line itself ends it.
    bool mayChunk = false;
    size_t lineNo = 0;
    const auto fail = [&](const std::string& why) {
        Error = "line " + std::to_string(lineNo) + ": " + why;
        Files.clear();
        return false;
    };
    for (size_t at = 0; at < Text.size();) {
        // A last line without a line feed is read like the others: find gives npos, min turns that
        // into the text's end, and at then lies past it and ends the loop.
        const size_t eol = std::min(Text.find('\n', at), Text.size());
        std::string line = Text.substr(at, eol - at);
        at = eol + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        size_t pos = 0;
        const std::string first = Word(line, pos);
        if (first == "chunk") {
            // A count above zero also guarantees that Files holds the file the digest belongs to.
            if (awaited == 0)
                return fail("a piece digest more than the file's count");
            const std::string digest = line.substr(pos);
            if (!IsDigest(digest))
                return fail("a piece digest that is not 64 lower-case hex digits");
            Files.back().Chunks.push_back(digest);
            --awaited;
            continue;
        }
        // While digests are owed even a blank line refuses the list.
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
            // The lower bound also keeps the division below from dividing by zero.
            if (!Number(Word(line, pos), bytes) || bytes < kListChunkMin || bytes > kListChunkMax)
                return fail("a piece size that is not a number from " + std::to_string(kListChunkMin) + " to "
                    + std::to_string(kListChunkMax));
            const std::string countText = Word(line, pos);
            TListedFile& file = Files.back();
            // Rounds up: 2500000 bytes in pieces of 1048576 give 2 full ones and a rest of 402848,
            // so 3. An empty file has 0, and no chunk lines follow.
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
        // The CR of a CR LF ending is already off; what is caught here is one inside the name or a
        // second one at its end.
        if (file.Name.find('\r') != std::string::npos)
            return fail("a file name with a line break");
        Files.push_back(std::move(file));
        mayChunk = true;
    }
    // The text may also end in the middle of a file's piece digests.
    if (awaited > 0)
        return fail("a piece digest missing (" + std::to_string(awaited) + " more expected)");
    return true;
}

namespace {

// A version text as one line.
std::string OneLine(std::string text)
{
    // Keeps a version from starting a line of its own, which ParsePendingUpdate would read as
    // another field.
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return text;
}

std::string WithSlash(const std::string& folder)
{
    return folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

} // namespace

std::string PendingUpdateText(const TPendingUpdate& Note)
{
    std::string text = "new " + OneLine(Note.NewVersion) + "\nold " + OneLine(Note.OldVersion) + "\n";
    if (!Note.Tell.empty())
        text += "tell " + std::to_string(Note.TellSize) + " " + Note.TellSha256 + " " + Note.Tell + "\n";
    return text;
}

// Lines may come in any order, a repeated one replaces the earlier, and a missing one leaves its
// field empty. On false Note may be partly filled.
bool ParsePendingUpdate(const std::string& Text, TPendingUpdate& Note)
{
    Note = TPendingUpdate();
    for (size_t at = 0; at < Text.size();) {
        const size_t eol = std::min(Text.find('\n', at), Text.size());
        const std::string line = Text.substr(at, eol - at);
        at = eol + 1;
        size_t pos = 0;
        const std::string first = Word(line, pos);
        if (first == "new") {
            Note.NewVersion = line.substr(pos);
        } else if (first == "old") {
            Note.OldVersion = line.substr(pos);
        } else if (first == "tell") {
            if (!Number(Word(line, pos), Note.TellSize))
                return false;
            Note.TellSha256 = Word(line, pos);
            Note.Tell = line.substr(pos);
            if (!IsDigest(Note.TellSha256) || Note.Tell.empty())
                return false;
        } else if (!line.empty()) {
            return false;
        }
    }
    return true;
}

bool WritePendingUpdate(const std::string& Folder, const TPendingUpdate& Note)
{
    const std::string path = WithSlash(Folder) + kPendingUpdateName;
    // The process id keeps two writers from sharing one draft.
    const std::string draft = path + "-" + std::to_string(::getpid());
    const int fd = ::open(draft.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // The content is flushed before the rename, so the final name does not come to stand for a
    // note whose bytes were lost in a crash.
    const bool written = WriteAll(fd, PendingUpdateText(Note)) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written || ::rename(draft.c_str(), path.c_str()) != 0) {
        ::unlink(draft.c_str());
        return false;
    }
    // The rename itself lasts only once the folder is flushed. A failure here is not reported,
    // since the note is already in place.
    if (const int dir = ::open(WithSlash(Folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

// The note is removed before it is parsed, so a damaged one is met once and not at every start.
bool TakePendingUpdate(const std::string& Folder, TPendingUpdate& Note)
{
    const std::string path = WithSlash(Folder) + kPendingUpdateName;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    // A note is a few hundred bytes.
    std::string text(4096, '\0');
    ssize_t n;
    do
        n = ::read(fd, text.data(), text.size());
    while (n < 0 && errno == EINTR);
    ::close(fd);
    ::unlink(path.c_str());
    text.resize(n > 0 ? static_cast<size_t>(n) : 0);
    if (ParsePendingUpdate(text, Note))
        return true;
    Note = TPendingUpdate();
    return false;
}

bool PendingUpdateInstalled(const TPendingUpdate& Note)
{
    // Without a telling file there is nothing to compare, and the update counts as in place.
    if (Note.Tell.empty())
        return true;
    struct stat st { };
    // A missing file or a different size settles the answer without hashing the content.
    if (::stat(Note.Tell.c_str(), &st) != 0 || st.st_size != Note.TellSize)
        return false;
    std::string sha;
    int64_t size = 0;
    return FileSha256(Note.Tell, sha, size) && sha == Note.TellSha256;
}

} // namespace plat
