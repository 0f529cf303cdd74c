// The ribbon page: its toolbar list, update bracket, parent rules, the tab's glow animation on a
// manual clock, the clone for the collapsed ribbon, and what a toolbar on a page takes from the
// page's pager (styler, tones, disabled-control hints, separator height, list index).

#include "PagerFixture.h"
#include "RibbonSettingsGuard.h"
#include "ToolBarCallCounter.h"

#include "TestEnv.h"

#include "ui/ribbon/dock/DockPanel.h"
#include "ui/ribbon/dock/FloatingWindow.h"
#include "ui/ribbon/pager/CompactWindow.h"
#include "ui/ribbon/pager/MinimizedRibbonWindow.h"
#include "ui/ribbon/toolbar/ZuzAdirAdo.h"

#include "platform/classes/SysUtils.h"
#include "platform/forms/ControlMessages.h"
#include "platform/forms/Timer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using pagertest::Ribbon;

// A page lists a toolbar at most once. The first add answers the new index, 0; a repeat and a null
// pointer both answer -1 and change nothing.
TEST(RibbonPage, AddingAToolBarTwiceAnswersMinusOne)
{
    // The counter stands before the toolbar is added, so a hook call made during any of the three
    // adds falls inside its count.
    TToolBarCallCounter calls;
    Ribbon r;
    TDizPage* page = r.Add("T40");
    auto* bar = new TZuzAdirAdo(&r.form);
    EXPECT_EQ(page->AddZuzAdirAdo(bar), 0);
    EXPECT_EQ(page->AddZuzAdirAdo(bar), -1);
    EXPECT_EQ(page->AddZuzAdirAdo(nullptr), -1);
    EXPECT_EQ(page->ZuzAdirAdoCount(), 1);
    EXPECT_EQ(bar->Parent(), page);
    EXPECT_TRUE(bar->ShowCaption());
    EXPECT_FALSE(bar->ShowRightHandle());
    EXPECT_EQ(bar->CaptionPosition(), TCaptionPosition::cpBottom);
    // One call after three attempts: the refused adds return without hooking the button events a
    // second time.
    EXPECT_EQ(calls(bar, TToolBarCall::HookRibbonButtonEvents), 1);
    EXPECT_EQ(page->ZuzAdirAdos(5), nullptr);
    // The page builds and lists this toolbar by itself, so it lands behind bar at index 1.
    TZuzAdirAdo* made = page->CreateZuzAdirAdo();
    EXPECT_EQ(page->IndexOfZuzAdirAdo(made), 1);
    EXPECT_EQ(made->ToolBarCaption(), "Untitled");
    // Removal takes the toolbar off the list and clears its parent but does not delete it; made is
    // still read on the next line.
    page->RemoveZuzAdirAdo(made);
    EXPECT_EQ(made->Parent(), nullptr);
    EXPECT_EQ(page->ZuzAdirAdoCount(), 1);
}

TEST(RibbonPage, AGroupAddedWhileTheFormLoadsTakesTheGroupLook)
{
    // A form built in code adds its groups inside its loading bracket, and nothing read from a
    // stored form sets their look later: the page gives it, as to a group added afterwards.
    Ribbon r;
    // The page joins before the loading bracket opens, so what is tested inside the bracket is the
    // group's add alone.
    TDizPage* page = r.Add("T40");
    r.form.BeginLoading();
    auto* bar = new TZuzAdirAdo(&r.form);
    bar->SetToolBarCaption("Clipboard");
    EXPECT_EQ(page->AddZuzAdirAdo(bar), 0);
    r.form.EndLoading();
    EXPECT_TRUE(bar->ShowCaption());
    EXPECT_FALSE(bar->ShowRightHandle());
    EXPECT_EQ(bar->CaptionPosition(), TCaptionPosition::cpBottom);
    EXPECT_EQ(bar->CaptionAlignment(), plat::TAlignment::taCenter);
    // The probe lies 3 px inside the right edge at half height. The hit test has to agree with
    // ShowRightHandle, or a press there would still find a handle that is not shown.
    EXPECT_FALSE(bar->PtOnRightHandle({ bar->Width() - 3, bar->Height() / 2 })) << "no handle to press";
}

