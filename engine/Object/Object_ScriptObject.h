// Script objects: the containers of script variables (every instance, the global object and the
// objects of the script-object runtime), the table of live objects and the pooled variable slots.
#pragma once

#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Value.h"
#include "engine/Support/Support_HashMap.h"

#include <cstdint>

// What kind of object a script object is.
enum ScriptObjectClass : int32_t {
    OBJECT_CLASS_PLAIN = 0,
    OBJECT_CLASS_INSTANCE = 1,
    OBJECT_CLASS_ACCESSOR = 2,
    OBJECT_CLASS_FUNCTION = 3,
};

// Object flag bits.
constexpr uint32_t SCRIPT_OBJECT_EXTENSIBLE = 0x1;   // properties may be added
constexpr uint32_t SCRIPT_OBJECT_DISPOSED = 0x2;     // "dispose" was looked up already

// Slot number -> slot; slots live in the slot pool.
typedef CHashMap<int32_t, DynValue*> SlotMap;

// A dense numbering of the variables the instances of one object type use: slot n -> index k, given
// out in order of first use. An instance keeps the value of each numbered variable at its index in
// its own value array (sized when its first variable is made; indices past it keep their slots in
// the pool and their addresses in the slot cache), so that its own-variable accesses skip the slot
// map's lookup. The map stays the one home of every slot (what enumerates, saves and counts sees):
// its entries point into the value array. Counted references: the type and each instance that uses
// it hold one.
struct SlotLayout {
    // Slots above this are left to the map (a layout's table grows to the highest slot it numbers).
    static constexpr int32_t kLimit = 65536;

    int32_t references;
    int32_t count;          // indices given out
    int32_t capacity;       // entries of indexOf
    int32_t* indexOf;       // -1 for a slot with no index yet
    // Tables outgrown: objects may still read them (an index once given never changes, so an old
    // table is a true part of the new one); freed with the layout.
    int32_t* retired[16];
    int32_t retiredCount;

    static SlotLayout* Create();
    static void Retain(SlotLayout* layout) { ++layout->references; }
    static void Release(SlotLayout* layout);
    // The index of slot n (given out when missing); -1 for a slot at or above the limit.
    int32_t IndexFor(int32_t n);
};

// Property hooks of the script-object runtime; this module only stores them.
typedef void (*ScriptObjectHook)();

class CScriptObject {
public:
    virtual ~CScriptObject();
    CScriptObject(const CScriptObject&) = delete;
    CScriptObject& operator=(const CScriptObject&) = delete;

    // A plain object with n slots of the initial kind, taken from the free list when one waits there.
    // With allocateArray the slots live in a dense array, else in the slot map.
    static CScriptObject* Create(int32_t n, uint32_t initialKind, bool allocateArray);
    // Releases an object: function objects are deleted, the rest go to the free list.
    static void Dispose(CScriptObject* object, bool reuseMap);
    static void CopySlots(CScriptObject* destination, const CScriptObject* source);

    // Slot n of the slot map, created (holding the initial kind) when missing.
    DynValue* GetSlot(int32_t n)
    {
        if (DynValue* slot = CachedSlot(n))
            return slot;
        return GetSlotSlow(n);
    }
    // The same lookup without creating a slot (the map itself is created when missing).
    DynValue* FindSlot(int32_t n)
    {
        if (DynValue* slot = CachedSlot(n))
            return slot;
        return FindSlotSlow(n);
    }
    // The slot of n from the instance's own values; null when it is not there (it may still be in
    // the slot cache or the map).
    DynValue* CachedSlot(int32_t n) const
    {
        if (uint32_t(n) >= uint32_t(slotIndexCount))
            return nullptr;
        const uint32_t k = uint32_t(slotIndexOf[n]);
        if (k >= uint32_t(slotValueCount))
            return nullptr;
        DynValue* slot = &slotValues[k];
        return slot->kind != kNoSlotKind ? slot : nullptr;
    }
    // The kind word of an entry of the value array that holds no slot (no value's kind word).
    static constexpr uint32_t kNoSlotKind = 0xFFFFFFFE;
    // Frees every slot value. Map slots go onto the caller's list (linked through their payloads;
    // tail set to the first pushed) when one is given, else back to the recycled-slot list.
    void FreeSlots(bool reuseMap, DynValue** listHead, DynValue** listTail);
    // The object's "dispose" method when it has a callable one, else an unset value.
    DynValue CallDispose();

