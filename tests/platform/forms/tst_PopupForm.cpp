#include "platform/forms/PopupForm.h"

#include "platform/forms/Application.h"
#include "platform/forms/CustomControl.h"
#include "platform/forms/FormHook.h"
#include "platform/forms/KeyWatch.h"
#include "platform/forms/Monitors.h"
#include "platform/forms/StdCtrls.h"

#include "TestEnv.h"

#include <QApplication>
#include <QCursor>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace plat;

namespace {

// An owner form with a button, and a popup parented to the button, shown and active.
struct Scene {
    TForm owner { nullptr };
    TButton* button = nullptr;
    TPopupForm* popup = nullptr;
    Scene()
    {
        owner.SetBounds(100, 100, 300, 200);
        button = new TButton(&owner);
        button->SetParent(&owner);
        button->SetBounds(10, 10, 80, 24);
        popup = new TPopupForm(&owner);
        popup->SetParent(button);
        popup->SetBounds(120, 140, 150, 90);
        owner.Show();
        popup->Show();
        popup->Widget()->activateWindow();
    }
    bool popupActive() const { return popup->Active(); }
};

} // namespace

TEST(PopupForm, ParentedItStaysInTheControlsListYetShowsAsATopLevelWindow)
{
    Scene s;
    EXPECT_EQ(s.popup->Parent(), s.button);
    EXPECT_EQ(s.button->ControlCount(), 1);
    EXPECT_TRUE(s.popup->Widget()->isWindow());
    EXPECT_EQ(s.popup->Widget()->parentWidget()->window(), s.owner.Widget());
    const Qt::WindowFlags flags = s.popup->Widget()->windowFlags();
    EXPECT_TRUE(flags & Qt::FramelessWindowHint);
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    // Its bounds are on the screen, not in the button.
    EXPECT_EQ(s.popup->Left(), 120);
    EXPECT_EQ(s.popup->Widget()->mapToGlobal(QPoint(0, 0)), QPoint(120, 140));
}

TEST(PopupForm, HidesOneLoopTurnAfterItsOwnerIsActivated)
{
    Scene s;
    ASSERT_TRUE(testenv::waitUntil([&] { return s.popupActive(); }));
    int hides = 0, deactivates = 0;
    s.popup->OnDeactivateHide = [&](TObject*) { ++hides; };
    s.popup->OnDeactivate = [&](TObject*) {
        ++deactivates;
        EXPECT_TRUE(s.popup->Visible()); // not yet: one turn later
    };
    s.owner.Widget()->activateWindow();
    ASSERT_TRUE(testenv::waitUntil([&] { return !s.popup->Visible(); }));
    EXPECT_EQ(deactivates, 1);
    EXPECT_EQ(hides, 1);
}

TEST(PopupForm, TheFocusGivenBackToItsOwnersControlActivatesTheOwnerAndClosesIt)
{
    Scene s;
    auto* inPopup = new TButton(s.popup);
    inPopup->SetParent(s.popup);
    ASSERT_TRUE(testenv::waitUntil([&] { return s.popupActive(); }));
    inPopup->SetFocus();
    ASSERT_TRUE(testenv::waitUntil([&] { return FocusedControl() == inPopup; }));
    // As the window system's focus call: the control's window becomes the active one.
    s.button->SetFocus();
    EXPECT_TRUE(testenv::waitUntil([&] { return s.owner.Active() && FocusedControl() == s.button; }));
    EXPECT_TRUE(testenv::waitUntil([&] { return !s.popup->Visible(); }));
    // A control of a hidden window takes nothing: the active window keeps the focus.
    inPopup->SetFocus();
    EXPECT_TRUE(testenv::staysQuiet([&] { return s.owner.Active() && FocusedControl() == s.button; }));
}

