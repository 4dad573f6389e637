// Operands of the interpreter's operator instructions: items read off the stack and classified
// (real, int32, int64, string, bool), and the results put back in their place.
#pragma once

#include "engine/Code/Code_VM.h"
#include "engine/Code/Code_VMStack.h"

#include <cstdint>

enum VMClass : uint8_t {
    VM_CLASS_NONE = 0,
    VM_CLASS_REAL,
    VM_CLASS_INT32,
    VM_CLASS_INT64,
    VM_CLASS_STRING,
    VM_CLASS_BOOL,
};

struct VMOperand {
    VMClass cls = VM_CLASS_NONE;
    bool variable = false;       // came from a Variable item
    int32_t size = 0;            // bytes the item took
    uint32_t kind = 0;           // a Variable's kind
    double r = 0;
    int32_t i = 0;
    int64_t l = 0;
    SharedString* s = nullptr;   // a String item's reference, or a string Variable's
    DynValue value{};            // a Variable item as read (its reference released with it)
};

// Reads the item of a type at `at`. A Variable of a kind that no class takes has cls NONE and keeps
// its kind for the error text.
VMOperand VMOperand_Read(const uint8_t* at, uint32_t type);
void VMOperand_Release(VMOperand& operand);
const char* VMOperand_Text(const VMOperand& operand);

// Truncation of a real toward zero, saturating, NaN giving 0.
int64_t VM_TruncInt64(double x);
int32_t VM_TruncInt32(double x);
// Decimal parses from the start of a text; false when no character is consumed.
bool VM_ParseReal(const char* text, double* out);
bool VM_ParseInt64(const char* text, int64_t* out);
// A number above 0.5, or "true"/"false" in any case.
bool VM_ParseBool(const char* text, bool* out);

// The result of an operator: a class and its payload, placed as a Variable when either operand was.
struct VMResult {
    VMClass cls = VM_CLASS_REAL;
    double r = 0;
    int32_t i = 0;
    int64_t l = 0;
    bool b = false;
    SharedString* s = nullptr;   // reference handed to the stack
};
// Places the result below `base` (the address past both operands) and answers the new sp.
uint8_t* VMResult_Place(uint8_t* base, const VMResult& result, bool asVariable);

// The item of a type at `at` as a value of the script-object runtime: Real, Float, Int32 and Int64
// items become reals, a Bool item a boolean, a String item a string, a Variable its value, and an
// Undefined item (or a type that holds no value) undefined. The value holds the item's reference,
// so destroying it releases the item. *size receives the bytes the item took.
DynValue VMOperand_ScriptValue(const uint8_t* at, uint32_t type, int32_t* size);
// Whether a conversion of the script-object runtime completed. One that failed throws a TypeError
// with the text; one that raised an exception of its own lets that exception travel.
bool VM_ScriptConverted(int status, const char* typeErrorText);
