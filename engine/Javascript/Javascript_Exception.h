// Exceptions of the object runtime: the current exception and its travel to a handler in the
// interpreter's try records, the try, throw, catch and finally built-ins, and the error throwers
// of native code.
#pragma once

#include "engine/Code/Code_Value.h"

#include <cstdint>

class CGameInstance;
struct VMExecFrame;

// Process-wide, main thread only.
struct JSExceptionState {
    DynValue current;           // the value last thrown (holds a reference)
    bool pending;               // from a throw until a catch block completes
    bool propagating;           // while it travels to its handler: natives return 2, runs unwind
    VMExecFrame* resumeFrame;   // the interpreter run that resumes at the handler
    int32_t resumeLevels;       // bytecode calls that run leaves first (down to the handler's level)
    int32_t resumeOffset;       // the handler's byte offset in that level's code
};
extern JSExceptionState JS_Exception;

// Releases the current exception and clears the state (runtime start, tests).
void JS_ResetExceptions();

// "@@throw@@": args[0] becomes the current exception, pending, and the handler search runs.
void JS_Throw(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
// Finds the handler of the current exception: the head try record of the nearest level that has
// one, in the running interpreter frames from the newest outward, and sets the state travelling to
// it. With no handler anywhere the exception's text and call stack stop the program.
void JS_FindHandler();

// "@@try_hook@@" (catch offset, finally offset; -1 none), "@@try_unhook@@", "@@finish_catch@@",
// "@@finish_finally@@".
void JS_TryHook(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void JS_TryUnhook(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void JS_FinishCatch(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void JS_FinishFinally(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);

// Throw a new error object of the kind with the message. They return normally: the caller then
// returns at once (with 2 where it reports completion codes).
void JS_ThrowTypeError(const char* message);
void JS_ThrowRangeError(const char* message);
void JS_ThrowReferenceError(const char* message);
void JS_ThrowSyntaxError(const char* message);
