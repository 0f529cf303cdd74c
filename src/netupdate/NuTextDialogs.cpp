/*
 * Builds the update's dialogs in code and runs them modally. Forms are created without an owner
 * and handed back in a unique_ptr, while their controls belong to the form and go with it. Layout
 * runs from top to bottom: the text control takes its size from the client area, and the buttons
 * are placed from the text control's edges. The page dialog fetches its page while it is being
 * built, so it opens with either the page or the reason for the failure already in it.
 */
#include "netupdate/NuTextDialogs.h"

#include "netupdate/NUpdate/TNetUpdate.h"
#include "netupdate/NuProgressForm.h"
#include "platform/canvas/ShellOpen.h"
#include "platform/classes/StringList.h"
#include "platform/forms/Application.h"
#include "platform/forms/ExtraControls.h"
#include "platform/forms/RichEdit.h"
#include "platform/forms/StdCtrls.h"
#include "platform/net/InetErrors.h"
#include "platform/net/InternetRequest.h"
#include "platform/net/InternetSession.h"
#include "ui/foundation/HTMLTextLabel.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kRadioWidth = 113;
constexpr int kRadioHeight = 17;

// The form gets its size here, before any control is added, because AddTextControl reads the
// client width and height to place the text.
std::unique_ptr<plat::TForm> NewDialogForm(const std::string& Caption)
{
    auto form = std::make_unique<plat::TForm>(nullptr);
    form->SetBorderStyle(plat::TFormBorderStyle::bsDialog);
    form->SetBorderIcons({ true, false, false });
    form->Position = plat::TPosition::poScreenCenter;
    form->SetBounds(0, 0, 400, 400);
    form->SetCaption(Caption);
    return form;
}

// The text control at 10,10, as wide as the client area less 20 and as high as it less 60.
plat::TControl* AddTextControl(plat::TForm& Form, const TNuTextDialog& Dialog, bool AllowHTML)
{
    plat::TControl* control = nullptr;
    // The kind of text picks the control. HTML falls through to the plain memo when AllowHTML is
    // false, as the licence dialog asks, so its markup then appears as text.
    if (Dialog.Kind == TNuTextKind::RTF) {
        auto* edit = new plat::TRichEdit(&Form);
        edit->SetReadOnly(true);
        edit->SetWordWrap(true);
        edit->SetScrollBars(plat::TScrollStyle::ssVertical);
        edit->LoadRtf(Dialog.Text);
        control = edit;
    } else if (Dialog.Kind == TNuTextKind::HTML && AllowHTML) {
        auto* box = new plat::TScrollBox(&Form);
        box->SetCtl3D(false);
        box->SetBorderStyle(plat::TControlBorderStyle::bsNone);
        control = box;
    } else {
        auto* memo = new plat::TMemo(&Form);
        memo->SetReadOnly(true);
        memo->SetWordWrap(true);
        memo->SetScrollBars(plat::TScrollStyle::ssVertical);
        // Splitting into lines and joining them again leaves a single "\n" between lines, whatever
        // line ends the text came with.
        plat::TStringList lines;
        lines.SetText(Dialog.Text);
        std::string text;
        for (int i = 0; i < lines.Count(); ++i)
            text += (i > 0 ? "\n" : "") + lines[i];
        memo->SetText(text);
        control = memo;
    }
    control->SetName(kNuTextControl);
    control->SetParent(&Form);
    // A client area of 390 x 370 gives a text control of 370 x 310. The buttons then start at 10 +
    // 310 + 10 = 330, which leaves 15 below their height of 25.
    control->SetBounds(10, 10, Form.ClientWidth() - 20, Form.ClientHeight() - 60);
    // The label is filled in after the box has its bounds, since it takes its starting width and
    // height from the box.
    if (auto* box = dynamic_cast<plat::TScrollBox*>(control)) {
        auto* label = new THTMLTextLabel(&Form);
        label->SetParent(box);
        label->SetBounds(0, 0, box->Width(), box->Height());
        plat::TStringList lines;
        lines.SetText(Dialog.Text);
        label->SetHTMLText(lines);
        label->SetAutoSizing(true);
    }
    return control;
}

plat::TButton* AddButton(plat::TForm& Form, const char* Name, const std::string& Caption, int ModalResult,
    int Left, int Top, int TabOrder)
{
    auto* button = new plat::TButton(&Form);
    button->SetName(Name);
    button->SetParent(&Form);
    button->SetCaption(Caption);
    // A click on a button with a modal result ends ShowModal, which returns this value to
    // RunWhatsNewForm.
    button->ModalResult = ModalResult;
    button->SetBounds(Left, Top, kButtonWidth, kButtonHeight);
    button->SetTabOrder(TabOrder);
    return button;
}

