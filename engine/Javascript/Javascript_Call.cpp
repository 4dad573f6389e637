// Calls of function objects: native bodies, script bodies run by the interpreter, engine
// variables' getters and setters (the "[[Call_Cpp_Builtin]]" pointer), the arguments object of a
// script call, the function objects of script references and construction with them.
#include "engine/Javascript/Javascript_Call.h"

#include "engine/Code/Code_Arguments.h"
#include "engine/Code/Code_CodeObject.h"
#include "engine/Code/Code_VM.h"
#include "engine/Debug/Debug_Profiler.h"
#include "engine/Javascript/Javascript_Array.h"
#include "engine/Javascript/Javascript_Convert.h"
#include "engine/Javascript/Javascript_Exception.h"
#include "engine/Javascript/Javascript_Helpers.h"
#include "engine/Javascript/Javascript_Object.h"
#include "engine/Javascript/Javascript_Operators.h"
#include "engine/Javascript/Javascript_Runtime.h"
#include "engine/Object/Object_Collector.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Script/Script_Main.h"
#include "engine/Variable/Variable_BuiltIn.h"

#include <algorithm>
#include <cstring>

namespace {

CScriptFunctionObject* AsFunction(CScriptObject* object)
{
    return JS_IsFunctionObject(object) ? static_cast<CScriptFunctionObject*>(object) : nullptr;
}

// The engine accessor behind a function object, when it has one.
void* EngineAccessor(CScriptObject* function)
{
    // Engine accessors carry no property callbacks: the slot is read directly.
    DynValue* held = function->FindProperty("[[Call_Cpp_Builtin]]");
    return held && held->Kind() == KIND_PTR ? held->ptr : nullptr;
}

// Slot n (0 getter, 1 setter) of an accessor pair: 0 none, 1 an entry without a function, 2 a function.
int AccessorEntry(const DynValue* accessor, int32_t n, CScriptFunctionObject** function)
{
    *function = nullptr;
    if (!JS_IsAccessorProperty(*accessor))
        return 0;
    DynValue* slot = accessor->obj->FindSlot(n);
    if (!slot || slot->Kind() != KIND_ACCESSOR)
        return 0;
    *function = AsFunction(slot->obj);
    return *function ? 2 : 1;
}

// What a script body's code says about its locals and arguments object.
constexpr uint32_t kCodeReadsArguments = 1;
constexpr uint32_t kCodeKeepsLocals = 2;

// Runs a script body with this: a fresh locals object (linked to the scope the function captured),
// the arguments object when the code reads it, the interpreter, then the locals object goes unless
// the code keeps it (or, with keepWithArguments, reads its arguments: a closure over them may live).
void RunScriptBody(CScriptObject* self, DynValue* result, CScriptFunctionObject* f, int32_t argc, DynValue* args,
                   bool keepWithArguments)
{
    CCode* code = f->code;
    if (!code)
        return;
    GC_PushOwner(self);
    CScriptObject* locals = VM_NewLocalsObject(VM_LocalsSlotCount());
    if (f->held[0].Kind() == KIND_OBJECT && f->held[0].obj) {
        locals->scope = f->held[0].obj;
        GC_RecordReference(locals, locals->scope);
    }
    DynValue arguments = DynValue_Undefined();
    if (code->codeFlags & kCodeReadsArguments)
        JS_NewArgumentsObject(&arguments, f, argc, args, false);
    {
        ProfileScope profile(PROFILE_CODE, code->codeIndex);
        VM_ExecCode(code, JS_AsSelf(self), JS_AsSelf(self), result, locals, argc, args,
                    arguments.Kind() == KIND_OBJECT ? arguments.obj : nullptr);
    }
    const bool keep = (code->codeFlags & kCodeKeepsLocals) || (keepWithArguments && (code->codeFlags & kCodeReadsArguments));
    if (!keep) {
        GC_ForgetObject(locals);
        CScriptObject::Dispose(locals, true);
    }
    GC_PopOwner();
}

// The arguments of a bound function's call: its bound arguments, then the call's own (bit copies;
// the caller's values keep their references). Null when nothing is bound.
DynValue* WithBoundArguments(CScriptFunctionObject* f, int32_t* argc, DynValue* args)
{
    CScriptObject* store = JS_BoundArguments(f);
    if (!store)
        return nullptr;
    const int32_t n = store->slotCount + *argc;
    auto* joined = static_cast<DynValue*>(MEM_ALLOC(sizeof(DynValue) * size_t(n)));
    for (int32_t i = 0; i < store->slotCount; ++i)
        joined[i].CopyBits(*JS_ElementSlot(store, i));
    for (int32_t i = 0; i < *argc; ++i)
        joined[store->slotCount + i].CopyBits(args[i]);
    *argc = n;
    return joined;
}

} // namespace

