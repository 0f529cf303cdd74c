/*
 * Checks the list box and combo box wrappers both through their own methods and through the Qt
 * widgets beneath them. The fixture gives each list test a fresh form with three rows, each tied
 * to an object, and the tests then edit rows, paint them through a handler or click on them.
 * Painting is checked by grabbing the widget into an image and reading single pixels. The last
 * test checks that a form's colour stays off its list's ground.
 */
#include "platform/forms/ListBox.h"

#include "platform/forms/Form.h"
#include "platform/forms/StdCtrls.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

using namespace plat;

namespace {

// Gives a row's object a number, so a test can tell whether the object moved along with its text.
struct Tag : TObject {
    explicit Tag(int v)
        : Value(v)
    {
    }
    int Value;
};

// The form comes first because the list is created with it as owner. The tags are members too, so
// the pointers held by the rows stay valid throughout a test.
struct ListFixture : ::testing::Test {
    TForm form { nullptr };
    TListBox* list = new TListBox(&form);
    Tag a { 1 }, b { 2 }, c { 3 };
    void SetUp() override
    {
        list->SetParent(&form);
        list->SetBounds(5, 5, 150, 200);
        form.SetClientSize(300, 260);
        list->AddItem("a", &a);
        list->AddItem("b", &b);
        list->AddItem("c", &c);
    }
    // Joins text and object number, as in "a=1", so one comparison covers both. Every row must
    // hold a Tag, as the cast is unchecked and a null object would be dereferenced.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> t;
        for (int i = 0; i < list->Count(); ++i)
            t.push_back(list->Items(i) + "=" + std::to_string(static_cast<Tag*>(list->Objects(i))->Value));
        return t;
    }
};

} // namespace

TEST_F(ListFixture, RowsKeepTheirObjectsThroughInsertMoveAndDelete)
{
    Tag d(4);
    list->InsertItem(1, "d", &d);
    EXPECT_EQ(Texts(), (std::vector<std::string> { "a=1", "d=4", "b=2", "c=3" }));
    list->SetItemIndex(0);
    // The target index counts after the row is taken out: without "a" the list is d, b, c, and
    // index 3 puts it at the end. The selection stays at 0 and so now means "d".
    list->MoveItem(0, 3);
    EXPECT_EQ(Texts(), (std::vector<std::string> { "d=4", "b=2", "c=3", "a=1" }));
    EXPECT_EQ(list->ItemIndex(), 0) << "the selection stays at its index";
    list->DeleteItem(1);
    EXPECT_EQ(Texts(), (std::vector<std::string> { "d=4", "c=3", "a=1" }));
    list->MoveItem(0, 7); // out of range: nothing
    EXPECT_EQ(list->Items(0), "d");
    list->SetItems(0, "renamed");
    EXPECT_EQ(list->Items(0), "renamed");
    // An index past the end gives null rather than failing.
    EXPECT_EQ(list->Objects(9), nullptr);
}

TEST_F(ListFixture, OwnerDrawnRowsHaveTheFixedHeightAndArePaintedByTheHandler)
{
    list->SetStyle(TListBoxStyle::lbOwnerDrawFixed);
    list->SetItemHeight(23);
    std::vector<int> drawn;
    TRect second {};
    list->OnDrawItem = [&](TObject* sender, int index, const TRect& r, TOwnerDrawState) {
        EXPECT_EQ(sender, list);
        drawn.push_back(index);
        if (index == 1)
            second = r;
        list->Canvas()->Brush()->SetColor(clRed);
        list->Canvas()->FillRect(r);
    };
    form.Show();
    // Grabbing paints the widget at once, so the handler has run and filled drawn and second when
    // this returns.
    const QImage shot = list->Widget()->grab().toImage();
    EXPECT_EQ(list->ItemRect(1).Bottom - list->ItemRect(1).Top, 23);
    EXPECT_EQ(list->ItemRect(1).Top - list->ItemRect(0).Top, 23);
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), 2), drawn.end());
    EXPECT_EQ(second.Bottom - second.Top, 23);
    const TRect r = list->ItemRect(2);
    EXPECT_EQ(shot.pixelColor((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2), QColor(Qt::red));
    // Twenty pixels under the last row, where no handler paints, so the list's own base colour
    // must show.
    const QColor empty = shot.pixelColor(20, r.Bottom + 20);
    EXPECT_EQ(empty, list->Widget()->palette().color(QPalette::Base))
        << "below the rows: the list's own ground";
    EXPECT_EQ(list->ItemAtPos(TPoint { r.Left + 3, r.Top + 3 }, true), 2);
    EXPECT_EQ(list->ItemAtPos(TPoint { r.Left + 3, r.Bottom + 40 }, true), -1);
    // Below the rows the last argument decides: true gives -1, false gives the row count, here 3.
    EXPECT_EQ(list->ItemAtPos(TPoint { r.Left + 3, r.Bottom + 40 }, false), 3);
}

