// The object runtime's world: the built-in constructors and prototypes, the global functions and
// values, and the "qx" object through which script objects reach the engine's built-ins.
#pragma once

#include "engine/Code/Code_Function.h"
#include "engine/Object/Object_ScriptObject.h"

// "qx", the global object's scope link: the engine's built-in functions and game-wide variables.
extern CScriptObject* JS_QxObject;

// Builds the world on the global object (Variable_GlobalObject), which must exist. Constructors
// and prototypes whose methods this program does not carry are left out.
void JS_InitRuntime();
// The global "resource": the index of every resource of the loaded game under its name (object
// types, sprites, sounds, audio assets, backgrounds, paths, fonts, time lines, scripts, rooms and
// shaders, a later kind overwriting an earlier one of the same name).
void JS_DefineResourceNames();
// Forgets the runtime's objects (prototypes, "qx") once they have been disposed: nothing made
// afterwards links to them.
void JS_ForgetRuntime();

// A built-in function object: prototype Function.prototype, class "Function", the ordinary
// callbacks, the native body, hasInstance, "length".
CScriptFunctionObject* JS_NewBuiltinFunction(BuiltinFunction body, int32_t length);