// An update bracket counts only on a visible page. A BeginUpdate while hidden leaves the count at
// 0, so its EndUpdate, arriving after the page is shown, must neither push the count below zero
// nor arrange the toolbars.
TEST(RibbonPage, BeginUpdateOnAHiddenPageHasNoEffect)
{
    Ribbon r;
    r.AddAll({ "T40", "T40" });
    r.pager->SetActivePageIndex(0);
    TDizPage* hidden = r.Page(1);
    ASSERT_FALSE(hidden->Visible());
    hidden->BeginUpdate();
    EXPECT_EQ(hidden->UpdateCount(), 0);
    r.pager->SetActivePageIndex(1);
    // Counting starts after the page switch, which keeps any arranging done by the switch itself
    // out of the numbers below.
    TToolBarCallCounter calls;
    hidden->EndUpdate(); // nothing to end: no early arrangement
    EXPECT_EQ(calls(hidden, TToolBarCall::ArrangeToolBars), 0);
    hidden->BeginUpdate();
    EXPECT_EQ(hidden->UpdateCount(), 1);
    // This bracket did count: it goes from 1 back to 0, and reaching 0 arranges the toolbars
    // exactly once.
    hidden->EndUpdate();
    EXPECT_EQ(hidden->UpdateCount(), 0);
    EXPECT_EQ(calls(hidden, TToolBarCall::ArrangeToolBars), 1);
}

TEST(RibbonPage, MovingOntoAnotherPageReordersAndKeepsThePager)
{
    Ribbon r;
    r.AddAll({ "T40", "T41", "T42" });
    TDizPage* first = r.Page(0);
    // A page given as parent is not nested into: it stands for its own place in the pager. T40,
    // T41, T42 becomes T41, T42, T40, and the parent is the pager itself.
    first->SetParent(r.Page(2));
    EXPECT_EQ(first->PageIndex(), 2);
    EXPECT_EQ(first->Parent(), r.pager);
    EXPECT_EQ(r.Page(0)->Caption(), "T41");
    // From T41, T42, T40 the first page moves to index 1, which gives T42, T41, T40.
    r.Page(0)->SetPageIndex(1);
    EXPECT_EQ(r.Page(1)->Caption(), "T41");
    r.Page(0)->SetPageIndex(9); // out of range: nothing
    EXPECT_EQ(r.Page(0)->Caption(), "T42");
}

TEST(RibbonPage, APageJoinsThePagerItIsParentedToAndMovesBetweenPagers)
{
    Ribbon a;
    Ribbon b;
    // The page starts with an owner but no pager; SetParent alone must enter it in the pager's
    // list.
    auto* page = new TDizPage(&a.form);
    page->SetCaption("T40");
    page->SetParent(a.pager);
    EXPECT_EQ(page->ZuzAdirAdoPager(), a.pager);
    EXPECT_EQ(a.pager->IndexOfPage(page), 0);
    // Changing the parent moves the page between both lists: a's count drops to 0 and b's list
    // gains it at index 0.
    page->SetParent(b.pager);
    EXPECT_EQ(page->ZuzAdirAdoPager(), b.pager);
    EXPECT_EQ(a.pager->DizPageCount(), 0);
    EXPECT_EQ(b.pager->IndexOfPage(page), 0);
    // A target page its pager does not list (a clone) is refused before the page leaves.
    TDizPage* other = a.Add("T41");
    plat::TForm window(nullptr);
    TDizPage* clone = other->CreateClone(&window);
    ASSERT_NE(clone, nullptr);
    // A try block rather than a plain throw check, because the message text is compared too.
    // ADD_FAILURE catches the case where nothing is thrown.
    try {
        page->SetParent(clone);
        ADD_FAILURE() << "accepted";
    } catch (const plat::Exception& e) {
        EXPECT_STREQ(e.what(), "Invalid Parent 0:-1");
    }
    EXPECT_EQ(page->ZuzAdirAdoPager(), b.pager);
    EXPECT_EQ(page->Parent(), b.pager);
    // The clone stands in window, a local declared after both ribbons and so destroyed before
    // them. Freeing it here lets the source page undo the clone while that window still exists.
    other->FreeClone();
}

