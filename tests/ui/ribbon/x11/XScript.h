#pragma once
// Input at X level as scripts: each step waits for its condition, then sends its xdotool command
// without waiting for the program, so the nested loops the input starts (menus, toolbar drags) run
// while the script goes on from a timer inside them; a script that stalls closes what it opened
// and reports the step it stalled at.

#include "TestEnv.h"
#include "TimeFactor.h"
#include "XvfbSession.h"

#include <QApplication>
#include <QCursor>
#include <QProcess>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace demox {

using namespace std::chrono_literals;

struct Step {
    std::function<bool()> ready; // empty: at once
    std::string xdo; // empty: nothing to send
    std::string what;
};

inline Step Key(const std::string& K)
{
    return { {}, "key " + K, "key " + K };
}

inline Step Until(std::function<bool()> Ready, const std::string& What)
{
    return { std::move(Ready), {}, What };
}

inline Step MoveTo(QPoint P)
{
    return { {}, "mousemove " + std::to_string(P.x()) + " " + std::to_string(P.y()),
        "move to " + std::to_string(P.x()) + "," + std::to_string(P.y()) };
}

inline Step Arrived(QPoint P)
{
    return Until([P] { return QCursor::pos() == P; },
        "pointer at " + std::to_string(P.x()) + "," + std::to_string(P.y()));
}

// Runs Steps; true once every step ran; otherwise false with the stalled step in Stalled.
inline bool Run(std::vector<Step> Steps, std::string* Stalled = nullptr, std::chrono::seconds Timeout = 30s)
{
    struct State {
        std::vector<Step> steps;
        size_t next = 0;
        std::unique_ptr<QProcess> running;
        std::chrono::steady_clock::time_point deadline;
        bool finished = false, ok = false;
        std::string stalled;
    };
    auto state = std::make_shared<State>();
    state->steps = std::move(Steps);
    state->deadline = std::chrono::steady_clock::now()
        + std::chrono::duration_cast<std::chrono::steady_clock::duration>(Timeout * testenv::timeFactor());
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [state, timer] {
        if (state->finished)
            return;
        if (state->running && state->running->state() != QProcess::NotRunning)
            return;
        if (state->next == state->steps.size()) {
            state->finished = state->ok = true;
            timer->stop();
            timer->deleteLater();
            return;
        }
        const Step& s = state->steps[state->next];
        if (std::chrono::steady_clock::now() > state->deadline) {
            state->stalled = s.what;
            state->finished = true;
            timer->stop();
            timer->deleteLater();
            // Whatever the script opened closes, so the test goes on to report.
            testenv::XdoTool("mouseup 1");
            while (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
            return;
        }
        if (s.ready && !s.ready())
            return;
        if (!s.xdo.empty()) {
            state->running = std::make_unique<QProcess>();
            state->running->startCommand(QString::fromStdString("xdotool " + s.xdo));
        }
        ++state->next;
    });
    timer->start(10);
    testenv::waitUntil([&] { return state->finished; }, Timeout + 30s);
    if (Stalled)
        *Stalled = state->stalled;
    return state->ok;
}

} // namespace demox
