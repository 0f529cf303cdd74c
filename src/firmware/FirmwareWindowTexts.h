#pragma once
// The texts of the firmware window that tests and other windows recognise: its steps, questions
// and notices.

#include <string>

namespace FirmwareWindowTexts {
// Logged when the link or a close stops an upload before its write start.
inline constexpr const char* UploadStoppedText = "Upload stopped";
// Shown while the program's end waits for the programmer tool.
inline constexpr const char* WaitNoticeText = "Waiting for the programmer tool to finish...";
// Logged and shown when a stop left part of the image in the clock.
inline constexpr const char* NeedsNewUploadText = "Upload stopped - the clock needs a new upload";
// A line of the window's log as the program's log takes it.
inline std::string ProgramLogLine(const std::string& line)
{
    return "tessaly: firmware: " + line;
}
// Logged and shown when an upload failed after the clock began to take pages.
inline constexpr const char* FailedNeedsNewUploadText = "Upload ERROR - the clock needs a new upload";
// Logged when no bootloader answered while the program closes: no programmer is offered then.
inline constexpr const char* NoProgrammerWhileClosingText
    = "No bootloader answered; not offering the programmer while closing";
inline constexpr const char* StopUploadQuestion
    = "A firmware upload is running.\n\nStop it now? The clock is left with an incomplete firmware "
      "and needs a new upload.\n\nYes: stop the upload and close.\nNo: close when the upload has ended.";
// The wait notice's button: the tool is stopped and the program ends.
inline constexpr const char* StopToolText = "Stop the tool";
// Asked before the programmer tool is stopped between or inside its steps.
inline constexpr const char* StopToolQuestion
    = "The programmer tool is writing the clock.\n\nStop it now? What it has not written yet stays "
      "unwritten, and the hardware path must run again.\n\nYes: stop the tool.\nNo: let it finish.";
inline constexpr const char* StopToolOnCloseQuestion
    = "The programmer tool is writing the clock's bootloader.\n\nStop it now? The clock is then left "
      "without a whole bootloader, and the hardware path must run again.\n\nYes: stop the tool and "
      "close.\nNo: close when it has finished.";
// What a programmer run that did not go through left in the chip, by the steps that went through.
inline std::string ProgrammerWrittenText(int stepsDone)
{
    switch (stepsDone) {
    case 0:
        return "nothing written for certain: run the hardware path again";
    case 1:
        return "fuses written, bootloader not: run the hardware path again";
    default:
        return "fuses and bootloader written, lock bits not: run the hardware path again";
    }
}
} // namespace FirmwareWindowTexts
