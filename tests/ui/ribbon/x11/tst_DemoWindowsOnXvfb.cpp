// The demo's other windows as the window manager (openbox) sees them: a floating toolbar is a tool
// window of the form (transient for it and above it from the start, a utility window the window
// switcher passes by; Alt+F4 over it closes the form, its close box hides it); the toolbar
// customizer, modal, belongs to the form, stands above the floating toolbars, cannot be maximized
// and comes back when minimized all the same.
#include "DemoOnX.h"

#include "ui/menus_styles/Customizer.h"
#include "ui/menus_styles/CustomizerForm.h"

#include "platform/classes/AtomicFile.h"
#include "platform/classes/Thread.h"

using namespace demox;
using testenv::XHex;
using testenv::XProperty;
using testenv::XStackedAt;

namespace {

bool Above(unsigned long Window, unsigned long Other)
{
    const int at = XStackedAt(Window), other = XStackedAt(Other);
    return at >= 0 && other >= 0 && at > other;
}

} // namespace

// Tools floats from the start, its window made before the form's is on the screen.
TEST(DemoWindowsOnXvfb, AFloatingToolbarIsAToolWindowOfItsForm)
{
    if (!testenv::RunUnderXvfb("1600x900x24"))
        return;
    OnX x;
    ASSERT_TRUE(x.Ready());
    plat::TControl* floating = x.FloatingWindowOf("Tools");
    ASSERT_NE(floating, nullptr);
    const unsigned long form = x.XId(&x.form), tool = x.XId(floating);
    EXPECT_NE(XProperty(tool, "WM_TRANSIENT_FOR").find(XHex(form)), std::string::npos)
        << XProperty(tool, "WM_TRANSIENT_FOR") << " form " << XHex(form);
    EXPECT_NE(XProperty(tool, "_NET_WM_WINDOW_TYPE").find("_NET_WM_WINDOW_TYPE_UTILITY"), std::string::npos)
        << XProperty(tool, "_NET_WM_WINDOW_TYPE");
    EXPECT_TRUE(testenv::waitUntil([&] { return Above(tool, form); }, 20s))
        << "stacked at " << XStackedAt(tool) << ", the form at " << XStackedAt(form);
    // Alt+Tab finds no other window of the program to go to: the form keeps the activation.
    x.Script({ Key("alt+Tab"), Until([] { return true; }, "switched") });
    plat::ProcessMessages();
    EXPECT_TRUE(testenv::waitUntil([&] { return x.form.Active(); }, 20s));
    EXPECT_FALSE(floating->Widget()->isActiveWindow());
}

