/*
 * Splits off leading fields of a string in place, so repeated calls walk through it.
 */
#include "platform/net/Tokens.h"

namespace plat {

namespace {

std::string trimBlanks(const std::string& s)
{
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

} // namespace

std::string Fetch(std::string& Value, const std::string& Delimiter)
{
    // Searching for an empty string would match at position 0 and take nothing off Value.
    const size_t pos = Delimiter.empty() ? std::string::npos : Value.find(Delimiter);
    std::string token;
    if (pos == std::string::npos) {
        token.swap(Value);
    } else {
        token = Value.substr(0, pos);
        Value.erase(0, pos + Delimiter.size());
    }
    return trimBlanks(token);
}

} // namespace plat
