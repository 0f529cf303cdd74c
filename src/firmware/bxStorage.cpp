/*
 * Stores file contents as items, compressed or plain, and packs a whole set of them into one
 * binary stream. Content enters through LoadFromStream, which encodes it into the item's memory
 * stream, and leaves through SaveToStream, which decodes and checks it first. An item's level must
 * match the bytes it holds, so a level change outside loading decodes and encodes again. Reading
 * packed data fills a temporary storage in its loading state, where setters take values as they
 * are, and then swaps the collections. The collection owns its items, and an item's destructor
 * takes it off the list.
 */
#include "firmware/bxStorage.h"

#include "platform/classes/LocaleText.h"
#include "platform/classes/UndoOnThrow.h"
#include "platform/fs/FileStream.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/ZCompressionStream.h"
#include "platform/fs/ZDecompressionStream.h"

#include <algorithm>
#include <limits>

namespace {

// The mark and the type codes are part of the packed format: changing one makes data written
// earlier unreadable.
constexpr char StoredDataMagic[4] = { 'b', 'x', 'S', '1' };
constexpr uint8_t IntValue = 1;
constexpr uint8_t TextValue = 2;
constexpr uint8_t BinaryValue = 3;

// clNone would also end in the default branch, but LoadFromStream asks for a level only when it
// compresses.
int ZlibLevel(TCompressionLevel level)
{
    switch (level) {
    case TCompressionLevel::clFastest:
        return 1;
    case TCompressionLevel::clMax:
        return 9;
    default:
        return -1; // zlib's default level
    }
}

void PutU32(plat::TStream& s, uint32_t v)
{
    // Lowest byte first, whatever the machine's own order: 277 (0x115) is written as 15 01 00 00.
    const uint8_t b[4] = { static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
        static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24) };
    s.WriteBuffer(b, 4);
}

uint32_t GetU32(const uint8_t* b)
{
    // The casts come before the shifts because a uint8_t would be promoted to signed int, where a
    // top byte of 128 or more does not fit after a shift by 24.
    return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16
        | static_cast<uint32_t>(b[3]) << 24;
}

// Reads exactly count bytes, or answers how many there were.
int64_t ReadFully(plat::TStream& s, void* buffer, int64_t count)
{
    auto* p = static_cast<uint8_t*>(buffer);
    int64_t got = 0;
    while (got < count) {
        // A stream may hand out fewer bytes than asked for, so one short read is not yet the end;
        // zero or less is.
        const int64_t n = s.Read(p + got, count - got);
        if (n <= 0)
            break;
        got += n;
    }
    return got;
}

[[noreturn]] void Damaged(const std::string& what)
{
    throw EbxStorageError("Stored data is damaged: " + what);
}

uint32_t ReadU32(plat::TStream& s)
{
    uint8_t b[4];
    if (ReadFully(s, b, 4) != 4)
        Damaged("it ends early");
    return GetU32(b);
}

std::string ReadBytes(plat::TStream& s, uint32_t count)
{
    // Checked before the string is allocated, so a damaged length field cannot ask for up to 4 GB
    // that the stream does not hold.
    if (count > s.Size() - s.Position())
        Damaged("a value runs past its end");
    std::string out(count, '\0');
    s.ReadBuffer(out.data(), count);
    return out;
}

void WriteName(plat::TStream& s, const std::string& name, uint8_t type)
{
    // The length has to fit one byte and must not be 0, which ReadItem takes as the end of an
    // item. The names passed in are short literals, the longest being "Compression" with 11 bytes.
    const uint8_t len = static_cast<uint8_t>(name.size());
    s.WriteBuffer(&len, 1);
    s.WriteBuffer(name.data(), len);
    s.WriteBuffer(&type, 1);
}

void WriteInt(plat::TStream& s, const std::string& name, int32_t value)
{
    WriteName(s, name, IntValue);
    PutU32(s, static_cast<uint32_t>(value));
}

void WriteText(plat::TStream& s, const std::string& name, const std::string& value)
{
    WriteName(s, name, TextValue);
    PutU32(s, static_cast<uint32_t>(value.size()));
    s.WriteBuffer(value.data(), static_cast<int64_t>(value.size()));
}

