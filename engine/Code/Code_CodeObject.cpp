// Code objects, the code list and the code table.
#include "engine/Code/Code_CodeObject.h"

#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Link.h"
#include "engine/Code/Code_VM.h"
#include "engine/Platform/Platform_MemoryManager.h"

namespace {

CCode* g_ListHead = nullptr;
int32_t g_ListCount = 0;

CCode** g_Table = nullptr;
int32_t g_TableCount = 0;
int32_t g_TableCapacity = 0;

bool GrowTable()
{
    // The first growth makes room for every compiled function at once.
    int64_t capacity = g_TableCapacity == 0 ? Code_Link_Count() : (int64_t(g_TableCapacity) * 3 + 1) / 2;
    // Without compiled code, or from a capacity of 1, the rule above would not grow at all.
    if (capacity <= g_TableCount)
        capacity = int64_t(g_TableCount) + 1;
    if (capacity > INT32_MAX / int64_t(sizeof(CCode*)))
        return false;
    MEM_GROW(g_Table, sizeof(CCode*) * size_t(capacity));
    if (!g_Table)
        return false;
    g_TableCapacity = int32_t(capacity);
    return true;
}

} // namespace

CCode::~CCode()
{
    // Both links make leaving the list constant time: a game's thousands of code objects are
    // deleted oldest first, which a search from the newest would make quadratic.
    if (!unlinked) {
        if (previous)
            previous->next = next;
        else
            g_ListHead = next;
        if (next)
            next->previous = previous;
        next = previous = nullptr;
        --g_ListCount;
        unlinked = 1;
    }
    constant.Destroy();
    delete bytecode;
    delete debugInfo;
}

void CCode::Init(int32_t index, bool secondKind)
{
    kind = secondKind ? CODE_KIND_SECOND : CODE_KIND_NORMAL;
    lineWord = 1;
    constant.Destroy();
    constant = DynValue_Undefined();
    codeIndex = index;
    if (index >= 0) {
        // Without compiled code the object would hold bytecode, which this runner does not run.
        if (Code_CompiledMode) {
            Code_Link_CheckIndex(index, "a code object");
            compiledEntry = Code_Link_Entry(index);
            name = compiledEntry ? compiledEntry->name : nullptr;
        }
        if (unlinked) {
            previous = nullptr;
            next = g_ListHead;
            if (g_ListHead)
                g_ListHead->previous = this;
            g_ListHead = this;
            unlinked = 0;
            ++g_ListCount;
        }
    }
}

int32_t Code_AddCode(int32_t codeIndex, bool secondKind)
{
    if (g_TableCount == g_TableCapacity && !GrowTable())
        return 0;
    CCode* code = nullptr;
    if (codeIndex != -1 && Code_CompiledMode) {
        Code_Link_CheckIndex(codeIndex, "a code object");
        code = new CCode;
        code->Init(codeIndex, secondKind);
    }
    g_Table[g_TableCount] = code;
    return g_TableCount++;
}

CCode* Code_GetCode(int32_t position)
{
    if (position < 0 || position >= g_TableCount)
        return nullptr;
    return g_Table[position];
}

int32_t Code_TableCount()
{
    return g_TableCount;
}

CCode* Code_ListHead()
{
    return g_ListHead;
}

int32_t Code_ListCount()
{
    return g_ListCount;
}

bool Code_ExecuteEvent(CGameInstance* self, CGameInstance* other, CCode* code, DynValue* result,
                       CScriptObject* slotZero)
{
    return Code_Execute(self, other, code, result, slotZero);
}

void Code_Main_Free()
{
}

void Code_ClearTable()
{
    for (int32_t i = 0; i < g_TableCount; ++i)
        delete g_Table[i];
    if (g_Table)
        MEM_FREE(g_Table);
    g_Table = nullptr;
    g_TableCount = 0;
    g_TableCapacity = 0;
}