int32_t JS_DeclaredLength(CScriptObject* function)
{
    DynValue* length = function->FindProperty("length");
    return length && length->Kind() != KIND_UNSET ? DynValue_ToInt32(*length) : 0;
}

CScriptObject* JS_BoundArguments(CScriptObject* function)
{
    DynValue* bound = function->FindProperty("[[BoundArgs]]");
    CScriptObject* store = bound && bound->Kind() == KIND_OBJECT ? JS_ElementStore(bound->obj) : nullptr;
    return store && store->slotCount > 0 ? store : nullptr;
}

bool JS_IsFunctionObject(const CScriptObject* object)
{
    return object && object->objectClass == OBJECT_CLASS_FUNCTION;
}

int JS_CallFunction(CScriptObject* self, DynValue* result, CScriptObject* function, int32_t argc, DynValue* args)
{
    CScriptFunctionObject* f = AsFunction(function);
    if (!f)
        return JS_OK;
    DynValue* joined = nullptr;
    if (f->held[1].Kind() == KIND_OBJECT && f->held[1].obj) {
        self = f->held[1].obj;
        // The arguments fixed by bind come first, whoever makes the call.
        if ((joined = WithBoundArguments(f, &argc, args)))
            args = joined;
    }
    if (!f->script) {
        if (f->callHook) {
            GC_PushOwner(self);
            f->callHook(result, JS_AsSelf(self), JS_AsSelf(self), argc, args);
            GC_PopOwner();
        }
    } else {
        // Missing parameters are undefined: the body sees at least as many arguments as declared.
        const int32_t n = JS_DeclaredLength(f);
        DynValue* padded = nullptr;
        if (n > argc) {
            padded = static_cast<DynValue*>(MEM_ALLOC(sizeof(DynValue) * size_t(n)));
            for (int32_t i = 0; i < argc; ++i)
                padded[i].CopyBits(args[i]);
            for (int32_t i = argc; i < n; ++i)
                padded[i] = DynValue_Undefined();
            argc = n;
            args = padded;
        }
        RunScriptBody(self, result, f, argc, args, true);
        MEM_FREE(padded);
    }
    MEM_FREE(joined);
    return JS_Exception.propagating ? JS_PROPAGATING : JS_OK;
}

int JS_Call(CScriptObject* self, DynValue* result, const DynValue* callee, int32_t argc, DynValue* args)
{
    if (callee->Kind() != KIND_OBJECT || !JS_IsFunctionObject(callee->obj))
        return JS_FAILED;
    return JS_CallFunction(self, result, callee->obj, argc, args);
}

void JS_CallGetter(CScriptObject* self, DynValue* result, const DynValue* accessor)
{
    if (!JS_IsAccessorProperty(*accessor))
        return;
    DynValue* slot = accessor->obj->FindSlot(0);
    if (!slot || slot->Kind() == KIND_UNSET) {
        result->Destroy();
        *result = DynValue_Undefined();
        return;
    }
    CScriptFunctionObject* getter;
    if (AccessorEntry(accessor, 0, &getter) != 2)
        return;
    if (getter->script) {
        RunScriptBody(self, result, getter, 0, nullptr, false);
        return;
    }
    GC_PushOwner(self);
    if (getter->callHook)
        getter->callHook(result, JS_AsSelf(self), JS_AsSelf(self), 0, nullptr);
    else if (void* engine = EngineAccessor(getter))
        reinterpret_cast<BuiltinGetter>(engine)(JS_AsSelf(self), 0, result);
    GC_PopOwner();
}

void JS_CallSetter(CScriptObject* self, const DynValue* accessor, DynValue* value)
{
    CScriptFunctionObject* setter;
    if (AccessorEntry(accessor, 1, &setter) != 2)
        return;
    DynValue scratch = DynValue_Undefined();
    if (setter->script) {
        RunScriptBody(self, &scratch, setter, 1, value, false);
    } else {
        GC_PushOwner(self);
        if (setter->callHook)
            setter->callHook(&scratch, JS_AsSelf(self), JS_AsSelf(self), 1, value);
        else if (void* engine = EngineAccessor(setter))
            reinterpret_cast<BuiltinSetter>(engine)(JS_AsSelf(self), 0, value);
        GC_PopOwner();
    }
    scratch.Destroy();
}

