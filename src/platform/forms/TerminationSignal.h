#pragma once
// Whether a termination signal (SIGTERM, SIGINT, SIGHUP) asked the program to end: the close it
// starts asks the user nothing.

namespace plat {

bool EndingOnSignal();

} // namespace plat
