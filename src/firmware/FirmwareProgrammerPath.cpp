#include "firmware/FirmwareProgrammerPath.h"

#include "components/device/QxTools.h"
#include "firmware/AvrDudeCommands.h"
#include "firmware/FT232Reset.h"
#include "firmware/FirmwareUploadEnd.h"
#include "firmware/FirmwareWindowTexts.h"
#include "firmware/QxAvrDude.h"
#include "firmware/WaitOnCloseQuery.h"
#include "firmware/bxStorage.h"
#include "platform/classes/Log.h"
#include "platform/classes/ScopedRestore.h"
#include "platform/classes/SysUtils.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "platform/forms/StdCtrls.h"
#include "platform/fs/OwnedName.h"
#include "platform/win/ChildProcess.h"
#include "zip/ZVFileExtraction.h"
#include "zip/ZipVault.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

using namespace plat;

namespace {

// Every entry, whatever its attributes: read-only, hidden, system, volume label, folder, archive,
// normal, compressed, not content-indexed.
constexpr int kAllEntries = 10431;
// The programmer board's reset line: bit 7 of the bit-bang port.
constexpr uint8_t kBoardResetLine = 128;
const char* const kProgrammerConfig = "programmer.conf";

} // namespace

std::string AvrDudeProgram()
{
    const char* chosen = std::getenv("TESSALY_AVRDUDE");
    if (chosen && *chosen)
        return chosen;
    const std::string found = FindOnPath("avrdude");
    return found.empty() ? "avrdude" : found;
}

bool ArchiveRefused(const TZipVault& vault, int failedEntries)
{
    return failedEntries > 0 || vault.DirectoryRebuilt();
}

void RemoveLeftoverUnpacking(const std::string& temp)
{
    // An instance killed while it unpacked left partial files in its folder's staging folder.
    std::error_code ec;
    for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator(temp, ec))
        if (e.path().filename().string().rfind("avrdude-", 0) == 0 && e.is_directory(ec) && !e.is_symlink(ec))
            RemoveLeftoverExtractionFiles(e.path().string(), 8);
}

TFirmwareProgrammerPath::TFirmwareProgrammerPath(
    TProgrammerPathWindow window, TQxAvrDude& tool, TbxStorage& storage, TFirmwareUploadEnd& uploadEnd)
    : FWindow(std::move(window))
    , FTool(tool)
    , FStorage(storage)
    , FUploadEnd(uploadEnd)
{
    // The tool's own output is not shown: a failure comes with its cause (FailureText).
    FTool.OnProgress = [this](TObject*, int p) { FWindow.ShowToolProgress(p); };
    FTool.OnNeedFT232RESET = [this](TObject*) { ResetBoard(); };
    FTool.OnActionEnd = [this](TObject*, TADaction act, int status) { ToolEnded(act, status); };
}

TFirmwareProgrammerPath::~TFirmwareProgrammerPath() = default;

void TFirmwareProgrammerPath::MakeToolFolder()
{
    // A folder of this instance's own: another instance starting meanwhile unpacks into its own.
    std::string noTemp;
    const std::string temp = GetTempFolder(&noTemp);
    if (temp.empty())
        UnpackFailed("no temporary folder can be made: " + noTemp);
    // The folders of runs that are gone go (another running copy's stays).
    if (!temp.empty())
        RemoveOrphanedNames(temp, "avrdude-");
    RemoveLeftoverUnpacking(temp);
    FPrivateFolder = temp.empty() ? nullptr : TOwnedName::MakeFolder(temp, "avrdude-");
    avrdude_path = FPrivateFolder ? FPrivateFolder->Path() + "/" : temp;
    UnpackTool();
}

