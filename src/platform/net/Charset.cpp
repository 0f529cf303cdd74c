#include "platform/net/Charset.h"

#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace plat {

namespace {

// One conversion descriptor per direction and thread: iconv_t keeps shift state and is not thread-safe.
class Converter {
public:
    Converter(const char* to, const char* from) : FHandle(iconv_open(to, from))
    {
        if (FHandle == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
    ~Converter() { iconv_close(FHandle); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    std::string Run(const std::string& text, bool fromUtf8)
    {
        iconv(FHandle, nullptr, nullptr, nullptr, nullptr);
        std::string out;
        out.reserve(text.size() * 2);
        char* in = const_cast<char*>(text.data());
        size_t inLeft = text.size();
        char buffer[1024];
        while (inLeft > 0) {
            char* dst = buffer;
            size_t dstLeft = sizeof buffer;
            const size_t rc = iconv(FHandle, &in, &inLeft, &dst, &dstLeft);
            out.append(buffer, static_cast<size_t>(dst - buffer));
            if (rc != static_cast<size_t>(-1) || errno == E2BIG)
                continue;
            // EILSEQ or EINVAL (truncated sequence): replace one character and go on.
            out += '?';
            const size_t skip = fromUtf8 ? Utf8SequenceLength(in, inLeft) : 1;
            in += skip;
            inLeft -= skip;
            iconv(FHandle, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

private:
    // Bytes to skip for the UTF-8 character at in: its lead byte and the continuation bytes that
    // belong to it, so a bad sequence never swallows the valid character after it.
    static size_t Utf8SequenceLength(const char* in, size_t left)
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

    iconv_t FHandle;
};

} // namespace

std::string Win1250ToUtf8(const std::string& text)
{
    thread_local Converter conv("UTF-8", "CP1250");
    return conv.Run(text, false);
}

std::string Utf8ToWin1250(const std::string& text)
{
    thread_local Converter conv("CP1250", "UTF-8");
    return conv.Run(text, true);
}

} // namespace plat
