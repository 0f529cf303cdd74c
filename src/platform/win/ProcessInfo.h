#pragma once
// Facts about the running program: its executable, its name, its version, its user.

#include "platform/win/FileUtils.h"

#include <cstdint>
#include <string>

namespace plat {

// Absolute path of the running executable.
std::string ApplicationExeName();
// The executable's file name without its folder and without a trailing ".exe" (when present).
std::string ProgramName();
// The version the program was built as (the build's project version).
TFileVersion ApplicationFileVersion();
// The running program's process id (GetCurrentProcessId).
uint32_t GetCurrentProcessId();
// True for the superuser and for members of the administrators' groups ("sudo", "wheel", "admin").
bool IsUserAdmin();
// The compiler the program was built with and its version ("GCC 14.2.0", "Clang 19.1.7 ...").
std::string CompilerName();

} // namespace plat
