// The collector's collections: one generation per game step, the full collection at the game's end,
// shut-down, and the thread that frees the slots of swept objects.
#include "engine/Object/Object_Collector.h"

#include "engine/Graphics/Graphics_Camera.h"
#include "engine/Javascript/Javascript_Runtime.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Object/Object_ScriptObject.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Platform/Platform_Thread.h"
#include "engine/Platform/Platform_Timing.h"
#include "engine/Room/Room_Class.h"
#include "engine/Room/Room_Layer.h"
#include "engine/Run/Run_Room.h"
#include "engine/Support/Support_Console.h"
#include "engine/Variable/Variable_Access.h"
#include "engine/Variable/Variable_Names.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

void (*GC_WalkDataStructureRoots)(void (*visit)(const DynValue& value, void* context), void* context) = nullptr;

namespace {

bool g_ThreadSwitch = true;
bool g_RequestedThreadSwitch = true;
int32_t g_CurrentGeneration = 0;
int32_t g_StepCounter = 0;

// The mark bitmap, kept between collections.
uint32_t* g_Bitmap = nullptr;
int32_t g_BitmapWords = 0;

// Swept objects waiting for the thread; the main thread touches it only while no batch is open.
GCPointerArray g_PendingFree;

// The batch counters and the chains the thread hands back, under one lock: the thread sleeps on the
// condition until a batch is queued, the main thread until every queued batch is done.
std::mutex g_BatchLock;
std::condition_variable g_BatchChanged;
int32_t g_Queued = 0;
int32_t g_Completed = 0;
bool g_Quit = false;
CScriptObject* g_FreedHead = nullptr;
CScriptObject* g_FreedTail = nullptr;
DynValue* g_SlotsHead = nullptr;
DynValue* g_SlotsTail = nullptr;

CThread* g_Thread = nullptr;
CMutex* g_TermMutex = nullptr;

// The pacing of batches: the share of the time left until the target the thread waits after one.
int64_t g_PreviousStart = -1;
double g_Pause = 0;
bool g_Paced = false;

bool On()
{
    return Code_Variable_ScriptObjectsOn;
}

void FreeBatch()
{
    CScriptObject* head = nullptr;
    CScriptObject* tail = nullptr;
    DynValue* slotsHead = nullptr;
    DynValue* slotsTail = nullptr;
    for (int32_t i = 0; i < g_PendingFree.count; ++i) {
        CScriptObject* object = g_PendingFree.items[i];
        object->FreeSlots(false, &slotsHead, &slotsTail);
        object->collectorLink = nullptr;
        object->freeLink = head;
        if (!head)
            tail = object;
        head = object;
    }
    std::lock_guard<std::mutex> lock(g_BatchLock);
    if (head) {
        tail->freeLink = g_FreedHead;
        if (!g_FreedHead)
            g_FreedTail = tail;
        g_FreedHead = head;
    }
    if (slotsHead) {
        slotsTail->ptr = g_SlotsHead;
        if (!g_SlotsHead)
            g_SlotsTail = slotsTail;
        g_SlotsHead = slotsHead;
    }
    ++g_Completed;
    g_BatchChanged.notify_all();
}

void ThreadMain(CThread* thread)
{
    (void)thread;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(g_BatchLock);
            g_BatchChanged.wait(lock, [] { return g_Quit || g_Completed < g_Queued; });
            if (g_Completed >= g_Queued)
                return;  // asked to quit with nothing left to free
        }
        const int64_t start = Timing_Time();
        int64_t target = -1;
        if (g_PreviousStart >= 0)
            target = start + std::min<int64_t>(start - g_PreviousStart, 40000);
        FreeBatch();
        if (target >= 0) {
            const double left = double(target - Timing_Time());
            if (!g_Paced)
                g_Pause = 0;
            else if (0.9 * left < g_Pause)
                g_Pause = 0.9 * left;
            else
                g_Pause += 0.02 * (left - g_Pause);
            g_Pause = std::max(0.0, g_Pause);
            g_Paced = true;
            // The pause yields the processor; a quit request ends it early.
            std::unique_lock<std::mutex> lock(g_BatchLock);
            g_BatchChanged.wait_for(lock, std::chrono::microseconds(int64_t(g_Pause)), [] { return g_Quit; });
        }
        g_PreviousStart = start;
    }
}

