#pragma once
// The shell's "open" verb (ShellExecute with "open"): the desktop opens an address or a document
// with the program it uses for it. Tests put a handler of their own in its place.

#include <functional>
#include <string>

namespace plat {

// True when the target was handed over.
bool ShellExecuteOpen(const std::string& target);

using TShellOpenHandler = std::function<bool(const std::string& target)>;
// Replaces how targets are opened (an empty handler brings the desktop back); answers the
// handler it replaced.
TShellOpenHandler SetShellOpenHandler(TShellOpenHandler handler);

} // namespace plat
