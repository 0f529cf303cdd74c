// Modal forms: the loop ends on a button's modal result, Enter and Escape reach the default and
// cancel buttons, a close gives mrCancel.

#include "platform/classes/Thread.h"
#include "platform/forms/Form.h"
#include "platform/forms/StdCtrls.h"

#include "TimeFactor.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

using namespace plat;

namespace {

// The three controls are owned by `form`, so nothing here deletes them.
struct Dialog {
    Dialog()
        : form(nullptr)
        , edit(new TEdit(&form))
        , ok(new TButton(&form))
        , cancel(new TButton(&form))
    {
        form.SetClientSize(200, 100);
        // The list type is spelled out because the three pointers have different types.
        for (TControl* c : std::initializer_list<TControl*> { edit, ok, cancel })
            c->SetParent(&form);
        ok->SetDefault(true);
        // A click on the button hands this value to the form as its result, which ends the modal
        // loop; Enter and Escape take the same path through the default and cancel buttons.
        ok->ModalResult = mrOk;
        cancel->SetCancel(true);
        cancel->ModalResult = mrCancel;
        ok->OnClick = [this](TObject*) { ++okClicks; };
    }
    // Runs the form modally; `act` runs inside its loop.
    int run(std::function<void()> act)
    {
        // Queued first, since ShowModal returns only when the form has closed. `act` must
        // therefore lead to a close or a modal result.
        TThread::Queue(std::move(act));
        return form.ShowModal();
    }
    TForm form;
    TEdit* edit;
    TButton* ok;
    TButton* cancel;
    int okClicks = 0;
};

TEST(ModalForm, EachWayOutGivesItsResult)
{
    struct Case {
        const char* name;
        std::function<void(Dialog&)> act;
        int result;
    };
    const Case cases[] = {
        { "ok click", [](Dialog& d) { QTest::mouseClick(d.ok->Widget(), Qt::LeftButton); }, mrOk },
        { "cancel click", [](Dialog& d) { QTest::mouseClick(d.cancel->Widget(), Qt::LeftButton); },
            mrCancel },
        { "enter in the edit", [](Dialog& d) { QTest::keyClick(d.edit->Widget(), Qt::Key_Return); }, mrOk },
        { "escape", [](Dialog& d) { QTest::keyClick(d.edit->Widget(), Qt::Key_Escape); }, mrCancel },
        { "close", [](Dialog& d) { d.form.Close(); }, mrCancel },
        { "result set by code", [](Dialog& d) { d.form.SetModalResult(7); }, 7 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new dialog per case, so that okClicks and the modal result start afresh.
        Dialog d;
        EXPECT_EQ(d.run([&] { c.act(d); }), c.result);
        EXPECT_FALSE(d.form.Visible());
        EXPECT_FALSE(d.form.Modal());
        // Enter in the edit has to run the button's OnClick, exactly once, and not merely set the
        // result.
        EXPECT_EQ(d.okClicks, c.result == mrOk ? 1 : 0);
    }
}

TEST(ModalForm, ADisabledDefaultButtonIsNotClicked)
{
    Dialog d;
    d.ok->SetEnabled(false);
    EXPECT_EQ(d.run([&] {
        QTest::keyClick(d.edit->Widget(), Qt::Key_Return);
        // Enter has set no result, so the form is still open and needs the Close below to end the
        // loop.
        EXPECT_EQ(d.form.ModalResult(), mrNone);
        d.form.Close();
    }),
        mrCancel);
    EXPECT_EQ(d.okClicks, 0);
}

// A modal form cannot lock the program away: it has no minimize button (and, fixed in size, no
// maximize button), it belongs to its owner's window, and minimized all the same it comes back as
// another window of the program is activated. Its own buttons are back once it closes.
TEST(ModalForm, AModalFormCannotBeMinimizedAwayAndBelongsToItsOwner)
{
    struct Case {
        const char* name;
        TFormBorderStyle style;
        TBorderIcons icons;
        // Whether the maximize button is expected to remain while the form is modal.
        bool maximize;
    };
    const Case cases[] = {
        { "sizeable", TFormBorderStyle::bsSizeable, {}, true },
        { "dialog", TFormBorderStyle::bsDialog, {}, false },
        { "fixed tool window", TFormBorderStyle::bsToolWindow, { true, true, true }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TForm owner(nullptr);
        owner.SetBounds(50, 50, 400, 300);
        owner.Show();
        auto* dialog = new TForm(&owner);
        dialog->SetBorderStyle(c.style);
        dialog->SetBorderIcons(c.icons);
        dialog->SetBounds(100, 100, 200, 120);
        QWidget* window = dialog->Widget();
        // Taken before ShowModal, to compare with the flags after the close. `window` is used on
        // both sides, so the form must keep the same widget while it changes the flags.
        const Qt::WindowFlags before = window->windowFlags();
        Qt::WindowFlags during;
        const QWindow* transientFor = nullptr;
        bool cameBack = false;
        // Ten seconds, stretched by the time factor: a factor of 2 gives 20. The cast is needed
        // because fractional seconds do not convert to the clock's ticks by themselves.
        const auto deadline = std::chrono::steady_clock::now()
            + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(10.0 * testenv::timeFactor()));
        // Looks every 5 ms from inside the modal loop and starts itself again until the window is
        // back. Past the deadline it closes the dialog too, so a window that stays minimized fails
        // the check on cameBack and does not hang the test.
        std::function<void()> waitForReturn = [&] {
            cameBack = !window->isMinimized() && window->isVisible();
            if (cameBack || std::chrono::steady_clock::now() > deadline)
                dialog->Close();
            else
                QTimer::singleShot(5, waitForReturn);
        };
        TThread::Queue([&] {
            during = window->windowFlags();
            // A widget has no window handle until its native window exists, hence the check.
            transientFor = window->windowHandle() ? window->windowHandle()->transientParent() : nullptr;
            // Minimized by code, as the form offers no button for it; activating the owner is what
            // should bring it back.
            window->setWindowState(Qt::WindowMinimized);
            ASSERT_TRUE(window->isMinimized());
            owner.Widget()->activateWindow();
            QTimer::singleShot(5, waitForReturn);
        });
        EXPECT_EQ(dialog->ShowModal(), mrCancel);
        EXPECT_FALSE(during.testFlag(Qt::WindowMinimizeButtonHint));
        // This hint turns off Qt's default title bar buttons, so the remaining ones have to be
        // named, the close button among them.
        EXPECT_TRUE(during.testFlag(Qt::CustomizeWindowHint));
        EXPECT_EQ(during.testFlag(Qt::WindowMaximizeButtonHint), c.maximize);
        EXPECT_TRUE(during.testFlag(Qt::WindowCloseButtonHint));
        EXPECT_EQ(transientFor, owner.Widget()->windowHandle());
        EXPECT_TRUE(cameBack);
        EXPECT_EQ(window->windowFlags(), before);
    }
}

// While modal, a form the user cannot resize is fixed in size for the window manager (its least
// and greatest sizes its own, so no resize or maximize is offered); the program still sizes it,
// within its Constraints. Its own limits are back once it closes.
TEST(ModalForm, AModalFormOfFixedSizeIsFixedForTheWindowManager)
{
    struct Case {
        const char* name;
        TFormBorderStyle style;
        bool fixed;
    };
    const Case cases[] = {
        { "sizeable", TFormBorderStyle::bsSizeable, false },
        { "sizeable tool window", TFormBorderStyle::bsSizeToolWin, false },
        { "dialog", TFormBorderStyle::bsDialog, true },
        { "tool window", TFormBorderStyle::bsToolWindow, true },
    };
    // Qt's value for a widget without an upper limit.
    const QSize any(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TForm owner(nullptr);
        owner.SetBounds(50, 50, 400, 300);
        owner.Show();
        auto* dialog = new TForm(&owner);
        dialog->SetBorderStyle(c.style);
        // Gives the window a least size of 150 by 0, which must hold again after the close.
        dialog->Constraints().SetMinWidth(150);
        dialog->SetBounds(100, 100, 200, 120);
        QWidget* window = dialog->Widget();
        struct Limits {
            QSize size, least, greatest;
        };
        // Takes the size and both limits at one moment, so that each step can be judged after the
        // form has closed.
        const auto now = [window] {
            return Limits { window->size(), window->minimumSize(), window->maximumSize() };
        };
        Limits shown, resized, belowConstraints;
        TThread::Queue([&] {
            shown = now();
            // For a fixed form the limits have to move along with the size, or the old ones would
            // hold it at 200 by 120.
            dialog->SetBounds(90, 90, 260, 150);
            resized = now();
            // The width of 100 is below the least width of 150 and is raised to it, while the
            // height is taken as given: 150 by 80.
            dialog->SetClientSize(100, 80);
            belowConstraints = now();
            dialog->Close();
        });
        EXPECT_EQ(dialog->ShowModal(), mrCancel);
        EXPECT_EQ(shown.size, QSize(200, 120));
        EXPECT_EQ(resized.size, QSize(260, 150));
        EXPECT_EQ(belowConstraints.size, QSize(150, 80));
        for (const Limits& l : { shown, resized, belowConstraints }) {
            // A fixed form has both limits equal to its current size at each of the three moments;
            // the others keep the Constraints and no upper limit.
            EXPECT_EQ(l.least, c.fixed ? l.size : QSize(150, 0));
            EXPECT_EQ(l.greatest, c.fixed ? l.size : any);
        }
        EXPECT_EQ(window->minimumSize(), QSize(150, 0));
        EXPECT_EQ(window->maximumSize(), any);
    }
}

} // namespace
