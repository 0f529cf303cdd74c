#pragma once
// Closing a stream on a thread of its own. The last close of a file that has been replaced
// (renamed over) frees all of its blocks, which for a large file takes longer than the whole
// edit that replaced it; the caller need not wait for that.

#include "platform/fs/Stream.h"

#include <memory>

namespace plat {

// Destroys the stream on the background closer, in the order given. Streams still queued when
// the program ends are closed before it ends.
void CloseInBackground(std::unique_ptr<TStream> stream);

} // namespace plat
