// Script objects, the object table, the free list and the slot pool.
#include "engine/Object/Object_ScriptObject.h"

#include "engine/Code/Code_Error.h"
#include "engine/Javascript/Javascript_Call.h"
#include "engine/Object/Object_Collector.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Variable/Variable_Names.h"

#include <cstdlib>
#include <cstring>

ObjectTableState ObjectTable = {nullptr, 0, 0, 0};

void (*ScriptObject_FreeRegexHook)(void* code, void* extra) = nullptr;

namespace {

constexpr int32_t kObjectTableStart = 128;
constexpr int32_t kSlotMapStart = 8;

CScriptObject* g_FreeList = nullptr;

// ---- slot pool state

struct PoolChunk {
    PoolChunk* previous;
};
PoolChunk* g_Chunks = nullptr;
DynValue* g_PoolFree = nullptr;     // linked through the slots' payloads
DynValue* g_Recycled = nullptr;     // slots given back by objects, taken first
int32_t g_HandedOut = 0;
int32_t g_FreeCount = 0;

DynValue* ChunkSlots(PoolChunk* chunk)
{
    uintptr_t first = reinterpret_cast<uintptr_t>(chunk + 1);
    first = (first + 15) & ~uintptr_t(15);
    return reinterpret_cast<DynValue*>(first);
}

bool InsideSomeChunk(const DynValue* slot)
{
    for (PoolChunk* chunk = g_Chunks; chunk; chunk = chunk->previous) {
        const DynValue* first = ChunkSlots(chunk);
        if (slot >= first && slot < first + SlotPool::kChunkSlots)
            return true;
    }
    return false;
}

void AddChunk()
{
    auto* chunk = static_cast<PoolChunk*>(MEM_ALLOC(SlotPool::kChunkBytes));
    chunk->previous = g_Chunks;
    g_Chunks = chunk;
    DynValue* first = ChunkSlots(chunk);
    for (int32_t i = SlotPool::kChunkSlots - 1; i >= 0; --i) {
        first[i].ptr = g_PoolFree;
        g_PoolFree = &first[i];
    }
    g_FreeCount += SlotPool::kChunkSlots;
}

void PushRecycled(DynValue* slot)
{
    slot->ptr = g_Recycled;
    slot->flags = 0;
    slot->kind = KIND_UNDEFINED;
    g_Recycled = slot;
}

// Releases what a slot holds and leaves it undefined.
void ClearValue(DynValue& value)
{
    value.Destroy();
    value = DynValue_Undefined();
}

DynValue* NewArray(int32_t n)
{
    return static_cast<DynValue*>(MEM_ALLOC(sizeof(DynValue) * size_t(n)));
}

void WriteKinds(DynValue* slots, int32_t n, uint32_t kind)
{
    for (int32_t i = 0; i < n; ++i)
        slots[i].kind = kind;
}

void FreeRegex(CScriptObject& object)
{
    // The pattern blocks belong to the regular-expression library, which frees them itself.
    if (object.regexCode || object.regexExtra) {
        if (ScriptObject_FreeRegexHook) {
            ScriptObject_FreeRegexHook(object.regexCode, object.regexExtra);
        } else {
            std::free(object.regexCode);
            std::free(object.regexExtra);
        }
    }
    object.regexCode = nullptr;
    object.regexExtra = nullptr;
}

void DeleteMap(SlotMap*& map)
{
    delete map;
    map = nullptr;
}

} // namespace

// ---- object table

void ObjectTable_Register(CScriptObject* object)
{
    ObjectTableState& t = ObjectTable;
    if (!t.entries) {
        t.entries = static_cast<CScriptObject**>(MEM_ALLOC(sizeof(CScriptObject*) * kObjectTableStart));
        t.capacity = kObjectTableStart;
        t.hint = 0;
    }
    if (t.count >= t.capacity) {
        int32_t capacity = t.capacity * 3 / 2;
        MEM_GROW(t.entries, sizeof(CScriptObject*) * size_t(capacity));
        t.capacity = capacity;
    }
    int32_t start = t.hint < t.capacity ? t.hint : 0;
    int32_t found = -1;
    for (int32_t probe = 0; probe < t.capacity; ++probe) {
        int32_t i = (start + probe) % t.capacity;
        if (!t.entries[i]) {
            found = i;
            break;
        }
    }
    if (found >= 0) {
        t.entries[found] = object;
        t.hint = found;
    }
    object->tableIndex = found;
    ++t.count;
}

