// The quick access toolbar on a real pager: parent rule, sizing from the pager's rectangle,
// overflow of the tail and its return, the customize button's move into the overflow window,
// the buttons' quick-access sizing and links, group buttons, key tips and the application button.
#include "PagerFixture.h"
#include "RibbonSettingsGuard.h"

#include "ui/ribbon/dropdown/ControlSelectorPanel.h"
#include "ui/ribbon/pager/TabGroups.h"
#include "ui/ribbon/quickaccess/QuickAccessToolBar.h"
#include "ui/ribbon/quickaccess/VistaButton.h"
#include "ui/ribbon/toolbar/ToolBarButton.h"
#include "ui/ribbon/toolbar/ToolBarSizing.h"

#include "ui/foundation/DizStyleIF.h"
#include "ui/menus_styles/OfficeStyler.h"

#include "platform/canvas/ImageList.h"
#include "platform/forms/Menus.h"
#include "platform/forms/SystemMenu.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace plat;

namespace {

// Ribbon whose pager carries a real quick access toolbar. Tests add buttons through Add, change a
// width or a setting, and then compare the toolbar's two lists, read by Shown and Hidden, with
// slices of the recorded buttons. The form owns the toolbar and the buttons, so members are plain
// pointers and a test that frees one must not follow it afterwards.
struct QatRibbon : pagertest::Ribbon {
    explicit QatRibbon(int Width = 600)
        : Ribbon(Width)
    {
        // The order matters: the toolbar needs the pager as its parent before it can take its
        // place, and Loaded is called by hand because nothing streams the form in here.
        qat = new TDizQuickAccessToolBar(&form);
        qat->SetParent(pager);
        qat->Loaded();
    }
    // A glow button of the given width, placed after the others.
    TDizGlowButton* Add(int W, const std::string& Tip = "")
    {
        auto* b = new TDizGlowButton(&form);
        // The lefts rise by one with each button, 1000, 1001, 1002, which is enough to order them.
        // They are set before the parent, so the toolbar finds the position when the button joins.
        b->SetBounds(1000 + static_cast<int>(buttons.size()), 0, W, 20);
        b->ShortCutHint = Tip;
        b->SetParent(qat);
        buttons.push_back(b);
        return b;
    }
    // A copy in list order, taken at the time of the call. Later overflow or freeing does not
    // change it, so tests can hold it as the state before a step.
    std::vector<TControl*> Shown() const
    {
        std::vector<TControl*> v;
        for (int i = 0; i < qat->CtrlList().Count(); ++i)
            v.push_back(qat->CtrlList()[i]);
        return v;
    }
    std::vector<TControl*> Hidden() const
    {
        std::vector<TControl*> v;
        for (int i = 0; i < qat->HiddenCtrlList().Count(); ++i)
            v.push_back(qat->HiddenCtrlList()[i]);
        return v;
    }
    // Half open: Range(0, 3) gives buttons 0, 1 and 2, and Range(n, n) is empty. Neither bound may
    // exceed buttons.size().
    std::vector<TControl*> Range(size_t From, size_t To) const
    {
        return { buttons.begin() + static_cast<long>(From), buttons.begin() + static_cast<long>(To) };
    }
    // Limit of the controls in the caption look: the controls rectangle's right edge.
    int Limit() const { return qat->GetControlsRect().Right; }

