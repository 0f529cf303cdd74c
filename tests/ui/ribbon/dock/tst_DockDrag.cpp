// The drag with the pointer: a toolbar moves itself along its row, into another row, out of its
// panel into a floating window and onto another panel, under the pointer capture that follows it
// between windows; the floating caption's buttons; the floating window following its form.
#include "DockFixture.h"

#include "TestEnv.h"

#include "platform/forms/Capture.h"
#include "platform/forms/ControlMessages.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

using namespace docktest;

namespace {

// The pointer, in screen pixels, pressed and moved over whatever window the toolbar is in now.
class Pointer {
public:
    explicit Pointer(DockBar* T)
        : FBar(T)
    {
    }
    QPoint Screen(QPoint Client) const { return FBar->Widget()->mapToGlobal(Client); }
    void Press(QPoint Client)
    {
        FAt = Screen(Client);
        QTest::mousePress(FBar->Widget(), Qt::LeftButton, {}, Client);
    }
    // Moves by D from the last place, in one step.
    void MoveBy(QPoint D)
    {
        FAt += D;
        QTest::mouseMove(FBar->Widget(), FBar->Widget()->mapFromGlobal(FAt));
    }
    void MoveTo(QPoint ScreenPoint)
    {
        FAt = ScreenPoint;
        QTest::mouseMove(FBar->Widget(), FBar->Widget()->mapFromGlobal(FAt));
    }
    void Release()
    {
        QTest::mouseRelease(FBar->Widget(), Qt::LeftButton, {}, FBar->Widget()->mapFromGlobal(FAt));
    }
    QPoint At() const { return FAt; }

private:
    DockBar* FBar;
    QPoint FAt;
};

struct ShownForm : DockForm {
    ShownForm()
    {
        bottom = AddPanel("BottomPanel", TDockAlign::daBottom);
        a = AddBar(top, "A");
        form.Show();
        testenv::waitUntil([&] { return form.Widget()->isVisible(); }, std::chrono::seconds(5));
    }
    // The panel's bottom edge on the screen.
    int PanelBottom(TDizDockPanel* P) const { return P->ClientToScreen(plat::TPoint { 0, P->Height() }).Y; }
    TDizDockPanel* bottom;
    DockBar* a;
};

const QPoint OnGrip { 3, 12 };

} // namespace

TEST(DockDrag, TheGripMovesTheToolBarAlongItsRow)
{
    ShownForm f;
    Pointer p(f.a);
    p.Press(OnGrip);
    EXPECT_TRUE(f.a->FloatingState().FDragging);
    p.MoveBy(QPoint(40, 0));
    EXPECT_EQ(f.a->Left(), 43);
    p.MoveBy(QPoint(-100, 0));
    EXPECT_EQ(f.a->Left(), 3) << "back to the row start and no further";
    p.Release();
    EXPECT_FALSE(f.a->FloatingState().FDragging);
    EXPECT_EQ(plat::GetCaptureControl(), nullptr);
    EXPECT_TRUE(RowsHold(f.top));
}

TEST(DockDrag, DownIntoAnotherRow)
{
    ShownForm f;
    auto* b = f.AddBar(f.top, "B");
    ASSERT_EQ(f.top->RowCount(), 2);
    Pointer p(f.a);
    p.Press(OnGrip);
    p.MoveBy(QPoint(0, b->Top() - f.a->Top() + 4));
    p.Release();
    EXPECT_EQ(f.a->Row(), b->Row());
    EXPECT_EQ(f.top->RowCount(), 1);
    EXPECT_TRUE(RowsHold(f.top));
}

struct PullCase {
    const char* name;
    int below; // pixels below the panel's bottom edge
    bool allowFloating;
    bool canFloat; // OnCanFloat's answer
    bool floats;
};

class DockPull : public ::testing::TestWithParam<PullCase> { };

