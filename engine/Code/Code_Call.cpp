// Calls from compiled code by number.
#include "engine/Code/Code_Call.h"

#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Link.h"
#include "engine/Code/Code_Value.h"
#include "engine/Debug/Debug_Profiler.h"
#include "engine/Extension/Extension_Main.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Script/Script_Main.h"

namespace {

// Calls rarely pass more: those arguments live on the machine stack, more go to the heap.
constexpr int32_t kStackArguments = 16;

struct ArgumentArray {
    DynValue local[kStackArguments];
    DynValue* values;

    explicit ArgumentArray(int32_t count)
        : values(count <= kStackArguments ? local
                                          : static_cast<DynValue*>(MEM_ALLOC(sizeof(DynValue) * size_t(count))))
    {
    }
    ~ArgumentArray()
    {
        if (values != local)
            MEM_FREE(values);
    }
    ArgumentArray(const ArgumentArray&) = delete;
    ArgumentArray& operator=(const ArgumentArray&) = delete;
};

// Restores the running built-in's entry, also when the built-in raises an error that unwinds.
struct BuiltinScope {
    const BuiltinEntry* saved;
    ~BuiltinScope() { Code_CurrentBuiltinName = saved; }
};

// Frees an answer that never reached the result (an error unwound past it).
struct AnswerScope {
    DynValue& answer;
    ~AnswerScope() { answer.Destroy(); }
};

} // namespace

DynValue* VM_CallBuiltin(CGameInstance* self, CGameInstance* other, DynValue* result, int32_t argc, int32_t index,
                         DynValue** args)
{
    if (argc < 0)
        argc = 0;
    ArgumentArray array(argc);
    // Borrowed bit copies: no reference counts change, and a copy can never become an array's owner.
    // Through a local pointer: the compiler cannot keep the member in a register across the stores.
    DynValue* const values = array.values;
    for (int32_t i = 0; i < argc; ++i)
        values[i].Borrow(*args[i]);

    const BuiltinEntry* entry = Code_Function_Entry(index);
    ProfileScope profile(PROFILE_BUILTIN, index);
    BuiltinScope scope{Code_CurrentBuiltinName};
    Code_CurrentBuiltinName = entry;
    const BuiltinFunction function = entry ? entry->function : nullptr;
    if (!result->IsReferenceKind()) {
        // Nothing of the old result to free, and the arguments are copies already: the built-in
        // answers in place. An error that unwinds through it leaves the caller's value as it was.
        DynValue saved;
        saved.CopyBits(*result);
        *result = DynValue_Undefined();
        try {
            if (function)
                function(result, self, other, argc, values);
        } catch (...) {
            result->Destroy();
            result->CopyBits(saved);
            throw;
        }
        return result;
    }
    // The old result may be one of the arguments: it is freed only once the built-in has answered.
    DynValue answer = DynValue_Undefined();
    AnswerScope answerScope{answer};
    if (function)
        function(&answer, self, other, argc, values);
    result->Destroy();
    result->MoveFrom(answer);
    return result;
}

DynValue* VM_CallScript(CGameInstance* self, CGameInstance* other, DynValue* result, int32_t argc,
                        int32_t scriptIndex, DynValue** args)
{
    result->i64 = 0;
    result->kind = KIND_REAL;
    CScript* script = Script_GetScript(scriptIndex);
    if (script && script->codeIndex >= 0) {
        ProfileScope profile(PROFILE_CODE, script->codeIndex);
        Code_Link_Call(script->compiledEntry, self, other, result, argc, args);
    }
    return result;
}

DynValue* VM_CallExtension(CGameInstance* self, CGameInstance* other, DynValue* result, int32_t argc, int32_t id,
                           DynValue** args)
{
    (void)self;
    (void)other;
    if (argc < 0)
        argc = 0;
    // Real copies: the call crosses into platform code, which must hold references of its own.
    ArgumentArray array(argc);
    for (int32_t i = 0; i < argc; ++i) {
        array.values[i].i64 = 0;
        array.values[i].InitCopy(*args[i]);
    }
    struct Release {
        DynValue* values;
        int32_t count;
        ~Release()
        {
            for (int32_t i = 0; i < count; ++i) {
                values[i].Destroy();
                values[i] = DynValue_Undefined();
            }
        }
    } release{array.values, argc};

    Extension_CallByIndex(id - CODE_EXTENSION_BASE, argc, array.values, result);
    return result;
}