void ObjectTable_Remove(CScriptObject* object)
{
    ObjectTableState& t = ObjectTable;
    int32_t index = object->tableIndex;
    if (index < 0)
        return;
    if (index < t.capacity && t.entries[index] == object)
        t.entries[index] = nullptr;
    if (index < t.hint)
        t.hint = index;
    --t.count;
    object->tableIndex = -1;
}

// ---- slot pool

void SlotPool::Reset()
{
    while (g_Chunks) {
        PoolChunk* previous = g_Chunks->previous;
        MEM_FREE(g_Chunks);
        g_Chunks = previous;
    }
    g_PoolFree = nullptr;
    g_Recycled = nullptr;
    g_HandedOut = 0;
    g_FreeCount = 0;
}

void SlotPool::TakeBackRecycled(DynValue* head, DynValue* tail)
{
    if (!head)
        return;
    tail->ptr = g_Recycled;
    g_Recycled = head;
}

DynValue* SlotPool::Take()
{
    if (g_Recycled) {
        DynValue* slot = g_Recycled;
        g_Recycled = static_cast<DynValue*>(slot->ptr);
        return slot;
    }
    if (!g_PoolFree)
        AddChunk();
    DynValue* slot = g_PoolFree;
    g_PoolFree = static_cast<DynValue*>(slot->ptr);
    --g_FreeCount;
    ++g_HandedOut;
    return slot;
}

int32_t SlotPool::Release(DynValue* slot)
{
    if (!slot || !InsideSomeChunk(slot))
        return 0;
    slot->ptr = g_PoolFree;
    g_PoolFree = slot;
    --g_HandedOut;
    ++g_FreeCount;
    return 1;
}

void SlotPool::CheckFreeList()
{
    for (DynValue* slot = g_PoolFree; slot; slot = static_cast<DynValue*>(slot->ptr)) {
        if (!InsideSomeChunk(slot)) {
            Error_Fatal("Slot pool corrupt: free slot %p lies outside every chunk", static_cast<void*>(slot));
            return;
        }
    }
}

int32_t SlotPool::HandedOut()
{
    return g_HandedOut;
}

int32_t SlotPool::FreeCount()
{
    return g_FreeCount;
}

// ---- slot layouts

SlotLayout* SlotLayout::Create()
{
    auto* layout = static_cast<SlotLayout*>(MEM_ALLOC(sizeof(SlotLayout)));
    layout->references = 1;
    layout->count = 0;
    layout->capacity = 0;
    layout->indexOf = nullptr;
    layout->retiredCount = 0;
    return layout;
}

void SlotLayout::Release(SlotLayout* layout)
{
    if (!layout || --layout->references > 0)
        return;
    MEM_FREE(layout->indexOf);
    for (int32_t i = 0; i < layout->retiredCount; ++i)
        MEM_FREE(layout->retired[i]);
    MEM_FREE(layout);
}

int32_t SlotLayout::IndexFor(int32_t n)
{
    if (n < 0 || n >= kLimit)
        return -1;
    if (n >= capacity) {
        int32_t grown = capacity ? capacity : 64;
        while (grown <= n)
            grown *= 2;
        auto* table = static_cast<int32_t*>(MEM_ALLOC_UNCLEARED(sizeof(int32_t) * size_t(grown)));
        if (capacity > 0)
            std::memcpy(table, indexOf, sizeof(int32_t) * size_t(capacity));
        for (int32_t i = capacity; i < grown; ++i)
            table[i] = -1;
        // Doubling from 64 up to the limit retires at most ten tables.
        if (indexOf)
            retired[retiredCount++] = indexOf;
        indexOf = table;
        capacity = grown;
    }
    if (indexOf[n] < 0)
        indexOf[n] = count++;
    return indexOf[n];
}

// ---- objects

CScriptObject::CScriptObject(int32_t n, uint32_t kind)
    : slotCount(n), slotCapacity(n), markStamp(GC_CollectionNumber), ageBase(int32_t(GC_CollectionNumber)),
      initialKind(kind)
{
}

