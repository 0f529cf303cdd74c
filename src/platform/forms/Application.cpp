/*
 * Carries the GUI program from start to end: the constructor creates a QApplication or uses the
 * existing one, RegisterForm picks the main form, Run shows it and enters the event loop, and
 * Terminate leaves that loop. Termination signals travel through a pipe into the loop, so windows
 * close in ordinary GUI-thread code. Exceptions caught around hooks go to the application's
 * handler, or to the log when there is no application. TScreen reports monitor geometry and holds
 * the override cursor.
 */
#include "platform/forms/Application.h"

#include "platform/classes/Log.h"
#include "platform/classes/Thread.h"
#include "platform/forms/CaretTimeout.h"
#include "platform/forms/CursorShape.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "platform/forms/Icon.h"
#include "platform/forms/ModalForms.h"
#include "platform/forms/Monitors.h"
#include "platform/forms/TerminationSignal.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace plat {

TApplication* Application = nullptr;

namespace {
// Created once and kept for the process, so a later application reuses it; -1 means not created
// yet.
int gSignalPipe[2] = { -1, -1 };
bool gEndingOnSignal = false;

// Runs in signal context, where very little may be called, so it only writes a byte to wake the
// notifier.
void onTerminationSignal(int)
{
    const char byte = 1;
    // The result can be ignored: when the pipe is full, the unread bytes already wake the reader.
    [[maybe_unused]] const ssize_t n = write(gSignalPipe[1], &byte, 1);
}

constexpr std::chrono::milliseconds kThreadsAtExitMs { 5000 };

// QApplication keeps referring to argc and argv for its whole life, so these have static storage.
int gNoArgc = 1;
char gNoName[] = "tessaly";
char* gNoArgv[] = { gNoName, nullptr };
} // namespace

TApplication::TApplication(int& argc, char** argv)
    : TComponent(nullptr)
{
    if (!QApplication::instance())
        FOwnedApp = std::make_unique<QApplication>(argc, argv);
    Application = this;
    // The flag is global and would otherwise carry over from an earlier application.
    gEndingOnSignal = false;
    SetIcon(DefaultApplicationIcon());
}

TApplication::TApplication()
    : TApplication(gNoArgc, gNoArgv)
{
}

TApplication::~TApplication()
{
    // Forms go while the GUI library is still up; each sees its BeforeDestruction (OnDestroy).
    DestroyComponents();
    // Workers their components told to stop may still wait for the GUI thread (a last synchronized
    // call, a termination handler): served here, not left blocked while the program ends.
    FinishThreads(kThreadsAtExitMs);
    // An application constructed later may have taken the pointer; it is then left alone.
    if (Application == this)
        Application = nullptr;
}

void TApplication::RegisterForm(TForm* form)
{
    form->AfterConstruction();
    // The first form registered becomes the main form, and later ones do not replace it. If
    // AfterConstruction throws, the form is not taken.
    if (!FMainForm)
        FMainForm = form;
}

void TApplication::CloseOnTerminationSignals()
{
    // The handlers are installed only once the pipe exists, so they never write to descriptor -1.
    if (gSignalPipe[0] < 0 && pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    FSignalNotifier = std::make_unique<QSocketNotifier>(gSignalPipe[0], QSocketNotifier::Read);
    QObject::connect(FSignalNotifier.get(), &QSocketNotifier::activated, [this] {
        char byte;
        // Drains the pipe, so signals that arrived together cause one round of closing. The pipe
        // is non-blocking, so read ends the loop when it is empty.
        while (read(gSignalPipe[0], &byte, 1) > 0) { }
        gEndingOnSignal = true;
        // An open question is ended as its close would; what waits on its answer then sees the end.
        EndOpenMessageBoxes();
        // A modal window closes first, as its close button would, so that what it runs stops the way
        // it stops there (an update's transfer is cancelled); then the main form ends the program.
        std::vector<std::pair<TForm*, TAliveToken>> modal;
        // Closing one form may destroy another, so each pointer travels with a token that is
        // tested before use.
        for (TForm* form : ModalForms())
            modal.emplace_back(form, form->AliveToken());
        for (auto it = modal.rbegin(); it != modal.rend(); ++it)
            if (it->second)
                HandleHookException([form = it->first] { form->Close(); });
        if (FMainForm)
            HandleHookException([this] { FMainForm->Close(); });
        else
            Terminate();
    });
    struct sigaction action { };
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // System calls interrupted by the signal are restarted where possible instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    for (int sig : { SIGTERM, SIGINT, SIGHUP })
        sigaction(sig, &action, nullptr);
}

int TApplication::Run()
{
    CloseOnTerminationSignals();
    FCaretTimeout = std::make_unique<TCaretTimeout>();
    if (FMainForm)
        FMainForm->Show();
    // Showing the form may already have called Terminate. An exit requested before exec has no
    // loop to end, so the flag is what stops the program here.
    if (FTerminated)
        return 0;
    return QApplication::exec();
}

bool EndingOnSignal()
{
    return gEndingOnSignal;
}

void TApplication::Terminate()
{
    FTerminated = true;
    QCoreApplication::exit(0);
}

void TApplication::ProcessMessages()
{
    // The qualifier selects the free function; without it this method would call itself endlessly.
    plat::ProcessMessages();
}

void TApplication::HandleException(const std::exception& e)
{
    if (OnException)
        OnException(e);
    else
        ShowException(e.what());
}

void TApplication::ShowException(const std::string& message)
{
    // Logged first, so the text is recorded before the box waits for an answer.
    LogError(message);
    MessageBox(message, Title.empty() ? "tessaly" : Title, MB_OK | MB_ICONERROR);
}

void ProcessMessages()
{
    if (!QCoreApplication::instance())
        return;
    CheckSynchronize();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Event handlers may have let workers hand over more calls, which run now instead of waiting
    // for the next pass.
    CheckSynchronize();
}

void HandleHookException(const std::function<void()>& block)
{
    // Only exceptions derived from std::exception stop here; others pass on to the caller.
    try {
        block();
    } catch (const std::exception& e) {
        if (Application)
            Application->HandleException(e);
        else
            LogError(e.what());
    }
}

int TScreen::Width() const
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 0;
}

int TScreen::Height() const
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

TRect TScreen::WorkAreaRect() const
{
    const std::vector<TRect> areas = MonitorWorkAreas();
    return areas.empty() ? TRect {} : areas.front();
}

std::vector<TRect> TScreen::MonitorWorkAreas() const
{
    std::vector<TRect> areas;
    for (const TMonitor& m : Monitors())
        areas.push_back(m.WorkareaRect);
    return areas;
}

int TScreen::PixelsPerInch() const
{
    const std::vector<TMonitor> monitors = Monitors();
    // With no monitor known, 96 serves as the density.
    return monitors.empty() ? 96 : monitors.front().PixelsPerInch;
}

void TScreen::SetCursor(TCursor value)
{
    if (value == FCursor)
        return;
    // Qt stacks override cursors, so the previous one is popped before another is pushed. Going
    // from default to A, to B and back to default leaves the stack as it was.
    if (FCursor != crDefault)
        QApplication::restoreOverrideCursor();
    FCursor = value;
    if (value != crDefault) {
        QApplication::setOverrideCursor(QCursor(CursorShape(value)));
    }
}

TScreen& Screen()
{
    static TScreen screen;
    return screen;
}

} // namespace plat
