#include "platform/classes/Thread.h"
#include "platform/forms/Capture.h"
#include "platform/forms/ControlMessages.h"
#include "platform/forms/CustomControl.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormHook.h"
#include "platform/forms/PopupForm.h"
#include "platform/forms/StdCtrls.h"
#include "platform/forms/WindowResize.h"

#include "../FramelessForm.h"
#include "TestEnv.h"
#include "XvfbSession.h"

#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

using namespace plat;
using namespace std::chrono_literals;

namespace {

bool Exposed(TControl& form)
{
    return form.Widget()->windowHandle() && form.Widget()->windowHandle()->isExposed();
}

unsigned long XId(TControl& form)
{
    return static_cast<unsigned long>(form.Widget()->winId());
}

std::string At(QPoint global)
{
    return std::to_string(global.x()) + " " + std::to_string(global.y());
}

// Moves the real pointer to a screen point until Arrived holds: the window manager or a grab may
// take the first motion before it is ready for it.
bool PointerTo(QPoint global, const std::function<bool()>& Arrived)
{
    return testenv::waitUntil(
        [&] {
            testenv::XdoTool("mousemove " + At(global + QPoint(1, 1)));
            testenv::XdoTool("mousemove " + At(global));
            return Arrived();
        },
        20s);
}

} // namespace

TEST(FormsOnXvfb, APopupHidesAfterARealClickOnItsOwner)
{
    if (!testenv::RunUnderXvfb())
        return;
    TForm owner(nullptr);
    owner.SetBounds(100, 100, 400, 300);
    auto* button = new TButton(&owner);
    button->SetParent(&owner);
    button->SetBounds(10, 10, 80, 24);
    auto* popup = new TPopupForm(&owner);
    popup->SetParent(button);
    popup->SetBounds(150, 200, 150, 100);
    owner.Show();
    ASSERT_TRUE(testenv::waitUntil([&] { return Exposed(owner); }, 20s));
    popup->Show();
    popup->Widget()->activateWindow();
    ASSERT_TRUE(testenv::waitUntil([&] { return popup->Active(); }, 20s));
    int hides = 0;
    popup->OnDeactivateHide = [&](TObject*) { ++hides; };
    const QPoint onOwner = owner.Widget()->mapToGlobal(QPoint(350, 250));
    testenv::XdoTool("mousemove " + At(onOwner) + " click 1");
    EXPECT_TRUE(testenv::waitUntil([&] { return !popup->Visible(); }, 20s));
    EXPECT_EQ(hides, 1);
    EXPECT_TRUE(owner.Active());
}

TEST(FormsOnXvfb, TheWindowManagerMovesByTheCaptionAndResizesByTheRightEdge)
{
    if (!testenv::RunUnderXvfb())
        return;
    struct Row {
        const char* name;
        QPoint press;
        QPoint travel;
        testenv::XGeometry change; // added to the geometry before the drag
    };
    const std::vector<Row> rows {
        { "caption", { 60, 15 }, { 70, 50 }, { 70, 50, 0, 0 } },
        { "right edge", { 398, 150 }, { 60, 20 }, { 0, 0, 60, 0 } },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        testforms::FramelessForm form;
        form.Show();
        ASSERT_TRUE(testenv::waitUntil([&] { return Exposed(form); }, 20s));
        const testenv::XGeometry before = testenv::XWindowGeometry(XId(form));
        ASSERT_EQ(before, (testenv::XGeometry { 100, 100, 400, 300 })) << testenv::ToString(before);
        const QPoint start(before.x + r.press.x(), before.y + r.press.y());
        const testenv::XGeometry expected { before.x + r.change.x, before.y + r.change.y,
            before.width + r.change.width, before.height + r.change.height };
        // The window manager starts from where the pointer is when the program asks: the pointer
        // waits for that.
        int started = 0;
        TWindowDragHandler watch;
        watch = [&](TControl* control, bool move, TWindowEdges edges) {
            SetWindowDragHandler(nullptr);
            const bool result = move ? StartWindowMove(control) : StartWindowResize(control, edges);
            SetWindowDragHandler(watch);
            ++started;
            return result;
        };
        SetWindowDragHandler(watch);
        testenv::XdoTool("mousemove " + At(start) + " mousedown 1");
        ASSERT_TRUE(testenv::waitUntil([&] { return started == 1; }, 20s));
        SetWindowDragHandler(nullptr);
        EXPECT_TRUE(PointerTo(start + r.travel, [&] {
            return testenv::XWindowGeometry(XId(form)) == expected;
        })) << testenv::ToString(testenv::XWindowGeometry(XId(form)));
        testenv::XdoTool("mouseup 1");
        // The form hears of it as of any move or resize.
        EXPECT_TRUE(testenv::waitUntil(
            [&] {
                return form.Left() == expected.x && form.Top() == expected.y && form.Width() == expected.width
                    && form.Height() == expected.height;
            },
            20s));
    }
}