CScriptObject::~CScriptObject()
{
    if (slotMap) {
        SlotMap::Entry* entries = slotMap->Entries();
        for (int32_t i = 0; i < slotMap->Capacity(); ++i) {
            if (int32_t(entries[i].hash) > 0)
                ReleaseMapSlot(entries[i].value, nullptr, nullptr);
        }
        DeleteMap(slotMap);
    }
    ReleaseSlotCache();
    if (slots) {
        for (int32_t i = 0; i < slotCapacity; ++i)
            slots[i].Destroy();
        MEM_FREE(slots);
        slots = nullptr;
    }
    prototype = nullptr;
    scope = nullptr;
    slotCount = 0;
    FreeRegex(*this);
}

CScriptObject* CScriptObject::Create(int32_t n, uint32_t kind, bool allocateArray)
{
    if (n < 0)
        n = 0;
    CScriptObject* object = g_FreeList;
    if (object) {
        g_FreeList = object->freeLink;
        object->freeLink = nullptr;
        if (object->slotCapacity < n) {
            // A kept array is grown as well, flag or not: kinds are only ever written into an array
            // that holds all n slots.
            if (allocateArray || object->slots) {
                MEM_GROW(object->slots, sizeof(DynValue) * size_t(n));
            }
            object->slotCapacity = n;
        }
        object->slotCount = n;
        object->objectClass = OBJECT_CLASS_PLAIN;
        object->initialKind = kind;
        // Nothing of the previous life carries over: a locals object or an element store must not
        // answer through an old String or Array hook, be frozen, or skip its "dispose".
        object->className = nullptr;
        object->getHook = nullptr;
        object->deleteHook = nullptr;
        object->defineHook = nullptr;
        object->objectFlags = SCRIPT_OBJECT_EXTENSIBLE;
        if (object->slots && kind != KIND_UNDEFINED)
            WriteKinds(object->slots, n, kind);
    } else {
        object = new CScriptObject(n, kind);
    }
    if (allocateArray && !object->slots && n > 0) {
        object->slots = NewArray(n);
        object->slotCapacity = n;
        if (kind != KIND_UNDEFINED)
            WriteKinds(object->slots, n, kind);
    }
    ObjectTable_Register(object);
    object->generation = 0;
    object->ageBase = int32_t(GC_CollectionNumber);
    if (Code_Variable_ScriptObjectsOn)
        GC_Generations[0].Extend(object->tableIndex);
    return object;
}

void ScriptObject_TakeBackFreed(CScriptObject* head, CScriptObject* tail)
{
    if (!head)
        return;
    tail->freeLink = g_FreeList;
    g_FreeList = head;
}

void CScriptObject::Dispose(CScriptObject* object, bool reuseMap)
{
    if (!object)
        return;
    if (object->objectClass == OBJECT_CLASS_FUNCTION) {
        ObjectTable_Remove(object);
        delete object;
        return;
    }
    if (object->tableIndex >= 0) {
        ObjectTable_Remove(object);
        object->generation = 0;
    }
    if (object->objectClass == OBJECT_CLASS_PLAIN && !object->slots && GC_DisposeSwitch) {
        DynValue method = object->CallDispose();
        if (ScriptObject_IsCallable(method)) {
            DynValue result = DynValue_Undefined();
            JS_CallFunction(object, &result, method.obj, 0, nullptr);
            result.Destroy();
        }
    }
    object->className = nullptr;
    object->prototype = nullptr;
    object->scope = nullptr;
    object->FreeSlots(reuseMap, nullptr, nullptr);
    object->collectorLink = nullptr;
    object->freeLink = g_FreeList;
    g_FreeList = object;
}

DynValue* CScriptObject::AddSlot(int32_t n)
{
    if (!slotMap) {
        slotMap = new SlotMap(kSlotMapStart);
        mapWord = 0;
    }
    DynValue* slot = OwnValueFor(n);
    if (!slot)
        slot = SlotPool::Take();
    slot->i64 = 0;
    slot->flags = 0;
    slot->kind = initialKind;
    slotMap->Insert(n, slot);
    return slot;
}