// Waits until every queued batch is freed (by the thread, or here when none runs), then takes the
// freed objects and slots back.
void WaitAndHandBack()
{
    bool open;
    {
        std::lock_guard<std::mutex> lock(g_BatchLock);
        open = g_Completed < g_Queued;
    }
    if (open && !g_Thread)
        FreeBatch();
    CScriptObject* freedHead;
    CScriptObject* freedTail;
    DynValue* slotsHead;
    DynValue* slotsTail;
    {
        std::unique_lock<std::mutex> lock(g_BatchLock);
        g_BatchChanged.wait(lock, [] { return g_Completed >= g_Queued; });
        freedHead = g_FreedHead;
        freedTail = g_FreedTail;
        slotsHead = g_SlotsHead;
        slotsTail = g_SlotsTail;
        g_FreedHead = g_FreedTail = nullptr;
        g_SlotsHead = g_SlotsTail = nullptr;
    }
    ScriptObject_TakeBackFreed(freedHead, freedTail);
    SlotPool::TakeBackRecycled(slotsHead, slotsTail);
    g_PendingFree.count = 0;
}

void EnsureBitmap()
{
    const int32_t words = (ObjectTable.capacity + 31) / 32;
    if (words != g_BitmapWords) {
        MEM_FREE(g_Bitmap);
        g_Bitmap = static_cast<uint32_t*>(MEM_ALLOC(sizeof(uint32_t) * size_t(words > 0 ? words : 1)));
        g_BitmapWords = words;
    }
    std::memset(g_Bitmap, 0, sizeof(uint32_t) * size_t(g_BitmapWords > 0 ? g_BitmapWords : 1));
}

bool Marked(const uint32_t* bitmap, int32_t index)
{
    return (bitmap[index >> 5] >> (index & 31)) & 1u;
}

// The instances of the room and the engine's script instances; objects held by data structures.
template <typename Visit>
void ForEachRoot(Visit visit)
{
    if (!Run_CurrentRoom)
        return;
    for (CGameInstance* i = Run_CurrentRoom->firstActive; i; i = i->next)
        visit(static_cast<CScriptObject*>(i));
    for (CGameInstance* i = Run_CurrentRoom->firstDeactivated; i; i = i->next)
        visit(static_cast<CScriptObject*>(i));
    if (Layer_ScriptInstance)
        visit(static_cast<CScriptObject*>(Layer_ScriptInstance));
    if (CGameInstance* camera = g_CameraTable.ScriptInstance())
        visit(static_cast<CScriptObject*>(camera));
    if (GC_WalkDataStructureRoots) {
        struct Context {
            Visit* visit;
        } context{&visit};
        GC_WalkDataStructureRoots(
            [](const DynValue& value, void* c) {
                if ((value.Kind() == KIND_OBJECT || value.Kind() == KIND_ACCESSOR) && value.obj)
                    (*static_cast<Context*>(c)->visit)(value.obj);
            },
            &context);
    }
}

void ForgetUpTo(CScriptObject* object, int32_t g)
{
    for (int32_t n = 0; n <= g; ++n)
        GC_Generations[n].remembered.Find(object);
}

// Instances belong to their room, which frees them; the collector only follows them.
bool Sweepable(const CScriptObject* object)
{
    return object->objectClass != OBJECT_CLASS_INSTANCE;
}

} // namespace

int32_t GC_CurrentGeneration()
{
    return g_CurrentGeneration;
}

int32_t GC_StepCount()
{
    return g_StepCounter;
}

void GC_SetThreadRequested(bool enabled)
{
    g_RequestedThreadSwitch = enabled;
}

bool GC_ThreadRunning()
{
    return g_Thread != nullptr;
}

