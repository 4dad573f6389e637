// The object operators of compiled script-object code.
#include "engine/Javascript/Javascript_Operators.h"

#include "engine/Code/Code_Error.h"
#include "engine/Javascript/Javascript_Array.h"
#include "engine/Javascript/Javascript_Convert.h"
#include "engine/Javascript/Javascript_Exception.h"
#include "engine/Javascript/Javascript_Helpers.h"
#include "engine/Javascript/Javascript_Object.h"
#include "engine/Object/Object_Collector.h"
#include "engine/Variable/Variable_Names.h"

#include <string>

namespace {

CScriptFunctionObject* AsFunction(CScriptObject* object)
{
    return object && object->objectClass == OBJECT_CLASS_FUNCTION ? static_cast<CScriptFunctionObject*>(object)
                                                                   : nullptr;
}

const char kInbalance[] = "For-in loop stack inbalance - expecting the iterator to be on top of the stack at this point";

} // namespace

void JS_SetHasInstance(CScriptFunctionObject* function, JSHasInstance callback)
{
    function->hasInstance = callback;
}

int JS_FunctionHasInstance(CScriptObject* function, const DynValue* value)
{
    if (value->Kind() != KIND_OBJECT || !value->obj)
        return 0;
    DynValue* slot = function->slotMap ? function->slotMap->Find(JS_SLOT_PROTOTYPE) : nullptr;
    if (!slot || slot->Kind() != KIND_OBJECT || !slot->obj)
        return 2;
    for (CScriptObject* o = value->obj->prototype; o; o = o->prototype)
        if (o == slot->obj)
            return 1;
    return 0;
}

void JS_OperatorNew(DynValue* result, CGameInstance*, CGameInstance* other, int32_t argc, DynValue* args)
{
    if (argc > 0 && args[0].Kind() == KIND_OBJECT) {
        CScriptFunctionObject* f = AsFunction(args[0].obj);
        if (!f) {
            JS_ThrowTypeError("Trying to construct something that isn't a function");
            return;
        }
        if (!f->constructHook) {
            JS_ThrowTypeError("Trying to construct something that does not have a constructor");
            return;
        }
        GC_PushOwner(f);
        f->constructHook(result, reinterpret_cast<CGameInstance*>(f), other, argc - 1, args + 1);
        GC_PopOwner();
        return;
    }
    if (argc > 0 && args[0].Kind() != KIND_UNSET)
        JS_ThrowTypeError("Trying to construct something which isn't an object");
    else
        JS_ThrowReferenceError("Trying to find a constructor which does not exist");
}

void JS_OperatorInstanceOf(DynValue* result, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)
{
    const DynValue f = argc > 0 ? args[0] : DynValue_Undefined();
    DynValue v = argc > 1 ? args[1] : DynValue_Undefined();
    if (argc < 2)
        v.kind = KIND_UNSET;
    if (v.Kind() == KIND_UNSET) {
        JS_ThrowReferenceError("lhs of instanceof does not exist");
        return;
    }
    if (argc < 1 || f.Kind() == KIND_UNSET) {
        JS_ThrowReferenceError("rhs of instanceof does not exist");
        return;
    }
    result->Destroy();
    *result = DynValue_Bool(false);
    if (f.Kind() != KIND_OBJECT) {
        JS_ThrowTypeError("Trying to look for instances of something which isn't an object");
        return;
    }
    if (!f.obj)
        return;
    CScriptFunctionObject* function = AsFunction(f.obj);
    if (!function) {
        JS_ThrowTypeError("Trying to find instances of something which isn't a function (2)");
        return;
    }
    JSHasInstance hasInstance = function->hasInstance;
    if (!hasInstance) {
        JS_ThrowTypeError("Trying to find instances of something which isn't a function (1)");
        return;
    }
    const int r = hasInstance(function, &v);
    if (r == 2) {
        JS_ThrowTypeError("Left-hand side of instanceof is not an object");
        return;
    }
    *result = DynValue_Bool(r == 1);
}

void JS_NewObjectLiteral(DynValue* result, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)
{
    result->Destroy();
    JS_NewPlainObject(result);
    CScriptObject* object = result->obj;
    GC_PushOwner(object);
    for (int32_t i = 0; i + 1 < argc; i += 2) {
        const char* name = args[i].Kind() == KIND_STRING && args[i].str && args[i].str->text ? args[i].str->text : "";
        const int32_t id = Variable_GetOrAddForObject(object, name);
        if (id < 0)
            continue;
        DynValue* slot = object->GetSlot(id);
        slot->Destroy();
        slot->InitCopy(args[i + 1]);
        if (args[i + 1].Kind() == KIND_OBJECT && args[i + 1].obj)
            GC_RecordReference(object, args[i + 1].obj);
        slot->flags = PROP_ALL;
    }
    GC_PopOwner();
}

void JS_NewPropertyLiteral(DynValue* result, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)
{
    CScriptObject* pair = JS_NewAccessorPair();
    // Slot 0 the getter (args[1]), slot 1 the setter (args[0]).
    for (int32_t n = 0; n < 2; ++n) {
        const int32_t from = n == 0 ? 1 : 0;
        DynValue* slot = pair->GetSlot(n);
        slot->i64 = from < argc ? args[from].i64 : 0;
        slot->flags = 0;
        slot->kind = KIND_ACCESSOR;
        if (from < argc && args[from].Kind() == KIND_OBJECT && args[from].obj)
            GC_RecordReference(pair, args[from].obj);
    }
    result->Destroy();
    *result = JS_ObjectValue(pair);
}

void JS_ForInIterator(DynValue* result, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)
{
    const uint32_t kind = argc > 0 ? args[0].Kind() : KIND_UNSET;
    result->Destroy();
    *result = DynValue_Undefined();
    if (kind == KIND_UNDEFINED || kind == KIND_UNSET || kind == KIND_NULL)
        return;
    DynValue object = DynValue_Undefined();
    if (F_JS_ToObject(&object, &args[0]) != JS_OK || object.Kind() != KIND_OBJECT || !object.obj) {
        object.Destroy();
        JS_ThrowTypeError("Cannot convert argument of for-in loop to an object");
        return;
    }
    auto* iterator = new PropertyIterator;
    JS_PropertyIteratorInit(iterator, object.obj, 1);
    iterator->includeInherited = true;
    result->ptr = iterator;
    result->kind = KIND_ITERATOR;
}

void JS_ForInIteratorGetNext(DynValue* result, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)
{
    if (argc < 1 || args[0].Kind() != KIND_ITERATOR || !args[0].ptr) {
        Error_Fatal("%s", kInbalance);
        return;
    }
    result->Destroy();
    if (!JS_PropertyIteratorNext(static_cast<PropertyIterator*>(args[0].ptr), result))
        *result = DynValue_Undefined();
}

void JS_ForInIteratorDelete(DynValue*, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)
{
    if (argc < 1 || args[0].Kind() == KIND_UNDEFINED)
        return;
    if (args[0].Kind() != KIND_ITERATOR) {
        Error_Fatal("%s", kInbalance);
        return;
    }
    auto* iterator = static_cast<PropertyIterator*>(args[0].ptr);
    if (iterator) {
        JS_PropertyIteratorRelease(iterator);
        delete iterator;
    }
    args[0].ptr = nullptr;
}
