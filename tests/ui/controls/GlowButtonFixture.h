#pragma once
// A 100 x 41 glow button on a shown form, with injected glow and repeat ticks and the pointer kept
// away, so that enter and leave come only from what a test sends; the input helpers the glow
// button tests share.

#include "ui/controls/DizGlowButton.h"

#include "platform/forms/Timer.h"

#include "ControlHost.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QTest>

#include <string>

namespace glowtest {

struct ButtonFixture {
    explicit ButtonFixture(const std::string& caption)
    {
        button.SetParent(&host.form);
        button.SetBounds(10, 10, 100, 41);
        button.SetCaption(caption);
    }
    QWidget* W() const { return button.Widget(); }
    void Press(QPoint at = { 20, 20 }) { QTest::mousePress(W(), Qt::LeftButton, {}, at); }
    void Release(QPoint at = { 20, 20 }) { QTest::mouseRelease(W(), Qt::LeftButton, {}, at); }
    void Move(QPoint at, Qt::MouseButtons held = Qt::LeftButton)
    {
        QMouseEvent e(QEvent::MouseMove, at, W()->mapToGlobal(at), Qt::NoButton, held, Qt::NoModifier);
        QApplication::sendEvent(W(), &e);
    }
    void Click(QPoint at = { 20, 20 })
    {
        Press(at);
        Release(at);
    }
    // The pointer over the button, as the host reports it.
    void Enter()
    {
        const plat::TPoint p = button.ClientToScreen({ 50, 20 });
        QCursor::setPos(p.X, p.Y);
        button.Perform(plat::CM_MOUSEENTER, 0, 0);
    }
    void Focus()
    {
        button.SetFocus();
        testenv::waitUntil([&] { return button.Focused(); });
    }
    QImage Face() { return host.Grab(button); }

    // Before anything shows, so that no real enter arrives.
    struct CursorAway {
        CursorAway() { QCursor::setPos(0, 0); }
    } away;
    plat::TManualTickSource ticks;
    controlstest::Host host;
    TDizGlowButton button { nullptr };
};

} // namespace glowtest