namespace {

// Remembers where the last pointer move reached it.
class Pad : public TCustomControl {
public:
    explicit Pad(TComponent* owner)
        : TCustomControl(owner)
    {
        OnMouseMove = [this](TObject*, TShiftState, int x, int y) { last = { x, y }; };
    }
    QPoint last { -1000, -1000 };
};

} // namespace

TEST(FormsOnXvfb, ACaptureSurvivesReparentingIntoAnotherWindow)
{
    if (!testenv::RunUnderXvfb())
        return;
    TForm first(nullptr), second(nullptr);
    first.SetBounds(100, 100, 300, 200);
    second.SetBounds(500, 100, 300, 200);
    Pad pad(nullptr);
    pad.SetParent(&first);
    pad.SetBounds(10, 10, 50, 50);
    first.Show();
    second.Show();
    ASSERT_TRUE(testenv::waitUntil([&] { return Exposed(first) && Exposed(second); }, 20s));
    first.Widget()->activateWindow();
    ASSERT_TRUE(testenv::waitUntil([&] { return first.Active(); }, 20s));
    SetCaptureControl(&pad);
    pad.SetParent(&second);
    pad.SetBounds(20, 30, 50, 50);
    ASSERT_EQ(GetCaptureControl(), &pad);
    // Over the window it left, over its new one away from it, and off both.
    for (const QPoint target : { QPoint(150, 200), QPoint(700, 250), QPoint(900, 600) }) {
        SCOPED_TRACE(At(target));
        const QPoint expected = target - pad.Widget()->mapToGlobal(QPoint(0, 0));
        EXPECT_TRUE(PointerTo(target, [&] { return pad.last == expected; }))
            << pad.last.x() << "," << pad.last.y() << " instead of " << expected.x() << "," << expected.y();
    }
    ReleaseCapture();
}

namespace {

// A form and a tool window of it that the form's show shows (as a floating toolbar is shown).
struct FormWithTool {
    FormWithTool()
        : form(nullptr)
        , tool(new TForm(&form))
        , hook(&form)
    {
        form.SetBounds(100, 100, 400, 300);
        tool->SetBorderStyle(TFormBorderStyle::bsNone);
        tool->SetBounds(450, 150, 120, 40);
        tool->SetPopupParent(&form);
        hook.BeforeShow = [this](TObject*) { tool->Show(); };
    }
    // Once the window manager manages both.
    bool Shown()
    {
        form.Show();
        return testenv::waitUntil(
            [&] {
                return Exposed(form) && Exposed(*tool) && testenv::XStackedAt(XId(form)) >= 0
                    && testenv::XStackedAt(XId(*tool)) >= 0;
            },
            20s);
    }
    bool ToolAboveForm() const
    {
        return testenv::XStackedAt(XId(*tool)) > testenv::XStackedAt(XId(const_cast<TForm&>(form)));
    }
    TForm form;
    TForm* tool;
    TFormHook hook;
};

bool Hidden(unsigned long Window)
{
    return testenv::XProperty(Window, "_NET_WM_STATE").find("_NET_WM_STATE_HIDDEN") != std::string::npos;
}

} // namespace

