// The demo's ribbon form under a real window manager: a drag on the caption band moves the
// window by the drag, a drag on its right edge widens it by the drag, and a double click on the
// caption band maximizes it and another restores it. The pointer goes through xdotool; the
// geometry is read back from the X server.
#include "TestEnv.h"
#include "XvfbSession.h"

#include "ui/ribbon/demo/RibbonDemoForm.h"
#include "ui/ribbon/pager/RibbonPager.h"
#include "ui/ribbon/quickaccess/QuickAccessToolBar.h"

#include "platform/forms/WindowResize.h"

#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

using namespace std::chrono_literals;

namespace {

bool Exposed(plat::TControl& Form)
{
    return Form.Widget()->windowHandle() && Form.Widget()->windowHandle()->isExposed();
}

unsigned long XId(plat::TControl& Form)
{
    return static_cast<unsigned long>(Form.Widget()->winId());
}

std::string At(int X, int Y)
{
    return std::to_string(X) + " " + std::to_string(Y);
}

// Moves the real pointer until Arrived holds: the window manager may take the first motions
// before it follows them.
bool PointerTo(int X, int Y, const std::function<bool()>& Arrived)
{
    return testenv::waitUntil(
        [&] {
            testenv::XdoTool("mousemove " + At(X + 1, Y + 1));
            testenv::XdoTool("mousemove " + At(X, Y));
            return Arrived();
        },
        20s);
}

struct Shown {
    Shown()
    {
        form.SetBounds(100, 100, 700, 400);
        form.Show();
    }
    // A point of the caption band, in form pixels, away from its text and buttons: right of the
    // quick access toolbar.
    QPoint Caption() const
    {
        const plat::TRect c = form.Pager()->GetCaptionRect();
        const TDizQuickAccessToolBar* q = form.QuickAccess();
        return { form.Pager()->Left() + q->Left() + q->Width() + 30,
            form.Pager()->Top() + (c.Top + c.Bottom) / 2 };
    }
    TRibbonDemoForm form { nullptr };
};

// Double-clicks the caption band of the window where it now is; answers its place before.
testenv::XGeometry DoubleClickTheCaption(Shown& s)
{
    const testenv::XGeometry at = testenv::XWindowGeometry(XId(s.form));
    const QPoint c = s.Caption();
    testenv::XdoTool("mousemove " + At(at.x + c.x(), at.y + c.y()) + " click --repeat 2 --delay 80 1");
    return at;
}

} // namespace

TEST(RibbonFormOnXvfb, DragsOnTheCaptionAndTheRightEdgeGoThroughTheWindowManager)
{
    if (!testenv::RunUnderXvfb())
        return;
    struct Row {
        const char* name;
        bool caption;
        QPoint travel;
        testenv::XGeometry change;
    };
    const std::vector<Row> rows {
        { "caption band", true, { 70, 50 }, { 70, 50, 0, 0 } },
        { "right edge", false, { 60, 20 }, { 0, 0, 60, 0 } },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Shown s;
        ASSERT_TRUE(testenv::waitUntil([&] { return Exposed(s.form); }, 20s));
        const testenv::XGeometry before = testenv::XWindowGeometry(XId(s.form));
        const QPoint press = r.caption ? s.Caption() : QPoint(before.width - 1, 200);
        const int x = before.x + press.x(), y = before.y + press.y();
        const testenv::XGeometry expected { before.x + r.change.x, before.y + r.change.y,
            before.width + r.change.width, before.height + r.change.height };
        // The window manager starts from where the pointer is when the program asks: the pointer
        // waits for that. An edge asks at the press, the caption band once the pointer is dragged.
        int started = 0;
        plat::TWindowDragHandler watch;
        watch = [&](plat::TControl* control, bool move, plat::TWindowEdges edges) {
            plat::SetWindowDragHandler(nullptr);
            const bool result
                = move ? plat::StartWindowMove(control) : plat::StartWindowResize(control, edges);
            plat::SetWindowDragHandler(watch);
            ++started;
            return result;
        };
        plat::SetWindowDragHandler(watch);
        testenv::XdoTool("mousemove " + At(x, y) + " mousedown 1");
        if (!r.caption) {
            ASSERT_TRUE(testenv::waitUntil([&] { return started == 1; }, 20s));
        }
        // Half-way first: the window follows the pointer on through the second half.
        const testenv::XGeometry halfway { before.x + r.change.x / 2, before.y + r.change.y / 2,
            before.width + r.change.width / 2, before.height + r.change.height / 2 };
        EXPECT_TRUE(PointerTo(x + r.travel.x() / 2, y + r.travel.y() / 2, [&] {
            return testenv::XWindowGeometry(XId(s.form)) == halfway;
        })) << testenv::ToString(testenv::XWindowGeometry(XId(s.form)));
        EXPECT_TRUE(PointerTo(x + r.travel.x(), y + r.travel.y(), [&] {
            return testenv::XWindowGeometry(XId(s.form)) == expected;
        })) << testenv::ToString(testenv::XWindowGeometry(XId(s.form)));
        plat::SetWindowDragHandler(nullptr);
        EXPECT_EQ(started, 1);
        testenv::XdoTool("mouseup 1");
        EXPECT_TRUE(testenv::waitUntil(
            [&] { return s.form.Left() == expected.x && s.form.Width() == expected.width; }, 20s));
    }
}

TEST(RibbonFormOnXvfb, ADoubleClickOnTheCaptionBandMaximizes)
{
    if (!testenv::RunUnderXvfb())
        return;
    Shown s;
    ASSERT_TRUE(testenv::waitUntil([&] { return Exposed(s.form); }, 20s));
    const testenv::XGeometry before = DoubleClickTheCaption(s);
    EXPECT_TRUE(
        testenv::waitUntil([&] { return s.form.WindowState() == plat::TWindowState::wsMaximized; }, 20s));
    EXPECT_TRUE(
        testenv::waitUntil([&] { return testenv::XWindowGeometry(XId(s.form)).width > before.width; }, 20s))
        << testenv::ToString(testenv::XWindowGeometry(XId(s.form)));
}

// A press on the caption band starts no move of its own: the window manager would keep the
// pointer, and the second double click would never reach the form.
TEST(RibbonFormOnXvfb, AnotherDoubleClickRestores)
{
    if (!testenv::RunUnderXvfb())
        return;
    Shown s;
    ASSERT_TRUE(testenv::waitUntil([&] { return Exposed(s.form); }, 20s));
    const testenv::XGeometry before = DoubleClickTheCaption(s);
    ASSERT_TRUE(
        testenv::waitUntil([&] { return s.form.WindowState() == plat::TWindowState::wsMaximized; }, 20s));
    DoubleClickTheCaption(s);
    EXPECT_TRUE(
        testenv::waitUntil([&] { return s.form.WindowState() == plat::TWindowState::wsNormal; }, 20s));
    EXPECT_TRUE(testenv::waitUntil([&] { return testenv::XWindowGeometry(XId(s.form)) == before; }, 20s))
        << testenv::ToString(testenv::XWindowGeometry(XId(s.form)));
}
