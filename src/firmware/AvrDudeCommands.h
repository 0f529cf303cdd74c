#pragma once
// The programmer tool's argument vectors of the hardware programming path: fuse bits, flash (the
// bootloader HEX) and lock bits, for one chip and one entry of the programmer list. They go to the
// tool as they are, never through a command-line text, so no folder name can split or join them.

#include <string>
#include <vector>

using TAvrDudeArgs = std::vector<std::string>;

// No argument holds more than blanks: nothing to run.
bool BlankArgs(const TAvrDudeArgs& args);

struct TAvrDudeCommands {
    TAvrDudeArgs Fuse;
    TAvrDudeArgs Flash;
    TAvrDudeArgs Lock;
};

// part: the tool's part name ("atmega644p"); programmer: the list entry ("BRV-USBASP", "BRV-FT232R");
// hexPath: the bootloader file; configAddition: the file that defines the board's programmer id.
TAvrDudeCommands AvrDudeCommandLines(const std::string& part, const std::string& programmer,
    const std::string& hexPath, const std::string& configAddition);

// The program and its arguments as one line for the log: each in double quotes, a double quote
// inside doubled, so the platform's command-line splitter reads the same vector back.
std::string QuotedCommandLine(const std::string& program, const TAvrDudeArgs& args);
