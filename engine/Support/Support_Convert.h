// Conversions that every module shares.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Real to integer, saturating at the type's range; NaN gives 0. Every real-to-integer conversion
// in the engine goes through here: a plain cast of an out-of-range real is undefined behaviour.
template <typename Int>
constexpr Int Real_ToInt(double x)
{
    static_assert(std::numeric_limits<Int>::is_integer);
    if (x != x)
        return 0;
    constexpr double lo = static_cast<double>(std::numeric_limits<Int>::min());
    // max() + 1 is a power of two, so it is exact as a double.
    constexpr double hiExclusive = static_cast<double>(std::numeric_limits<Int>::max() / 2 + 1) * 2.0;
    if (x <= lo)
        return std::numeric_limits<Int>::min();
    if (x >= hiExclusive)
        return std::numeric_limits<Int>::max();
    return static_cast<Int>(x);
}

// The processor's own truncation where it has one, which answers INT32_MIN for NaN and for
// everything out of range: fine wherever that answer fails a range check anyway.
inline int32_t Real_TruncateToInt32(double x)
{
#if defined(__SSE2__)
    return _mm_cvttsd_si32(_mm_set_sd(x));
#else
    return Real_ToInt<int32_t>(x);
#endif
}
inline int32_t Real_ToInt32(double x)
{
    // Only INT32_MIN needs the rules above: one compare instead of three on the common path.
    const int32_t truncated = Real_TruncateToInt32(x);
    return truncated != std::numeric_limits<int32_t>::min() ? truncated : Real_ToInt<int32_t>(x);
}
inline int64_t Real_ToInt64(double x) { return Real_ToInt<int64_t>(x); }
inline uint32_t Real_ToUInt32(double x) { return Real_ToInt<uint32_t>(x); }

// A hexadecimal digit's value (either case), or -1 for any other character.
constexpr int Hex_DigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}