std::string RatioText(int64_t stored, int64_t original)
{
    // Avoids dividing by zero. Otherwise 250 stored bytes of 1000 original ones give 25 percent.
    if (original == 0)
        return "100%";
    return plat::FormatFixed(static_cast<double>(stored) / static_cast<double>(original) * 100.0) + "%";
}

} // namespace

// ---- TbxStoredItem ----

TbxStoredItem::TbxStoredItem(TbxStoredItems* Collection)
    : FCollection(nullptr)
{
    if (Collection)
        Collection->Insert(this);
    if (OnCreate)
        OnCreate(this);
}

TbxStoredItem::~TbxStoredItem()
{
    // Leaving the list here is what lets Delete and Clear simply delete the item, with no dangling
    // pointer left in FItems.
    if (FCollection)
        FCollection->Release(this);
    if (OnDestroy)
        OnDestroy(this);
}

int TbxStoredItem::Index() const
{
    if (!FCollection)
        return -1;
    const auto& items = FCollection->FItems;
    // The search finds the item as long as FCollection is set, because Insert and Release change
    // the list and that pointer together.
    return static_cast<int>(std::find(items.begin(), items.end(), this) - items.begin());
}

bool TbxStoredItem::OwnerLoading() const
{
    return FCollection && FCollection->GetOwner() && FCollection->GetOwner()->ComponentState().csLoading;
}

void TbxStoredItem::Fail(const std::string& What) const
{
    throw EbxStorageError("Stored item \"" + FName + "\": " + What);
}

void TbxStoredItem::Assign(const plat::TObject* Source)
{
    // The cast also gives null for a null Source, so both wrong cases end in the same exception
    // with different wording.
    const auto* item = dynamic_cast<const TbxStoredItem*>(Source);
    if (!item)
        throw plat::Exception(std::string("Cannot assign a ") + (Source ? "non-stored-item object" : "nil")
            + " to a TbxStoredItem");
    if (item == this)
        return;
    TbxStoredItems* bracket = item->FCollection;
    if (bracket)
        bracket->BeginUpdate();
    Tag = item->Tag;
    // Copies the stored bytes as they are, without decoding them. Name and FileName are not
    // copied, so the target keeps its own.
    FData.LoadFromString(item->FData.DataString());
    // The bytes are only readable with the level and size that wrote them.
    FCompression = item->FCompression;
    FFileSize = item->FFileSize;
    if (bracket)
        bracket->EndUpdate();
}

// Replaces the stored bytes with Stream's content, encoded at the current level. A compressed item
// starts with the content's size inside the zlib stream, which Decode later checks against what it
// unpacks.
void TbxStoredItem::LoadFromStream(plat::TStream* Stream)
{
    plat::TMemoryStream own;
    if (Stream == &FData) {
        // Loading from the item's own stream: keep a copy before the bytes are cleared.
        FData.SetPosition(0);
        own.CopyFrom(FData, FData.Size());
        Stream = &own;
    }
    FData.Clear();
    if (!Stream || Stream->Size() == 0)
        return;
    const int64_t size = Stream->Size();
    // The size travels as a signed 32-bit number, so 2147483647 bytes is the largest content
    // accepted.
    if (size > std::numeric_limits<int32_t>::max())
        Fail("file too large to store");
    Stream->SetPosition(0);
    if (OnBeforeLoad)
        OnBeforeLoad(this, Stream);
    if (FCompression != TCompressionLevel::clNone) {
        plat::TZCompressionStream z(FData, ZlibLevel(FCompression));
        uint8_t n[4];
        // Low byte first, as GetU32 expects: a size of 1000 (0x3E8) becomes E8 03 00 00.
        for (int i = 0; i < 4; ++i)
            n[i] = static_cast<uint8_t>(static_cast<uint32_t>(size) >> (8 * i));
        z.WriteBuffer(n, 4);
        // Rewinds again because an OnBeforeLoad handler may have read from the stream.
        Stream->SetPosition(0);
        z.CopyFrom(*Stream, size);
        FFileSize = static_cast<int32_t>(size);
        // Completes the zlib stream before OnAfterLoad can look at the item; Decode rejects a
        // stream without its end.
        z.Finish();
    } else {
        Stream->SetPosition(0);
        FData.CopyFrom(*Stream, size);
    }
    if (OnAfterLoad)
        OnAfterLoad(this);
}

