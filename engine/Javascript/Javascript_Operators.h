// Bodies of the reserved built-ins of compiled script-object code that work on objects:
// construction, instanceof, object and accessor literals and for-in loops.
#pragma once

#include "engine/Code/Code_Value.h"
#include "engine/Object/Object_ScriptObject.h"

class CGameInstance;

// hasInstance of function objects: 0 false, 1 true, 2 the function's prototype is no object.
typedef HasInstanceHook JSHasInstance;
int JS_FunctionHasInstance(CScriptObject* function, const DynValue* value);
// The hasInstance callback of a function object (kept in its pointer field).
void JS_SetHasInstance(CScriptFunctionObject* function, JSHasInstance callback);

void JS_OperatorNew(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void JS_OperatorInstanceOf(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void JS_NewObjectLiteral(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void JS_NewPropertyLiteral(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void JS_ForInIterator(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void JS_ForInIteratorGetNext(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void JS_ForInIteratorDelete(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
