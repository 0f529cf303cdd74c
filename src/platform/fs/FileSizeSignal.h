#pragma once
// The file-size limit (ulimit -f) as a write error instead of a signal that ends the program.

namespace plat {

void IgnoreFileSizeSignal();

} // namespace plat
