/*
 * Checks the menu font, bar height and resolution helpers against what Qt reports for its menu
 * font and primary screen, and the key names against a fixed table.
 */
#include "platform/forms/MenuMetrics.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <cmath>

using namespace plat;

namespace {

TEST(MenuMetrics, MenuFontIsTheSystemsMenuFont)
{
    TFont f;
    // Starts from another name and bold, so that a field the call leaves alone shows up.
    f.SetName("Nothing like it");
    f.SetStyle({ TFontStyle::fsBold });
    GetSystemMenuFont(f);
    const QFont q = QApplication::font("QMenu");
    EXPECT_EQ(f.Name(), q.family().toStdString());
    // A font set in pixels has a point size of -1, which leaves nothing to compare.
    if (q.pointSize() > 0) {
        EXPECT_EQ(f.Size(), q.pointSize());
    }
    EXPECT_EQ(f.Style().Contains(TFontStyle::fsBold), q.bold());
    EXPECT_EQ(f.Color(), clMenuText);
}

TEST(MenuMetrics, BarButtonHoldsALineOfTheMenuFont)
{
    const int h = SystemMenuBarButtonHeight();
    EXPECT_GE(h, QFontMetrics(QApplication::font("QMenu")).height());
    EXPECT_LT(h, 3 * QFontMetrics(QApplication::font("QMenu")).height());
}

TEST(MenuMetrics, KeyNamesOfTheKeysMenusShow)
{
    struct Case {
        int key;
        std::string name;
    };
    for (const Case& c :
        std::initializer_list<Case> { { 'S', "S" }, { '7', "7" }, { 0x70, "F1" }, { 0x87, "F24" },
            { 17, "Ctrl" }, { 16, "Shift" }, { 18, "Alt" }, { 46, "Del" }, { 13, "Return" } })
        EXPECT_EQ(SystemKeyName(c.key, true), c.name) << c.key;
    // A key without a name gives an empty string, not a placeholder.
    EXPECT_EQ(SystemKeyName(0xE8, true), "");
}

TEST(MenuMetrics, PixelsPerInchOfThePrimaryScreenWithoutAMainForm)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(MainFormPixelsPerInch(), static_cast<int>(std::lround(screen->logicalDotsPerInchX())));
    EXPECT_FALSE(AltKeyDown());
}

} // namespace
