// Maps: key hashing, lookup, insertion and removal, iteration, nested destruction and copies.
#include "engine/Function/Function_Data_Structures/Ds_Map.h"

#include "engine/Function/Function_Data_Structures/Ds_Common.h"
#include "engine/Function/Function_Data_Structures/Ds_Table.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Support/Support_Colour.h"
#include "engine/Support/Support_Digest.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>

namespace {

constexpr int32_t kDefaultBuckets = 256;
// The mask is a 32-bit signed number.
constexpr int32_t kMostBuckets = 1 << 30;

// Up to this many entries a map keeps its single chain; the next one files them into buckets.
constexpr int32_t kSmallMost = 16;

// The memory manager's pooled block sizes the first two slot arrays fill: a new map's block, and
// the one it grows into; past that the array doubles.
constexpr size_t kFirstBlock = 256;
constexpr size_t kSecondBlock = 512;

constexpr int32_t SlotsIn(size_t bytes)
{
    return int32_t((bytes - sizeof(DsHashTable)) / sizeof(DsMapNode));
}

constexpr int32_t kFirstSlots = SlotsIn(kFirstBlock);
constexpr int32_t kSecondSlots = SlotsIn(kSecondBlock);
static_assert(kFirstSlots >= 4);

// Slots for this many entries, filling the pooled block they need.
int32_t SlotsFor(int32_t entries)
{
    return entries <= kFirstSlots ? kFirstSlots : entries <= kSecondSlots ? kSecondSlots : entries;
}
static_assert(alignof(DsHashTable) >= alignof(DsMapNode) && sizeof(DsHashTable) % alignof(DsMapNode) == 0);

uint32_t BucketOf(const DsHashTable* table, int32_t hash)
{
    return uint32_t(hash) & uint32_t(table->mask);
}

// An empty table with room for `capacity` slots.
DsHashTable* NewTable(int32_t mask, int32_t capacity)
{
    auto* table = static_cast<DsHashTable*>(
        MEM_ALLOC_UNCLEARED(sizeof(DsHashTable) + size_t(capacity) * sizeof(DsMapNode)));
    table->buckets = nullptr;
    table->mask = mask;
    table->count = 0;
    table->first = table->last = -1;
    table->capacity = capacity;
    table->used = 0;
    table->freeSlot = -1;
    return table;
}

void AppendToBucket(DsMapNode* slots, DsMapBucket& bucket, int32_t index)
{
    DsMapNode& node = slots[index];
    node.previous = bucket.last;
    node.next = -1;
    if (bucket.last >= 0)
        slots[bucket.last].next = index;
    else
        bucket.first = index;
    bucket.last = index;
}

// Frees what the entries of slots below `used` hold (free slots hold undefined values).
void DestroySlots(DsHashTable* table)
{
    DsMapNode* slots = table->Slots();
    for (int32_t i = 0; i < table->used; ++i) {
        slots[i].entry.key.Destroy();
        slots[i].entry.value.Destroy();
    }
}

std::atomic<uint64_t> g_NextSerial{1};

} // namespace

uint32_t DsMap_KeyHash(const DynValue& key)
{
    switch (key.Kind()) {
    case KIND_STRING:
        return CRC32_ComputeString(key.str ? key.str->text : nullptr);
    case KIND_ARRAY:
    case KIND_PTR:
    case KIND_VEC3:
    case KIND_OBJECT:
    case KIND_VEC4:
    case KIND_VEC44:
    case KIND_ACCESSOR:
    case KIND_REAL:
        return CRC32_Compute(&key.i64, 8);
    case KIND_UNDEFINED:
    case KIND_UNSET:
        return 0;
    default: {
        // Numbers of other kinds hash as the real they equal, so the int32 3 finds the key 3.
        double real = DynValue_ToReal(key);
        return CRC32_Compute(&real, 8);
    }
    }
}

CDsMap::CDsMap() : CDsMap(kDefaultBuckets, kFirstSlots)
{
}

CDsMap::CDsMap(int32_t buckets, int32_t slots)
    : m_table(NewTable(buckets - 1, slots)), m_serial(g_NextSerial.fetch_add(1, std::memory_order_relaxed))
{
}

void* CDsMap::operator new(size_t size)
{
    return MEM_ALLOC_UNCLEARED(size);
}

