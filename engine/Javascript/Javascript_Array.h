// Generic property reads and writes along the prototype chain, and Array objects with their
// element stores.
#pragma once

#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Value.h"
#include "engine/Object/Object_ScriptObject.h"

#include <cstdint>

// Array.prototype and Function.prototype once the runtime has started; null before.
extern CScriptObject* JS_ArrayPrototype;
extern CScriptObject* JS_FunctionPrototype;

// The property along the chain, accessor getters called with object as this; unset when absent.
// out is a bitwise view of the slot unless a getter produced it (then it holds its references).
void JS_Get(CScriptObject* object, DynValue* out, const char* name);
bool JS_CanPut(CScriptObject* object, const char* name);
// Writes or creates the property; a refused write throws TypeError "NoMessage" with throwOnReject.
void JS_Put(CScriptObject* object, const DynValue* value, const char* name, bool throwOnReject);
void JS_PutArrayIndex(CScriptObject* array, const DynValue* value, const char* name);
void JS_PutArgumentsIndex(CScriptObject* arguments, const DynValue* value, const char* name);

// out (holding nothing) becomes a new Array object whose empty store has that capacity.
void JS_ArrayCreate(DynValue* out, int32_t capacity);
// 0 when value is not an object value; else 1 with out a referenced copy of the element or property.
int JS_GetIndexed(const DynValue* value, const DynValue* key, DynValue* out);
int JS_ArraySetElement(CScriptObject* store, uint32_t index, const DynValue* value);

void JS_ArrayGetOwnProperty(CScriptObject* array, DynValue* out, const char* name);
void JS_ArgumentsGetOwnProperty(CScriptObject* arguments, DynValue* out, const char* name);
int JS_ArrayDefineOwnProperty(CScriptObject* array, const char* name, const DynValue* descriptor, bool throwOnReject);

// Native bodies: "length" of Arrays, the Array constructor and "@@NewArray@@".
void JS_ArrayLengthGet(DynValue* result, CGameInstance* self, CGameInstance* callee, int32_t argc, DynValue* args);
void JS_ArrayLengthSet(DynValue* result, CGameInstance* self, CGameInstance* callee, int32_t argc, DynValue* args);
void JS_ArrayConstructor(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void Builtin_NewArray(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);

// An accessor pair of two native function objects (either may be null).
CScriptObject* JS_NewMethodAccessor(BuiltinFunction getter, BuiltinFunction setter);
