// The fixture of the function built-ins' tests: their tables registered, called by name as
// compiled game code calls them.
#pragma once

#include "engine/Function/Function_Math.h"
#include "engine/Function/Function_Misc.h"
#include "tests/support/Test_Builtins.h"

#include <cstring>

// Registers the math, Windows 8 and miscellaneous built-ins for one test.
class BuiltinTest : public BuiltinCallTest {
protected:
    void SetUp() override
    {
        BuiltinCallTest::SetUp();
        Builtins_RegisterMath();
        Builtins_RegisterWin8();
        Builtins_RegisterMisc();
    }
};

// Exact equality of doubles, NaN included.
inline bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}
