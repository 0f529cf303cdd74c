// The caption layer on its own (the pager makes one only on glass): presses in the top six rows
// resize the form by its top edge, other presses reach OnMouseDown and drag a maximized form,
// the resize cursor only on sizeable forms, double clicks, and the caption painter's call.

#include "TestEnv.h"

#include "ui/ribbon/form/CaptionLayer.h"

#include "ui/controls/DizGlowButton.h"

#include "platform/forms/Form.h"
#include "platform/forms/WindowResize.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace plat;

namespace {

// Puts a 30-row caption layer across the top of a 400 by 300 form and records what the layer
// reports: presses in downs, and the controls whose window drag was requested in moved. The
// constructor leaves the form hidden so that a test can set border, cursor or caption before
// calling Show.
struct Layer {
    Layer()
    {
        form.SetBounds(100, 100, 400, 300);
        layer = new TCaptionLayer(&form);
        layer->SetParent(&form);
        layer->SetBounds(0, 0, 400, 30);
        layer->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int X, int Y) {
            downs.push_back({ X, Y });
        };
        // The drag handler is shared by the whole process and this one captures the fixture, so
        // the previous handler is kept and the destructor puts it back. Only moves are recorded; a
        // resize request leaves moved empty.
        oldDrag = SetWindowDragHandler([this](TControl* c, bool move, TWindowEdges) {
            if (move)
                moved.push_back(c);
            return true;
        });
    }
    ~Layer() { SetWindowDragHandler(oldDrag); }
    void Show()
    {
        form.Show();
        testenv::waitUntil([&] { return form.Widget()->isVisible(); });
    }
    void Press(QPoint At) { QTest::mousePress(layer->Widget(), Qt::LeftButton, {}, At); }
    void Release(QPoint At) { QTest::mouseRelease(layer->Widget(), Qt::LeftButton, {}, At); }
    // At is relative to the layer where it stands now, so the same point means another screen row
    // once the form's top has moved. Buttons is what the event says is held: the default is plain
    // hovering, LeftButton a drag.
    void Move(QPoint At, Qt::MouseButtons Buttons = Qt::NoButton)
    {
        QMouseEvent e(
            QEvent::MouseMove, At, layer->Widget()->mapToGlobal(At), Qt::NoButton, Buttons, Qt::NoModifier);
        QApplication::sendEvent(layer->Widget(), &e);
    }

    TForm form { nullptr };
    TCaptionLayer* layer;
    std::vector<TPoint> downs;
    std::vector<TControl*> moved;
    TWindowDragHandler oldDrag;
};

} // namespace

TEST(CaptionLayer, APressInTheTopSixRowsStartsAResizeAnyOtherReachesOnMouseDown)
{
    struct Row {
        int y;
        bool resizes;
    };
    // Rows 5 and 6 are the two sides of the band's edge: 5 is the last that resizes, 6 the first
    // that reaches OnMouseDown.
    const Row rows[] = { { 0, true }, { 5, true }, { 6, false }, { 20, false } };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.y);
        // A new fixture for each row, so downs starts empty and no earlier resize has moved the
        // form.
        Layer l;
        l.Show();
        l.Press({ 50, r.y });
        EXPECT_EQ(l.layer->Resizing(), r.resizes);
        EXPECT_EQ(l.downs.size(), r.resizes ? 0u : 1u);
        EXPECT_TRUE(l.moved.empty()) << "a normal form is not dragged";
        l.Release({ 50, r.y });
        EXPECT_FALSE(l.layer->Resizing());
    }
}

TEST(CaptionLayer, TheTopEdgeFollowsThePointerWhileTheBottomEdgeStays)
{
    Layer l;
    l.Show();
    // The bottom starts at 100 + 300 = 400 and has to stay there, so the height goes to 308 with
    // the top at 92 and to 304 with the top at 96. The press at row 2 leaves no offset: keeping
    // one would put the first top at 90.
    const int bottom = l.form.Top() + l.form.Height();
    // The top edge goes to the pointer's row, 8 above the layer, then 4 below its new top.
    l.Press({ 50, 2 });
    l.Move({ 50, -8 }, Qt::LeftButton);
    EXPECT_EQ(l.form.Top(), 100 - 8);
    EXPECT_EQ(l.form.Top() + l.form.Height(), bottom);
    l.Move({ 50, 4 }, Qt::LeftButton);
    EXPECT_EQ(l.form.Top(), 92 + 4);
    EXPECT_EQ(l.form.Top() + l.form.Height(), bottom);
    l.Release({ 50, 4 });
    // Once released, moves leave the form alone.
    l.Move({ 50, -20 }, Qt::LeftButton);
    // The layer's top is at 96, so a drag still running would have put the form at 76.
    EXPECT_EQ(l.form.Top(), 96);
}

