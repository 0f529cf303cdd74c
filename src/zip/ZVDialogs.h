#pragma once
// The engine's questions to a person when no event handler answers them: a confirmation
// message box and the password dialog. The application installs an implementation (its forms
// layer); without one every box counts as closed and every password dialog as cancelled.

#include <memory>
#include <string>
#include <vector>

enum class TZVModalResult {
    mrNone,
    mrOk,
    mrCancel,
    mrAbort,
    mrRetry,
    mrIgnore,
    mrYes,
    mrNo,
    mrYesToAll,
    mrNoToAll
};

class IZVDialogs {
public:
    virtual ~IZVDialogs() = default;
    // A confirmation message box with these buttons in this order; mrNone when it was closed.
    virtual TZVModalResult MessageDlg(const std::string& Msg, const std::vector<TZVModalResult>& Buttons) = 0;
    // The password dialog (every character shown as "*"); True with Value set on OK.
    virtual bool PasswordInputDialog(
        const std::string& Caption, const std::string& Prompt, std::string& Value)
        = 0;
};

// The process-wide dialogs; nullptr when none is installed.
std::shared_ptr<IZVDialogs> ZVDialogs();
void SetZVDialogs(std::shared_ptr<IZVDialogs> dialogs);

// A box with OK and Cancel: True when it was answered with OK.
bool ConfirmOk(const std::string& Msg);
