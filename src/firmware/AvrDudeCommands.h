#pragma once
// The programmer tool's command lines of the hardware programming path: fuse bits, flash (the
// bootloader HEX) and lock bits, for one chip and one entry of the programmer list.

#include <string>

struct TAvrDudeCommands {
    std::string Fuse;
    std::string Flash;
    std::string Lock;
};

// part: the tool's part name ("atmega644p"); programmer: the list entry ("BRV-USBASP", "BRV-FT232R");
// hexPath: the bootloader file; configAddition: the file that defines the board's programmer id.
TAvrDudeCommands AvrDudeCommandLines(const std::string& part, const std::string& programmer,
    const std::string& hexPath, const std::string& configAddition);
