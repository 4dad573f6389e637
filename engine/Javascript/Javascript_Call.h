// Calls of the object runtime's function objects: native bodies, accessor getters and setters.
#pragma once

#include "engine/Code/Code_Value.h"
#include "engine/Object/Object_ScriptObject.h"

// Whether an object is a function object (object class 3).
bool JS_IsFunctionObject(const CScriptObject* object);
// Calls F with this; gives 0, or 2 when an exception is propagating. A bound this (an object
// value held by F) replaces the given one.
int JS_CallFunction(CScriptObject* self, DynValue* result, CScriptObject* function, int32_t argc, DynValue* args);
// 1 when the callee is not a function object, else as JS_CallFunction.
int JS_Call(CScriptObject* self, DynValue* result, const DynValue* callee, int32_t argc, DynValue* args);
// Runs the getter (into result) or the setter (with value) of an accessor property value.
void JS_CallGetter(CScriptObject* self, DynValue* result, const DynValue* accessor);
void JS_CallSetter(CScriptObject* self, const DynValue* accessor, DynValue* value);