DynValue* CScriptObject::GetSlotSlow(int32_t n)
{
    if (DynValue* slot = OverflowSlot(n))
        return slot;
    DynValue* slot = slotMap ? slotMap->Find(n) : nullptr;
    if (!slot)
        slot = AddSlot(n);
    CacheSlot(n, slot);
    return slot;
}

DynValue* CScriptObject::FindSlotSlow(int32_t n)
{
    if (DynValue* slot = OverflowSlot(n))
        return slot;
    if (!slotMap) {
        slotMap = new SlotMap(kSlotMapStart);
        mapWord = 0;
        return nullptr;
    }
    DynValue* slot = slotMap->Find(n);
    if (slot)
        CacheSlot(n, slot);
    return slot;
}

DynValue* CScriptObject::OverflowSlot(int32_t n) const
{
    if (uint32_t(n) >= uint32_t(slotIndexCount))
        return nullptr;
    const uint32_t k = uint32_t(slotIndexOf[n]);
    return k < uint32_t(slotCacheCount) ? slotCache[k] : nullptr;
}

bool CScriptObject::TakeLayout()
{
    if (slotLayout)
        return true;
    if (objectClass != OBJECT_CLASS_INSTANCE)
        return false;
    slotLayout = LayoutForSlots();
    if (!slotLayout)
        return false;
    SlotLayout::Retain(slotLayout);
    // Room for every variable the type's instances have used so far and a few more, so that an
    // instance usually holds all of its own; a type's first instances and a type whose instances
    // use very many variables keep the rest in the pool.
    constexpr int32_t kFewest = 16, kMost = 128;
    int32_t n = (slotLayout->count + 8 + 7) & ~7;
    n = n < kFewest ? kFewest : n > kMost ? kMost : n;
    slotValues = static_cast<DynValue*>(MEM_ALLOC_UNCLEARED(sizeof(DynValue) * size_t(n)));
    for (int32_t i = 0; i < n; ++i) {
        slotValues[i].i64 = 0;
        slotValues[i].flags = 0;
        slotValues[i].kind = kNoSlotKind;
    }
    slotValueCount = n;
    return true;
}

DynValue* CScriptObject::OwnValueFor(int32_t n)
{
    if (!TakeLayout())
        return nullptr;
    const int32_t k = slotLayout->IndexFor(n);
    slotIndexOf = slotLayout->indexOf;
    slotIndexCount = slotLayout->capacity;
    return k >= 0 && k < slotValueCount ? &slotValues[k] : nullptr;
}

void CScriptObject::CacheSlot(int32_t n, DynValue* slot)
{
    if (IsOwnValue(slot) || !TakeLayout())
        return;
    const int32_t k = slotLayout->IndexFor(n);
    slotIndexOf = slotLayout->indexOf;
    slotIndexCount = slotLayout->capacity;
    // A pool slot of an index inside the value array (made before the instance had its layout)
    // stays reachable through the map only.
    if (k < slotValueCount)
        return;
    if (k >= slotCacheCount) {
        // Room for every index the layout has given out, so that the instance's next variables of
        // the type usually find their place.
        int32_t grown = slotCacheCount ? slotCacheCount : 8;
        while (grown <= k || grown < slotLayout->count)
            grown *= 2;
        auto* cache = static_cast<DynValue**>(MEM_ALLOC(sizeof(DynValue*) * size_t(grown)));
        if (slotCacheCount > 0)
            std::memcpy(cache, slotCache, sizeof(DynValue*) * size_t(slotCacheCount));
        MEM_FREE(slotCache);
        slotCache = cache;
        slotCacheCount = grown;
    }
    slotCache[k] = slot;
}

void CScriptObject::ReleaseMapSlot(DynValue* slot, DynValue** listHead, DynValue** listTail)
{
    slot->Destroy();
    if (IsOwnValue(slot)) {
        slot->kind = kNoSlotKind;
        return;
    }
    if (listHead) {
        slot->ptr = *listHead;
        slot->flags = 0;
        slot->kind = KIND_UNDEFINED;
        if (!*listHead && listTail)
            *listTail = slot;
        *listHead = slot;
    } else {
        PushRecycled(slot);
    }
}

