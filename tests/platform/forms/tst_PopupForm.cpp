#include "platform/forms/PopupForm.h"

#include "platform/forms/Application.h"
#include "platform/forms/FormHook.h"
#include "platform/forms/KeyWatch.h"
#include "platform/forms/Monitors.h"
#include "platform/forms/StdCtrls.h"

#include "TestEnv.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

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
