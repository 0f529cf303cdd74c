#pragma once
// One INI text through the dock panel's layout loader and the toolbars' position loaders: the
// first byte picks the panel's switches (LockHeight, a full-size toolbar, toolbars floating
// first), the rest is the file. After loading, saving and loading again, every toolbar must be in
// exactly one place (one row of one panel, the hidden list, or a floating window) and every row
// must keep its invariants.

#include <cstddef>
#include <cstdint>

void FuzzDockLayout(const uint8_t* data, size_t size);
