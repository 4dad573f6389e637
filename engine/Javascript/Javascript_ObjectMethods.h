// Function.prototype's apply, call, bind and toString; Object called and constructed, its static
// functions and Object.prototype's methods.
#pragma once

#include "engine/Code/Code_Value.h"

#include <cstdint>

class CGameInstance;

#define JS_NATIVE(name) void name(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args)

JS_NATIVE(JS_FunctionToString);
JS_NATIVE(JS_FunctionApply);
JS_NATIVE(JS_FunctionCall);
JS_NATIVE(JS_FunctionBind);
JS_NATIVE(JS_ObjectCall);
JS_NATIVE(JS_ObjectConstruct);
JS_NATIVE(JS_Object_getPrototypeOf);
JS_NATIVE(JS_Object_getOwnPropertyDescriptor);
JS_NATIVE(JS_Object_keys);  // getOwnPropertyNames too
JS_NATIVE(JS_Object_create);
JS_NATIVE(JS_Object_defineProperty);
JS_NATIVE(JS_Object_defineProperties);
JS_NATIVE(JS_Object_seal);
JS_NATIVE(JS_Object_freeze);
JS_NATIVE(JS_Object_preventExtensions);
JS_NATIVE(JS_Object_isSealed);
JS_NATIVE(JS_Object_isFrozen);
JS_NATIVE(JS_Object_isExtensible);
JS_NATIVE(JS_ObjectProto_toString);
JS_NATIVE(JS_ObjectProto_toLocaleString);
JS_NATIVE(JS_ObjectProto_valueOf);
JS_NATIVE(JS_ObjectProto_hasOwnProperty);
JS_NATIVE(JS_ObjectProto_isPrototypeOf);
JS_NATIVE(JS_ObjectProto_propertyIsEnumerable);

#undef JS_NATIVE
