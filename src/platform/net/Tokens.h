#pragma once
// The token splitter that protocol code uses to take comma- (or otherwise) separated fields in turn.

#include <string>

namespace plat {

// Takes the text before the first Delimiter out of Value and answers it with blanks (spaces) trimmed; Value
// keeps everything after the delimiter, untouched. Without a delimiter the whole of Value is the
// token and Value becomes empty, so the last field takes the rest. An empty Delimiter never matches.
std::string Fetch(std::string& Value, const std::string& Delimiter);

} // namespace plat
