// Maps: key-value pairs in a chained hash table keyed by the CRC-32 of the key. The bucket count
// is fixed at creation and iteration runs bucket by bucket, each in insertion order.
// A map of a few entries keeps no bucket array: its nodes sit in one chain already in that order
// (a decoded JSON file is thousands of such maps, and 256 empty buckets each would dominate).
#pragma once

#include "engine/Code/Code_Value.h"

#include <cstdint>

struct DsMapEntry {
    DynValue key;     // never marked
    DynValue value;   // may carry a nested-structure mark
};

struct DsMapNode {
    DsMapNode* previous;
    DsMapNode* next;
    int32_t hash;
    DsMapEntry* entry;
};

struct DsMapBucket {
    DsMapNode* first;
    DsMapNode* last;
};

struct DsHashTable {
    DsMapBucket* buckets;   // null while the map is small
    int32_t mask;    // bucket count - 1
    int32_t count;   // entries
    DsMapNode* first;   // the small map's chain, in iteration order
    DsMapNode* last;
};

// The hash a key is filed under.
uint32_t DsMap_KeyHash(const DynValue& key);

class CDsMap {
public:
    // 256 buckets.
    CDsMap();
    // Frees the table; the handle owner clears the map (Destroy) first.
    ~CDsMap();
    CDsMap(const CDsMap&) = delete;
    CDsMap& operator=(const CDsMap&) = delete;

    // A map of n buckets: n is raised to a power of two, at least 1.
    static CDsMap* CreateSized(int32_t buckets);

    DsMapEntry* Find(const DynValue& key) const;
    bool Exists(const DynValue& key) const { return Find(key) != nullptr; }
    // 1 when added, 0 when the key was present (nothing changes).
    int32_t Add(const DynValue& key, const DynValue& value);
    // Existing key: out gets the old value, key and value are replaced. New key: out gets a copy
    // of the value and the pair is added.
    void Set(const DynValue& key, const DynValue& value, DynValue* out);
    // 1 when an existing value was replaced, 0 when the pair was added.
    int32_t Replace(const DynValue& key, const DynValue& value);
    int32_t AddKeyValue(const char* name, const char* text, double real);
    int32_t Delete(const DynValue& key);
    bool Empty() const { return m_table->count == 0; }
    int32_t Size() const { return m_table->count; }
    int32_t BucketCount() const { return m_table->mask + 1; }

    DsMapEntry* FindFirst() const;
    DsMapEntry* FindLast() const;
    DsMapEntry* FindNext(const DynValue& key) const;
    DsMapEntry* FindPrevious(const DynValue& key) const;
    // Calls visit for every entry in iteration order.
    template <typename F>
    void ForEach(F visit) const
    {
        for (DsMapNode* node = FirstNode(); node; node = NextNode(node))
            visit(*node->entry);
    }
    DsMapNode* FirstNode() const;
    DsMapNode* NextNode(const DsMapNode* node) const;

    // Destroys the structures that marked values own, then frees every entry.
    void Clear();
    // Clear, then free the buckets and the table (the record stays for its owner to delete).
    void Destroy();
    // Replaces the entries with copies of the source's; marked values get copies of their
    // nested structures.
    void Copy(const CDsMap* source);
    void Write(char** outText) const;
    bool Read(const char* text);

    DsHashTable* m_table = nullptr;
    // Set while the map is being cleared or copied: marks that lead back to it are not followed.
    mutable bool m_busy = false;
    // Never given to another map in this process: a handle's owner tells its map from a later one
    // in the same slot (which may even reuse the address) by it.
    const uint64_t m_serial;

private:
    explicit CDsMap(int32_t buckets);
    void Append(const DynValue& key, const DynValue& value);
    void AppendHashed(uint32_t hash, const DynValue& key, const DynValue& value);
    DsMapNode* FindNode(int32_t hash, const DynValue& key) const;
    // Files every node of the small map's chain into a new bucket array, order kept.
    void MakeBuckets();
    void FreeEntries();
    bool ReadLegacy(const char* text);
};