TEST_F(ListFixture, UserSelectionClicksAndMouseUpAndDoubleClickReachTheHandlers)
{
    int clicks = 0, ups = 0, doubles = 0;
    list->OnClick = [&](TObject*) { ++clicks; };
    list->OnMouseUp = [&](TObject*, TMouseButton button, TShiftState, int, int) {
        // Adds 1 for the left button and 0 for any other.
        ups += button == TMouseButton::mbLeft;
    };
    list->OnDblClick = [&](TObject*) { ++doubles; };
    list->SetItemIndex(2);
    EXPECT_EQ(clicks, 0) << "code does not click";
    form.Show();
    // The list is a scroll area whose viewport takes the mouse events, while ItemRect is in the
    // list's coordinates, so the point has to be mapped.
    auto* viewport = static_cast<QListWidget*>(list->Widget())->viewport();
    const TRect r = list->ItemRect(1);
    const QPoint p = viewport->mapFrom(list->Widget(), QPoint(r.Left + 4, r.Top + 4));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, p);
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ups, 1);
    // A simulated double click also sends ordinary presses and releases, so only the double count
    // is checked after it.
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, p);
    EXPECT_EQ(doubles, 1);
}

TEST(ComboBox, AnOwnerDrawnBoxPaintsItsItemsAndItsFaceThroughTheHandler)
{
    TForm form(nullptr);
    auto* box = new TComboBox(&form);
    box->SetParent(&form);
    box->SetBounds(5, 5, 120, 22);
    box->SetStyle(TComboBoxStyle::csOwnerDrawFixed);
    box->SetItemHeight(19);
    box->AddItem("");
    box->AddItem("None");
    box->SetItemIndex(0);
    std::vector<std::pair<int, TOwnerDrawState>> calls;
    box->OnDrawItem = [&](TObject*, int index, const TRect& r, TOwnerDrawState state) {
        calls.emplace_back(index, state);
        box->Canvas()->Brush()->SetColor(clLime);
        box->Canvas()->FillRect(r);
    };
    form.Show();
    const QImage shot = box->Widget()->grab().toImage();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().first, 0);
    // The flag tells the closed box's face from a row in the drop-down list; the last call must be
    // the face, showing the selected item 0.
    EXPECT_TRUE(calls.back().second & odComboBoxEdit);
    EXPECT_EQ(shot.pixelColor(12, 11), QColor(Qt::green)) << "the face is the handler's";
    auto* q = static_cast<QComboBox*>(box->Widget());
    // The 19 is the height of a row in the drop-down list; the box itself was given 22.
    EXPECT_EQ(q->view()->sizeHintForRow(1), 19);
    EXPECT_EQ(box->ItemCount(), 2);
    box->Clear();
    EXPECT_EQ(box->ItemCount(), 0);
}

TEST(FormColor, AFormsColourIsItsGroundNotThatOfItsListsAndEdits)
{
    TForm form(nullptr);
    auto* list = new TListBox(&form);
    list->SetParent(&form);
    // Set after the list has its parent, so a colour passed down to children would show in the
    // list's base colour.
    form.SetColor(clBtnFace);
    EXPECT_EQ(form.Widget()->palette().color(QPalette::Window), QColor(0xF0, 0xF0, 0xF0));
    EXPECT_EQ(list->Widget()->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
}
