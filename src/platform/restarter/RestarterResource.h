#pragma once
// The restarter program the update carries, SZDD-compressed, as the raw-data resource "UPD".

#include <optional>
#include <string>

namespace plat {

inline constexpr const char* kRestarterResource = "UPD";

// The resource's bytes; nullopt when the program carries none.
std::optional<std::string> RestarterImage();

} // namespace plat
