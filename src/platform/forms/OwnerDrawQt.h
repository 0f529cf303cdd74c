#pragma once
// For the forms layer: the item delegate of owner-drawn and fixed-height lists.

#include "platform/forms/OwnerDraw.h"

#include <QStyledItemDelegate>

namespace plat {

class TCanvas;
class TControl;

// Rows of a fixed height; with a handler set, each row is painted through it on the canvas.
class FixedItemDelegate : public QStyledItemDelegate {
public:
    FixedItemDelegate(TControl* control, TCanvas* canvas, QObject* parent);
    int ItemHeight = 0; // 0: the host's own
    bool OwnerDraw = false;
    TDrawItemEvent* Handler = nullptr;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    TControl* FControl;
    TCanvas* FCanvas;
};

// Fills the canvas's colours for the state and runs the handler (or draws the text) over painter.
void PaintOwnerDrawnItem(TControl* control, TCanvas& canvas, const TDrawItemEvent& handler, QPainter* painter,
    int index, const QRect& rect, TOwnerDrawState state, const QString& text);

} // namespace plat
