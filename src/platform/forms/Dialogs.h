#pragma once
// Message boxes with the system's flag and answer numbers. Tests and headless runs install a
// handler that answers in place of the user.

#include <functional>
#include <string>
#include <vector>

namespace plat {

constexpr int MB_OK = 0x00;
constexpr int MB_OKCANCEL = 0x01;
constexpr int MB_ABORTRETRYIGNORE = 0x02;
constexpr int MB_YESNOCANCEL = 0x03;
constexpr int MB_YESNO = 0x04;
constexpr int MB_RETRYCANCEL = 0x05;
constexpr int MB_ICONERROR = 0x10;
constexpr int MB_ICONQUESTION = 0x20;
constexpr int MB_ICONWARNING = 0x30;
constexpr int MB_ICONINFORMATION = 0x40;
// The second button is the default one (Return), not the first.
constexpr int MB_DEFBUTTON2 = 0x100;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

using TMessageBoxHandler = std::function<int(const std::string& text, const std::string& caption, int flags)>;

// Shows a modal box (or asks the installed handler) and answers the button id.
int MessageBox(const std::string& text, const std::string& caption, int flags);
// Installs a handler in place of the real box; answers the previous one. An empty handler restores the box.
TMessageBoxHandler SetMessageBoxHandler(TMessageBoxHandler handler);

// Ends the open box that shows text, as if answered with answer (MessageBox then answers it); false
// when no open box shows text. GUI thread only.
bool EndMessageBox(const std::string& text, int answer);
// Ends every open box as its close would (No for a yes/no box, OK for an OK box, else Cancel):
// what a program asked to end does with the questions it shows.
void EndOpenMessageBoxes();
// For a handler standing in for a box: whether the box it answers for (the innermost open one) was
// ended meanwhile; the handler's own answer is then not used.
bool MessageBoxEnded();

// A text-entry dialog (password prompts); false when cancelled.
bool InputQuery(
    const std::string& caption, const std::string& prompt, std::string& value, bool password = false);
using TInputQueryHandler
    = std::function<bool(const std::string& caption, const std::string& prompt, std::string& value)>;
TInputQueryHandler SetInputQueryHandler(TInputQueryHandler handler);

// Makes the text-entry dialog that is open now hide its text behind passwordChar and gives its
// cancel button the caption; false when no such dialog is open.
bool MaskOpenInputBox(char passwordChar, const std::string& cancelCaption);

// The class library's standard message dialog: a box of one kind with the buttons given, in that
// order. Answers the modal result of the button pressed, mrNone when the box was closed (or asked
// off the GUI thread, where no window may be shown).
enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum class TMsgDlgBtn {
    mbYes,
    mbNo,
    mbOK,
    mbCancel,
    mbAbort,
    mbRetry,
    mbIgnore,
    mbAll,
    mbNoToAll,
    mbYesToAll
};
// Modal results of dialogs, forms and buttons.
constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;
constexpr int mrAbort = 3;
constexpr int mrRetry = 4;
constexpr int mrIgnore = 5;
constexpr int mrYes = 6;
constexpr int mrNo = 7;
constexpr int mrAll = 8;
constexpr int mrNoToAll = 9;
constexpr int mrYesToAll = 10;
int MessageDlg(const std::string& msg, TMsgDlgType type, const std::vector<TMsgDlgBtn>& buttons);
using TMessageDlgHandler
    = std::function<int(const std::string& msg, TMsgDlgType type, const std::vector<TMsgDlgBtn>& buttons)>;
TMessageDlgHandler SetMessageDlgHandler(TMessageDlgHandler handler);

// The password dialog: a modal window centred on the screen with the prompt, an edit that shows
// every character as "*" (at most 255, pre-filled with value and selected), "OK" (default) and
// "Cancel", laid out in dialog units of the window's font. True with value set on OK; false when
// cancelled, closed or asked off the GUI thread. A handler installed by SetInputQueryHandler
// answers in its place.
bool PasswordInputDialog(const std::string& caption, const std::string& prompt, std::string& value);

} // namespace plat
