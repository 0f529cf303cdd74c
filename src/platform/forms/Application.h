#pragma once
// The program object: owns the forms, runs the message loop, shows unhandled exceptions.
// One instance lives in main() (and in tests that need forms); `Application` points at it.

#include "platform/canvas/Types.h"
#include "platform/classes/Component.h"
#include "platform/forms/Control.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QApplication;
class QSocketNotifier;

namespace plat {

class TForm;
class TCaretTimeout;
class TIcon;

class TApplication : public TComponent {
public:
    // Uses the running QApplication, or makes one from the arguments.
    TApplication(int& argc, char** argv);
    TApplication();
    ~TApplication() override;

    void Initialize() { }
    bool MainFormOnTaskBar = false;
    std::string Title;

    // Creates a form owned by the application; the first one becomes the main form.
    template <class T> void CreateForm(T*& ref)
    {
        ref = new T(this);
        RegisterForm(ref);
    }
    TForm* MainForm() const { return FMainForm; }

    // Shows the main form and runs the message loop until Terminate.
    int Run();
    void Terminate();
    bool Terminated() const { return FTerminated; }
    void ProcessMessages();
    // Handles what is pending, first waiting for something to arrive when nothing is; returns at
    // once when the program is terminated. A modal loop of its own calls it until it ends.
    void HandleMessage();

    // Minimizes every shown form; Restore brings each minimized one back as it was (maximized
    // or normal).
    void Minimize();
    void Restore();

    // The program's icon (its own art by default): every window shows it unless its form has an
    // icon of its own.
    const TIcon& Icon() const;
    void SetIcon(const TIcon& Value);
    // Hides the hint on show, so that the next one shows afresh.
    void CancelHint();

    // The default exception box, or OnException when assigned.
    void HandleException(const std::exception& e);
    void ShowException(const std::string& message);
    std::function<void(const std::exception&)> OnException;

private:
    void RegisterForm(TForm* form);
    // SIGTERM, SIGINT and SIGHUP close the main form as its close button would.
    void CloseOnTerminationSignals();

    std::unique_ptr<QApplication> FOwnedApp;
    std::unique_ptr<QSocketNotifier> FSignalNotifier;
    std::unique_ptr<TCaretTimeout> FCaretTimeout;
    TForm* FMainForm = nullptr;
    bool FTerminated = false;
    std::unique_ptr<TIcon> FIcon;
};

extern TApplication* Application;

// Handles what is pending in the GUI thread's queue (posted messages, timers, synchronized calls,
// input) and returns at once. Safe to call without a TApplication.
void ProcessMessages();

// Runs a guarded block the way a window-event hook does: an exception goes to the default box.
void HandleHookException(const std::function<void()>& block);

class TScreen {
public:
    int Width() const;
    int Height() const;
    // The usable area of every monitor (without task bars), the primary one first.
    std::vector<TRect> MonitorWorkAreas() const;
    // The primary monitor's work area; an empty rectangle without any screen.
    TRect WorkAreaRect() const;
    // Logical pixels per inch of the primary monitor (96 without any screen).
    int PixelsPerInch() const;
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor value);

private:
    TCursor FCursor = crDefault;
};

TScreen& Screen();

} // namespace plat