void CScriptObject::ReleaseSlotCache()
{
    MEM_FREE(slotValues);
    slotValues = nullptr;
    slotValueCount = 0;
    MEM_FREE(slotCache);
    slotCache = nullptr;
    slotCacheCount = 0;
    slotIndexOf = nullptr;
    slotIndexCount = 0;
    SlotLayout::Release(slotLayout);
    slotLayout = nullptr;
}

void CScriptObject::CopySlots(CScriptObject* destination, const CScriptObject* source)
{
    if (!source->slotMap)
        return;
    const SlotMap::Entry* entries = source->slotMap->Entries();
    for (int32_t i = 0; i < source->slotMap->Capacity(); ++i) {
        if (int32_t(entries[i].hash) <= 0)
            continue;
        DynValue* slot = destination->GetSlot(entries[i].key);
        slot->InitCopy(*entries[i].value);
    }
}

void CScriptObject::FreeSlots(bool reuseMap, DynValue** listHead, DynValue** listTail)
{
    if (slots) {
        for (int32_t i = 0; i < slotCapacity; ++i)
            ClearValue(slots[i]);
        MEM_FREE(slots);
        slots = nullptr;
    }
    slotCount = 0;
    slotCapacity = 0;
    if (slotMap) {
        SlotMap::Entry* entries = slotMap->Entries();
        for (int32_t i = 0; i < slotMap->Capacity(); ++i) {
            if (int32_t(entries[i].hash) <= 0)
                continue;
            ReleaseMapSlot(entries[i].value, listHead, listTail);
        }
        // A small map is kept, emptied, for the object's next life.
        if (reuseMap && slotMap->Capacity() == kSlotMapStart)
            slotMap->Clear();
        else
            DeleteMap(slotMap);
    }
    ReleaseSlotCache();
    FreeRegex(*this);
    prototype = nullptr;
    scope = nullptr;
}

DynValue CScriptObject::CallDispose()
{
    DynValue none;
    none.i64 = 0;
    none.flags = 0;
    none.kind = KIND_UNSET;
    if (objectClass != OBJECT_CLASS_PLAIN || slots || (objectFlags & SCRIPT_OBJECT_DISPOSED))
        return none;
    objectFlags |= SCRIPT_OBJECT_DISPOSED;
    // The method may be the object's own or inherited along its prototypes.
    for (CScriptObject* object = this; object; object = object->prototype) {
        int32_t n = Variable_FindForObject(object, "dispose");
        DynValue* slot = (n >= 0 && object->slotMap) ? object->slotMap->Find(n) : nullptr;
        if (!slot || slot->Kind() == KIND_UNSET)
            continue;
        return ScriptObject_IsCallable(*slot) ? *slot : none;
    }
    return none;
}

DynValue* CScriptObject::PropertySlot(int32_t n)
{
    if (slots && n < slotCapacity)
        return &slots[n];
    return GetSlot(n);
}

bool CScriptObject::HasProperty(const char* name)
{
    if (!slotMap)
        return false;
    int32_t n = Variable_FindForObject(this, name);
    if (n < 0)
        return false;
    DynValue* slot = slotMap->Find(n);
    return slot && slot->Kind() != KIND_UNSET;
}

DynValue* CScriptObject::FindProperty(const char* name)
{
    int32_t n = Variable_FindForObject(this, name);
    return n < 0 ? nullptr : PropertySlot(n);
}

DynValue* CScriptObject::GetOrAddProperty(const char* name)
{
    int32_t n = Variable_GetOrAddForObject(this, name);
    return n < 0 ? nullptr : PropertySlot(n);
}

DynValue* CScriptObject::PrepareProperty(const char* name)
{
    if (!IsExtensible())
        return nullptr;
    DynValue* slot = GetOrAddProperty(name);
    if (slot && (slot->Kind() == KIND_STRING || slot->Kind() == KIND_ARRAY)) {
        slot->Free();
        slot->i64 = 0;
    }
    return slot;
}

void CScriptObject::AddPropertyObject(const char* name, CScriptObject* value, uint32_t propertyFlags)
{
    if (DynValue* slot = PrepareProperty(name)) {
        slot->obj = value;
        slot->kind = KIND_OBJECT;
        slot->flags = propertyFlags;
        GC_RecordReference(this, value);
    }
}

