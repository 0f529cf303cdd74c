#pragma once
// The user's folders that programs are told to use: documents and per-user application data,
// as the desktop's XDG settings name them.

#include <string>

namespace plat {

// The XDG documents folder (XDG_DOCUMENTS_DIR of user-dirs.dirs, else $HOME/Documents), without
// a trailing '/'; empty when the home folder is unknown.
std::string UserDocumentsFolder();
// $XDG_DATA_HOME (default $HOME/.local/share), without a trailing '/'.
std::string UserDataFolder();

} // namespace plat
