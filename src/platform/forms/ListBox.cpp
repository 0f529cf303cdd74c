/*
 * Presents a QListWidget as the list box. Rows, texts and the selection live in the Qt widget, and
 * each row's object pointer sits in its Qt::UserRole data. FixedItemDelegate either lets Qt draw a
 * row or passes it to PaintOwnerDrawnItem, which lends the box's canvas to the handler. A change
 * of Qt's current row leads to Click, except while a method that adds, removes or selects rows
 * holds FFromCode.
 */
#include "platform/forms/ListBox.h"

#include "platform/canvas/Font.h"
#include "platform/classes/ScopedRestore.h"
#include "platform/forms/InputQt.h"
#include "platform/forms/OwnerDrawQt.h"

#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>

namespace plat {

FixedItemDelegate::FixedItemDelegate(TControl* control, TCanvas* canvas, QObject* parent)
    : QStyledItemDelegate(parent)
    , FControl(control)
    , FCanvas(canvas)
{
}

// Only the height is replaced; the width stays the one Qt measured from the text.
QSize FixedItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (ItemHeight > 0)
        size.setHeight(ItemHeight);
    return size;
}

void FixedItemDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!OwnerDraw) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    TOwnerDrawState state = 0;
    if (option.state & QStyle::State_Selected)
        state |= odSelected;
    if (option.state & QStyle::State_HasFocus)
        state |= odFocused;
    if (!(option.state & QStyle::State_Enabled))
        state |= odDisabled | odGrayed;
    // Handler points at the box's OnDrawItem field rather than at a copy, so a handler assigned
    // later is picked up at the next paint.
    PaintOwnerDrawnItem(FControl, *FCanvas, Handler ? *Handler : TDrawItemEvent(), painter, index.row(),
        option.rect, state, index.data().toString());
}

// The canvas draws on the given painter only between BeginPaint and EndPaint, and save and restore
// keep its changes from leaking into the next row. The colours are set before the handler runs, so
// a handler that only writes text already has those of a selected or plain row.
void PaintOwnerDrawnItem(TControl* control, TCanvas& canvas, const TDrawItemEvent& handler, QPainter* painter,
    int index, const QRect& rect, TOwnerDrawState state, const QString& text)
{
    painter->save();
    canvas.BeginPaint(painter);
    canvas.SetFont(control->Font());
    const bool selected = state & odSelected;
    canvas.Brush()->SetColor(selected ? clHighlight : clWindow);
    canvas.Font()->SetColor(selected ? clHighlightText : clWindowText);
    // QRect's right and bottom are the last pixels inside, TRect's lie one past them: a row from 0
    // that is 100 wide has right() 99 and becomes Right 100.
    const TRect r = Rect(rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1);
    if (handler) {
        handler(control, index, r, state);
    } else {
        canvas.FillRect(r);
        canvas.TextOut(r.Left + 2, r.Top, text.toStdString());
    }
    // Drawn after the handler so that the row's background does not cover it.
    if ((state & odFocused) && !(state & odComboBoxEdit))
        canvas.DrawFocusRect(r);
    canvas.EndPaint();
    painter->restore();
}

namespace {

// On a release, Qt's buttons() no longer holds the button that was let go, so the shift state
// names only those still down.
TShiftState ShiftOf(const QMouseEvent* e)
{
    TShiftState shift = ShiftFromModifiers(e->modifiers());
    if (e->buttons() & Qt::LeftButton)
        shift |= ssLeft;
    if (e->buttons() & Qt::RightButton)
        shift |= ssRight;
    return shift;
}

// Every button other than the right and middle ones counts as left.
TMouseButton ButtonOf(Qt::MouseButton b)
{
    if (b == Qt::RightButton)
        return TMouseButton::mbRight;
    if (b == Qt::MiddleButton)
        return TMouseButton::mbMiddle;
    return TMouseButton::mbLeft;
}

QListWidget* List(const TListBox* box)
{
    return static_cast<QListWidget*>(box->Widget());
}

} // namespace

class ListBoxWidget : public QListWidget {
public:
    explicit ListBoxWidget(TListBox* owner)
        : FOwner(owner)
    {
        setSelectionMode(QAbstractItemView::SingleSelection);
        // Lets Qt measure one row and use its size for all, which fits the delegate's single fixed
        // height.
        setUniformItemSizes(true);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setDragDropMode(QAbstractItemView::NoDragDrop);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // Qt handles the release first, so the handler finds the selection already settled.
        QListWidget::mouseReleaseEvent(e);
        if (FOwner->OnMouseUp) {
            const QPoint p = e->position().toPoint();
            FOwner->OnMouseUp(FOwner, ButtonOf(e->button()), ShiftOf(e), p.x(), p.y());
        }
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        QListWidget::mouseDoubleClickEvent(e);
        if (e->button() == Qt::LeftButton && FOwner->OnDblClick)
            FOwner->OnDblClick(FOwner);
    }

private:
    TListBox* FOwner;
};