void JS_NewArgumentsObject(DynValue* out, CScriptObject* function, int32_t argc, const DynValue* args, bool noCallee)
{
    JS_NewPlainObject(out);
    CScriptObject* arguments = out->obj;
    GC_PushOwner(arguments);
    arguments->className = "Arguments";
    arguments->objectFlags |= SCRIPT_OBJECT_EXTENSIBLE;
    JS_SetCallbacks(arguments, JS_ArgumentsGetOwnProperty, JS_ObjectDeleteProperty, JS_ObjectDefineOwnProperty);
    arguments->AddPropertyReal("length", argc, PROP_CONFIGURABLE | PROP_WRITABLE);

    DynValue declared;
    JS_GetProperty(function, &declared, "length");
    const int32_t length = declared.Kind() == KIND_UNSET || declared.Kind() == KIND_UNDEFINED ? 0 : DynValue_ToInt32(declared);
    const int32_t n = std::max(std::max(length, argc), 0);
    CScriptObject* store = CScriptObject::Create(n, KIND_UNDEFINED, n > 0);
    for (int32_t i = 0; i < n; ++i)
        store->slots[i] = DynValue_Undefined();
    *arguments->GetSlot(JS_SLOT_ELEMENTS) = JS_ObjectValue(store);
    GC_RecordReference(arguments, store);
    GC_PushOwner(store);
    for (int32_t i = argc - 1; i >= 0; --i) {
        store->slots[i].InitCopy(args[i]);
        store->slots[i].flags = PROP_ALL;
    }
    GC_PopOwner();
    if (!noCallee) {
        DynValue callee = JS_ObjectValue(function, PROP_CONFIGURABLE | PROP_WRITABLE);
        JS_FindDefineOwn(arguments)(arguments, "callee", &callee, false);
    }
    GC_PopOwner();
}

void JS_NewScriptFunction(DynValue* result, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)
{
    CScript* script = argc > 0 ? Script_GetScript(QVGI32(args, 0) - 100000) : nullptr;
    if (!script)
        return;
    CScriptFunctionObject* f = JS_NewBuiltinFunction(nullptr, 0);
    f->callHook = nullptr;
    GC_PushOwner(f);
    // The running call's locals become the function's scope, and outlive the call.
    if (VM_CurrentFrame && VM_CurrentFrame->locals) {
        f->held[0] = JS_ObjectValue(VM_CurrentFrame->locals);
        GC_RecordReference(f, VM_CurrentFrame->locals);
        VM_KeepLocals(VM_CurrentFrame);
    } else {
        f->held[0] = JS_ObjectValue(nullptr);
    }
    f->code = script->code;
    f->script = script;
    f->AddPropertyReal("length", f->code ? f->code->argumentsCount : 0, 0);
    f->constructHook = JS_ScriptFunctionConstruct;
    CScriptObject* prototype = JS_NewOrdinaryObject("FunctionPrototype", JS_ObjectPrototype);
    prototype->AddPropertyValue("constructor", JS_ObjectValue(f), PROP_CONFIGURABLE | PROP_WRITABLE);
    *f->GetSlot(JS_SLOT_PROTOTYPE) = JS_ObjectValue(prototype, PROP_CONFIGURABLE | PROP_WRITABLE);
    GC_RecordReference(f, prototype);
    GC_PopOwner();
    JS_SetResult(result, JS_ObjectValue(f));
}

void JS_ScriptFunctionConstruct(DynValue* result, CGameInstance* function, CGameInstance*, int32_t argc, DynValue* args)
{
    DynValue made = DynValue_Undefined();
    JS_NewPlainObject(&made);
    JS_SetResult(result, made);
    CScriptFunctionObject* f = AsFunction(JS_AsObject(function));
    if (!f)
        return;
    DynValue* slot = f->FindSlot(JS_SLOT_PROTOTYPE);
    made.obj->prototype = slot && slot->Kind() == KIND_OBJECT ? slot->obj : nullptr;
    if (f->script) {
        DynValue scratch = DynValue_Undefined();
        JS_CallFunction(made.obj, &scratch, f, argc, args);
        scratch.Destroy();
    }
}
