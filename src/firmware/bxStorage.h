#pragma once
// TbxStorage keeps whole files inside the program, each as a zlib-compressed item, and gives them
// back as streams or writes them to disk.
//
// Packed stored data (ReadStoredData / WriteStoredData), all numbers little-endian:
//   "bxS1", item count (u32), then per item its properties and a closing zero byte;
//   a property is its name length (u8, not 0), the name, a type byte and the value:
//   1 = 32-bit signed integer, 2 = text (u32 length, UTF-8 bytes), 3 = binary (u32 length, bytes).
// Items carry Compression, Tag, Name, FileName and FileSize, and, when they hold at least one
// byte, the binary "StoredItem": M (i32), then the M stored bytes. With a compression level the
// stored bytes are one zlib stream whose content is N (i32), then the N file bytes.

#include "platform/classes/Component.h"
#include "platform/classes/SysUtils.h"
#include "platform/fs/Stream.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

enum class TCompressionLevel { clNone, clFastest, clDefault, clMax };

// Duplicate names, and stored bytes whose length fields disagree with the data.
class EbxStorageError : public plat::Exception {
public:
    using plat::Exception::Exception;
};

class TbxStorage;
class TbxStoredItems;

using TbxNotifyEvent = std::function<void(plat::TObject* Sender)>;
using TbxStreamEvent = std::function<void(plat::TObject* Sender, plat::TStream* Stream)>;
using TbxBeforeExtract
    = std::function<void(plat::TObject* Sender, std::string& Path, std::string& FileName, bool& CanExtract)>;
using TbxAfterExtract
    = std::function<void(plat::TObject* Sender, const std::string& Path, const std::string& FileName)>;
using TbxExtractError
    = std::function<void(plat::TObject* Sender, const std::string& Path, const std::string& FileName)>;

class TbxStoredItem : public plat::TObject {
public:
    // Adds itself to Collection (which may be null) and fires OnCreate.
    explicit TbxStoredItem(TbxStoredItems* Collection);
    // Fires OnDestroy once the collection has let go of it.
    ~TbxStoredItem() override;
    TbxStoredItem(const TbxStoredItem&) = delete;
    TbxStoredItem& operator=(const TbxStoredItem&) = delete;

    TbxStoredItems* Collection() const { return FCollection; }
    int Index() const;

    // Copies Tag and the stored bytes (with the compression and size that read them) of another
    // stored item; anything else raises.
    void Assign(const plat::TObject* Source);

    // The whole stream becomes the item's content; nil or empty leaves the item empty.
    void LoadFromStream(plat::TStream* Stream);
    // The uncompressed content at Stream's position. Damaged stored bytes raise and write nothing.
    void SaveToStream(plat::TStream& Stream);
    void LoadFromFile(const std::string& AFileName);
    void SaveToFile(const std::string& AFileName);
    // The content, uncompressed from now on, at position 0; the item keeps the stream.
    plat::TStream& AsStream();

    const std::string& GetDisplayName() const { return FName; }
    // Ignores a change of letter case only; raises "Duplicated stored item name".
    void SetDisplayName(const std::string& Value);
    const std::string& Name() const { return FName; }
    void SetName(const std::string& Value) { SetDisplayName(Value); }

    // FileName and FileSize take values only while the owning storage is loading.
    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& Value);
    int FileSize() const { return FFileSize; }
    void SetFileSize(int Value);
    TCompressionLevel Compression() const { return FCompression; }
    void SetCompression(TCompressionLevel Value);
    int Size() const { return static_cast<int>(FData.Size()); }
    std::string Ratio() const;

    // The binary "StoredItem" property: PropertySize bytes of Resource at its position.
    void ReadStoredItem(plat::TStream& Resource, int64_t PropertySize);
    void WriteStoredItem(plat::TStream& Resource);
    bool HasStoredItem() const { return FData.Size() > 0; }

    int Tag = 0;
    TbxNotifyEvent OnCreate;
    TbxNotifyEvent OnDestroy;
    TbxStreamEvent OnBeforeLoad;
    TbxStreamEvent OnBeforeSave;
    TbxNotifyEvent OnAfterLoad;
    TbxNotifyEvent OnAfterSave;

private:
    friend class TbxStoredItems;
    bool OwnerLoading() const;
    void Decode(plat::TMemoryStream& Out);
    [[noreturn]] void Fail(const std::string& What) const;

    TbxStoredItems* FCollection;
    std::string FName;
    std::string FFileName;
    int32_t FFileSize = 0;
    mutable plat::TMemoryStream FData; // Size() is not const in the stream class
    TCompressionLevel FCompression = TCompressionLevel::clDefault;
};

class TbxStoredItems {
public:
    explicit TbxStoredItems(TbxStorage* Owner);
    ~TbxStoredItems();
    TbxStoredItems(const TbxStoredItems&) = delete;
    TbxStoredItems& operator=(const TbxStoredItems&) = delete;

    TbxStoredItem* Add();
    int Count() const { return static_cast<int>(FItems.size()); }
    // Raises for an index outside 0..Count-1.
    TbxStoredItem* Items(int Index) const;
    void SetItems(int Index, const TbxStoredItem* Value) { Items(Index)->Assign(Value); }
    void Delete(int Index);
    void Clear();
    // Replaces the items with one new item per item of Source, each assigned from it.
    void Assign(const TbxStoredItems& Source);
    TbxStorage* GetOwner() const { return FOwner; }

    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate() { --FUpdateCount; }
    int UpdateCount() const { return FUpdateCount; }

    // Design-time attributes: one, "Name", whose value is the item name.
    int GetAttrCount() const { return 1; }
    std::string GetAttr(int Index) const;
    std::string GetItemAttr(int Index, int ItemIndex) const;

private:
    friend class TbxStoredItem;
    friend class TbxStorage;
    void Insert(TbxStoredItem* Item);
    void Release(TbxStoredItem* Item);
    std::string NewItemName() const;
    bool NameTaken(const std::string& Name, const TbxStoredItem* Except) const;

    TbxStorage* FOwner;
    std::vector<TbxStoredItem*> FItems;
    int FUpdateCount = 0;
};

class TbxStorage : public plat::TComponent {
public:
    explicit TbxStorage(plat::TComponent* AOwner);
    ~TbxStorage() override;

    TbxStoredItems& StoredItems() { return *FStoredItems; }
    void SetStoredItems(const TbxStoredItems& Value) { FStoredItems->Assign(Value); }

    // nil for an index outside 0..count-1 or a name that no item has.
    TbxStoredItem* ItemByIndex(int Index) const;
    TbxStoredItem* GetItem(int Index) const { return ItemByIndex(Index); }
    TbxStoredItem* ItemByName(const std::string& AName) const;
    TbxStoredItem* ItemByFileName(const std::string& AFileName) const;

    // Writes every item into Path (created when missing); True when no item failed.
    bool ExtractTo(const std::string& Path);

    int OriginalSize() const;
    int Size() const;
    std::string Ratio() const;
    std::string Version() const;

    // The packed stored data (see the top of this file). A damaged one raises and leaves the
    // items as they were.
    void ReadStoredData(plat::TStream& Data);
    void ReadStoredData(const uint8_t* Data, size_t Count);
    void WriteStoredData(plat::TStream& Data);

    TbxExtractError OnExtractError;
    TbxBeforeExtract OnBeforeExtract;
    TbxAfterExtract OnAfterExtract;

private:
    std::unique_ptr<TbxStoredItems> FStoredItems;
    int FVersion = 277;
};
