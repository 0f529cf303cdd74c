#include "netupdate/NuFormDialogs.h"

#include "netupdate/NuLogin.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"

void TNuFormDialogs::ProcessMessages()
{
    plat::ProcessMessages();
}

bool TNuFormDialogs::ShowLoginDialog(const std::string& Caption, std::string& UserID, std::string& Password)
{
    return ShowLoginForm(Caption, UserID, Password);
}

void TNuFormDialogs::ShowError(const std::string& Text)
{
    plat::MessageBox(
        Text, plat::Application ? plat::Application->Title : std::string(), plat::MB_OK | plat::MB_ICONERROR);
}
