/*
 * Draws panels and pictures on custom Qt widgets that stand behind TPanel and TImage. The controls
 * create their widget in the constructor and copy each property into it, then call Invalidate so
 * that the next paint reads the new values. Mouse events take the opposite way: ImageWidget
 * translates them and hands them to its TImage, which calls the user's handlers.
 */
#include "platform/forms/ExtCtrls.h"

#include "platform/canvas/PictureFormat.h"

#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

namespace plat {

namespace {

// Paints from its own copies of bevel and caption, which TPanel keeps up to date.
class PanelWidget : public QWidget {
public:
    TBevelCut bevel = TBevelCut::bvRaised;
    QString caption;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        if (autoFillBackground())
            p.fillRect(rect(), palette().color(QPalette::Window));
        // Other bevel values draw no edge. Raised and lowered differ only in which sides get the
        // light colour.
        if (bevel == TBevelCut::bvLowered || bevel == TBevelCut::bvRaised) {
            const QColor light = palette().color(QPalette::Light);
            const QColor dark = palette().color(QPalette::Dark);
            const QColor topLeft = bevel == TBevelCut::bvRaised ? light : dark;
            const QColor bottomRight = bevel == TBevelCut::bvRaised ? dark : light;
            p.setPen(topLeft);
            p.drawLine(0, 0, width() - 1, 0);
            p.drawLine(0, 0, 0, height() - 1);
            // Drawn second, so the dark or light of these sides also takes the top right and
            // bottom left corner pixels.
            p.setPen(bottomRight);
            p.drawLine(width() - 1, 0, width() - 1, height() - 1);
            p.drawLine(0, height() - 1, width() - 1, height() - 1);
        }
        if (!caption.isEmpty()) {
            p.setPen(palette().color(QPalette::WindowText));
            p.drawText(rect(), Qt::AlignCenter, caption);
        }
    }
};

// Qt's buttons() is the state after the event: a left press includes ssLeft, while the release of
// that button no longer does.
TShiftState shiftOf(const QMouseEvent* e)
{
    TShiftState s = 0;
    if (e->modifiers() & Qt::ShiftModifier)
        s |= ssShift;
    if (e->modifiers() & Qt::ControlModifier)
        s |= ssCtrl;
    if (e->modifiers() & Qt::AltModifier)
        s |= ssAlt;
    if (e->buttons() & Qt::LeftButton)
        s |= ssLeft;
    if (e->buttons() & Qt::RightButton)
        s |= ssRight;
    if (e->buttons() & Qt::MiddleButton)
        s |= ssMiddle;
    return s;
}

// Uses button(), the one that changed, where shiftOf reads those still held.
TMouseButton buttonOf(const QMouseEvent* e)
{
    if (e->button() == Qt::RightButton)
        return TMouseButton::mbRight;
    if (e->button() == Qt::MiddleButton)
        return TMouseButton::mbMiddle;
    return TMouseButton::mbLeft;
}

} // namespace

class ImageWidget : public QWidget {
public:
    explicit ImageWidget(TImage* owner)
        : owner_(owner)
    {
    }
    QImage image;
    bool stretch = false;
    bool center = false;
    bool proportional = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Until a picture is loaded nothing is drawn.
        if (image.isNull())
            return;
        QPainter p(this);
        QRect target(QPoint(0, 0), image.size());
        // A 200x100 picture in a 100x100 control fills it when stretched; with proportional it
        // becomes 100x50 at the top left, and center moves it down to y = 25. Proportional has no
        // effect without stretch.
        if (stretch) {
            target = rect();
            if (proportional) {
                QSize s = image.size().scaled(size(), Qt::KeepAspectRatio);
                target = QRect(QPoint(0, 0), s);
            }
        }
        // Without stretch a picture larger than the control gets a negative origin, so its middle
        // part shows.
        if (center)
            target.moveCenter(rect().center());
        // Smoothing matters only when the picture is scaled; otherwise it is drawn at its own
        // size.
        p.setRenderHint(QPainter::SmoothPixmapTransform, stretch);
        p.drawImage(target, image);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        owner_->MousePressed(
            buttonOf(e), shiftOf(e), e->position().toPoint().x(), e->position().toPoint().y());
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        const QPoint at = e->position().toPoint();
        // Qt keeps sending the mouse to the pressed widget, so a release can lie outside it, even
        // at negative coordinates. The last argument tells MouseReleased which case it is.
        owner_->MouseReleased(buttonOf(e), shiftOf(e), at.x(), at.y(), rect().contains(at));
    }

private:
    // A plain back pointer: the constructor only stores it, because TImage is still being
    // constructed at that time.
    TImage* owner_;
};

TPanel::TPanel(TComponent* AOwner)
    : TControl(AOwner, new PanelWidget)
{
}

void TPanel::SetBevelOuter(TBevelCut value)
{
    FBevelOuter = value;
    // The cast holds because the constructor gave TControl a PanelWidget.
    static_cast<PanelWidget*>(Widget())->bevel = value;
    Invalidate();
}

void TPanel::CaptionChanged()
{
    static_cast<PanelWidget*>(Widget())->caption = QString::fromStdString(Caption());
    Invalidate();
}

TImage::TImage(TComponent* AOwner)
    : TControl(AOwner, new ImageWidget(this))
{
}

namespace {
// Gives a writable widget even for a const TImage. The cast relies on the ImageWidget created in
// the constructor.
ImageWidget* view(const TImage* image)
{
    return static_cast<ImageWidget*>(image->Widget());
}
} // namespace

// False when the file cannot be opened or its bytes are no picture; the picture shown before then
// stays.
bool TImage::LoadFromFile(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return LoadFromBytes(file.readAll().toStdString());
}

bool TImage::LoadFromBytes(const std::string& bytes)
{
    // Decoded into a local first, so a failure leaves the current picture and its size untouched.
    QImage image = DecodePicture(bytes.data(), bytes.size());
    if (image.isNull())
        return false;
    view(this)->image = image;
    Invalidate();
    return true;
}

bool TImage::Empty() const
{
    return view(this)->image.isNull();
}
// 0 while there is no picture, as for the height. This is the picture's own size, not the size it
// is drawn at.
int TImage::PictureWidth() const
{
    return view(this)->image.width();
}
int TImage::PictureHeight() const
{
    return view(this)->image.height();
}

void TImage::SetStretch(bool value)
{
    view(this)->stretch = value;
    Invalidate();
}

void TImage::SetCenter(bool value)
{
    view(this)->center = value;
    Invalidate();
}

void TImage::SetProportional(bool value)
{
    view(this)->proportional = value;
    Invalidate();
}

void TImage::MousePressed(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseDown)
        OnMouseDown(this, button, shift, x, y);
}

void TImage::MouseReleased(TMouseButton button, TShiftState shift, int x, int y, bool inside)
{
    // The class library clicks on release of the left button over the control, after OnMouseUp.
    if (OnMouseUp)
        OnMouseUp(this, button, shift, x, y);
    // Releasing outside the control gives up the click, though OnMouseUp was still called.
    if (inside && button == TMouseButton::mbLeft)
        Click();
}

} // namespace plat
