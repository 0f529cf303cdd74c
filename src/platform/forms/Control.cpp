#include "platform/forms/Control.h"

#include "platform/forms/CursorShape.h"

#include <QCursor>
#include <QPointer>
#include <QWidget>

namespace plat {

Qt::CursorShape CursorShape(TCursor cursor)
{
    switch (cursor) {
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crHourGlass: return Qt::WaitCursor;
    case crNo: return Qt::ForbiddenCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    default: return Qt::ArrowCursor;
    }
}

void ApplyCursor(QWidget* widget, TCursor cursor)
{
    if (!widget)
        return;
    if (cursor == crDefault)
        widget->unsetCursor();
    else
        widget->setCursor(CursorShape(cursor));
}

TControl::TControl(TComponent* AOwner, QWidget* widget) : TComponent(AOwner), FWidget(widget) {}

TControl::~TControl()
{
    // Children of this control belong to their owners; detach their widgets so deleting ours
    // does not delete theirs behind their backs.
    if (FWidget) {
        const auto children = FWidget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* child : children)
            if (child->property("tessalyControl").toBool())
                child->setParent(nullptr);
        delete FWidget;
    }
}

void TControl::SetParent(TControl* parent)
{
    if (parent == FParent)
        return;
    FParent = parent;
    FWidget->setProperty("tessalyControl", parent != nullptr);
    const QRect geometry = FWidget->geometry();
    FWidget->setParent(parent ? parent->FWidget : nullptr);
    FWidget->setGeometry(geometry);
    if (parent)
        FWidget->setVisible(FVisible);
}

int TControl::Left() const { return FWidget->x(); }
int TControl::Top() const { return FWidget->y(); }
int TControl::Width() const { return FWidget->width(); }
int TControl::Height() const { return FWidget->height(); }
int TControl::ClientWidth() const { return FWidget->contentsRect().width(); }
int TControl::ClientHeight() const { return FWidget->contentsRect().height(); }

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    FWidget->setGeometry(ALeft, ATop, std::max(0, AWidth), std::max(0, AHeight));
}

void TControl::SetVisible(bool value)
{
    FVisible = value;
    // A control without a parent waits for one; windows show themselves.
    if (FParent || IsWindowControl())
        FWidget->setVisible(value);
}

bool TControl::Showing() const
{
    return FWidget->isVisible();
}

void TControl::SetEnabled(bool value)
{
    FEnabled = value;
    FWidget->setEnabled(value);
}

void TControl::SetCaption(const std::string& value)
{
    if (value == FCaption)
        return;
    FCaption = value;
    CaptionChanged();
}

void TControl::SetHint(const std::string& value)
{
    FHint = value;
    FWidget->setToolTip(QString::fromStdString(value));
}

void TControl::SetCursor(TCursor value)
{
    FCursor = value;
    ApplyCursor(FWidget, value);
}

void TControl::Invalidate() { FWidget->update(); }
void TControl::Repaint() { FWidget->repaint(); }
void TControl::SetFocus() { FWidget->setFocus(Qt::OtherFocusReason); }
bool TControl::Focused() const { return FWidget->hasFocus(); }
void TControl::BringToFront() { FWidget->raise(); }

void TControl::Click()
{
    if (OnClick)
        OnClick(this);
}

} // namespace plat