TEST_P(DockPull, PullingBelowThePanelFloatsPast26Pixels)
{
    const PullCase& c = GetParam();
    ShownForm f;
    f.a->SetAllowFloating(c.allowFloating);
    int asked = 0;
    f.a->OnCanFloat = [&](plat::TObject*, bool& Allow) {
        ++asked;
        Allow = c.canFloat;
    };
    int undocked = 0;
    f.a->OnUnDocked = [&](plat::TObject*) { ++undocked; };
    Pointer p(f.a);
    p.Press(OnGrip);
    p.MoveTo(QPoint(p.At().x(), f.PanelBottom(f.top) + c.below));
    EXPECT_EQ(f.a->ToolBarState() == TToolBarState::tsFloating, c.floats);
    EXPECT_EQ(undocked, c.floats ? 1 : 0);
    if (c.floats) {
        ASSERT_NE(f.a->FloatingState().FFloatingWindow, nullptr);
        EXPECT_TRUE(f.a->FloatingState().FFloatingWindow->Visible());
        EXPECT_EQ(f.top->RowCount(), 0);
        EXPECT_EQ(plat::GetCaptureControl(), f.a) << "the capture follows the toolbar into its window";
        // Further moves carry the window.
        const int left = f.a->FloatingState().FFloatingWindow->Left();
        p.MoveBy(QPoint(30, 0));
        EXPECT_EQ(f.a->FloatingState().FFloatingWindow->Left(), left + 30);
    } else {
        EXPECT_EQ(f.a->DizDockPanel(), f.top);
        EXPECT_TRUE(RowsHold(f.top));
    }
    p.Release();
}

INSTANTIATE_TEST_SUITE_P(Table, DockPull,
    ::testing::Values(PullCase { "below27Floats", 27, true, true, true },
        PullCase { "below26Stays", 26, true, true, false },
        PullCase { "allowFloatingOff", 40, false, true, false },
        PullCase { "onCanFloatRefuses", 40, true, false, false }),
    [](const auto& i) { return std::string(i.param.name); });

TEST(DockDrag, AFloatingToolBarDocksOnAnotherPanelThroughItsFifteenPixelMargin)
{
    ShownForm f;
    TDizDockPanel* docked = nullptr;
    f.a->OnDocked = [&](plat::TObject*, TDizDockPanel* P) { docked = P; };
    Pointer p(f.a);
    p.Press(OnGrip);
    p.MoveTo(QPoint(p.At().x(), f.PanelBottom(f.top) + 60));
    ASSERT_EQ(f.a->ToolBarState(), TToolBarState::tsFloating);
    const int bottomTop = f.bottom->ClientToScreen(plat::TPoint { 0, 0 }).Y;
    p.MoveTo(QPoint(p.At().x(), bottomTop - 16));
    EXPECT_EQ(f.a->ToolBarState(), TToolBarState::tsFloating) << "16 pixels above the panel";
    p.MoveTo(QPoint(p.At().x(), bottomTop - 15));
    EXPECT_EQ(f.a->DizDockPanel(), f.bottom);
    EXPECT_EQ(docked, f.bottom);
    EXPECT_EQ(f.a->FloatingState().FFloatingWindow, nullptr);
    EXPECT_EQ(plat::GetCaptureControl(), f.a);
    p.Release();
    EXPECT_EQ(plat::GetCaptureControl(), nullptr);
    EXPECT_TRUE(RowsHold(f.bottom));
}

// A quick hand: the pointer jumps, and the release may come where no motion was seen, or with a
// motion that arrives only together with it. The place of the release decides, as after a slow drag.
enum class Grab { FloatingCaption, DockedGrip };
enum class Drop { BottomPanel, BelowTheTopPanel };

struct QuickCase {
    const char* name;
    Grab grab;
    std::vector<QPoint> jumps; // pointer moves from the press, each seen as one motion
    bool moveWithRelease; // the release's own place also comes as a motion just before it
    Drop drop;
    bool docks; // on the bottom panel, else floating where released
};

class DockQuickDrag : public ::testing::TestWithParam<QuickCase> { };

