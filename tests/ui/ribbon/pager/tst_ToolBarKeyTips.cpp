// Key tips on the toolbars of a ribbon page and the tabs' own: which keys type, where the tips go
// (tabs by their position setting, buttons by their row), their colours from the first showing,
// the arrow keys moving the focus across the page's toolbars, the option indicator's tip and a
// floating toolbar's option button's tip.

#include "KeyTipFixture.h"

#include "ui/menus_styles/ToolBarStyler.h"
#include "ui/ribbon/dock/DockPanel.h"
#include "ui/ribbon/dropdown/ToolBarDropDown.h"
#include "ui/ribbon/pager/ToolBarCompactMode.h"
#include "ui/ribbon/toolbar/GlowMenuButton.h"
#include "ui/ribbon/toolbar/ToolBarButton.h"
#include "ui/ribbon/toolbar/ToolBarContainer.h"

#include "platform/forms/Menus.h"

#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

using keytiptest::KeyTipRibbon;
using P = TShortCutHintPos;
using S = TButtonSizeState;
using Tips = std::vector<std::string>;

TEST(ToolBarKeyTips, OnlyLettersAndDigitsTypeTheKeyPadsZeroIncluded)
{
    const struct {
        const char* name;
        unsigned short key;
        char typed;
    } cases[] = {
        { "A", 'A', 'A' },
        { "Z", 'Z', 'Z' },
        { "0", '0', '0' },
        { "9", '9', '9' },
        { "key pad 0", 0x60, '0' },
        { "key pad 1 (the code of 'a')", 0x61, '1' },
        { "key pad 9", 0x69, '9' },
        { "key pad *", 0x6A, 0 },
        { "key pad /", 0x6F, 0 },
        { "F1", 0x70, 0 },
        { "F11 (the code of 'z')", 0x7A, 0 },
        { "Shift", plat::VK_SHIFT, 0 },
        { "Escape", plat::VK_ESCAPE, 0 },
        { "Space", plat::VK_SPACE, 0 },
        { "'@', below A", 0x40, 0 },
        { "'[', above Z", 0x5B, 0 },
        { "none", 0, 0 },
        { "largest", 0xFFFF, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(TToolBarKeyTips::KeyTipChar(c.key), c.typed) << c.name;
}

namespace {

// A toolbar on a page of the shown pager, with glow buttons of fixed sizes asking for shpAuto.
struct Rows : KeyTipRibbon {
    Rows()
    {
        page = AddPage("Home", "H");
        bar = AddToolBar(page, {});
    }
    TDizGlowButton* Glow(const std::string& Tip, S State, int W, int H)
    {
        auto* b = new TDizGlowButton(&r.form);
        b->SetCaption(Tip);
        b->ShortCutHint = Tip;
        b->ShortCutHintPos = P::shpAuto;
        b->SetParent(bar);
        b->OnSetButtonSize = [W, H](plat::TObject*, int& Width, int& Height) {
            Width = W;
            Height = H;
        };
        b->SetButtonSizeState(State);
        b->SetAutoSize(true);
        buttons[Tip] = b;
        return b;
    }
    P Place(TDizGlowButton* B)
    {
        P pos = P::shpAuto;
        ToolBarKeyTips(*bar).KeyTipPosition(B, pos);
        return pos;
    }
    TDizPage* page;
    TZuzAdirAdo* bar;
};

} // namespace

TEST(ToolBarKeyTips, ThreeRowsOfSmallButtonsPlaceTheirTipsByRowAndLargeButtonsBelow)
{
    Rows k;
    // Shown first: the pager's first layout lets the page grow small buttons it has room for.
    k.Start();
    TDizGlowButton* top = k.Glow("A", S::bsLabel, 40, 22);
    TDizGlowButton* middle = k.Glow("B", S::bsLabel, 40, 22);
    TDizGlowButton* bottom = k.Glow("C", S::bsLabel, 40, 22);
    TDizGlowButton* nextTop = k.Glow("D", S::bsLabel, 40, 22);
    TDizGlowButton* large = k.Glow("E", S::bsLarge, 50, 66);
    ToolBarKeyTips(*k.bar).UpdateButtonRows();
    const std::array<int, 3> rows { top->Top(), middle->Top(), bottom->Top() };
    EXPECT_EQ(ToolBarKeyTips(*k.bar).ButtonRows(), rows);
    const struct {
        const char* name;
        TDizGlowButton* button;
        P place;
    } cases[] = {
        { "top row", top, P::shpTopLeft },
        { "middle row", middle, P::shpLeft },
        { "bottom row", bottom, P::shpBottomLeft },
        { "top row, second column", nextTop, P::shpTopLeft },
        { "large", large, P::shpBottom },
    };
    for (const auto& c : cases)
        EXPECT_EQ(k.Place(c.button), c.place) << c.name;
    // A position set on the button stays.
    P fixed = P::shpRight;
    ToolBarKeyTips(*k.bar).KeyTipPosition(top, fixed);
    EXPECT_EQ(fixed, P::shpRight);

    // Shown, the middle row's tip sits at the button's left, centred on it, and ends where the
    // caption begins.
    ToolBarKeyTips(*k.bar).ShowKeyTips();
    const TShortCutHintWindow* w = middle->ShortCutHintWindow();
    ASSERT_TRUE(w && w->Visible());
    const plat::TPoint p = middle->ClientToScreen({ 0, 0 });
    EXPECT_EQ(w->Left() + w->Width(), p.X + GlowButtonCaptionRect(*middle).Left);
    EXPECT_EQ(w->Top(), p.Y + (middle->Height() - w->Height()) / 2);
    ToolBarKeyTips(*k.bar).HideKeyTips();
    EXPECT_FALSE(w->Visible());
}

TEST(ToolBarKeyTips, TwoRowsPutTheirTipsAboveAndBelow)
{
    Rows k;
    TDizGlowButton* top = k.Glow("A", S::bsLabel, 40, 22);
    TDizGlowButton* second = k.Glow("B", S::bsLabel, 40, 22);
    k.Glow("E", S::bsLarge, 50, 66);
    ToolBarKeyTips(*k.bar).UpdateButtonRows();
    EXPECT_EQ(ToolBarKeyTips(*k.bar).ButtonRows()[2], -100);
    EXPECT_EQ(k.Place(top), P::shpAboveTopLeft);
    EXPECT_EQ(k.Place(second), P::shpBelowBottomLeft);
}

TEST(ToolBarKeyTips, TabTipsGoWhereTheirPageSaysInWhiteToTheGlowColourFromTheFirstShowing)
{
    KeyTipRibbon k;
    TDizPage* page = k.AddPage("T60", "H");
    k.AddPage("T40", "N");
    k.Start();
    using Place = std::function<plat::TPoint(plat::TPoint P, int W, int H, int w, int h)>;
    const struct {
        const char* name;
        P pos;
        Place expected;
    } cases[] = {
        { "left", P::shpLeft,
            [](plat::TPoint p, int, int H, int w, int h) {
                return plat::TPoint { p.X - w / 2, p.Y + (H - h) / 2 };
            } },
        { "top", P::shpTop,
            [](plat::TPoint p, int W, int, int w, int h) {
                return plat::TPoint { p.X + (W - w) / 2, p.Y - h / 2 };
            } },
        { "right", P::shpRight,
            [](plat::TPoint p, int W, int H, int w, int h) {
                return plat::TPoint { p.X + W - w / 2, p.Y + (H - h) / 2 };
            } },
        { "bottom", P::shpBottom,
            [](plat::TPoint p, int W, int H, int w, int h) {
                return plat::TPoint { p.X + (W - w) / 2, p.Y + H - h / 2 };
            } },
    };
    const plat::TColor glow = k.r.pager->CurrentToolBarStyler()->GlowButtonAppearance().Color();
    ASSERT_NE(glow, plat::clInfoBk) << "the test needs the glow colour to differ from the window's own";
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        page->SetShortCutHintPos(c.pos);
        k.r.pager->ShowShortCutHint();
        const TShortCutHintWindow* w = page->ShortCutHintWindow();
        ASSERT_TRUE(w && w->Visible());
        EXPECT_EQ(w->Caption(), "H");
        EXPECT_EQ(w->Color(), plat::TColor(0xFFFFFF)) << (first ? "first showing" : "again");
        EXPECT_EQ(w->ColorTo(), glow) << (first ? "first showing" : "again");
        const plat::TRect r = k.r.pager->GetTabRect(0);
        const plat::TPoint p = k.r.pager->ClientToScreen({ r.Left, r.Top });
        const plat::TPoint at = c.expected(p, r.Right - r.Left, r.Bottom - r.Top, w->Width(), w->Height());
        EXPECT_EQ(w->Left(), at.X);
        EXPECT_EQ(w->Top(), at.Y);
        k.r.pager->HideShortCutHint();
        EXPECT_EQ(page->ShortCutHintWindow(), nullptr) << "the pager freed it";
        first = false;
    }
}

TEST(ToolBarKeyTips, RightFromTheLastToolBarWrapsToTheFirstAndLeftGoesBack)
{
    KeyTipRibbon k;
    TDizPage* page = k.AddPage("Home", "H");
    k.AddToolBar(page, { "A", "B" });
    k.AddToolBar(page, { "C", "D" });
    k.Start();
    const struct {
        const char* name;
        const char* from;
        Qt::Key key;
        const char* to;
    } cases[] = {
        { "right inside a toolbar", "A", Qt::Key_Right, "B" },
        { "right to the next toolbar", "B", Qt::Key_Right, "C" },
        { "right from the last toolbar wraps", "D", Qt::Key_Right, "A" },
        { "left from the first toolbar wraps", "A", Qt::Key_Left, "D" },
        { "left to the previous toolbar", "C", Qt::Key_Left, "B" },
        { "left inside a toolbar", "D", Qt::Key_Left, "C" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        k.buttons.at(c.from)->SetFocus();
        ASSERT_TRUE(testenv::waitUntil([&] { return plat::FocusedControl() == k.buttons.at(c.from); }));
        k.Click(c.key);
        EXPECT_EQ(plat::FocusedControl(), k.buttons.at(c.to));
    }
}

TEST(ToolBarKeyTips, TheFocusGivenToAToolBarGoesToItsFirstControlThatCanTakeIt)
{
    KeyTipRibbon k;
    TDizPage* page = k.AddPage("Home", "H");
    TZuzAdirAdo* bar = k.AddToolBar(page, { "A", "B", "C" });
    k.buttons.at("A")->SetEnabled(false);
    k.Start();
    EXPECT_EQ(ToolBarKeyTips(*bar).FirstFocusableControl(false), k.buttons.at("A"));
    EXPECT_EQ(ToolBarKeyTips(*bar).FirstFocusableControl(true), k.buttons.at("B"));
    EXPECT_EQ(ToolBarKeyTips(*bar).LastFocusableControl(true), k.buttons.at("C"));
    bar->SetFocus();
    EXPECT_EQ(plat::FocusedControl(), k.buttons.at("B"));
    // Escape on a button hands the focus to the pager.
    k.Click(Qt::Key_Escape);
    EXPECT_TRUE(k.r.pager->Focused());
}

TEST(ToolBarKeyTips, MatchingCountsTipsTheTextStartsAndHidesTheOthers)
{
    KeyTipRibbon k;
    TDizPage* page = k.AddPage("Home", "H");
    TZuzAdirAdo* bar = k.AddToolBar(page, { "FA", "FB", "G", "F" });
    k.buttons.at("F")->SetVisible(false);
    k.Start();
    ToolBarKeyTips(*bar).ShowKeyTips();
    EXPECT_FALSE(k.ButtonTipShown("F")) << "a hidden button shows no tip";
    int count = 0;
    EXPECT_FALSE(ToolBarKeyTips(*bar).MatchKeyTip("f", count)) << "only a hidden button has tip F";
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(k.ButtonTipShown("FA"));
    EXPECT_TRUE(k.ButtonTipShown("FB"));
    EXPECT_FALSE(k.ButtonTipShown("G"));
    EXPECT_TRUE(k.clicks.empty());
    count = 0;
    EXPECT_TRUE(ToolBarKeyTips(*bar).MatchKeyTip("fb", count));
    EXPECT_EQ(k.clicks, std::vector<std::string> { "FB" });
}

TEST(ToolBarKeyTips, GlowButtonsInAContainerTakeTheToolBarsKeysAndTips)
{
    KeyTipRibbon k;
    TDizPage* page = k.AddPage("Home", "H");
    TZuzAdirAdo* bar = k.AddToolBar(page, { "A" });
    auto* box = new TZuzAdirAdoContainer(&k.r.form);
    box->SetParent(bar);
    box->SetBounds(200, 5, 120, 60);
    auto* inner = new TDizGlowButton(&k.r.form);
    inner->SetCaption("Inner");
    inner->ShortCutHint = "IN";
    inner->SetParent(box);
    inner->SetBounds(5, 5, 60, 22);
    inner->OnClick = [&](plat::TObject*) { k.clicks.push_back("IN"); };
    k.Start();
    // The arrows pass through the container: it is no stop of its own.
    k.buttons.at("A")->SetFocus();
    k.Click(Qt::Key_Right);
    EXPECT_EQ(plat::FocusedControl(), inner);
    k.Click(Qt::Key_Right);
    EXPECT_EQ(plat::FocusedControl(), k.buttons.at("A")) << "the only toolbar: round to its first";
    // Its tip shows with the toolbar's, narrows and runs; the focus goes back to the edit box.
    k.edit->SetFocus();
    k.TapAlt();
    k.Type("h");
    EXPECT_TRUE(k.TipShown(inner->ShortCutHintWindow()));
    k.Type("i");
    EXPECT_FALSE(k.ButtonTipShown("A"));
    EXPECT_TRUE(k.TipShown(inner->ShortCutHintWindow()));
    k.Type("n");
    EXPECT_EQ(k.clicks, std::vector<std::string> { "IN" });
    EXPECT_EQ(plat::FocusedControl(), k.edit);
}

namespace {

// Where a glow button of a page's toolbar sits, and so which hook gave it the ribbon's keys.
enum class Holder { TheToolBar, AContainerParentedAfter, AContainerParentedBefore };

struct HolderCase {
    const char* name;
    Holder holder;
};

} // namespace

class GlowButtonKeys : public ::testing::TestWithParam<HolderCase> { };

// Each holder's button, the toolbar's last control, takes the same handler: Right goes round to
// the toolbar's first control, Escape hands the focus to the pager.
TEST_P(GlowButtonKeys, TheRibbonsKeysActTheSameInEachHolder)
{
    KeyTipRibbon k;
    TDizPage* page = k.AddPage("Home", "H");
    TZuzAdirAdo* bar = k.AddToolBar(page, { "A", "B" });
    TDizGlowButton* button = k.buttons.at("B");
    if (GetParam().holder != Holder::TheToolBar) {
        auto* box = new TZuzAdirAdoContainer(&k.r.form);
        button = new TDizGlowButton(&k.r.form);
        button->SetCaption("Inner");
        if (GetParam().holder == Holder::AContainerParentedAfter) {
            box->SetParent(bar);
            button->SetParent(box);
        } else {
            button->SetParent(box);
            box->SetParent(bar);
        }
        box->SetBounds(200, 5, 120, 60);
        button->SetBounds(5, 5, 60, 22);
    }
    k.Start();
    button->SetFocus();
    ASSERT_EQ(plat::FocusedControl(), button);
    k.Click(Qt::Key_Right);
    EXPECT_EQ(plat::FocusedControl(), k.buttons.at("A"));
    button->SetFocus();
    ASSERT_EQ(plat::FocusedControl(), button);
    k.Click(Qt::Key_Escape);
    EXPECT_TRUE(k.r.pager->Focused());
}

INSTANTIATE_TEST_SUITE_P(Table, GlowButtonKeys,
    ::testing::Values(HolderCase { "TheToolBar", Holder::TheToolBar },
        HolderCase { "AContainerParentedAfter", Holder::AContainerParentedAfter },
        HolderCase { "AContainerParentedBefore", Holder::AContainerParentedBefore }),
    [](const auto& i) { return std::string(i.param.name); });

TEST(ToolBarKeyTips, ButtonsAlreadyOnAToolBarAddedToAPageAreHookedToo)
{
    KeyTipRibbon k;
    TDizPage* page = k.AddPage("Home", "H");
    auto* bar = new TZuzAdirAdo(&k.r.form);
    std::vector<TDizGlowButton*> made;
    for (const char* caption : { "One", "Two" }) {
        auto* b = new TDizGlowButton(&k.r.form);
        b->SetCaption(caption);
        b->ShortCutHintPos = TShortCutHintPos::shpAuto;
        b->SetParent(bar);
        made.push_back(b);
    }
    page->AddZuzAdirAdo(bar);
    k.Start();
    made[0]->SetFocus();
    k.Click(Qt::Key_Right);
    EXPECT_EQ(plat::FocusedControl(), made[1]);
    TShortCutHintPos pos = TShortCutHintPos::shpAuto;
    made[1]->OnGetShortCutHintPos(made[1], made[1]->ButtonSizeState(), pos);
    EXPECT_NE(pos, TShortCutHintPos::shpAuto) << "the toolbar chose a place";
}

TEST(ToolBarKeyTips, ButtonsAddedWhileTheFormLoadsTakeTheKeyTipKeys)
{
    // A form built in code makes its groups and their buttons inside its loading bracket.
    KeyTipRibbon k;
    TDizPage* page = k.AddPage("Home", "H");
    k.r.form.BeginLoading();
    auto* bar = new TZuzAdirAdo(&k.r.form);
    page->AddZuzAdirAdo(bar);
    for (const char* tip : { "B", "C" }) {
        auto* b = new TDizGlowButton(&k.r.form);
        b->SetCaption(std::string("Cmd") + tip);
        b->ShortCutHint = tip;
        b->SetParent(bar);
        b->SetTabStop(true);
        b->OnClick = [&k, tip](plat::TObject*) { k.clicks.push_back(tip); };
        k.buttons[tip] = b;
    }
    k.r.form.EndLoading();
    k.Start();
    k.TapAlt();
    k.Type("h");
    ASSERT_TRUE(page->ToolBarShortCutShowing());
    k.Click(Qt::Key_Escape);
    EXPECT_FALSE(page->ToolBarShortCutShowing()) << "Escape goes back to the tabs' tips";
    EXPECT_TRUE(k.TipShown(page->ShortCutHintWindow()));
    k.Type("h");
    k.Type("c");
    EXPECT_EQ(k.clicks, std::vector<std::string> { "C" });
}

namespace {

// A glow button that drops down rather than clicks.
class DropButton : public TDizGlowButton {
public:
    using TDizGlowButton::TDizGlowButton;
    bool IsDropDown() const override { return true; }
};

} // namespace

TEST(ToolBarKeyTips, ADropDownButtonsTipDropsItDownEvenWhenTheDropDownFreesTheToolBar)
{
    for (const bool freeBar : { false, true }) {
        SCOPED_TRACE(freeBar ? "the drop-down frees the toolbar" : "plain drop-down");
        KeyTipRibbon k;
        TDizPage* page = k.AddPage("Home", "H");
        TZuzAdirAdo* bar = k.AddToolBar(page, { "A" });
        plat::TAliveToken barAlive = bar->AliveToken();
        auto* menu = new plat::TPopupMenu(&k.r.form);
        auto* drop = new DropButton(&k.r.form);
        drop->SetCaption("Drop");
        drop->ShortCutHint = "D";
        drop->SetParent(bar);
        drop->SetDropDownMenu(menu);
        drop->OnClick = [&](plat::TObject*) { k.clicks.push_back("click D"); };
        drop->OnDropDown = [&](plat::TObject*) {
            k.clicks.push_back("drop D");
            drop->SetDropDownMenu(nullptr); // no menu opens: the test only needs the drop-down
            if (freeBar)
                plat::Free(bar);
        };
        k.Start();
        k.TapAlt();
        k.Type("hd");
        EXPECT_EQ(k.clicks, std::vector<std::string> { "drop D" });
        EXPECT_EQ(barAlive.Alive(), !freeBar);
        EXPECT_FALSE(page->ToolBarShortCutShowing());
        EXPECT_EQ(plat::FocusedControl(), k.edit);
    }
}

// Which buttons a key tip drops down and which it clicks: one that says it always drops
// (IsDropDown) and a menu button drop, as the menu button does for its accelerator (without a menu
// it only repaints); a drop-down button with a menu drops it, split or not; the others click, a
// grouped check button staying down.
TEST(ToolBarKeyTips, ATipDropsWhatAlwaysDropsAndMenuButtonsAndClicksTheRest)
{
    const struct {
        const char* what;
        std::function<TDizCustomGlowButton*(plat::TComponent*)> make;
        bool menu;
        const char* done; // "drop", "click" or "" (nothing)
    } cases[] = {
        { "plain button", [](plat::TComponent* o) { return new TDizGlowButton(o); }, false, "click" },
        { "grouped check button",
            [](plat::TComponent* o) {
                auto* b = new TDizGlowButton(o);
                b->Style = TDizButtonStyle::bsCheck;
                b->SetGroupIndex(3);
                return b;
            },
            false, "click" },
        { "always drops", [](plat::TComponent* o) { return new DropButton(o); }, true, "drop" },
        { "menu button with a menu", [](plat::TComponent* o) { return new TDizGlowMenuButton(o); }, true,
            "drop" },
        { "menu button without a menu", [](plat::TComponent* o) { return new TDizGlowMenuButton(o); }, false,
            "" },
        { "split drop-down button",
            [](plat::TComponent* o) {
                auto* b = new TDizGlowButton(o);
                b->SetDropDownButton(true);
                return b;
            },
            true, "drop" },
        { "drop-down button without a menu",
            [](plat::TComponent* o) {
                auto* b = new TDizGlowButton(o);
                b->SetDropDownButton(true);
                return b;
            },
            false, "click" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KeyTipRibbon k;
        TDizPage* page = k.AddPage("Home", "H");
        TZuzAdirAdo* bar = k.AddToolBar(page, { "A" });
        TDizCustomGlowButton* b = c.make(&k.r.form);
        b->SetCaption("Kind");
        b->ShortCutHint = "K";
        b->SetParent(bar);
        if (c.menu)
            b->SetDropDownMenu(new plat::TPopupMenu(&k.r.form));
        std::vector<std::string> done;
        b->OnClick = [&](plat::TObject*) { done.push_back("click"); };
        b->OnDropDown = [&](plat::TObject*) {
            done.push_back("drop");
            b->SetDropDownMenu(nullptr); // no menu opens: the test only needs the drop-down
        };
        k.Start();
        k.TapAlt();
        k.Type("hk");
        EXPECT_EQ(done, *c.done ? std::vector<std::string> { c.done } : std::vector<std::string> {});
        EXPECT_EQ(b->Down(), b->GroupIndex() > 0);
        EXPECT_FALSE(page->ToolBarShortCutShowing());
        EXPECT_EQ(k.beeps, 0);
    }
}

TEST(ToolBarKeyTips, InColourTonesATabTipEndsInThePagersOwnGlowColour)
{
    KeyTipRibbon k;
    TDizPage* page = k.AddPage("Home", "H");
    TColorTones tones;
    tones.Background = { 0x000010, 0x000011, 0x000012 };
    tones.Foreground = { 0x000020, 0x000021, 0x000022 };
    tones.Selected = { 0x000030, 0x000031, 0x000032 };
    tones.Hover = { 0x000040, 0x000041, 0x000042 };
    tones.Disabled = { 0x000050, 0x000051, 0x000052 };
    k.r.pager->SetColorTones(tones);
    ASSERT_TRUE(k.r.pager->ColorTonesMode());
    const plat::TColor own = k.r.pager->GlowButtonAppearance()->Color();
    ASSERT_NE(own, k.r.pager->CurrentToolBarStyler()->GlowButtonAppearance().Color());
    k.Start();
    k.r.pager->ShowShortCutHint();
    ASSERT_TRUE(k.TabTipShown(0));
    EXPECT_EQ(page->ShortCutHintWindow()->Color(), plat::TColor(0xFFFFFF));
    EXPECT_EQ(page->ShortCutHintWindow()->ColorTo(), own);
}

namespace {

// Home (H) with a captioned group of buttons B and C whose option indicator has the tip FO and
// records each run of its action with the points it was given.
struct OptionTips : KeyTipRibbon {
    OptionTips()
    {
        page = AddPage("Home", "H");
        bar = AddToolBar(page, { "B", "C" });
        bar->SetToolBarCaption("Group");
        bar->OnOptionClick = [this](plat::TObject*, plat::TPoint Client, plat::TPoint Screen) {
            runs.push_back({ Client, Screen });
        };
        ToolBarKeyTips(*bar).SetOptionShortCutHint("FO");
    }
    const TShortCutHintWindow* OptionTip() const { return ToolBarKeyTips(*bar).OptionKeyTipWindow(); }
    bool OptionTipShown() const { return TipShown(OptionTip()); }
    TDizPage* page;
    TZuzAdirAdo* bar;
    std::vector<std::pair<plat::TPoint, plat::TPoint>> runs;
};

} // namespace

// The option indicator's tip shows with the buttons' on the indicator, narrows with them, and
// typed runs the indicator's action as a press on it does; then the focus goes back.
TEST(ToolBarKeyTips, TheOptionIndicatorsTipShowsOnItAndRunsItsActionAsAPressDoes)
{
    OptionTips k;
    k.Start();
    const plat::TRect r = k.bar->GetCaptionOptionIndicatorRect();
    ASSERT_GE(r.Left, 0) << "the indicator shows";
    // A press first, for what the action is given.
    QTest::mouseClick(
        k.bar->Widget(), Qt::LeftButton, {}, QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    ASSERT_EQ(k.runs.size(), 1u);
    k.edit->SetFocus();
    ASSERT_TRUE(testenv::waitUntil([&] { return plat::FocusedControl() == k.edit; }));

    k.TapAlt();
    k.Type("h");
    ASSERT_TRUE(k.OptionTipShown());
    EXPECT_EQ(k.ShownTips(), (Tips { "B", "C" }));
    EXPECT_EQ(k.OptionTip()->Caption(), "FO");
    // Centred on the indicator, across its lower edge.
    const TShortCutHintWindow* tip = k.OptionTip();
    const plat::TPoint origin = k.bar->ClientToScreen({ r.Left, r.Top });
    EXPECT_EQ(tip->Left(), origin.X + (r.Right - r.Left - tip->Width()) / 2);
    EXPECT_EQ(tip->Top(), origin.Y + (r.Bottom - r.Top) - tip->Height() / 2);
    EXPECT_EQ(tip->Color(), 0xFFFFFF);
    EXPECT_EQ(tip->ColorTo(), k.bar->CurrentStyler()->GlowButtonAppearance().Color());

    k.Type("f");
    EXPECT_TRUE(k.OptionTipShown()) << "F starts FO";
    EXPECT_TRUE(k.ShownTips().empty()) << "B and C do not start with F";
    EXPECT_EQ(k.runs.size(), 1u);
    k.Type("o");
    ASSERT_EQ(k.runs.size(), 2u);
    EXPECT_EQ(k.runs[1], k.runs[0]) << "the action gets what a press gives it";
    EXPECT_TRUE(k.clicks.empty());
    EXPECT_FALSE(k.OptionTipShown());
    EXPECT_FALSE(k.page->ToolBarShortCutShowing());
    EXPECT_EQ(plat::FocusedControl(), k.edit);
    EXPECT_EQ(k.beeps, 0);
}

// Without a handler the indicator pops the option menu, by its tip as by a press.
TEST(ToolBarKeyTips, TheOptionIndicatorsTipPopsTheOptionMenuWithoutAHandler)
{
    OptionTips k;
    k.bar->OnOptionClick = nullptr;
    auto* menu = new plat::TPopupMenu(&k.r.form);
    auto* item = new plat::TMenuItem(&k.r.form);
    item->Caption = "Options";
    menu->Items()->Add(item);
    k.bar->SetOptionMenu(menu);
    k.Start();
    k.TapAlt();
    k.Type("h");
    bool opened = false;
    QTimer guard;
    guard.setInterval(5);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (menu->IsOpen()) {
            opened = true;
            menu->CloseMenu();
        }
    });
    guard.start();
    k.Type("fo");
    EXPECT_TRUE(testenv::waitUntil([&] { return opened; }));
    guard.stop();
    EXPECT_FALSE(k.OptionTipShown());
}

// No tip where the indicator does not show or has none, nor on a compact group (its button's tip
// stands for the group); a tip typed there runs nothing.
TEST(ToolBarKeyTips, NoOptionTipWhereTheIndicatorDoesNotShowOrHasNone)
{
    const struct {
        const char* what;
        std::function<void(OptionTips&)> set;
    } cases[] = {
        { "indicator off", [](OptionTips& k) { k.bar->SetShowOptionIndicator(false); } },
        { "no tip", [](OptionTips& k) { ToolBarKeyTips(*k.bar).SetOptionShortCutHint(""); } },
        { "caption off", [](OptionTips& k) { k.bar->SetShowCaption(false); } },
        { "compact group", [](OptionTips& k) { TToolBarCompactMode::Of(*k.bar).SetCompact(true); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OptionTips k;
        c.set(k);
        k.Start();
        k.TapAlt();
        k.Type("h");
        ASSERT_TRUE(k.page->ToolBarShortCutShowing());
        EXPECT_FALSE(k.OptionTipShown());
        k.Type("fo");
        EXPECT_TRUE(k.runs.empty());
        EXPECT_GE(k.beeps, 1) << "nothing matched";
    }
}

// A group freed while its option indicator's tip shows takes the tip's window along.
TEST(ToolBarKeyTips, AGroupFreedWhileItsOptionTipShowsTakesTheTipAlong)
{
    OptionTips k;
    k.Start();
    k.TapAlt();
    k.Type("h");
    ASSERT_TRUE(k.OptionTipShown());
    const QPointer<QWidget> tip = k.OptionTip()->Widget();
    plat::Free(k.bar);
    EXPECT_TRUE(tip.isNull());
    k.Type("fo");
    EXPECT_TRUE(k.runs.empty());
}

namespace {

// Home (H) with a group of B, and on a dock panel of the same form the toolbars Tools (option tip
// TT) and Find (TF), each with one button and its add-or-remove list to offer; Tools floats once
// the form shows.
struct FloatingOptionTips : KeyTipRibbon {
    FloatingOptionTips()
    {
        page = AddPage("Home", "H");
        AddToolBar(page, { "B" });
        panel = new TDizDockPanel(&r.form);
        panel->SetName("BottomPanel");
        panel->SetDockAlign(TDockAlign::daBottom);
        panel->SetParent(&r.form);
        tools = DockBar("Tools", "TT");
        find = DockBar("Find", "TF");
    }
    TZuzAdirAdo* DockBar(const std::string& Name, const std::string& Tip)
    {
        auto* bar = new TZuzAdirAdo(&r.form);
        bar->SetName(Name);
        bar->SetToolBarCaption(Name);
        bar->SetAutoOptionMenu(true);
        auto* b = new TZuzAdirAdoButton(&r.form);
        b->SetName(Name + "Cmd");
        b->SetCaption(Name);
        b->SetParent(bar);
        bar->SetParent(panel);
        ToolBarKeyTips(*bar).SetOptionShortCutHint(Tip);
        return bar;
    }
    // Tools floating below the ribbon, then the form shown (the window with it), active, the focus
    // in the edit box.
    void Float(bool AndFind = false)
    {
        tools->SetToolBarFloating({ r.form.Left() + 300, r.form.Top() + 160 });
        ASSERT_EQ(tools->ToolBarState(), TToolBarState::tsFloating);
        if (AndFind)
            find->SetToolBarFloating({ r.form.Left() + 100, r.form.Top() + 160 });
        Start();
        ASSERT_TRUE(testenv::waitUntil([&] { return tools->Showing(); }));
    }
    static bool OptionTipShown(TZuzAdirAdo* Bar)
    {
        return TipShown(ToolBarKeyTips(*Bar).OptionKeyTipWindow());
    }
    static bool DropDownShown(TZuzAdirAdo* Bar) { return ToolBarDropDown(*Bar).OptionWindowVisible(); }
    TDizPage* page;
    TDizDockPanel* panel;
    TZuzAdirAdo* tools;
    TZuzAdirAdo* find;
};

} // namespace

// A floating toolbar's option button takes its key tip with the tabs' (the mode's first level):
// the tip narrows with them, and typed whole it ends the mode and opens the option drop-down as a
// press on the button does; Escape closes the drop-down and the keyboard is the form's again.
TEST(ToolBarKeyTips, AFloatingToolbarsOptionButtonTipOpensItsDropDownWithTheTabsTips)
{
    FloatingOptionTips k;
    k.Float();
    k.TapAlt();
    ASSERT_TRUE(k.Mode());
    ASSERT_TRUE(k.OptionTipShown(k.tools));
    EXPECT_FALSE(k.OptionTipShown(k.find)) << "a docked toolbar's option tip waits for its page";
    EXPECT_EQ(k.ShownTips(), (Tips { "H" }));
    // Centred on the caption's option button, across its lower edge.
    const TShortCutHintWindow* tip = ToolBarKeyTips(*k.tools).OptionKeyTipWindow();
    EXPECT_EQ(tip->Caption(), "TT");
    const plat::TRect b = k.tools->GetCustomizeButtonRect();
    const plat::TPoint origin = k.tools->ClientToScreen({ b.Left, b.Top });
    EXPECT_EQ(tip->Left(), origin.X + (b.Right - b.Left - tip->Width()) / 2);
    EXPECT_EQ(tip->Top(), origin.Y + (b.Bottom - b.Top) - tip->Height() / 2);

    k.Type("t");
    EXPECT_TRUE(k.Mode()) << "T starts TT";
    EXPECT_TRUE(k.OptionTipShown(k.tools));
    EXPECT_TRUE(k.ShownTips().empty()) << "H does not start with T";
    EXPECT_FALSE(k.DropDownShown(k.tools));
    k.Type("t");
    EXPECT_TRUE(k.DropDownShown(k.tools));
    EXPECT_FALSE(k.Mode());
    EXPECT_FALSE(k.OptionTipShown(k.tools)) << "no tip stays over the open drop-down";
    EXPECT_EQ(k.beeps, 0);

    k.Key(Qt::Key_Escape);
    EXPECT_TRUE(testenv::waitUntil([&] { return !k.DropDownShown(k.tools); }));
    // The keyboard is the form's again, the focus where it was: the tips come back at the next Alt.
    EXPECT_TRUE(testenv::waitUntil([&] { return plat::FocusedControl() == k.edit; }));
    k.TapAlt();
    EXPECT_TRUE(k.Mode());
    EXPECT_TRUE(k.OptionTipShown(k.tools));
}

// No option tip at the first level for a toolbar that does not float, has none, shows no option
// button or is hidden, while another floating toolbar shows its own; its tip typed there opens
// nothing and beeps.
TEST(ToolBarKeyTips, NoFloatingOptionTipWhereNoOptionButtonFloatsWithOne)
{
    const struct {
        const char* what;
        std::function<void(FloatingOptionTips&)> set;
    } cases[] = {
        { "docked", [](FloatingOptionTips& k) { k.tools->Dock(k.panel); } },
        { "no tip", [](FloatingOptionTips& k) { ToolBarKeyTips(*k.tools).SetOptionShortCutHint(""); } },
        { "no option button", [](FloatingOptionTips& k) { k.tools->SetShowOptionIndicator(false); } },
        { "hidden", [](FloatingOptionTips& k) { k.tools->SetVisible(false); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FloatingOptionTips k;
        k.Float(true);
        c.set(k);
        k.TapAlt();
        ASSERT_TRUE(k.Mode());
        EXPECT_FALSE(k.OptionTipShown(k.tools));
        EXPECT_TRUE(k.OptionTipShown(k.find));
        k.Type("tt");
        EXPECT_FALSE(k.DropDownShown(k.tools));
        EXPECT_GE(k.beeps, 1) << "nothing matched";
    }
}
