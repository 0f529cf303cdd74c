// The program's dialogs for the zip engine: an archive component without handlers asks through
// the class library's confirmation box and password dialog.

#include "app/ZipDialogs.h"

#include "ZipBuilder.h"
#include "platform/classes/Component.h"
#include "platform/forms/Dialogs.h"
#include "zip/ZipVault.h"

#include "TestEnv.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using Vault = std::unique_ptr<TZipVault, plat::ComponentDeleter>;

ziptest::Entry Named(const std::string& name, const std::string& data)
{
    ziptest::Entry e;
    e.name = name;
    e.data = data;
    return e;
}

// Each test starts with the program's dialogs installed and swaps in its own message box or input
// query handler, so no real dialog opens. The component from Open has no handlers of its own,
// which leaves these dialogs to answer its questions.
class ZipDialogs : public ::testing::Test {
protected:
    void SetUp() override { InstallZipDialogs(); }
    void TearDown() override
    {
        // These hooks outlive a test, and the lambdas set in the test bodies capture locals by
        // reference. Those locals are gone once the body returns, so a handler left in place would
        // write into dead variables when a later test raises a dialog.
        SetZVDialogs(nullptr);
        plat::SetMessageDlgHandler(nullptr);
        plat::SetInputQueryHandler(nullptr);
    }
    // Writes the entries to a.zip, overwriting an earlier one, and returns a component with that
    // archive open. It has no owner, so the returned pointer alone keeps it alive.
    Vault Open(const std::vector<ziptest::Entry>& entries)
    {
        ziptest::Archive a;
        a.entries = entries;
        testenv::writeFile(dir.file("a.zip"), ziptest::Build(a));
        Vault zv(new TZipVault(nullptr));
        zv->SetFileName(dir.file("a.zip"));
        zv->OpenArchive(0);
        zv->SetBaseDir(dir.file("out"));
        // Does nothing when the folder exists; a test that removed it gets an empty one back.
        std::filesystem::create_directories(dir.file("out"));
        return zv;
    }
    testenv::TempDir dir;
};

TEST_F(ZipDialogs, OverwriteIsAskedInAConfirmationBoxAndNoToAllHolds)
{
    auto zv = Open({ Named("a.txt", "new a"), Named("b.txt", "new b") });
    testenv::writeFile(dir.file("out/a.txt"), "old a");
    testenv::writeFile(dir.file("out/b.txt"), "old b");
    zv->Options().SetOverwriteMode(TZVOverwriteMode::omPrompt);
    std::vector<std::string> asked;
    plat::SetMessageDlgHandler(
        [&](const std::string& msg, plat::TMsgDlgType type, const std::vector<plat::TMsgDlgBtn>& b) {
            asked.push_back(msg);
            EXPECT_EQ(type, plat::TMsgDlgType::mtConfirmation);
            EXPECT_EQ(b,
                (std::vector<plat::TMsgDlgBtn> { plat::TMsgDlgBtn::mbYes, plat::TMsgDlgBtn::mbNo,
                    plat::TMsgDlgBtn::mbNoToAll, plat::TMsgDlgBtn::mbYesToAll }));
            // One answer has to serve both clashing files: a.txt raises the question and b.txt
            // must be skipped without a second one.
            return plat::mrNoToAll;
        });
    zv->ExtractFiles("*.*", kAllAttributes, "");
    // Fatal on a mismatch, because asked[0] is read next.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("Overwrite file \"" + dir.file("out/a.txt") + "\""), std::string::npos)
        << asked[0];
    // The answer is kept in the component's own options, replacing omPrompt.
    EXPECT_EQ(zv->Options().OverwriteMode(), TZVOverwriteMode::omNever);
    EXPECT_EQ(testenv::readFile(dir.file("out/a.txt")), "old a");
    EXPECT_EQ(testenv::readFile(dir.file("out/b.txt")), "old b");
}