TEST_P(DockQuickDrag, TheReleaseDecidesWhereTheToolBarGoes)
{
    const QuickCase& c = GetParam();
    ShownForm f;
    if (c.grab == Grab::FloatingCaption) {
        f.a->SetToolBarFloating(plat::TPoint { f.form.Left() + 300, f.form.Top() + 150 });
        ASSERT_EQ(f.a->ToolBarState(), TToolBarState::tsFloating);
    }
    Pointer p(f.a);
    p.Press(c.grab == Grab::FloatingCaption ? QPoint(20, f.a->GetCloseButtonRect().Top + 2) : OnGrip);
    ASSERT_TRUE(f.a->FloatingState().FDragging);
    for (const QPoint& jump : c.jumps)
        p.MoveBy(jump);
    // The bottom panel is empty: 3 pixels high.
    const int bottomTop = f.bottom->ClientToScreen(plat::TPoint { 0, 0 }).Y;
    const QPoint release = c.drop == Drop::BottomPanel ? QPoint(p.At().x(), bottomTop + 1)
                                                       : QPoint(p.At().x() + 40, f.PanelBottom(f.top) + 120);
    if (c.moveWithRelease)
        p.MoveTo(release);
    // The release straight to the toolbar, with no motion before it at that place.
    const plat::TPoint client = f.a->ScreenToClient(plat::TPoint { release.x(), release.y() });
    f.a->Perform(plat::WM_LBUTTONUP, 0, plat::MakeLParam(client.X, client.Y));
    EXPECT_FALSE(f.a->FloatingState().FDragging);
    EXPECT_EQ(plat::GetCaptureControl(), nullptr);
    if (c.docks) {
        EXPECT_EQ(f.a->DizDockPanel(), f.bottom);
        EXPECT_EQ(f.a->FloatingState().FFloatingWindow, nullptr);
        EXPECT_TRUE(RowsHold(f.bottom));
    } else {
        ASSERT_EQ(f.a->ToolBarState(), TToolBarState::tsFloating);
        TFloatingWindow* w = f.a->FloatingState().FFloatingWindow;
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->Visible());
        const QRect window(w->Left(), w->Top(), w->Width(), w->Height());
        EXPECT_TRUE(window.adjusted(-8, -8, 8, 8).contains(release))
            << "window at " << w->Left() << "," << w->Top() << ", released at " << release.x() << ","
            << release.y();
    }
    EXPECT_TRUE(RowsHold(f.top));
}

INSTANTIATE_TEST_SUITE_P(Table, DockQuickDrag,
    ::testing::Values(QuickCase { "floatingOneFarMoveThenReleaseOverAPanel", Grab::FloatingCaption,
                          { QPoint(-250, 300) }, false, Drop::BottomPanel, true },
        QuickCase {
            "floatingReleasedWithoutAnyMove", Grab::FloatingCaption, {}, false, Drop::BottomPanel, true },
        QuickCase { "floatingFarMoveArrivingWithTheRelease", Grab::FloatingCaption, { QPoint(200, 40) }, true,
            Drop::BottomPanel, true },
        QuickCase { "dockedReleasedOverAnotherPanel", Grab::DockedGrip, { QPoint(30, 0) }, false,
            Drop::BottomPanel, true },
        QuickCase { "dockedFarMoveArrivingWithTheRelease", Grab::DockedGrip, { QPoint(30, 0) }, true,
            Drop::BottomPanel, true },
        QuickCase { "dockedReleasedAwayFromEveryPanelFloatsThere", Grab::DockedGrip, { QPoint(30, 0) }, false,
            Drop::BelowTheTopPanel, false }),
    [](const auto& i) { return std::string(i.param.name); });

// Under a window manager the floating window reaches the place a step put it some time later; the
// events until then carry client points taken from where it was, only their screen points are right.
struct LagCase {
    const char* name;
    QEvent::Type type; // the event that comes over the panel
};

class DockLaggingWindow : public ::testing::TestWithParam<LagCase> { };

TEST_P(DockLaggingWindow, TheEventsScreenPointDecides)
{
    ShownForm f;
    f.a->SetToolBarFloating(plat::TPoint { f.form.Left() + 300, f.form.Top() + 150 });
    Pointer p(f.a);
    p.Press(QPoint(20, f.a->GetCloseButtonRect().Top + 2));
    const QPoint before = p.Screen(QPoint(0, 0));
    p.MoveBy(QPoint(-250, 120));
    ASSERT_EQ(f.a->ToolBarState(), TToolBarState::tsFloating);
    // Over the bottom panel; the client point as the window was before the step.
    const QPoint over(p.At().x(), f.bottom->ClientToScreen(plat::TPoint { 0, 0 }).Y + 1);
    const QPoint stale = over - before;
    const bool release = GetParam().type == QEvent::MouseButtonRelease;
    QMouseEvent e(GetParam().type, stale, stale, over, release ? Qt::LeftButton : Qt::NoButton,
        release ? Qt::NoButton : Qt::LeftButton, {});
    QApplication::sendEvent(f.a->Widget(), &e);
    EXPECT_EQ(f.a->DizDockPanel(), f.bottom);
    EXPECT_EQ(f.a->FloatingState().FFloatingWindow, nullptr);
    if (!release)
        p.Release();
    EXPECT_FALSE(f.a->FloatingState().FDragging);
    EXPECT_TRUE(RowsHold(f.bottom));
}

