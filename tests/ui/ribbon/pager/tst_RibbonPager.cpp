// The pager's lifecycle (scaled tab height, stylers, key hook, parent rules, version), its
// page list with the events around a change of the active page, and the status bar's size grip
// on a form holding a pager.

#include "PagerFixture.h"

#include "TestEnv.h"

#include "ui/menus_styles/OfficeStyler.h"
#include "ui/ribbon/dock/DockPanel.h"
#include "ui/ribbon/toolbar/ZuzAdirAdo.h"

#include "ui/controls/DizOfficeStatusBar.h"

#include "platform/classes/SysUtils.h"
#include "platform/forms/ControlMessages.h"

#include <QTest>

#include <gtest/gtest.h>

using pagertest::Ribbon;

// The form is the pager's owner but not its parent, so Loaded() is called by hand here. The height
// is set first so that Loaded() has the odd value to work on: 25 goes in and DefTabHeight()
// answers 26.
TEST(PagerLifecycle, OddTabHeightIsScaledUpToEven)
{
    plat::TForm form(nullptr);
    auto* pager = new TZuzAdirAdoPager(&form);
    pager->TabSettings().SetHeight(25);
    pager->Loaded();
    EXPECT_EQ(pager->DefTabHeight(), 26);
    EXPECT_EQ(pager->DefTabMargin(), 60);
    EXPECT_TRUE(pager->PropertiesLoaded());
}

// Walks through the pager's choice of styler: its office styler at the start, an external one
// while one is set, and the internal one once the property has been written back to null.
TEST(PagerLifecycle, StylersInternalOfficeAndExternal)
{
    Ribbon r;
    ASSERT_NE(r.pager->OfficeToolBarStyler(), nullptr);
    EXPECT_EQ(r.pager->CurrentToolBarStyler(), r.pager->OfficeToolBarStyler()); // until first written
    EXPECT_EQ(r.pager->InternalToolBarStyler()->Name(), "InternalStyler");
    TCustomZuzAdirAdoStyler external(nullptr);
    r.pager->SetToolBarStyler(&external);
    EXPECT_EQ(r.pager->CurrentToolBarStyler(), &external);
    // Writing null does not restore the starting state. The office styler was current before the
    // first write, but from here on the internal one is.
    r.pager->SetToolBarStyler(nullptr);
    EXPECT_EQ(r.pager->CurrentToolBarStyler(), r.pager->InternalToolBarStyler());
    {
        // This styler is destroyed at the end of the block while still assigned. The pager has to
        // drop its pointer by itself, or the two reads below would go through a dangling one.
        TCustomZuzAdirAdoStyler gone(nullptr);
        r.pager->SetToolBarStyler(&gone);
    }
    EXPECT_EQ(r.pager->ToolBarStyler(), nullptr);
    EXPECT_EQ(r.pager->CurrentToolBarStyler(), r.pager->InternalToolBarStyler());
}

TEST(PagerLifecycle, OptionPicturesComeFromTheProgramsResources)
{
    Ribbon r;
    EXPECT_FALSE(r.pager->OptionPicture().Empty());
    EXPECT_FALSE(r.pager->OptionDisabledPicture().Empty());
    // Two filled pictures are not enough: comparing their data catches one resource being loaded
    // for both states.
    EXPECT_NE(r.pager->OptionPicture().WriteData(), r.pager->OptionDisabledPicture().WriteData());
}

TEST(PagerLifecycle, VersionReadsFixedText)
{
    Ribbon r;
    EXPECT_EQ(r.pager->Version(), "6.5.1.3");
    // The setter accepts a value and discards it, so the same text is read before and after.
    r.pager->SetVersion("1.0");
    EXPECT_EQ(r.pager->Version(), "6.5.1.3");
    EXPECT_EQ(TZuzAdirAdoPager::GetVersionNr(), 100991235);
}

// A refused SetParent has to throw and also leave Parent() as it was. The same parentless control
// is tried on each candidate, so a half-applied refusal would show at once and spoil the next
// round.
TEST(PagerLifecycle, InvalidParentsAreRefusedAndNothingChanges)
{
    Ribbon r;
    auto* other = new TZuzAdirAdoPager(&r.form);
    TDizPage* page = r.Add("T40");
    auto* bar = new TZuzAdirAdo(&r.form);
    bar->SetParent(&r.form);
    auto* dock = new TDizDockPanel(&r.form);
    dock->SetParent(&r.form);
    auto* loose = new TZuzAdirAdoPager(&r.form);
    // The list's type is spelled out because the four pointers have different classes and a bare
    // brace list could not deduce a common one.
    for (plat::TControl* parent : std::initializer_list<plat::TControl*> { other, page, bar, dock }) {
        try {
            loose->SetParent(parent);
            // Reached when SetParent returns without throwing. It is a non-fatal failure, so the
            // remaining parents are still tried.
            ADD_FAILURE() << "accepted";
        } catch (const plat::Exception& e) {
            EXPECT_STREQ(e.what(), "Invalid Parent");
        }
        EXPECT_EQ(loose->Parent(), nullptr);
    }
    auto* freePage = new TDizPage(&r.form);
    for (plat::TControl* parent : std::initializer_list<plat::TControl*> { bar, dock }) {
        try {
            freePage->SetParent(parent);
            ADD_FAILURE() << "accepted";
        } catch (const plat::Exception& e) {
            EXPECT_STREQ(e.what(), "Invalid Parent");
        }
        EXPECT_EQ(freePage->Parent(), nullptr);
    }
}

