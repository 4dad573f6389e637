// Maps: key-value pairs in a chained hash table keyed by the CRC-32 of the key. The bucket count
// is fixed at creation and iteration runs bucket by bucket, each in insertion order.
// The entries live in one slot array beside the table header (chains link slot indices, slots freed
// by deletions are taken again first), so a map of a few entries is one block and adding an entry
// allocates nothing until the array fills and doubles. A map of a few entries keeps no bucket
// array: its slots sit in one chain already in that order (a decoded JSON file is thousands of
// such maps, and 256 empty buckets each would dominate).
#pragma once

#include "engine/Code/Code_Value.h"

#include <cstdint>

struct DsMapEntry {
    DynValue key;     // never marked
    DynValue value;   // may carry a nested-structure mark
};

// One slot of the array: an entry and its links. Entries move when the array grows, so a pointer
// to one holds only until the next addition.
struct DsMapNode {
    DsMapEntry entry;
    int32_t hash;
    int32_t next;       // slot index, -1 at the end of the chain (a free slot: the next free one)
    int32_t previous;   // slot index, -1 at the start of the chain
};

struct DsMapBucket {
    int32_t first;   // slot indices, -1 when empty
    int32_t last;
};

// The header of the block that also holds the slot array, right after it.
struct DsHashTable {
    DsMapBucket* buckets;   // null while the map is small
    int32_t mask;    // bucket count - 1
    int32_t count;   // entries
    int32_t first;   // the small map's chain, in iteration order (slot indices, -1 when empty)
    int32_t last;
    int32_t capacity;   // slots in the block
    int32_t used;       // slots below this have been taken at some time
    int32_t freeSlot;   // the first slot a deletion gave back, -1 when none

    DsMapNode* Slots() { return reinterpret_cast<DsMapNode*>(this + 1); }
    const DsMapNode* Slots() const { return reinterpret_cast<const DsMapNode*>(this + 1); }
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
    // A map of 256 buckets with room for this many entries before its slot array has to grow.
    static CDsMap* CreateWithRoom(int32_t entries);

    // Maps are many and small: their records come from the memory manager's pools.
    static void* operator new(size_t size);
    static void operator delete(void* pointer);

    DsMapEntry* Find(const DynValue& key) const;
    bool Exists(const DynValue& key) const { return Find(key) != nullptr; }
    // 1 when added, 0 when the key was present (nothing changes).
    int32_t Add(const DynValue& key, const DynValue& value);
    // Add that takes the value over (a value of the caller's, never an entry of this map): when
    // added, it is moved in and left undefined; when the key was present, it is left as it was.
    int32_t AddMoved(const DynValue& key, DynValue& value);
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
            visit(node->entry);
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
    CDsMap(int32_t buckets, int32_t slots);
    void Append(const DynValue& key, const DynValue& value);
    void AppendHashed(uint32_t hash, const DynValue& key, const DynValue& value);
    // Links a new entry holding the key's and value's bits (the map takes over their references).
    void LinkHashed(uint32_t hash, DynValue& key, DynValue& value);
    DsMapNode* FindNode(int32_t hash, const DynValue& key) const;
    // A free slot's index: one a deletion gave back, else the next never used (the block doubles
    // when full, moving every entry).
    int32_t TakeSlot();
    // A larger block (at least twice the slots, and at least atLeast), the entries moved into it.
    void Grow(int32_t atLeast = 0);
    // Room for this many entries without another move.
    void Reserve(int32_t entries);
    // Destroys the structures that marked values own and releases every key and value, in
    // iteration order (the slots stay taken).
    void ReleaseEntries();
    // Files every slot of the small map's chain into a new bucket array, order kept.
    void MakeBuckets();
    // Frees what every entry holds (released: Clear has done so already) and empties the table.
    void FreeEntries(bool released = false);
    bool ReadLegacy(const char* text);
};
