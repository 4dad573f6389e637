// The CD-audio built-ins answer their fixed values whatever the arguments.
#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_CDAudio.h"
#include "tests/support/Test_Support.h"

TEST(CDAudio, FixedAnswers)
{
    Builtins_RegisterCDAudio();
    struct Answer {
        const char* name;
        int32_t argCount;
        uint32_t kind;
        double value;
    } answers[] = {
        {"cd_init", 0, KIND_UNDEFINED, 0},     {"cd_present", 0, KIND_REAL, 1},       {"cd_number", 0, KIND_REAL, 0},
        {"cd_playing", 0, KIND_REAL, 0},       {"cd_paused", 0, KIND_REAL, 0},        {"cd_track", 0, KIND_REAL, 0},
        {"cd_length", 0, KIND_REAL, 0},        {"cd_track_length", 1, KIND_REAL, 0},  {"cd_position", 0, KIND_REAL, 0},
        {"cd_track_position", 0, KIND_REAL, 0}, {"cd_play", 2, KIND_UNDEFINED, 0},    {"cd_stop", 0, KIND_UNDEFINED, 0},
        {"cd_pause", 0, KIND_UNDEFINED, 0},    {"cd_resume", 0, KIND_UNDEFINED, 0},
        {"cd_set_position", 1, KIND_UNDEFINED, 0}, {"cd_set_track_position", 1, KIND_UNDEFINED, 0},
        {"cd_open_door", 0, KIND_UNDEFINED, 0}, {"cd_close_door", 0, KIND_UNDEFINED, 0}};
    DynValue args[2] = {DynValue_Real(3), DynValue_Real(-1)};
    for (const Answer& a : answers) {
        int32_t index;
        ASSERT_TRUE(Code_Function_Find(a.name, &index)) << a.name;
        const char* name;
        BuiltinFunction function;
        int32_t argCount;
        Code_Function_GetInfo(index, &name, &function, &argCount);
        EXPECT_EQ(argCount, a.argCount) << a.name;
        DynValue result = DynValue_Undefined();
        function(&result, nullptr, nullptr, 2, args);
        EXPECT_EQ(result.kind, a.kind) << a.name;
        EXPECT_EQ(result.Kind() == KIND_REAL ? result.real : 0.0, a.value) << a.name;
    }
    EXPECT_EQ(Code_Function_Count(), 18);
    Code_Function_Clear();
}
