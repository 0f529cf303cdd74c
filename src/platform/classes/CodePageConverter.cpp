#include "platform/classes/CodePageConverter.h"

#include "platform/classes/Utf8.h"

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
    // A bad sequence is replaced as one, a good one the target lacks as its whole character.
    TUtf8Reader reader(std::string_view(in, left), TBrokenUtf8::Replace);
    TUtf8Char c;
    return reader.Next(c) ? c.Length : 1;
}

} // namespace plat