// Appends the uncompressed content to Out. Out may already hold part of it when a later check
// throws, which is why SaveToStream passes a temporary stream.
void TbxStoredItem::Decode(plat::TMemoryStream& Out)
{
    FData.SetPosition(0);
    // Plain bytes are the content itself, and an empty item has no size field to read, since
    // LoadFromStream writes none for empty input.
    if (FCompression == TCompressionLevel::clNone || FData.Size() == 0) {
        if (FData.Size() > 0)
            Out.CopyFrom(FData, FData.Size());
        return;
    }
    plat::TZDecompressionStream z(FData);
    uint8_t head[4];
    const int64_t got = ReadFully(z, head, 4);
    if (got != 4)
        Fail("its compressed content holds no size");
    const int32_t n = static_cast<int32_t>(GetU32(head));
    if (n < 0)
        Fail("its size field is negative (" + plat::IntToStr(n) + ")");
    // The extra byte keeps the buffer usable when n is 0, so the search for surplus data below can
    // still read. With n = 100000 the buffer has 65537 bytes and the loop takes 65537, then 34463.
    std::vector<uint8_t> buf(std::min<int64_t>(n, 65536) + 1);
    int64_t left = n;
    while (left > 0) {
        const int64_t part
            = ReadFully(z, buf.data(), std::min<int64_t>(left, static_cast<int64_t>(buf.size())));
        if (part == 0)
            break;
        Out.WriteBuffer(buf.data(), part);
        left -= part;
    }
    // Too few bytes have two causes: the zlib stream was cut off, or it is complete and the size
    // field is too high, such as 10 for a content of 7 bytes.
    if (left > 0 && !z.Finished())
        throw plat::EZDecompressionError("Stored item \"" + FName + "\": its compressed data ends early");
    if (left > 0)
        Fail("its size field says " + plat::IntToStr(n) + " bytes, the content holds "
            + plat::IntToStr(n - left));
    int64_t extra = 0;
    // Reads on past the promised size. This counts surplus bytes for the message and also takes
    // the decompressor to the end of its stream, which the last check needs.
    for (int64_t part; (part = z.Read(buf.data(), static_cast<int64_t>(buf.size()))) > 0;)
        extra += part;
    if (extra > 0)
        Fail("its size field says " + plat::IntToStr(n) + " bytes, the content holds "
            + plat::IntToStr(n + extra));
    // The content had the right length, but the zlib stream stopped before its own end.
    if (!z.Finished())
        throw plat::EZDecompressionError("Stored item \"" + FName + "\": its compressed data ends early");
}

void TbxStoredItem::SaveToStream(plat::TStream& Stream)
{
    FData.SetPosition(0);
    if (OnBeforeSave)
        OnBeforeSave(this, &Stream);
    plat::TMemoryStream content;
    Decode(content);
    if (content.Size() > 0) {
        content.SetPosition(0);
        Stream.CopyFrom(content, content.Size());
    }
    if (OnAfterSave)
        OnAfterSave(this);
}

void TbxStoredItem::LoadFromFile(const std::string& AFileName)
{
    plat::TFileStream file(AFileName, plat::fmOpenRead | plat::fmShareDenyNone);
    LoadFromStream(&file);
    // Set only after a successful load, and directly, because SetFileName ignores values outside
    // loading.
    FFileName = plat::ExtractFileName(AFileName);
}

void TbxStoredItem::SaveToFile(const std::string& AFileName)
{
    // The content is checked whole before the file is touched, so damaged data never truncates it.
    plat::TMemoryStream content;
    // The save events fire here and get the memory stream, before the file is opened. An empty
    // item still creates an empty file.
    SaveToStream(content);
    plat::TFileStream file(AFileName, plat::fmCreate);
    if (content.Size() > 0) {
        content.SetPosition(0);
        file.CopyFrom(content, content.Size());
    }
}

plat::TStream& TbxStoredItem::AsStream()
{
    // Decodes the item in place if it was compressed; the reference returned is the item's own
    // storage, so writing to it changes the item.
    SetCompression(TCompressionLevel::clNone);
    FData.SetPosition(0);
    return FData;
}

