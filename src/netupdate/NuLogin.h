#pragma once
// The update's login: the login form, the routine that shows it and the Basic authentication text.

#include "platform/forms/ExtCtrls.h"
#include "platform/forms/Form.h"
#include "platform/forms/StdCtrls.h"

#include <string>

// The login form: a banner picture, user name and password, OK (default) and Cancel.
class TKelLoginForm : public plat::TForm {
public:
    explicit TKelLoginForm(plat::TComponent* AOwner);

    plat::TImage* Image1;
    plat::TLabel* Label1;
    plat::TLabel* Label2;
    plat::TEdit* Edit1;
    plat::TEdit* Edit2;
    plat::TButton* Button1;
    plat::TButton* Button2;
};

// Base64 (RFC 4648 alphabet, '=' filler) of the text's bytes.
std::string Base64Encode(const std::string& Text);
// Asks for a user name and password with the given caption through the installed dialogs; true
// and the entered values on OK, false with both left as they were otherwise (also when no screen
// is installed).
bool ShowLoginDialog(const std::string& Caption, std::string& UserID, std::string& Password);
// The login form itself, shown modally with both edits empty (what the GUI side's dialogs call).
bool ShowLoginForm(const std::string& Caption, std::string& UserID, std::string& Password);
