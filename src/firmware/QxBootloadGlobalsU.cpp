/*
 * Turns the short texts exchanged with a bootloader into values, and formats the elapsed time. The
 * functions keep no state, and unusable input shows up in the result, as 0, an empty field or the
 * caller's substitute page size. The address functions build on one another: BootSectionStart
 * needs both the flash size from FlashSizeOf and the number from ParseBootloaderAddress, and gives
 * up when either is 0.
 */
#include "firmware/QxBootloadGlobalsU.h"

#include "platform/classes/SysUtils.h"
#include "platform/net/Tokens.h"

#include <cstdio>

TBootDialect ParseOwnerHeader(const std::string& hd)
{
    TBootDialect d;
    if (hd.empty())
        return d;
    // Each Fetch takes the next field off rest, so the order of the calls is the order of the
    // fields. A blank field replaces its default too: "i,,*" leaves hstart empty.
    std::string rest = hd;
    d.hinfo = plat::Fetch(rest, ",");
    d.hstart = plat::Fetch(rest, ",");
    d.hstop = plat::Fetch(rest, ",");
    d.hpage = plat::Fetch(rest, ",");
    d.hadr = plat::Fetch(rest, ",");
    d.bOwnHeader = true;
    return d;
}

TBLSINFO ParseInfoFields(const std::string& reply, const std::string& start, int badPageSize)
{
    TBLSINFO info;
    std::string rest;
    // find would match an empty start text at position 0 and read the whole reply as fields, so an
    // empty one counts as not found.
    const size_t at = start.empty() ? std::string::npos : reply.find(start);
    if (at != std::string::npos)
        rest = reply.substr(at + start.size());
    const std::string page = plat::Fetch(rest, ",");
    info.PageSize = static_cast<int>(plat::TryStrToInt(page).value_or(badPageSize));
    info.BLSAddress = plat::Fetch(rest, ",");
    info.Microcontroller = plat::Fetch(rest, ",");
    info.F_CPU = plat::Fetch(rest, ",");
    info.BLSVer = plat::Fetch(rest, ",");
    return info;
}

std::string ElapsedText(uint32_t milliseconds)
{
    // 125042 ms gives 42, 5 and 2, shown as "02 m 05 s 042 ms"; a full hour starts again at zero.
    const unsigned ms = milliseconds % 1000;
    const unsigned s = (milliseconds / 1000) % 60;
    const unsigned m = (milliseconds / 60000) % 60;
    char text[32];
    std::snprintf(text, sizeof text, "%02u m %02u s %03u ms", m, s, ms);
    return text;
}

std::string TrimReply(const std::string& s)
{
    size_t b = 0, e = s.size();
    // Without the unsigned cast, bytes from 0x80 up could be negative and would be trimmed as
    // blanks.
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ')
        --e;
    return s.substr(b, e - b);
}

std::string RemoveWhiteSpace(const std::string& s)
{
    std::string out;
    for (char c : s) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u == ' ' || (u >= 0x09 && u <= 0x0D) || u == 0xA0)
            continue;
        out.push_back(c);
    }
    return out;
}

uint32_t ParseBootloaderAddress(const std::string& text)
{
    std::string t = plat::Trim(text);
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X'))
        t.erase(0, 2);
    else if (!t.empty() && t[0] == '$')
        t.erase(0, 1);
    // Eight hex digits fill the 32 bits of the result; a longer text would overflow it.
    if (t.empty() || t.size() > 8)
        return 0;
    uint32_t v = 0;
    for (char c : t) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return 0;
        v = v * 16 + static_cast<uint32_t>(d);
    }
    return v;
}

uint32_t FlashSizeOf(const std::string& microcontroller)
{
    const std::string mcu = plat::LowerCase(plat::Trim(microcontroller));
    if (mcu == "atmega328p")
        return 0x8000;
    if (mcu == "atmega644p")
        return 0x10000;
    if (mcu == "atmega1284p")
        return 0x20000;
    return 0;
}

uint32_t BootSectionStart(const std::string& microcontroller, const std::string& address)
{
    // The largest boot section these chips allow.
    constexpr uint32_t kBootSectionMax = 8 * 1024;
    const uint32_t flash = FlashSizeOf(microcontroller);
    const uint32_t value = ParseBootloaderAddress(address);
    if (flash == 0 || value == 0)
        return 0;
    const auto inBootArea
        = [&](uint64_t byteAddress) { return byteAddress >= flash - kBootSectionMax && byteAddress < flash; };
    if (inBootArea(value))
        return value;
    // On an atmega1284p the area is 0x1E000 to 0x1FFFF: 0xFE00 lies below it, but its double
    // 0x1FC00 fits, so it was in words. Doubling in 64 bits keeps a huge value from wrapping round
    // into the area.
    if (inBootArea(uint64_t { value } * 2))
        return value * 2;
    return 0;
}