void TbxStoredItem::SetDisplayName(const std::string& Value)
{
    if (plat::AnsiSameText(Value, FName))
        return;
    if (FCollection && FCollection->NameTaken(Value, this))
        throw EbxStorageError("Duplicated stored item name");
    FName = Value;
}

void TbxStoredItem::SetFileName(const std::string& Value)
{
    if (OwnerLoading())
        FFileName = Value;
}

void TbxStoredItem::SetFileSize(int Value)
{
    if (OwnerLoading())
        FFileSize = Value;
}

void TbxStoredItem::SetCompression(TCompressionLevel Value)
{
    // While loading, only the level is noted: the bytes come from ReadStoredItem already encoded,
    // and encoding them again would spoil them.
    if (OwnerLoading()) {
        FCompression = Value;
        return;
    }
    if (Value == FCompression)
        return;
    plat::TMemoryStream content;
    // The order matters: the content must be decoded under the old level before the field changes,
    // then encoded under the new one. Both the save and the load events fire on the way.
    SaveToStream(content);
    FCompression = Value;
    LoadFromStream(&content);
}

std::string TbxStoredItem::Ratio() const
{
    return RatioText(FData.Size(), FFileSize);
}

void TbxStoredItem::ReadStoredItem(plat::TStream& Resource, int64_t PropertySize)
{
    FData.Clear();
    // PropertySize counts the 4-byte length field too, so 100 stored bytes arrive as a property of
    // 104 with a length field of 100. Both numbers must agree before memory is set aside.
    if (PropertySize < 4 || PropertySize > Resource.Size() - Resource.Position())
        Fail("its stored bytes are cut short");
    const int32_t m = static_cast<int32_t>(ReadU32(Resource));
    if (m < 0 || m != PropertySize - 4)
        Fail("its length field says " + plat::IntToStr(m) + " bytes, the data holds "
            + plat::IntToStr(PropertySize - 4));
    FData.SetSize(m);
    FData.SetPosition(0);
    if (m > 0)
        FData.CopyFrom(Resource, m);
    FData.SetPosition(0);
}

void TbxStoredItem::WriteStoredItem(plat::TStream& Resource)
{
    // The length field is part of the property's value; WriteStoredData has already written the
    // outer size, which is 4 larger.
    PutU32(Resource, static_cast<uint32_t>(FData.Size()));
    FData.SetPosition(0);
    if (FData.Size() > 0)
        Resource.CopyFrom(FData, FData.Size());
}

// ---- TbxStoredItems ----

TbxStoredItems::TbxStoredItems(TbxStorage* Owner)
    : FOwner(Owner)
{
}

TbxStoredItems::~TbxStoredItems()
{
    Clear();
}

void TbxStoredItems::Insert(TbxStoredItem* Item)
{
    // Every item gets a free name on entry, so names are unique even before the caller sets one.
    Item->FName = NewItemName();
    Item->FCollection = this;
    FItems.push_back(Item);
}

void TbxStoredItems::Release(TbxStoredItem* Item)
{
    FItems.erase(std::remove(FItems.begin(), FItems.end(), Item), FItems.end());
    Item->FCollection = nullptr;
}

TbxStoredItem* TbxStoredItems::Add()
{
    return new TbxStoredItem(this);
}

TbxStoredItem* TbxStoredItems::Items(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw plat::Exception("List index out of bounds (" + plat::IntToStr(Index) + ")");
    return FItems[static_cast<size_t>(Index)];
}

void TbxStoredItems::Delete(int Index)
{
    // The item's destructor removes it from FItems through Release; erasing it here as well would
    // take out a neighbour.
    delete Items(Index);
}

void TbxStoredItems::Clear()
{
    // Each delete shortens the list through Release, which is what ends the loop.
    while (!FItems.empty())
        delete FItems.back();
}

void TbxStoredItems::Assign(const TbxStoredItems& Source)
{
    // Without this check, Clear would empty the source before it is copied.
    if (&Source == this)
        return;
    BeginUpdate();
    Clear();
    for (TbxStoredItem* item : Source.FItems)
        Add()->Assign(item);
    EndUpdate();
}

std::string TbxStoredItems::GetAttr(int Index) const
{
    return Index == 0 ? "Name" : "";
}

