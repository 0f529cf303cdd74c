// Alt pressed alone asks a form for its menu (WM_SYSCOMMAND with SC_KEYMENU), which the form offers
// to its controls with menu events; a hook that lists an MDI frame's children itself; a menu item
// whose click frees it with its form.

#include "platform/forms/CustomControl.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormHook.h"
#include "platform/forms/KeyWatch.h"
#include "platform/forms/Menus.h"

#include "TestEnv.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace plat;

namespace {

using Log = std::vector<std::string>;

// A control that writes down the menu keys offered to it and answers as told.
class MenuPad : public TCustomControl {
public:
    // The pad joins the offering only when menuEvents adds csMenuEvents to its style. The answer
    // is what it returns for a menu key: 0 lets the offer go on to the next control, 1 ends it.
    MenuPad(TComponent* owner, Log& log, std::string name, bool menuEvents, LRESULT answer)
        : TCustomControl(owner)
        , FLog(log)
        , FName(std::move(name))
        , FAnswer(answer)
    {
        if (menuEvents)
            SetControlStyle(ControlStyle() | csMenuEvents);
    }
    void WndProc(TMessage& Message) override
    {
        // WM_SYSCOMMAND keeps the low four bits of WParam for the system, so they are masked off
        // before the comparison.
        if (Message.Msg == WM_SYSCOMMAND && (Message.WParam & 0xFFF0) == SC_KEYMENU) {
            FLog.push_back(FName + " key " + std::to_string(Message.LParam));
            Message.Result = FAnswer;
            // Leaves without the inherited handler, which could otherwise put its own value in
            // place of the answer.
            return;
        }
        TCustomControl::WndProc(Message);
    }

private:
    // Held by reference so that all pads of a window write to one log, whose order is then the
    // order of the offers.
    Log& FLog;
    std::string FName;
    LRESULT FAnswer;
};

struct Window {
    Window()
    {
        form.SetBounds(0, 0, 300, 200);
        form.Show();
    }
    // A widget has a window handle only once its native window exists, which is why the
    // constructor shows the form first.
    QWindow* handle() { return form.Widget()->windowHandle(); }
    TForm form { nullptr };
    Log log;
};

// The holder lacks csMenuEvents and logs nothing, yet its child is still reached. Inner answers 0,
// second answers 1, and third must stay out of the log. The 0 in "key 0" is the LParam that comes
// with Alt alone.
TEST(MenuKey, AltAloneIsOfferedToMenuEventControlsDepthFirstUntilOneAnswers)
{
    struct Row {
        const char* name;
        std::function<void(QWindow*)> keys;
        Log log;
    };
    const Row rows[] = {
        { "Alt alone", [](QWindow* w) { QTest::keyClick(w, Qt::Key_Alt); },
            { "inner key 0", "second key 0" } },
        { "Alt with another key between",
            [](QWindow* w) {
                QTest::keyPress(w, Qt::Key_Alt);
                QTest::keyClick(w, Qt::Key_X, Qt::AltModifier);
                QTest::keyRelease(w, Qt::Key_Alt);
            },
            {} },
        { "Alt with a mouse click between",
            [](QWindow* w) {
                QTest::keyPress(w, Qt::Key_Alt);
                QTest::mouseClick(w, Qt::LeftButton, Qt::AltModifier, QPoint(150, 100));
                QTest::keyRelease(w, Qt::Key_Alt);
            },
            {} },
        { "Alt taken by a key watch",
            [](QWindow* w) {
                // The watch lives only as long as this lambda, so it covers the click and no later
                // row.
                TKeyWatch watch([](const TKeyWatchInfo& k, bool& handled) { handled = k.Key == VK_MENU; });
                QTest::keyClick(w, Qt::Key_Alt);
            },
            {} },
        // The window manager took the other key (Alt+F4, Alt+Tab): only Alt's press and release
        // arrive, with a window closed or the activation gone between them.
        { "Alt with a window closed between",
            [](QWindow* w) {
                // Shown before Alt goes down, so that only its closing falls between press and
                // release.
                TForm other(nullptr);
                other.Show();
                QTest::keyPress(w, Qt::Key_Alt);
                other.Widget()->close();
                QTest::keyRelease(w, Qt::Key_Alt);
            },
            {} },
        { "Alt with the activation gone between",
            [](QWindow* w) {
                TForm other(nullptr);
                other.Show();
                // Showing the other form can take the activation away. The window must have it
                // back before Alt is pressed, and as activation arrives through the event loop, it
                // is waited for.
                w->requestActivate();
                ASSERT_TRUE(testenv::waitUntil([w] { return w->isActive(); }));
                QTest::keyPress(w, Qt::Key_Alt);
                other.Widget()->activateWindow();
                // A failed ASSERT leaves only this lambda; the test then still compares the log.
                ASSERT_TRUE(testenv::waitUntil([w] { return !w->isActive(); }));
                QTest::keyRelease(w, Qt::Key_Alt);
            },
            {} },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Window w;
        // The form owns every pad, but the parent set next decides the place in the tree that the
        // offer walks.
        auto* holder = new MenuPad(&w.form, w.log, "holder", false, 0);
        holder->SetParent(&w.form);
        auto* inner = new MenuPad(&w.form, w.log, "inner", true, 0);
        inner->SetParent(holder);
        auto* second = new MenuPad(&w.form, w.log, "second", true, 1);
        second->SetParent(&w.form);
        auto* third = new MenuPad(&w.form, w.log, "third", true, 1);
        third->SetParent(&w.form);
        r.keys(w.handle());
        EXPECT_EQ(w.log, r.log);
    }
}

TEST(MenuKey, AHookThatListsTheChildrenItselfKeepsTheFormsOwnListOut)
{
    TForm frame(nullptr);
    frame.SetFormStyle(TFormStyle::fsMDIForm);
    auto* menu = new TMainMenu(&frame);
    auto* window = new TMenuItem(&frame);
    window->Caption = "&Window";
    menu->Items()->Add(window);
    frame.SetMenu(menu);
    frame.SetWindowMenu(window);
    int notices = 0;
    TFormHook hook;
    // With this handler set the form leaves the listing to it. It only counts and adds no items,
    // so the Window menu must stay empty.
    hook.AfterWindowListChange = [&](TObject*) { ++notices; };
    hook.Hook(&frame);
    frame.Show();
    auto* child = new TForm(&frame);
    child->SetCaption("Doc");
    child->SetFormStyle(TFormStyle::fsMDIChild);
    child->Show();
    ASSERT_TRUE(testenv::waitUntil([&] { return frame.ActiveMDIChild() == child; }));
    EXPECT_GT(notices, 0);
    EXPECT_EQ(window->Count(), 0);
    // Taken off before the next child is made, so that the same steps now end with the form
    // filling the menu.
    hook.Unhook();
    Free(child);
    auto* next = new TForm(&frame);
    next->SetFormStyle(TFormStyle::fsMDIChild);
    next->Show();
    ASSERT_TRUE(testenv::waitUntil([&] { return frame.ActiveMDIChild() == next; }));
    EXPECT_GT(window->Count(), 0); // without the hook the form lists them
}

// The form owns the item, so the click destroys the item, its menu and the running closure while
// Click is still on the stack. The token is taken beforehand because the item pointer can't be
// used afterwards to ask whether it lives.
TEST(MenuKey, AnItemWhoseClickFreesItsFormReturnsCleanly)
{
    auto* form = new TForm(nullptr);
    auto* menu = new TPopupMenu(form);
    auto* item = new TMenuItem(form);
    menu->Items()->Add(item);
    const TAliveToken alive = item->AliveToken();
    item->OnClick = [form](TObject*) { Free(form); };
    item->Click();
    EXPECT_FALSE(alive);
}

TEST(MenuKey, ARightToLeftMenuOpensRightToLeft)
{
    TComponent owner(nullptr);
    auto* menu = new TPopupMenu(&owner);
    auto* item = new TMenuItem(&owner);
    item->Caption = "One";
    menu->Items()->Add(item);
    menu->BiDiMode = TBiDiMode::bdRightToLeft;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    // Popup returns only when the menu has closed, so the check is scheduled first and runs inside
    // the menu's loop. CloseMenu ends that loop; without it the test would hang.
    QTimer::singleShot(1, [&] {
        testenv::waitUntil([] { return QApplication::activePopupWidget() != nullptr; });
        direction = QApplication::activePopupWidget()->layoutDirection();
        menu->CloseMenu();
    });
    menu->Popup(100, 100);
    EXPECT_EQ(direction, Qt::RightToLeft);
}

} // namespace
