#include "platform/classes/CodePageConverter.h"

#include <cerrno>

namespace plat {

namespace {

const iconv_t kNoHandle = reinterpret_cast<iconv_t>(-1);

} // namespace

CodePageConverter::CodePageConverter(const std::string& to, const std::string& from)
    : FHandle(iconv_open(to.c_str(), from.c_str()))
    , FFromUtf8(from == "UTF-8")
{
}

CodePageConverter::~CodePageConverter()
{
    if (FHandle != kNoHandle)
        iconv_close(FHandle);
}

bool CodePageConverter::IsOpen() const
{
    return FHandle != kNoHandle;
}

bool CodePageConverter::Convert(const std::string& text, const std::string& replacement, std::string& out)
{
    iconv(FHandle, nullptr, nullptr, nullptr, nullptr);
    bool exact = true;
    out.clear();
    out.reserve(text.size() * 2 + 4);
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char buffer[1024];
    while (inLeft > 0) {
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        const size_t rc = iconv(FHandle, &in, &inLeft, &dst, &dstLeft);
        out.append(buffer, static_cast<size_t>(dst - buffer));
        if (rc == static_cast<size_t>(-1)) {
            if (errno == E2BIG)
                continue;
            // EILSEQ or EINVAL (truncated sequence): replace one character and go on.
            const size_t skip = FFromUtf8 ? SkipLength(in, inLeft) : 1;
            in += skip;
            inLeft -= skip;
            out += replacement;
            exact = false;
        } else if (rc > 0) {
            exact = false; // iconv replaced something irreversibly
        }
    }
    return exact;
}

size_t CodePageConverter::SkipLength(const char* in, size_t left) const
{
    const auto lead = static_cast<unsigned char>(in[0]);
    size_t want = 1;
    if (lead >= 0xF0 && lead <= 0xF4)
        want = 4;
    else if (lead >= 0xE0 && lead <= 0xEF)
        want = 3;
    else if (lead >= 0xC2 && lead <= 0xDF)
        want = 2;
    size_t n = 1;
    while (n < want && n < left && (static_cast<unsigned char>(in[n]) & 0xC0) == 0x80)
        ++n;
    return n;
}

} // namespace plat
