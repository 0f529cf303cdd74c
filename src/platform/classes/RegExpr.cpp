/*
 * Compiles a pattern once in the constructor and runs it over subjects, with match data created
 * and freed inside each call. A null FCode marks a failed compile, and both matching methods test
 * it first.
 */
#include "platform/classes/RegExpr.h"

#include <pcre2.h>

namespace plat {

struct TRegExpr::Code {
    pcre2_code* code = nullptr;
};

TRegExpr::TRegExpr(const std::string& pattern)
{
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code = pcre2_compile(
        reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), 0, &error, &offset, nullptr);
    if (!code) {
        PCRE2_UCHAR message[256];
        pcre2_get_error_message(error, message, sizeof message);
        FError = reinterpret_cast<const char*>(message);
        return;
    }
    FCode = new Code { code };
}

TRegExpr::~TRegExpr()
{
    if (FCode)
        pcre2_code_free(FCode->code);
    delete FCode;
}

bool TRegExpr::Matches(const std::string& subject) const
{
    if (!FCode)
        return false;
    pcre2_match_data* data = pcre2_match_data_create_from_pattern(FCode->code, nullptr);
    const int rc = pcre2_match(
        FCode->code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0, 0, data, nullptr);
    pcre2_match_data_free(data);
    // PCRE2 returns a negative code for no match and for errors alike, so both give false.
    return rc >= 0;
}

int TRegExpr::CountMatches(const std::string& subject) const
{
    if (!FCode)
        return 0;
    pcre2_match_data* data = pcre2_match_data_create_from_pattern(FCode->code, nullptr);
    int count = 0;
    PCRE2_SIZE start = 0;
    // Equality is allowed so that an empty match at the very end counts too: x* over "ab" matches
    // at 0, 1 and 2, giving 3.
    while (start <= subject.size()) {
        const int rc = pcre2_match(FCode->code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(),
            start, 0, data, nullptr);
        if (rc < 0)
            break;
        ++count;
        // The first pair holds the match's start and end offsets; the next search starts at the
        // end, so "aa" is found twice in "aaaa".
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
        // An empty match moves on by one, or the count would never end.
        start = ovector[1] > ovector[0] ? ovector[1] : ovector[0] + 1;
    }
    pcre2_match_data_free(data);
    return count;
}

} // namespace plat
