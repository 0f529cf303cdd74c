#pragma once
// Shared helpers of the zip tests: the peer archivers run on generated trees, a scripted
// dialog policy, and small file utilities.

#include "platform/fs/Stream.h"
#include "zip/ZVDialogs.h"

#include <algorithm>
#include <cstdint>

#include <deque>
#include <string>
#include <vector>

namespace ziptest {

// Runs a shell command, answering its exit status and (when wanted) its output.
int Shell(const std::string& command, std::string* output = nullptr);
std::string Quote(const std::string& s);

// Writes a tree of mixed files below root: empty files, an empty folder, text, incompressible
// binary data, nested folders and names with non-ASCII characters.
void MakeMixedTree(const std::string& root);
// True when the two trees hold the same files with the same bytes ("diff -r"); the report
// says what differs.
bool SameTree(const std::string& a, const std::string& b, std::string* report = nullptr);
// n bytes that do not compress, the same for the same seed.
std::string IncompressibleBytes(size_t n, unsigned seed);
// All paths below root, relative, sorted; folders end with "/".
std::vector<std::string> ListTree(const std::string& root);

// Refuses writes after a number of bytes, as a full disk does.
class LimitedDisk : public plat::TMemoryStream {
public:
    explicit LimitedDisk(int64_t room)
        : FRoom(room)
    {
    }
    int64_t Write(const void* buffer, int64_t count) override
    {
        const int64_t n = std::min(count, FRoom);
        FRoom -= n;
        return n > 0 ? plat::TMemoryStream::Write(buffer, n) : 0;
    }

private:
    int64_t FRoom;
};

// Answers message boxes and password dialogs from a script, and records what was asked.
class ScriptedDialogs : public IZVDialogs {
public:
    TZVModalResult MessageDlg(const std::string& Msg, const std::vector<TZVModalResult>& Buttons) override;
    bool PasswordInputDialog(
        const std::string& Caption, const std::string& Prompt, std::string& Value) override;

    std::deque<TZVModalResult> answers; // mrNone when used up
    std::deque<std::string> passwords; // cancel when used up
    std::vector<std::string> messages, captions;
    std::vector<std::vector<TZVModalResult>> buttons;
};

// Installs a scripted policy for a test's lifetime.
class DialogScope {
public:
    DialogScope();
    ~DialogScope();
    ScriptedDialogs& operator*() { return *FDialogs; }
    ScriptedDialogs* operator->() { return FDialogs.get(); }

private:
    std::shared_ptr<ScriptedDialogs> FDialogs;
};

} // namespace ziptest
