#pragma once
// TZipDialogs: the zip engine's questions shown as the class library's dialogs: its message boxes
// of the confirmation kind and the password dialog. The program block installs it, so that an
// archive component without handlers asks the person at the screen.

#include "zip/ZVDialogs.h"

class TZipDialogs : public IZVDialogs {
public:
    TZVModalResult MessageDlg(const std::string& Msg, const std::vector<TZVModalResult>& Buttons) override;
    bool PasswordInputDialog(
        const std::string& Caption, const std::string& Prompt, std::string& Value) override;
};

// Installs TZipDialogs as the engine's process-wide dialogs.
void InstallZipDialogs();
