// Calls of extension functions: methods of platform extension classes, carried out by a fixed table
// of C++ handlers, and the native-library functions of external_define (none on this platform).
#pragma once

#include <cstdint>

struct DynValue;

// The most arguments an extension call passes.
constexpr int32_t kExtensionMaxArguments = 16;
constexpr int32_t kExtensionArgumentSlots = 17;

// One platform class method. Reals arrive in realArgs[i], texts and pointers in pointerArgs[i], by
// argument position. A method answers a text (which it keeps owning) or a real.
typedef void (*ExtensionMethod)(int32_t index, int32_t argc, void* const* pointerArgs, const double* realArgs,
                                const int32_t* argTypes, double* realResult, const char** textResult);

struct ExtensionMethodEntry {
    const char* className;
    const char* methodName;
    ExtensionMethod method;
};

// The fixed handler table (it must outlive its use); installs the calls below as the extension
// module's call handlers. A method is found only by its exact class and method names.
void Extension_SetMethodTable(const ExtensionMethodEntry* table, int32_t count);

// Calls extension function n through its class's handler; the result becomes its text or real.
void Extension_CallFunction(int32_t n, int32_t argc, DynValue* args, DynValue* result);
// Calls external definition id; nothing is ever defined here, so the result is real 0.
void External_Call(int32_t id, int32_t argc, DynValue* args, DynValue* result);
int32_t External_Define(const char* name);
void External_Free(int32_t id);