TEST(PopupForm, StaysWhenHideOnDeactivateIsOffOrCloseQueryRefuses)
{
    for (const bool refuse : { false, true }) {
        SCOPED_TRACE(refuse ? "close query refuses" : "flag off");
        Scene s;
        ASSERT_TRUE(testenv::waitUntil([&] { return s.popupActive(); }));
        int hides = 0;
        bool deactivated = false;
        s.popup->OnDeactivateHide = [&](TObject*) { ++hides; };
        s.popup->OnDeactivate = [&](TObject*) { deactivated = true; };
        if (refuse)
            s.popup->OnCloseQuery = [](TObject*, bool& canClose) { canClose = false; };
        else
            s.popup->SetHideOnDeactivate(false);
        s.owner.Widget()->activateWindow();
        ASSERT_TRUE(testenv::waitUntil([&] { return deactivated; }));
        EXPECT_TRUE(testenv::staysQuiet([&] { return s.popup->Visible() && hides == 0; }));
    }
}

TEST(PopupForm, FreedInItsOwnDeactivateOrHideHandlerNothingTouchesItAfter)
{
    for (const char* where : { "OnDeactivate", "OnHide" }) {
        SCOPED_TRACE(where);
        Scene s;
        ASSERT_TRUE(testenv::waitUntil([&] { return s.popupActive(); }));
        bool freed = false;
        const auto freeIt = [&](TObject*) {
            Free(s.popup);
            freed = true;
        };
        if (std::string(where) == "OnDeactivate")
            s.popup->OnDeactivate = freeIt;
        else
            s.popup->OnHide = freeIt;
        s.popup->OnDeactivateHide = [](TObject*) { ADD_FAILURE() << "fired for a freed popup"; };
        const QPointer<QWidget> window = s.popup->Widget();
        s.owner.Widget()->activateWindow();
        ASSERT_TRUE(testenv::waitUntil([&] { return freed; }));
        EXPECT_EQ(s.button->ControlCount(), 0);
        // Its window, busy with the event when the popup went, goes once the event is over.
        EXPECT_TRUE(testenv::waitUntil([&] { return window.isNull(); }));
        testenv::pumpFor(testenv::kQuietPeriod);
    }
}

// A drop-down that opens a popup of its own (a sub-menu, an entry window) hands it the activation
// and stays; a popup of someone else taking it closes the drop-down.
TEST(PopupForm, StaysWhileAPopupItOwnsHoldsTheActivation)
{
    for (const bool owned : { true, false }) {
        SCOPED_TRACE(owned ? "its own popup" : "another popup");
        Scene s;
        ASSERT_TRUE(testenv::waitUntil([&] { return s.popupActive(); }));
        bool deactivated = false;
        s.popup->OnDeactivate = [&](TObject*) { deactivated = true; };
        TPopupForm* next = new TPopupForm(owned ? static_cast<TComponent*>(s.popup) : &s.owner);
        next->SetBounds(300, 140, 80, 60);
        next->Show();
        next->Widget()->activateWindow();
        ASSERT_TRUE(testenv::waitUntil([&] { return next->Active() && deactivated; }));
        if (owned)
            EXPECT_TRUE(testenv::staysQuiet([&] { return s.popup->Visible(); }));
        else
            EXPECT_TRUE(testenv::waitUntil([&] { return !s.popup->Visible(); }));
        if (!owned)
            Free(next);
    }
}

TEST(PopupForm, PlaceWithinKeepsItInsideTheNearestMonitorsWorkArea)
{
    // Offscreen has one screen: its work area stands in for a monitor with a task bar below.
    const TMonitor screen = MonitorFromPoint({ 0, 0 });
    const TScopedWorkAreas areas({ Rect(0, 0, screen.Width(), screen.Height() - 40) });
    const int right = screen.Width(), bottom = screen.Height() - 40;
    struct Row {
        const char* name;
        int x, y;
        int left, top;
    } rows[] = {
        { "inside", 50, 60, 50, 60 },
        { "past the right", right - 10, 60, right - 150, 60 },
        { "past the bottom", 50, bottom - 5, 50, bottom - 90 },
        { "left of the screen", -30, -20, 0, 0 },
    };
    TForm owner(nullptr);
    TPopupForm popup(&owner);
    popup.SetBounds(0, 0, 150, 90);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        popup.PlaceWithin(r.x, r.y);
        EXPECT_EQ(popup.Left(), r.left);
        EXPECT_EQ(popup.Top(), r.top);
    }
}

