// Math, Boolean, Number and the Error family of the object runtime.
#pragma once

#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Value.h"
#include "engine/Object/Object_ScriptObject.h"

#include <cstdint>

class CGameInstance;

#define JS_NATIVE(name) void name(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args)

JS_NATIVE(JS_Math_abs);
JS_NATIVE(JS_Math_acos);
JS_NATIVE(JS_Math_asin);
JS_NATIVE(JS_Math_atan);
JS_NATIVE(JS_Math_atan2);
JS_NATIVE(JS_Math_ceil);
JS_NATIVE(JS_Math_cos);
JS_NATIVE(JS_Math_exp);
JS_NATIVE(JS_Math_floor);
JS_NATIVE(JS_Math_log);
JS_NATIVE(JS_Math_max);
JS_NATIVE(JS_Math_min);
JS_NATIVE(JS_Math_pow);
JS_NATIVE(JS_Math_random);
JS_NATIVE(JS_Math_round);
JS_NATIVE(JS_Math_sin);
JS_NATIVE(JS_Math_sqrt);
JS_NATIVE(JS_Math_tan);

JS_NATIVE(JS_BooleanCall);
JS_NATIVE(JS_BooleanToString);
JS_NATIVE(JS_BooleanValueOf);

JS_NATIVE(JS_NumberCall);
JS_NATIVE(JS_NumberToString);
JS_NATIVE(JS_NumberToLocaleString);
JS_NATIVE(JS_NumberValueOf);
JS_NATIVE(JS_NumberToFixed);
JS_NATIVE(JS_NumberToExponential);
JS_NATIVE(JS_NumberToPrecision);

// Error objects: "message" (the first argument's text), "name" and "callstack".
void JS_NewErrorObject(const char* name, CScriptObject* prototype, DynValue* result, int32_t argc, DynValue* args);
// One error kind's prototype (through prototypeOut) and constructor.
CScriptFunctionObject* JS_MakeErrorConstructor(const char* name, BuiltinFunction body, CScriptObject** prototypeOut,
                                               CScriptObject* parent);
JS_NATIVE(JS_ErrorToString);
JS_NATIVE(JS_NewError);
JS_NATIVE(JS_NewEvalError);
JS_NATIVE(JS_NewRangeError);
JS_NATIVE(JS_NewReferenceError);
JS_NATIVE(JS_NewSyntaxError);
JS_NATIVE(JS_NewTypeError);
JS_NATIVE(JS_NewURIError);

#undef JS_NATIVE

// The error prototypes once the runtime has started (null before), in the order Error, EvalError,
// RangeError, ReferenceError, SyntaxError, TypeError, URIError.
extern CScriptObject* JS_ErrorPrototypes[7];