std::string TbxStoredItems::GetItemAttr(int Index, int ItemIndex) const
{
    return Index == 0 ? Items(ItemIndex)->Name() : "";
}

std::string TbxStoredItems::NewItemName() const
{
    // Takes the lowest free number: with bxStoredItem1 and bxStoredItem3 present, the next name is
    // bxStoredItem2.
    for (int n = 1;; ++n) {
        const std::string name = "bxStoredItem" + std::to_string(n);
        bool used = false;
        for (const TbxStoredItem* item : FItems)
            used = used || plat::SameText(item->FName, name);
        if (!used)
            return name;
    }
}

bool TbxStoredItems::NameTaken(const std::string& Name, const TbxStoredItem* Except) const
{
    // Except lets an item be compared with the others without clashing with itself.
    for (const TbxStoredItem* item : FItems)
        if (item != Except && plat::AnsiSameText(item->FName, Name))
            return true;
    return false;
}

// ---- TbxStorage ----

TbxStorage::TbxStorage(plat::TComponent* AOwner)
    : plat::TComponent(AOwner)
    , FStoredItems(std::make_unique<TbxStoredItems>(this))
{
}

TbxStorage::~TbxStorage() = default;

TbxStoredItem* TbxStorage::ItemByIndex(int Index) const
{
    if (Index < 0 || Index >= FStoredItems->Count())
        return nullptr;
    return FStoredItems->Items(Index);
}

TbxStoredItem* TbxStorage::ItemByName(const std::string& AName) const
{
    for (TbxStoredItem* item : FStoredItems->FItems)
        if (plat::AnsiSameText(item->Name(), AName))
            return item;
    return nullptr;
}

TbxStoredItem* TbxStorage::ItemByFileName(const std::string& AFileName) const
{
    // File names need not be unique, so the first match in list order wins.
    for (TbxStoredItem* item : FStoredItems->FItems)
        if (plat::AnsiSameText(item->FileName(), AFileName))
            return item;
    return nullptr;
}

bool TbxStorage::ExtractTo(const std::string& Path)
{
    bool ok = true;
    for (int i = 0; i < FStoredItems->Count(); ++i) {
        TbxStoredItem* item = FStoredItems->Items(i);
        // Folder and name are fresh copies for each item, so what a handler changes applies to
        // that item alone.
        std::string folder = plat::IncludeTrailingPathDelimiter(Path);
        std::string name = item->FileName();
        bool canExtract = true;
        if (OnBeforeExtract)
            OnBeforeExtract(this, folder, name, canExtract);
        // An item the handler declines is skipped without counting as a failure.
        if (!canExtract)
            continue;
        bool written = plat::ForceDirectories(plat::ExcludeTrailingPathDelimiter(folder));
        if (written) {
            try {
                item->SaveToFile(folder + name);
            } catch (const std::exception&) {
                written = false;
            }
        }
        if (written) {
            if (OnAfterExtract)
                OnAfterExtract(this, folder, name);
            continue;
        }
        // One failure does not stop the rest. The error event gets the original Path and FileName,
        // not the handler's changes.
        ok = false;
        if (OnExtractError)
            OnExtractError(this, Path, item->FileName());
    }
    return ok;
}

int TbxStorage::OriginalSize() const
{
    int64_t sum = 0;
    for (const TbxStoredItem* item : FStoredItems->FItems)
        sum += item->FileSize();
    return static_cast<int>(sum);
}

int TbxStorage::Size() const
{
    int64_t sum = 0;
    for (const TbxStoredItem* item : FStoredItems->FItems)
        sum += item->Size();
    return static_cast<int>(sum);
}

std::string TbxStorage::Ratio() const
{
    return RatioText(Size(), OriginalSize());
}

std::string TbxStorage::Version() const
{
    // The high part is the major number, the low byte the minor one: 277 is 1 * 256 + 21, which
    // gives "1.21".
    return std::to_string(FVersion >> 8) + "." + std::to_string(FVersion & 0xFF);
}

