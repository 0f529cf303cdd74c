/*
 * Asks for a user name and password, and encodes text as Base64. ShowLoginDialog is the engine's
 * entry and goes through the installed dialogs; ShowLoginForm is the window itself, which
 * TNuFormDialogs calls on the GUI thread. Both write to the caller's strings only after OK.
 */
#include "netupdate/NuLogin.h"

#include "netupdate/NuDialogs.h"
#include "netupdate/NuLoginPicture.h"
#include "platform/canvas/Font.h"
#include "platform/forms/Application.h"

#include <cstdint>
#include <memory>

TKelLoginForm::TKelLoginForm(plat::TComponent* AOwner)
    : plat::TForm(AOwner)
    , Image1(new plat::TImage(this))
    , Label1(new plat::TLabel(this))
    , Label2(new plat::TLabel(this))
    , Edit1(new plat::TEdit(this))
    , Edit2(new plat::TEdit(this))
    , Button1(new plat::TButton(this))
    , Button2(new plat::TButton(this))
{
    SetBorderStyle(plat::TFormBorderStyle::bsDialog);
    plat::TBorderIcons icons;
    icons.biMinimize = false;
    icons.biMaximize = false;
    SetBorderIcons(icons);
    Position = plat::TPosition::poScreenCenter;
    SetClientSize(320, 189);
    Font().SetName("MS Sans Serif");
    Font().SetHeight(-11);
    // Sets the parent first, because the bounds are relative to the parent's client area.
    const auto place = [this](plat::TControl* control, int left, int top, int width, int height) {
        control->SetParent(this);
        control->SetBounds(left, top, width, height);
        control->Font().SetName("MS Sans Serif");
        control->Font().SetHeight(-11);
    };
    place(Image1, 0, 0, 320, 60);
    Image1->LoadFromBytes(LoginBannerPng());
    place(Label1, 16, 80, 80, 13);
    // The ampersand makes U the access key, and the focus control sends it on to Edit1, as a label
    // cannot take the focus itself.
    Label1->SetCaption("&User name: ");
    Label1->SetFocusControl(Edit1);
    place(Edit1, 104, 80, 193, 21);
    place(Label2, 16, 112, 80, 13);
    Label2->SetCaption("&Password:");
    Label2->SetFocusControl(Edit2);
    place(Edit2, 104, 112, 193, 21);
    Edit2->SetPasswordChar('*');
    place(Button1, 144, 152, 75, 25);
    Button1->SetCaption("OK");
    // Enter presses the default button and Escape the cancel button; the ModalResult of the one
    // pressed ends ShowModal and becomes its return value.
    Button1->SetDefault(true);
    Button1->ModalResult = plat::mrOk;
    place(Button2, 224, 152, 75, 25);
    Button2->SetCaption("Cancel");
    Button2->SetCancel(true);
    Button2->ModalResult = plat::mrCancel;
}

// Packs three bytes at a time into 24 bits and writes them as four 6-bit characters, padding a
// short last group with '='. "Ma" gives the group 0x4D6100, whose indexes 19, 22 and 4 are T, W
// and E, so the result is "TWE=". Empty text gives an empty result.
std::string Base64Encode(const std::string& Text)
{
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((Text.size() + 2) / 3 * 4);
    for (size_t i = 0; i < Text.size(); i += 3) {
        const size_t left = Text.size() - i;
        // The unsigned cast keeps bytes above 127 from being sign-extended, which would set bits
        // outside their place in the group.
        uint32_t group = static_cast<uint32_t>(static_cast<unsigned char>(Text[i])) << 16;
        if (left > 1)
            group |= static_cast<uint32_t>(static_cast<unsigned char>(Text[i + 1])) << 8;
        if (left > 2)
            group |= static_cast<unsigned char>(Text[i + 2]);
        out += kAlphabet[(group >> 18) & 63];
        out += kAlphabet[(group >> 12) & 63];
        out += left > 1 ? kAlphabet[(group >> 6) & 63] : '=';
        out += left > 2 ? kAlphabet[group & 63] : '=';
    }
    return out;
}

bool ShowLoginDialog(const std::string& Caption, std::string& UserID, std::string& Password)
{
    // Holding the shared_ptr keeps the implementation alive while its dialog is open, even if
    // another is installed meanwhile. With none installed the answer is the same as Cancel.
    auto dialogs = NUDialogs();
    if (!dialogs)
        return false;
    // The dialog gets empty strings of its own, so old values are not offered and a cancelled
    // dialog leaves the caller's untouched.
    std::string user;
    std::string password;
    if (!dialogs->ShowLoginDialog(Caption, user, password))
        return false;
    UserID = user;
    Password = password;
    return true;
}

bool ShowLoginForm(const std::string& Caption, std::string& UserID, std::string& Password)
{
    auto form = std::make_unique<TKelLoginForm>(plat::Application);
    form->SetCaption(Caption);
    form->Edit1->SetText("");
    form->Edit2->SetText("");
    form->Edit1->SetFocus();
    // Anything but OK, closing the window included, counts as Cancel.
    if (form->ShowModal() != plat::mrOk)
        return false;
    UserID = form->Edit1->Text();
    Password = form->Edit2->Text();
    return true;
}
