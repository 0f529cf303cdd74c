#pragma once
// The update's built-in dialogs on the program's forms: the what's-new and licence dialogs (built
// apart from showing them, so that their layout can be looked at), the HTML page dialog and the
// busy window shown while a program runs.

#include "netupdate/NuDialogs.h"
#include "platform/forms/Form.h"

#include <memory>
#include <string>

// Control names of the built dialogs.
inline constexpr const char* kNuTextControl = "TextControl";
inline constexpr const char* kNuOkButton = "OkButton";
inline constexpr const char* kNuCancelButton = "CancelButton";
inline constexpr const char* kNuAcceptButton = "AcceptButton";
inline constexpr const char* kNuNotAcceptButton = "NotAcceptButton";
inline constexpr const char* kNuPageView = "PageView";

std::unique_ptr<plat::TForm> BuildWhatsNewForm(const TNuTextDialog& Dialog);
std::unique_ptr<plat::TForm> BuildEULAForm(const TNuTextDialog& Dialog);
// Shows a built dialog modally; true when accepted (what's new: OK; licence: "accept" checked
// as it closed).
bool RunWhatsNewForm(plat::TForm& Form);
bool RunEULAForm(plat::TForm& Form);

// The page at URL, fetched through the transport (nothing it refers to is fetched, no script
// runs), in a modal dialog over ParentWindow (none: centred on the screen). Links to http and
// https addresses open through the shell; a page that cannot be fetched shows a one-line error.
void RunHTMLDialog(plat::TControl* ParentWindow, const std::string& URL);
// The dialog RunHTMLDialog shows, built with the page already fetched.
std::unique_ptr<plat::TForm> BuildHTMLForm(plat::TControl* ParentWindow, const std::string& URL);
// The page's text, or the line to show when it cannot be fetched; true when fetched.
bool FetchHTMLPage(const std::string& URL, std::string& Page);

// A small window with the message and a running bar while a program runs.
std::unique_ptr<plat::TForm> BuildBusyForm(const std::string& Caption, const std::string& Message);
