#pragma once
// TUnicodeExtendedInfo: the engine's own Unicode name field (id 0x554E): the tag "NUCX", the
// name's length in UTF-16 units and the UTF-16LE name.

#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {
class TStream;
}

class TUnicodeExtendedInfo {
public:
    // Parses a block's data; False unless the tag is "NUCX" and the name lies within the data.
    bool Load(const uint8_t* Data, size_t Size);
    bool LoadFromStream(plat::TStream& Stream);
    void SaveToStream(plat::TStream& Stream) const;

    std::string FName; // UTF-8
    std::string FAdditionalSignature; // the 4-byte tag as read
};
