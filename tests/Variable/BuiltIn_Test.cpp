// The built-in variable table: registration, lookup by name and index, the limit.
#include "tests/support/Test_Support.h"

#include "engine/Code/Code_Value.h"
#include "engine/Support/Support_HashMap.h"
#include "engine/Variable/Variable_BuiltIn.h"

#include <string>
#include <vector>

namespace {

int32_t GetColour(CGameInstance*, int32_t, DynValue* destination)
{
    *destination = DynValue_Real(255);
    return 1;
}

int32_t SetColour(CGameInstance*, int32_t, DynValue*)
{
    return 1;
}

class BuiltInTest : public testing::Test {
protected:
    void SetUp() override { Variable_BuiltIn_Free(); }
    void TearDown() override { Variable_BuiltIn_Free(); }
};

TEST_F(BuiltInTest, RegistrationOrderGivesTheIndexes)
{
    // The engine's own registrars: instance variables first, so `x` is 0 and the globals follow.
    Variable_InitNameMap();
    EXPECT_EQ(Variable_BuiltIn_Find("x"), 0);
    EXPECT_EQ(Variable_BuiltIn_Find("argument_relative"), Variable_FirstGlobalBuiltIn);
    EXPECT_EQ(Variable_BuiltIn_Find("browser_height"), Variable_BuiltInCount - 1);

    Variable_BuiltIn_Free();
    int32_t first = Variable_BuiltInCount;
    EXPECT_EQ(first, 0);
    Variable_BuiltIn_Add("x", GetColour, SetColour);
    Variable_BuiltIn_Add("background_color", GetColour, SetColour);
    Variable_BuiltIn_Add("background_colour", GetColour, SetColour);
    Variable_BuiltIn_Add("fps", GetColour, nullptr);

    EXPECT_EQ(Variable_BuiltIn_Find("x"), first);
    EXPECT_EQ(Variable_BuiltIn_Find("background_color"), first + 1);
    EXPECT_EQ(Variable_BuiltIn_Find("background_colour"), first + 2);
    EXPECT_EQ(Variable_BuiltIns[first + 1].getter, Variable_BuiltIns[first + 2].getter);
    EXPECT_TRUE(Variable_BuiltIns[first + 1].settable);
    EXPECT_FALSE(Variable_BuiltIns[first + 3].settable);
    EXPECT_EQ(Variable_BuiltIns[first + 3].setter, nullptr);

    EXPECT_EQ(Variable_BuiltIn_GetName(first + 2), std::string("background_colour"));
    EXPECT_EQ(Variable_BuiltIn_GetName(Variable_BuiltInCount), std::string("<unknown built-in variable>"));
    EXPECT_EQ(Variable_BuiltIn_GetName(-1), std::string("<unknown built-in variable>"));
    EXPECT_EQ(Variable_BuiltIn_Find("y"), -1);
    EXPECT_EQ(Variable_BuiltIn_Find(nullptr), -1);
}

TEST_F(BuiltInTest, ANameWithTheSameHashIsNotFound)
{
    // Two texts whose hashes agree in the 31 bits the map keeps.
    static const std::vector<std::string> names = {"v26295", "v101645"};
    ASSERT_EQ(HashMap_HashText(names[0].c_str()) & 0x7FFFFFFF, HashMap_HashText(names[1].c_str()) & 0x7FFFFFFF);
    Variable_BuiltIn_Add(names[0].c_str(), GetColour, nullptr);
    EXPECT_EQ(Variable_BuiltIn_Find(names[0].c_str()), 0);
    EXPECT_EQ(Variable_BuiltIn_Find(names[1].c_str()), -1);
}

TEST_F(BuiltInTest, The501stRegistrationIsRefused)
{
    static std::vector<std::string> names;
    names.clear();
    for (int i = 0; i < kBuiltinVariableMax + 1; ++i)
        names.push_back("var" + std::to_string(i));
    for (int i = 0; i < kBuiltinVariableMax; ++i)
        Variable_BuiltIn_Add(names[i].c_str(), GetColour, nullptr);
    testing::internal::CaptureStderr();
    Variable_BuiltIn_Add(names[kBuiltinVariableMax].c_str(), GetColour, nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Orrery: INTERNAL ERROR: Adding too many variables\n");
    EXPECT_EQ(Variable_BuiltInCount, kBuiltinVariableMax);
    EXPECT_EQ(Variable_BuiltIn_Find(names[kBuiltinVariableMax].c_str()), -1);
    EXPECT_EQ(Variable_BuiltIn_Find(names[kBuiltinVariableMax - 1].c_str()), kBuiltinVariableMax - 1);
}

} // namespace
