#pragma once
// One INI text through the readers of saved layouts alone, without widgets. The dock layout's
// input is the dock panel harness's (a switches byte, then the file), so the two share a corpus;
// its [Top] and [Bottom] sections are read, and the harness's toolbars read their own places from
// [UnDockedZuzAdirAdos]. The ribbon state's input is the file, its [Ribbon]
// section read. Each section gives either a record or a reason; a record keeps every bound the
// panel and the pager rely on, and written out as they write it and read again it comes back equal.

#include <cstddef>
#include <cstdint>

void FuzzDockLayoutRecord(const uint8_t* data, size_t size);
void FuzzRibbonStateRecord(const uint8_t* data, size_t size);
