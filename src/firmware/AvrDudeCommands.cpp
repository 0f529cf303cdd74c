#include "firmware/AvrDudeCommands.h"

#include "platform/classes/SysUtils.h"

TAvrDudeCommands AvrDudeCommandLines(const std::string& part, const std::string& programmer,
    const std::string& hexPath, const std::string& configAddition)
{
    // The first rule that matches wins: an entry naming both is a USBasp.
    const std::string name = plat::LowerCase(programmer);
    std::string argument;
    std::string bitClock = " -B 93 ";
    if (name.find("usbasp") != std::string::npos) {
        argument = "USBASP ";
    } else if (name.find("ft232r") != std::string::npos) {
        argument = "BRV-FT232R -P ft0 ";
        bitClock = " -B 2400 ";
    }
    // Every run reads the board's definition after the tool's own configuration.
    const std::string prefix = " -C +\"" + configAddition + "\" -p " + part + " -c " + argument + " ";
    const std::string flashTail = part == "atmega1284p" ? " -B 0.5  -V -U flash:w:" : "   -V -U flash:w:";
    TAvrDudeCommands c;
    // No -u: the tool has no safe mode any more and refuses the option.
    c.Fuse = prefix + bitClock + " -V  -U lfuse:w:0xF7:m -U hfuse:w:0xDE:m -U efuse:w:0xFD:m ";
    c.Flash = prefix + flashTail + "\"" + hexPath + "\":i ";
    c.Lock = prefix + " -V  -U lock:w:0x3C:m";
    return c;
}
