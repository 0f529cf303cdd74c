#pragma once
// Conversions between the program's UTF-8 text and the UTF-16 units and code points that the
// archive format and the name matching count in. Malformed UTF-8 bytes count as one unit each.

#include <string>

std::u16string Utf8ToUtf16(const std::string& utf8);
std::string Utf16ToUtf8(const std::u16string& utf16);
std::u32string Utf8ToCodePoints(const std::string& utf8);