plat::TRadioButton* AddRadio(
    plat::TForm& Form, const char* Name, const std::string& Caption, int Left, int Top, int TabOrder)
{
    auto* radio = new plat::TRadioButton(&Form);
    radio->SetName(Name);
    radio->SetParent(&Form);
    radio->SetCaption(Caption);
    radio->SetBounds(Left, Top, kRadioWidth, kRadioHeight);
    radio->SetTabOrder(TabOrder);
    return radio;
}

// Makes text fit to be placed inside HTML. It works through the input once, character by
// character, so the '&' of an entity it has just written is not escaped again: "a<b" becomes
// "a&lt;b".
std::string HtmlEscaped(const std::string& Text)
{
    std::string out;
    for (const char c : Text) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

bool StartsWithNoCase(const std::string& Text, const std::string& Prefix)
{
    // The length test must come first, because std::equal reads as many characters of Text as
    // Prefix has. The casts matter too: tolower is undefined for negative char values.
    return Text.size() >= Prefix.size()
        && std::equal(Prefix.begin(), Prefix.end(), Text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a))
                   == std::tolower(static_cast<unsigned char>(b));
           });
}

bool IsWebAddress(const std::string& Url)
{
    return StartsWithNoCase(Url, "http://") || StartsWithNoCase(Url, "https://");
}

plat::TForm* TopForm(plat::TControl* Control)
{
    // Climbs to the outermost parent. A null control, or a root that is not a form, gives null,
    // and BuildHTMLForm then centres on the screen instead.
    while (Control && Control->Parent())
        Control = Control->Parent();
    return dynamic_cast<plat::TForm*>(Control);
}

} // namespace

std::unique_ptr<plat::TForm> BuildWhatsNewForm(const TNuTextDialog& Dialog)
{
    auto form = NewDialogForm(Dialog.Caption);
    const plat::TControl* text = AddTextControl(*form, Dialog, true);
    const int right = text->Left() + text->Width();
    const int top = text->Top() + text->Height() + 10;
    // Buttons are aligned to the right edge of the text. With that edge at 380, Cancel starts at
    // 305 and OK at 220, 10 apart.
    AddButton(*form, kNuOkButton, Dialog.OkText, plat::mrOk, right - 2 * kButtonWidth - 10, top, 0);
    AddButton(*form, kNuCancelButton, Dialog.CancelText, plat::mrCancel, right - kButtonWidth, top, 1);
    return form;
}

std::unique_ptr<plat::TForm> BuildEULAForm(const TNuTextDialog& Dialog)
{
    auto form = NewDialogForm(Dialog.Caption);
    const plat::TControl* text = AddTextControl(*form, Dialog, false);
    const int right = text->Left() + text->Width();
    const int top = text->Top() + text->Height() + 10;
    AddButton(*form, kNuOkButton, Dialog.OkText, plat::mrOk, right - kButtonWidth, top, 0);
    const auto* accept = AddRadio(*form, kNuAcceptButton, Dialog.AcceptText, 10, top, 1);
    auto* notAccept
        = AddRadio(*form, kNuNotAcceptButton, Dialog.NotAcceptText, 10 + accept->Width() + 20, top, 2);
    // Refusal is the starting choice, so a dialog closed without touching the radio buttons counts
    // as not accepted.
    notAccept->SetChecked(true);
    return form;
}

bool RunWhatsNewForm(plat::TForm& Form)
{
    return Form.ShowModal() == plat::mrOk;
}

bool RunEULAForm(plat::TForm& Form)
{
    Form.ShowModal();
    // The modal result is ignored: what counts is the radio button's state once the dialog has
    // closed, by whichever button. It is looked up by name, so the name must match the one given
    // in BuildEULAForm.
    const auto* accept = dynamic_cast<plat::TRadioButton*>(Form.FindComponent(kNuAcceptButton));
    return accept && accept->Checked();
}

