// CHashMap: the engine's open-addressing map with robin-hood probing, for text, integer and event keys.
#pragma once

#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Support/Support_Convert.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

// Event type in the high 32 bits, event number in the low 32 bits.
typedef uint64_t EventKey;

// 32-bit MurmurHash3 (x86 variant), seed 0, over the bytes of a text without its terminator.
uint32_t HashMap_HashText(const char* text);

// Per key type: the hash (before its top bit is cleared) and the two key comparisons. Text keys
// compare by content when found, but by pointer when an insert decides whether to replace.
template <typename K>
struct HashMapKeyTraits;

template <>
struct HashMapKeyTraits<const char*> {
    static uint32_t Hash(const char* key) { return HashMap_HashText(key); }
    static bool FindEqual(const char* a, const char* b) { return a == b || std::strcmp(a, b) == 0; }
    static bool InsertSame(const char* a, const char* b) { return a == b; }
};

template <>
struct HashMapKeyTraits<int32_t> {
    static uint32_t Hash(int32_t key) { return static_cast<uint32_t>(key) * 2654435761u + 1u; }
    static bool FindEqual(int32_t a, int32_t b) { return a == b; }
    static bool InsertSame(int32_t a, int32_t b) { return a == b; }
};

template <>
struct HashMapKeyTraits<EventKey> {
    static uint32_t Hash(EventKey key)
    {
        return static_cast<uint32_t>((key * 0x9E3779B97F4A7C55ull) >> 32) + 1u;
    }
    static bool FindEqual(EventKey a, EventKey b) { return a == b; }
    static bool InsertSame(EventKey a, EventKey b) { return a == b; }
};

// What Find answers for a missing key: -1 for index and slot maps, null for pointer maps.
template <typename V>
constexpr V HashMap_None()
{
    if constexpr (std::is_pointer_v<V>)
        return nullptr;
    else
        return static_cast<V>(-1);
}

template <typename K, typename V>
class CHashMap {
public:
    struct Entry {
        V value;
        K key;
        uint32_t hash; // 0 = empty slot; live entries hold 1 .. 0x7FFFFFFF
    };

    // capacity must be a power of two.
    explicit CHashMap(int32_t capacity) { Allocate(capacity); }
    ~CHashMap() { MEM_FREE(m_entries); }
    CHashMap(const CHashMap&) = delete;
    CHashMap& operator=(const CHashMap&) = delete;

    int32_t Capacity() const { return m_capacity; }
    int32_t Count() const { return m_count; }
    int32_t GrowThreshold() const { return m_threshold; }
    // Callers iterate slot 0 .. capacity - 1 and visit the entries whose hash, as int32, is above 0.
    const Entry* Entries() const { return m_entries; }
    Entry* Entries() { return m_entries; }

    void Insert(K key, V value)
    {
        if (m_count > m_threshold)
            Grow();
        ++m_count;
        Entry carried{value, key, HashOf(key)};
        uint32_t distance = 0;
        uint32_t slot = carried.hash & m_mask;
        while (m_entries[slot].hash != 0) {
            Entry& occupant = m_entries[slot];
            uint32_t occupantDistance = ProbeDistance(slot, occupant.hash);
            if (occupantDistance < distance) {
                Entry evicted = occupant;
                occupant = carried;
                carried = evicted;
                distance = occupantDistance;
            } else if (occupant.hash == carried.hash && occupantDistance == distance &&
                       HashMapKeyTraits<K>::InsertSame(occupant.key, carried.key)) {
                occupant.value = carried.value;
                occupant.key = carried.key;
                --m_count;
                return;
            }
            slot = (slot + 1) & m_mask;
            ++distance;
        }
        m_entries[slot] = carried;
    }

    Entry* FindEntry(K key) const
    {
        int32_t slot = FindSlot(key);
        return slot < 0 ? nullptr : &m_entries[slot];
    }

    V Find(K key) const
    {
        int32_t slot = FindSlot(key);
        return slot < 0 ? HashMap_None<V>() : m_entries[slot].value;
    }

    // Backward-shift deletion: followers move back one slot until one is at home or a slot is empty.
    void Delete(K key)
    {
        int32_t found = FindSlot(key);
        if (found < 0)
            return;
        uint32_t i = static_cast<uint32_t>(found);
        uint32_t j = (i + 1) & m_mask;
        while (m_entries[j].hash != 0 && ProbeDistance(j, m_entries[j].hash) != 0) {
            m_entries[i] = m_entries[j];
            i = j;
            j = (j + 1) & m_mask;
        }
        m_entries[i].hash = 0;
        --m_count;
    }

    void Grow()
    {
        Entry* old = m_entries;
        int32_t oldCapacity = m_capacity;
        Allocate(oldCapacity * 2);
        for (int32_t i = 0; i < oldCapacity; ++i) {
            if (static_cast<int32_t>(old[i].hash) > 0)
                Insert(old[i].key, old[i].value);
        }
        MEM_FREE(old);
    }

    void Clear()
    {
        MEM_FREE(m_entries);
        Allocate(m_capacity);
    }

private:
    static uint32_t HashOf(K key)
    {
        uint32_t hash = HashMapKeyTraits<K>::Hash(key) & 0x7FFFFFFFu;
        // A hash of 0 would read as an empty slot and lose the entry: the few keys that land
        // there share slot 1's hash instead.
        return hash != 0 ? hash : 1u;
    }

    uint32_t ProbeDistance(uint32_t slot, uint32_t hash) const
    {
        return (slot + static_cast<uint32_t>(m_capacity) - (hash & m_mask)) & m_mask;
    }

    int32_t FindSlot(K key) const
    {
        uint32_t hash = HashOf(key);
        uint32_t slot = hash & m_mask;
        for (uint32_t probed = 0;; ++probed) {
            const Entry& occupant = m_entries[slot];
            if (occupant.hash == 0)
                return -1;
            if (occupant.hash == hash && HashMapKeyTraits<K>::FindEqual(occupant.key, key))
                return static_cast<int32_t>(slot);
            if (probed > 0 && ProbeDistance(slot, occupant.hash) < probed)
                return -1;
            slot = (slot + 1) & m_mask;
        }
    }

    void Allocate(int32_t capacity)
    {
        m_capacity = capacity;
        m_mask = static_cast<uint32_t>(capacity - 1);
        m_count = 0;
        m_threshold = Real_ToInt32(static_cast<float>(capacity) * 0.6f);
        m_entries = static_cast<Entry*>(MEM_ALLOC(sizeof(Entry) * static_cast<size_t>(capacity)));
    }

    int32_t m_capacity = 0;
    int32_t m_count = 0;
    uint32_t m_mask = 0;
    int32_t m_threshold = 0;
    Entry* m_entries = nullptr;
};
