// The pager's hooks of its form: the wheel switching pages (and left to the form when collapsed
// or with the focus inside), the hooks' removal in any order beside another component's, the
// edges it leaves to the form's frame, the caption band's double click, and the tab hints.
#include "RibbonFormFixture.h"

#include "PagerFixture.h"
#include "TestEnv.h"

#include "ui/ribbon/form/PagerFormSide.h"

#include "platform/forms/Application.h"
#include "platform/forms/CustomControl.h"
#include "platform/forms/FormHook.h"
#include "platform/forms/StdCtrls.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace formtest;

namespace {

// A shown form with a pager and a second hook beside the pager's. A test turns the wheel over the
// pager and reads from formSaw whether the pager took the turn or passed it on.
struct Wheel {
    Wheel()
    {
        // Made before the pager's hook: it runs after it, and sees only what the pager leaves.
        seen.Hook(&form);
        // Counts just the turns that arrive unhandled. One that the pager took still may pass
        // here, but with Handled set, and must not count as seen by the form.
        seen.BeforeMouseWheel = [this](plat::TObject*, plat::TShiftState, int, plat::TPoint, bool& Handled) {
            if (!Handled)
                ++formSaw;
        };
        pager = LoadRibbon(form, 600, 300);
        form.Show();
        testenv::waitUntil([&] { return form.Widget()->isVisible(); });
    }
    // A wheel turn over the pager's point (X, Y); Up is away from the user.
    void Turn(int X, int Y, bool Up)
    {
        const QPoint local(X, Y);
        const QPoint global = pager->Widget()->mapToGlobal(local);
        // 120 is the angle of one wheel notch, and its sign gives the direction: positive is away
        // from the user. The event carries local and global positions for the same point, so
        // whichever the receiver reads is right.
        QWheelEvent e(local, global, QPoint(), QPoint(0, Up ? 120 : -120), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        e.setTimestamp(++time); // each its own turn, not a repeat delivery of one
        // sendEvent delivers the event before it returns, so a test can check the page and the
        // counter on the next line.
        QApplication::sendEvent(pager->Widget(), &e);
    }
    TDizPage* Page(int i) const { return pager->GetDizPages(i); }
    quint64 time = 1000;
    // Declared before seen and so destroyed after it: the hook comes off while the form it watches
    // still exists.
    TZuzAdirAdoForm form { nullptr };
    TZuzAdirAdoPager* pager = nullptr;
    plat::TFormHook seen;
    int formSaw = 0;
};

} // namespace

TEST(PagerFormHook, TheWheelSwitchesPagesWithoutWrappingAndTheFormSeesNone)
{
    Wheel w;
    // If the pager had not hooked the form, the checks below would fail without saying why, so
    // this is asserted first.
    ASSERT_TRUE(FormSideOf(*w.pager).FormHooked());
    // The page goes 0, 1, 2 and stays at 2 for the third turn down, then 1, 0 and stays at 0 for
    // the third turn up.
    w.Turn(100, 60, false);
    EXPECT_EQ(w.pager->ActivePageIndex(), 1);
    w.Turn(100, 60, false);
    w.Turn(100, 60, false);
    EXPECT_EQ(w.pager->ActivePageIndex(), 2) << "no wrap at the end";
    w.Turn(100, 60, true);
    EXPECT_EQ(w.pager->ActivePageIndex(), 1);
    w.Turn(100, 60, true);
    w.Turn(100, 60, true);
    EXPECT_EQ(w.pager->ActivePageIndex(), 0) << "no wrap at the start";
    // The two turns at the ends changed no page, yet the pager took them as well. Passing them on
    // would let the form scroll as soon as the pages run out.
    EXPECT_EQ(w.formSaw, 0);
}

// formSaw is never reset here, so the expected counts 1, 2 and 3 add up over the three reasons for
// leaving the wheel alone.
TEST(PagerFormHook, ACollapsedRibbonOrTheFocusInsideLeavesTheWheelToTheForm)
{
    Wheel w;
    FormSideOf(*w.pager).Collaps();
    w.Turn(100, 30, false);
    EXPECT_EQ(w.pager->ActivePageIndex(), 0);
    EXPECT_EQ(w.formSaw, 1);
    // Expanded again, so that the focus is the one reason left for the next turn to pass through.
    FormSideOf(*w.pager).Expand();
    auto* edit = new plat::TEdit(&w.form);
    // The edit is owned by the form but sits on the pager's page. It is the parent that puts its
    // focus inside the ribbon.
    edit->SetParent(w.Page(0));
    edit->SetBounds(10, 10, 80, 20);
    edit->SetFocus();
    ASSERT_TRUE(testenv::waitUntil([&] { return edit->Focused(); }));
    w.Turn(100, 60, false);
    EXPECT_EQ(w.pager->ActivePageIndex(), 0);
    EXPECT_EQ(w.formSaw, 2);
    // Switched off, the wheel is the form's too.
    w.form.SetFocus();
    // The focus was moved to the form just before, so that this switch alone accounts for the turn
    // being passed on.
    FormSideOf(*w.pager).SetEnableWheel(false);
    w.Turn(100, 60, false);
    EXPECT_EQ(w.formSaw, 3);
}

// mdiOffFirst chooses the order: the MDI hook removed first and the form hook later with the
// pager, or both together when the pager is freed.
struct RemoveCase {
    const char* name;
    bool mdiOffFirst;
};

class PagerHookRemoval : public ::testing::TestWithParam<RemoveCase> { };

TEST_P(PagerHookRemoval, EitherOrderLeavesTheOtherHooksWorking)
{
    auto w = std::make_unique<Wheel>();
    // An MDI form with automatic buttons gives the pager its second hook on the same form, which
    // is what makes the order of removal matter.
    w->form.SetFormStyle(plat::TFormStyle::fsMDIForm);
    FormSideOf(*w->pager).SetAutoMDIButtons(true);
    // Hooked after the pager, while the fixture's own hook was there before it. The pager's hooks
    // thus lie between two others, and a removal that broke the chain would silence one of them.
    plat::TFormHook other(&w->form);
    int otherBounds = 0;
    other.AfterBoundsChange = [&](plat::TObject*) { ++otherBounds; };
    if (GetParam().mdiOffFirst) {
        FormSideOf(*w->pager).SetAutoMDIButtons(false);
        // Removing the MDI hook must not take the form hook with it, and a turn that still
        // switches the page shows that.
        w->Turn(100, 60, false);
        EXPECT_EQ(w->pager->ActivePageIndex(), 1) << "the form hook stays";
    }
    // The pager goes (with the MDI hook still in place or not); the form stays.
    TZuzAdirAdoPager* pager = w->pager;
    // From here w->pager holds a dead address, so Turn() and Page() of the fixture must not be
    // called any more.
    plat::Free(pager);
    w->form.SetBounds(120, 120, 640, 320);
    // At least one and not exactly one, as a single SetBounds that changes both place and size may
    // be reported more than once.
    EXPECT_GE(otherBounds, 1);
    // Built by hand and sent to the form's own widget, because Turn() would go through the freed
    // pager.
    QWheelEvent e(QPoint(50, 50), w->form.Widget()->mapToGlobal(QPoint(50, 50)), QPoint(), QPoint(0, -120),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    e.setTimestamp(++w->time);
    QApplication::sendEvent(w->form.Widget(), &e);
    // formSaw was still 0 before this event: the earlier turn in the first row was taken by the
    // pager. So the count can come from this turn alone.
    EXPECT_GE(w->formSaw, 1) << "the wheel reaches the form again";
}

INSTANTIATE_TEST_SUITE_P(Table, PagerHookRemoval,
    ::testing::Values(RemoveCase { "mdiHookFirst", true }, RemoveCase { "pagerWithBoth", false }),
    [](const auto& i) { return std::string(i.param.name); });

// A negative x counts back from the pager's right edge, so the rows need not know how wide the
// pager came out.
struct EdgeCase {
    const char* name;
    int x, y;
    bool transparent;
};

class PagerEdges : public ::testing::TestWithParam<EdgeCase> { };

TEST_P(PagerEdges, PressesNearTheEdgesReachTheFrame)
{
    RibbonForm f(600, 300);
    // With a pager 600 wide, -5 would ask at 595 and -7 at 593.
    const int x = GetParam().x < 0 ? f.pager->Width() + GetParam().x : GetParam().x;
    const plat::TControl* pager = f.pager; // asked as the forms layer asks any control
    EXPECT_EQ(pager->HitTest(x, GetParam().y) == plat::HTTRANSPARENT, GetParam().transparent);
}

// The rows sit close to the limits of the strips left to the frame. At the top y 2 is the frame's
// and y 3 already the pager's; on the right, 5 pixels in is the frame's and 7 pixels in the
// pager's.
INSTANTIATE_TEST_SUITE_P(Table, PagerEdges,
    ::testing::Values(EdgeCase { "top", 100, 2, true }, EdgeCase { "belowTop", 100, 3, false },
        EdgeCase { "left", 2, 60, true }, EdgeCase { "rightSix", -5, 60, true },
        EdgeCase { "rightSeven", -7, 60, false }),
    [](const auto& i) { return std::string(i.param.name); });

// onCaption picks where the double click lands, and toggles says whether the form's state may
// change.
struct DoubleCase {
    const char* name;
    TCaptionButtons buttons;
    bool onCaption;
    bool toggles;
};

class PagerCaptionDouble : public ::testing::TestWithParam<DoubleCase> { };

TEST_P(PagerCaptionDouble, TogglesMaximizedOnlyWithTheMaximizeButton)
{
    RibbonForm f(600, 300);
    f.pager->SetCaptionButtons(GetParam().buttons);
    f.form.Show();
    ASSERT_TRUE(testenv::waitUntil([&] { return f.form.Widget()->isVisible(); }));
    const plat::TRect caption = f.pager->GetCaptionRect();
    const plat::TRect tabs = f.pager->GetTabsArea();
    // The second point starts at the middle of the tab area and goes 40 down, which takes it clear
    // of both the caption and the tabs.
    const QPoint at = GetParam().onCaption ? QPoint(150, (caption.Top + caption.Bottom) / 2)
                                           : QPoint(150, (tabs.Top + tabs.Bottom) / 2 + 40);
    // A synthetic click does not have to move the real cursor, so the pager's question about the
    // cursor is answered with the clicked point. The point is captured by value and does not
    // depend on this local.
    f.pager->CursorInPager = [at] { return plat::TPoint { at.x(), at.y() }; };
    const plat::TWindowState off = plat::TWindowState::wsNormal, on = plat::TWindowState::wsMaximized;
    QTest::mouseDClick(f.pager->Widget(), Qt::LeftButton, {}, at);
    EXPECT_EQ(f.form.WindowState(), GetParam().toggles ? on : off);
    // Where the button allows it, the second double click undoes the first; elsewhere neither does
    // anything. So each row ends in the normal state, whatever toggles says.
    QTest::mouseDClick(f.pager->Widget(), Qt::LeftButton, {}, at);
    EXPECT_EQ(f.form.WindowState(), off);
}

// 1 | 2 leaves out just the maximize button. The third row has that button but clicks below the
// caption, so each refusal has a single cause.
INSTANTIATE_TEST_SUITE_P(Table, PagerCaptionDouble,
    ::testing::Values(DoubleCase { "withMaximize", AllCaptionButtons, true, true },
        DoubleCase { "withoutMaximize", 1 | 2, true, false },
        DoubleCase { "belowCaption", AllCaptionButtons, false, false }),
    [](const auto& i) { return std::string(i.param.name); });

struct HintCase {
    const char* name;
    bool showTabHint;
    const char* caption;
    const char* tabHint;
    const char* expected;
};

class PagerTabHints : public ::testing::TestWithParam<HintCase> { };

TEST_P(PagerTabHints, FollowShowTabHintTabHintAndACutCaption)
{
    pagertest::Ribbon r(300);
    r.AddAll({ GetParam().caption, "T40" });
    // Tab 1 is made active, so the tab under the pointer, tab 0, is not the active one.
    r.pager->SetActivePageIndex(1);
    r.Page(0)->SetTabHint(GetParam().tabHint);
    r.pager->SetShowTabHint(GetParam().showTabHint);
    r.pager->Update();
    const plat::TRect t = r.pager->GetTabRect(0);
    const QPoint at((t.Left + t.Right) / 2, (t.Top + t.Bottom) / 2);
    r.pager->CursorInPager = [at] { return plat::TPoint { at.x(), at.y() }; };
    QMouseEvent move(QEvent::MouseMove, at, r.pager->Widget()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
        Qt::NoModifier);
    // The pager has to learn which tab the pointer is over before it is asked for a hint, so the
    // move is delivered first.
    QApplication::sendEvent(r.pager->Widget(), &move);
    plat::THintInfo info;
    info.HintControl = r.pager;
    // A text that no row expects, so a pager that left HintStr alone would fail in each row.
    info.HintStr = "pager hint";
    // The message is sent directly with the address of info, and the answer is read back from the
    // same structure. Nothing waits for a hint timer, and info must live until the call returns.
    r.pager->Perform(plat::CM_HINTSHOW, 0, reinterpret_cast<plat::LPARAM>(&info));
    EXPECT_EQ(info.HintStr, GetParam().expected);
}

// The ribbon is 300 wide: the T40 caption fits and T400 is cut. The first row has both a cut
// caption and a tab hint, and the switch still overrides them.
INSTANTIATE_TEST_SUITE_P(Table, PagerTabHints,
    ::testing::Values(HintCase { "off", false, "T400", "Explained", "" },
        HintCase { "fitting", true, "T40", "", "" },
        HintCase { "fittingWithHint", true, "T40", "Explained", "Explained" },
        HintCase { "cut", true, "T400", "", "T400" }),
    [](const auto& i) { return std::string(i.param.name); });

namespace {

// A child that hears the pager: it counts what it was told.
class TListeningChild : public plat::TCustomControl, public IRibbonChildNotify {
public:
    using plat::TCustomControl::TCustomControl;
    // Three separate counters, so that a test can show not just that a press was told but that it
    // came as PagerInput() and not as one of the other two calls.
    void ScenicLookChanged(bool, int) override { ++scenic; }
    void FormResized() override { ++resized; }
    void PagerInput() override { ++input; }
    int scenic = 0, resized = 0, input = 0;
};

// told is the number of PagerInput() calls that the press must cause. collapsed also says whether
// the floating ribbon must be open afterwards.
struct PressCase {
    const char* name;
    bool collapsed;
    enum { otherTab, activeTab, caption, tabRowBeside } where;
    int told;
};

class PagerChildPress : public ::testing::TestWithParam<PressCase> { };

} // namespace

TEST_P(PagerChildPress, APressOnATabTellsTheListeningChildren)
{
    const PressCase& r = GetParam();
    RibbonForm f(600, 300);
    f.form.Show();
    ASSERT_TRUE(testenv::waitUntil([&] { return f.form.Widget()->isVisible(); }));
    auto* child = new TListeningChild(&f.form);
    child->SetParent(f.pager);
    child->SetBounds(-100, -100, 10, 10); // out of the way of the presses
    // The pager has to pick out the children that implement the interface. This one, of the same
    // base class but without it, must neither be called nor stop the listening child from being
    // told.
    auto* plain = new plat::TCustomControl(&f.form); // hears nothing, is skipped
    plain->SetParent(f.pager);
    plain->SetBounds(-100, -100, 10, 10);
    if (r.collapsed)
        FormSideOf(*f.pager).Collaps();
    // Read after the collapse, so the points below belong to the layout that will be pressed.
    const plat::TRect tabs = f.pager->GetTabsRect();
    const auto tabCentre = [&](int Index) {
        const plat::TRect t = f.pager->GetTabRect(Index);
        return QPoint((t.Left + t.Right) / 2, (t.Top + t.Bottom) / 2);
    };
    const QPoint at = r.where == PressCase::otherTab ? tabCentre(1)
        : r.where == PressCase::activeTab            ? tabCentre(0)
        : r.where == PressCase::caption              ? QPoint(300, 5)
                                                     : QPoint(tabs.Right - 60, (tabs.Top + tabs.Bottom) / 2);
    if (r.where == PressCase::tabRowBeside) {
        // Confirms that the point, 60 in from the right end of the tab row, meets no tab. Were it
        // to hit one, the row would test something else.
        ASSERT_LT(f.pager->TabAtPos(at.x(), at.y()), 0);
    }
    // Showing or collapsing the ribbon may already have reported a resize, so the later check is
    // against this count and not against zero.
    const int resizedBefore = child->resized;
    QTest::mousePress(f.pager->Widget(), Qt::LeftButton, {}, at);
    EXPECT_EQ(child->input, r.told);
    // Equal to collapsed because the one collapsed row presses a tab, which opens the floating
    // ribbon; on an expanded ribbon no press here may open it.
    EXPECT_EQ(FormSideOf(*f.pager).IsFloatingRibbonShowing(), r.collapsed)
        << "told after the floating ribbon";
    QTest::mouseRelease(f.pager->Widget(), Qt::LeftButton, {}, at);
    EXPECT_EQ(child->input, r.told) << "the release tells nothing";
    EXPECT_EQ(child->scenic, 0);
    EXPECT_EQ(child->resized, resizedBefore);
    // Closes the popup, and the next line lets pending messages run, while the pager and its form
    // still exist.
    FormSideOf(*f.pager).HideFloatingRibbon();
    plat::ProcessMessages();
}

// A press on the active tab changes no page but still tells the children. What counts is that a
// tab was hit, as the two rows beside the tabs show with 0.
INSTANTIATE_TEST_SUITE_P(Table, PagerChildPress,
    ::testing::Values(PressCase { "anotherTab", false, PressCase::otherTab, 1 },
        PressCase { "theActiveTab", false, PressCase::activeTab, 1 },
        PressCase { "aTabOfACollapsedRibbon", true, PressCase::otherTab, 1 },
        PressCase { "theCaptionBand", false, PressCase::caption, 0 },
        PressCase { "theTabRowBesideTheTabs", false, PressCase::tabRowBeside, 0 }),
    [](const auto& i) { return std::string(i.param.name); });