void TFirmwareProgrammerPath::UnpackTool()
{
    namespace fs = std::filesystem;
    if (avrdude_path.empty())
        return;
    // Entries land in a folder of their own first, so that a refused archive leaves nothing behind.
    const fs::path staging = fs::path(avrdude_path) / "avrdude.unpack";
    std::error_code ec;
    fs::remove_all(staging, ec);
    try {
        TbxStoredItem* item = FStorage.ItemByName("avrdude.zip");
        if (!item)
            return;
        const std::string zipName = avrdude_path + "avrdude.zip";
        item->SaveToFile(zipName);
        const std::unique_ptr<TZipVault> zip = std::make_unique<TZipVault>(nullptr);
        int failed = 0;
        zip->OnProcessFileFailure = [&failed](TObject*, const std::string&, TZVProcessOperation, int, int,
                                        const std::string&, TZVAction& Action) {
            ++failed;
            Action = TZVAction::fxaAbort;
        };
        zip->SetFileName(zipName);
        zip->OpenArchive(0);
        zip->SetBaseDir(staging.string());
        zip->ExtractFiles("*.*", kAllEntries, "");
        const bool refused = ArchiveRefused(*zip, failed); // asked while the archive is still open
        zip->CloseArchive();
        if (refused) {
            UnpackFailed("its stored archive is damaged");
        } else {
            for (const fs::directory_entry& e : fs::directory_iterator(staging)) {
                const fs::path target = fs::path(avrdude_path) / e.path().filename();
                fs::remove_all(target);
                fs::rename(e.path(), target);
            }
        }
    } catch (const std::exception& e) {
        UnpackFailed(avrdude_path + ": " + e.what());
    } catch (...) {
        UnpackFailed(avrdude_path);
    }
    fs::remove_all(staging, ec);
    // Only what the tool reads stays in the folder.
    fs::remove(fs::path(avrdude_path) / "avrdude.zip", ec);
}

void TFirmwareProgrammerPath::UnpackFailed(const std::string& why)
{
    // No box at start-up; the log of the window and the program's say why the tool will be missing.
    const std::string line = "programmer tool not unpacked: " + why;
    LogError(line);
    FWindow.AddLogLine(line);
}

void TFirmwareProgrammerPath::Finish()
{
    // The program's windows are gone already; a fuse write must not be cut, so the end waits for
    // the tool and says why.
    const bool running = FTool.Running();
    const std::unique_ptr<TForm> notice = running ? ShowWaitNotice() : nullptr;
    FTool.FinishAtExit();
    // The end let no later step start: what the chip was left with goes into the program's log.
    if (running && FTool.StepsDone() < 3)
        LogWarning(FirmwareWindowTexts::ProgramLogLine(
            FirmwareWindowTexts::ProgrammerWrittenText(FTool.StepsDone())));
    std::error_code ec;
    if (FPrivateFolder)
        std::filesystem::remove_all(FPrivateFolder->Path(), ec);
    FPrivateFolder.reset();
}

std::unique_ptr<TForm> TFirmwareProgrammerPath::ShowWaitNotice()
{
    auto notice = std::make_unique<TForm>(nullptr);
    notice->SetBorderStyle(TFormBorderStyle::bsToolWindow);
    notice->SetCaption(FirmwareBoxCaption());
    notice->SetColor(clWhite);
    notice->SetClientSize(320, 84);
    auto* text = new TLabel(notice.get());
    text->SetParent(notice.get());
    text->SetBounds(16, 16, 288, 16);
    text->SetCaption(FirmwareWindowTexts::WaitNoticeText);
    // Stopping the tool (or closing the notice) ends it at once, and with it the program.
    auto* stop = Place<TButton>(notice.get(), notice.get(), 196, 46, 108, 26);
    stop->SetCaption(FirmwareWindowTexts::StopToolText);
    stop->OnClick = [this](TObject*) { AskToStopTool(); };
    notice->OnClose = [this](TObject*, TCloseAction&) { AskToStopTool(); };
    const TRect area = Screen().WorkAreaRect();
    notice->SetBounds(area.Left + (area.Width() - notice->Width()) / 2,
        area.Top + (area.Height() - notice->Height()) / 2, notice->Width(), notice->Height());
    notice->Show();
    LogInfo(FirmwareWindowTexts::WaitNoticeText);
    ProcessMessages();
    return notice;
}