INSTANTIATE_TEST_SUITE_P(Table, DockLaggingWindow,
    ::testing::Values(
        LagCase { "motion", QEvent::MouseMove }, LagCase { "release", QEvent::MouseButtonRelease }),
    [](const auto& i) { return std::string(i.param.name); });

TEST(DockDrag, ALockedToolBarShowsNoSizeAllCursorAndStartsNoDragFromItsGrip)
{
    ShownForm f;
    // From elsewhere first: Qt drops a move to where the pointer already is, and a test before
    // this one may have left it on the same spot of its own toolbar.
    QTest::mouseMove(f.a->Widget(), QPoint(30, 25));
    QTest::mouseMove(f.a->Widget(), OnGrip);
    EXPECT_EQ(f.a->Cursor(), plat::crSizeAll) << "the grip of a toolbar that moves";
    QTest::mouseMove(f.a->Widget(), QPoint(30, 25)); // below the buttons
    EXPECT_EQ(f.a->Cursor(), plat::crDefault);
    f.a->SetLocked(true);
    QTest::mouseMove(f.a->Widget(), OnGrip);
    EXPECT_EQ(f.a->Cursor(), plat::crDefault) << "a locked toolbar shows no size-all cursor";
    Pointer p(f.a);
    p.Press(OnGrip);
    EXPECT_FALSE(f.a->FloatingState().FDragging);
    p.MoveBy(QPoint(40, 0));
    EXPECT_EQ(f.a->Left(), 3);
    p.Release();
}

TEST(DockDrag, AReleaseOnTheGripClicksNothingOneOnTheToolBarsGroundDoes)
{
    ShownForm f;
    int clicks = 0;
    f.a->OnClick = [&](plat::TObject*) { ++clicks; };
    QTest::mouseClick(f.a->Widget(), Qt::LeftButton, {}, OnGrip);
    EXPECT_EQ(clicks, 0);
    // Past the last button, before the right handle.
    QTest::mouseClick(f.a->Widget(), Qt::LeftButton, {}, QPoint(f.a->Width() - 16, 12));
    EXPECT_EQ(clicks, 1);
}

TEST(DockDrag, AVerticalToolBarFloatsHorizontalCaptionHeightTaller)
{
    ShownForm f;
    auto* left = f.AddPanel("LeftPanel", TDockAlign::daLeft);
    auto* v = f.AddBar(left, "V");
    ASSERT_EQ(v->Position(), TDockAlign::daLeft);
    const int thickness = v->Width();
    v->SetToolBarFloating(plat::TPoint { 300, 300 });
    EXPECT_EQ(v->ToolBarState(), TToolBarState::tsFloating);
    EXPECT_EQ(v->Position(), TDockAlign::daTop);
    EXPECT_EQ(v->Height(), thickness + v->CaptionHeight());
    // AllowFloating cannot be switched off, Locked not on, while floating.
    v->SetAllowFloating(false);
    v->SetLocked(true);
    EXPECT_TRUE(v->AllowFloating());
    EXPECT_FALSE(v->Locked());
    EXPECT_EQ(left->RowCount(), 0);
}

struct CloseCase {
    const char* name;
    bool autoDock;
};

class DockClose : public ::testing::TestWithParam<CloseCase> { };