TEST(CaptionLayer, AMaximizedFormIsDraggedByTheLayerAndNeverResized)
{
    Layer l;
    l.Show();
    l.form.SetWindowState(TWindowState::wsMaximized);
    ASSERT_EQ(l.form.WindowState(), TWindowState::wsMaximized);
    l.Press({ 50, 10 });
    // One request, and for the form rather than for the layer that was pressed.
    EXPECT_EQ(l.moved, std::vector<TControl*> { &l.form });
    ASSERT_EQ(l.downs.size(), 1u) << "then OnMouseDown";
    EXPECT_EQ(l.downs[0], (TPoint { 50, 10 }));
    l.Release({ 50, 10 });

    const TRect before = Bounds(l.form.Left(), l.form.Top(), l.form.Width(), l.form.Height());
    // Row 3 lies in the band that resizes a normal form, so the unchanged bounds show that the
    // maximized state rules this out.
    l.Press({ 50, 3 });
    l.Move({ 50, -10 }, Qt::LeftButton);
    EXPECT_EQ(Bounds(l.form.Left(), l.form.Top(), l.form.Width(), l.form.Height()), before);
    EXPECT_EQ(l.layer->Cursor(), crDefault);
    l.Release({ 50, -10 });
}

TEST(CaptionLayer, OnlyASizeableFormShowsTheResizeCursor)
{
    struct Row {
        const char* name;
        TFormBorderStyle border;
        bool sizeCursor;
    };
    const Row rows[] = {
        { "sizeable", TFormBorderStyle::bsSizeable, true },
        { "sizeable tool window", TFormBorderStyle::bsSizeToolWin, true },
        { "dialog", TFormBorderStyle::bsDialog, false },
        { "single", TFormBorderStyle::bsSingle, false },
        { "tool window", TFormBorderStyle::bsToolWindow, false },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Layer l;
        l.form.SetBorderStyle(r.border);
        l.layer->SetCursor(crHandPoint);
        l.layer->Loaded(); // takes the cursor shown outside the band
        l.Show();
        // No button is held. The move to row 5 enters the band, and the one to row 6 leaves it and
        // must bring back the layer's own cursor.
        l.Move({ 50, 5 });
        EXPECT_EQ(l.layer->Cursor(), r.sizeCursor ? crSizeNS : crHandPoint);
        l.Move({ 50, 6 });
        EXPECT_EQ(l.layer->Cursor(), crHandPoint);
    }
}

TEST(CaptionLayer, ADoubleClickReportsItsPoint)
{
    Layer l;
    l.Show();
    std::vector<TPoint> doubles;
    l.layer->OnDoubleClick = [&](TObject* Sender, int X, int Y) {
        EXPECT_EQ(Sender, l.layer);
        doubles.push_back({ X, Y });
    };
    QTest::mouseDClick(l.layer->Widget(), Qt::LeftButton, {}, { 70, 12 });
    // A double click also delivers ordinary presses; exactly one entry shows that these are not
    // reported as doubles.
    EXPECT_EQ(doubles, std::vector<TPoint> { (TPoint { 70, 12 }) });
}

TEST(CaptionLayer, TheCaptionPainterGetsTheTextTheClientAreaAndLeftAlignment)
{
    Layer l;
    l.layer->SetCaption("Report - Tessaly");
    int paints = 0;
    l.layer->OnTextPaint = [&](TObject* Sender, std::string& Text, TRect& R, TAlignment& A) {
        ++paints;
        EXPECT_EQ(Sender, l.layer);
        EXPECT_EQ(Text, "Report - Tessaly");
        EXPECT_EQ(R, Rect(0, 0, 400, 30));
        EXPECT_EQ(A, TAlignment::taLeftJustify);
    };
    l.Show();
    l.layer->Repaint();
    // Showing the form may paint as well, so the count is only required to be above zero.
    EXPECT_TRUE(testenv::waitUntil([&] { return paints > 0; }));

    TDizGlowButton* ref = l.layer->RefGlowButton();
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(ref->Parent(), l.layer);
    // Bounds takes a width and height but Rect takes edges, so this is a button of 1 by 1 pixel at
    // (1, 1).
    EXPECT_EQ(Bounds(ref->Left(), ref->Top(), ref->Width(), ref->Height()), Rect(1, 1, 2, 2));
    EXPECT_TRUE(ref->Transparent());
    EXPECT_FALSE(ref->TabStop());
    EXPECT_EQ(l.layer->BackColor(), clNone);
    EXPECT_TRUE((l.layer->ControlStyle() & csParentBackground) != 0);
    EXPECT_FALSE((l.layer->ControlStyle() & csOpaque) != 0);
}