void CDsMap::operator delete(void* pointer)
{
    MEM_FREE(pointer);
}

CDsMap* CDsMap::CreateWithRoom(int32_t entries)
{
    return new CDsMap(kDefaultBuckets, SlotsFor(entries));
}

CDsMap::~CDsMap()
{
    if (!m_table)
        return;
    DestroySlots(m_table);
    MEM_FREE(m_table->buckets);
    MEM_FREE(m_table);
    m_table = nullptr;
}

CDsMap* CDsMap::CreateSized(int32_t buckets)
{
    // The bucket of a key is its hash masked with the count - 1, so the count must be a power
    // of two and at least one.
    if (buckets < 1)
        buckets = 1;
    if (buckets > kMostBuckets)
        buckets = kMostBuckets;
    return new CDsMap(int32_t(std::bit_ceil(uint32_t(buckets))), kFirstSlots);
}

DsMapNode* CDsMap::FirstNode() const
{
    DsMapNode* slots = m_table->Slots();
    if (!m_table->buckets)
        return m_table->first >= 0 ? &slots[m_table->first] : nullptr;
    for (int32_t b = 0; b <= m_table->mask; ++b)
        if (m_table->buckets[b].first >= 0)
            return &slots[m_table->buckets[b].first];
    return nullptr;
}

DsMapNode* CDsMap::NextNode(const DsMapNode* node) const
{
    DsMapNode* slots = m_table->Slots();
    if (node->next >= 0)
        return &slots[node->next];
    if (!m_table->buckets)
        return nullptr;
    for (uint32_t b = BucketOf(m_table, node->hash) + 1; b <= uint32_t(m_table->mask); ++b)
        if (m_table->buckets[b].first >= 0)
            return &slots[m_table->buckets[b].first];
    return nullptr;
}

DsMapNode* CDsMap::FindNode(int32_t hash, const DynValue& key) const
{
    DsMapNode* slots = m_table->Slots();
    int32_t index = m_table->buckets ? m_table->buckets[BucketOf(m_table, hash)].first : m_table->first;
    while (index >= 0) {
        DsMapNode& node = slots[index];
        if (node.hash == hash && DynValue_Compare(node.entry.key, key, false, DsPrecision) == 0)
            return &node;
        index = node.next;
    }
    return nullptr;
}

DsMapEntry* CDsMap::Find(const DynValue& key) const
{
    DsMapNode* node = FindNode(int32_t(DsMap_KeyHash(key)), key);
    return node ? &node->entry : nullptr;
}

void CDsMap::MakeBuckets()
{
    const size_t count = size_t(m_table->mask) + 1;
    m_table->buckets = static_cast<DsMapBucket*>(MEM_ALLOC_UNCLEARED(count * sizeof(DsMapBucket)));
    std::memset(m_table->buckets, 0xFF, count * sizeof(DsMapBucket));   // every index -1
    DsMapNode* slots = m_table->Slots();
    for (int32_t index = m_table->first; index >= 0;) {
        int32_t next = slots[index].next;
        AppendToBucket(slots, m_table->buckets[BucketOf(m_table, slots[index].hash)], index);
        index = next;
    }
    m_table->first = m_table->last = -1;
}

void CDsMap::Grow(int32_t atLeast)
{
    DsHashTable* old = m_table;
    const int32_t capacity = SlotsFor(std::max(old->capacity * 2, atLeast));
    DsHashTable* table = NewTable(old->mask, capacity);
    table->buckets = old->buckets;
    table->count = old->count;
    table->first = old->first;
    table->last = old->last;
    table->used = old->used;
    table->freeSlot = old->freeSlot;
    DsMapNode* from = old->Slots();
    DsMapNode* to = table->Slots();
    for (int32_t i = 0; i < old->used; ++i) {
        // An array a key or value owns follows it to the new address.
        to[i].entry.key.MoveFrom(from[i].entry.key);
        to[i].entry.value.MoveFrom(from[i].entry.value);
        to[i].hash = from[i].hash;
        to[i].next = from[i].next;
        to[i].previous = from[i].previous;
    }
    MEM_FREE(old);
    m_table = table;
}

int32_t CDsMap::TakeSlot()
{
    if (m_table->freeSlot >= 0) {
        int32_t index = m_table->freeSlot;
        m_table->freeSlot = m_table->Slots()[index].next;
        return index;
    }
    if (m_table->used == m_table->capacity)
        Grow();
    return m_table->used++;
}