void CScriptObject::AddPropertyBool(const char* name, int64_t value, uint32_t propertyFlags)
{
    if (DynValue* slot = PrepareProperty(name)) {
        slot->i64 = value;
        slot->kind = KIND_BOOL;
        slot->flags = propertyFlags;
    }
}

void CScriptObject::AddPropertyInt(const char* name, int32_t value, uint32_t propertyFlags)
{
    AddPropertyReal(name, double(value), propertyFlags);
}

void CScriptObject::AddPropertyReal(const char* name, double value, uint32_t propertyFlags)
{
    if (DynValue* slot = PrepareProperty(name)) {
        slot->real = value;
        slot->kind = KIND_REAL;
        slot->flags = propertyFlags;
    }
}

void CScriptObject::AddPropertyString(const char* name, const char* value, uint32_t propertyFlags)
{
    if (DynValue* slot = PrepareProperty(name)) {
        Value_MakeString(*slot, value);
        slot->flags = propertyFlags;
    }
}

void CScriptObject::AddPropertyPointer(const char* name, void* value, uint32_t propertyFlags)
{
    if (DynValue* slot = PrepareProperty(name)) {
        slot->ptr = value;
        slot->kind = KIND_PTR;
        slot->flags = propertyFlags;
    }
}

void CScriptObject::AddPropertyValue(const char* name, const DynValue& value, uint32_t propertyFlags)
{
    DynValue* slot = PrepareProperty(name);
    if (!slot || slot == &value)
        return;
    // The value's references are recorded on behalf of the object being written.
    GC_PushOwner(this);
    slot->InitCopy(value);
    GC_PopOwner();
    slot->flags = propertyFlags;
}

// ---- function objects

CScriptFunctionObject::CScriptFunctionObject(int32_t n, uint32_t kind) : CScriptObject(n, kind)
{
    objectClass = OBJECT_CLASS_FUNCTION;
    held[0] = DynValue_Undefined();
    held[1] = DynValue_Undefined();
}

CScriptFunctionObject::~CScriptFunctionObject()
{
    held[0].Destroy();
    held[1].Destroy();
}

CScriptFunctionObject* CScriptFunctionObject::Construct(int32_t n, uint32_t kind)
{
    auto* function = new CScriptFunctionObject(n < 0 ? 0 : n, kind);
    ObjectTable_Register(function);
    if (Code_Variable_ScriptObjectsOn)
        GC_Generations[0].Extend(function->tableIndex);
    return function;
}

bool ScriptObject_IsCallable(const DynValue& value)
{
    if (value.Kind() != KIND_OBJECT || !value.obj || value.obj->objectClass != OBJECT_CLASS_FUNCTION)
        return false;
    const auto* function = static_cast<const CScriptFunctionObject*>(value.obj);
    return function->callHook != nullptr || function->script != nullptr;
}

// ---- values of objects

void Value_NewObject(DynValue& value)
{
    value.kind = KIND_OBJECT;
    value.obj = CScriptObject::Create(Code_Variable_InstanceCount(), KIND_UNSET, false);
}

void Value_NewObjectConstructed(DynValue& value)
{
    value.kind = KIND_OBJECT;
    value.obj = CScriptFunctionObject::Construct(Code_Variable_InstanceCount(), KIND_UNSET);
}

// ---- module state

void ScriptObject_Init()
{
    ScriptObject_FreeAll();
    ObjectTable.entries = static_cast<CScriptObject**>(MEM_ALLOC(sizeof(CScriptObject*) * kObjectTableStart));
    ObjectTable.capacity = kObjectTableStart;
    GC_NumberGenerations();
}

void CScriptObject_FreePool()
{
    while (g_FreeList) {
        CScriptObject* next = g_FreeList->freeLink;
        delete g_FreeList;
        g_FreeList = next;
    }
}

void ScriptObject_FreeAll()
{
    CScriptObject_FreePool();
    MEM_FREE(ObjectTable.entries);
    ObjectTable = {nullptr, 0, 0, 0};
    SlotPool::Reset();
    GC_FreeGenerations();
}
