#include "platform/fs/CodePage.h"

#include <cerrno>
#include <cstdint>
#include <iconv.h>
#include <mutex>

namespace plat {

namespace {

std::mutex gNamesLock;
std::string gAnsi = "CP1250";
std::string gOem = "CP852";

// Converts with iconv; an unconvertible or invalid input byte gives `replacement` and
// clears `exact`.
std::string Convert(const std::string& from, const std::string& to, const std::string& input,
                    const std::string& replacement, bool* exact)
{
    if (exact)
        *exact = true;
    iconv_t cd = iconv_open(to.c_str(), from.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        if (exact)
            *exact = false;
        return input;
    }
    std::string out;
    out.reserve(input.size() * 2 + 4);
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    char buf[256];
    while (inLeft > 0) {
        char* outp = buf;
        size_t outLeft = sizeof buf;
        const size_t r = iconv(cd, &in, &inLeft, &outp, &outLeft);
        out.append(buf, static_cast<size_t>(outp - buf));
        if (r == static_cast<size_t>(-1)) {
            if (errno == E2BIG)
                continue;
            // EILSEQ or EINVAL: skip one input character (a whole UTF-8 sequence when it is one).
            size_t skip = 1;
            if (from == "UTF-8") {
                const unsigned char c = static_cast<unsigned char>(*in);
                skip = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
                if (skip > inLeft)
                    skip = inLeft;
            }
            in += skip;
            inLeft -= skip;
            out += replacement;
            if (exact)
                *exact = false;
        } else if (r > 0 && exact) {
            *exact = false;   // iconv replaced something irreversibly
        }
    }
    iconv_close(cd);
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

bool IsValidUtf8(const std::string& bytes)
{
    size_t i = 0;
    const size_t n = bytes.size();
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        size_t len;
        uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + len > n)
            return false;
        for (size_t k = 1; k < len; ++k) {
            const unsigned char cc = static_cast<unsigned char>(bytes[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        const uint32_t minimum = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
        if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

} // namespace plat
