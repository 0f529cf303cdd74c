#pragma once
// The firmware window's hardware programming path: when no bootloader answers, it offers to write
// the bootloader, fuses and lock bits with the chosen programmer, runs the programmer tool and has
// the window upload again once the run went through. It keeps the tool's private folder: made and
// unpacked at the window's start, removed at its end after a run still going has finished.

#include <functional>
#include <memory>
#include <string>

namespace plat {
class TForm;
class TOwnedName;
} // namespace plat
class IFT232Reset;
class TbxStorage;
class TFirmwareUploadEnd;
class TQxAvrDude;
class TZipVault;
enum class TADaction;

// What the hardware path reaches of the firmware window.
struct TProgrammerPathWindow {
    std::function<bool()> ProgrammerListed;
    std::function<std::string()> ChosenProgrammer;
    std::function<std::string()> Chip; // as the bootloader reports it ("atmega1284p")
    std::function<std::string()> BootloaderName; // the stored bootloader of the chip
    std::function<void(const std::string&)> StatusLine;
    std::function<void(const std::string&)> AddLogLine;
    std::function<void(const std::string&)> ReplaceLog; // the log becomes this one line
    std::function<void()> HandBack; // "UPLOAD" usable again, the cursor back to normal
    std::function<void(bool)> ShowAsking; // the progress bar runs while the question stands
    std::function<void()> ShowWriting; // the progress bar takes the programmer's colour
    std::function<void(int)> ShowToolProgress;
    std::function<void(bool)> ShowCancel; // "Cancel" beside "UPLOAD"
    std::function<void()> UploadAgain;
};

class TFirmwareProgrammerPath {
public:
    // Takes the tool's events; a close of the program waits through uploadEnd.
    TFirmwareProgrammerPath(
        TProgrammerPathWindow window, TQxAvrDude& tool, TbxStorage& storage, TFirmwareUploadEnd& uploadEnd);
    ~TFirmwareProgrammerPath();

    // At the window's creation: a folder of this instance's own below the temporary folder, with the
    // stored tool unpacked into it; what dead instances left there goes.
    void MakeToolFolder();
    // At the window's end: waits for a tool still running (behind a notice that can stop it), then
    // removes the folder.
    void Finish();

    // Asks whether to program, writes the bootloader file and starts the tool's three steps.
    void Program();
    // Asks before the tool is stopped; stops it on Yes.
    void AskToStopTool();
    // The programmer board's reset around each of the tool's runs.
    void ResetBoard();

    // The tool's folder, with its closing slash; tests point it elsewhere.
    std::string avrdude_path;
    // The reset around runs of the programmer board: the FT232 component; tests put a fake in its place.
    IFT232Reset* FT232Reset = nullptr;

private:
    void ToolEnded(TADaction act, int status);
    // The path ends without a new upload; the cause, when known, is the log's next line.
    void EndWithoutUpload(const std::string& step, const std::string& cause = {});
    void UnpackTool();
    void UnpackFailed(const std::string& why);
    std::unique_ptr<plat::TForm> ShowWaitNotice();

    TProgrammerPathWindow FWindow;
    TQxAvrDude& FTool;
    TbxStorage& FStorage;
    TFirmwareUploadEnd& FUploadEnd;
    std::unique_ptr<plat::TOwnedName> FPrivateFolder; // marked as this run's while the run lives
    // The path's question is open; what runs inside its message loop does not ask again.
    bool FAsking = false;
    // The programmer of the running path.
    std::string FProgrammer;
};

// The programmer tool: $TESSALY_AVRDUDE when set, else the avrdude found on PATH (a bare name when
// there is none, so that starting it fails).
std::string AvrDudeProgram();

// Whether an archive the engine opened and extracted may be used: not when an entry failed or its
// directory had to be rebuilt. Ask before the archive is closed.
bool ArchiveRefused(const TZipVault& vault, int failedEntries);
// Removes what unpackings of killed instances left in the programmer tool's folders below temp.
void RemoveLeftoverUnpacking(const std::string& temp);
