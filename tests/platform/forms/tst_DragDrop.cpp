/*
 * Tests for dragging between controls, driven by simulated mouse events. The fixture shows a form
 * with a source list, a target list that accepts drops and a label that does not. The pointer
 * stays grabbed by the source during a drag, so the tests send each event to the source's viewport
 * and map points over other controls back into its coordinates. The target's handlers write to a
 * shared log, and the tests compare that log with the expected order of events.
 */
#include "platform/forms/Form.h"
#include "platform/forms/ListBox.h"
#include "platform/forms/StdCtrls.h"

#include <QApplication>
#include <QCursor>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace plat;

namespace {

// Two lists side by side and a label that takes no drops.
struct DragFixture : ::testing::Test {
    // The form comes first because members are initialized in the order of declaration and the
    // controls below take its address as their owner.
    TForm form { nullptr };
    TListBox* source = new TListBox(&form);
    TListBox* target = new TListBox(&form);
    TLabel* label = new TLabel(&form);
    std::vector<std::string> log;

    void SetUp() override
    {
        form.SetClientSize(400, 200);
        form.SetBounds(100, 100, 400, 200);
        for (TControl* c :
            { static_cast<TControl*>(source), static_cast<TControl*>(target), static_cast<TControl*>(label) })
            c->SetParent(&form);
        source->SetBounds(10, 10, 120, 150);
        target->SetBounds(150, 10, 120, 150);
        label->SetBounds(300, 10, 80, 150);
        label->SetCaption("no drops");
        for (const char* t : { "one", "two", "three" })
            source->AddItem(t);
        // With automatic mode the press and move alone start a drag; no test calls a function to
        // begin it.
        source->SetDragMode(TDragMode::dmAutomatic);
        target->OnDragOver = [this](TObject*, TObject* src, int x, int y, TDragState st, bool& accept) {
            // Indexed by the value of TDragState, so the order of the names must match the order
            // of the enumerators.
            const char* names[] = { "enter", "leave", "move" };
            // A question mark in the log shows that the handler was given some source other than
            // the expected one.
            log.push_back(std::string(names[static_cast<int>(st)]) + (src == source ? "" : "?"));
            accept = x >= 0 && y >= 0;
        };
        target->OnDragDrop = [this](TObject* sender, TObject* src, int x, int y) {
            EXPECT_EQ(sender, target);
            EXPECT_EQ(src, source);
            log.push_back("drop " + std::to_string(x) + "," + std::to_string(y));
        };
        form.Show();
    }

    QWidget* Viewport(TListBox* l) { return static_cast<QListWidget*>(l->Widget())->viewport(); }
    // A point of `to` in the source viewport's coordinates, where the pointer stays grabbed.
    QPoint From(TControl* to, QPoint p)
    {
        // Goes from the control to the screen and from there to the source's viewport. The result
        // may lie outside the viewport, which is right for a grabbed pointer.
        return Viewport(source)->mapFromGlobal(to->Widget()->mapToGlobal(p));
    }
};

} // namespace

TEST_F(DragFixture, AnAutomaticDragEntersMovesAndDropsOnTheTargetInItsClientCoordinates)
{
    QWidget* vp = Viewport(source);
    // Pressing only prepares the drag; it starts with the 20 pixel move that follows, which is
    // beyond the click threshold.
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(10, 5));
    EXPECT_FALSE(source->Dragging());
    QTest::mouseMove(vp, QPoint(30, 8));
    EXPECT_TRUE(source->Dragging());
    EXPECT_TRUE(log.empty()) << "still over the source, which takes no drops";
    QTest::mouseMove(vp, From(target, QPoint(20, 30)));
    QTest::mouseMove(vp, From(target, QPoint(22, 31)));
    // The release point differs from the last move, so "drop 25,33" proves that the drop uses the
    // release position in the target's own coordinates.
    QTest::mouseRelease(vp, Qt::LeftButton, {}, From(target, QPoint(25, 33)));
    EXPECT_EQ(log, (std::vector<std::string> { "enter", "move", "drop 25,33" }));
    EXPECT_FALSE(source->Dragging());
    EXPECT_EQ(source->ItemIndex(), 0) << "the press selected the row it started on";
}

TEST_F(DragFixture, LeavingTheTargetOrReleasingOverARefusingControlDropsNothing)
{
    QWidget* vp = Viewport(source);
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(10, 5));
    // One long move both starts the drag and enters the target, so no separate starting move is
    // needed.
    QTest::mouseMove(vp, From(target, QPoint(20, 30)));
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::DragMoveCursor) << "a drop would be taken";
    // Moving on to the label sends the target its leave. The label has no OnDragOver handler, so
    // it refuses, and the release there adds nothing to the log.
    QTest::mouseMove(vp, From(label, QPoint(10, 10)));
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ForbiddenCursor);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, From(label, QPoint(10, 10)));
    EXPECT_EQ(log, (std::vector<std::string> { "enter", "leave" }));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the controls' own cursors are back";
}

TEST_F(DragFixture, ATargetThatRefusesGetsNoDrop)
{
    // Replaces the fixture's accepting handler. OnDragDrop stays connected, so a drop made in
    // spite of the refusal would show up in the log.
    target->OnDragOver = [this](TObject*, TObject*, int, int, TDragState, bool& accept) {
        log.push_back("asked");
        accept = false;
    };
    QWidget* vp = Viewport(source);
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(10, 5));
    QTest::mouseMove(vp, From(target, QPoint(20, 30)));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, From(target, QPoint(20, 30)));
    EXPECT_EQ(log, (std::vector<std::string> { "asked", "asked" })) << "enter, then leave at the end";
}

TEST_F(DragFixture, AShortMoveIsAClickAndAManualSourceNeverDrags)
{
    QWidget* vp = Viewport(source);
    int clicks = 0;
    source->OnClick = [&](TObject*) { ++clicks; };
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(10, 25));
    // One pixel each way stays below the drag threshold, so press and release still make up a
    // click.
    QTest::mouseMove(vp, QPoint(11, 26));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(11, 26));
    EXPECT_FALSE(source->Dragging());
    EXPECT_EQ(clicks, 1);

    // In manual mode even the long move onto the target starts nothing, and the log stays empty.
    source->SetDragMode(TDragMode::dmManual);
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(10, 5));
    QTest::mouseMove(vp, From(target, QPoint(20, 30)));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, From(target, QPoint(20, 30)));
    EXPECT_TRUE(log.empty());
}

TEST_F(DragFixture, ATargetFreedDuringTheDragIsForgotten)
{
    QWidget* vp = Viewport(source);
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(10, 5));
    QTest::mouseMove(vp, From(target, QPoint(20, 30)));
    // Worked out before the delete, because From needs the target's widget.
    const QPoint releaseAt = From(target, QPoint(20, 30));
    delete target;
    target = nullptr;
    QTest::mouseRelease(vp, Qt::LeftButton, {}, releaseAt);
    // Neither a leave nor a drop follows, since the target no longer exists when the button is
    // released.
    EXPECT_EQ(log, (std::vector<std::string> { "enter" }));
}
