/*
 * Converts strings between the ANSI and OEM code pages and UTF-8. The public functions copy the
 * current page names under a lock and hand them to Convert, which borrows a converter from a
 * per-thread cache keyed by the pair of names. The lock covers only the names; conversion runs
 * outside it, because no converter is shared between threads.
 */
#include "platform/fs/CodePage.h"

#include "platform/classes/CodePageConverter.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace plat {

namespace {

std::mutex gNamesLock;
std::string gAnsi = "CP1250";
std::string gOem = "CP852";

// One descriptor per thread and pair of code pages: opening one per call made every archive
// name cost two iconv_open calls. Convert resets the descriptor's state first.
CodePageConverter& ConverterFor(const std::string& to, const std::string& from)
{
    struct TCached {
        std::string to, from;
        std::unique_ptr<CodePageConverter> converter;
    };
    thread_local std::vector<TCached> cache;
    for (TCached& c : cache)
        if (c.to == to && c.from == from)
            return *c.converter;
    // At eight pairs the entry added first goes, however recently it was used. Its converter dies
    // with it, so a returned reference must not be kept across another call.
    if (cache.size() >= 8)
        cache.erase(cache.begin());
    cache.push_back({ to, from, std::make_unique<CodePageConverter>(to, from) });
    return *cache.back().converter;
}

// An unconvertible or invalid input character gives `replacement` and clears `exact`.
std::string Convert(const std::string& from, const std::string& to, const std::string& input,
    const std::string& replacement, bool* exact)
{
    CodePageConverter& converter = ConverterFor(to, from);
    if (!converter.IsOpen()) {
        // Without a converter for the pair the input goes back unchanged, and only `exact` tells
        // the caller.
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

// The converter cache needs no flush here: new names simply fail to match the old entries.
void SetCodePageNames(const std::string& ansi, const std::string& oem)
{
    std::lock_guard<std::mutex> g(gNamesLock);
    gAnsi = ansi;
    gOem = oem;
}

std::string AnsiToUtf8(const std::string& ansi)
{
    // The first byte from 0x80 up sends the whole string through the converter; pure ASCII touches
    // neither lock nor cache. The replacement must be in the target's encoding: these three bytes
    // are U+FFFD in UTF-8.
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