TEST(RibbonPage, GlowIsHeldFadesOnceTheCursorLeavesAndFreesItsTimer)
{
    // The clock is a local that the timers read through a global pointer, so it has to outlive
    // every timer made in the inner block.
    plat::TManualTickSource clock;
    plat::TTimer::SetTickSource(&clock);
    TRibbonSettingsGuard settings;
    SetGlowTimerInterval(20);
    {
        Ribbon r;
        TDizPage* page = r.Add("T40");
        const plat::TRect tab = r.pager->GetTabRect(0);
        plat::TPoint cursor { tab.Left + 2, tab.Top + 2 };
        // The page asks this function for the cursor instead of the real mouse. It captures cursor
        // by reference, so assigning the variable later moves the pointer for the next tick.
        page->CursorInPager = [&] { return cursor; };
        // The glow timer counts among the pager's components, so a return to this number shows
        // that the timer object is really gone.
        const int owned = r.pager->ComponentCount();
        page->StartGlow(TGlowState::gsHover, 20);
        ASSERT_NE(page->GlowTimer(), nullptr);
        // The interval is read from the timer itself, so each Advance(step) fires one tick
        // whatever interval the page settled on.
        const unsigned step = clock.IntervalOf(*page->GlowTimer());
        ASSERT_GT(step, 0u);
        std::vector<int> hover;
        // Each tick adds 20 and the value stops at 120: six ticks reach it, and the last two show
        // that it holds there instead of ending.
        for (int i = 0; i < 8; ++i) {
            clock.Advance(step);
            hover.push_back(page->StepHover());
        }
        EXPECT_EQ(hover, (std::vector<int> { 20, 40, 60, 80, 100, 120, 120, 120 }));
        EXPECT_NE(page->GlowTimer(), nullptr); // the full glow keeps checking the cursor
        // The hot index is set by hand, so that the next tick can be seen to clear it to -1.
        r.pager->SetHotPageIndex(0);
        // Five pixels right of the tab is outside it. The tick that notices this turns the
        // increment to -20 but leaves the step at 120, which is why the first value collected
        // afterwards is 100.
        cursor = { tab.Right + 5, tab.Top + 2 };
        clock.Advance(step);
        EXPECT_EQ(page->TimeInc(), -20);
        EXPECT_EQ(r.pager->HotPageIndex(), -1);
        hover.clear();
        // Falling from 120 by 20 takes six ticks to reach 0. The seventh goes to -20, and that
        // step below zero is what ends the glow and drops the timer.
        for (int i = 0; i < 7; ++i) {
            clock.Advance(step);
            hover.push_back(page->StepHover());
        }
        EXPECT_EQ(hover, (std::vector<int> { 100, 80, 60, 40, 20, 0, -20 }));
        EXPECT_EQ(page->GlowState(), TGlowState::gsNone);
        EXPECT_EQ(page->GlowTimer(), nullptr);
        // GlowTimer() already reads null, but the object itself may be destroyed later, so the
        // component count is waited for rather than read at once.
        EXPECT_TRUE(testenv::waitUntil([&] { return r.pager->ComponentCount() == owned; }));
        // A push runs to 100 and ends itself the same way.
        page->StartGlow(TGlowState::gsPush, 50);
        // With a step of 50 two ticks reach 100, and by the third the push is over. Its step is
        // then back at 0, where the hover step stayed at -20.
        for (int i = 0; i < 3; ++i)
            clock.Advance(step);
        EXPECT_EQ(page->GlowState(), TGlowState::gsNone);
        EXPECT_EQ(page->StepPush(), 0);
        EXPECT_TRUE(testenv::waitUntil([&] { return r.pager->ComponentCount() == owned; }));
    }
    // The source is reset after the block has destroyed the ribbon with its timers. Left set, the
    // global pointer would refer to a dead local in the tests that follow.
    plat::TTimer::SetTickSource(nullptr);
}

