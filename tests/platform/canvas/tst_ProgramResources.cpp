// Resources the program carries, and the system image lists of file and folder icons.
#include "CanvasProbe.h"

#include "platform/canvas/ProgramResources.h"
#include "platform/canvas/ShellIcons.h"

#include "TestEnv.h"

#include <QResource>

#include <gtest/gtest.h>

using namespace plat;

namespace {

// The compiler is looked up at this fixed path; where it is absent, the resource test is skipped
// and does not fail.
const char* kRcc = "/usr/lib/qt6/libexec/rcc";

} // namespace

TEST(ProgramResources, NamesAreFoundIgnoringCaseAndNumbersByTheirDecimalName)
{
    if (!testenv::haveProgram(kRcc))
        GTEST_SKIP() << "Qt's resource compiler is not installed";
    testenv::TempDir dir;
    // The length 14 counts the 8 signature bytes and the 6 of "-bytes", so the comparison below
    // covers the line-break bytes too.
    testenv::writeFile(dir.file("logo.png"), std::string("\x89PNG\r\n\x1a\n-bytes", 14));
    testenv::writeFile(dir.file("7"), "seven");
    testenv::writeFile(dir.file("res.qrc"),
        "<RCC><qresource prefix=\"/rcdata\"><file>logo.png</file><file>7</file></qresource></RCC>");
    // The command changes into the folder first because the names in res.qrc are relative to it.
    ASSERT_EQ(testenv::runCommand("cd '" + dir.path() + "' && " + kRcc + " -binary res.qrc -o res.rcc"), 0);
    ASSERT_TRUE(QResource::registerResource(QString::fromStdString(dir.file("res.rcc"))));

    // The file was stored as logo.png, so this passes only if case is ignored.
    EXPECT_EQ(FindRCData("LOGO.PNG"), std::string("\x89PNG\r\n\x1a\n-bytes", 14));
    EXPECT_EQ(FindRCData(7), "seven");
    EXPECT_EQ(FindRCData("missing"), std::nullopt);
    EXPECT_EQ(FindRCData(8), std::nullopt);
    EXPECT_EQ(FindRCData(""), std::nullopt);
    // Registration holds for the whole process, so it is undone here while the file still exists.
    QResource::unregisterResource(QString::fromStdString(dir.file("res.rcc")));
}

TEST(ShellIcons, FoldersShareAnIconAndBothListsHoldEveryIcon)
{
    testenv::TempDir dir;
    testenv::writeFile(dir.file("notes.txt"), "text");
    const int folder = ShellIconIndex(dir.path());
    EXPECT_EQ(ShellIconIndex("/"), folder);
    const int text = ShellIconIndex(dir.file("notes.txt"));
    EXPECT_NE(text, folder);
    EXPECT_EQ(ShellIconIndex("/no/such/place/other.txt"), text); // by its name alone
    EXPECT_EQ(SystemImageList(false).Width(), 16);
    EXPECT_EQ(SystemImageList(true).Width(), 32);
    EXPECT_EQ(SystemImageList(false).Count(), SystemImageList(true).Count());
    // Indexes start at 0, so the count must exceed the larger one.
    EXPECT_GT(SystemImageList(false).Count(), std::max(folder, text));

    canvastest::Surface s(40, 40);
    // A 32-pixel icon at 4,4 ends at 36, which leaves a 4-pixel margin on each side of the surface
    // to show stray drawing.
    SystemImageList(true).Draw(s.canvas, 4, 4, folder);
    const QRect ink = canvastest::InkBox(s.finish());
    ASSERT_FALSE(ink.isNull());
    EXPECT_TRUE(QRect(4, 4, 32, 32).contains(ink));
}
