#pragma once
// How much slower than a plain build this build runs: 1 normally, more under the sanitizers
// (set by the build; TESSALY_TIME_FACTOR in the environment overrides it). Timing bounds of the
// tests scale with it, so that they catch a real slowdown and not the sanitizer's overhead.

namespace testenv {

double timeFactor();

} // namespace testenv