TListBox::TListBox(TComponent* AOwner)
    : TControl(AOwner, new ListBoxWidget(this))
{
    // The widget is the delegate's parent and frees it. The delegate keeps pointers to this box's
    // canvas and OnDrawItem field.
    FDelegate = new FixedItemDelegate(this, &FCanvas, Widget());
    FDelegate->ItemHeight = FItemHeight;
    FDelegate->Handler = &OnDrawItem;
    List(this)->setItemDelegate(FDelegate);
    QObject::connect(List(this), &QListWidget::currentRowChanged, [this](int) {
        if (!FFromCode && !ComponentState().csLoading)
            Click();
    });
}

TListBox::~TListBox() = default;

void TListBox::SetStyle(TListBoxStyle value)
{
    FStyle = value;
    FDelegate->OwnerDraw = value == TListBoxStyle::lbOwnerDrawFixed;
    // The view does not know that the delegate's flag changed, so it has to be told to repaint.
    List(this)->viewport()->update();
}

void TListBox::SetItemHeight(int value)
{
    if (value <= 0 || value == FItemHeight)
        return;
    FItemHeight = value;
    FDelegate->ItemHeight = value;
    // The view measures its rows again only when the model tells it something changed.
    List(this)->doItemsLayout();
}

int TListBox::AddItem(const std::string& Text, TObject* Object)
{
    InsertItem(Count(), Text, Object);
    return Count() - 1;
}

void TListBox::InsertItem(int Index, const std::string& Text, TObject* Object)
{
    const TScopedRestore<bool> fromCode(FFromCode, true);
    auto* item = new QListWidgetItem(QString::fromStdString(Text));
    // Stored as void* and cast back to TObject* in Objects, so both sides must use exactly
    // TObject*. The row does not own the object.
    item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(Object)));
    List(this)->insertItem(Index, item);
}

void TListBox::DeleteItem(int Index)
{
    const TScopedRestore<bool> fromCode(FFromCode, true);
    // takeItem gives up ownership, hence the delete; for an index outside the list it answers null
    // and nothing happens.
    delete List(this)->takeItem(Index);
}

// The selection is kept by number, not by row: with A, B, C and B selected (1), moving row 0 to 2
// gives B, C, A and leaves row 1, now C, selected. NewIndex is the row's place in the finished
// list, which is why it needs no adjustment after takeItem.
void TListBox::MoveItem(int CurIndex, int NewIndex)
{
    if (CurIndex == NewIndex || CurIndex < 0 || CurIndex >= Count() || NewIndex < 0 || NewIndex >= Count())
        return;
    const TScopedRestore<bool> fromCode(FFromCode, true);
    const int selected = ItemIndex();
    QListWidgetItem* item = List(this)->takeItem(CurIndex);
    List(this)->insertItem(NewIndex, item);
    List(this)->setCurrentRow(selected);
}

void TListBox::Clear()
{
    const TScopedRestore<bool> fromCode(FFromCode, true);
    List(this)->clear();
}

int TListBox::Count() const
{
    return List(this)->count();
}

std::string TListBox::Items(int Index) const
{
    const QListWidgetItem* item = List(this)->item(Index);
    return item ? item->text().toStdString() : std::string();
}

void TListBox::SetItems(int Index, const std::string& Text)
{
    if (QListWidgetItem* item = List(this)->item(Index))
        item->setText(QString::fromStdString(Text));
}

TObject* TListBox::Objects(int Index) const
{
    const QListWidgetItem* item = List(this)->item(Index);
    return item ? static_cast<TObject*>(item->data(Qt::UserRole).value<void*>()) : nullptr;
}

void TListBox::SetObjects(int Index, TObject* Object)
{
    if (QListWidgetItem* item = List(this)->item(Index))
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(Object)));
}

int TListBox::ItemIndex() const
{
    return List(this)->currentRow();
}

void TListBox::SetItemIndex(int Index)
{
    const TScopedRestore<bool> fromCode(FFromCode, true);
    // An index outside the list clears the current row.
    List(this)->setCurrentRow(Index >= 0 && Index < Count() ? Index : -1);
}

int TListBox::ItemAtPos(TPoint Pos, bool Existing) const
{
    QListWidget* list = List(this);
    // indexAt expects viewport coordinates, while Pos counts from the list widget's corner,
    // outside any frame.
    const QPoint p = list->viewport()->mapFrom(list, QPoint(Pos.X, Pos.Y));
    const QModelIndex index = list->indexAt(p);
    if (index.isValid())
        return index.row();
    return Existing ? -1 : Count();
}

TRect TListBox::ItemRect(int Index) const
{
    QListWidget* list = List(this);
    const QListWidgetItem* item = list->item(Index);
    if (!item)
        return Rect(0, 0, 0, 0);
    // The reverse of the mapping in ItemAtPos: from the viewport back to the list widget.
    const QRect r = list->visualItemRect(item).translated(list->viewport()->pos());
    return Rect(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
}

} // namespace plat
