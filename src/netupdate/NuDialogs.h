#pragma once
// What the update engine needs from a person's screen, supplied by the application's GUI side.
// The engine itself builds no window: during transfers it lets the GUI serve its messages through
// this interface, and its questions and dialogs go through it as well. Without an installed
// implementation nothing is served (a headless run).

#include <memory>
#include <string>

namespace plat {
class TControl;
}

// How a downloaded what's-new or licence text is shown.
enum class TNuTextKind { Plain, RTF, HTML };

// One built-in what's-new or licence dialog: its texts (from the control file, with their defaults
// applied) and the text to show, as it was downloaded.
struct TNuTextDialog {
    std::string Caption;
    std::string OkText;
    std::string CancelText; // what's new
    std::string AcceptText; // licence
    std::string NotAcceptText; // licence
    TNuTextKind Kind = TNuTextKind::Plain;
    std::string Text;
};

class INUDialogs {
public:
    virtual ~INUDialogs() = default;
    // Serves pending window messages once (called after every transfer block; during a network
    // download at most every half millisecond, the engine serving the program's own queue between).
    virtual void ProcessMessages() = 0;

    // An information box with an OK button.
    virtual void ShowInformation(const std::string& /*text*/) { }
    // A question with Yes and No buttons; true for Yes. Nobody to ask answers No.
    virtual bool AskYesNo(const std::string& /*text*/) { return false; }
    // The HTML page at url as a modal dialog over parent (none: without an owner window).
    virtual void ShowHTMLDialog(const std::string& /*url*/, plat::TControl* /*parent*/) { }
    // The built-in what's-new and licence dialogs; true when accepted. Nobody to ask accepts nothing.
    virtual bool ShowWhatsNewDialog(const TNuTextDialog& /*dialog*/) { return false; }
    virtual bool ShowEULADialog(const TNuTextDialog& /*dialog*/) { return false; }
    // The busy indicator shown while a program runs, and its end.
    virtual void ShowBusy(const std::string& /*caption*/, const std::string& /*message*/) { }
    virtual void HideBusy() { }

    // The login dialog, its edits empty: true (values entered) on OK, false on Cancel.
    virtual bool ShowLoginDialog(const std::string& Caption, std::string& UserID, std::string& Password)
    {
        (void)Caption;
        (void)UserID;
        (void)Password;
        return false;
    }
    // An error box with an OK button.
    virtual void ShowError(const std::string& Text) { (void)Text; }
};

// The process-wide implementation; nullptr when none is installed.
std::shared_ptr<INUDialogs> NUDialogs();
void SetNUDialogs(std::shared_ptr<INUDialogs> dialogs);