TEST(PopupForm, TheBottomRightNineByNineCornerIsTheSizeGrip)
{
    TForm owner(nullptr);
    TPopupForm popup(&owner);
    popup.SetBounds(0, 0, 120, 80);
    struct Row {
        int x, y, hit;
    } rows[] = {
        { 120 - 9, 80 - 9, HTBOTTOMRIGHT },
        { 120 - 1, 80 - 1, HTBOTTOMRIGHT },
        { 120 - 10, 80 - 1, HTCLIENT },
        { 120 - 1, 80 - 10, HTCLIENT },
        { 5, 5, HTCLIENT },
    };
    for (const Row& r : rows)
        EXPECT_EQ(popup.HitTest(r.x, r.y), r.hit) << r.x << "," << r.y;
}

TEST(PopupForm, SetMaskShapesTheWindow)
{
    TForm owner(nullptr);
    TPopupForm popup(&owner);
    popup.SetBounds(0, 0, 100, 60);
    popup.SetMask({ Rect(0, 0, 50, 60), Rect(50, 10, 100, 50) });
    const QRegion mask = popup.Widget()->mask();
    EXPECT_TRUE(mask.contains(QPoint(10, 5)));
    EXPECT_FALSE(mask.contains(QPoint(70, 5)));
    EXPECT_TRUE(mask.contains(QPoint(70, 20)));
    popup.SetMask({});
    EXPECT_TRUE(popup.Widget()->mask().isEmpty());
}

namespace {

// An owner form with two openers, a popup opened from the first and, held by it, a child popup;
// the presses reach the windows as the window system's.
struct Chain {
    TForm owner { nullptr };
    TCustomControl* opener = nullptr;
    TCustomControl* other = nullptr;
    TPopupForm* popup = nullptr;
    TPopupForm* child = nullptr;
    int openerPresses = 0;
    Chain()
    {
        owner.SetBounds(100, 100, 400, 300);
        opener = new TCustomControl(&owner);
        opener->SetParent(&owner);
        opener->SetBounds(10, 10, 80, 24);
        opener->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { ++openerPresses; };
        other = new TCustomControl(&owner);
        other->SetParent(&owner);
        other->SetBounds(200, 10, 80, 24);
        popup = new TPopupForm(&owner);
        popup->SetParent(opener);
        popup->SetBounds(0, 0, 150, 90);
        popup->SetOpener(opener);
        child = new TPopupForm(popup);
        child->SetBounds(0, 0, 80, 60);
        owner.Show();
        EXPECT_TRUE(testenv::waitUntil([&] { return owner.Active(); }));
    }
    void Open()
    {
        popup->ShowPopup(110, 135);
        ASSERT_TRUE(testenv::waitUntil([&] { return popup->Active(); }));
    }
    void OpenBoth()
    {
        Open();
        child->ShowPopup(260, 135);
        ASSERT_TRUE(testenv::waitUntil([&] { return child->Active(); }));
    }
    // A press and release of the left button at P of Form's client area.
    static void Press(TControl* Form, QPoint P)
    {
        QWindow* window = Form->Widget()->windowHandle();
        QTest::mousePress(window, Qt::LeftButton, {}, P);
        QTest::mouseRelease(window, Qt::LeftButton, {}, P);
    }
    bool Shown(const TPopupForm* P) const { return P->Visible(); }
};

enum class Act { Escape, PressOnOwner, PressOnOpener, PressOnOther };

} // namespace

