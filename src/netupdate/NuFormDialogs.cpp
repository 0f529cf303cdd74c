#include "netupdate/NuFormDialogs.h"

#include "netupdate/NuLogin.h"
#include "netupdate/NuTextDialogs.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"

namespace {

std::string BoxCaption()
{
    return plat::Application ? plat::Application->Title : std::string();
}

} // namespace

TNuFormDialogs::~TNuFormDialogs() = default;

void TNuFormDialogs::ProcessMessages()
{
    plat::ProcessMessages();
}

void TNuFormDialogs::ShowInformation(const std::string& text)
{
    plat::MessageBox(text, BoxCaption(), plat::MB_OK | plat::MB_ICONINFORMATION);
}

bool TNuFormDialogs::AskYesNo(const std::string& text)
{
    return plat::MessageBox(text, BoxCaption(), plat::MB_YESNO | plat::MB_ICONQUESTION) == plat::IDYES;
}

void TNuFormDialogs::ShowHTMLDialog(const std::string& url, plat::TControl* parent)
{
    RunHTMLDialog(parent, url);
}

bool TNuFormDialogs::ShowWhatsNewDialog(const TNuTextDialog& dialog)
{
    return RunWhatsNewForm(*BuildWhatsNewForm(dialog));
}

bool TNuFormDialogs::ShowEULADialog(const TNuTextDialog& dialog)
{
    return RunEULAForm(*BuildEULAForm(dialog));
}

void TNuFormDialogs::ShowBusy(const std::string& caption, const std::string& message)
{
    FBusy = BuildBusyForm(caption, message);
    FBusy->Show();
}

void TNuFormDialogs::HideBusy()
{
    FBusy.reset();
}

bool TNuFormDialogs::ShowLoginDialog(const std::string& Caption, std::string& UserID, std::string& Password)
{
    return ShowLoginForm(Caption, UserID, Password);
}

void TNuFormDialogs::ShowError(const std::string& Text)
{
    plat::MessageBox(Text, BoxCaption(), plat::MB_OK | plat::MB_ICONERROR);
}
