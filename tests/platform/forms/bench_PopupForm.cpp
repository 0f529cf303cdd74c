// A popup form shown up to its first paint, and 100 pointer moves to a control holding the
// capture, each against a plain QWidget doing the same (the popup's window flags; grabMouse):
// best of several interleaved rounds, printed as ratios. The goal is within 2x of the peer.

#include "platform/forms/Capture.h"
#include "platform/forms/CustomControl.h"
#include "platform/forms/Form.h"
#include "platform/forms/PopupForm.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

// One timing covers this many shows, so the printed seconds are for all of them together.
constexpr int kShows = 50;
constexpr int kMoves = 100;

double Seconds(const std::function<void()>& work)
{
    // The steady clock does not jump when the system time is set.
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Counts the paints of a widget.
class PaintCount : public QObject {
public:
    // Has to be built before the widget is shown, or the first paint could pass uncounted.
    explicit PaintCount(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Passes the event on, so the widget still paints itself.
        return false;
    }
    int paints = 0;
};

void UntilPainted(const PaintCount& count)
{
    // Sleeps until events arrive instead of spinning, which would add to the measured time. There
    // is no time limit: the widget must already be shown and due for a paint.
    while (count.paints == 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void ShowPopupForm(plat::TForm& owner)
{
    auto* popup = new plat::TPopupForm(&owner);
    popup->SetBounds(120, 140, 150, 90);
    const PaintCount count(popup->Widget());
    popup->Show();
    UntilPainted(count);
    // Freeing is part of the timing on both sides, as are creation and the first paint.
    plat::Free(popup);
}

void ShowPeer(QWidget& owner)
{
    auto* popup = new QWidget(&owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    popup->setGeometry(120, 140, 150, 90);
    const PaintCount count(popup);
    popup->show();
    UntilPainted(count);
    delete popup;
}

class Pad : public plat::TCustomControl {
public:
    explicit Pad(plat::TComponent* owner)
        : plat::TCustomControl(owner)
    {
        OnMouseMove = [this](plat::TObject*, plat::TShiftState, int, int) { ++moves; };
    }
    int moves = 0;
};

class PeerPad : public QWidget {
public:
    using QWidget::QWidget;
    int moves = 0;

protected:
    void mouseMoveEvent(QMouseEvent*) override { ++moves; }
};

// The pointer runs over the window and off it, the way a drag does.
void Moves(QWindow* window)
{
    // The path goes from (20, 30) to (317, 129). The pads cover x from 10 to 59, so from i = 14 (x
    // = 62) on only the capture brings them the moves; from i = 94 (x = 302) on the pointer is
    // outside the 300-pixel window too.
    for (int i = 0; i < kMoves; ++i)
        QTest::mouseMove(window, QPoint(20 + i * 3, 30 + i));
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform when built. The 0 keeps a value that
    // the caller has already set.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    // Offscreen grabs in-process only, and says so at each grab.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 7;

    plat::TForm owner(nullptr);
    owner.SetBounds(100, 100, 300, 200);
    owner.Show();
    QWidget peerOwner;
    peerOwner.setGeometry(100, 100, 300, 200);
    peerOwner.show();

    Pad pad(&owner);
    pad.SetParent(&owner);
    pad.SetBounds(10, 10, 50, 50);
    PeerPad peerPad(&peerOwner);
    peerPad.setGeometry(10, 10, 50, 50);
    // Without tracking, a widget gets moves only while a button is held, and these moves press
    // none.
    peerPad.setMouseTracking(true);
    peerPad.show();
    // Handles the pending show and paint events of both windows here, so that they don't fall into
    // the first round.
    QCoreApplication::processEvents();

    // Larger than any real timing, so the first round replaces them and later rounds can only
    // lower them.
    double showOurs = 1e9, showPeer = 1e9, moveOurs = 1e9, movePeer = 1e9;
    for (int round = 0; round < rounds; ++round) {
        // Both sides take turns within a round, so a slow spell of the machine doesn't hit one of
        // them alone. The minimum then drops the disturbed rounds.
        showOurs = std::min(showOurs, Seconds([&] {
            for (int i = 0; i < kShows; ++i)
                ShowPopupForm(owner);
        }));
        showPeer = std::min(showPeer, Seconds([&] {
            for (int i = 0; i < kShows; ++i)
                ShowPeer(peerOwner);
        }));
        pad.moves = 0;
        moveOurs = std::min(moveOurs, Seconds([&] {
            // Taking and releasing the capture is timed as well, matching grabMouse and
            // releaseMouse on the other side.
            plat::SetCaptureControl(&pad);
            Moves(owner.Widget()->windowHandle());
            plat::ReleaseCapture();
        }));
        peerPad.moves = 0;
        movePeer = std::min(movePeer, Seconds([&] {
            peerPad.grabMouse();
            Moves(peerOwner.windowHandle());
            peerPad.releaseMouse();
        }));
        // The ratio means something only if both pads saw all 100 moves; a shortfall is reported,
        // and the run goes on.
        if (pad.moves != kMoves || peerPad.moves != kMoves)
            std::fprintf(stderr, "moves seen: ours %d, peer %d of %d\n", pad.moves, peerPad.moves, kMoves);
    }
    std::printf("popup shown to its first paint (x%d): form %.4f s, QWidget %.4f s, ratio %.2f\n", kShows,
        showOurs, showPeer, showOurs / showPeer);
    std::printf("%d captured moves: control %.4f s, QWidget grabMouse %.4f s, ratio %.2f\n", kMoves, moveOurs,
        movePeer, moveOurs / movePeer);
    return 0;
}
