// The caret stops blinking a while after the last input and blinks again on the next one.
#include "platform/forms/CaretTimeout.h"

#include "TestEnv.h"
#include "TimeFactor.h"

#include <QApplication>
#include <QLineEdit>
#include <QStyleHints>
#include <QTest>

#include <gtest/gtest.h>

using namespace plat;
using namespace std::chrono_literals;

namespace {

// A shown, focused edit box that counts its paints (each blink paints it).
struct Edit : QLineEdit {
    Edit()
    {
        setText("10.0.0.7");
        show();
        activateWindow();
        setFocus();
    }
    int paints = 0;

protected:
    // Counts every paint, whether a blink, the focus or typed input caused it.
    void paintEvent(QPaintEvent* e) override
    {
        ++paints;
        QLineEdit::paintEvent(e);
    }
};

// Measures from the count at the moment of the call, so earlier paints do not help.
bool Repaints(Edit& edit, std::chrono::milliseconds within)
{
    const int before = edit.paints;
    return testenv::waitUntil([&] { return edit.paints > before; }, within);
}

} // namespace

TEST(CaretTimeout, BlinkingStopsAfterThePauseAndComesBackWithInput)
{
    // Read before the timeout exists, because the timeout sets this same global hint to 0 while
    // the caret rests.
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    ASSERT_GE(flash, 2) << "the platform blinks the caret";
    Edit edit;
    ASSERT_TRUE(testenv::waitUntil([&] { return edit.hasFocus(); }));
    {
        // The pause is stretched by the time factor for slow runs. The enclosing block ends the
        // object's life before the last check, which wants the flash time back.
        TCaretTimeout timeout(std::chrono::milliseconds(static_cast<int>(400 * testenv::timeFactor())));
        EXPECT_TRUE(timeout.Blinking());
        EXPECT_TRUE(Repaints(edit, std::chrono::milliseconds(2 * flash))) << "it blinks at first";
        ASSERT_TRUE(testenv::waitUntil([&] { return !timeout.Blinking(); }));
        EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), 0);
        // Three flash periods without a paint: a caret that still blinked would have repainted
        // several times by then.
        EXPECT_TRUE(
            testenv::staysQuiet([&] { return !Repaints(edit, 0ms); }, std::chrono::milliseconds(3 * flash)))
            << "no blink repaints the idle edit box";

        struct Input {
            const char* name;
            std::function<void()> send;
        };
        const Input inputs[] = {
            { "key", [&] { QTest::keyClick(&edit, Qt::Key_End); } },
            { "click", [&] { QTest::mouseClick(&edit, Qt::LeftButton); } },
        };
        for (const Input& in : inputs) {
            SCOPED_TRACE(in.name);
            // The previous input set the caret blinking again, so each input has to wait until it
            // rests.
            ASSERT_TRUE(testenv::waitUntil([&] { return !timeout.Blinking(); }));
            in.send();
            // Checked without waiting: the input itself must restart the blinking, not a later
            // timer.
            EXPECT_TRUE(timeout.Blinking());
            EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), flash);
            EXPECT_TRUE(Repaints(edit, std::chrono::milliseconds(2 * flash))) << "it blinks again";
        }
    }
    EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), flash) << "its end leaves the caret blinking";
}