void TbxStorage::WriteStoredData(plat::TStream& Data)
{
    Data.WriteBuffer(StoredDataMagic, 4);
    PutU32(Data, static_cast<uint32_t>(FStoredItems->Count()));
    for (TbxStoredItem* item : FStoredItems->FItems) {
        // The level is stored as its position in the enum, 0 to 3, so reordering TCompressionLevel
        // would change the meaning of existing data.
        WriteInt(Data, "Compression", static_cast<int32_t>(item->Compression()));
        WriteInt(Data, "Tag", item->Tag);
        WriteText(Data, "Name", item->Name());
        WriteText(Data, "FileName", item->FileName());
        WriteInt(Data, "FileSize", item->FileSize());
        if (item->HasStoredItem()) {
            WriteName(Data, "StoredItem", BinaryValue);
            PutU32(Data, static_cast<uint32_t>(item->Size() + 4));
            item->WriteStoredItem(Data);
        }
        // Read back as a name length of 0, which closes the item.
        const uint8_t end = 0;
        Data.WriteBuffer(&end, 1);
    }
}

namespace {

// One item's properties up to its closing zero byte.
void ReadItem(plat::TStream& Data, TbxStoredItem& item)
{
    for (;;) {
        uint8_t len = 0;
        if (ReadFully(Data, &len, 1) != 1)
            Damaged("it ends early");
        if (len == 0)
            return;
        // Properties may come in any order, and a known type under an unknown name is read and
        // dropped. An unknown type has to raise, since its length cannot be told.
        const std::string name = ReadBytes(Data, len);
        uint8_t type = 0;
        if (ReadFully(Data, &type, 1) != 1)
            Damaged("it ends early");
        if (type == IntValue) {
            const int32_t v = static_cast<int32_t>(ReadU32(Data));
            if (name == "Compression") {
                // Checked before the cast, so that no value outside the enum reaches the item.
                if (v < 0 || v > static_cast<int32_t>(TCompressionLevel::clMax))
                    Damaged("unknown compression " + plat::IntToStr(v));
                item.SetCompression(static_cast<TCompressionLevel>(v));
            } else if (name == "Tag")
                item.Tag = v;
            else if (name == "FileSize")
                item.SetFileSize(v);
        } else if (type == TextValue) {
            const std::string v = ReadBytes(Data, ReadU32(Data));
            if (name == "Name")
                item.SetName(v);
            else if (name == "FileName")
                item.SetFileName(v);
        } else if (type == BinaryValue) {
            const uint32_t size = ReadU32(Data);
            if (name == "StoredItem")
                item.ReadStoredItem(Data, size);
            else
                ReadBytes(Data, size);
        } else
            Damaged("unknown value type " + plat::IntToStr(type));
    }
}

} // namespace

void TbxStorage::ReadStoredData(plat::TStream& Data)
{
    // Read into a storage of its own first, so a damaged one leaves these items whole.
    TbxStorage fresh(nullptr);
    // The loading state makes SetFileName and SetFileSize accept values and keeps SetCompression
    // from encoding again.
    fresh.BeginLoading();
    {
        const plat::TUndoOnThrow undo([&] { fresh.EndLoading(); });
        char magic[4] = {};
        if (ReadFully(Data, magic, 4) != 4 || !std::equal(magic, magic + 4, StoredDataMagic))
            Damaged("it does not start with its mark");
        const uint32_t count = ReadU32(Data);
        // An item takes at least one byte, its closing zero, so a count above the remaining bytes
        // is false and is refused before any item is created.
        if (count > Data.Size() - Data.Position())
            Damaged("it counts more items than it can hold");
        for (uint32_t i = 0; i < count; ++i)
            ReadItem(Data, *fresh.FStoredItems->Add());
    }
    fresh.EndLoading();
    // Swapping the pointers leaves the collection objects where they are, so each item's
    // FCollection stays valid and only the owners need setting. The old items now belong to fresh
    // and are deleted with it on return, so item pointers obtained earlier become invalid.
    std::swap(FStoredItems, fresh.FStoredItems);
    FStoredItems->FOwner = this;
    fresh.FStoredItems->FOwner = &fresh;
}

void TbxStorage::ReadStoredData(const uint8_t* Data, size_t Count)
{
    plat::TMemoryStream s;
    // Works on a copy of the bytes, so Data is needed only during the call.
    s.LoadFromString(std::string(reinterpret_cast<const char*>(Data), Count));
    ReadStoredData(s);
}
