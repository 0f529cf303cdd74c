// The status bar's size grip in the corner the window's layout ends in: the bottom-right one left
// to right, the bottom-left one right to left (-reverse, a right-to-left language), drawn as the
// mirror image there, pressed there, and resizing the window from that corner. The bar is read
// from its form rendered into RGB32, the format of a window's backing store.

#include "StatusBarHost.h"

#include "platform/forms/WindowResize.h"
#include "ui/controls/StatusPanelDrawing.h"

#include "GallerySheet.h"
#include "QtMessageGuard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWindow>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace plat;
using namespace statusbartest;
using S = TDizOfficeStatusPanelStyle;

namespace {

constexpr int kWidth = 533, kHeight = 25;
constexpr TColor kTextColor = 0x612009; // the Luna panels' text

bool Near(QRgb p, TColor c, int tolerance)
{
    const QColor q = Rgb(c);
    return std::abs(qRed(p) - q.red()) <= tolerance && std::abs(qGreen(p) - q.green()) <= tolerance
        && std::abs(qBlue(p) - q.blue()) <= tolerance;
}

int CountNear(const QImage& image, const QRect& area, TColor c, int tolerance)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += Near(image.pixel(x, y), c, tolerance);
    return n;
}

QRect InkBox(const QImage& image, const QRect& area)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (Near(image.pixel(x, y), kTextColor, 60))
                box = box.united(QRect(x, y, 1, 1));
    return box;
}

// The whole form rendered into RGB32 (twice: a repeated fill may come from kept pixels); the bar's part.
QImage BarInForm(MainWindowBar& w)
{
    QImage whole;
    for (int i = 0; i < 2; ++i) {
        whole = QImage(w.host.form.Widget()->size(), QImage::Format_RGB32);
        whole.fill(Qt::black);
        w.host.form.Widget()->render(&whole);
    }
    return whole.copy(w.bar->Left(), w.bar->Top(), w.bar->Width(), w.bar->Height());
}

// The application laid out in one direction for the life of the object (what -reverse sets).
struct ScopedDirection {
    explicit ScopedDirection(Qt::LayoutDirection d) { QApplication::setLayoutDirection(d); }
    ~ScopedDirection() { QApplication::setLayoutDirection(Qt::LeftToRight); }
};

// One direction's bar with texts in every panel, the last one's set against the grip.
struct Direction {
    const char* name;
    Qt::LayoutDirection layout;
    TAlignment lastAlignment; // toward the grip
    QRect grip; // its corner: columns and rows the dots lie in
    QRect other; // the opposite corner
    TWindowEdges edges; // what a press on the grip drags
};

const Direction kDirections[] = {
    { "left to right", Qt::LeftToRight, TAlignment::taRightJustify, QRect(515, 8, 16, 16),
        QRect(1, 8, 16, 16), weRight | weBottom },
    { "right to left", Qt::RightToLeft, TAlignment::taLeftJustify, QRect(2, 8, 16, 16), QRect(516, 8, 16, 16),
        weLeft | weBottom },
};

std::unique_ptr<MainWindowBar> MakeBar(const Direction& d)
{
    auto w = std::make_unique<MainWindowBar>();
    w->bar->Panels()[0]->SetText("connected");
    w->bar->Panels()[1]->SetText("10.9.0.2");
    TDizOfficeStatusPanel& last = *w->bar->Panels()[2];
    last.SetStyle(S::psText);
    last.SetAlignment(d.lastAlignment);
    last.SetText("It's current ver. of Tessaly");
    EXPECT_EQ(w->bar->Widget()->layoutDirection(), d.layout);
    EXPECT_TRUE(w->bar->IsSizeGripVisible());
    return w;
}

// Mirrors an image left to right.
QImage Mirrored(const QImage& image)
{
    return image.mirrored(true, false);
}

} // namespace

