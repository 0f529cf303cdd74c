#pragma once
// Binary resources the program carries (the RCDATA resources of a Windows program): files in the
// program's resource tree under "rcdata/", found by name ignoring case, or by number as its
// decimal name.

#include <optional>
#include <string>

namespace plat {

std::optional<std::string> FindRCData(const std::string& name);
std::optional<std::string> FindRCData(int id);

} // namespace plat