namespace {

// A form without a pager that receives the key presses. A pager on another form can then hear them
// through its key hook alone, not through its own window's events.
struct KeyTarget {
    KeyTarget()
    {
        form.SetBounds(0, 0, 300, 200);
        form.Show();
        form.Widget()->activateWindow();
    }
    void Press(Qt::Key key, bool repeat = false)
    {
        // Qt's own entry point for test keys sends the event to the native window, so
        // windowHandle() must exist by now; the test waits for it before its first press. The
        // repeat flag marks the auto-repeat of a held key.
        qt_handleKeyEvent(
            form.Widget()->windowHandle(), QEvent::KeyPress, key, Qt::ControlModifier, QString(), repeat);
    }
    void Release(Qt::Key key)
    {
        qt_handleKeyEvent(form.Widget()->windowHandle(), QEvent::KeyRelease, key, Qt::ControlModifier);
    }
    plat::TForm form { nullptr };
};

} // namespace

TEST(PagerKeyHook, OnePagerAtATimeAndAHeldKeyOnceUntilARelease)
{
    KeyTarget k;
    ASSERT_TRUE(testenv::waitUntil([&] { return k.form.Widget()->windowHandle() != nullptr; }));
    std::vector<unsigned short> first, second;
    // Held by pointer so that the pager with the hook can be destroyed while the second one lives
    // on.
    auto a = std::make_unique<Ribbon>();
    a->pager->OnHookKeyDown = [&](unsigned short key) { first.push_back(key); };
    auto b = std::make_unique<Ribbon>();
    b->pager->OnHookKeyDown = [&](unsigned short key) { second.push_back(key); };
    EXPECT_TRUE(a->pager->HoldsKeyHook());
    EXPECT_FALSE(b->pager->HoldsKeyHook());
    k.Press(Qt::Key_F1);
    // Three presses arrive without a release, the last two as auto-repeats, and the handler hears
    // one. After the release below, the same key counts again and makes two.
    k.Press(Qt::Key_F1, true);
    k.Press(Qt::Key_F1, true);
    EXPECT_EQ(first, std::vector<unsigned short> { plat::VK_F1 });
    k.Release(Qt::Key_F1);
    k.Press(Qt::Key_F1);
    EXPECT_EQ(first.size(), 2u);
    EXPECT_TRUE(second.empty());
    a.reset();
    EXPECT_FALSE(b->pager->HoldsKeyHook()); // gone until another pager is loaded
    k.Press(Qt::Key_F2);
    EXPECT_TRUE(second.empty());
    b->pager->Loaded();
    EXPECT_TRUE(b->pager->HoldsKeyHook());
    // F2 is still down from the press that no pager heard, so it is let go before the press that
    // the second pager should record.
    k.Release(Qt::Key_F2);
    k.Press(Qt::Key_F2);
    // Function key codes are consecutive, so VK_F1 + 1 is F2.
    EXPECT_EQ(second, std::vector<unsigned short> { static_cast<unsigned short>(plat::VK_F1 + 1) });
}

namespace {

// Records the pager's page events as text, in the order they come, so that a test can compare the
// whole sequence. The handlers capture this object and stay set on the pager. The tests declare it
// after the ribbon, so it is destroyed first; that works because tearing down the ribbon raises
// none of these events.
struct Events {
    explicit Events(TZuzAdirAdoPager& p)
    {
        p.OnChanging = [this](plat::TObject*, int from, int to, bool& allow) {
            log.push_back("changing " + std::to_string(from) + ">" + std::to_string(to));
            // The veto is read at each call, so a test can switch it between two page changes.
            allow = !veto;
        };
        p.OnChange = [this](plat::TObject*) { log.push_back("change"); };
        p.OnTabChanged = [this](plat::TObject*) { log.push_back("tabchanged"); };
    }
    std::vector<std::string> log;
    bool veto = false;
};

using Log = std::vector<std::string>;

} // namespace

