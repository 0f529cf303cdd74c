/*
 * Answers the update engine's questions with real windows, whichever thread asks. Each dialog
 * method wraps its work in OnGuiThread, which runs it directly on the main thread and otherwise
 * hands it over and blocks until it is done. The busy window is the only state, and the methods
 * here create and destroy it on the GUI thread.
 */
#include "netupdate/NuFormDialogs.h"

#include "netupdate/NuLogin.h"
#include "netupdate/NuTextDialogs.h"
#include "platform/classes/Thread.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"

#include <type_traits>

namespace {

std::string BoxCaption()
{
    // Boxes can be asked for while there is no application object; they then have an empty
    // caption.
    return plat::Application ? plat::Application->Title : std::string();
}

// A worker's questions and dialogs run on the GUI thread; the worker waits for the answer.
template <class Fn> auto OnGuiThread(Fn fn) -> decltype(fn())
{
    // Already on the GUI thread, so the call is made directly and needs no hand-over.
    if (plat::IsMainThread())
        return fn();
    if constexpr (std::is_void_v<decltype(fn())>) {
        plat::TThread::Synchronize(fn);
    } else {
        // Synchronize returns no value, so the answer comes back through this local. Capturing it
        // by reference works because the worker waits here until the lambda has run.
        decltype(fn()) result {};
        plat::TThread::Synchronize([&] { result = fn(); });
        return result;
    }
}

} // namespace

TNuFormDialogs::~TNuFormDialogs() = default;

void TNuFormDialogs::ProcessMessages()
{
    // A worker has no messages of its own to serve.
    if (plat::IsMainThread())
        plat::ProcessMessages();
}

void TNuFormDialogs::ShowInformation(const std::string& text)
{
    OnGuiThread([&] { plat::MessageBox(text, BoxCaption(), plat::MB_OK | plat::MB_ICONINFORMATION); });
}

bool TNuFormDialogs::AskYesNo(const std::string& text)
{
    return OnGuiThread([&] {
        return plat::MessageBox(text, BoxCaption(), plat::MB_YESNO | plat::MB_ICONQUESTION) == plat::IDYES;
    });
}

void TNuFormDialogs::ShowHTMLDialog(const std::string& url, plat::TControl* parent)
{
    OnGuiThread([&] { RunHTMLDialog(parent, url); });
}

bool TNuFormDialogs::ShowWhatsNewDialog(const TNuTextDialog& dialog)
{
    return OnGuiThread([&] { return RunWhatsNewForm(*BuildWhatsNewForm(dialog)); });
}

bool TNuFormDialogs::ShowEULADialog(const TNuTextDialog& dialog)
{
    return OnGuiThread([&] { return RunEULAForm(*BuildEULAForm(dialog)); });
}

void TNuFormDialogs::ShowBusy(const std::string& caption, const std::string& message)
{
    OnGuiThread([&] {
        // Show is not modal, so the call returns with the window still up. A second ShowBusy
        // replaces the first window, and HideBusy without one does nothing.
        FBusy = BuildBusyForm(caption, message);
        FBusy->Show();
    });
}

void TNuFormDialogs::HideBusy()
{
    OnGuiThread([&] { FBusy.reset(); });
}

bool TNuFormDialogs::ShowLoginDialog(const std::string& Caption, std::string& UserID, std::string& Password)
{
    return OnGuiThread([&] { return ShowLoginForm(Caption, UserID, Password); });
}

void TNuFormDialogs::ShowError(const std::string& Text)
{
    OnGuiThread([&] { plat::MessageBox(Text, BoxCaption(), plat::MB_OK | plat::MB_ICONERROR); });
}
