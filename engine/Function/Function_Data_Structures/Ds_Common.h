// What every data structure shares: nested-structure marks, the data-structure mutex, the
// bad-handle report and the rules for storing, moving and releasing element values.
#pragma once

#include "engine/Code/Code_Value.h"

#include <cstdint>

// Marks in the top bits of a stored value's kind word: the value is the handle of a map (or a
// list) that the containing list or map owns and destroys with itself.
constexpr uint32_t DS_MARK_MAP = 0x80000000u;
constexpr uint32_t DS_MARK_LIST = 0x40000000u;
constexpr uint32_t DS_MARKS = DS_MARK_MAP | DS_MARK_LIST;

// Kind codes of ds_exists and the ds_type_* constants.
enum DsKind : int32_t {
    DS_TYPE_MAP = 1,
    DS_TYPE_LIST = 2,
    DS_TYPE_STACK = 3,
    DS_TYPE_QUEUE = 4,
    DS_TYPE_GRID = 5,
    DS_TYPE_PRIORITY = 6
};

// The one recursive mutex that guards maps (and the clearing of lists) against other threads.
// Created on first use.
void DsMutex_Lock();
void DsMutex_Unlock();

class DsMutexGuard {
public:
    DsMutexGuard() { DsMutex_Lock(); }
    ~DsMutexGuard() { DsMutex_Unlock(); }
    DsMutexGuard(const DsMutexGuard&) = delete;
    DsMutexGuard& operator=(const DsMutexGuard&) = delete;
};

// "Data structure with index does not exist." through the runtime error report (not fatal).
void Ds_ReportMissing();

// Stores a copy of value into a slot that holds a value (its old contents are released first).
inline void Ds_Store(DynValue& slot, const DynValue& value)
{
    slot.Assign(value);
}

// Releases what a slot holds and leaves it undefined.
inline void Ds_Release(DynValue& slot)
{
    slot.Destroy();
    slot = DynValue_Undefined();
}

// Moves a value bit for bit to another slot; an array it owns follows it to the new address.
inline void Ds_MoveBits(DynValue& to, DynValue& from)
{
    to = from;
    if (to.Kind() == KIND_ARRAY && to.arr && to.arr->owner == &from)
        to.arr->owner = &to;
}

inline void Ds_SwapBits(DynValue& a, DynValue& b)
{
    if (&a == &b)
        return;
    DynValue t;
    Ds_MoveBits(t, a);
    Ds_MoveBits(a, b);
    Ds_MoveBits(b, t);
}

// Moves n slots from `from` to `to` (the ranges may overlap).
void Ds_MoveRange(DynValue* to, DynValue* from, int32_t n);

// Grows a slot array to `slots` values (new ones are real 0), keeping array owner links right
// for the `used` values that may have moved with the block.
void Ds_GrowSlots(DynValue*& values, int32_t used, int32_t slots);

// Makes a slot array `slots` long: slots past that are released (the block keeps its size), new
// ones read as real 0.
void Ds_FitSlots(DynValue*& values, int32_t& capacity, int32_t slots);

// The copies between structures that leave storage alone: from nothing clears, from itself keeps
// everything. True when it was one of them and the copy is done.
template <typename T>
bool Ds_CopyDone(T& destination, const T* source)
{
    if (!source) {
        destination.Clear();
        return true;
    }
    return source == &destination;
}

// A copy of a stored value for a script: references taken, marks cleared.
void Ds_CopyOut(DynValue& result, const DynValue& stored);
