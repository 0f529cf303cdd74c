/*
 * Reads and writes the name field through plat streams, keeping the name as UTF-8 in memory. Load
 * wraps its bytes in a memory stream, so both ways of loading share one parser. FName changes only
 * on success, while FAdditionalSignature is set once four bytes are read, even if they are then
 * refused.
 */
#include "zip/ZVUnicodeExtendedInfo.h"

#include "platform/fs/Stream.h"
#include "zip/ZVText.h"
#include "zip/ZVTypes.h"

#include <algorithm>
#include <vector>

bool TUnicodeExtendedInfo::Load(const uint8_t* Data, size_t Size)
{
    plat::TMemoryStream m;
    if (Size > 0)
        m.WriteBuffer(Data, static_cast<int64_t>(Size));
    m.SetPosition(0);
    return LoadFromStream(m);
}

bool TUnicodeExtendedInfo::LoadFromStream(plat::TStream& Stream)
{
    char tag[4];
    if (Stream.Read(tag, 4) != 4)
        return false;
    FAdditionalSignature.assign(tag, 4);
    if (FAdditionalSignature != "NUCX")
        return false;
    uint8_t len[4];
    if (Stream.Read(len, 4) != 4)
        return false;
    // Held in 64 bits so that doubling the largest count, 0xFFFFFFFF, gives 8589934590 instead of
    // wrapping. The check comes before the buffer, so a length beyond the data allocates nothing.
    const uint64_t units = GetLE32(len);
    if (units * 2 > static_cast<uint64_t>(Stream.Size() - Stream.Position()))
        return false; // the name would run past the field
    std::vector<uint8_t> raw(static_cast<size_t>(units * 2));
    if (!raw.empty()
        && Stream.Read(raw.data(), static_cast<int64_t>(raw.size())) != static_cast<int64_t>(raw.size()))
        return false;
    std::u16string name(static_cast<size_t>(units), u'\0');
    for (size_t i = 0; i < name.size(); ++i)
        name[i] = static_cast<char16_t>(GetLE16(raw.data() + 2 * i));
    FName = Utf16ToUtf8(name);
    return true;
}

void TUnicodeExtendedInfo::SaveToStream(plat::TStream& Stream) const
{
    // The tag is written as a constant, not from FAdditionalSignature. The name "AB" gives 12
    // bytes: the tag, the count 2, then 41 00 42 00.
    const std::u16string name = Utf8ToUtf16(FName);
    std::vector<uint8_t> out(8 + 2 * name.size());
    std::copy_n("NUCX", 4, out.begin());
    PutLE32(out.data() + 4, static_cast<uint32_t>(name.size()));
    for (size_t i = 0; i < name.size(); ++i)
        PutLE16(out.data() + 8 + 2 * i, name[i]);
    Stream.WriteBuffer(out.data(), static_cast<int64_t>(out.size()));
}
