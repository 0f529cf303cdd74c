// The controls the update dialogs are built from: check list, rich edit, HTML view, shape, progress
// bar, scroll box, memo wrapping and the Tab key order.

#include "platform/forms/CheckLst.h"
#include "platform/forms/ExtraControls.h"
#include "platform/forms/Form.h"
#include "platform/forms/RichEdit.h"
#include "platform/forms/StdCtrls.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTextBrowser>
#include <QWidget>
#include <gtest/gtest.h>

using namespace plat;

namespace {

// Renders the control into an image, so pixels can be checked without showing the form.
QImage grab(TControl* control)
{
    return control->Widget()->grab().toImage();
}

// A payload whose number tells which object a row hands back.
struct Item : TObject {
    explicit Item(int v)
        : value(v)
    {
    }
    int value;
};

// Clicks the row's check box where the style draws it.
void ClickCheck(TCheckListBox* list, int row)
{
    // The cast relies on the control's widget being a QListWidget; the keyboard part of the test
    // below relies on the same.
    auto* view = static_cast<QListWidget*>(list->Widget());
    const QRect itemRect = view->visualItemRect(view->item(row));
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.rect = itemRect;
    // The style lays out a check box just for items that carry this feature; without it there
    // would be no rectangle to aim at.
    option.features = QStyleOptionViewItem::HasCheckIndicator;
    const QRect check = view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
    // Item views take mouse input on the viewport, and visualItemRect answers in viewport
    // coordinates, so the point needs no mapping.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, check.center());
}

} // namespace

TEST(CheckListBox, RowsCarryObjectsAndDisabledRowsKeepTheirCheck)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 200);
    auto* list = new TCheckListBox(&form);
    list->SetParent(&form);
    list->SetBounds(0, 0, 200, 200);
    Item a(1), b(2), c(3);
    EXPECT_EQ(list->AddItem("first", &a), 0);
    EXPECT_EQ(list->AddItem("second", &b), 1);
    EXPECT_EQ(list->AddItem("third"), 2);
    // The third row was added without an object; one can be attached afterwards.
    list->SetObjects(2, &c);
    EXPECT_EQ(static_cast<Item*>(list->Objects(1))->value, 2);
    EXPECT_EQ(static_cast<Item*>(list->Objects(2))->value, 3);
    // A row past the end answers null rather than failing.
    EXPECT_EQ(list->Objects(5), nullptr);
    EXPECT_EQ(list->Items(0), "first");

    int clicks = 0;
    list->OnClickCheck = [&](TObject*) { ++clicks; };
    list->SetItemEnabled(1, false);
    // Setting the check from code works on a disabled row and does not raise OnClickCheck, hence
    // the count of 0 below.
    list->SetChecked(1, true); // code may
    EXPECT_TRUE(list->Checked(1));
    EXPECT_EQ(clicks, 0);
    // The form is shown and its events processed before any click, so that the rows are laid out
    // where ClickCheck looks for them.
    form.Show();
    QApplication::processEvents();

    // Mouse: the enabled row toggles, the disabled one does not.
    ClickCheck(list, 0);
    EXPECT_TRUE(list->Checked(0));
    ClickCheck(list, 1);
    EXPECT_TRUE(list->Checked(1));
    EXPECT_EQ(clicks, 1);

    // Key: Space on the current row.
    auto* view = static_cast<QListWidget*>(list->Widget());
    view->setFocus();
    // Space acts on the current row, so the index is set before each key press. Row 2 is enabled
    // and toggles, which brings the count to 2; row 1 is disabled, so the same key changes neither
    // its check nor the count.
    list->SetItemIndex(2);
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_TRUE(list->Checked(2));
    EXPECT_EQ(clicks, 2);
    list->SetItemIndex(1);
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_TRUE(list->Checked(1));
    EXPECT_FALSE(list->ItemEnabled(1));
    EXPECT_EQ(clicks, 2);
    list->SetItemEnabled(1, true);
    // Once enabled again, the row answers the mouse: its check goes from on to off and the third
    // event arrives.
    ClickCheck(list, 1);
    EXPECT_FALSE(list->Checked(1));
    EXPECT_EQ(clicks, 3);
}

