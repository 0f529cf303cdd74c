#pragma once
// Small routines the windows and the FT232 component share. None keeps state.

#include "platform/forms/StdCtrls.h"

#include <string>

// Sets the box's state without running its click handler (so no command goes to the device).
void SetCheckedSilently(plat::TCheckBox* Box, bool Checked);
// Waits at least Milliseconds while the message loop keeps running (timers, posted messages and
// synchronized calls are handled), sleeping in short steps in between. 0 handles what is pending once.
void DelayWithMessages(int Milliseconds);
// The application's message box: 16 error + OK, 64 information + OK, 36 question + Yes/No; answers
// the button id (6 = Yes).
int ShowAppMessageBox(const std::string& Text, const std::string& Caption, int Flags);
// The short form of an existing path (on this system the path itself); "error" when it does not exist.
std::string GetShortPathOf(const std::string& Path);
// The program's version: "1.0.0 build 1" with WithBuild, else "1.0.0.1".
std::string GetAppVersionText(bool WithBuild);
// The same for the version recorded in another file; empty when it carries none.
std::string GetFileVersionText(const std::string& FileName, bool WithBuild);
// The program's private temporary folder, ending in '/'; empty when none could be made, why then
// saying which folder and the reason.
std::string GetTempFolder(std::string* why = nullptr);