    TDizQuickAccessToolBar* qat;
    // Held as TControl so that the vector compares directly with what Shown and Hidden return.
    // Freeing a button does not remove it from here.
    std::vector<TControl*> buttons;
};

TEST(QuickAccessToolBar, RefusesAnyParentButAPagerAndDoesNotSizeWithoutOne)
{
    TForm form(nullptr);
    auto* qat = new TDizQuickAccessToolBar(&form);
    try {
        qat->SetParent(&form);
        FAIL() << "no exception";
    } catch (const std::exception& e) {
        // The text is compared exactly, so the message is part of the tested behaviour.
        EXPECT_STREQ(e.what(), "Invalid Parent");
    }
    EXPECT_EQ(qat->Parent(), nullptr);
    qat->SetBounds(3, 4, 50, 20);
    // Five buttons of 40 need 200 pixels in a toolbar 50 wide, so the tail would have to overflow
    // if sizing ran. That nothing is hidden below therefore shows that it stays idle without a
    // pager.
    for (int i = 0; i < 5; ++i) {
        auto* b = new TDizGlowButton(&form);
        b->SetBounds(100 + i, 0, 40, 18);
        qat->AddToolBarControl(b);
    }
    qat->UpdateSize();
    qat->UpdateOverflow();
    EXPECT_EQ(qat->Left(), 3);
    EXPECT_EQ(qat->Width(), 50);
    EXPECT_EQ(qat->HiddenCtrlList().Count(), 0);
    EXPECT_EQ(qat->OverflowButton(), nullptr);
}

TEST(QuickAccessToolBar, TakesThePagersRectangleAndKeepsItsSizeUnderAHiddenCaption)
{
    QatRibbon r;
    const TRect q = r.pager->GetQuickAccessToolBarRect();
    EXPECT_EQ(q.Left, r.pager->DefTabMargin() - 6);
    EXPECT_EQ(r.qat->Left(), q.Left);
    EXPECT_EQ(r.qat->Top(), q.Top);
    EXPECT_EQ(r.qat->Height(), q.Bottom - q.Top);
    // Without controls the width is the full width's minimum of 60.
    EXPECT_EQ(r.qat->Width(), 60);
    r.Add(40);
    // No UpdateSize call comes before this check: joining the toolbar is enough to size it.
    EXPECT_EQ(r.qat->Width(), r.qat->GetFullWidth());

    r.pager->Caption().SetVisible(false);
    // Bounds unlike those the caption would give, so that an UpdateSize that still placed the
    // toolbar would show.
    r.qat->SetBounds(7, 8, 90, 25);
    r.qat->UpdateSize();
    EXPECT_EQ(r.qat->Left(), 7);
    EXPECT_EQ(r.qat->Width(), 90);
    EXPECT_EQ(r.qat->Height(), 25);

    // Full size is sized all the same: the strip below the ribbon, GetQATHeight high.
    r.qat->SetFullSize(true);
    EXPECT_TRUE(r.pager->ShowQATBelow());
    // Read again because full size moves the rectangle from the caption to the bottom of the
    // pager.
    const TRect s = r.pager->GetQuickAccessToolBarRect();
    EXPECT_EQ(s.Bottom, r.pager->Height());
    EXPECT_EQ(s.Bottom - s.Top, r.pager->GetQATHeight());
    EXPECT_EQ(r.qat->Top(), s.Top);
    EXPECT_EQ(r.qat->Width(), s.Right - s.Left);
    // The page gives way to the strip and ends the border margin plus one pixel above it.
    EXPECT_EQ(r.pager->GetPageRect().Bottom, s.Top - r.pager->GetBorderMargin() - 1);
}

TEST(QuickAccessToolBar, TailOverflowsFromTheFirstPastTheLimitAndComesBackInOrder)
{
    // The pager is narrow enough that the toolbar's width is capped by the pager's rectangle.
    QatRibbon r(300);
    for (int w : { 30, 30, 30, 30, 30, 30, 30, 30 })
        r.Add(w);
    const std::vector<TControl*> shown = r.Shown();
    ASSERT_FALSE(shown.empty());
    // Both lists must hold something, because the checks below index the last shown button and its
    // hidden neighbour.
    ASSERT_LT(shown.size(), r.buttons.size());
    // Every shown control ends within the limit; the first hidden one would not have.
    for (TControl* c : shown)
        EXPECT_LE(c->Left() + c->Width(), r.Limit());
    const size_t n = shown.size();
    EXPECT_EQ(shown, r.Range(0, n));
    EXPECT_EQ(r.Hidden(), r.Range(n, r.buttons.size()));
    // Even set directly against the last shown button, another 30 pixels would pass the limit, so
    // the toolbar has not hidden a button that had room.
    EXPECT_GT(r.buttons[n - 1]->Left() + r.buttons[n - 1]->Width() + 30, r.Limit());
    for (TControl* c : r.Hidden())
        EXPECT_LT(c->Top() + c->Height(), 0) << "hidden controls sit above the bar";
    ASSERT_NE(r.qat->OverflowButton(), nullptr);
    EXPECT_TRUE(r.qat->OverflowButton()->Visible());

    // Widening brings them back in order while they fit, stopping at the first that does not.
    r.buttons[n + 1]->SetWidth(200);
    r.pager->SetBounds(0, 0, 300 + 30 + 10, r.pager->Height());
    // Size first, overflow second: the controls are measured against the right edge that the new
    // width gives.
    r.qat->UpdateSize();
    r.qat->UpdateOverflow();
    EXPECT_EQ(r.Shown(), r.Range(0, n + 1));
    EXPECT_EQ(r.Hidden(), r.Range(n + 1, r.buttons.size()));

    // All the buttons now need 7 * 30 + 200 = 410 pixels plus spacing, far less than the pager's
    // width.
    r.pager->SetBounds(0, 0, 1400, r.pager->Height());
    r.qat->UpdateSize();
    r.qat->UpdateOverflow();
    EXPECT_EQ(r.Shown(), r.buttons);
    EXPECT_TRUE(r.Hidden().empty());
    // The overflow button is kept for the next overflow and only made invisible.
    EXPECT_FALSE(r.qat->OverflowButton()->Visible());
}

TEST(QuickAccessToolBar, CustomizeButtonMovesIntoTheOverflowWindowAndBack)
{
    QatRibbon r(300);
    r.qat->SetShowCustomizeOption(true);
    TDizVistaButton* customize = r.qat->CustomizeButton();
    ASSERT_NE(customize, nullptr);
    EXPECT_TRUE(customize->Visible());
    EXPECT_EQ(customize->ArrowStyle(), TArrowStyle::asWithLine);
    EXPECT_EQ(customize->ScrollArrow(), TScrollArrow::saBottom);
    // 240 pixels of buttons are too many for the caption of a pager 300 wide.
    for (int i = 0; i < 8; ++i)
        r.Add(30);
    ASSERT_FALSE(r.Hidden().empty());
    EXPECT_FALSE(customize->Visible()) << "not in the bar while controls overflow";

    r.qat->ShowOverflowWindow(0, 0, false);
    TControlSelectorPanel* panel = r.qat->OverflowWindowPanel();
    ASSERT_NE(panel, nullptr);
    std::vector<TControl*> inPanel;
    for (int i = 0; i < panel->ControlList().Count(); ++i)
        inPanel.push_back(panel->ControlList()[i]);
    // The hidden list still names the controls while the panel shows them, so it can serve as the
    // expected order. The customize button comes last.
    std::vector<TControl*> expected = r.Hidden();
    expected.push_back(customize);
    EXPECT_EQ(inPanel, expected);
    EXPECT_EQ(customize->Parent(), panel);
    EXPECT_TRUE(customize->Visible());
    // The window is closed before the pager widens, so the controls return to the bar from a
    // closed panel.
    r.qat->HideOverflowWindow();

    r.pager->SetBounds(0, 0, 1400, r.pager->Height());
    r.qat->UpdateSize();
    r.qat->UpdateOverflow();
    EXPECT_TRUE(r.Hidden().empty());
    EXPECT_EQ(customize->Parent(), r.qat);
    EXPECT_TRUE(customize->Visible());
    EXPECT_EQ(r.Shown(), r.buttons) << "the controls came back from the panel in order";
}

TEST(QuickAccessToolBar, ButtonLengthsOfTheQuickAccessRow)
{
    struct Row {
        const char* name;
        int offSet;
        bool quickAccess;
        int length;
    };
    // The rows fit 16 for the image + 40 for the text + 4 + twice OffSet, and quick access adds
    // twice OffSet once more. With OffSet 4 that is 68 and 76; with OffSet 1 on quick access it is
    // 60 + 2 + 2 = 64.
    for (const Row& row : std::vector<Row> {
             { "toolbar, OffSet 4", 4, false, 68 },
             { "quick access, OffSet 4", 4, true, 76 },
             { "quick access, OffSet 1", 1, true, 64 },
         }) {
        SCOPED_TRACE(row.name);
        TButtonSizeParts p;
        p.ImageLength = 16;
        p.ImageThickness = 16;
        p.TextWidth = 40;
        p.OffSet = row.offSet;
        p.QuickAccessPadding = row.quickAccess;
        EXPECT_EQ(ButtonExtent(p).Length, row.length);
    }
}

TEST(QuickAccessToolBar, AButtonJoiningTakesTheLinkOffSetOneAndTheToolbarsImages)
{
    QatRibbon r;
    TCustomImageList images(&r.form);
    images.SetSize(16, 16);
    r.qat->SetImages(&images);
    auto* b = new TZuzAdirAdoButton(&r.form);
    b->SetImageIndex(0);
    b->SetParent(r.qat);
    EXPECT_EQ(b->DizQuickAccessToolBar(), r.qat);
    EXPECT_EQ(b->OffSet(), 1);
    // 16 + twice OffSet + twice OffSet again on a quick access toolbar.
    EXPECT_EQ(b->Width(), 20);
    const TRect cr = r.qat->GetControlsRect();
    // The button fills the controls rectangle less one pixel but never gets lower than its image
    // plus 2. A rectangle 24 high gives 23; one 15 high gives 18.
    EXPECT_EQ(b->Height(), std::max(16 + 2, cr.Bottom - cr.Top - 1));
    b->SetParent(nullptr);
    // Leaving the parent clears the link that joining set, so the button keeps no pointer to its
    // former toolbar.
    EXPECT_EQ(b->DizQuickAccessToolBar(), nullptr);
    Free(b);
}

TEST(QuickAccessToolBar, AGroupButtonReleasesTheOtherMembers)
{
    QatRibbon r;
    std::vector<TZuzAdirAdoButton*> group;
    for (int i = 0; i < 3; ++i) {
        auto* b = new TZuzAdirAdoButton(&r.form);
        b->SetLeft(1000 + i);
        b->SetParent(r.qat);
        b->SetGroupIndex(1);
        group.push_back(b);
    }
    // Button 0 goes down first so that pressing button 2 has something to release. Button 1 is
    // never pressed and must stay up.
    group[0]->SetDown(true);
    group[2]->SetDown(true);
    EXPECT_FALSE(group[0]->Down());
    EXPECT_FALSE(group[1]->Down());
    EXPECT_TRUE(group[2]->Down());
}

TEST(QuickAccessToolBar, ButtonsThatOutliveTheToolbarNoLongerNameIt)
{
    auto r = std::make_unique<QatRibbon>(300);
    std::vector<TZuzAdirAdoButton*> kept;
    // Ten buttons of 40 need 400 pixels, so some are hidden and the check after the free covers
    // buttons from both lists.
    for (int i = 0; i < 10; ++i) {
        auto* b = new TZuzAdirAdoButton(&r->form);
        b->SetBounds(1000 + i, 0, 40, 20);
        b->SetParent(r->qat);
        kept.push_back(b);
    }
    ASSERT_FALSE(r->Hidden().empty());
    // Opening and closing the window once takes the hidden buttons through the panel, so their
    // link is also checked after that detour.
    r->qat->ShowOverflowWindow(0, 0, false);
    r->qat->HideOverflowWindow();
    // Only the toolbar goes. The buttons belong to the form and live on until the ribbon is
    // destroyed.
    Free(r->qat);
    for (TZuzAdirAdoButton* b : kept)
        EXPECT_EQ(b->DizQuickAccessToolBar(), nullptr);
    // The buttons still paint and size without it (the owner frees them with the form).
    for (TZuzAdirAdoButton* b : kept)
        b->AdjustSize();
}

TEST(QuickAccessToolBar, TabGroupsAndTheToolbarShareTheCaptionBand)
{
    QatRibbon r(900);
    r.AddAll({ "T40", "T40", "T40", "T40", "T40", "T40" });
    r.pager->Update();
    TTabGroupItem* first = r.pager->TabGroups().Add();
    first->SetTabIndexStart(0);
    first->SetTabIndexEnd(1);
    TTabGroupItem* later = r.pager->TabGroups().Add();
    later->SetTabIndexStart(3);
    later->SetTabIndexEnd(4);
    // Results of GetTabGroupRect, filled by each call. A left of -1 in the rectangle means that
    // the group is not displayed.
    bool shown = true, whole = true;
    TRect g;
    r.pager->GetTabGroupRect(0, shown, g, whole);
    EXPECT_EQ(g.Left, -1) << "a group from tab 0 lies under the toolbar";
    r.pager->GetTabGroupRect(1, shown, g, whole);
    // Needed before the next check: with -1 the maximum would always be the 60 pixel minimum and
    // say nothing about the group.
    ASSERT_NE(g.Left, -1);
    const TRect q = r.pager->GetQuickAccessToolBarRect();
    // The toolbar's room ends where the group begins, but is at least 60 wide. From a left of 40,
    // a group at 150 gives a right edge of 150 and a group at 80 gives 100.
    EXPECT_EQ(q.Right, std::max(g.Left, q.Left + 60));

    // Tabs so wide that the group starts left of Left + 60: the rectangle keeps 60 pixels.
    r.pager->TabSettings().SetStartMargin(0);
    r.pager->Update();
    r.pager->GetTabGroupRect(1, shown, g, whole);
    const TRect q2 = r.pager->GetQuickAccessToolBarRect();
    EXPECT_GE(q2.Right - q2.Left, 60);

    r.qat->Hide();
    r.pager->GetTabGroupRect(0, shown, g, whole);
    EXPECT_NE(g.Left, -1) << "a hidden toolbar hides no group";
}

TEST(QuickAccessToolBar, KeyTipsClickAnExactMatchCountPartialsAndSkipHiddenControls)
{
    QatRibbon r(300);
    int clicks = 0;
    TDizGlowButton* one = r.Add(30, "A1");
    // Only the first button counts its clicks, so a row that matches another button expects 0 even
    // when it is handled.
    one->OnClick = [&](TObject*) { ++clicks; };
    r.Add(30, "A2");
    r.Add(30, "");
    r.Add(30, "B");
    for (int i = 0; i < 8; ++i)
        r.Add(30, "A9");
    ASSERT_FALSE(r.Hidden().empty());
    int hiddenTips = 0;
    for (TControl* c : r.Hidden())
        hiddenTips += dynamic_cast<TDizGlowButton*>(c)->ShortCutHint == "A9";
    // The A9 row below relies on this: one A9 left in the bar would be matched and the row would
    // fail for the wrong reason.
    ASSERT_EQ(hiddenTips, 8) << "the pager is narrow enough to overflow every A9";

    struct Row {
        const char* text;
        bool handled;
        int clicks;
        int shown;
    };
    // Case is ignored, so "a1" clicks A1. "A" alone matches nothing exactly but begins A1 and A2,
    // which gives 2; the empty tip, B and the hidden A9 buttons do not count.
    for (const Row& row : std::vector<Row> {
             { "a1", true, 1, 0 },
             { "A2", true, 0, 0 },
             { "A", false, 0, 2 },
             { "A9", false, 0, 0 }, // only in the hidden list
             { "C", false, 0, 0 },
         }) {
        SCOPED_TRACE(row.text);
        clicks = 0;
        int shownCount = 0;
        EXPECT_EQ(r.qat->ProcessShortCut(row.text, shownCount), row.handled);
        EXPECT_EQ(clicks, row.clicks);
        // The count is checked only for unhandled text; after an exact match the test makes no
        // demand on it.
        if (!row.handled) {
            EXPECT_EQ(shownCount, row.shown);
        }
    }
    // A disabled match takes the key tip without a click.
    one->SetEnabled(false);
    int shownCount = 0;
    clicks = 0;
    EXPECT_TRUE(r.qat->ProcessShortCut("A1", shownCount));
    EXPECT_EQ(clicks, 0);
}

TEST(QuickAccessToolBar, ApplicationButtonOpensTheWindowMenuThenASecondClickCloses)
{
    QatRibbon r;
    std::uint32_t now = 10000;
    // The toolbar reads its time from this hook, so the steps set the clock instead of waiting.
    r.qat->TickCount = [&] { return now; };
    int menus = 0;
    // Replaces the tracker for the whole process. It counts the menus and returns null, as when
    // the user picks nothing.
    const TSystemMenuTracker old = SetSystemMenuTracker([&](TPopupMenu&, int, int) -> TMenuItem* {
        ++menus;
        return nullptr;
    });
    int closes = 0;
    bool allow = false;
    r.form.OnCloseQuery = [&](TObject*, bool& CanClose) { CanClose = allow; };
    r.form.OnClose = [&](TObject*, TCloseAction& Action) {
        ++closes;
        // caNone keeps the form alive after an accepted close, since the test goes on using it.
        Action = TCloseAction::caNone;
    };
    struct Step {
        std::uint32_t at;
        int menus;
        int closes;
        bool allow;
    };
    // The gaps run from the last menu: 10301 - 10000 = 301 opens another, 10500 - 10301 = 199 and
    // 10550 - 10301 = 249 ask for a close. The refused close opens no menu.
    for (const Step& s : std::vector<Step> {
             { 10000, 1, 0, false }, // first click: the menu
             { 10301, 2, 0, false }, // more than 300 ms later: the menu again
             { 10500, 2, 0, false }, // within 300 ms: close asked, the query refuses
             { 10550, 2, 1, true }, // again within 300 ms of the last menu: allowed
         }) {
        now = s.at;
        allow = s.allow;
        r.qat->AppButtonClick(nullptr);
        EXPECT_EQ(menus, s.menus) << s.at;
        EXPECT_EQ(closes, s.closes) << s.at;
    }
    // Must be reached so that later tests get the real tracker back; the EXPECT checks above do
    // not leave the test when they fail.
    SetSystemMenuTracker(old);
}

// A menu whose chosen item's click runs inside Popup, as the forms layer's does.
class ScriptedMenu : public TPopupMenu {
public:
    using TPopupMenu::TPopupMenu;
    std::function<void()> Choose;
    void Popup(int, int) override
    {
        // Calling an empty std::function throws, so a menu without a script just closes.
        if (Choose)
            Choose();
    }
};

TEST(QuickAccessToolBar, CustomizeButtonShowsPressedWhileItsMenuIsOpenAndSurvivesAFreedToolbar)
{
    QatRibbon r;
    r.qat->SetShowCustomizeOption(true);
    auto* menu = new ScriptedMenu(&r.form);
    r.qat->DropDownPopupMenu = menu;
    int customizeClicks = 0;
    r.qat->OnCustomizeClick = [&](TObject*) { ++customizeClicks; };
    bool downWhileOpen = false;
    // Runs inside Popup, so it reads the button's state while the menu counts as open.
    menu->Choose = [&] { downWhileOpen = r.qat->CustomizeButton()->Down(); };
    r.qat->CustomizeButtonClick(nullptr);
    EXPECT_EQ(customizeClicks, 1);
    EXPECT_TRUE(downWhileOpen);
    EXPECT_FALSE(r.qat->CustomizeButton()->Down());

    // The chosen command frees the toolbar: the click touches nothing of it afterwards.
    menu->Choose = [&] { Free(r.qat); };
    // The toolbar is freed in the middle of its own click. The menu belongs to the form, so the
    // script that is running outlives it.
    r.qat->CustomizeButtonClick(nullptr);
    bool gone = true;
    // Searches the pager's children by type, because r.qat now points to a freed object and must
    // not be followed.
    for (int i = 0; i < r.pager->ControlCount(); ++i)
        gone = gone && !dynamic_cast<TDizQuickAccessToolBar*>(r.pager->Controls(i));
    EXPECT_TRUE(gone);
    EXPECT_EQ(r.pager->QuickAccessToolBar(), nullptr);
}

TEST(QuickAccessToolBar, ThePagerLaysItOutOnResizeAndPassesItsTones)
{
    TRibbonSettingsGuard settings; // the looks are process-wide
    QatRibbon r(300);
    for (int i = 0; i < 8; ++i)
        r.Add(30);
    ASSERT_FALSE(r.Hidden().empty());
    // A resize of the pager alone runs the toolbar's sizing, overflow and arrangement.
    r.pager->SetBounds(0, 0, 1400, r.pager->Height());
    EXPECT_TRUE(r.Hidden().empty());
    EXPECT_EQ(r.qat->Width(), r.qat->GetFullWidth());

    TColorTones tones = MakeFlatColorTones(true, 0x402010, clNone);
    r.pager->SetColorTones(tones);
    // The tones were given to the pager alone; the toolbar and its buttons must get them from
    // there.
    EXPECT_EQ(r.qat->Color(), tones.Background.BrushColor);
    // Its glow buttons take the tones' flat look: square corners and the tones' text colour.
    for (TControl* c : r.buttons) {
        auto* glow = dynamic_cast<TDizGlowButton*>(c);
        EXPECT_FALSE(glow->Rounded());
        EXPECT_EQ(glow->Font()->Color(), tones.Background.TextColor);
    }
}

TEST(QuickAccessToolBar, ADisabledControlUnderTheMouseGivesItsHintWhenThePagerAsks)
{
    for (const bool asked : { false, true }) {
        SCOPED_TRACE(asked ? "pager shows disabled hints" : "pager does not");
        QatRibbon r;
        r.pager->SetShowDisabledControlsHint(asked);
        TDizGlowButton* b = r.Add(30);
        b->SetHint("Paste");
        b->ShowHint = true;
        b->SetEnabled(false);
        // The message goes to the toolbar, at a point 3 pixels inside the button in the toolbar's
        // own coordinates.
        r.qat->Perform(WM_MOUSEMOVE, 0, MakeLParam(b->Left() + 3, b->Top() + 3));
        EXPECT_EQ(r.qat->HintCtrl(), asked ? b : nullptr);
        THintInfo info;
        info.HintControl = r.qat;
        // The handler answers by writing into info during the call, so passing the address of a
        // local is enough.
        r.qat->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
        EXPECT_EQ(info.HintStr, asked ? "Paste" : "");
        // The cast gives both branches a common type; pointers to two different control classes
        // have none.
        EXPECT_EQ(info.HintControl, asked ? static_cast<TControl*>(b) : r.qat);
    }
}

TEST(QuickAccessToolBar, ControlsFreedWhileHiddenOrShownLeaveBothLists)
{
    QatRibbon r(300);
    for (int i = 0; i < 8; ++i)
        r.Add(30);
    const std::vector<TControl*> hidden = r.Hidden();
    // At least two, so that one hidden control remains to compare after the last is freed.
    ASSERT_GE(hidden.size(), 2u);
    TControl* last = hidden.back();
    Free(last);
    // The last hidden control is also the last one added, so dropping the back keeps the record
    // free of the freed button.
    r.buttons.pop_back();
    std::vector<TControl*> expected(hidden.begin(), hidden.end() - 1);
    EXPECT_EQ(r.Hidden(), expected) << "the freed control is not taken back behind the others";
    TControl* shown = r.Shown().front();
    Free(shown);
    // Only the address is compared; the freed control is never read. The exact lists are left
    // open, as the freed room may let a hidden button in.
    for (TControl* c : r.Shown())
        EXPECT_NE(c, shown);
    for (TControl* c : r.Hidden())
        EXPECT_NE(c, shown);
}

// Where the toolbar, its window icon and its buttons stand, as "left,top widthxheight" each, and
// where the tab row starts.
std::vector<std::string> Places(const QatRibbon& R)
{
    const auto at = [](const TControl* c) {
        return std::to_string(c->Left()) + "," + std::to_string(c->Top()) + " " + std::to_string(c->Width())
            + "x" + std::to_string(c->Height());
    };
    std::vector<std::string> out { at(R.qat) };
    const TAppIconGlowButton* app = R.qat->App();
    // A missing icon and an invisible one read the same, and the entry is always present, so the
    // lists of two ribbons line up item by item.
    out.push_back(app && app->Visible() ? "icon " + at(app) : "no icon");
    for (const TControl* b : R.buttons)
        out.push_back(at(b));
    // Needs at least one page, which the caller adds before asking.
    out.push_back("tabs from " + std::to_string(R.Page(0)->TabLeft()));
    return out;
}

// A look chosen on a shown pager places the toolbar in the caption row and starts the tab row as
// the same look chosen before the first show: a scenic look starts the toolbar at the form's edge
// with the window icon and the tabs without the border margin, leaving a flat look (Windows 8's)
// puts the toolbar back after the application button's room.
TEST(QuickAccessToolBar, ALookChosenWhenShownPlacesItAsBeforeTheFirstShow)
{
    using enum TKelStyle;
    const struct {
        const char* name;
        TKelStyle from, to;
    } rows[] = {
        { "Office 2007 Luna to Office 2010 Blue", tsOffice2007Luna, tsOffice2010Blue },
        { "Office 2007 Luna to Windows 7", tsOffice2007Luna, tsWindows7 },
        { "Office 2003 Blue to Office 2010 Black", tsOffice2003Blue, tsOffice2010Black },
        { "Windows 8 to Terminal", tsWindows8, tsTerminal },
        { "Office 2016 White to Office 2003 Classic", tsOffice2016White, tsOffice2003Classic },
        { "Office 2010 Silver to Office 2007 Luna", tsOffice2010Silver, tsOffice2007Luna },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Made before both ribbons and so destroyed after them: the process-wide looks are put
        // back once no pager is left, and each row starts alike.
        const TRibbonSettingsGuard settings;
        const auto make = [](QatRibbon& R, TKelStyle Look) {
            auto* styler = new TZuzAdirAdoOfficeStyler(&R.form);
            styler->SetName("Styler");
            // The look is set before the pager gets the styler, so the pager first meets the
            // styler with its look already chosen.
            styler->SetComponentStyle(Look);
            R.pager->SetToolBarStyler(styler);
            R.AddAll({ "T40", "T50" });
            for (int i = 0; i < 4; ++i)
                R.Add(24);
            return styler;
        };
        QatRibbon before;
        // The reference ribbon has the target look before its first show. Its places are kept as
        // strings, so they stay valid when the form is hidden.
        make(before, row.to);
        before.form.Show();
        const std::vector<std::string> expected = Places(before);
        const TRect place = before.pager->GetQuickAccessToolBarRect();
        EXPECT_EQ(before.qat->Left(), place.Left);
        before.form.Hide();

        QatRibbon after;
        TZuzAdirAdoOfficeStyler* styler = make(after, row.from);
        after.form.Show();
        // The only difference from the reference: the look changes after the form is shown, and no
        // layout call follows, so the change itself must move everything.
        styler->SetComponentStyle(row.to);
        EXPECT_EQ(Places(after), expected);
        EXPECT_EQ(after.pager->GetQuickAccessToolBarRect().Left, place.Left);
    }
}

} // namespace
