#include "platform/fs/FileSizeSignal.h"

#include <signal.h>

namespace plat {

void IgnoreFileSizeSignal()
{
    // A write past the file-size limit would end the program with SIGXFSZ, halfway through what it
    // was writing; ignored, the write fails with EFBIG and is reported like a full disk.
    signal(SIGXFSZ, SIG_IGN);
}

} // namespace plat
