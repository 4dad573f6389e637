// Integer arithmetic of compiled code: sums, differences and products wrap in their width,
// division by 0 gives 0 and remainder by 0 keeps the dividend; nothing traps.
#pragma once

#include <cstdint>
#include <limits>

inline int32_t Wrap_Add32(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
inline int32_t Wrap_Sub32(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }
inline int32_t Wrap_Mul32(int32_t a, int32_t b) { return int32_t(uint32_t(a) * uint32_t(b)); }
inline int64_t Wrap_Add64(int64_t a, int64_t b) { return int64_t(uint64_t(a) + uint64_t(b)); }
inline int64_t Wrap_Sub64(int64_t a, int64_t b) { return int64_t(uint64_t(a) - uint64_t(b)); }
inline int64_t Wrap_Mul64(int64_t a, int64_t b) { return int64_t(uint64_t(a) * uint64_t(b)); }

// Truncates toward zero; the most negative value divided by -1 stays itself.
template <typename T>
inline T Int_Div(T a, T b)
{
    if (b == 0)
        return 0;
    if (b == -1)
        return a == std::numeric_limits<T>::min() ? a : T(-a);
    return a / b;
}

// Sign of the dividend.
template <typename T>
inline T Int_Rem(T a, T b)
{
    if (b == 0)
        return a;
    if (b == -1)
        return 0;
    return a % b;
}
