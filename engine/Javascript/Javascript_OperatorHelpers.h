// The reserved built-in names of compiled script-object code (operators, object creation,
// exceptions, for-in loops), the array-literal built-in and the test hooks. Registered in every
// game, whether script objects are switched on or not.
#pragma once

#include "engine/Code/Code_Function.h"

class CGameInstance;

// Registers the 26 reserved names, in their fixed order.
void JS_RegisterOperatorHelpers();

// "@@NewQXSArray@@": an engine array value whose row 0 holds the arguments in order.
void Builtin_NewQXSArray(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);

// The typeof text of a value: "number", "string", "undefined", "function", "object", "boolean"
// or "[[unknown]]".
const char* JS_TypeOfText(const DynValue& value);
