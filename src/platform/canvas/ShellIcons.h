#pragma once
// The shell's system image lists: the desktop's file and folder icons in a small (16 x 16) and a
// large (32 x 32) list, filled as icons are asked for; an icon has the same index in both.

#include "platform/canvas/ImageList.h"

#include <string>

namespace plat {

TCustomImageList& SystemImageList(bool large);
// The index of the icon for a file or folder: an existing one by what it is, any other path by
// its name alone.
int ShellIconIndex(const std::string& path);

} // namespace plat