void CDsMap::AppendHashed(uint32_t hash, const DynValue& key, const DynValue& value)
{
    // The copies are taken before a slot is: growing moves the entries, and key or value may be
    // one of them.
    DynValue keyCopy, valueCopy;
    keyCopy.InitCopy(key);
    valueCopy.InitCopy(value);
    LinkHashed(hash, keyCopy, valueCopy);
}

void CDsMap::LinkHashed(uint32_t hash, DynValue& key, DynValue& value)
{
    if (!m_table->buckets && m_table->count >= kSmallMost)
        MakeBuckets();
    const int32_t index = TakeSlot();
    DsMapNode* slots = m_table->Slots();
    DsMapNode& node = slots[index];
    node.entry.key.MoveFrom(key);
    node.entry.value.MoveFrom(value);
    node.hash = int32_t(hash);
    const uint32_t bucket = BucketOf(m_table, node.hash);
    if (m_table->buckets) {
        AppendToBucket(slots, m_table->buckets[bucket], index);
    } else {
        // After the last slot of its bucket or of an earlier one: the chain stays in bucket order.
        int32_t before = m_table->last;
        while (before >= 0 && BucketOf(m_table, slots[before].hash) > bucket)
            before = slots[before].previous;
        node.previous = before;
        node.next = before >= 0 ? slots[before].next : m_table->first;
        (node.next >= 0 ? slots[node.next].previous : m_table->last) = index;
        (before >= 0 ? slots[before].next : m_table->first) = index;
    }
    ++m_table->count;
}

void CDsMap::Append(const DynValue& key, const DynValue& value)
{
    AppendHashed(DsMap_KeyHash(key), key, value);
}

int32_t CDsMap::Add(const DynValue& key, const DynValue& value)
{
    const uint32_t hash = DsMap_KeyHash(key);
    if (FindNode(int32_t(hash), key))
        return 0;
    AppendHashed(hash, key, value);
    return 1;
}

int32_t CDsMap::AddMoved(const DynValue& key, DynValue& value)
{
    const uint32_t hash = DsMap_KeyHash(key);
    if (FindNode(int32_t(hash), key))
        return 0;
    // Only the key is copied: the value is no entry of this map, so growing cannot move it.
    DynValue keyCopy;
    keyCopy.InitCopy(key);
    LinkHashed(hash, keyCopy, value);
    return 1;
}

void CDsMap::Set(const DynValue& key, const DynValue& value, DynValue* out)
{
    DsMapEntry* entry = Find(key);
    if (entry) {
        if (out)
            out->Assign(entry->value);
        Ds_Store(entry->key, key);
        Ds_Store(entry->value, value);
        return;
    }
    if (out)
        out->Assign(value);
    Append(key, value);
}

int32_t CDsMap::Replace(const DynValue& key, const DynValue& value)
{
    DsMapEntry* entry = Find(key);
    if (entry) {
        Ds_Store(entry->value, value);
        return 1;
    }
    Append(key, value);
    return 0;
}

int32_t CDsMap::AddKeyValue(const char* name, const char* text, double real)
{
    DynValue key = DynValue_Undefined();
    Value_MakeString(key, name);
    DynValue value = DynValue_Real(real);
    if (text)
        Value_MakeString(value, text);
    int32_t added = Add(key, value);
    key.Destroy();
    value.Destroy();
    return added;
}

int32_t CDsMap::Delete(const DynValue& key)
{
    DsMapNode* node = FindNode(int32_t(DsMap_KeyHash(key)), key);
    if (!node)
        return 0;
    DsMapNode* slots = m_table->Slots();
    int32_t* first = &m_table->first;
    int32_t* last = &m_table->last;
    if (m_table->buckets) {
        DsMapBucket& bucket = m_table->buckets[BucketOf(m_table, node->hash)];
        first = &bucket.first;
        last = &bucket.last;
    }
    const int32_t index = int32_t(node - slots);
    (node->previous >= 0 ? slots[node->previous].next : *first) = node->next;
    (node->next >= 0 ? slots[node->next].previous : *last) = node->previous;
    Ds_Release(node->entry.key);
    Ds_Release(node->entry.value);
    node->next = m_table->freeSlot;
    m_table->freeSlot = index;
    --m_table->count;
    return 1;
}