TEST(StatusBarMirrored, GripDrawnInTheCornerTheLayoutEndsInCoveringNoText)
{
    QImage shots[2];
    QRect lastInk[2];
    for (int i = 0; i < 2; ++i) {
        const Direction& d = kDirections[i];
        SCOPED_TRACE(d.name);
        ScopedDirection direction(d.layout);
        const std::unique_ptr<MainWindowBar> w = MakeBar(d);
        const QImage bar = BarInForm(*w);
        ASSERT_EQ(bar.size(), QSize(kWidth, kHeight));
        shots[i] = bar;
        const TColor dark = w->bar->CurrentStyler()->BorderColor();
        const TColor light = BlendColor(w->bar->CurrentStyler()->PanelAppearanceDark().Color(), clWhite, 50);
        // Six dots of 2 x 2 in the grip's corner, none in the other; each with its highlight.
        EXPECT_EQ(CountNear(bar, d.grip, dark, 3), 24);
        EXPECT_EQ(CountNear(bar, d.other, dark, 3), 0);
        EXPECT_GE(CountNear(bar, d.grip, light, 3), 18);

        // The last panel's text stops short of the grip, whole.
        const QRect lastPanel = d.layout == Qt::LeftToRight ? QRect(227, 2, 304, 21) : QRect(2, 2, 304, 21);
        lastInk[i] = InkBox(bar, lastPanel);
        ASSERT_FALSE(lastInk[i].isNull());
        EXPECT_FALSE(lastInk[i].intersects(d.grip))
            << "text at " << lastInk[i].left() << ".." << lastInk[i].right();
        EXPECT_LE(std::abs((d.layout == Qt::LeftToRight ? d.grip.left() - lastInk[i].right()
                                                        : lastInk[i].left() - d.grip.right())),
            8)
            << "set against the grip";
        // The first panel's text is centred in its whole panel: nothing of the grip is over it.
        const QRect firstPanel = d.layout == Qt::LeftToRight ? QRect(1, 2, 84, 21) : QRect(448, 2, 84, 21);
        const QRect firstInk = InkBox(bar, firstPanel);
        ASSERT_FALSE(firstInk.isNull());
        EXPECT_NEAR(firstInk.center().x(), firstPanel.center().x(), 2);
        EXPECT_EQ(CountNear(bar, firstPanel, dark, 3), 0);
    }
    // Right to left the grip's corner is the mirror image of the left-to-right one, and the last
    // panel's text is as wide as left to right.
    const QRect ltrCorner(513, 0, 18, kHeight), rtlCorner(2, 0, 18, kHeight);
    EXPECT_TRUE(shots[1].copy(rtlCorner) == Mirrored(shots[0].copy(ltrCorner)));
    gallery::SaveSheet(
        { { "left to right", shots[0] }, { "right to left", shots[1] } }, "status_bar_grip_corners");
    // Right-aligned text lands at a fraction of a pixel elsewhere: its edges may differ by a pixel.
    EXPECT_NEAR(lastInk[1].width(), lastInk[0].width(), 2) << "the whole text shows";
    EXPECT_EQ(lastInk[1].height(), lastInk[0].height());
}

TEST(StatusBarMirrored, PressOnTheGripDragsItsCornerElsewhereItClicksAPanel)
{
    for (const Direction& d : kDirections) {
        SCOPED_TRACE(d.name);
        ScopedDirection direction(d.layout);
        const std::unique_ptr<MainWindowBar> w = MakeBar(d);
        std::vector<TWindowEdges> drags;
        const TWindowDragHandler old = SetWindowDragHandler([&](TControl* c, bool move, TWindowEdges edges) {
            EXPECT_EQ(c, w->bar);
            EXPECT_FALSE(move);
            drags.push_back(edges);
            return true;
        });
        std::vector<int> clicks;
        w->bar->OnPanelClick = [&](TObject*, int i) { clicks.push_back(i); };
        const bool ltr = d.layout == Qt::LeftToRight;
        // The grip's whole hit square, its inner edge and the point beyond it; the far corner.
        for (const auto& [x, y, drag, panel] :
            { std::tuple { ltr ? 532 : 0, 24, true, -1 }, std::tuple { ltr ? 517 : 15, 9, true, -1 },
                std::tuple { ltr ? 516 : 16, 20, false, 2 }, std::tuple { ltr ? 2 : 530, 22, false, 0 } }) {
            drags.clear();
            clicks.clear();
            w->bar->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(x, y));
            w->bar->Perform(WM_LBUTTONUP, 0, MakeLParam(x, y));
            EXPECT_EQ(drags, drag ? std::vector<TWindowEdges> { d.edges } : std::vector<TWindowEdges> {})
                << x << "," << y;
            EXPECT_EQ(clicks, drag ? std::vector<int> {} : std::vector<int> { panel }) << x << "," << y;
        }
        SetWindowDragHandler(old);
    }
}