TEST_F(ZipDialogs, FailureBoxAnswersBecomeActions)
{
    // A file in the way of a folder the entry needs: the failure box with Abort, Retry, Ignore.
    auto zv = Open({ Named("f/x.txt", "x"), Named("y.txt", "y") });
    testenv::writeFile(dir.file("out/f"), "a file, not a folder");
    std::vector<std::vector<plat::TMsgDlgBtn>> boxes;
    plat::SetMessageDlgHandler(
        [&](const std::string&, plat::TMsgDlgType, const std::vector<plat::TMsgDlgBtn>& b) {
            boxes.push_back(b);
            // Retry would meet the same obstacle, since nothing moves the file out of the way.
            return plat::mrIgnore;
        });
    zv->ExtractFiles("*.*", kAllAttributes, "");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0],
        (std::vector<plat::TMsgDlgBtn> {
            plat::TMsgDlgBtn::mbAbort, plat::TMsgDlgBtn::mbRetry, plat::TMsgDlgBtn::mbIgnore }));
    EXPECT_EQ(testenv::readFile(dir.file("out/y.txt")), "y") << "ignored, the next entry follows";
}

TEST_F(ZipDialogs, PasswordIsAskedInThePasswordDialog)
{
    ziptest::Entry secret = Named("s.txt", "secret data");
    secret.password = "pw";
    auto zv = Open({ secret });
    std::vector<std::string> captions;
    plat::SetInputQueryHandler(
        [&](const std::string& caption, const std::string& prompt, std::string& value) {
            captions.push_back(caption);
            EXPECT_EQ(prompt, "Enter password: ");
            // The answer travels back through the reference; returning true accepts it, while
            // false means Cancel.
            value = "pw";
            return true;
        });
    std::string text;
    zv->ExtractToString("s.txt", text);
    EXPECT_EQ(text, "secret data");
    // Comparing the whole list also checks that the question came exactly once.
    EXPECT_EQ(captions, (std::vector<std::string> { "Password for \"s.txt\"" }));
}

// A wrong answer is said in the next question; Cancel ends the extraction as cancelled: no failure
// box about an invalid password, no file, no question for the next entry.
TEST_F(ZipDialogs, TheBoxSaysAWrongPasswordAndItsCancelCancels)
{
    ziptest::Entry first = Named("a.txt", "first secret");
    first.password = "pw";
    // Both entries share a password, so the one accepted for a.txt must also open b.txt: the first
    // row expects two prompts in total, both spent on a.txt.
    ziptest::Entry second = Named("b.txt", "second secret");
    second.password = "pw";
    const struct {
        const char* name;
        std::vector<std::string> answers; // "" stands for Cancel
        std::vector<std::string> prompts;
        bool extracted;
    } rows[] = {
        { "wrong, then right", { "pq", "pw" }, { "Enter password: ", "Wrong password. Enter password: " },
            true },
        { "cancelled", { "" }, { "Enter password: " }, false },
        { "wrong, then cancelled", { "pq", "" }, { "Enter password: ", "Wrong password. Enter password: " },
            false },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Without this, the files extracted by the first row would still be there when the
        // cancelled rows check that none exist.
        std::filesystem::remove_all(dir.file("out"));
        auto zv = Open({ first, second });
        std::vector<std::string> prompts;
        size_t next = 0;
        plat::SetInputQueryHandler([&](const std::string&, const std::string& prompt, std::string& value) {
            prompts.push_back(prompt);
            // Once the answers run out, further questions are cancelled, so an unexpected one ends
            // the run and shows up as an extra prompt. In the third row "pq" returns true and is
            // rejected, then "" returns false and cancels.
            const std::string answer = next < row.answers.size() ? row.answers[next++] : std::string();
            value = answer;
            return !answer.empty();
        });
        std::vector<std::string> boxes;
        plat::SetMessageDlgHandler(
            [&](const std::string& msg, plat::TMsgDlgType, const std::vector<plat::TMsgDlgBtn>&) {
                boxes.push_back(msg);
                return plat::mrIgnore;
            });
        EXPECT_NO_THROW(zv->ExtractFiles("*.*", kAllAttributes, ""));
        EXPECT_EQ(prompts, row.prompts);
        // The message is evaluated only when the check fails, that is when boxes has an element,
        // so front() is never called on an empty vector.
        EXPECT_TRUE(boxes.empty()) << boxes.front();
        // A cancelled entry does not count as a failed one.
        EXPECT_EQ(zv->FailedEntryCount(), 0);
        EXPECT_EQ(std::filesystem::exists(dir.file("out/a.txt")), row.extracted);
        EXPECT_EQ(std::filesystem::exists(dir.file("out/b.txt")), row.extracted);
        if (row.extracted) {
            EXPECT_EQ(testenv::readFile(dir.file("out/b.txt")), "second secret");
        }
    }
}

} // namespace
