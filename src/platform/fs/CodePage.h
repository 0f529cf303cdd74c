#pragma once
// The system's 8-bit code pages: the ANSI code page that 8-bit text uses (windows-1250 on the
// clock maker's systems) and the matching OEM code page of console-era file names (CP852).
// Conversions go through iconv; UTF-8 is the program's own text form.

#include "platform/classes/Utf8.h"

#include <string>

namespace plat {

// The code page names that iconv knows; changeable for tests.
std::string AnsiCodePageName();
std::string OemCodePageName();
void SetCodePageNames(const std::string& ansi, const std::string& oem);

// ANSI bytes to UTF-8; bytes the code page lacks become U+FFFD.
std::string AnsiToUtf8(const std::string& ansi);
// UTF-8 to ANSI bytes; answers false (and a best-effort result with "?") when some character
// has no ANSI form.
bool Utf8ToAnsi(const std::string& utf8, std::string& ansi);
// CharToOem and OemToChar: ANSI bytes to OEM bytes and back; unmappable bytes become "?".
std::string AnsiToOem(const std::string& ansi);
std::string OemToAnsi(const std::string& oem);
// IsValidUtf8 (whether bytes are well-formed UTF-8) lives with the UTF-8 walk in Utf8.h.

} // namespace plat
