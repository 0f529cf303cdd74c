#pragma once
// One layout file through a customized toolbar double: the first byte picks the customizer's
// switches, the rest is the file. Loading, Reset and loading again must keep every control either
// on the toolbar or in the deleted list, and Reset must give back the toolbar's original order.

#include <cstddef>
#include <cstdint>

void FuzzCustomizerLayout(const uint8_t* data, size_t size);