// Each way out, with the child open and without: the rows say what stays.
TEST(PopupForm, ClosesOnEscapeAndOnAPressOutsideItsChain)
{
    struct Row {
        const char* name;
        bool withChild;
        Act act;
        bool popupStays, childStays;
    } rows[] = {
        { "Escape", false, Act::Escape, false, false },
        { "Escape closes the child alone", true, Act::Escape, true, false },
        { "press on the owner", false, Act::PressOnOwner, false, false },
        { "press on the owner with a child", true, Act::PressOnOwner, false, false },
        { "press on its opener is taken", false, Act::PressOnOpener, false, false },
        { "press on its opener with a child", true, Act::PressOnOpener, false, false },
        { "press on another control reaches it", false, Act::PressOnOther, false, false },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Chain c;
        if (r.withChild)
            c.OpenBoth();
        else
            c.Open();
        int otherPresses = 0;
        c.other->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++otherPresses; };
        switch (r.act) {
        case Act::Escape:
            QTest::keyClick((r.withChild ? c.child : c.popup)->Widget()->windowHandle(), Qt::Key_Escape);
            break;
        case Act::PressOnOwner:
            Chain::Press(&c.owner, QPoint(300, 200));
            break;
        case Act::PressOnOpener:
            Chain::Press(&c.owner, QPoint(20, 20));
            break;
        case Act::PressOnOther:
            Chain::Press(&c.owner, QPoint(210, 20));
            break;
        }
        EXPECT_TRUE(testenv::waitUntil([&] { return c.Shown(c.popup) == r.popupStays; }));
        EXPECT_TRUE(testenv::waitUntil([&] { return c.Shown(c.child) == r.childStays; }));
        EXPECT_TRUE(testenv::staysQuiet(
            [&] { return c.Shown(c.popup) == r.popupStays && c.Shown(c.child) == r.childStays; }));
        // The opener never hears of the press that closed its popup.
        EXPECT_EQ(c.openerPresses, 0);
        EXPECT_EQ(otherPresses, r.act == Act::PressOnOther ? 1 : 0);
    }
}

TEST(PopupForm, APressOnItselfOrItsChildKeepsTheChainAndOneOnTheParentClosesTheChild)
{
    for (const bool onChild : { true, false }) {
        SCOPED_TRACE(onChild ? "on the child" : "on the popup");
        Chain c;
        c.OpenBoth();
        Chain::Press(onChild ? c.child : c.popup, QPoint(5, 5));
        EXPECT_TRUE(testenv::staysQuiet([&] { return c.Shown(c.popup) && c.Shown(c.child) == onChild; }));
    }
}

TEST(PopupForm, ASecondPopupReplacesTheFirstAndClosingAPopupClosesItsChild)
{
    Chain c;
    c.OpenBoth();
    TPopupForm second(&c.owner);
    second.SetBounds(0, 0, 60, 60);
    second.SetOpener(c.other);
    second.ShowPopup(300, 135);
    EXPECT_FALSE(c.Shown(c.popup));
    EXPECT_FALSE(c.Shown(c.child));
    EXPECT_TRUE(second.Visible());
    EXPECT_EQ(TPopupForm::OpenPopups(), std::vector<TPopupForm*> { &second });

    second.Hide();
    c.OpenBoth();
    c.popup->ClosePopup();
    EXPECT_FALSE(c.Shown(c.child));
    EXPECT_TRUE(TPopupForm::OpenPopups().empty());
}

TEST(PopupForm, ACommandRunFromAChildClosesTheWholeChain)
{
    Chain c;
    c.OpenBoth();
    EXPECT_EQ(c.child->ParentPopup(), c.popup);
    EXPECT_EQ(TPopupForm::ChainOf(c.child), c.popup);
    c.child->CloseChain();
    EXPECT_FALSE(c.Shown(c.popup));
    EXPECT_FALSE(c.Shown(c.child));
}

// The press that took the activation may reach the program after the popup hid: on its opener it
// does not open it again.
TEST(PopupForm, ThePressThatTookTheActivationOnItsOpenerIsTaken)
{
    Chain c;
    c.Open();
    QCursor::setPos(c.owner.Widget()->mapToGlobal(QPoint(20, 20)));
    ASSERT_TRUE(testenv::waitUntil([] { return QCursor::pos() != QPoint(); }));
    c.owner.Widget()->activateWindow();
    ASSERT_TRUE(testenv::waitUntil([&] { return !c.Shown(c.popup); }));
    Chain::Press(&c.owner, QPoint(20, 20));
    EXPECT_EQ(c.openerPresses, 0);
    // The next press is the user's own.
    Chain::Press(&c.owner, QPoint(20, 20));
    EXPECT_EQ(c.openerPresses, 1);
}

// A key that gave the focus back to the form (Escape in a popup whose own control takes it) moved
// the activation, not a press: with the pointer still resting on the opener, the next press opens.
TEST(PopupForm, AfterAKeyMovedTheActivationThePressOnItsOpenerReachesIt)
{
    Chain c;
    c.Open();
    QCursor::setPos(c.owner.Widget()->mapToGlobal(QPoint(20, 20)));
    ASSERT_TRUE(testenv::waitUntil([] { return QCursor::pos() != QPoint(); }));
    QTest::keyClick(c.popup->Widget()->windowHandle(), Qt::Key_Tab);
    c.owner.Widget()->activateWindow();
    ASSERT_TRUE(testenv::waitUntil([&] { return !c.Shown(c.popup); }));
    Chain::Press(&c.owner, QPoint(20, 20));
    EXPECT_EQ(c.openerPresses, 1);
}