TEST_P(DockClose, TheFloatingCloseButtonDocksBackOrHides)
{
    ShownForm f;
    int closed = 0;
    f.a->OnClose = [&](plat::TObject*) { ++closed; };
    f.a->SetAutoDockOnClose(GetParam().autoDock);
    f.a->SetToolBarFloating(plat::TPoint { 300, 300 });
    ASSERT_EQ(f.a->ToolBarState(), TToolBarState::tsFloating);
    const plat::TRect r = f.a->GetCloseButtonRect();
    ASSERT_FALSE(r.IsEmpty());
    const QPoint center((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    EXPECT_TRUE(f.a->PtOnCloseButton(plat::TPoint { center.x(), center.y() }));
    EXPECT_FALSE(f.a->PtOnFloatingCaption(plat::TPoint { center.x(), center.y() }));
    EXPECT_TRUE(f.a->PtOnFloatingCaption(plat::TPoint { 4, r.Top + 2 }));
    QTest::mouseClick(f.a->Widget(), Qt::LeftButton, {}, center);
    if (GetParam().autoDock) {
        EXPECT_EQ(f.a->DizDockPanel(), f.top);
        EXPECT_EQ(f.a->FloatingState().FFloatingWindow, nullptr);
        EXPECT_TRUE(f.a->Visible());
        EXPECT_EQ(closed, 0);
        EXPECT_TRUE(RowsHold(f.top));
    } else {
        EXPECT_FALSE(f.a->Visible());
        ASSERT_NE(f.a->FloatingState().FFloatingWindow, nullptr);
        EXPECT_FALSE(f.a->FloatingState().FFloatingWindow->Visible());
        EXPECT_EQ(closed, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, DockClose,
    ::testing::Values(CloseCase { "autoDock", true }, CloseCase { "hides", false }),
    [](const auto& i) { return std::string(i.param.name); });

TEST(DockDrag, TheFloatingCaptionsButtonsHaveTheirHints)
{
    ShownForm f;
    f.a->HintCloseButton = "Close it";
    f.a->HintOptionButton = "Options here";
    f.a->SetToolBarFloating(plat::TPoint { 300, 300 });
    const auto hintAt = [&](const plat::TRect& R) {
        plat::THintInfo info;
        info.HintControl = f.a;
        info.CursorPos = plat::TPoint { (R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2 };
        f.a->Perform(plat::CM_HINTSHOW, 0, reinterpret_cast<plat::LPARAM>(&info));
        return info.HintStr;
    };
    EXPECT_EQ(hintAt(f.a->GetCloseButtonRect()), "Close it");
    EXPECT_EQ(hintAt(f.a->GetCustomizeButtonRect()), "Options here");
}

TEST(DockDrag, TheFloatingWindowFollowsItsFormsHidingAndShowingWithoutATimer)
{
    ShownForm f;
    f.a->SetToolBarFloating(plat::TPoint { 300, 300 });
    TFloatingWindow* w = f.a->FloatingState().FFloatingWindow;
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Visible());
    // A tool window of its form, which the window manager keeps above the form.
    EXPECT_EQ(w->PopupParent(), &f.form);
    EXPECT_EQ(w->Widget()->windowType(), Qt::Tool);
    EXPECT_EQ(w->Widget()->parentWidget(), f.form.Widget());
    EXPECT_EQ(w->BorderStyle(), plat::TFormBorderStyle::bsNone);
    f.form.Hide();
    EXPECT_FALSE(w->Visible());
    EXPECT_TRUE(f.a->FloatingState().FAutoHiding);
    f.form.Show();
    EXPECT_TRUE(w->Visible());
    EXPECT_FALSE(f.a->FloatingState().FAutoHiding);
    f.form.SetWindowState(plat::TWindowState::wsMinimized);
    EXPECT_TRUE(testenv::waitUntil([&] { return !w->Visible(); }, std::chrono::seconds(5)));
    f.form.SetWindowState(plat::TWindowState::wsNormal);
    EXPECT_TRUE(testenv::waitUntil([&] { return w->Visible(); }, std::chrono::seconds(5)));
}

TEST(DockDrag, AFloatingWindowMadeWhileItsFormIsHiddenWaitsForTheForm)
{
    DockForm f;
    auto* a = f.AddBar(f.top, "A");
    a->SetToolBarFloating(plat::TPoint { 200, 200 });
    ASSERT_NE(a->FloatingState().FFloatingWindow, nullptr);
    EXPECT_FALSE(a->FloatingState().FFloatingWindow->Visible());
    EXPECT_TRUE(a->FloatingState().FAutoHiding);
    f.form.Show();
    EXPECT_TRUE(a->FloatingState().FFloatingWindow->Visible());
}