// The toolbars are lent, not copied: their parent changes to the clone and back, while the source
// page goes on listing them throughout.
TEST(RibbonPage, CloneTakesTheToolBarsAndGivesThemBack)
{
    Ribbon r;
    TDizPage* page = r.Add("T40");
    auto* one = page->CreateZuzAdirAdo();
    auto* two = page->CreateZuzAdirAdo();
    plat::TForm window(nullptr);
    // Without a window to stand in there is no clone, and the call answers null instead of
    // throwing.
    EXPECT_EQ(page->CreateClone(nullptr), nullptr);
    TDizPage* clone = page->CreateClone(&window);
    ASSERT_NE(clone, nullptr);
    // Expanded height 149 less the caption (26), the tab row (26), the border (4) and 1.
    EXPECT_EQ(clone->Height(), 92);
    EXPECT_EQ(clone->Width(), page->Width());
    EXPECT_EQ(clone->Caption(), "T40");
    EXPECT_EQ(one->Parent(), clone);
    EXPECT_EQ(two->Parent(), clone);
    EXPECT_EQ(clone->ZuzAdirAdoCount(), 2);
    EXPECT_EQ(page->ZuzAdirAdoCount(), 2); // both lists untouched by the moves
    EXPECT_EQ(r.pager->DizPageCount(), 1); // the clone is not a page of the pager
    EXPECT_EQ(one->GetPager(), r.pager); // through the clone's source page
    // Automatic placing is off on the source page for as long as its toolbars stand in the clone;
    // FreeClone turns it on again.
    EXPECT_FALSE(page->AutoPosition());
    // FreeClone runs while window and page both exist. It hands both toolbars back to the page and
    // clears SelfClone.
    page->FreeClone();
    EXPECT_EQ(page->SelfClone(), nullptr);
    EXPECT_EQ(one->Parent(), page);
    EXPECT_EQ(two->Parent(), page);
    EXPECT_EQ(page->ZuzAdirAdoCount(), 2);
    EXPECT_TRUE(page->AutoPosition());
}

TEST(ToolBarOnPage, ToolBarIndexMovesWithinThePageAndReadsMinusOneElsewhere)
{
    Ribbon r;
    TDizPage* page = r.Add("T40");
    auto* a = page->CreateZuzAdirAdo();
    auto* b = page->CreateZuzAdirAdo();
    auto* c = page->CreateZuzAdirAdo();
    // An index past the end is clamped to the last place, unlike SetPageIndex, which ignores one.
    // So a goes to 2, and b and c move up to 0 and 1.
    a->SetToolBarIndex(99);
    EXPECT_EQ(a->ToolBarIndex(), 2);
    EXPECT_EQ(b->ToolBarIndex(), 0);
    EXPECT_EQ(c->ToolBarIndex(), 1);
    // A toolbar standing directly on a form is in no page's list. Its index reads -1, and setting
    // one has no effect.
    auto* loose = new TZuzAdirAdo(&r.form);
    loose->SetParent(&r.form);
    EXPECT_EQ(loose->ToolBarIndex(), -1);
    loose->SetToolBarIndex(1);
    EXPECT_EQ(loose->ToolBarIndex(), -1);
    EXPECT_EQ(loose->GetPager(), nullptr);
    EXPECT_FALSE(loose->UsesColorTones());
}

TEST(ToolBarOnPage, StylerComesThroughThePagerAndFallsBackToItsInternalOne)
{
    Ribbon r;
    TDizPage* page = r.Add("T40");
    auto* bar = page->CreateZuzAdirAdo();
    EXPECT_TRUE(bar->ParentStyler());
    EXPECT_EQ(bar->CurrentStyler(), r.pager->CurrentToolBarStyler());
    {
        // The external styler has no owner and dies at the end of this block while the pager still
        // uses it. The pager has to let go of it then, or CurrentStyler below would return a
        // dangling pointer.
        TCustomZuzAdirAdoStyler external(nullptr);
        r.pager->SetToolBarStyler(&external);
        EXPECT_EQ(bar->CurrentStyler(), &external);
    }
    EXPECT_EQ(bar->CurrentStyler(), r.pager->InternalToolBarStyler());
    EXPECT_TRUE(bar->ParentStyler()); // a toolbar on a pager's page keeps ParentStyler
}

