// The quick access toolbar in the pager's key-tip mode, end to end: Alt shows its buttons' tips
// with the tabs', a typed tip clicks its button and the focus goes back to where it was.
#include "KeyTipFixture.h"

#include "ui/ribbon/quickaccess/QuickAccessToolBar.h"

#include <gtest/gtest.h>

using namespace keytiptest;

namespace {

struct QuickTips : KeyTipRibbon {
    QuickTips()
    {
        home = AddPage("Home", "H");
        AddToolBar(home, { "B" });
        qat = new TDizQuickAccessToolBar(&r.form);
        qat->SetParent(r.pager);
        qat->Loaded();
        for (const char* tip : { "1", "2" }) {
            auto* b = new TDizGlowButton(&r.form);
            b->SetBounds(1000 + qat->ControlCount(), 0, 22, 18);
            b->SetCaption("");
            b->ShortCutHint = tip;
            b->SetParent(qat);
            b->OnClick = [this, tip](plat::TObject*) { clicks.push_back(tip); };
            buttons[tip] = b;
        }
    }
    TDizPage* home;
    TDizQuickAccessToolBar* qat;
};

TEST(QuickAccessKeyTips, AltShowsTheToolbarsTipsAndATypedTipClicksAndGivesTheFocusBack)
{
    QuickTips k;
    k.Start();
    k.TapAlt();
    ASSERT_TRUE(k.Mode());
    EXPECT_EQ(k.ShownTips(), (std::vector<std::string> { "H", "1", "2" }));
    k.Type("2");
    EXPECT_EQ(k.clicks, (std::vector<std::string> { "2" }));
    EXPECT_FALSE(k.Mode()) << "the toolbar took the text: the mode ends";
    EXPECT_TRUE(k.ShownTips().empty());
    EXPECT_EQ(plat::FocusedControl(), k.edit);
    EXPECT_EQ(k.beeps, 0);
}

TEST(QuickAccessKeyTips, AFreedToolbarLeavesTheKeyTipMode)
{
    QuickTips k;
    plat::Free(k.qat);
    k.Start();
    k.TapAlt();
    EXPECT_EQ(k.ShownTips(), (std::vector<std::string> { "H" }));
    k.Click(Qt::Key_Escape);
}

// A letter that narrows the tabs' tips hides the toolbar's tips it does not start, too.
TEST(QuickAccessKeyTips, ALetterThatNarrowsTheTabsHidesTheToolbarsTipsItDoesNotStart)
{
    QuickTips k;
    k.AddPage("Insert", "IN");
    k.Start();
    k.TapAlt();
    EXPECT_EQ(k.ShownTips(), (std::vector<std::string> { "H", "IN", "1", "2" }));
    k.Type("i");
    EXPECT_TRUE(k.Mode());
    EXPECT_EQ(k.ShownTips(), (std::vector<std::string> { "IN" }));
    EXPECT_TRUE(k.clicks.empty());
    EXPECT_EQ(k.beeps, 0);
}

} // namespace
