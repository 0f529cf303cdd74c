/*
 * Carries out the chores around the zip tests: running programs, making and comparing file trees,
 * and answering the component's questions from a script. SameTree builds a diff command with Quote
 * and runs it through Shell. ScriptedDialogs and FailureLog record each question and then take the
 * next answer from the front of a queue, with a fixed answer once it is empty. DialogScope makes
 * its script the current dialog policy from construction to destruction.
 */
#include "ZipTestSupport.h"

#include "TestEnv.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace ziptest {

int Shell(const std::string& command, std::string* output)
{
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p)
        return -1;
    std::string text;
    std::array<char, 4096> buf;
    size_t n;
    // Reads to the end of the output before pclose waits, since a program that fills the pipe
    // would otherwise block and never exit.
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
        text.append(buf.data(), n);
    const int status = pclose(p);
    if (output)
        *output = text;
    // A shell ended by a signal has no exit status and answers -1, as a failed popen does.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Quote(const std::string& s)
{
    // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped
    // quote and opens it again: it's becomes 'it'\''s'.
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

void MakeMixedTree(const std::string& root)
{
    fs::create_directories(root + "/empty_folder");
    fs::create_directories(root + "/sub/deeper");
    fs::create_directories(root + "/Příliš žluťoučký");
    testenv::writeFile(root + "/empty.txt", "");
    testenv::writeFile(root + "/readme", "no extension here\n");
    std::string text;
    for (int i = 0; i < 4000; ++i)
        text += "line " + std::to_string(i) + " of a compressible text file\n";
    testenv::writeFile(root + "/sub/text.txt", text);
    // The fixed seed gives the same bytes on each run.
    std::mt19937 rng(1234);
    std::string binary(300000, '\0');
    for (char& c : binary)
        c = static_cast<char>(rng());
    testenv::writeFile(root + "/sub/deeper/random.bin", binary);
    testenv::writeFile(root + "/sub/deeper/zero.bin", std::string(70000, '\0'));
    testenv::writeFile(root + "/Příliš žluťoučký/kůň.txt", "úpěl ďábelské ódy\n");
    testenv::writeFile(root + "/日本語.txt", "non-Latin name\n");
    testenv::writeFile(root + "/sub/empty_inner", "");
}

std::vector<std::string> ListTree(const std::string& root)
{
    std::vector<std::string> out;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        std::string rel = fs::relative(it->path(), root).string();
        // A link to a folder is listed without the slash, and the iterator does not descend into
        // it by default.
        if (it->is_directory() && !it->is_symlink())
            rel += "/";
        out.push_back(rel);
    }
    std::sort(out.begin(), out.end());
    return out;
}

bool SameTree(const std::string& a, const std::string& b, std::string* report)
{
    std::string text;
    const int rc = Shell("diff -r " + Quote(a) + " " + Quote(b), &text);
    if (report)
        *report = text;
    // diff exits with 1 for differences and 2 for trouble, so a tree that cannot be read counts as
    // different too.
    return rc == 0;
}

TZVModalResult ScriptedDialogs::MessageDlg(const std::string& Msg, const std::vector<TZVModalResult>& Buttons)
{
    // Recorded before the script is consulted, so a question without an answer left is still seen
    // by the test.
    messages.push_back(Msg);
    buttons.push_back(Buttons);
    if (answers.empty())
        return TZVModalResult::mrNone;
    const TZVModalResult r = answers.front();
    answers.pop_front();
    return r;
}

bool ScriptedDialogs::PasswordInputDialog(
    const std::string& Caption, const std::string& Prompt, std::string& Value)
{
    captions.push_back(Caption + "|" + Prompt);
    if (passwords.empty())
        return false;
    Value = passwords.front();
    passwords.pop_front();
    return true;
}

DialogScope::DialogScope()
    : FDialogs(std::make_shared<ScriptedDialogs>())
{
    // FDialogs keeps the object alive for the test, which fills the script and reads the records
    // through * and ->.
    SetZVDialogs(FDialogs);
}

DialogScope::~DialogScope()
{
    SetZVDialogs(nullptr);
}

} // namespace ziptest

#include "ArchiveFixture.h"
#include "platform/fs/FileSystem.h"

namespace ziptest {

std::vector<std::string> ArchiveTest::Names(TZipVault& zv)
{
    std::vector<std::string> out;
    TZVArchiveItem F;
    for (bool found = zv.FindFirst("*", F, kAllAttributes, ""); found; found = zv.FindNext(F))
        out.push_back(F.StoredPath + F.FileName);
    return out;
}

bool ArchiveTest::Exists(const std::string& name) const
{
    return plat::PathEntryExists(dir.file("out/" + name));
}

void ArchiveTest::Put(const std::string& name, const std::string& data) const
{
    plat::ForceDirectories(plat::ExtractFilePath(dir.file("out/" + name)));
    testenv::writeFile(dir.file("out/" + name), data);
}

void FailureLog::Attach(TZipVault& zv)
{
    // The handler points to this log, so the log must live as long as the component can still
    // report a failure.
    zv.OnProcessFileFailure = [this](plat::TObject*, const std::string& name, TZVProcessOperation, int native,
                                  int, const std::string& message, TZVAction& action) {
        natives.push_back(native);
        names.push_back(name);
        messages.push_back(message);
        // With the answers {fxaAbort}, the first failure aborts and later ones are ignored.
        action = answers.empty() ? TZVAction::fxaIgnore : answers.front();
        if (!answers.empty())
            answers.erase(answers.begin());
    };
}

std::string IncompressibleBytes(size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(rng());
    return s;
}

} // namespace ziptest