// Where the window system moves no window (the offscreen platform), the window follows the pointer:
// dragged from the left corner, its left edge follows and its right edge stays.
TEST(StatusBarMirrored, DragFromTheGripResizesTheWindowFromItsCorner)
{
    const testenv::ScopedQtMessageAllowance outside(
        "occurs outside target window", "the pointer drags the window's edge ahead of it");
    for (const Direction& d : kDirections) {
        SCOPED_TRACE(d.name);
        ScopedDirection direction(d.layout);
        const std::unique_ptr<MainWindowBar> w = MakeBar(d);
        TForm& form = w->host.form;
        QWindow* handle = form.Widget()->windowHandle();
        ASSERT_NE(handle, nullptr);
        const TRect before
            = Rect(form.Left(), form.Top(), form.Left() + form.Width(), form.Top() + form.Height());
        const bool ltr = d.layout == Qt::LeftToRight;
        const QPoint press = w->bar->Widget()->mapTo(form.Widget(), QPoint(ltr ? 528 : 4, 20));
        const QPoint start = form.Widget()->mapToGlobal(press);
        const QPoint travel(ltr ? 30 : -30, 20);
        const auto moveTo = [&](QPoint global) { QTest::mouseMove(handle, handle->mapFromGlobal(global)); };
        QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, press);
        moveTo(start + travel / 2);
        moveTo(start + travel);
        QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, handle->mapFromGlobal(start + travel));
        const TRect after
            = Rect(form.Left(), form.Top(), form.Left() + form.Width(), form.Top() + form.Height());
        const TRect expected = ltr ? Rect(before.Left, before.Top, before.Right + 30, before.Bottom + 20)
                                   : Rect(before.Left - 30, before.Top, before.Right, before.Bottom + 20);
        EXPECT_EQ(after, expected);
    }
}

// The one-text bar keeps its text clear of the grip too: left to right it starts at the left end,
// right to left it ends at the right end, the grip in the other corner.
TEST(StatusBarMirrored, SimpleTextStaysClearOfTheGrip)
{
    QImage shots[2];
    QRect ink[2];
    for (int i = 0; i < 2; ++i) {
        const Direction& d = kDirections[i];
        SCOPED_TRACE(d.name);
        ScopedDirection direction(d.layout);
        const std::unique_ptr<MainWindowBar> w = MakeBar(d);
        w->bar->SetSimpleText("Receiving the clock's settings");
        w->bar->SetSimplePanel(true);
        shots[i] = BarInForm(*w);
        ink[i] = InkBox(shots[i], QRect(1, 2, kWidth - 2, 21));
        ASSERT_FALSE(ink[i].isNull());
        EXPECT_FALSE(ink[i].intersects(d.grip));
        if (d.layout == Qt::LeftToRight)
            EXPECT_NEAR(ink[i].left(), 3, 2);
        else
            EXPECT_NEAR(ink[i].right(), kWidth - 3, 4);
        EXPECT_EQ(CountNear(shots[i], d.grip, w->bar->CurrentStyler()->BorderColor(), 3), 24);
    }
    EXPECT_NEAR(ink[1].width(), ink[0].width(), 2) << "the whole text shows";
}