// The close box of the floating window hides the toolbar and leaves the form; a press on the
// toolbar's caption takes the activation from the form no more, so Alt+F4 then closes the form and
// the toolbar is saved shown.
TEST(DemoWindowsOnXvfb, AFloatingToolbarsCloseBoxHidesItAndAltF4OverItClosesTheForm)
{
    if (!testenv::RunUnderXvfb("1600x900x24"))
        return;
    testenv::TempDir dir;
    OnX x(dir.path());
    ASSERT_TRUE(x.Ready());
    TZuzAdirAdo* bar = x.form.ToolBar("Tools");
    ASSERT_EQ(x.PlaceOf("Tools"), "floating");
    ASSERT_TRUE(testenv::waitUntil([&] { return bar->Showing(); }, 20s));
    const plat::TRect box = bar->GetCloseButtonRect();
    ASSERT_GT(box.Right, box.Left);
    x.Click(x.OnScreen(bar, QPoint((box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2)));
    ASSERT_TRUE(testenv::waitUntil([&] { return !bar->Visible(); }, 20s));
    EXPECT_TRUE(x.form.Visible());
    EXPECT_EQ(x.PlaceOf("Tools"), "floating");
    // Shown again: above the form as before.
    bar->Show();
    plat::TControl* floating = x.FloatingWindowOf("Tools");
    ASSERT_NE(floating, nullptr);
    const unsigned long form = x.XId(&x.form), tool = x.XId(floating);
    ASSERT_TRUE(testenv::waitUntil([&] { return bar->Showing() && Above(tool, form); }, 20s))
        << "stacked at " << XStackedAt(tool) << ", the form at " << XStackedAt(form);
    const QPoint caption = x.DragStartOf("Tools");
    ASSERT_TRUE(x.Script({ MoveTo(caption), Arrived(caption), { {}, "click 1", "click" },
        Until([&] { return x.form.Active(); }, "the form active") }));
    EXPECT_FALSE(floating->Widget()->isActiveWindow());
    ASSERT_TRUE(x.XKey("alt+F4", [&] { return !x.form.Visible(); }));
    EXPECT_TRUE(bar->Visible()) << "the toolbar is kept shown";
}

// The customizer, modal: it is transient for the form and above the floating toolbar, fixed in
// size for the window manager (so no maximize); minimized all the same, the form's activation
// brings it back, still above the floating toolbar shown again with the form.
TEST(DemoWindowsOnXvfb, TheModalCustomizerCannotBeMinimizedAwayAndStaysAboveTheFloatingToolbar)
{
    if (!testenv::RunUnderXvfb("1600x900x24"))
        return;
    OnX x;
    ASSERT_TRUE(x.Ready());
    plat::TControl* floating = x.FloatingWindowOf("Tools");
    ASSERT_NE(floating, nullptr);
    const unsigned long form = x.XId(&x.form), tool = x.XId(floating);
    std::string transient, actions, stateAfter;
    bool aboveAtFirst = false, aboveAfter = false, cameBack = false, shownAgain = false;
    plat::TThread::Queue([&] {
        QWidget* dialog = nullptr;
        const bool shown = testenv::waitUntil(
            [&] {
                dialog = QApplication::activeModalWidget();
                return dialog && dialog->isVisible() && dialog->isActiveWindow();
            },
            30s);
        if (shown) {
            const unsigned long id = static_cast<unsigned long>(dialog->winId());
            transient = XProperty(id, "WM_TRANSIENT_FOR");
            actions = XProperty(id, "_NET_WM_ALLOWED_ACTIONS");
            aboveAtFirst = testenv::waitUntil([&] { return Above(id, tool); }, 20s);
            // A window manager's minimize all the same (the client's request), then the form clicked.
            testenv::XdoTool("windowminimize " + std::to_string(id));
            testenv::waitUntil([&] { return dialog->isMinimized() || !dialog->isVisible(); }, 20s);
            testenv::XdoTool("windowactivate " + std::to_string(form));
            cameBack = testenv::waitUntil(
                [&] { return dialog->isVisible() && !dialog->isMinimized() && dialog->isActiveWindow(); },
                30s);
            shownAgain = testenv::waitUntil([&] { return floating->Visible() && floating->Showing(); }, 20s);
            aboveAfter = testenv::waitUntil([&] { return Above(id, tool); }, 20s);
            testenv::waitUntil(
                [&] {
                    stateAfter = XProperty(id, "_NET_WM_STATE");
                    return stateAfter.find("_NET_WM_STATE_HIDDEN") == std::string::npos;
                },
                20s);
        }
        if (dialog)
            dialog->close();
    });
    x.form.Customizer()->ShowCustomizerDialog();
    EXPECT_NE(transient.find(XHex(form)), std::string::npos) << transient << " form " << XHex(form);
    EXPECT_TRUE(aboveAtFirst) << "the customizer stands above the floating toolbar";
    EXPECT_NE(actions.find("_NET_WM_ACTION_CLOSE"), std::string::npos) << actions;
    EXPECT_EQ(actions.find("_NET_WM_ACTION_MAXIMIZE"), std::string::npos) << actions;
    EXPECT_EQ(actions.find("_NET_WM_ACTION_RESIZE"), std::string::npos) << actions;
    EXPECT_TRUE(cameBack);
    EXPECT_TRUE(shownAgain);
    EXPECT_TRUE(aboveAfter) << "the customizer is still above the floating toolbar";
    EXPECT_EQ(stateAfter.find("_NET_WM_STATE_HIDDEN"), std::string::npos) << stateAfter;
}

namespace {

// A dialog as the X server shows it, with the window manager's frame, beside where Qt has it.
struct DialogSeen {
    std::string name;
    QRect onX, byQt; // the frame, in the screen's pixels
};

// The modal dialog other than Except once the window manager has framed it and it holds still.
QWidget* FramedDialog(QWidget* Except)
{
    QWidget* dialog = nullptr;
    QRect last;
    int same = 0;
    testenv::waitUntil(
        [&] {
            dialog = QApplication::activeModalWidget();
            if (!dialog || dialog == Except || !dialog->isVisible() || !dialog->isActiveWindow()
                || XProperty(static_cast<unsigned long>(dialog->winId()), "_NET_FRAME_EXTENTS").find('=')
                    == std::string::npos)
                return false;
            const QRect now = testenv::XFrameRect(static_cast<unsigned long>(dialog->winId()));
            same = now == last ? same + 1 : 0;
            last = now;
            return same >= 2;
        },
        30s);
    return dialog && dialog != Except ? dialog : nullptr;
}

DialogSeen Seen(const std::string& Name, QWidget* Dialog)
{
    const qreal scale = Dialog->devicePixelRatioF();
    const QRect frame = Dialog->frameGeometry();
    return { Name, testenv::XFrameRect(static_cast<unsigned long>(Dialog->winId())),
        QRect(QPoint(qRound(frame.x() * scale), qRound(frame.y() * scale)),
            QSize(qRound(frame.width() * scale), qRound(frame.height() * scale))) };
}

} // namespace

// At twice the scale on a screen 1000 px high, each dialog of the demo stands whole on the screen
// with its frame, measured where the X server has it (the window's own place and the window
// manager's frame extents), and where Qt has it within the frame's rounding: the customizer (which
// places itself at the screen's foot when the toolbar is low), its item dialog and its Confirm box,
// and the box the close shows when the layout changed on disk meanwhile.
TEST(DemoWindowsOnXvfb, EveryDialogFitsAThousandPixelScreenAtTwiceTheScale)
{
    if (!testenv::RunUnderXvfb("1600x1000x24", { { "QT_SCALE_FACTOR", "2" } }))
        return;
    testenv::TempDir dir;
    OnX x(dir.path());
    x.form.Show();
    ASSERT_TRUE(testenv::waitUntil([&] { return x.form.Active(); }, 20s));
    std::vector<DialogSeen> seen;
    plat::TThread::Queue([&] {
        QWidget* customizer = FramedDialog(nullptr);
        auto* form
            = customizer ? dynamic_cast<TCustomizerForm*>(plat::TControl::FromWidget(customizer)) : nullptr;
        if (!form)
            return;
        seen.push_back(Seen("customizer", customizer));
        const auto measureAndClose = [&seen, customizer](const std::string& Name) {
            plat::TThread::Queue([&seen, customizer, Name] {
                if (QWidget* dialog = FramedDialog(customizer)) {
                    seen.push_back(Seen(Name, dialog));
                    dialog->close();
                }
            });
        };
        form->LstBxToolBarItems->SetItemIndex(0);
        measureAndClose("item dialog");
        form->BtnEdit->OnClick(form->BtnEdit);
        measureAndClose("Confirm box");
        form->ClearButton->OnClick(form->ClearButton);
        customizer->close();
    });
    x.form.Customizer()->ShowCustomizerDialog();
    // Another session saved meanwhile: the close tells where this one's layout went.
    ASSERT_TRUE(plat::WriteFileAtomically(dir.path() + "/layout.ini", "[Other]\n").empty());
    plat::TThread::Queue([&] {
        if (QWidget* box = FramedDialog(x.form.Widget())) {
            seen.push_back(Seen("close-time box", box));
            box->close();
        }
    });
    x.form.Close();
    ASSERT_EQ(seen.size(), 4u);
    const QRect screen(0, 0, 1600, 1000);
    for (const DialogSeen& d : seen) {
        SCOPED_TRACE(d.name);
        const auto text = [](const QRect& R) {
            return std::to_string(R.left()) + "," + std::to_string(R.top()) + " " + std::to_string(R.width())
                + "x" + std::to_string(R.height());
        };
        EXPECT_TRUE(screen.contains(d.onX)) << text(d.onX) << ", bottom " << d.onX.bottom();
        for (const auto& [a, b] : { std::pair { d.onX.left(), d.byQt.left() }, { d.onX.top(), d.byQt.top() },
                 { d.onX.right(), d.byQt.right() }, { d.onX.bottom(), d.byQt.bottom() } })
            EXPECT_LE(std::abs(a - b), 2) << "on X " << text(d.onX) << ", by Qt " << text(d.byQt);
    }
}
