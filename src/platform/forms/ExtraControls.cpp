/*
 * Backs three controls with Qt widgets: a shape painted by hand, a progress bar and a scroll box.
 * Each constructor hands its widget to TControl, and later calls cast Widget() back to that type.
 * The shape's setters store values and repaint, while the progress bar keeps its numbers in Qt
 * alone. In the scroll box, events from the children lead to a refit of the content, from which Qt
 * derives the scroll bars.
 */
#include "platform/forms/ExtraControls.h"

#include "platform/canvas/DeviceContext.h"

#include <QChildEvent>
#include <QEvent>
#include <QPainter>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>

namespace plat {

class ShapeWidget : public QWidget {
public:
    explicit ShapeWidget(TShape* owner)
        : FOwner(owner)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const int pw = std::max(FOwner->FPenWidth, 0);
        // Qt centres the stroke on the outline, so the figure shrinks by a whole pen width and
        // starts half of one in. At width 65 and pen 4 the outline runs from 2 to 63 and the
        // stroke from 0 to 65.
        double w = width() - pw;
        double h = height() - pw;
        const bool square = FOwner->FShape == TShapeType::stSquare
            || FOwner->FShape == TShapeType::stRoundSquare || FOwner->FShape == TShapeType::stCircle;
        double x = pw / 2.0;
        double y = pw / 2.0;
        // The shorter side wins and the figure is centred: 100 by 60 with pen 2 gives side 58 at x
        // 21, y 1.
        if (square) {
            const double side = std::min(w, h);
            x += (w - side) / 2;
            y += (h - side) / 2;
            w = h = side;
        }
        // Width 0 needs NoPen, as Qt would draw a zero-width pen as a one-pixel line.
        if (pw > 0)
            painter.setPen(QPen(
                ToQColor(ColorToRGB(FOwner->FPenColor)), pw, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        else
            painter.setPen(Qt::NoPen);
        // bsClear keeps the painter's default of no brush, leaving the inside unfilled.
        if (FOwner->FBrushStyle == TShapeBrushStyle::bsSolid)
            painter.setBrush(ToQColor(ColorToRGB(FOwner->FBrushColor)));
        // A pen wider than the control would make the size negative; it is held at zero.
        const QRectF r(x, y, std::max(w, 0.0), std::max(h, 0.0));
        switch (FOwner->FShape) {
        case TShapeType::stRectangle:
        case TShapeType::stSquare:
            painter.drawRect(r);
            break;
        case TShapeType::stRoundRect:
        case TShapeType::stRoundSquare: {
            const double radius = std::min(r.width(), r.height()) / 8;
            painter.setRenderHint(QPainter::Antialiasing);
            painter.drawRoundedRect(r, radius, radius);
            break;
        }
        case TShapeType::stEllipse:
        case TShapeType::stCircle:
            painter.setRenderHint(QPainter::Antialiasing);
            painter.drawEllipse(r);
            break;
        }
    }

private:
    TShape* FOwner;
};

// The widget is built before TShape's own fields, so its constructor may only store the pointer.
TShape::TShape(TComponent* AOwner)
    : TControl(AOwner, new ShapeWidget(this))
{
    SetBounds(0, 0, 65, 65);
}

void TShape::SetShape(TShapeType value)
{
    FShape = value;
    Invalidate();
}

void TShape::SetPen(TColor color, int width)
{
    FPenColor = color;
    FPenWidth = std::max(width, 0);
    Invalidate();
}

void TShape::SetBrush(TColor color, TShapeBrushStyle style)
{
    FBrushColor = color;
    FBrushStyle = style;
    Invalidate();
}

namespace {

QProgressBar* Bar(const TControl* control)
{
    return static_cast<QProgressBar*>(control->Widget());
}

} // namespace

TProgressBar::TProgressBar(TComponent* AOwner)
    : TControl(AOwner, new QProgressBar)
{
    Bar(this)->setRange(0, 100);
    Bar(this)->setValue(0);
    Bar(this)->setTextVisible(false);
    SetBounds(0, 0, 150, 17);
}

int TProgressBar::Min() const
{
    return Bar(this)->minimum();
}

int TProgressBar::Max() const
{
    return Bar(this)->maximum();
}

int TProgressBar::Position() const
{
    return Bar(this)->value();
}

void TProgressBar::SetMin(int value)
{
    // Qt raises the maximum along with a minimum set above it.
    Bar(this)->setMinimum(value);
}

void TProgressBar::SetMax(int value)
{
    Bar(this)->setMaximum(value);
}

void TProgressBar::SetPosition(int value)
{
    // Qt ignores a value outside the range, so it is clamped first: 150 in 0..100 becomes 100.
    Bar(this)->setValue(std::clamp(value, Min(), std::max(Min(), Max())));
}

namespace {

// Keeps the scrolled widget as large as its children reach (and at least the visible area).
class ScrollBoxArea : public QScrollArea {
public:
    ScrollBoxArea()
    {
        setWidgetResizable(false);
        auto* content = new QWidget;
        content->installEventFilter(this);
        setWidget(content);
    }

