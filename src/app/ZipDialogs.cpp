/*
 * Translates between the zip engine's modal results and the platform's message box buttons and
 * answers. One table serves both directions: the engine's choices become buttons on the way in,
 * and the pressed button's result becomes an engine result on the way out. The password question
 * needs no translation and is passed straight on.
 */
#include "app/ZipDialogs.h"

#include "platform/forms/Dialogs.h"

#include <memory>

namespace {

struct TButtonPair {
    TZVModalResult Engine;
    plat::TMsgDlgBtn Button;
    int Result;
};

const TButtonPair kButtons[] = {
    { TZVModalResult::mrOk, plat::TMsgDlgBtn::mbOK, plat::mrOk },
    { TZVModalResult::mrCancel, plat::TMsgDlgBtn::mbCancel, plat::mrCancel },
    { TZVModalResult::mrAbort, plat::TMsgDlgBtn::mbAbort, plat::mrAbort },
    { TZVModalResult::mrRetry, plat::TMsgDlgBtn::mbRetry, plat::mrRetry },
    { TZVModalResult::mrIgnore, plat::TMsgDlgBtn::mbIgnore, plat::mrIgnore },
    { TZVModalResult::mrYes, plat::TMsgDlgBtn::mbYes, plat::mrYes },
    { TZVModalResult::mrNo, plat::TMsgDlgBtn::mbNo, plat::mrNo },
    { TZVModalResult::mrYesToAll, plat::TMsgDlgBtn::mbYesToAll, plat::mrYesToAll },
    { TZVModalResult::mrNoToAll, plat::TMsgDlgBtn::mbNoToAll, plat::mrNoToAll },
};

} // namespace

TZVModalResult TZipDialogs::MessageDlg(const std::string& Msg, const std::vector<TZVModalResult>& Buttons)
{
    std::vector<plat::TMsgDlgBtn> buttons;
    // Buttons keep the caller's order, and a repeated choice is added twice. A choice without a
    // row in kButtons, such as mrNone, is dropped silently, so a new one needs its row first.
    for (TZVModalResult b : Buttons)
        for (const TButtonPair& p : kButtons)
            if (p.Engine == b)
                buttons.push_back(p.Button);
    const int answer = plat::MessageDlg(Msg, plat::TMsgDlgType::mtConfirmation, buttons);
    for (const TButtonPair& p : kButtons)
        if (p.Result == answer)
            return p.Engine;
    return TZVModalResult::mrNone; // closed
}

bool TZipDialogs::PasswordInputDialog(
    const std::string& Caption, const std::string& Prompt, std::string& Value)
{
    return plat::PasswordInputDialog(Caption, Prompt, Value);
}

void InstallZipDialogs()
{
    SetZVDialogs(std::make_shared<TZipDialogs>());
}