TEST(PagerPages, ActivePageIndexEventsVetoAndRange)
{
    Ribbon r;
    r.AddAll({ "T40", "T40", "T40" });
    Events e(*r.pager);
    r.pager->SetActivePageIndex(1);
    // -1 stands for no active page. OnChanging comes before the change, with both indexes, and the
    // other two follow it.
    EXPECT_EQ(e.log, (Log { "changing -1>1", "change", "tabchanged" }));
    EXPECT_TRUE(r.Page(1)->Visible());
    e.log.clear();
    e.veto = true;
    r.pager->SetActivePageIndex(2);
    EXPECT_EQ(e.log, (Log { "changing 1>2" })); // vetoed: no OnTabChanged
    EXPECT_EQ(r.pager->ActivePageIndex(), 1);
    EXPECT_TRUE(r.Page(1)->Visible());
    EXPECT_FALSE(r.Page(2)->Visible());
    e.log.clear();
    e.veto = false;
    r.pager->SetActivePageIndex(5);
    // With a page active, -1 is out of range like 5 and does not clear the active page.
    r.pager->SetActivePageIndex(-1);
    r.pager->SetActivePageIndex(1);
    EXPECT_TRUE(e.log.empty()); // out of range or already active: nothing
    r.pager->SetActivePage(r.Page(0));
    EXPECT_EQ(r.pager->ActivePage(), r.Page(0));
    EXPECT_FALSE(r.Page(1)->Visible());
}

TEST(PagerPages, SelectNextPageWrapsAndSkipsUnusableTabs)
{
    Ribbon r;
    r.AddAll({ "T40", "T40", "T40", "T40" });
    r.pager->SetActivePageIndex(3);
    r.pager->SelectNextPage(true);
    EXPECT_EQ(r.pager->ActivePageIndex(), 0);
    r.Page(3)->SetTabVisible(false);
    // Backward from 0 wraps to 3, which is hidden, and so goes on to 2.
    r.pager->SelectNextPage(false);
    EXPECT_EQ(r.pager->ActivePageIndex(), 2);
    r.Page(0)->SetTabEnabled(false);
    r.Page(1)->SetTabEnabled(false);
    Events e(*r.pager);
    r.pager->SelectNextPage(true); // every other tab disabled or hidden
    EXPECT_EQ(r.pager->ActivePageIndex(), 2);
    EXPECT_TRUE(e.log.empty());
}

TEST(PagerPages, PrevAndNextDoNotWrap)
{
    Ribbon r;
    r.AddAll({ "T40", "T40", "T40" });
    r.pager->NextActivePage(); // none active: starts before the first
    EXPECT_EQ(r.pager->ActivePageIndex(), 0);
    r.pager->PrevActivePage();
    EXPECT_EQ(r.pager->ActivePageIndex(), 0);
    // With the middle tab disabled, next goes from 0 straight to 2 and the later previous from 2
    // straight to 0.
    r.Page(1)->SetTabEnabled(false);
    r.pager->NextActivePage();
    EXPECT_EQ(r.pager->ActivePageIndex(), 2);
    r.pager->NextActivePage();
    EXPECT_EQ(r.pager->ActivePageIndex(), 2);
    r.pager->PrevActivePage();
    EXPECT_EQ(r.pager->ActivePageIndex(), 0);
}

// The second argument gives the direction and the third whether hidden tabs are passed over. With
// page 1 hidden, forward from page 0 gives page 1 without that check and page 2 with it.
TEST(PagerPages, FindNextPage)
{
    Ribbon r;
    r.AddAll({ "T40", "T40", "T40" });
    r.Page(1)->SetTabVisible(false);
    EXPECT_EQ(r.pager->FindNextPage(nullptr, true, false), nullptr);
    EXPECT_EQ(r.pager->FindNextPage(r.Page(0), true, false), r.Page(1)); // hidden neighbour
    EXPECT_EQ(r.pager->FindNextPage(r.Page(0), true, true), r.Page(2));
    EXPECT_EQ(r.pager->FindNextPage(r.Page(0), false, true), r.Page(2)); // wraps backward
    TDizPage stranger(nullptr);
    EXPECT_EQ(r.pager->FindNextPage(&stranger, true, false), nullptr);
    Ribbon one;
    one.Add("T40");
    // A page that is alone has no next page: the wrap does not answer the page itself.
    EXPECT_EQ(one.pager->FindNextPage(one.Page(0), true, false), nullptr);
}

