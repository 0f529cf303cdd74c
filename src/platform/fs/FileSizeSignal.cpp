#include "platform/fs/FileSizeSignal.h"

#include <csignal>

namespace plat {

void IgnoreFileSizeSignal()
{
    ::signal(SIGXFSZ, SIG_IGN);
}

} // namespace plat