TEST(RichEdit, ShowsTheRunsOfAnRtfDocument)
{
    TForm form(nullptr);
    auto* edit = new TRichEdit(&form);
    edit->SetParent(&form);
    edit->SetReadOnly(true);
    // The text covers a font table, a colour table, bold, italic, coloured and underlined runs,
    // both kinds of line break and a hex escape. The escape \'9a has to be read in code page 1250,
    // where it is U+0161.
    const std::string rtf
        = "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
          "\\fs20 plain {\\b bold}{\\i\\cf1 red}\\par \\ul line\\line two\\'9a}";
    EXPECT_TRUE(edit->LoadRtf(rtf));
    // The space that ends a control word is not text, so "bold" and "red" touch, while the space
    // after "plain" stays.
    EXPECT_EQ(edit->Text(), "plain boldred\nline\ntwo\u0161");
    // Of the two breaks just \par starts a new paragraph; \line breaks the line inside it, so
    // three lines make two paragraphs.
    EXPECT_EQ(edit->ParagraphCount(), 2);
    const TRtfCharFormat plain = edit->CharFormatAt(0, 0);
    EXPECT_EQ(plain.FontName, "Arial");
    EXPECT_EQ(plain.HalfPoints, 20);
    EXPECT_FALSE(plain.Bold);
    // Offsets count characters within the paragraph: "plain " fills 0 to 5, "bold" 6 to 9, and
    // "red" starts at 10.
    EXPECT_TRUE(edit->CharFormatAt(0, 6).Bold);
    const TRtfCharFormat red = edit->CharFormatAt(0, 10);
    EXPECT_TRUE(red.Italic);
    ASSERT_TRUE(red.Color.has_value());
    // The colour table opens with an empty entry, index 0, so \cf1 picks the red that follows it.
    EXPECT_EQ(*red.Color, (TRtfColor { 255, 0, 0 }));
    EXPECT_TRUE(edit->CharFormatAt(1, 0).Underline);
    EXPECT_TRUE(edit->ReadOnly());
    // Unbalanced braces make the load report false, yet the text read up to that point still
    // replaces the earlier document.
    EXPECT_FALSE(edit->LoadRtf("{\\rtf1 again{"));
    EXPECT_EQ(edit->Text(), "again");
}

TEST(HtmlView, ShowsThePageAndReportsLinkClicks)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    auto* view = new THtmlView(&form);
    view->SetParent(&form);
    view->SetBounds(0, 0, 300, 200);
    std::vector<std::string> clicked;
    view->OnLinkClick = [&](TObject*, const std::string& url) { clicked.push_back(url); };
    view->SetHtml("<html><body><p><a href=\"https://example.com/x\">LINKTEXT</a></p></body></html>");
    EXPECT_EQ(view->Text(), "LINKTEXT");
    form.Show();
    QApplication::processEvents();
    auto* browser = static_cast<QTextBrowser*>(view->Widget());
    QTextCursor cursor(browser->document());
    // Position 2 falls inside LINKTEXT, so the centre of the cursor's rectangle is a point on the
    // link whatever font is in use. cursorRect answers in viewport coordinates, which is where the
    // click goes.
    cursor.setPosition(2);
    const QPoint at = browser->cursorRect(cursor).center();
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, at);
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_EQ(clicked[0], "https://example.com/x");
    EXPECT_EQ(view->Text(), "LINKTEXT"); // the view did not follow the link itself
}

TEST(Shape, DrawsItsFrameInsideItsEdges)
{
    // A pen of width 1 must cover pixel 0 alone, a pen of width 3 pixels 0 to 2, measured inwards
    // from each edge.
    struct Case {
        int pen;
        int frameAt; // last frame pixel from the edge
    };
    for (const Case c : { Case { 1, 0 }, Case { 3, 2 } }) {
        SCOPED_TRACE(c.pen);
        TForm form(nullptr);
        auto* shape = new TShape(&form);
        shape->SetParent(&form);
        shape->SetBounds(0, 0, 40, 30);
        shape->SetPen(clBlack, c.pen);
        shape->SetBrush(clWhite);
        const QImage image = grab(shape);
        // The shape is 40 by 30, so 39 - i and 29 - i mirror i on the right and bottom edges. The
        // samples sit near the middle of each side, away from the corners.
        for (int i = 0; i <= c.frameAt; ++i) {
            EXPECT_EQ(image.pixelColor(i, 15), QColor(Qt::black)) << "left " << i;
            EXPECT_EQ(image.pixelColor(39 - i, 15), QColor(Qt::black)) << "right " << i;
            EXPECT_EQ(image.pixelColor(20, i), QColor(Qt::black)) << "top " << i;
            EXPECT_EQ(image.pixelColor(20, 29 - i), QColor(Qt::black)) << "bottom " << i;
        }
        // One pixel further in the brush must show. For pen 3 that is column 3, column 36 and row
        // 26, so a frame drawn too thick fails here.
        EXPECT_EQ(image.pixelColor(c.frameAt + 1, 15), QColor(Qt::white));
        EXPECT_EQ(image.pixelColor(38 - c.frameAt, 15), QColor(Qt::white));
        EXPECT_EQ(image.pixelColor(20, 28 - c.frameAt), QColor(Qt::white));
    }
}