    void FitContent()
    {
        QWidget* content = widget();
        int right = 0;
        int bottom = 0;
        for (QWidget* child : content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // Tests the child's own hidden flag, so children count even before the box is on
            // screen.
            if (child->isHidden())
                continue;
            // QRect::right() is left + width - 1: a child at 10, 50 wide, gives 59 and reaches 60.
            right = std::max(right, child->geometry().right() + 1);
            bottom = std::max(bottom, child->geometry().bottom() + 1);
        }
        content->resize(std::max(right, viewport()->width()), std::max(bottom, viewport()->height()));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ChildAdded:
            // Filtering each new direct child lets its later moves, resizes, shows and hides
            // trigger a refit.
            if (watched == widget())
                static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
            FitContent();
            break;
        case QEvent::ChildRemoved:
        case QEvent::Resize:
        case QEvent::Move:
        case QEvent::Show:
        case QEvent::Hide:
            // FitContent itself resizes the content, so the content's own events must not call it
            // again.
            if (watched != widget())
                FitContent();
            break;
        default:
            break;
        }
        // QScrollArea watches the content's resizes here to update its scroll bars.
        return QScrollArea::eventFilter(watched, event);
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QScrollArea::resizeEvent(event);
        FitContent();
    }
};

ScrollBoxArea* Area(const TControl* control)
{
    return static_cast<ScrollBoxArea*>(control->Widget());
}

} // namespace

TScrollBox::TScrollBox(TComponent* AOwner)
    : TControl(AOwner, new ScrollBoxArea)
{
    // FitContent measures only this widget's direct children.
    SetContainerWidget(Area(this)->widget());
    SetBounds(0, 0, 185, 41);
}

void TScrollBox::SetBorderStyle(TControlBorderStyle value)
{
    FBorderStyle = value;
    if (value == TControlBorderStyle::bsNone)
        Area(this)->setFrameShape(QFrame::NoFrame);
    else
        Area(this)->setFrameShape(QFrame::StyledPanel);
    Area(this)->setFrameShadow(FCtl3D ? QFrame::Sunken : QFrame::Plain);
}

void TScrollBox::SetCtl3D(bool value)
{
    FCtl3D = value;
    // The shadow is chosen in SetBorderStyle, so the current style is applied again.
    SetBorderStyle(FBorderStyle);
}

int TScrollBox::VertScrollRange() const
{
    // Full content height, visible part included: with 40 visible and children reaching 120 it is
    // 120, while positions end at 80.
    return Area(this)->widget()->height();
}

int TScrollBox::VertScrollPosition() const
{
    return Area(this)->verticalScrollBar()->value();
}

void TScrollBox::SetVertScrollPosition(int value)
{
    Area(this)->verticalScrollBar()->setValue(value);
}

} // namespace plat
