/*
 * Runs the update wizard as a modal form over an update component that it refers to but does not
 * own. Execute builds the form, gives it the look and texts held here, lends it the update
 * component and puts that component's two progress handlers back afterwards. The update and
 * language components may be destroyed before the wizard: free notifications clear the pointers to
 * them. FWuWiz is set only while Execute has a form, and CloseWizard and Form rely on that.
 */
#include "netupdate/NUpdateWiz.h"

#include "netupdate/NuWizForm.h"
#include "platform/classes/SysUtils.h"
#include "platform/classes/UndoOnThrow.h"
#include "platform/fs/FileSystem.h"
#include "platform/win/ProcessInfo.h"

#include <memory>

TNetUpdateWizardLanguage::TNetUpdateWizardLanguage(plat::TComponent* AOwner)
    : plat::TComponent(AOwner)
{
}

// Copies the texts alone, so the target keeps its owner. A text added to the class has to be added
// here and in InitLanguage as well, or it is left behind without any error.
void TNetUpdateWizardLanguage::Assign(const TNetUpdateWizardLanguage& Source)
{
    Welcome = Source.Welcome;
    StartButton = Source.StartButton;
    NextButton = Source.NextButton;
    ExitButton = Source.ExitButton;
    CancelButton = Source.CancelButton;
    RestartButton = Source.RestartButton;
    GetUpdateButton = Source.GetUpdateButton;
    NewVersionFound = Source.NewVersionFound;
    NewVersion = Source.NewVersion;
    NoNewVersionAvail = Source.NoNewVersionAvail;
    NewVersionAvail = Source.NewVersionAvail;
    CurrentVersion = Source.CurrentVersion;
    NoFilesFound = Source.NoFilesFound;
    NoUpdateOnServer = Source.NoUpdateOnServer;
    CannotConnect = Source.CannotConnect;
    WhatsNew = Source.WhatsNew;
    License = Source.License;
    AcceptLicense = Source.AcceptLicense;
    NotAcceptLicense = Source.NotAcceptLicense;
    ComponentsAvail = Source.ComponentsAvail;
    DownloadingFiles = Source.DownloadingFiles;
    CurrentProgress = Source.CurrentProgress;
    TotalProgress = Source.TotalProgress;
    UpdateComplete = Source.UpdateComplete;
    RestartInfo = Source.RestartInfo;
    FailedDownload = Source.FailedDownload;
    WhatsNewPopup = Source.WhatsNewPopup;
    LicensePopup = Source.LicensePopup;
}

TNetUpdateWizard::TNetUpdateWizard(plat::TComponent* AOwner)
    : plat::TComponent(AOwner)
{
    FFont.SetName("Verdana");
    FFont.SetStyle({ plat::TFontStyle::fsBold });
    FFont.SetSize(9);
}

TNetUpdateWizard::~TNetUpdateWizard()
{
    // Going through the setters with null withdraws both free notifications, so neither component
    // is left with a registration for a destroyed wizard.
    SetNetUpdate(nullptr);
    SetLanguage(nullptr);
}

void TNetUpdateWizard::SetNetUpdate(TNetUpdate* Value)
{
    // The old component is unregistered before the new one is registered. Setting the same
    // component again therefore ends with it registered, and null just lets go of the old one.
    if (FNetUpdate)
        FNetUpdate->RemoveFreeNotification(this);
    FNetUpdate = Value;
    if (FNetUpdate)
        FNetUpdate->FreeNotification(this);
}

void TNetUpdateWizard::SetLanguage(TNetUpdateWizardLanguage* Value)
{
    if (FLanguage)
        FLanguage->RemoveFreeNotification(this);
    FLanguage = Value;
    if (FLanguage)
        FLanguage->FreeNotification(this);
}

void TNetUpdateWizard::Notification(plat::TComponent* AComponent, plat::TOperation Operation)
{
    plat::TComponent::Notification(AComponent, Operation);
    // Insertions are of no interest; only a removal can leave one of the pointers dangling.
    if (Operation != plat::TOperation::opRemove)
        return;
    // The pointer is cleared directly instead of through the setter, since the component is
    // already on its way out and needs no unregistering.
    if (AComponent == FNetUpdate)
        FNetUpdate = nullptr;
    if (AComponent == FLanguage)
        FLanguage = nullptr;
}

