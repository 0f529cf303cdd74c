#pragma once
// Perl-compatible regular expressions (PCRE2), as the class library's regular-expression class
// offers them: compile once, then match or count over a subject of 8-bit text.

#include <memory>
#include <string>

namespace plat {

class TRegExpr {
public:
    // A pattern that does not compile leaves the object invalid; it then matches nothing.
    explicit TRegExpr(const std::string& pattern);
    ~TRegExpr();
    TRegExpr(const TRegExpr&) = delete;
    TRegExpr& operator=(const TRegExpr&) = delete;

    bool Valid() const { return FCode != nullptr; }
    // The compiler's message when the pattern did not compile.
    const std::string& Error() const { return FError; }

    bool Matches(const std::string& subject) const;
    // Non-overlapping matches from the start of the subject to its end.
    int CountMatches(const std::string& subject) const;

private:
    struct Code;
    Code* FCode = nullptr;
    std::string FError;
};

} // namespace plat
