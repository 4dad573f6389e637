// Maps: key hashing, lookup, insertion and removal, iteration, nested destruction and copies.
#include "engine/Function/Function_Data_Structures/Ds_Map.h"

#include "engine/Function/Function_Data_Structures/Ds_Common.h"
#include "engine/Function/Function_Data_Structures/Ds_Table.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Support/Support_Colour.h"
#include "engine/Support/Support_Digest.h"

#include <atomic>
#include <bit>

namespace {

constexpr int32_t kDefaultBuckets = 256;
// The mask is a 32-bit signed number.
constexpr int32_t kMostBuckets = 1 << 30;

// Up to this many entries a map keeps its single chain; the next one files them into buckets.
constexpr int32_t kSmallMost = 16;

uint32_t BucketOf(const DsHashTable* table, int32_t hash)
{
    return uint32_t(hash) & uint32_t(table->mask);
}

void AppendToBucket(DsMapBucket& bucket, DsMapNode* node)
{
    node->previous = bucket.last;
    node->next = nullptr;
    if (bucket.last)
        bucket.last->next = node;
    else
        bucket.first = node;
    bucket.last = node;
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

CDsMap::CDsMap() : CDsMap(kDefaultBuckets)
{
}

CDsMap::CDsMap(int32_t buckets) : m_serial(g_NextSerial.fetch_add(1, std::memory_order_relaxed))
{
    m_table = static_cast<DsHashTable*>(MEM_ALLOC(sizeof(DsHashTable)));
    m_table->buckets = nullptr;
    m_table->mask = buckets - 1;
    m_table->count = 0;
    m_table->first = m_table->last = nullptr;
}

CDsMap::~CDsMap()
{
    if (!m_table)
        return;
    FreeEntries();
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
    return new CDsMap(int32_t(std::bit_ceil(uint32_t(buckets))));
}

DsMapNode* CDsMap::FirstNode() const
{
    if (!m_table->buckets)
        return m_table->first;
    for (int32_t b = 0; b <= m_table->mask; ++b)
        if (m_table->buckets[b].first)
            return m_table->buckets[b].first;
    return nullptr;
}

DsMapNode* CDsMap::NextNode(const DsMapNode* node) const
{
    if (node->next || !m_table->buckets)
        return node->next;
    for (uint32_t b = BucketOf(m_table, node->hash) + 1; b <= uint32_t(m_table->mask); ++b)
        if (m_table->buckets[b].first)
            return m_table->buckets[b].first;
    return nullptr;
}

DsMapNode* CDsMap::FindNode(int32_t hash, const DynValue& key) const
{
    DsMapNode* node = m_table->buckets ? m_table->buckets[BucketOf(m_table, hash)].first : m_table->first;
    for (; node; node = node->next)
        if (node->hash == hash && DynValue_Compare(node->entry->key, key, false, DsPrecision) == 0)
            return node;
    return nullptr;
}

DsMapEntry* CDsMap::Find(const DynValue& key) const
{
    DsMapNode* node = FindNode(int32_t(DsMap_KeyHash(key)), key);
    return node ? node->entry : nullptr;
}

void CDsMap::MakeBuckets()
{
    m_table->buckets = static_cast<DsMapBucket*>(MEM_ALLOC(size_t(m_table->mask + 1) * sizeof(DsMapBucket)));
    for (DsMapNode* node = m_table->first; node;) {
        DsMapNode* next = node->next;
        AppendToBucket(m_table->buckets[BucketOf(m_table, node->hash)], node);
        node = next;
    }
    m_table->first = m_table->last = nullptr;
}

void CDsMap::AppendHashed(uint32_t hash, const DynValue& key, const DynValue& value)
{
    DsMapEntry* entry = static_cast<DsMapEntry*>(MEM_ALLOC(sizeof(DsMapEntry)));
    entry->key.InitCopy(key);
    entry->value.InitCopy(value);
    DsMapNode* node = static_cast<DsMapNode*>(MEM_ALLOC(sizeof(DsMapNode)));
    node->hash = int32_t(hash);
    node->entry = entry;
    if (!m_table->buckets && m_table->count >= kSmallMost)
        MakeBuckets();
    if (m_table->buckets) {
        AppendToBucket(m_table->buckets[BucketOf(m_table, node->hash)], node);
    } else {
        // After the last node of its bucket or of an earlier one: the chain stays in bucket order.
        const uint32_t bucket = BucketOf(m_table, node->hash);
        DsMapNode* before = m_table->last;
        while (before && BucketOf(m_table, before->hash) > bucket)
            before = before->previous;
        node->previous = before;
        node->next = before ? before->next : m_table->first;
        (node->next ? node->next->previous : m_table->last) = node;
        (before ? before->next : m_table->first) = node;
    }
    ++m_table->count;
}

void CDsMap::Append(const DynValue& key, const DynValue& value)
{
    AppendHashed(DsMap_KeyHash(key), key, value);
}

int32_t CDsMap::Add(const DynValue& key, const DynValue& value)
{
    if (Find(key))
        return 0;
    Append(key, value);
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
    DsMapNode** first = &m_table->first;
    DsMapNode** last = &m_table->last;
    if (m_table->buckets) {
        DsMapBucket& bucket = m_table->buckets[BucketOf(m_table, node->hash)];
        first = &bucket.first;
        last = &bucket.last;
    }
    (node->previous ? node->previous->next : *first) = node->next;
    (node->next ? node->next->previous : *last) = node->previous;
    node->entry->key.Destroy();
    node->entry->value.Destroy();
    MEM_FREE(node->entry);
    MEM_FREE(node);
    --m_table->count;
    return 1;
}

DsMapEntry* CDsMap::FindFirst() const
{
    DsMapNode* node = FirstNode();
    return node ? node->entry : nullptr;
}

DsMapEntry* CDsMap::FindLast() const
{
    if (!m_table->buckets)
        return m_table->last ? m_table->last->entry : nullptr;
    for (int32_t b = m_table->mask; b >= 0; --b)
        if (m_table->buckets[b].last)
            return m_table->buckets[b].last->entry;
    return nullptr;
}

DsMapEntry* CDsMap::FindNext(const DynValue& key) const
{
    // By comparison alone, in iteration order: the first key that compares equal decides.
    for (DsMapNode* node = FirstNode(); node; node = NextNode(node)) {
        if (DynValue_Compare(key, node->entry->key, false, DsPrecision) == 0) {
            DsMapNode* next = NextNode(node);
            return next ? next->entry : nullptr;
        }
    }
    return nullptr;
}

DsMapEntry* CDsMap::FindPrevious(const DynValue& key) const
{
    DsMapNode* previous = nullptr;
    for (DsMapNode* node = FirstNode(); node; node = NextNode(node)) {
        if (DynValue_Compare(key, node->entry->key, false, DsPrecision) == 0)
            return previous ? previous->entry : nullptr;
        previous = node;
    }
    return nullptr;
}

void CDsMap::FreeEntries()
{
    for (DsMapNode* node = FirstNode(); node;) {
        DsMapNode* next = NextNode(node);
        node->entry->key.Destroy();
        node->entry->value.Destroy();
        MEM_FREE(node->entry);
        MEM_FREE(node);
        node = next;
    }
    // Empty again, the map is small again.
    MEM_FREE(m_table->buckets);
    m_table->buckets = nullptr;
    m_table->first = m_table->last = nullptr;
    m_table->count = 0;
}

void CDsMap::Clear()
{
    DsMutexGuard lock;
    bool wasBusy = m_busy;
    m_busy = true;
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
    FreeEntries();
    m_busy = wasBusy;
}

void CDsMap::Destroy()
{
    if (!m_table)
        return;
    Clear();
    MEM_FREE(m_table->buckets);
    MEM_FREE(m_table);
    m_table = nullptr;
}

void CDsMap::Copy(const CDsMap* source)
{
    if (!source || source == this)
        return;
    DsMutexGuard lock;
    bool wasBusy = source->m_busy;
    source->m_busy = true;
    FreeEntries();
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
