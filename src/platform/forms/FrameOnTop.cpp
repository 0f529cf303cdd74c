#include "platform/forms/FrameOnTop.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <cmath>

namespace plat {

namespace {

class TFrameOnTop : public QWidget {
public:
    explicit TFrameOnTop(QAbstractScrollArea* Area)
        : QWidget(Area)
        , FArea(Area)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(Area->rect());
        Area->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Resize)
            setGeometry(FArea->rect());
        else if (e->type() == QEvent::ChildAdded)
            raise();
        return false;
    }

    void paintEvent(QPaintEvent*) override
    {
        // At whole scales the style's frame shows whole; at fractional ones its lines fall on
        // pixels the viewport covers or the area does not own.
        const qreal ratio = devicePixelRatioF();
        if (ratio == std::floor(ratio) || FArea->frameShape() == QFrame::NoFrame || FArea->frameWidth() <= 0)
            return;
        // The colours of the frame's outer lines, as the style draws them at scale 1.
        QImage frame(FArea->size(), QImage::Format_ARGB32_Premultiplied);
        frame.fill(Qt::transparent);
        {
            QStyleOptionFrame opt;
            opt.initFrom(FArea);
            opt.rect = FArea->frameRect();
            opt.frameShape = FArea->frameShape();
            opt.lineWidth = FArea->lineWidth();
            opt.midLineWidth = FArea->midLineWidth();
            if (FArea->frameShadow() == QFrame::Sunken)
                opt.state |= QStyle::State_Sunken;
            else if (FArea->frameShadow() == QFrame::Raised)
                opt.state |= QStyle::State_Raised;
            QPainter p(&frame);
            FArea->style()->drawControl(QStyle::CE_ShapedFrame, &opt, &p, FArea);
        }
        const int w = width(), h = height();
        // The outermost device pixels wholly inside the widget: the host's clip, however it
        // rounds the widget's edges, keeps them.
        const QPointF origin = mapTo(window(), QPointF(0, 0)) * ratio;
        const auto inner = [](qreal edge) { return static_cast<int>(std::ceil(edge - 1e-6)); };
        const auto outer = [](qreal edge) { return static_cast<int>(std::floor(edge + 1e-6)) - 1; };
        const int left = inner(origin.x()), top = inner(origin.y());
        const int right = outer(origin.x() + w * ratio), bottom = outer(origin.y() + h * ratio);
        // Device column or row N as a rectangle of this widget's coordinates.
        const auto x = [&](int n) { return (n - origin.x()) / ratio; };
        const auto y = [&](int n) { return (n - origin.y()) / ratio; };
        QPainter p(this);
        const auto line = [&](QRectF r, QPoint from) {
            const QColor c = frame.pixelColor(from);
            if (c.alpha() != 0)
                p.fillRect(r, c);
        };
        line(QRectF(QPointF(x(left), y(top)), QPointF(x(right + 1), y(top + 1))), QPoint(w / 2, 0));
        line(QRectF(QPointF(x(left), y(bottom)), QPointF(x(right + 1), y(bottom + 1))), QPoint(w / 2, h - 1));
        line(QRectF(QPointF(x(left), y(top)), QPointF(x(left + 1), y(bottom + 1))), QPoint(0, h / 2));
        line(QRectF(QPointF(x(right), y(top)), QPointF(x(right + 1), y(bottom + 1))), QPoint(w - 1, h / 2));
    }

private:
    QAbstractScrollArea* FArea;
};

} // namespace

void KeepFrameOnTop(QWidget* Widget)
{
    auto* area = qobject_cast<QAbstractScrollArea*>(Widget);
    if (!area || area->frameShape() == QFrame::NoFrame)
        return;
    new TFrameOnTop(area);
}

} // namespace plat