    bool IsExtensible() const { return (objectFlags & SCRIPT_OBJECT_EXTENSIBLE) != 0; }
    bool HasProperty(const char* name);
    DynValue* FindProperty(const char* name);
    DynValue* GetOrAddProperty(const char* name);
    void AddPropertyObject(const char* name, CScriptObject* value, uint32_t propertyFlags);
    void AddPropertyBool(const char* name, int64_t value, uint32_t propertyFlags);
    void AddPropertyInt(const char* name, int32_t value, uint32_t propertyFlags);
    void AddPropertyReal(const char* name, double value, uint32_t propertyFlags);
    void AddPropertyString(const char* name, const char* value, uint32_t propertyFlags);
    void AddPropertyPointer(const char* name, void* value, uint32_t propertyFlags);
    void AddPropertyValue(const char* name, const DynValue& value, uint32_t propertyFlags);

    // The collector's recursive mark: sets the object's table-index bit in the bitmap.
    void Mark(uint32_t* bitmap, int32_t bits);
    // The layout whose numbering the slot cache follows: the instance's object type's; none for
    // other objects.
    virtual SlotLayout* LayoutForSlots() { return nullptr; }

    DynValue* slots = nullptr;              // dense slot array, or null when the slot map is used
    CScriptObject* scope = nullptr;         // enclosing scope (a call's locals, the global object); runtime only
    CScriptObject* freeLink = nullptr;      // next disposed object on the free list
    void* collectorLink = nullptr;
    CScriptObject* prototype = nullptr;     // of the script-object runtime; null for instances
    void* regexCode = nullptr;              // C-heap blocks of a regular-expression object
    void* regexExtra = nullptr;
    const char* className = nullptr;
    ScriptObjectHook getHook = nullptr;
    ScriptObjectHook deleteHook = nullptr;
    ScriptObjectHook defineHook = nullptr;
    SlotMap* slotMap = nullptr;             // created empty on first use
    int32_t slotCount = 0;                  // nominal number of slots
    uint32_t objectFlags = SCRIPT_OBJECT_EXTENSIBLE;
    int32_t slotCapacity = 0;               // allocated length of the slot array
    int32_t reserved = 0;
    uint32_t markStamp = 0;
    int32_t generation = 0;
    int32_t ageBase = 0;
    int32_t tableIndex = -1;                // in the ObjectTable, -1 when not registered
    int32_t objectClass = OBJECT_CLASS_PLAIN;
    uint32_t initialKind = KIND_UNSET;      // the kind every new slot holds
    int32_t mapWord = 0;
    SlotLayout* slotLayout = nullptr;       // held while the slot cache is in use
    const int32_t* slotIndexOf = nullptr;   // the layout's table as last seen (maybe an outgrown one)
    int32_t slotIndexCount = 0;             // its entries
    DynValue* slotValues = nullptr;         // index (of the layout) -> the slot itself, or kNoSlotKind
    int32_t slotValueCount = 0;
    DynValue** slotCache = nullptr;         // index past the value array -> the map's slot, or null
    int32_t slotCacheCount = 0;

protected:
    // Capacity and slot count n, no slots yet, stamps from the current collection.
    CScriptObject(int32_t n, uint32_t kind);

private:
    DynValue* AddSlot(int32_t n);
    DynValue* GetSlotSlow(int32_t n);
    DynValue* FindSlotSlow(int32_t n);
    // Takes the layout and makes the value array at the first use (instances only); false without one.
    bool TakeLayout();
    // The entry of the value array that slot n is to live in, or null (then it comes from the pool).
    DynValue* OwnValueFor(int32_t n);
    bool IsOwnValue(const DynValue* slot) const
    {
        return slotValues && slot >= slotValues && slot < slotValues + slotValueCount;
    }
    // The slot of n in the slot cache, or null.
    DynValue* OverflowSlot(int32_t n) const;
    // Enters a slot of the map into the slot cache (instances only).
    void CacheSlot(int32_t n, DynValue* slot);
    // Gives a slot of the map back: its value is released; a pool slot goes onto the caller's list
    // (linked through its payload; tail set to the first pushed) when one is given, else onto the
    // recycled list.
    void ReleaseMapSlot(DynValue* slot, DynValue** listHead, DynValue** listTail);
    // Frees the value array and the slot cache and drops the layout (the map's slots are gone).
    void ReleaseSlotCache();
    DynValue* PropertySlot(int32_t slot);
    // The setters' common part: the slot of the name with its old string or array released, or
    // null when the object is not extensible.
    DynValue* PrepareProperty(const char* name);
};