// Texts shown as they are go straight into captions, while those the form needs later go into its
// string fields. NextButton serves three page buttons and FStrNext, and GetUpdateButton is both
// ControlButton's first caption and FStrGetUpdate.
void TNetUpdateWizard::InitLanguage(TWUWIZ& Wizard, const TNetUpdateWizardLanguage& Language)
{
    Wizard.WelcomeLabel->SetCaption(Language.Welcome);
    Wizard.StartButton->SetCaption(Language.StartButton);
    Wizard.ControlButton->SetCaption(Language.GetUpdateButton);
    Wizard.Label1->SetCaption(Language.WhatsNew);
    Wizard.NewButton->SetCaption(Language.NextButton);
    Wizard.EULAButton->SetCaption(Language.NextButton);
    Wizard.FilesButton->SetCaption(Language.NextButton);
    Wizard.Label2->SetCaption(Language.License);
    Wizard.RAccept->SetCaption(Language.AcceptLicense);
    Wizard.RNoAccept->SetCaption(Language.NotAcceptLicense);
    Wizard.Label3->SetCaption(Language.ComponentsAvail);
    Wizard.Label4->SetCaption(Language.DownloadingFiles);
    Wizard.Label5->SetCaption(Language.CurrentProgress);
    Wizard.Label6->SetCaption(Language.TotalProgress);
    Wizard.CancelButton->SetCaption(Language.CancelButton);
    Wizard.Label7->SetCaption(Language.UpdateComplete);
    Wizard.Label8->SetCaption(Language.RestartInfo);
    Wizard.RestartButton->SetCaption(Language.RestartButton);
    Wizard.FStrNewFound = Language.NewVersionFound;
    Wizard.FStrNewVersion = Language.NewVersion;
    Wizard.FStrCurVersion = Language.CurrentVersion;
    Wizard.FStrNoNewVersion = Language.NoNewVersionAvail;
    Wizard.FStrUCNewVersion = Language.NewVersionAvail;
    Wizard.FStrGetUpdate = Language.GetUpdateButton;
    Wizard.FStrExit = Language.ExitButton;
    Wizard.FStrNoNewFiles = Language.NoFilesFound;
    Wizard.FStrCannotConnect = Language.CannotConnect;
    Wizard.FStrNoUpdate = Language.NoUpdateOnServer;
    Wizard.FStrNext = Language.NextButton;
    Wizard.FFailedDownload = Language.FailedDownload;
    Wizard.FStrWhatsNewPopup = Language.WhatsNewPopup;
    Wizard.FStrLicensePopup = Language.LicensePopup;
}

void TNetUpdateWizard::Execute(bool InitPath)
{
    // Checked before the folder changes or a form exists, so a failed call leaves nothing to undo.
    if (!FNetUpdate)
        throw plat::Exception("No NetUpdate component assigned");
    if (InitPath)
        TNetUpdate::EnterProgramFolder();
    auto form = std::make_unique<TWUWIZ>(this);
    form->SetBorderStyle(BorderStyle);
    if (!BillBoard.empty())
        form->Billboard->LoadFromBytes(BillBoard);
    // The bounds and drawing flags apply to the form's own picture too, not just to one loaded
    // from BillBoard.
    form->Billboard->SetBounds(BillBoardLeft, BillBoardTop, BillBoardWidth, BillBoardHeight);
    form->Billboard->SetStretch(BillBoardStretch);
    form->Billboard->SetCenter(BillBoardCenter);
    form->Font().Assign(FFont);
    if (FLanguage) {
        InitLanguage(*form, *FLanguage);
    } else {
        // Without a language component a temporary one supplies the English defaults. It lives
        // only to the end of this block, so InitLanguage must be finished with it on return.
        const TNetUpdateWizardLanguage defaults(nullptr);
        InitLanguage(*form, defaults);
    }
    // With a window border the shape's pen takes the button-face colour. Without one the client
    // area is fitted to the shape: a Shape1 of 400 by 300 gives 402 by 302.
    if (BorderStyle != plat::TFormBorderStyle::bsNone)
        form->Shape1->SetPen(plat::clBtnFace, 0);
    else
        form->SetClientSize(form->Shape1->Width() + 2, form->Shape1->Height() + 2);
    form->PlaceFileLabel();
    form->FAutoRun = AutoRun;
    form->FAutoStart = AutoStart;
    // The local pointer ties the saved handlers to the component they came from, even if
    // SetNetUpdate changes FNetUpdate while the form is open. They are read before the form
    // receives the component, so these are the application's own.
    TNetUpdate* update = FNetUpdate;
    const TNetUpdateFileProgress progress = update->OnFileProgress;
    const TNetUpdateProgressCancel cancel = update->OnProgressCancel;
    form->SetNetUpdate(update);
    form->SetCaption(Caption);
    form->Position = Position;
    // Set before OnFormCreated runs, so that a handler can already use Form and CloseWizard.
    FWuWiz = form.get();
    // FWuWiz goes first, so that nothing reaches the form through it during destruction. The
    // handlers come back last, after the form can no longer touch them.
    const auto restore = [&] {
        FWuWiz = nullptr;
        form.reset();
        update->OnFileProgress = progress;
        update->OnProgressCancel = cancel;
    };
    {
        // Covers an exception from the handler or the modal loop; the normal path leaves this
        // block and calls restore itself.
        const plat::TUndoOnThrow undo([&] { restore(); });
        if (OnFormCreated)
            OnFormCreated(*form);
        form->ShowModal();
    }
    restore();
}

void TNetUpdateWizard::CloseWizard()
{
    // Does nothing when no wizard is open. Otherwise it only asks the form to close; Execute
    // destroys it once ShowModal has returned.
    if (FWuWiz)
        FWuWiz->Close();
}
