#pragma once
// A write past the process's file-size limit (ulimit -f) ends the process by SIGXFSZ unless the
// signal is ignored; ignored, the write fails with EFBIG and is reported like a full disk.

namespace plat {

void IgnoreFileSizeSignal();

} // namespace plat