class CCode;
class CScript;
// instanceof: 0 false, 1 true, 2 the function's prototype property holds no object.
typedef int (*HasInstanceHook)(CScriptObject* function, const DynValue* value);

// A function object of the script-object runtime (and the method values of built-in functions).
class CScriptFunctionObject : public CScriptObject {
public:
    // Registered in the ObjectTable like CScriptObject::Create's objects; never on the free list.
    static CScriptFunctionObject* Construct(int32_t n, uint32_t initialKind);
    ~CScriptFunctionObject() override;

    CScript* script = nullptr;              // the script whose code it runs; null for natives
    BuiltinFunction callHook = nullptr;     // the native function it calls
    DynValue held[2];                       // scope captured by a script function, bound this; marked
    CCode* code = nullptr;                  // the script's code object
    HasInstanceHook hasInstance = nullptr;  // instanceof against the function
    BuiltinFunction constructHook = nullptr;

private:
    CScriptFunctionObject(int32_t n, uint32_t kind);
};

// Frees a regular-expression object's blocks (set by the runtime that compiles them); without
// one they are taken as malloc blocks.
extern void (*ScriptObject_FreeRegexHook)(void* code, void* extra);

// Whether a value is an object value whose object can be called.
bool ScriptObject_IsCallable(const DynValue& value);

// The table of live objects.
struct ObjectTableState {
    CScriptObject** entries;
    int32_t capacity;
    int32_t count;
    int32_t hint;
};
extern ObjectTableState ObjectTable;
void ObjectTable_Register(CScriptObject* object);
void ObjectTable_Remove(CScriptObject* object);

// The pool of 16-byte slots behind every slot map: 1 MB chunks of 65,535 slots.
struct SlotPool {
    static constexpr int32_t kChunkSlots = 65535;
    static constexpr size_t kChunkBytes = 1048608;
    static int32_t ElementSize() { return 16; }
    // Frees every chunk and empties the free and recycled lists (at start-up and shut-down, when no
    // object holds a slot).
    static void Reset();
    // A slot from the recycled list, else the pool's free list, else a new chunk.
    static DynValue* Take();
    // Gives a pooled slot back to the pool's free list; 0 for a pointer outside every chunk.
    static int32_t Release(DynValue* slot);
    // Walks the free list; a slot outside every chunk is corruption: reported, and the program stops.
    static void CheckFreeList();
    static int32_t HandedOut();
    // Puts a chain of freed slots (linked through their payloads) in front of the recycled list.
    static void TakeBackRecycled(DynValue* head, DynValue* tail);
    static int32_t FreeCount();
};

// Start-up of this module's tables: the object table (128 entries) and the generations.
void ScriptObject_Init();
// Puts a chain of freed objects (linked through freeLink) in front of the free list.
void ScriptObject_TakeBackFreed(CScriptObject* head, CScriptObject* tail);
// Deletes every object on the free list.
void CScriptObject_FreePool();
// Shut-down of this module's tables: the free list, the object table and the slot pool. Live
// objects must have been disposed first.
void ScriptObject_FreeAll();
