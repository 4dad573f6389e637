// The with-iteration of compiled code: a snapshot of the instances a target selects, handed to the
// loop body one by one as self, with the self of the enclosing code as other.
#pragma once

#include <cstdint>

class CGameInstance;

// Lives in the compiled function's frame from Begin to End, and stays where it is: a small
// snapshot is kept in the iterator itself.
struct WithIterator {
    static constexpr int32_t kInlineSnapshot = 8;

    CGameInstance* savedSelf;
    CGameInstance* savedOther;
    CGameInstance** collected;   // null first, then all but the first instance bound; null when none
    CGameInstance** cursor;      // one past the next instance to hand out
    CGameInstance* inlineSnapshot[kInlineSnapshot];
};

// Target codes besides objects (0 .. 99999) and instance ids (100000 and above).
constexpr int32_t WITH_SELF = -1;
constexpr int32_t WITH_OTHER = -2;
constexpr int32_t WITH_ALL = -3;
constexpr int32_t WITH_NOONE = -4;
constexpr int32_t WITH_GLOBAL = -5;
constexpr int32_t WITH_SELF2 = -6;
constexpr int32_t WITH_LOCAL = -7;

// The number of instances selected (0 none; -1 for noone, global and local). From 1 on, self is the
// first instance to visit and other the old self; otherwise both are unchanged. A self or other
// target whose instance is null selects nothing. Call End once whatever Begin answered.
int32_t WithIterator_Begin(WithIterator* it, CGameInstance** self, CGameInstance** other, int32_t target);
// Binds the next instance to self; false when the snapshot is exhausted.
inline bool WithIterator_Next(WithIterator* it, CGameInstance** self)
{
    if (!it->collected || it->cursor == it->collected)
        return false;
    --it->cursor;
    if (!*it->cursor)
        return false;
    *self = *it->cursor;
    return true;
}
// Frees the snapshot only (the frame is being unwound).
void WithIterator_Destroy(WithIterator* it);
// Frees the snapshot and restores self and other.
inline void WithIterator_End(WithIterator* it, CGameInstance** self, CGameInstance** other)
{
    // Only a snapshot too large for the iterator was allocated.
    if (it->collected != it->inlineSnapshot && it->collected)
        WithIterator_Destroy(it);
    it->collected = nullptr;
    *self = it->savedSelf;
    *other = it->savedOther;
}
// The object case of Begin: the object's instances and its descendants', then those still waiting
// in the pending lists with exactly that object.
int32_t WithIterator_CollectObject(WithIterator* it, CGameInstance** self, CGameInstance** other,
                                   int32_t objectIndex);
