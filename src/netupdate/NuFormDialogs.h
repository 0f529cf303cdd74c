#pragma once
// The update engine's dialogs on the program's own forms: the message loop, message boxes and
// questions (through the message-box handler), the login form, the error box, the built-in
// what's-new and licence dialogs, the HTML page dialog and the busy window. The GUI side installs
// it with SetNUDialogs.

#include "netupdate/NuDialogs.h"
#include "platform/forms/Form.h"

#include <memory>

class TNuFormDialogs : public INUDialogs {
public:
    ~TNuFormDialogs() override;
    void ProcessMessages() override;
    void ShowInformation(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
    void ShowHTMLDialog(const std::string& url, plat::TControl* parent) override;
    bool ShowWhatsNewDialog(const TNuTextDialog& dialog) override;
    bool ShowEULADialog(const TNuTextDialog& dialog) override;
    void ShowBusy(const std::string& caption, const std::string& message) override;
    void HideBusy() override;
    // The busy window while it shows; null otherwise.
    plat::TForm* BusyForm() const { return FBusy.get(); }
    bool ShowLoginDialog(const std::string& Caption, std::string& UserID, std::string& Password) override;
    void ShowError(const std::string& Text) override;

private:
    std::unique_ptr<plat::TForm> FBusy;
};
