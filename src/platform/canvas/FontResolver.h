#pragma once
// Which installed family stands for a font name. A name of our own substitution table ("Tahoma",
// "Segoe UI", "Arial" ...) is the family the table gives when that is installed; another family
// that is installed is itself; another name of the desktop's standard fonts is whatever fontconfig
// offers in its place; any other name is not installed.

#include <optional>
#include <string>

namespace plat {

// The installed family for name (UTF-8), or nothing when neither installed nor substitutable.
std::optional<std::string> ResolveFontFamily(const std::string& name);
bool IsFontInstalled(const std::string& name);

enum class TGenericFamily { SansSerif, Serif, Monospace };
// The family that fontconfig uses for the generic name; never empty.
std::string GenericFontFamily(TGenericFamily kind);

} // namespace plat
