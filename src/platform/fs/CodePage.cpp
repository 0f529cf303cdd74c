#include "platform/fs/CodePage.h"

#include "platform/classes/CodePageConverter.h"

#include <cstdint>
#include <mutex>

namespace plat {

namespace {

std::mutex gNamesLock;
std::string gAnsi = "CP1250";
std::string gOem = "CP852";

// A fresh descriptor a call keeps the conversions thread-safe; an unconvertible or invalid input
// character gives `replacement` and clears `exact`.
std::string Convert(const std::string& from, const std::string& to, const std::string& input,
    const std::string& replacement, bool* exact)
{
    CodePageConverter converter(to, from);
    if (!converter.IsOpen()) {
        if (exact)
            *exact = false;
        return input;
    }
    std::string out;
    const bool clean = converter.Convert(input, replacement, out);
    if (exact)
        *exact = clean;
    return out;
}

} // namespace

std::string AnsiCodePageName()
{
    std::lock_guard<std::mutex> g(gNamesLock);
    return gAnsi;
}

std::string OemCodePageName()
{
    std::lock_guard<std::mutex> g(gNamesLock);
    return gOem;
}

void SetCodePageNames(const std::string& ansi, const std::string& oem)
{
    std::lock_guard<std::mutex> g(gNamesLock);
    gAnsi = ansi;
    gOem = oem;
}

std::string AnsiToUtf8(const std::string& ansi)
{
    for (unsigned char c : ansi)
        if (c >= 0x80)
            return Convert(AnsiCodePageName(), "UTF-8", ansi, "\xEF\xBF\xBD", nullptr);
    return ansi;
}

bool Utf8ToAnsi(const std::string& utf8, std::string& ansi)
{
    bool plain = true;
    for (unsigned char c : utf8)
        if (c >= 0x80)
            plain = false;
    if (plain) {
        ansi = utf8;
        return true;
    }
    bool exact = true;
    ansi = Convert("UTF-8", AnsiCodePageName(), utf8, "?", &exact);
    return exact;
}

std::string AnsiToOem(const std::string& ansi)
{
    return Convert(AnsiCodePageName(), OemCodePageName(), ansi, "?", nullptr);
}

std::string OemToAnsi(const std::string& oem)
{
    return Convert(OemCodePageName(), AnsiCodePageName(), oem, "?", nullptr);
}

} // namespace plat