TEST(ToolBarOnPage, DisabledControlHintsThroughThePagersFlag)
{
    // Each value of the flag gets a fresh ribbon, and the trace names the value at which a check
    // failed.
    for (const bool flag : { false, true }) {
        SCOPED_TRACE(flag);
        Ribbon r;
        r.pager->SetShowDisabledControlsHint(flag);
        TDizPage* page = r.Add("T40");
        auto* bar = page->CreateZuzAdirAdo();
        auto* button = new TZuzAdirAdoButton(&r.form);
        button->SetParent(bar);
        button->SetHint("Paste");
        button->ShowHint = true;
        button->SetEnabled(false);
        // The hint control is set by hand, in place of the mouse resting on the button.
        bar->SetHintControl(button);
        plat::THintInfo info;
        // The message carries the address of info and the toolbar writes its answer there. With
        // the flag off the structure keeps its empty text and null control.
        bar->Perform(plat::CM_HINTSHOW, 0, reinterpret_cast<plat::LPARAM>(&info));
        EXPECT_EQ(info.HintStr, flag ? "Paste" : "");
        EXPECT_EQ(info.HintControl, flag ? button : nullptr);
    }
}

TEST(ToolBarOnPage, SeparatorIsTheToolBarHeightLessItsCaptionAndFour)
{
    Ribbon r;
    TDizPage* page = r.Add("T40");
    auto* bar = page->CreateZuzAdirAdo();
    bar->SetBounds(0, 0, 200, 90);
    auto* sep = new TZuzAdirAdoSeparator(&r.form);
    sep->SetParent(bar);
    sep->AdjustSize();
    // The expected height is read back from the toolbar instead of using the 90 set above, so the
    // check also holds if the toolbar adjusts its own height.
    EXPECT_EQ(sep->Height(), bar->Height() - bar->CaptionHeight() - 4);
}

TEST(ToolBarOnPage, OptionPicturesComeFromThePagerOfThePage)
{
    Ribbon r;
    TDizPage* page = r.Add("T40");
    auto* bar = page->CreateZuzAdirAdo();
    // Addresses are compared: the host lends the pager's own picture object, not a copy of it.
    EXPECT_EQ(bar->Host().HostOptionPicture(*bar, false), &r.pager->OptionPicture());
    EXPECT_EQ(bar->Host().HostOptionPicture(*bar, true), &r.pager->OptionDisabledPicture());
    r.pager->OptionDisabledPicture().Assign(nullptr); // an empty disabled picture: the normal one
    EXPECT_EQ(bar->Host().HostOptionPicture(*bar, true), &r.pager->OptionPicture());
    auto* loose = new TZuzAdirAdo(&r.form);
    loose->SetParent(&r.form);
    EXPECT_EQ(loose->Host().HostOptionPicture(*loose, false), nullptr);
    EXPECT_FALSE(bar->UsesColorTones());
    // Setting tones on the pager, even default ones, is enough to switch the toolbar on its page
    // to tones; nothing is set on the toolbar.
    r.pager->SetColorTones(TColorTones {});
    EXPECT_TRUE(bar->UsesColorTones());
}

