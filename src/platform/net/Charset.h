#pragma once
// Conversion between the clock's 8-bit text (windows-1250) and UTF-8.
// A character that has no place in the target set, or a byte that is not valid in the source set,
// becomes '?', so a conversion never fails and never drops the rest of the text.

#include <string>

namespace plat {

std::string Win1250ToUtf8(const std::string& text);
std::string Utf8ToWin1250(const std::string& text);

} // namespace plat
