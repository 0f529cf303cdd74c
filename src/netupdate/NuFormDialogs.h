#pragma once
// The update engine's dialogs on the program's own forms: the message loop, the login form and
// the error box. The GUI side installs it with SetNUDialogs.

#include "netupdate/NuDialogs.h"

class TNuFormDialogs : public INUDialogs {
public:
    void ProcessMessages() override;
    bool ShowLoginDialog(const std::string& Caption, std::string& UserID, std::string& Password) override;
    void ShowError(const std::string& Text) override;
};
