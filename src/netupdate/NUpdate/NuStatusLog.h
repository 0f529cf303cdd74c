#pragma once
// The update's status texts (ids 909..979, and 18 and 908) and its log file, whose name is shared
// by every update component of the program.

#include <string>

// Our own id for a control-file instruction refused for safety ("Refused: %s").
constexpr int kNuRefusedId = 980;

// The text of a status id; empty for an id without text.
std::string NuStatusText(int Id);
// The text with Arg put in for its "%s" (a text without placeholder stays as it is).
std::string NuFormatStatus(int Id, const std::string& Arg);

// The program-wide log file name (set by the components' LogFileName).
std::string NuLogFileName();
void SetNuLogFileName(const std::string& Name);
// The path the log file name stands for: a bare name lies in the user's Documents folder,
// "{APP}" is the program's folder, '\' becomes '/', doubled separators become one (a leading
// pair is kept).
std::string NuLogFilePath(const std::string& Name);
// Appends Line (its URLs' user information masked) and CR LF to the log file, making its folder
// when missing. A line that cannot be written is dropped (answers false): the update goes on without it.
bool WriteLogLine(const std::string& Line);

// The system's name and version for the start-of-update report, from an os-release file:
// PRETTY_NAME, else NAME and VERSION ("Linux" when the file names neither); "Unknown" when the
// file cannot be read.
std::string NuOSVersionText(const std::string& OsReleaseFile);
