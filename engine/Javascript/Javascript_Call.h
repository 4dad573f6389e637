// Calls of the object runtime's function objects: native bodies, script bodies run by the
// interpreter, accessor getters and setters, the arguments object of a script call, the function
// objects of script references and construction with them.
#pragma once

#include "engine/Code/Code_Value.h"
#include "engine/Object/Object_ScriptObject.h"

class CGameInstance;

// Whether an object is a function object (object class 3).
bool JS_IsFunctionObject(const CScriptObject* object);
// The parameter count a function declares in its own "length" (0 without one).
int32_t JS_DeclaredLength(CScriptObject* function);
// The element store of the arguments bind fixed for a function (null when none are bound).
CScriptObject* JS_BoundArguments(CScriptObject* function);
// Calls F with this; gives 0, or 2 when an exception is propagating. A bound this (an object
// value held by F) replaces the given one, and F's bound arguments go before the given ones. A
// script body sees at least as many arguments as F's "length" (the missing ones undefined).
int JS_CallFunction(CScriptObject* self, DynValue* result, CScriptObject* function, int32_t argc, DynValue* args);
// 1 when the callee is not a function object, else as JS_CallFunction.
int JS_Call(CScriptObject* self, DynValue* result, const DynValue* callee, int32_t argc, DynValue* args);
// Runs the getter (into result) or the setter (with value) of an accessor property value.
void JS_CallGetter(CScriptObject* self, DynValue* result, const DynValue* accessor);
void JS_CallSetter(CScriptObject* self, const DynValue* accessor, DynValue* value);

// out (holding nothing) becomes the arguments object of a call of F: "length" the argument count,
// an element store of max(F's "length", argc) elements holding copies of the arguments (the rest
// undefined), and unless noCallee "callee" = F.
void JS_NewArgumentsObject(DynValue* out, CScriptObject* function, int32_t argc, const DynValue* args, bool noCallee);
// "@@script_ref@@" (args[0] = 100000 + script index): a function object running that script, whose
// scope is the running call's locals object (kept alive from then on) and whose prototype property
// is a new object pointing back at it. A number naming no script leaves the result unchanged.
void JS_NewScriptFunction(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
// The construct callback of script functions: a new ordinary object whose prototype is F's
// prototype property (none when that is no object), on which F's script then runs; the object is
// the result whatever the script returns.
void JS_ScriptFunctionConstruct(DynValue* result, CGameInstance* function, CGameInstance* other, int32_t argc,
                                DynValue* args);
