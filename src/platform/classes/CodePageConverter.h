#pragma once
// One iconv conversion between two character sets, shared by the file-name code pages and the
// clock's text. A character the target set lacks, or a byte that is not valid in the source set,
// becomes a replacement text, so a conversion never stops halfway.

#include <string>

#include <iconv.h>

namespace plat {

class CodePageConverter {
public:
    // Character set names as iconv knows them; the source counts as UTF-8 when it is named "UTF-8".
    // A UTF-8 character that cannot be converted is skipped with only the continuation bytes that
    // belong to it, so a bad sequence never swallows the valid character after it.
    CodePageConverter(const std::string& to, const std::string& from);
    ~CodePageConverter();
    CodePageConverter(const CodePageConverter&) = delete;
    CodePageConverter& operator=(const CodePageConverter&) = delete;

    // False when iconv does not know one of the sets; Convert must not be called then.
    bool IsOpen() const;
    // Converts text into out; answers false when some character became `replacement` or iconv
    // converted one irreversibly. The descriptor keeps state, so one object serves one thread.
    bool Convert(const std::string& text, const std::string& replacement, std::string& out);

private:
    size_t SkipLength(const char* in, size_t left) const;

    iconv_t FHandle;
    bool FFromUtf8;
};

} // namespace plat