TEST(PagerPages, RemovingPagesKeepsOrMovesTheActivePage)
{
    Ribbon r;
    r.AddAll({ "T40", "T40", "T40" });
    r.pager->SetActivePageIndex(2);
    TDizPage* active = r.Page(2);
    Events e(*r.pager);
    // The active index drops from 2 to 1 because the list got shorter, while the page stays the
    // same.
    r.pager->RemoveDizPage(r.Page(0)); // before the active one: same page, no events
    EXPECT_EQ(r.pager->ActivePage(), active);
    EXPECT_EQ(r.pager->ActivePageIndex(), 1);
    EXPECT_TRUE(e.log.empty());
    TDizPage* first = r.Page(0);
    r.pager->RemoveDizPage(active); // the last and active one: the first takes over
    EXPECT_EQ(r.pager->ActivePage(), first);
    EXPECT_TRUE(first->Visible());
    // No "changing" entry: a removal does not ask OnChanging, so a handler cannot veto it.
    EXPECT_EQ(e.log, (Log { "change", "tabchanged" }));
    // Removing a page only takes it off the list; the object lives on and can still be read here.
    EXPECT_EQ(active->ZuzAdirAdoPager(), nullptr);
    EXPECT_FALSE(active->Visible()); // the page that left no longer shows
    e.log.clear();
    r.pager->RemoveDizPage(active); // not listed: ignored
    r.pager->RemoveDizPage(first); // the last page: none active, nothing announced
    EXPECT_EQ(r.pager->ActivePageIndex(), -1);
    EXPECT_TRUE(e.log.empty());
}

TEST(PagerPages, NoPageChangeIsAnnouncedWhileTheFormFreesItsParts)
{
    // The form owns pager and pages and frees them last made first: the active last page goes
    // first, and a handler told of the next page would find parts of the form already freed.
    int announced = 0;
    {
        Ribbon r;
        r.AddAll({ "T40", "T40", "T40", "T40" });
        r.pager->OnChange = [&](plat::TObject*) { ++announced; };
        r.pager->OnTabChanged = [&](plat::TObject*) { ++announced; };
        r.pager->SetActivePageIndex(3);
        announced = 0;
        plat::Free(r.Page(3)); // freed at run time: the change is announced
        EXPECT_EQ(r.pager->ActivePageIndex(), 0);
        // One count from OnChange and one from OnTabChanged.
        EXPECT_EQ(announced, 2);
        // Three pages are left, so index 2 makes the last one active again, as it was before the
        // first free. The counter is cleared after this change, so what is read after the block
        // comes from the teardown alone.
        r.pager->SetActivePageIndex(2);
        announced = 0;
    }
    EXPECT_EQ(announced, 0);
}

TEST(PagerPages, MovingKeepsTheActivePageAndAddingTwiceAnswersItsIndex)
{
    Ribbon r;
    r.AddAll({ "T40", "T41", "T42" });
    r.pager->SetActivePageIndex(0);
    TDizPage* active = r.Page(0);
    Events e(*r.pager);
    // The order becomes T41, T42, T40, and the active index follows its page from 0 to 2.
    r.pager->MoveDizPage(0, 2);
    EXPECT_EQ(r.pager->ActivePage(), active);
    EXPECT_EQ(r.pager->ActivePageIndex(), 2);
    EXPECT_TRUE(e.log.empty());
    r.pager->MoveDizPage(0, 3); // out of range: nothing
    EXPECT_EQ(r.pager->IndexOfPage(active), 2);
    // Adding a listed page again answers its present index and leaves the count at 3.
    EXPECT_EQ(r.pager->AddDizPage(active), 2);
    EXPECT_EQ(r.pager->DizPageCount(), 3);
    EXPECT_LT(r.Page(0)->TabLeft(), r.Page(1)->TabLeft()); // tabs follow the list
}

TEST(PagerPages, BeginAndEndUpdateNest)
{
    Ribbon r;
    // The count must not go below zero: from -1, the two BeginUpdate calls below would reach 1
    // instead of 2.
    r.pager->EndUpdate(); // without BeginUpdate: nothing
    EXPECT_EQ(r.pager->UpdateCount(), 0);
    r.pager->BeginUpdate();
    r.pager->BeginUpdate();
    r.pager->EndUpdate();
    EXPECT_EQ(r.pager->UpdateCount(), 1);
    r.pager->EndUpdate();
    EXPECT_EQ(r.pager->UpdateCount(), 0);
}

// The same fixed-border form is built twice, without and with a pager, so the pager is the one
// difference that can turn the grip on.
TEST(StatusBarGrip, ANonSizeableFormShowsTheGripOnlyWithAPager)
{
    for (const bool withPager : { false, true }) {
        SCOPED_TRACE(withPager);
        plat::TForm form(nullptr);
        form.SetBorderStyle(plat::TFormBorderStyle::bsSingle);
        auto* bar = new TDizOfficeStatusBar(&form);
        bar->SetParent(&form);
        if (withPager)
            (new TZuzAdirAdoPager(&form))->SetParent(&form);
        EXPECT_EQ(bar->CanShowSizeGrip(), withPager);
    }
}
