// The generational collector's per-object machinery: generations, remembered sets, the owner
// stack and the write barrier. None of it acts unless the data file switches script objects on.
#pragma once

#include "engine/Support/Support_HashMap.h"
#include "engine/Variable/Variable_Names.h"

#include <cstdint>

class CScriptObject;
struct DynValue;

template <>
struct HashMapKeyTraits<CScriptObject*> {
    static uint32_t Hash(CScriptObject* key) { return uint32_t(reinterpret_cast<uintptr_t>(key) >> 8) + 1u; }
    static bool FindEqual(CScriptObject* a, CScriptObject* b) { return a == b; }
    static bool InsertSame(CScriptObject* a, CScriptObject* b) { return a == b; }
};

// Objects of one generation referenced from older ones (or, for the generations in between, the
// older holders). Key and value are both the object.
class GCRememberedSet {
public:
    GCRememberedSet() = default;
    // Freed by GC_FreeGenerations, not at process exit, when the memory manager may be gone.
    ~GCRememberedSet() = default;
    GCRememberedSet(const GCRememberedSet&) = delete;
    GCRememberedSet& operator=(const GCRememberedSet&) = delete;

    void Add(CScriptObject* object) { Map().Insert(object, object); }
    // Finds and removes; answers whether the object was there.
    bool Find(CScriptObject* object)
    {
        if (!m_map || !m_map->FindEntry(object))
            return false;
        m_map->Delete(object);
        return true;
    }
    bool Contains(CScriptObject* object) const { return m_map && m_map->FindEntry(object); }
    // Calls visit(object) for every object in the set.
    template <typename Visit>
    void ForEach(Visit visit) const
    {
        if (!m_map)
            return;
        const auto* entries = m_map->Entries();
        for (int32_t i = 0; i < m_map->Capacity(); ++i) {
            if (int32_t(entries[i].hash) > 0)
                visit(entries[i].value);
        }
    }
    void Grow() { Map().Grow(); }
    // Empties the set, keeping its capacity.
    void Clear()
    {
        if (m_map)
            m_map->Clear();
    }
    void Free()
    {
        delete m_map;
        m_map = nullptr;
    }
    int32_t Count() const { return m_map ? m_map->Count() : 0; }
    int32_t Capacity() const { return m_map ? m_map->Capacity() : kInitialCapacity; }

    static constexpr int32_t kInitialCapacity = 16;

private:
    // Made on first use: the generations are static records that exist before the memory manager.
    CHashMap<CScriptObject*, CScriptObject*>& Map()
    {
        if (!m_map)
            m_map = new CHashMap<CScriptObject*, CScriptObject*>(kInitialCapacity);
        return *m_map;
    }
    CHashMap<CScriptObject*, CScriptObject*>* m_map = nullptr;
};

struct GCGeneration {
    GCRememberedSet remembered;
    CScriptObject** markStack = nullptr;
    int32_t markLength = 0;
    int32_t markCapacity = 0;
    int32_t number = 0;
    int32_t lowestIndex = 0x7FFFFFFF;
    int32_t highestIndex = -1;
    // Measurements of the last collections, from which each step picks the generation to collect.
    int32_t lastStep = -1;          // step counter at the last collection
    int32_t baselineMarked = 0;
    int32_t lastMarked = 0;
    int32_t lastFreed = 0;
    float freeRatio = 4096.0f;      // freed / marked when the baseline was set
    int32_t baselineAge = 0;
    int32_t lastAge = 0;            // greatest age (in collections) among the remembered objects
    int32_t escalationTarget = 0;
    int64_t lastDuration = 0;       // microseconds

    void ResetStatistics()
    {
        lastStep = -1;
        baselineMarked = lastMarked = lastFreed = 0;
        freeRatio = 4096.0f;
        baselineAge = lastAge = escalationTarget = 0;
        lastDuration = 0;
    }

    // Empties the remembered set (keeping its capacity), the range and the marks.
    void Reset();
    void Extend(int32_t tableIndex);
    // Pushes an object of this generation (any object when forced).
    void PushMark(CScriptObject* object, bool force);
    void ClearMarks() { markLength = 0; }
};

constexpr int32_t GC_GENERATION_COUNT = 4;
extern GCGeneration GC_Generations[GC_GENERATION_COUNT];
// The number of the current (or last) collection; new objects take it as their stamps.
extern uint32_t GC_CollectionNumber;
// Marking state: the generation being collected, the one-shot force flag and the marked count.
extern int32_t GC_MarkGeneration;
extern bool GC_MarkForce;
extern int32_t GC_MarkedCount;
// While set, disposing a plain object runs its "dispose" method.
extern bool GC_DisposeSwitch;

// Numbers the generations 0 to 3 (the loader does this before the chunks are read).
void GC_NumberGenerations();
// Frees the four remembered sets and mark stacks (shut-down).
void GC_FreeGenerations();

// The write barrier: with script objects on, records that an older holder now references a younger
// object. Off (this game), it returns at once.
void GC_RecordReferenceSlow(CScriptObject* holder, CScriptObject* referenced);
inline void GC_RecordReference(CScriptObject* holder, CScriptObject* referenced)
{
    if (Code_Variable_ScriptObjectsOn)
        GC_RecordReferenceSlow(holder, referenced);
}

// The object on whose behalf references are being written (null when none).
void GC_PushOwner(CScriptObject* owner);
void GC_PopOwner();
CScriptObject* GC_CurrentOwner();
// Removes an object from the remembered sets of generations 0 up to its own (a dropped locals object).
void GC_ForgetObject(CScriptObject* object);

// The barrier of a value copy: the current owner is the holder.
inline void GC_RecordOwnedReference(CScriptObject* referenced)
{
    if (Code_Variable_ScriptObjectsOn)
        GC_RecordReferenceSlow(GC_CurrentOwner(), referenced);
}

// Growable array of object pointers for the collector's pushes (capacity doubles from 1).
struct GCPointerArray {
    CScriptObject** items = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
    void Push(CScriptObject* object);
    void Free();
};

// ---- collections (only while the data file switches script objects on; otherwise each returns at once)

// Start-up state: the thread switches on, generation 0, step 0, fresh statistics.
void GC_Init();
// One collection per game step, of the generation the measurements choose.
void GC_Step();
// One collection of generation g at step s.
void GC_Collect(int32_t g, int32_t s);
// With an object: whether no root reaches it (nothing is freed). With null: disposes everything
// unreachable (the game's end). Instances are never disposed here: their room frees them.
bool GC_CollectAll(CScriptObject* object);
// Starts the thread that frees swept objects (once).
void GC_StartThread();
// Shut-down: waits for the thread, takes its freed objects back, ends the thread and resets.
void GC_FlushDisposals();
// Shut-down: disposes every object but the instances.
void GC_DisposeAll();
// Whether swept objects go to the thread (from the next collection on); on at start.
void GC_SetThreadRequested(bool enabled);
bool GC_ThreadRunning();
int32_t GC_CurrentGeneration();
int32_t GC_StepCount();
// The objects held by data structures, for the roots: calls visit for every value they hold.
extern void (*GC_WalkDataStructureRoots)(void (*visit)(const DynValue& value, void* context), void* context);
