#pragma once
// The control-file fuzz harness, shared by the libFuzzer target and the regression test that
// replays the inputs that once crashed it.

#include <cstddef>
#include <cstdint>

// The first byte chooses the component's switches, the rest is a control file: it is fetched
// from a folder, checked, its file entries read and filtered, its macros and dates parsed.
void FuzzControlFile(const uint8_t* data, size_t size);

// The input is a URL, a proxy user and a password, one per line: the local name, the host part,
// the proxy URL and the Basic text are made from them and checked against what they must hold.
void FuzzUrlRoutines(const uint8_t* data, size_t size);