namespace {

// The policy questions a host answers unlike a toolbar with no host, "-" before a no.
std::string PolicyAnswers(const TToolBarHostPolicy& P)
{
    // A default policy is the yardstick, so the answer lists just the differences, and a host that
    // behaves like none gives an empty string.
    const TToolBarHostPolicy none {};
    // Pointers to members let one loop ask all the questions. A policy field missing from this
    // table would not be compared, and the expected strings below must follow the table's order.
    const struct {
        bool TToolBarHostPolicy::*field;
        const char* name;
    } questions[] = { { &TToolBarHostPolicy::LaysOutInColumns, "columns" },
        { &TToolBarHostPolicy::ArrangesMultiRow, "multirow" },
        { &TToolBarHostPolicy::ListsControlsLeftThenTop, "lefttop" },
        { &TToolBarHostPolicy::ArrangesOnFirstShow, "firstshow" },
        { &TToolBarHostPolicy::ArrangesOnDesignResize, "designresize" },
        { &TToolBarHostPolicy::HidesEmptyToolBar, "hidesempty" },
        { &TToolBarHostPolicy::KeepsControlsOffCaption, "offcaption" },
        { &TToolBarHostPolicy::SizesButtonsBelowCaption, "belowcaption" },
        { &TToolBarHostPolicy::KeepsToolBarsArranged, "arranged" },
        { &TToolBarHostPolicy::DocksInRows, "rows" },
        { &TToolBarHostPolicy::ClickClosesOptionDropDown, "clickcloses" },
        { &TToolBarHostPolicy::HoldsGroupClone, "clone" },
        { &TToolBarHostPolicy::IsDropDownForm, "dropdown" }, { &TToolBarHostPolicy::ShowsGrip, "grip" },
        { &TToolBarHostPolicy::IndentsCaptionForGrip, "gripindent" },
        { &TToolBarHostPolicy::PaintsMirrorFace, "mirror" },
        { &TToolBarHostPolicy::SteersKeyTips, "keytips" }, { &TToolBarHostPolicy::GlowsOnHover, "glow" },
        { &TToolBarHostPolicy::LetsToolBarFloat, "floats" },
        { &TToolBarHostPolicy::HooksRibbonButtons, "hooks" },
        { &TToolBarHostPolicy::OverridesStyler, "styler" },
        { &TToolBarHostPolicy::LetsGroupsCollapse, "collapse" },
        { &TToolBarHostPolicy::ShowsPagerPage, "pagerpage" } };
    std::string answers;
    // For example, a host that sets LaysOutInColumns where the default is false adds "columns",
    // and one that clears ShowsGrip where the default is true adds "-grip", giving "columns -grip"
    // with a space between.
    for (const auto& q : questions)
        if (P.*q.field != none.*q.field)
            answers += std::string(answers.empty() ? "" : " ") + (P.*q.field ? "" : "-") + q.name;
    return answers;
}

} // namespace

