/*
 * Shows check rows in a QListWidget and keeps their objects in FObjects, a vector parallel to the
 * rows. Rows are added and cleared in both together, so an index means the same row in each.
 * Methods that add rows or change their check or enabled state hold FFromCode set meanwhile, which
 * keeps OnClickCheck for the user's changes.
 */
#include "platform/forms/CheckLst.h"

#include "platform/classes/ScopedRestore.h"

#include <QBrush>
#include <QColor>
#include <QListWidget>

namespace plat {

namespace {

QListWidget* List(const TControl* control)
{
    // The cast holds because the constructor hands TControl a QListWidget.
    return static_cast<QListWidget*>(control->Widget());
}

Qt::ItemFlags RowFlags(bool enabled)
{
    return enabled ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable : Qt::ItemFlags();
}

} // namespace

TCheckListBox::TCheckListBox(TComponent* AOwner)
    : TControl(AOwner, new QListWidget)
{
    // Qt emits itemChanged for changes of flags and colours too, not just checks. It runs inside
    // the setter that caused it, while FFromCode is still set.
    QObject::connect(List(this), &QListWidget::itemChanged, [this](QListWidgetItem*) {
        if (!FFromCode && OnClickCheck && !ComponentState().csLoading)
            OnClickCheck(this);
    });
}

int TCheckListBox::AddItem(const std::string& Text, TObject* Object)
{
    const TScopedRestore<bool> fromCode(FFromCode, true);
    auto* item = new QListWidgetItem(QString::fromStdString(Text));
    item->setFlags(RowFlags(true));
    item->setCheckState(Qt::Unchecked);
    List(this)->addItem(item);
    FObjects.push_back(Object);
    // Rows are appended, so the new one is last: with three rows before, the answer is 3.
    return Count() - 1;
}

void TCheckListBox::Clear()
{
    const TScopedRestore<bool> fromCode(FFromCode, true);
    List(this)->clear();
    FObjects.clear();
}

int TCheckListBox::Count() const
{
    return List(this)->count();
}

std::string TCheckListBox::Items(int Index) const
{
    const QListWidgetItem* item = List(this)->item(Index);
    return item ? item->text().toStdString() : std::string();
}

TObject* TCheckListBox::Objects(int Index) const
{
    // The vector does not check its index, so it is tested here. The -1 that ItemIndex gives
    // without a current row yields null.
    return Index >= 0 && Index < Count() ? FObjects[static_cast<size_t>(Index)] : nullptr;
}

void TCheckListBox::SetObjects(int Index, TObject* Object)
{
    if (Index >= 0 && Index < Count())
        FObjects[static_cast<size_t>(Index)] = Object;
}

bool TCheckListBox::Checked(int Index) const
{
    const QListWidgetItem* item = List(this)->item(Index);
    return item && item->checkState() == Qt::Checked;
}

void TCheckListBox::SetChecked(int Index, bool Value)
{
    const TScopedRestore<bool> fromCode(FFromCode, true);
    // An index outside the list gives a null item and changes nothing.
    if (QListWidgetItem* item = List(this)->item(Index))
        item->setCheckState(Value ? Qt::Checked : Qt::Unchecked);
}

bool TCheckListBox::ItemEnabled(int Index) const
{
    const QListWidgetItem* item = List(this)->item(Index);
    return item && (item->flags() & Qt::ItemIsEnabled);
}

void TCheckListBox::SetItemEnabled(int Index, bool Value)
{
    const TScopedRestore<bool> fromCode(FFromCode, true);
    if (QListWidgetItem* item = List(this)->item(Index)) {
        // Both this and the colour change below emit itemChanged, so the guard has to span the
        // two.
        item->setFlags(RowFlags(Value));
        // Grey text as the system draws a disabled row, whatever colours the list's font brings.
        item->setForeground(Value ? QBrush() : QBrush(QColor(0x80, 0x80, 0x80)));
    }
}

int TCheckListBox::ItemIndex() const
{
    return List(this)->currentRow();
}

void TCheckListBox::SetItemIndex(int Index)
{
    List(this)->setCurrentRow(Index);
}

} // namespace plat
