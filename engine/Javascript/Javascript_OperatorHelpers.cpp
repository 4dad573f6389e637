// Registration of the reserved built-ins, and the bodies of the test hooks, typeof, delete, the
// instance and global object values and the engine's array literal.
#include "engine/Javascript/Javascript_OperatorHelpers.h"

#include "engine/Code/Code_Arguments.h"
#include "engine/Code/Code_Error.h"
#include "engine/Javascript/Javascript_Array.h"
#include "engine/Javascript/Javascript_Call.h"
#include "engine/Javascript/Javascript_Exception.h"
#include "engine/Javascript/Javascript_Helpers.h"
#include "engine/Javascript/Javascript_Operators.h"
#include "engine/Object/Object_Collector.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Object/Object_ScriptObject.h"
#include "engine/Support/Support_Console.h"
#include "engine/Variable/Variable_Names.h"

namespace {

// The text is printed as it stands, never as a format.
void F_Print(DynValue*, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    g_DebugConsole.Output("%s", QVGS(args, 0));
}

void F_Fail(DynValue*, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    Error_Fatal("%s", QVGS(args, 0));
}

void F_TypeOf(DynValue* result, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)
{
    Value_SetString(*result, JS_TypeOfText(argc > 0 ? args[0] : DynValue_Undefined()));
}

// The argument is a borrowed copy whose reference belongs to the caller: releasing it here would
// release the caller's value a second time, so the result alone says that it is gone.
void F_Delete(DynValue*, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
}

void F_This(DynValue* result, CGameInstance* self, CGameInstance*, int32_t, DynValue*)
{
    *result = JS_ObjectValue(self);
}

void F_Other(DynValue* result, CGameInstance*, CGameInstance* other, int32_t, DynValue*)
{
    *result = JS_ObjectValue(other);
}

void F_Null(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    result->i64 = 0;
    result->flags = 0;
    result->kind = KIND_NULL;
}

void F_GlobalScope(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    *result = JS_ObjectValue(Variable_GlobalObject);
}

} // namespace

const char* JS_TypeOfText(const DynValue& value)
{
    switch (value.Kind()) {
    case KIND_REAL:
    case KIND_INT32:
    case KIND_INT64:
        return "number";
    case KIND_STRING:
        return "string";
    case KIND_UNDEFINED:
    case KIND_UNSET:
        return "undefined";
    case KIND_OBJECT:
        return value.obj && value.obj->objectClass == OBJECT_CLASS_FUNCTION ? "function" : "object";
    case KIND_NULL:
        return "object";
    case KIND_BOOL:
        return "boolean";
    default:
        return "[[unknown]]";
    }
}

void Builtin_NewQXSArray(DynValue* result, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)
{
    // The caller preset undefined: there is no old payload to release.
    result->arr = SharedArray_Create(result);
    result->flags = 0;
    result->kind = KIND_ARRAY;
    GC_PushOwner(nullptr);
    for (int32_t i = 0; i < argc; ++i)
        DynValue::SetArrayElement(*result, args[i], i);
    GC_PopOwner();
}

void JS_RegisterOperatorHelpers()
{
    Code_Function_AddTable({
        {"$PRINT", F_Print, 1},
        {"$FAIL", F_Fail, 1},
        {"$ERROR", F_Fail, 1},
        {"ERROR", F_Fail, 1},
        {"testFailed", F_Fail, 1},
        {"@@typeof@@", F_TypeOf, 1},
        {"@@new@@", JS_OperatorNew, 1},
        {"@@delete@@", F_Delete, 1},
        {"@@try_hook@@", JS_TryHook, 2},
        {"@@try_unhook@@", JS_TryUnhook, 0},
        {"@@throw@@", JS_Throw, 1},
        {"@@finish_catch@@", JS_FinishCatch, 0},
        {"@@finish_finally@@", JS_FinishFinally, 0},
        {"@@script_ref@@", JS_NewScriptFunction, 0},
        {"@@instanceof@@", JS_OperatorInstanceOf, 2},
        {"@@This@@", F_This, 0},
        {"@@Null@@", F_Null, 0},
        {"@@Other@@", F_Other, 0},
        {"@@GlobalScope@@", F_GlobalScope, 0},
        {"@@NewQXSArray@@", Builtin_NewQXSArray, 0},
        {"@@NewArray@@", Builtin_NewArray, 0},
        {"@@NewObject@@", JS_NewObjectLiteral, 0},
        {"@@NewProperty@@", JS_NewPropertyLiteral, 0},
        {"@@ForInIterator@@", JS_ForInIterator, 0},
        {"@@ForInIteratorGetNext@@", JS_ForInIteratorGetNext, 0},
        {"@@ForInIteratorDelete@@", JS_ForInIteratorDelete, 0},
    });
}
