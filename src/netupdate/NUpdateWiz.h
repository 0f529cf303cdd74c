#pragma once
// The update wizard: a step-by-step dialog (the form TWUWIZ of NuWizForm) that drives an update
// component one page at a time, with its texts from a language component.

#include "netupdate/NUpdate/TNetUpdate.h"
#include "platform/canvas/Font.h"
#include "platform/forms/Form.h"

#include <string>

class TWUWIZ;

// The wizard's 28 texts, English by default.
class TNetUpdateWizardLanguage : public plat::TComponent {
public:
    explicit TNetUpdateWizardLanguage(plat::TComponent* AOwner);
    void Assign(const TNetUpdateWizardLanguage& Source);

    std::string Welcome = "Press start to start checking for available application updates ...";
    std::string StartButton = "Start";
    std::string NextButton = "Next";
    std::string ExitButton = "Exit";
    std::string CancelButton = "Cancel";
    std::string RestartButton = "Restart";
    std::string GetUpdateButton = "Get update";
    std::string NewVersionFound = "New version found";
    std::string NewVersion = "New version";
    std::string NoNewVersionAvail = "No new version available.";
    std::string NewVersionAvail = "New version available.";
    std::string CurrentVersion = "Current version";
    std::string NoFilesFound = "No files found for update";
    std::string NoUpdateOnServer = "No update found on server ...";
    std::string CannotConnect = "Could not connect to update server or";
    std::string WhatsNew = "What's new";
    std::string License = "License agreement";
    std::string AcceptLicense = "I accept";
    std::string NotAcceptLicense = "I do not accept";
    std::string ComponentsAvail = "Available application components";
    std::string DownloadingFiles = "Downloading files";
    std::string CurrentProgress = "Current file progress";
    std::string TotalProgress = "Total file progress";
    std::string UpdateComplete = "Update completed ...";
    std::string RestartInfo = "Press restart to start the updated application.";
    std::string FailedDownload = "Failed to download updates";
    std::string WhatsNewPopup = "View in Notepad";
    std::string LicensePopup = "View in Notepad";
};

class TNetUpdateWizard : public plat::TComponent {
public:
    explicit TNetUpdateWizard(plat::TComponent* AOwner);
    ~TNetUpdateWizard() override;

    TNetUpdate* NetUpdate() const { return FNetUpdate; }
    void SetNetUpdate(TNetUpdate* Value);
    TNetUpdateWizardLanguage* Language() const { return FLanguage; }
    void SetLanguage(TNetUpdateWizardLanguage* Value);
    std::string Caption;
    plat::TFont& Font() { return FFont; }
    void SetFont(const plat::TFont& Value) { FFont.Assign(Value); }
    // Image-file bytes; empty keeps the form's own picture.
    std::string BillBoard;
    int BillBoardLeft = 9;
    int BillBoardTop = 27;
    int BillBoardWidth = 116;
    int BillBoardHeight = 201;
    bool BillBoardStretch = false;
    bool BillBoardCenter = false;
    plat::TPosition Position = plat::TPosition::poScreenCenter;
    plat::TFormBorderStyle BorderStyle = plat::TFormBorderStyle::bsDialog;
    bool AutoStart = false;
    bool AutoRun = false;
    // Raised with the form before it shows (pictures of the pages, scripted runs).
    std::function<void(TWUWIZ&)> OnFormCreated;

    // Shows the wizard modally; returns when it closes.
    void Execute(bool InitPath);
    void CloseWizard();
    static void InitLanguage(TWUWIZ& Wizard, const TNetUpdateWizardLanguage& Language);
    // The form while it shows.
    TWUWIZ* Form() const { return FWuWiz; }

protected:
    void Notification(plat::TComponent* AComponent, plat::TOperation Operation) override;

private:
    TNetUpdate* FNetUpdate = nullptr;
    TNetUpdateWizardLanguage* FLanguage = nullptr;
    plat::TFont FFont;
    TWUWIZ* FWuWiz = nullptr;
};