void GC_Collect(int32_t g, int32_t s)
{
    if (!On() || g < 0 || g >= GC_GENERATION_COUNT)
        return;
    ++GC_CollectionNumber;
    if (g_ThreadSwitch)
        WaitAndHandBack();
    g_ThreadSwitch = g_RequestedThreadSwitch;
    const int64_t start = Timing_Time();
    EnsureBitmap();
    GCGeneration& generation = GC_Generations[g];
    generation.ClearMarks();
    ForEachRoot([&](CScriptObject* object) { generation.PushMark(object, true); });
    GC_MarkedCount = 0;
    GC_MarkGeneration = g;
    const int32_t bits = g_BitmapWords * 32;
    int32_t lastAge = 0;
    generation.remembered.ForEach([&](CScriptObject* object) {
        GC_MarkForce = true;
        if (object->generation == g)
            lastAge = std::max(lastAge, int32_t(GC_CollectionNumber - uint32_t(object->ageBase)));
        object->Mark(g_Bitmap, bits);
    });
    for (int32_t i = 0; i < generation.markLength; ++i) {
        GC_MarkForce = true;
        generation.markStack[i]->Mark(g_Bitmap, bits);
    }
    GC_MarkForce = false;
    GC_MarkGeneration = GC_GENERATION_COUNT;

    // Sweep the index range of generations 0 to g.
    int32_t lowest = 0x7FFFFFFF, highest = -1;
    for (int32_t n = 0; n <= g; ++n) {
        lowest = std::min(lowest, GC_Generations[n].lowestIndex);
        highest = std::max(highest, GC_Generations[n].highestIndex);
    }
    highest = std::min(highest, ObjectTable.capacity - 1);
    generation.lastFreed = 0;
    for (int32_t i = std::max(lowest, 0); i <= highest; ++i) {
        if ((i & 31) == 0 && i + 31 <= highest && g_Bitmap[i >> 5] == 0xFFFFFFFFu) {
            i += 31;
            continue;
        }
        CScriptObject* object = ObjectTable.entries[i];
        if (!object || Marked(g_Bitmap, i) || object->generation > g || !Sweepable(object))
            continue;
        if (object->tableIndex != i)
            DebugOutput("Entry in wrong slot - entry = %d, actual = %d\n", i, object->tableIndex);
        ForgetUpTo(object, g);
        if (object->objectClass != OBJECT_CLASS_FUNCTION && g_ThreadSwitch) {
            const bool alreadyCalled = (object->objectFlags & SCRIPT_OBJECT_DISPOSED) != 0;
            DynValue method = alreadyCalled ? DynValue_Undefined() : object->CallDispose();
            if (alreadyCalled || !ScriptObject_IsCallable(method)) {
                ObjectTable_Remove(object);
                g_PendingFree.Push(object);
            } else {
                // The object lives until a later collection finds it unreachable again.
                auto* function = static_cast<CScriptFunctionObject*>(method.obj);
                DynValue result = DynValue_Undefined();
                function->callHook(&result, reinterpret_cast<CGameInstance*>(object),
                                   reinterpret_cast<CGameInstance*>(object), 0, nullptr);
                result.Destroy();
                object->objectFlags |= SCRIPT_OBJECT_DISPOSED;
            }
        } else {
            CScriptObject::Dispose(object, true);
        }
        ++generation.lastFreed;
    }
    if (g_ThreadSwitch && g_PendingFree.count > 0) {
        std::lock_guard<std::mutex> lock(g_BatchLock);
        ++g_Queued;
        g_BatchChanged.notify_all();
    }

    for (int32_t n = g - 2; n >= 0; --n) {
        GC_Generations[n].remembered.ForEach([&](CScriptObject* object) { GC_Generations[n + 1].remembered.Add(object); });
        GC_Generations[n].remembered.Clear();
    }

    if (g >= 2) {
        // Survivors move up and the table closes its gaps, keeping the objects' order.
        for (GCGeneration& each : GC_Generations) {
            each.lowestIndex = 0x7FFFFFFF;
            each.highestIndex = -1;
        }
        int32_t free = 0;
        for (int32_t i = 0; i < ObjectTable.capacity; ++i) {
            CScriptObject* object = ObjectTable.entries[i];
            if (!object)
                continue;
            if (object->generation < g - 1)
                ++object->generation;
            ObjectTable.entries[i] = nullptr;
            ObjectTable.entries[free] = object;
            object->tableIndex = free;
            if (object->generation >= 0 && object->generation < GC_GENERATION_COUNT)
                GC_Generations[object->generation].Extend(free);
            ++free;
        }
        ObjectTable.hint = free;
    }

    const int32_t marked = GC_MarkedCount;
    if (generation.lastStep == -1) {
        generation.baselineMarked = marked;
        generation.escalationTarget = g;
    } else if (generation.lastStep + 1 < s) {
        generation.escalationTarget = g;
        for (int32_t i = g + 1; i < GC_GENERATION_COUNT; ++i) {
            if (GC_Generations[i].lastStep > generation.lastStep) {
                generation.baselineMarked = marked;
                generation.freeRatio = marked == 0 ? 4096.0f : float(generation.lastFreed) / float(marked);
                generation.baselineAge = generation.lastAge;
                generation.escalationTarget = i;
            }
        }
    }
    generation.lastAge = lastAge;
    generation.lastStep = s;
    generation.lastMarked = marked;
    generation.lastDuration = Timing_Time() - start;
}

