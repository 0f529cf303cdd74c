/*
 * Turns a programmer entry into the tool's arguments, joins them with the part and the board's
 * configuration file into a common prefix, and appends each run's own operations to a copy of it.
 * Nothing is started and no state is kept here. The quoted line is built separately from a
 * finished vector.
 */
#include "firmware/AvrDudeCommands.h"

#include "platform/classes/SysUtils.h"

namespace {

std::string quoted(const std::string& arg)
{
    std::string out = "\"";
    for (const char c : arg) {
        out += c;
        // The quote itself is already out, so this adds its double: a"b ends up as "a""b".
        if (c == '"')
            out += '"';
    }
    return out + "\"";
}

} // namespace

bool BlankArgs(const TAvrDudeArgs& args)
{
    // An empty vector skips the loop and counts as blank too.
    for (const std::string& arg : args)
        if (!plat::Trim(arg).empty())
            return false;
    return true;
}

TAvrDudeCommands AvrDudeCommandLines(const std::string& part, const std::string& programmer,
    const std::string& hexPath, const std::string& configAddition)
{
    // The first rule that matches wins: an entry naming both is a USBasp.
    const std::string name = plat::LowerCase(programmer);
    TAvrDudeArgs argument;
    // Only the fuse run uses this clock; flash has its own choice below and lock passes none.
    TAvrDudeArgs bitClock { "-B", "93" };
    if (name.find("usbasp") != std::string::npos) {
        argument = { "USBASP" };
    } else if (name.find("ft232r") != std::string::npos) {
        argument = { "BRV-FT232R", "-P", "ft0" };
        bitClock = { "-B", "2400" };
    }
    // Every run reads the board's definition after the tool's own configuration.
    TAvrDudeArgs prefix { "-C", "+" + configAddition, "-p", part, "-c" };
    prefix.insert(prefix.end(), argument.begin(), argument.end());
    // Copies the prefix on each call, so one run's options cannot leak into the next.
    const auto join = [&prefix](std::initializer_list<TAvrDudeArgs> parts) {
        TAvrDudeArgs all = prefix;
        for (const TAvrDudeArgs& p : parts)
            all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    // The match is exact and case-sensitive; other parts flash without -B.
    const TAvrDudeArgs flashClock = part == "atmega1284p" ? TAvrDudeArgs { "-B", "0.5" } : TAvrDudeArgs {};
    TAvrDudeCommands c;
    // No -u: the tool has no safe mode any more and refuses the option.
    c.Fuse = join(
        { bitClock, { "-V", "-U", "lfuse:w:0xF7:m", "-U", "hfuse:w:0xDE:m", "-U", "efuse:w:0xFD:m" } });
    c.Flash = join({ flashClock, { "-V", "-U", "flash:w:" + hexPath + ":i" } });
    c.Lock = join({ { "-V", "-U", "lock:w:0x3C:m" } });
    return c;
}

std::string QuotedCommandLine(const std::string& program, const TAvrDudeArgs& args)
{
    std::string line = quoted(program);
    // An empty argument still shows, as "".
    for (const std::string& arg : args)
        line += " " + quoted(arg);
    return line;
}