void TFirmwareProgrammerPath::AskToStopTool()
{
    if (!FTool.Running())
        return;
    // Return lets the tool finish: the answer that loses nothing.
    if (MessageBox(FirmwareWindowTexts::StopToolQuestion, FirmwareBoxCaption(),
            MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2)
        == IDYES)
        FTool.Cancel();
}

void TFirmwareProgrammerPath::EndWithoutUpload(const std::string& step, const std::string& cause)
{
    FWindow.HandBack();
    FWindow.StatusLine(step);
    FWindow.AddLogLine(step);
    if (!cause.empty())
        FWindow.AddLogLine(cause);
}

void TFirmwareProgrammerPath::Program()
{
    // Until a programmer is listed nothing can write the bootloader; "UPLOAD" comes back so the
    // user can try again once the clock is reachable.
    if (!FWindow.ProgrammerListed()) {
        MessageBox("No available BRENVIK programmer", " BŁĄD !", MB_OK | MB_ICONERROR);
        FWindow.HandBack();
        return;
    }
    if (FTool.Running() || FAsking)
        return; // the run under way, or the question already open, ends the path
    FProgrammer = FWindow.ChosenProgrammer();
    FWindow.StatusLine("Prepare BLS HW");
    FWindow.AddLogLine("Prepare BLS HW " + FProgrammer);
    ProcessMessages();
    FWindow.ShowAsking(true);
    int answer = IDNO;
    {
        const TScopedRestore<bool> asking(FAsking, true);
        answer = ShowAppMessageBox(
            "Would you like upload BLS with hardware programmer, and set Fusebits ?", "Question", 36);
    }
    FWindow.ShowAsking(false);
    if (answer != IDYES) {
        EndWithoutUpload("Upload HW - user abort");
        return;
    }
    FWindow.StatusLine("Upload BLS HW");
    FWindow.AddLogLine("Upload BLS HW " + FProgrammer);

    const std::string hexPath = avrdude_path + FWindow.BootloaderName();
    try {
        TbxStoredItem* item = FStorage.ItemByName(FWindow.BootloaderName());
        if (!item)
            throw Exception("no stored bootloader");
        item->SaveToFile(hexPath);
    } catch (const std::exception& e) {
        const std::string cause = "bootloader file " + hexPath + " cannot be written: " + e.what();
        LogError(cause);
        EndWithoutUpload(FProgrammer + " upload error", cause);
        return;
    }
    FWindow.ShowWriting();
    const TAvrDudeCommands lines
        = AvrDudeCommandLines(FWindow.Chip(), FProgrammer, hexPath, avrdude_path + kProgrammerConfig);
    FTool.AvrDudePathName = AvrDudeProgram();
    FTool.AvrDudeParams = lines.Flash;
    FTool.AvrLockBits = lines.Lock;
    FTool.AvrFuseBits = lines.Fuse;
    FTool.AVRDUDE_START("", {});
    FWindow.ShowCancel(FTool.Running());
}

void TFirmwareProgrammerPath::ResetBoard()
{
    if (!FT232Reset)
        return;
    FT232Reset->SetCbusPinVal(1, 1);
    FT232Reset->ResetPulse("", false, kBoardResetLine);
    FT232Reset->SetCbusPinVal(1, 0);
}

void TFirmwareProgrammerPath::ToolEnded(TADaction act, int status)
{
    FWindow.ShowCancel(false);
    if (act != TADaction::adUpload)
        return;
    if (status != 0) {
        EndWithoutUpload(FProgrammer + " upload error", FTool.FailureText());
        FWindow.AddLogLine(FirmwareWindowTexts::ProgrammerWrittenText(FTool.StepsDone()));
    } else {
        FWindow.ReplaceLog(FProgrammer + " upload ok");
        // A close waited for the run: the firmware goes up at the next start, not now.
        if (FUploadEnd.ClosePending())
            EndWithoutUpload("Bootloader written - upload the firmware at the next start");
        else
            FWindow.UploadAgain();
    }
    FUploadEnd.CloseAfterEnd();
}