void GC_Step()
{
    if (!On())
        return;
    const int32_t g = g_CurrentGeneration;
    GC_Collect(g, g_StepCounter);
    GCGeneration& r = GC_Generations[g];
    int32_t next = 0;
    bool advance = false;
    int32_t by = 1;
    if (r.baselineMarked != 0 && r.lastMarked > 200) {
        bool escalate = float(r.lastMarked) / float(r.baselineMarked) > 2.0f;
        if (!escalate && r.lastMarked >= 1 && r.freeRatio > 0) {
            const float q = float(r.lastFreed) / float(r.lastMarked);
            const float before = r.freeRatio;
            r.freeRatio *= 1.1f;
            escalate = q < 4.0f && q / before < 0.5f;
        }
        if (!escalate && g == 1 && GC_Generations[0].lastDuration >= 1)
            escalate = double(GC_Generations[1].lastDuration) / double(GC_Generations[0].lastDuration) > 2.0;
        if ((g == 0 || g == 1) && r.lastAge > 30) {
            advance = true;
            by = (r.escalationTarget <= g || r.lastAge < r.baselineAge) ? 1 : 2;
        } else if (escalate) {
            advance = true;
        }
    }
    if (advance) {
        next = g + by;
        if (next >= GC_GENERATION_COUNT) {
            next = 0;
            GC_Generations[3].baselineMarked = GC_Generations[3].lastMarked;
        }
    }
    g_CurrentGeneration = next;
    ++g_StepCounter;
}

bool GC_CollectAll(CScriptObject* object)
{
    if (!On())
        return false;
    ++GC_CollectionNumber;
    const int32_t words = (ObjectTable.capacity + 31) / 32;
    auto* bitmap = static_cast<uint32_t*>(MEM_ALLOC(sizeof(uint32_t) * size_t(words > 0 ? words : 1)));
    const int32_t bits = words * 32;
    GC_MarkGeneration = GC_GENERATION_COUNT;
    auto mark = [&](CScriptObject* root) {
        GC_MarkForce = true;
        root->Mark(bitmap, bits);
    };
    if (Variable_GlobalObject)
        mark(Variable_GlobalObject);
    ForEachRoot(mark);
    GC_MarkForce = false;
    bool unreachable = false;
    if (object) {
        unreachable = object->tableIndex < 0 || object->tableIndex >= bits || !Marked(bitmap, object->tableIndex);
    } else {
        for (int32_t i = 0; i < ObjectTable.capacity && i < bits; ++i) {
            CScriptObject* o = ObjectTable.entries[i];
            if (o && !Marked(bitmap, i) && Sweepable(o))
                CScriptObject::Dispose(o, true);
        }
    }
    MEM_FREE(bitmap);
    return unreachable;
}

void GC_StartThread()
{
    if (!On() || g_Thread)
        return;
    {
        std::lock_guard<std::mutex> lock(g_BatchLock);
        g_Quit = false;
    }
    g_PreviousStart = -1;
    g_Paced = false;
    g_Pause = 0;
    g_TermMutex = new CMutex("TermMutex");
    g_Thread = new CThread();
    g_Thread->mutex = g_TermMutex;
    if (!g_Thread->Start(ThreadMain, nullptr, "GC Thread", 1)) {
        delete g_Thread;
        g_Thread = nullptr;
        delete g_TermMutex;
        g_TermMutex = nullptr;
    }
}

void GC_FlushDisposals()
{
    if (!On())
        return;
    if (g_ThreadSwitch)
        WaitAndHandBack();
    g_PendingFree.count = 0;
    g_CurrentGeneration = 0;
    g_StepCounter = 0;
    for (GCGeneration& each : GC_Generations)
        each.remembered.Clear();
    // Shut-down: the thread ends once every batch is freed.
    if (g_Thread) {
        {
            std::lock_guard<std::mutex> lock(g_BatchLock);
            g_Quit = true;
            g_BatchChanged.notify_all();
        }
        g_Thread->Join();
        delete g_Thread;
        g_Thread = nullptr;
        delete g_TermMutex;
        g_TermMutex = nullptr;
    }
    g_PendingFree.Free();
    MEM_FREE(g_Bitmap);
    g_Bitmap = nullptr;
    g_BitmapWords = 0;
}

void GC_DisposeAll()
{
    if (!On())
        return;
    if (g_ThreadSwitch)
        WaitAndHandBack();
    GC_DisposeSwitch = false;
    for (int32_t i = 0; i < ObjectTable.capacity; ++i) {
        CScriptObject* object = ObjectTable.entries[i];
        if (object && Sweepable(object))
            CScriptObject::Dispose(object, false);
    }
    Variable_GlobalObject = nullptr;
    Variable_ScopeChain = nullptr;
    JS_ForgetRuntime();
    GC_DisposeSwitch = true;
}

void GC_Init()
{
    g_ThreadSwitch = true;
    g_RequestedThreadSwitch = true;
    g_CurrentGeneration = 0;
    g_StepCounter = 0;
    for (GCGeneration& each : GC_Generations)
        each.ResetStatistics();
}
