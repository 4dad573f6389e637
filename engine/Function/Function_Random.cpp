// The random built-ins: reals, integers, a pick among the arguments, and seeding. All draw from
// the engine's one generator, so a seed repeats the whole sequence.
#include "engine/Function/Function_Math.h"

#include "engine/Platform/Platform_Timing.h"
#include "engine/Support/Support_Convert.h"
#include "engine/Support/Support_Random.h"

#include <cmath>

namespace {

// Two draws: the first gives bits 0 to 31, the low 31 bits of the second bits 32 to 62.
uint64_t Draw63()
{
    uint64_t low = Random_Next();
    uint64_t high = Random_Next() & 0x7FFFFFFFu;
    return (high << 32) | low;
}

// r mod |m|, negated for a negative m: 0 to n for n >= 0 (m = n + 1), n to 0 for n < 0
// (m = n - 1). The magnitude is unsigned so that n + 1 and n - 1 never overflow.
int64_t DrawBelow(uint64_t magnitude, bool negative)
{
    uint64_t drawn = Draw63() % magnitude;
    return int64_t(negative ? 0 - drawn : drawn);
}

// Index of the pick among count arguments: one draw modulo the count, passed through a float
// (which rounds above 2^24 arguments), and never past the last argument.
int32_t ChooseIndex(int32_t count)
{
    float drawn = std::floor(float(Random_Int(count)));
    int32_t i = Real_ToInt32(drawn);
    return i < count - 1 ? i : count - 1;
}

void CopyInto(DynValue* result, const DynValue& source)
{
    result->Destroy();
    result->InitCopy(source);
}

} // namespace

// ---- typed entries

double Math_Random(double x)
{
    return Random_Real(1.0) * x;
}

double Math_RandomRange(double a, double b)
{
    double d = a < b ? b - a : a - b;
    double low = std::fmin(a, b);
    return std::fma(d, Random_Real(1.0), low);
}

int64_t Math_IRandom(int64_t n)
{
    // The bound is formed in double precision: the same as the built-in's below 2^53.
    int64_t m = Real_ToInt64(n >= 0 ? double(n) + 1.0 : double(n) - 1.0);
    return DrawBelow(m < 0 ? 0 - uint64_t(m) : uint64_t(m), m < 0);
}

int64_t Math_IRandomRange(int64_t a, int64_t b)
{
    int64_t low = a < b ? a : b;
    int64_t high = a < b ? b : a;
    // The span of the whole 64-bit range wraps to 0: every draw is then in range as it is.
    uint64_t span = uint64_t(high) - uint64_t(low) + 1;
    uint64_t r = Draw63();
    return int64_t(uint64_t(low) + (span ? r % span : r));
}

void Math_Choose(DynValue* result, int32_t count, DynValue** args)
{
    if (count <= 0) {
        Result_SetReal(result, 0.0);
        return;
    }
    CopyInto(result, *args[ChooseIndex(count)]);
}

// ---- built-ins

BUILTIN(F_Random)
{
    double u = Random_Real(1.0);  // drawn before the argument is read
    Result_SetReal(result, u * QVGR(args, 0));
}

BUILTIN(F_RandomRange)
{
    double a = QVGR(args, 0);
    double b = QVGR(args, 1);
    Result_SetReal(result, Math_RandomRange(a, b));
}

BUILTIN(F_IRandom)
{
    int64_t n = QVGI64(args, 0);
    uint64_t magnitude = (n < 0 ? 0 - uint64_t(n) : uint64_t(n)) + 1;
    Result_SetReal(result, double(DrawBelow(magnitude, n < 0)));
}

BUILTIN(F_IRandomRange)
{
    int64_t a = QVGI64(args, 0);
    int64_t b = QVGI64(args, 1);
    Result_SetReal(result, double(Math_IRandomRange(a, b)));
}

BUILTIN(F_Choose)
{
    if (argc <= 0) {
        Result_SetReal(result, 0.0);
        return;
    }
    CopyInto(result, args[ChooseIndex(argc)]);
}

BUILTIN(F_RandomSetSeed)
{
    Random_Seed(QVGU32(args, 0));
    Result_SetReal(result, 0.0);
}

BUILTIN(F_RandomGetSeed)
{
    Result_SetReal(result, double(Random_GetSeed()));
}

BUILTIN(F_Randomize)
{
    uint64_t t = uint64_t(Timing_Time() + Timing_StartTime());
    uint32_t low = uint32_t(t);
    uint32_t rotated = (low >> 16) | (low << 16);
    uint32_t seed = (uint32_t(t >> 32) + low) ^ rotated;
    Random_Seed(seed);
    Result_SetReal(result, double(seed));
}

BUILTIN(F_RandomUseOldVersion)
{
    Random_SetOldVersion(QVGI32(args, 0) > 0);
    Result_SetReal(result, 0.0);
}