// Placed from the screen point it was given: a control inside counts from there.
TEST(PopupForm, ScreenPointsInsideAPopupCountFromWhereItWasPut)
{
    Chain c;
    c.Open();
    auto* inside = new TCustomControl(c.popup);
    inside->SetParent(c.popup);
    inside->SetBounds(7, 9, 20, 20);
    const TPoint p = TPopupForm::ScreenPoint(inside, { 3, 4 });
    EXPECT_EQ(p.X, 110 + 7 + 3);
    EXPECT_EQ(p.Y, 135 + 9 + 4);
}

// The press that opened it goes on to activate the pressed form (a window manager's click to
// focus, after the popup took the activation): the popup asks for it again and stays. Opened
// without a press, the same loss closes it.
TEST(PopupForm, OpenedByAPressItTakesBackTheActivationThePressGaveItsForm)
{
    for (const bool byPress : { true, false }) {
        SCOPED_TRACE(byPress ? "opened by a press" : "opened by a key");
        Chain c;
        QWindow* window = c.owner.Widget()->windowHandle();
        if (byPress)
            QTest::mousePress(window, Qt::LeftButton, {}, QPoint(210, 20));
        c.Open();
        c.owner.Widget()->activateWindow();
        if (byPress) {
            EXPECT_TRUE(testenv::waitUntil([&] { return c.popup->Active(); }));
            EXPECT_TRUE(testenv::staysQuiet([&] { return c.Shown(c.popup); }));
            QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(210, 20));
        } else {
            EXPECT_TRUE(testenv::waitUntil([&] { return !c.Shown(c.popup); }));
        }
    }
}

// Escape closed the child and handed the keyboard to the popup; the window manager's own choice
// for the activation the child had (the form) comes after: the popup asks for it again and stays.
// A child closed otherwise hands nothing, and the same loss closes the popup.
TEST(PopupForm, AfterEscapeClosedItsChildItTakesBackTheActivationTheFormGotMeanwhile)
{
    for (const bool byEscape : { true, false }) {
        SCOPED_TRACE(byEscape ? "child closed by Escape" : "child closed by the program");
        Chain c;
        c.OpenBoth();
        if (byEscape) {
            QTest::keyClick(c.child->Widget()->windowHandle(), Qt::Key_Escape);
        } else {
            c.child->ClosePopup();
            c.popup->Widget()->activateWindow();
        }
        ASSERT_TRUE(testenv::waitUntil([&] { return !c.Shown(c.child) && c.popup->Active(); }));
        int formActivations = 0;
        c.owner.OnActivate = [&](TObject*) { ++formActivations; };
        c.owner.Widget()->activateWindow();
        if (byEscape) {
            EXPECT_TRUE(testenv::waitUntil([&] { return formActivations == 1; }));
            EXPECT_TRUE(testenv::waitUntil([&] { return c.popup->Active(); }));
            EXPECT_TRUE(testenv::staysQuiet([&] { return c.Shown(c.popup); }));
            // The next Escape closes it.
            QTest::keyClick(c.popup->Widget()->windowHandle(), Qt::Key_Escape);
            EXPECT_TRUE(testenv::waitUntil([&] { return !c.Shown(c.popup); }));
        } else {
            EXPECT_TRUE(testenv::waitUntil([&] { return !c.Shown(c.popup); }));
        }
    }
}

// A second click on the opener soon after the first is a double click: its press closes the
// popup the first opened, and its double click does not open it again.
TEST(PopupForm, ASecondClickOnItsOpenerClosesItForGood)
{
    Chain c;
    c.opener->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
        ++c.openerPresses;
        c.popup->ShowPopup(110, 135);
    };
    QTest::mouseDClick(c.owner.Widget()->windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_TRUE(testenv::staysQuiet([&] { return !c.Shown(c.popup); }));
    EXPECT_EQ(c.openerPresses, 1);
}
