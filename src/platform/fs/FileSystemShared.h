#pragma once
// Small helpers the file-system code shares (FileSystem, SafeFolder). The writer lock that tells
// a killed writer's file is in platform/classes/LeftoverFiles.h, shared with the atomic write.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <sys/types.h>

namespace plat {

// The process's file-creation mask, read once on first use and never changed: setting the mask
// to read it would race with every thread creating files meanwhile.
mode_t ProcessUmask();

// Up to limit bytes from the start of a small file ("" when it cannot be read).
std::string ReadSmallFile(const std::string& path, size_t limit = 64);

// The utimensat times that set the modification time to a DOS date-time and leave the access
// time; false when the DOS value is not a valid date.
bool ModificationTimes(uint32_t dosDateTime, struct timespec (&times)[2]);
// The same for a Unix time.
void ModificationTimes(time_t t, struct timespec (&times)[2]);

} // namespace plat