// A tool window shown from its form's show stands above the form from the start. Minimized with
// the form, hidden meanwhile and shown once the form is back, it leaves the form where it is.
TEST(FormsOnXvfb, AToolWindowShownWithItsFormStaysAboveItAndComesBackWithIt)
{
    if (!testenv::RunUnderXvfb())
        return;
    FormWithTool f;
    ASSERT_TRUE(f.Shown());
    EXPECT_TRUE(f.ToolAboveForm()) << testenv::XStackedAt(XId(*f.tool)) << " "
                                   << testenv::XStackedAt(XId(f.form));
    const unsigned long form = XId(f.form), tool = XId(*f.tool);
    testenv::XdoTool("windowminimize " + std::to_string(form));
    ASSERT_TRUE(testenv::waitUntil([&] { return f.form.WindowState() == TWindowState::wsMinimized; }, 20s));
    f.tool->Hide();
    testenv::XdoTool("windowactivate " + std::to_string(form));
    ASSERT_TRUE(testenv::waitUntil(
        [&] { return f.form.WindowState() == TWindowState::wsNormal && f.form.Active() && !Hidden(form); },
        20s));
    f.tool->Show();
    // Once the window manager has taken the tool window on, it has done all it does on its map.
    ASSERT_TRUE(testenv::waitUntil([&] { return testenv::XStackedAt(tool) >= 0; }, 20s));
    EXPECT_FALSE(Hidden(form)) << testenv::XProperty(form, "_NET_WM_STATE");
    EXPECT_FALSE(Hidden(tool)) << testenv::XProperty(tool, "_NET_WM_STATE");
    EXPECT_TRUE(f.ToolAboveForm());
}

// A modal dialog of the form stays above the form's tool window, also one shown after it; fixed in
// size, the window manager offers it no resize and no maximize.
TEST(FormsOnXvfb, AModalDialogStaysAboveAToolWindowOfItsOwnerShownAfterIt)
{
    if (!testenv::RunUnderXvfb())
        return;
    FormWithTool f;
    ASSERT_TRUE(f.Shown());
    auto* dialog = new TForm(&f.form);
    dialog->SetBorderStyle(TFormBorderStyle::bsDialog);
    dialog->SetBounds(200, 150, 200, 120);
    const unsigned long tool = XId(*f.tool);
    bool aboveAtFirst = false, aboveAfter = false;
    std::string actions;
    TThread::Queue([&] {
        const unsigned long id = XId(*dialog);
        aboveAtFirst = testenv::waitUntil(
            [&] { return Exposed(*dialog) && testenv::XStackedAt(id) > testenv::XStackedAt(tool); }, 20s);
        actions = testenv::XProperty(id, "_NET_WM_ALLOWED_ACTIONS");
        f.tool->Hide();
        testenv::waitUntil([&] { return testenv::XStackedAt(tool) < 0; }, 20s);
        f.tool->Show();
        aboveAfter = testenv::waitUntil(
            [&] {
                const int toolAt = testenv::XStackedAt(tool);
                return toolAt >= 0 && testenv::XStackedAt(id) > toolAt;
            },
            20s);
        dialog->Close();
    });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    EXPECT_TRUE(aboveAtFirst);
    EXPECT_TRUE(aboveAfter) << "the dialog is still above the tool window shown after it";
    EXPECT_NE(actions.find("_NET_WM_ACTION_MOVE"), std::string::npos) << actions;
    EXPECT_EQ(actions.find("_NET_WM_ACTION_RESIZE"), std::string::npos) << actions;
    EXPECT_EQ(actions.find("_NET_WM_ACTION_MAXIMIZE"), std::string::npos) << actions;
}
