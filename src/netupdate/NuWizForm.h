#pragma once
// The update wizard's form: a picture beside seven pages (welcome, version, what's new, download,
// licence, components, done) that drive the update component step by step.

#include "platform/forms/CheckLst.h"
#include "platform/forms/ComCtrls.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/ExtraControls.h"
#include "platform/forms/Form.h"
#include "platform/forms/Menus.h"
#include "platform/forms/RichEdit.h"
#include "platform/forms/StdCtrls.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TNetUpdate;
class TNetUpdateWizard;

class TWUWIZ : public plat::TForm {
public:
    explicit TWUWIZ(plat::TComponent* AOwner);
    ~TWUWIZ() override;

    plat::TShape* Shape1;
    plat::TImage* Billboard;
    plat::TPageControl* PageControl1;
    plat::TTabSheet *TabSheet1, *TabSheet2, *TabSheet3, *TabSheet6, *TabSheet4, *TabSheet5, *TabSheet7;
    plat::TLabel* WelcomeLabel;
    plat::TButton* StartButton;
    plat::TLabel* VersionInfoLabel;
    plat::TButton* ControlButton;
    plat::TLabel* Label1;
    plat::TMemo* WhatsNewMemo;
    plat::TRichEdit* WhatsNewRichEdit;
    plat::TButton* NewButton;
    plat::TLabel *Label4, *Label5, *FileLabel, *Label6;
    plat::TProgressBar *FileProgress, *TotalProgress;
    plat::TButton* CancelButton;
    plat::TLabel* Label2;
    plat::TMemo* EULAMemo;
    plat::TRichEdit* EULARichEdit;
    plat::TRadioButton *RAccept, *RNoAccept;
    plat::TButton* EULAButton;
    plat::TLabel* Label3;
    plat::TCheckListBox* CheckListBox1;
    plat::TButton* FilesButton;
    plat::TLabel *Label7, *Label8;
    plat::TButton* RestartButton;
    // The text views' pop-up menus, one item each (the form owns them).
    plat::TPopupMenu *PopupMenu1, *PopupMenu2;
    plat::TMenuItem *ViewinNotepad1, *ViewinNotepad2;

    // Texts from the language component.
    std::string FStrNewFound, FStrNoUpdate, FStrNoNewFiles, FStrGetUpdate, FStrNewVersion, FStrNext,
        FStrNoNewVersion, FStrUCNewVersion, FStrCannotConnect, FStrCurVersion, FStrExit, FFailedDownload,
        FStrLicensePopup, FStrWhatsNewPopup;
    bool FAutoRun = false;
    bool FAutoStart = false;
    // The file entry (index in the update component's list) of each check-list row.
    std::vector<int> FRowEntry;

    TNetUpdate* NetUpdate() const { return FNetUpdate; }
    void SetNetUpdate(TNetUpdate* Value);
    bool Cancelled() const { return FCancelled; }
    void SetCancelled(bool Value) { FCancelled = Value; }

    void StartButtonClick(plat::TObject* Sender);
    void ControlButtonClick(plat::TObject* Sender);
    void NewButtonClick(plat::TObject* Sender);
    void EULAButtonClick(plat::TObject* Sender);
    void RAcceptClick(plat::TObject* Sender);
    void FilesButtonClick(plat::TObject* Sender);
    void CancelButtonClick(plat::TObject* Sender);
    void RestartButtonClick(plat::TObject* Sender);
    void ViewinNotepad1Click(plat::TObject* Sender);
    void ViewinNotepad2Click(plat::TObject* Sender);
    void NetUpdateFileProgress(plat::TObject* Sender, const std::string& FileName, int64_t Pos, int64_t Size);
    void NetUpdateCancel(plat::TObject* Sender, bool& Cancel);
    void FormCreate(plat::TObject* Sender);
    void FormActivate(plat::TObject* Sender);
    void FormCloseQuery(plat::TObject* Sender, bool& CanClose);
    void UpdateDone();
    bool CheckFileCount();
    // Places the file name after its caption once the texts and the font are set.
    void PlaceFileLabel();

private:
    void FitButtonWidth(plat::TButton* Button);
    static int CaptionWidth(plat::TControl* Control);
    void StartDownload();
    void PauseBriefly();
    void ShowPage(plat::TTabSheet* Page) { PageControl1->SetActivePage(Page); }
    // The licence page from the downloaded text; false when there is none. WithEvent raises
    // OnDownloadedEULA for plain text.
    bool ShowLicence(bool WithEvent);
    enum class TRowChecks { All, Preselect };
    // Fetches the entries and fills the component list; false when CheckFileCount failed (the
    // wizard is closing).
    bool ListComponents(bool ApplicationForEmpty, TRowChecks Checks);
    // After the list: the components page, or straight to the download without rows.
    void GoToComponents();
    // The done page offering only Exit.
    void ShowExitOnlyDonePage();
    // Both bars of the download page for a file's progress.
    void ShowFileProgress(const std::string& FileName, int64_t Pos, int64_t Size);
    // The download page after a failure: the file bar shows what really arrived, the total bar
    // starts again from nothing (no file of the update was put in place); then the message box.
    void ShowDownloadFailure(const std::string& Reason);

    // Runs a step that may run the message loop; false when the wizard closed meanwhile (freed, or
    // a close asked for during the step, which then closes it).
    bool RunStep(const std::function<void()>& Step);

    TNetUpdate* FNetUpdate = nullptr;
    bool FCancelled = false;
    int FBusyDepth = 0;
    std::chrono::steady_clock::time_point FLastProgressPaint;
    struct TLastProgress {
        std::string FileName;
        int64_t Pos = 0;
        int64_t Size = 0;
    } FLastProgress;
    bool FCloseWhenIdle = false;
    bool FStarted = false;
    bool FClosing = false;
};