// Each host answers for itself, by its parent alone; any other parent, and none, gives the
// no-host answers, and a toolbar there lends, asks and moves nothing.
TEST(ToolBarHost, TheToolBarsHostIsItsParentOrNone)
{
    Ribbon r;
    TDizPage* page = r.Add("T41");
    // A page outside any pager answers the policy questions like one inside; only OnPager tells
    // the two apart.
    auto* loosePage = new TDizPage(&r.form);
    loosePage->SetParent(&r.form);
    auto* dock = new TDizDockPanel(&r.form);
    dock->SetParent(&r.form);
    auto* floating = new TFloatingWindow(&r.form);
    auto* compact = new TCompactWindow(&r.form);
    auto* window = new TMinimizedRibbonWindow(&r.form);
    // The window gets its pager through this member, not through a parent, and lends that pager's
    // styler further down.
    window->ZuzAdirAdoPager = r.pager;
    // A group on a page stands in columns with key tips and collapses; its clone in the compact
    // window is laid out and painted the same but collapses nothing (and its caption keeps the
    // room of a grip); a dock panel keeps its toolbars arranged in rows.
    const std::string pageAnswers
        = "columns multirow lefttop firstshow designresize hidesempty offcaption -grip "
          "-gripindent mirror keytips glow -floats hooks styler collapse";
    // Each row pairs a parent with the very object expected as its host. The plain form and the
    // null parent share the one NoToolBarHost object.
    const struct {
        const plat::TControl* parent;
        const IToolBarHost* host;
        std::string answers;
        bool onPager;
    } cases[] = { { page, page, pageAnswers, true }, { loosePage, loosePage, pageAnswers, false },
        { dock, dock, "belowcaption arranged rows clickcloses", false }, { floating, floating, "", false },
        { compact, compact, "columns clone dropdown -grip mirror keytips glow -floats", false },
        { window, window, "pagerpage", false }, { &r.form, &NoToolBarHost(), "", false },
        { nullptr, &NoToolBarHost(), "", false } };
    for (const auto& c : cases) {
        const IToolBarHost& host = ToolBarHostOf(c.parent);
        EXPECT_EQ(&host, c.host);
        EXPECT_EQ(PolicyAnswers(host.Policy()), c.answers);
        EXPECT_EQ(host.OnPager(), c.onPager);
    }

    auto* bar = page->CreateZuzAdirAdo();
    EXPECT_EQ(&bar->Host(), static_cast<IToolBarHost*>(page));
    EXPECT_EQ(bar->GetPager(), r.pager);
    EXPECT_EQ(bar->ToolBarIndex(), 0);
    // Checked for null first, since the comparison below would also succeed on two null stylers.
    ASSERT_NE(bar->Host().HostStyler(), nullptr);
    EXPECT_EQ(ToolBarHostOf(window).HostStyler(), bar->Host().HostStyler())
        << "the floating ribbon lends the pager's";
    EXPECT_EQ(ToolBarHostOf(loosePage).HostStyler(), nullptr);

    // Changing the parent is enough to take the toolbar off the page's list, as the count of 0 at
    // the end shows; the ignored SetToolBarIndex must not put it back.
    bar->SetParent(&r.form);
    EXPECT_EQ(&bar->Host(), &NoToolBarHost());
    EXPECT_EQ(bar->GetPager(), nullptr);
    EXPECT_EQ(bar->ToolBarIndex(), -1);
    EXPECT_EQ(bar->Host().HostStyler(), nullptr);
    EXPECT_EQ(bar->Host().HostBackgroundPixel({ 0, 0 }), plat::clNone);
    bar->SetToolBarIndex(3);
    EXPECT_EQ(page->ZuzAdirAdoCount(), 0);
}

// The toolbar keeps the host it found for its parent: a move to another parent, a host freed under
// it (its children let go without a parent change of theirs) and a move back each find it again.
TEST(ToolBarHost, TheKeptHostFollowsParentChangesAndGoesWithItsHost)
{
    Ribbon r;
    TDizPage* page = r.Add("T42");
    auto* dock = new TDizDockPanel(&r.form);
    dock->SetParent(&r.form);
    auto* bar = page->CreateZuzAdirAdo();
    // The token is taken while the toolbar surely exists, so that its survival can be tested later
    // without touching the pointer.
    const plat::TAliveToken barAlive = bar->AliveToken();
    ASSERT_EQ(&bar->Host(), static_cast<IToolBarHost*>(page));

    bar->SetParent(dock);
    ASSERT_EQ(bar->Parent(), dock);
    EXPECT_EQ(&bar->Host(), static_cast<IToolBarHost*>(dock));
    EXPECT_TRUE(bar->Host().Policy().DocksInRows);
    EXPECT_EQ(bar->GetPager(), nullptr);

    // The weak pointer does not prolong the host's life. It expires with the dock panel, which
    // shows whether a kept host may still be used.
    const std::weak_ptr<const void> dockLife = dock->HostLife();
    EXPECT_FALSE(dockLife.expired());
    delete dock;
    EXPECT_TRUE(dockLife.expired());
    // An assertion rather than an expectation, because the lines after it dereference bar.
    ASSERT_TRUE(barAlive) << "the toolbar belongs to its owner, not to the dock panel";
    EXPECT_EQ(bar->Parent(), nullptr);
    // No parent change was requested here, so a host kept from before the delete would now be a
    // dangling pointer; the toolbar has to notice and answer with NoToolBarHost.
    EXPECT_EQ(&bar->Host(), &NoToolBarHost());
    EXPECT_EQ(bar->Host().HostStyler(), nullptr);

    bar->SetParent(page);
    EXPECT_EQ(&bar->Host(), static_cast<IToolBarHost*>(page));
    EXPECT_EQ(bar->GetPager(), r.pager);
}