DsMapEntry* CDsMap::FindFirst() const
{
    DsMapNode* node = FirstNode();
    return node ? &node->entry : nullptr;
}

DsMapEntry* CDsMap::FindLast() const
{
    DsMapNode* slots = m_table->Slots();
    if (!m_table->buckets)
        return m_table->last >= 0 ? &slots[m_table->last].entry : nullptr;
    for (int32_t b = m_table->mask; b >= 0; --b)
        if (m_table->buckets[b].last >= 0)
            return &slots[m_table->buckets[b].last].entry;
    return nullptr;
}

DsMapEntry* CDsMap::FindNext(const DynValue& key) const
{
    // By comparison alone, in iteration order: the first key that compares equal decides.
    for (DsMapNode* node = FirstNode(); node; node = NextNode(node)) {
        if (DynValue_Compare(key, node->entry.key, false, DsPrecision) == 0) {
            DsMapNode* next = NextNode(node);
            return next ? &next->entry : nullptr;
        }
    }
    return nullptr;
}

DsMapEntry* CDsMap::FindPrevious(const DynValue& key) const
{
    DsMapNode* previous = nullptr;
    for (DsMapNode* node = FirstNode(); node; node = NextNode(node)) {
        if (DynValue_Compare(key, node->entry.key, false, DsPrecision) == 0)
            return previous ? &previous->entry : nullptr;
        previous = node;
    }
    return nullptr;
}

void CDsMap::FreeEntries(bool released)
{
    if (!released)
        DestroySlots(m_table);
    // Empty again, the map is small again; a large slot array goes back to a new map's size.
    MEM_FREE(m_table->buckets);
    if (m_table->capacity > kFirstSlots) {
        const int32_t mask = m_table->mask;
        MEM_FREE(m_table);
        m_table = NewTable(mask, kFirstSlots);
        return;
    }
    m_table->buckets = nullptr;
    m_table->first = m_table->last = -1;
    m_table->count = 0;
    m_table->used = 0;
    m_table->freeSlot = -1;
}

void CDsMap::Clear()
{
    DsMutexGuard lock;
    bool wasBusy = m_busy;
    m_busy = true;
    ReleaseEntries();
    FreeEntries(true);
    m_busy = wasBusy;
}

void CDsMap::ReleaseEntries()
{
    ForEach([](DsMapEntry& entry) {
        uint32_t marks = entry.value.kind & DS_MARKS;
        if (marks) {
            int32_t handle = DynValue_ToInt32(entry.value);
            if (marks & DS_MARK_MAP)
                DsMap_DestroyNested(handle);
            else
                DsList_DestroyNested(handle);
            entry.value.kind &= KIND_MASK;
        }
        Ds_Release(entry.key);
        Ds_Release(entry.value);
    });
}

void CDsMap::Destroy()
{
    if (!m_table)
        return;
    DsMutexGuard lock;
    bool wasBusy = m_busy;
    m_busy = true;
    ReleaseEntries();
    MEM_FREE(m_table->buckets);
    MEM_FREE(m_table);
    m_table = nullptr;
    m_busy = wasBusy;
}

void CDsMap::Reserve(int32_t entries)
{
    if (m_table->capacity < entries)
        Grow(entries);
}

void CDsMap::Copy(const CDsMap* source)
{
    if (!source || source == this)
        return;
    DsMutexGuard lock;
    bool wasBusy = source->m_busy;
    source->m_busy = true;
    FreeEntries();
    Reserve(source->Size());
    source->ForEach([this](DsMapEntry& entry) {
        uint32_t marks = entry.value.kind & DS_MARKS;
        if (!marks) {
            Append(entry.key, entry.value);
            return;
        }
        // Two maps must never own one nested structure (see CDsList::Copy).
        int32_t handle = DynValue_ToInt32(entry.value);
        int32_t copy = (marks & DS_MARK_MAP) ? DsMap_CopyNested(handle) : DsList_CopyNested(handle);
        DynValue value;
        value.Borrow(entry.value);
        if (copy >= 0) {
            value = DynValue_Real(copy);
            value.kind |= (marks & DS_MARK_MAP) ? DS_MARK_MAP : DS_MARK_LIST;
        } else {
            value.kind &= KIND_MASK;
        }
        Append(entry.key, value);
    });
    source->m_busy = wasBusy;
}
