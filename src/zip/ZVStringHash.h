#pragma once
// TZVStringHash: a chained hash table from string keys to integers. Several items may share a
// key; lookups find the one added last.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TZVStringHash {
public:
    explicit TZVStringHash(uint32_t aSize);
    virtual ~TZVStringHash();
    TZVStringHash(const TZVStringHash&) = delete;
    TZVStringHash& operator=(const TZVStringHash&) = delete;

    // Rotates left by two bits and mixes in each UTF-16 unit of the key.
    virtual uint32_t KeyHash(const std::string& Key) const;
    void Add(const std::string& Key, int32_t Value);
    bool Modify(const std::string& Key, int32_t Value);
    void Remove(const std::string& Key);
    int32_t ValueOf(const std::string& Key) const; // -1 when absent
    void Clear();
    uint32_t Size() const { return FSize; }

private:
    struct THashItem {
        std::unique_ptr<THashItem> Next;
        std::string Key;
        int32_t Value;
    };
    THashItem* Find(const std::string& Key) const;

    std::vector<std::unique_ptr<THashItem>> Buckets;
    uint32_t FSize;
};
