/*
 * Keeps items in chains picked by KeyHash modulo FSize, each chain owned through its unique_ptr
 * links. Add puts an item at the head and never looks for an equal key, so Find, Modify and Remove
 * act on the newest one. After adding 1 and then 2 under one key, ValueOf gives 2, and after one
 * Remove it gives 1.
 */
#include "zip/ZVStringHash.h"

#include "zip/ZVText.h"

// At least one bucket is kept, since the hash is taken modulo FSize.
TZVStringHash::TZVStringHash(uint32_t aSize)
    : Buckets(aSize < 1 ? 1 : aSize)
    , FSize(aSize < 1 ? 1 : aSize)
{
}

TZVStringHash::~TZVStringHash()
{
    Clear();
}

uint32_t TZVStringHash::KeyHash(const std::string& Key) const
{
    uint32_t h = 0;
    bool ascii = true;
    for (unsigned char c : Key)
        if (c >= 0x80) {
            ascii = false;
            break;
        }
    // ASCII bytes equal their UTF-16 units, so this path skips the conversion and gives the same
    // hash: "ab" makes 97, then 388 ^ 98 = 486.
    if (ascii) {
        for (unsigned char c : Key)
            h = ((h << 2) | (h >> 30)) ^ c;
        return h;
    }
    for (char16_t c : Utf8ToUtf16(Key))
        h = ((h << 2) | (h >> 30)) ^ c;
    return h;
}

void TZVStringHash::Add(const std::string& Key, int32_t Value)
{
    auto& head = Buckets[KeyHash(Key) % FSize];
    auto item = std::make_unique<THashItem>();
    item->Key = Key;
    item->Value = Value;
    item->Next = std::move(head);
    head = std::move(item);
}

TZVStringHash::THashItem* TZVStringHash::Find(const std::string& Key) const
{
    for (THashItem* p = Buckets[KeyHash(Key) % FSize].get(); p; p = p->Next.get())
        if (p->Key == Key)
            return p;
    return nullptr;
}

bool TZVStringHash::Modify(const std::string& Key, int32_t Value)
{
    THashItem* p = Find(Key);
    if (!p)
        return false;
    p->Value = Value;
    return true;
}

void TZVStringHash::Remove(const std::string& Key)
{
    // Holding the address of the owning link lets the head and later items be unlinked alike.
    std::unique_ptr<THashItem>* link = &Buckets[KeyHash(Key) % FSize];
    while (*link) {
        if ((*link)->Key == Key) {
            *link = std::move((*link)->Next);
            return;
        }
        link = &(*link)->Next;
    }
}

int32_t TZVStringHash::ValueOf(const std::string& Key) const
{
    const THashItem* p = Find(Key);
    // A stored value of -1 cannot be told from an absent key.
    return p ? p->Value : -1;
}

void TZVStringHash::Clear()
{
    for (auto& head : Buckets) {
        // Unlink iteratively so long chains do not recurse in the destructors.
        while (head)
            head = std::move(head->Next);
    }
}
