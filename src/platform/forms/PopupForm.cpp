#include "platform/forms/PopupForm.h"

#include "platform/forms/Application.h"
#include "platform/forms/Monitors.h"

#include <QApplication>
#include <QMetaObject>
#include <QRegion>
#include <QWidget>

#include <algorithm>

namespace plat {

namespace {
constexpr int kGripSize = 9;
} // namespace

TPopupForm::TPopupForm(TComponent* AOwner)
    : TForm(AOwner)
{
    SetBorderStyle(TFormBorderStyle::bsNone);
    SetPopupWindow(true);
}

void TPopupForm::SetParent(TControl* AParent)
{
    const QRect geometry = Widget()->geometry();
    TForm::SetParent(AParent);
    // In the control's list, but a window of its own over the control's window.
    ApplyWindowFlags();
    Widget()->setGeometry(geometry);
}

void TPopupForm::DoDeactivate()
{
    const TAliveToken alive = AliveToken();
    TForm::DoDeactivate();
    if (!alive)
        return; // freed by OnDeactivate
    // Deferred: the activation may come straight back (a click on the popup's own owner that
    // reopens it), and a handler above may free the popup.
    QMetaObject::invokeMethod(
        Widget(),
        [this, alive] {
            if (alive)
                HandleHookException([this] { DeferredHide(); });
        },
        Qt::QueuedConnection);
}

bool TPopupForm::HandedToOwnPopup() const
{
    // A popup this one opened (owned, directly or through its controls) took the activation: a
    // cascade of drop-downs stays open while any of its popups is active.
    const QWidget* active = QApplication::activeWindow();
    for (const TComponent* c = active ? TControl::FromWidget(const_cast<QWidget*>(active)) : nullptr; c;
         c = c->Owner())
        if (c == this)
            return active != Widget();
    return false;
}

void TPopupForm::DeferredHide()
{
    if (!FHideOnDeactivate || !Visible() || Active() || HandedToOwnPopup())
        return;
    if (!CloseQuery())
        return;
    const TAliveToken alive = AliveToken();
    Hide();
    // OnHide may have freed the popup.
    if (!alive || !OnDeactivateHide)
        return;
    const TNotifyEvent handler = OnDeactivateHide;
    handler(this);
}

void TPopupForm::PlaceWithin(int X, int Y)
{
    const TRect area = MonitorFromPoint({ X, Y }).WorkareaRect;
    int left = X, top = Y;
    if (!area.IsEmpty()) {
        left = std::max(area.Left, std::min(left, area.Right - Width()));
        top = std::max(area.Top, std::min(top, area.Bottom - Height()));
    }
    SetBounds(left, top, Width(), Height());
}

void TPopupForm::SetMask(const std::vector<TRect>& Region)
{
    QRegion region;
    for (const TRect& r : Region)
        region += QRect(r.Left, r.Top, r.Width(), r.Height());
    if (region.isEmpty())
        Widget()->clearMask();
    else
        Widget()->setMask(region);
}

int TPopupForm::HitTest(int X, int Y) const
{
    if (X >= Width() - kGripSize && X < Width() && Y >= Height() - kGripSize && Y < Height())
        return HTBOTTOMRIGHT;
    return TForm::HitTest(X, Y);
}

} // namespace plat