TEST(ProgressBar, HoldsItsPositionInsideTheRange)
{
    TForm form(nullptr);
    TProgressBar bar(&form);
    EXPECT_EQ(bar.Min(), 0);
    EXPECT_EQ(bar.Max(), 100);
    bar.SetMax(5000);
    bar.SetPosition(2500);
    EXPECT_EQ(bar.Position(), 2500);
    // A position outside the range is clamped, not refused: 9000 becomes the maximum of 5000 and
    // -3 becomes the minimum of 0.
    bar.SetPosition(9000);
    EXPECT_EQ(bar.Position(), 5000);
    bar.SetPosition(-3);
    EXPECT_EQ(bar.Position(), 0);
}

TEST(ScrollBox, FlatWithoutBorderAndScrollsAsFarAsItsChildrenReach)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 200);
    auto* box = new TScrollBox(&form);
    box->SetParent(&form);
    box->SetBounds(0, 0, 100, 100);
    box->SetBorderStyle(TControlBorderStyle::bsNone);
    box->SetCtl3D(false);
    auto* area = static_cast<QScrollArea*>(box->Widget());
    EXPECT_EQ(area->frameWidth(), 0);
    auto* child = new TLabel(&form);
    child->SetParent(box);
    child->SetBounds(0, 300, 50, 20);
    // Children go onto the scroll area's content widget, not the area itself, since the content is
    // what moves when scrolling.
    EXPECT_EQ(child->Widget()->parentWidget(), area->widget());
    form.Show();
    QApplication::processEvents();
    // The range is the bottom edge of the lowest child: top 300 plus height 20.
    EXPECT_EQ(box->VertScrollRange(), 320);
    box->SetVertScrollPosition(50);
    EXPECT_EQ(box->VertScrollPosition(), 50);
    // Scrolled by 50, the child at 300 appears at 250 in the area.
    EXPECT_EQ(child->Widget()->mapTo(area, QPoint(0, 0)).y(), 250);
    // Growing the child must widen the range as well, to 300 + 400 = 700, once the events have
    // been processed.
    child->SetHeight(400);
    QApplication::processEvents();
    EXPECT_EQ(box->VertScrollRange(), 700);
}

TEST(Memo, WrapsAndShowsItsScrollBars)
{
    TForm form(nullptr);
    TMemo memo(&form);
    memo.SetWordWrap(false);
    EXPECT_FALSE(memo.WordWrap());
    memo.SetWordWrap(true);
    EXPECT_TRUE(memo.WordWrap());
    memo.SetScrollBars(TScrollStyle::ssVertical);
    auto* area = static_cast<QAbstractScrollArea*>(memo.Widget());
    // Asking for the vertical bar pins it on even when the text would fit, and keeps the
    // horizontal one off.
    EXPECT_EQ(area->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST(TabOrder, TabMovesThroughTheControlsInTheGivenOrder)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 100);
    auto* a = new TButton(&form);
    auto* b = new TButton(&form);
    auto* c = new TButton(&form);
    for (TButton* button : { a, b, c })
        button->SetParent(&form);
    // Until a place is assigned, the control reports -1.
    EXPECT_EQ(a->TabOrder(), -1);
    c->SetTabOrder(0);
    a->SetTabOrder(1);
    b->SetTabOrder(2);
    EXPECT_EQ(c->TabOrder(), 0);
    EXPECT_EQ(a->TabOrder(), 1);
    EXPECT_EQ(b->TabOrder(), 2);
    // Taking a place that is in use pushes the others back: the order c, a, b becomes b, c, a.
    b->SetTabOrder(0);
    EXPECT_EQ(b->TabOrder(), 0);
    EXPECT_EQ(c->TabOrder(), 1);
    EXPECT_EQ(a->TabOrder(), 2);
    form.Show();
    // Keyboard focus goes to widgets of the active window, so the form is made active before
    // SetFocus.
    QApplication::setActiveWindow(form.Widget());
    b->SetFocus();
    QApplication::processEvents();
    ASSERT_TRUE(b->Focused());
    // The key goes to whichever widget holds the focus now, so the second Tab starts from where
    // the first one led.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(c->Focused());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(a->Focused());
}
