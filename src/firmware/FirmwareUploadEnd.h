#pragma once
// The end of an upload in the firmware window: what a failed or stopped upload leaves in the clock
// and what the owner must do, and a close of the program that waits for an upload or a programmer
// run, asking first.

#include <functional>
#include <string>

// What the upload's end reaches of the firmware window.
struct TUploadEndWindow {
    std::function<void(const std::string&)> SayStep; // the status line and the log
    std::function<std::string()> LineName; // what the upload goes through
    std::function<bool()> UploadRunning;
    std::function<void()> StopUpload;
    std::function<bool()> ProgrammerRunning;
    std::function<void()> StopProgrammer;
};

class TFirmwareUploadEnd {
public:
    explicit TFirmwareUploadEnd(TUploadEndWindow window);

    // An upload starts: nothing of an earlier one's end counts.
    void Started();
    void WriteStarted() { FWriteStarted = true; }
    void SessionNotEnded() { FSessionNotEnded = true; }
    // The bootloader on the upload's line answered; an upload that went through forgets it.
    void NoteBootloaderSeen();
    void Succeeded() { FBootloaderSeenOn.clear(); }
    // No bootloader answered: the clock's own bootloader answered on this line before, so it has one.
    bool BootloaderSeenBefore() const;
    // A close stopped the upload.
    bool Stopping() const { return FStopping; }
    // A failed or stopped upload ends: the steps that say what the clock needs.
    void ShowFailed(bool stopped);

    // See TfrmFirmwareUpload::CloseWaitsForUpload.
    bool CloseWaits(std::function<void()> AfterEnd, bool ask);
    // The upload or run has ended: an open question goes, a close that waited goes on.
    void CloseAfterEnd();
    // A close waits for the upload's end, or asks about it now.
    bool ClosePending() const { return FAsking || FAfterEnd; }

private:
    bool CloseWaitsForProgrammer(std::function<void()> AfterEnd, bool ask);

    TUploadEndWindow FWindow;
    std::string FBootloaderSeenOn; // the line whose bootloader answered an upload that then failed
    bool FWriteStarted = false; // the running upload got past its write start
    bool FSessionNotEnded = false; // the bootloader may still be in the session of that upload
    bool FStopping = false;
    bool FAsking = false; // the close's question is open
    std::function<void()> FAfterEnd;
};
