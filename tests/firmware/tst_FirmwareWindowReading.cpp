// The firmware window as a screen reader and a long status meet it, and the programmer folders that
// runs which are gone left behind in the temporary folder.
#include "FirmwareWindowFixture.h"

#include "components/device/QxTools.h"
#include "platform/fs/OwnedName.h"

#include "AccessibleTree.h"

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QToolTip>

#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

// Every button and field is named; the boxes and the log by what they hold, the boxes' chosen text
// as their value.
TEST_F(FirmwareWindow, EveryFieldAndTheLogAreNamedForAScreenReader)
{
    int seen = 0;
    const std::vector<std::string> unnamed = accessible::UnnamedButtonsAndFields(w->Widget(), &seen);
    EXPECT_TRUE(unnamed.empty()) << ::testing::PrintToString(unnamed);
    EXPECT_GE(seen, 5) << "the buttons, the two boxes and the log are all met";
    w->cbComPort->SetText("/dev/ttyUSB7");
    const struct {
        plat::TControl* control;
        QAccessible::Role role;
        const char* name;
        const char* value;
    } rows[] = {
        { w->ComboBox3, QAccessible::ComboBox, "Programmer", "" },
        { w->cbComPort, QAccessible::ComboBox, "Serial port", "/dev/ttyUSB7" },
        { w->Memo3, QAccessible::EditableText, "Upload log", nullptr },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(row.control->Widget());
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), row.role);
        EXPECT_EQ(a->text(QAccessible::Name).toStdString(), row.name);
        if (row.value) {
            EXPECT_EQ(a->text(QAccessible::Value).toStdString(), row.value);
        }
    }
}

// The status line is narrower than the longest status: it shows whole words up to "…", never a
// word in part, and the whole status as its tool tip; a short status shows whole.
TEST_F(FirmwareWindow, ALongStatusIsCutBetweenWordsWithTheWholeAsItsToolTip)
{
    plat::TLabel* status = w->lbUploadStat1;
    const std::string longest
        = "The clock may still be in its bootloader: switch it off and on, then upload again";
    const QString whole = QString::fromStdString(longest);
    status->SetCaption(longest);
    const QString shown = QString::fromStdString(status->ShownCaption());
    EXPECT_LE(QFontMetrics(status->Widget()->font()).horizontalAdvance(shown), status->Width())
        << shown.toStdString();
    ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    const QString head = shown.chopped(1);
    ASSERT_TRUE(whole.startsWith(head)) << shown.toStdString();
    EXPECT_EQ(whole.at(head.size()), QLatin1Char(' ')) << "a word cut: " << shown.toStdString();
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), status->Widget()->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(status->Widget(), &help);
    EXPECT_EQ(QToolTip::text(), whole);
    QToolTip::hideText();

    status->SetCaption("Upload OK");
    EXPECT_EQ(status->ShownCaption(), "Upload OK");
}

// A start removes the programmer folders of runs that are gone (killed, crashed: nobody holds their
// mark), and leaves those of a copy that still runs; the window's own folder is marked as held while
// it lives, and goes with it.
TEST_F(FirmwareWindow, AStartRemovesTheProgrammerFoldersOfRunsThatAreGone)
{
    namespace fs = std::filesystem;
    const std::string temp = GetTempFolder();
    const auto plant = [&](const std::string& mark, const std::string& folder) {
        testenv::writeFile(temp + mark, "");
        fs::create_directories(temp + folder + "/bin");
        testenv::writeFile(temp + folder + "/programmer.conf", mark);
    };
    plant("avrdude-dead01", "avrdude-dead01-a1b2c3");
    plant("avrdude-live01", "avrdude-live01-d4e5f6");
    // The copy that still runs holds its mark, as every run does.
    const int held = ::open((temp + "avrdude-live01").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

    fresh();
    EXPECT_FALSE(fs::exists(temp + "avrdude-dead01-a1b2c3"));
    EXPECT_FALSE(fs::exists(temp + "avrdude-dead01"));
    EXPECT_EQ(testenv::readFile(temp + "avrdude-live01-d4e5f6/programmer.conf"), "avrdude-live01");
    const std::string own = w->HardwarePath().avrdude_path;
    ASSERT_TRUE(fs::exists(own + "programmer.conf"));

    // Another start now leaves the window's folder alone: its run lives.
    plat::RemoveOrphanedNames(temp, "avrdude-");
    EXPECT_TRUE(fs::exists(own + "programmer.conf"));

    // The other copy ends without a word (its lock goes with it); this window ends as usual.
    ::close(held);
    fresh();
    EXPECT_FALSE(fs::exists(own)) << "the window's folder went with it";
    EXPECT_FALSE(fs::exists(temp + "avrdude-live01-d4e5f6"));
    std::vector<std::string> left;
    for (const fs::directory_entry& e : fs::directory_iterator(temp))
        if (e.path().filename().string().rfind("avrdude-", 0) == 0)
            left.push_back(e.path().filename().string());
    EXPECT_EQ(left.size(), 2u) << ::testing::PrintToString(left) << ": the new window's mark and folder";
}
