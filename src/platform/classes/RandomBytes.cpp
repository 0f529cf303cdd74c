/*
 * Fills a buffer from getrandom, looping until Count reaches zero because one call may deliver
 * fewer bytes than asked.
 */
#include "platform/classes/RandomBytes.h"

#include <cerrno>
#include <sys/random.h>
#include <system_error>

namespace plat {

void RandomBytes(void* Buffer, size_t Count)
{
    auto* p = static_cast<unsigned char*>(Buffer);
    while (Count > 0) {
        const ssize_t n = getrandom(p, Count, 0);
        if (n < 0) {
            // A signal came before any byte was delivered, so the same request is repeated.
            if (errno == EINTR)
                continue;
            throw std::system_error(errno, std::generic_category(), "getrandom");
        }
        p += n;
        Count -= static_cast<size_t>(n);
    }
}

} // namespace plat
