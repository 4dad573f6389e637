// Calls of function objects. Function objects keep their native body in callHook and a bound
// this in held[1]; an engine variable's getter or setter is the "[[Call_Cpp_Builtin]]" pointer.
#include "engine/Javascript/Javascript_Call.h"

#include "engine/Javascript/Javascript_Convert.h"
#include "engine/Javascript/Javascript_Exception.h"
#include "engine/Javascript/Javascript_Helpers.h"
#include "engine/Javascript/Javascript_Object.h"
#include "engine/Variable/Variable_BuiltIn.h"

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

} // namespace

bool JS_IsFunctionObject(const CScriptObject* object)
{
    return object && object->objectClass == OBJECT_CLASS_FUNCTION;
}

int JS_CallFunction(CScriptObject* self, DynValue* result, CScriptObject* function, int32_t argc, DynValue* args)
{
    CScriptFunctionObject* f = AsFunction(function);
    if (!f)
        return 0;
    if (f->held[1].Kind() == KIND_OBJECT)
        self = f->held[1].obj;
    if (f->callHook)
        f->callHook(result, JS_AsSelf(self), JS_AsSelf(self), argc, args);
    return JS_Exception.propagating ? JS_PROPAGATING : JS_OK;
}

int JS_Call(CScriptObject* self, DynValue* result, const DynValue* callee, int32_t argc, DynValue* args)
{
    if (callee->Kind() != KIND_OBJECT || !JS_IsFunctionObject(callee->obj))
        return 1;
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
    if (getter->callHook)
        getter->callHook(result, JS_AsSelf(self), JS_AsSelf(self), 0, nullptr);
    else if (void* engine = EngineAccessor(getter))
        reinterpret_cast<BuiltinGetter>(engine)(JS_AsSelf(self), 0, result);
}

void JS_CallSetter(CScriptObject* self, const DynValue* accessor, DynValue* value)
{
    CScriptFunctionObject* setter;
    if (AccessorEntry(accessor, 1, &setter) != 2)
        return;
    if (setter->callHook) {
        DynValue scratch = DynValue_Undefined();
        setter->callHook(&scratch, JS_AsSelf(self), JS_AsSelf(self), 1, value);
        scratch.Destroy();
    } else if (void* engine = EngineAccessor(setter)) {
        reinterpret_cast<BuiltinSetter>(engine)(JS_AsSelf(self), 0, value);
    }
}
