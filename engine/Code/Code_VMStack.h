// Items of the interpreter's value stack. The stack is a byte stack growing down whose items are
// only 4-byte aligned, so every item is moved with memcpy. Values on the stack never own an array:
// an owner link names a stable address, and stack slots move.
#pragma once

#include "engine/Code/Code_Value.h"

#include <cstdint>
#include <cstring>

template <typename T>
inline T VMStack_Read(const uint8_t* at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

template <typename T>
inline void VMStack_Write(uint8_t* at, const T& value)
{
    std::memcpy(at, &value, sizeof value);
}

// The 16-byte value at `at`, bits only (the stack item still holds its reference).
inline DynValue VMStack_TakeValue(const uint8_t* at)
{
    return VMStack_Read<DynValue>(at);
}

// Stores a value that the local `value` holds into a stack slot; the slot takes its reference.
inline void VMStack_PutValue(uint8_t* at, DynValue& value)
{
    if (value.Kind() == KIND_ARRAY && value.arr && value.arr->owner == &value)
        value.arr->owner = nullptr;
    VMStack_Write(at, value);
}

// A value moved out of the stack into `destination`, which must hold nothing.
inline void VMStack_Adopt(DynValue& destination, DynValue& value)
{
    destination = value;
}

// A new reference to a value read off the stack (never making the temporary an owner).
inline DynValue VMStack_CopyOf(const DynValue& source)
{
    const bool ownerless = source.Kind() == KIND_ARRAY && source.arr && !source.arr->owner;
    DynValue copy;
    copy.InitCopy(source);
    if (ownerless)
        source.arr->owner = nullptr;
    return copy;
}

inline uint8_t* VMStack_PushValue(uint8_t* sp, DynValue& value)
{
    sp -= 16;
    VMStack_PutValue(sp, value);
    return sp;
}

inline uint8_t* VMStack_PushReal(uint8_t* sp, double x)
{
    DynValue v = DynValue_Real(x);
    return VMStack_PushValue(sp, v);
}

// Drops the references of n values from `at` up; answers the address past them.
inline uint8_t* VMStack_ReleaseValues(uint8_t* at, int32_t n)
{
    for (int32_t i = 0; i < n; ++i) {
        DynValue v = VMStack_TakeValue(at + i * 16);
        v.Destroy();
    }
    return at + (n > 0 ? n : 0) * 16;
}
