#include "platform/net/Charset.h"

#include "platform/classes/CodePageConverter.h"

#include <stdexcept>

namespace plat {

namespace {

// One conversion descriptor per direction and thread: iconv_t keeps shift state and is not thread-safe.
std::string Run(CodePageConverter& converter, const char* to, const char* from, const std::string& text)
{
    if (!converter.IsOpen())
        throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    std::string out;
    converter.Convert(text, "?", out);
    return out;
}

} // namespace

std::string Win1250ToUtf8(const std::string& text)
{
    thread_local CodePageConverter conv("UTF-8", "CP1250");
    return Run(conv, "UTF-8", "CP1250", text);
}

std::string Utf8ToWin1250(const std::string& text)
{
    thread_local CodePageConverter conv("CP1250", "UTF-8");
    return Run(conv, "CP1250", "UTF-8", text);
}

} // namespace plat
