#include "platform/forms/Capture.h"
#include "platform/forms/ControlMessages.h"
#include "platform/forms/CustomControl.h"
#include "platform/forms/Form.h"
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