bool FetchHTMLPage(const std::string& URL, std::string& Page)
{
    // On failure Page carries the line to show instead of the page, so the caller has something to
    // display either way.
    const auto fail = [&](const std::string& Reason) {
        Page = "The page could not be loaded: " + URL + " (" + Reason + ")";
        return false;
    };
    if (!IsWebAddress(URL))
        return fail("not an http or https address");
    plat::TInternetOptions options;
    options.Agent = "TNetUpdate";
    const auto session = plat::TInternetSession::Open(options);
    // Reads the last error of the internet layer, so it has to be called straight after the call
    // that failed. An error without a text is reported by its number.
    const auto lastError = [] {
        const std::string text = plat::InternetErrorText(plat::InternetLastError());
        return text.empty() ? "error " + std::to_string(plat::InternetLastError()) : text;
    };
    if (!session)
        return fail(lastError());
    plat::TRequestSetup setup;
    setup.Url = URL;
    const auto request = plat::TInternetRequest::Open(session, setup);
    if (!request)
        return fail(lastError());
    // A server's error page is not shown as if it were the page asked for: status 404 ends as
    // "HTTP 404" in the message.
    if (request->StatusCode() >= 400)
        return fail("HTTP " + std::to_string(request->StatusCode()));
    std::string page;
    char block[16384];
    for (;;) {
        // A negative count is an error and zero is the end of the page. Data gathers in a local
        // string, so a transfer that breaks off does not leave half a page in Page.
        const int64_t got = request->Read(block, sizeof block);
        if (got < 0)
            return fail(lastError());
        if (got == 0)
            break;
        page.append(block, static_cast<size_t>(got));
        // Checked after each block, so the text can pass the limit by no more than one block of
        // 16384 bytes before the fetch is given up.
        if (static_cast<int64_t>(page.size()) > TNetUpdate::kMaxTextBytes)
            return fail("the page is too large");
        // Keeps the program's windows responding during the fetch, which also means that other
        // event handlers can run inside this loop.
        plat::ProcessMessages();
    }
    Page = std::move(page);
    return true;
}

std::unique_ptr<plat::TForm> BuildHTMLForm(plat::TControl* ParentWindow, const std::string& URL)
{
    auto form = std::make_unique<plat::TForm>(nullptr);
    form->SetBorderIcons({ true, false, false });
    form->SetCaption(URL);
    constexpr int width = 640;
    constexpr int height = 480;
    if (const plat::TForm* owner = TopForm(ParentWindow)) {
        // The computed position has to be kept, hence poDesigned. An 800 x 600 owner at 100,100
        // puts the dialog at 180,160.
        form->Position = plat::TPosition::poDesigned;
        form->SetBounds(owner->Left() + (owner->Width() - width) / 2,
            owner->Top() + (owner->Height() - height) / 2, width, height);
    } else {
        form->Position = plat::TPosition::poScreenCenter;
        form->SetBounds(0, 0, width, height);
    }
    auto* view = new plat::THtmlView(form.get());
    view->SetName(kNuPageView);
    view->SetParent(form.get());
    view->SetBounds(0, 0, form->ClientWidth(), form->ClientHeight() - 40);
    view->SetAnchors(plat::akLeft | plat::akTop | plat::akRight | plat::akBottom);
    std::string page;
    // The error line contains the address as given, so it is escaped before it becomes HTML.
    if (FetchHTMLPage(URL, page)) {
        view->SetBaseUrl(URL);
        view->SetHtml(page);
    } else {
        view->SetHtml("<p>" + HtmlEscaped(page) + "</p>");
    }
    // Links with other schemes are ignored, so page content cannot start local files or other
    // handlers through the shell.
    view->OnLinkClick = [](plat::TObject*, const std::string& Url) {
        if (IsWebAddress(Url))
            plat::ShellExecuteOpen(Url);
    };
    auto* close = new plat::TButton(form.get());
    close->SetParent(form.get());
    close->SetCaption("Close");
    close->ModalResult = plat::mrCancel;
    close->SetCancel(true);
    close->SetBounds(
        form->ClientWidth() - kButtonWidth - 10, form->ClientHeight() - 33, kButtonWidth, kButtonHeight);
    close->SetAnchors(plat::akRight | plat::akBottom);
    return form;
}

void RunHTMLDialog(plat::TControl* ParentWindow, const std::string& URL)
{
    // The temporary pointer lives until the end of the statement, so the form is destroyed once
    // ShowModal has returned.
    BuildHTMLForm(ParentWindow, URL)->ShowModal();
}

std::unique_ptr<plat::TForm> BuildBusyForm(const std::string& Caption, const std::string& Message)
{
    auto form = std::make_unique<plat::TForm>(nullptr);
    form->SetBorderStyle(plat::TFormBorderStyle::bsDialog);
    // Without caption-bar buttons the user has no button to close the window with while the
    // program is still running.
    form->SetBorderIcons({ false, false, false });
    form->Position = plat::TPosition::poScreenCenter;
    form->SetBounds(0, 0, 300, 110);
    form->SetCaption(Caption);
    auto* label = new plat::TLabel(form.get());
    label->SetParent(form.get());
    label->SetBounds(10, 10, 264, 20);
    label->SetCaption(Message);
    auto* bar = new plat::TProgressBar(form.get());
    bar->SetParent(form.get());
    bar->SetBounds(10, 40, 264, 17);
    bar->SetMax(0); // no range: the bar runs to and fro
    CentreOnScreen(*form);
    return form;
}
