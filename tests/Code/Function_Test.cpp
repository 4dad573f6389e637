// The built-in registry: registration, lookup order and growth.
#include "engine/Code/Code_Function.h"
#include "tests/support/Test_Support.h"

#include <cstring>

namespace {

void Nothing(DynValue*, CGameInstance*, CGameInstance*, int32_t, DynValue*) {}
void Other(DynValue*, CGameInstance*, CGameInstance*, int32_t, DynValue*) {}

int32_t ScriptsNamedDraw(const char* name)
{
    return strcmp(name, "draw_sprite") == 0 ? 7 : -1;
}

int32_t OneExtension(const char* name)
{
    return strcmp(name, "ext_call") == 0 ? 3 : -1;
}

class Registry : public testing::Test {
protected:
    void SetUp() override
    {
        Code_Function_Add("draw_sprite", Nothing, 4);
        Code_Function_Add("script_execute", Nothing, -1);
        Code_Function_Add("ext_call", Nothing, 0);
    }
    void TearDown() override
    {
        Code_Function_SetScriptLookup(nullptr);
        Code_Function_SetExtensionLookup(nullptr);
        Code_CompiledMode = true;
        Code_Function_Clear();
    }
};

} // namespace

TEST_F(Registry, FindsScriptsThenExtensionsThenBuiltins)
{
    int32_t index = 42;
    EXPECT_TRUE(Code_Function_Find("draw_sprite", &index));
    EXPECT_EQ(index, 0);
    Code_Function_SetScriptLookup(ScriptsNamedDraw);
    Code_Function_SetExtensionLookup(OneExtension);
    EXPECT_TRUE(Code_Function_Find("draw_sprite", &index));
    EXPECT_EQ(index, 100007);
    EXPECT_TRUE(Code_Function_Find("ext_call", &index));
    EXPECT_EQ(index, 500003);

    EXPECT_TRUE(Code_Function_Find("script_execute", &index));
    EXPECT_EQ(index, 1);
    Code_CompiledMode = false;
    EXPECT_TRUE(Code_Function_Find("script_execute", &index));
    EXPECT_EQ(index, 499999);

    for (const char* missing : {"", "Draw_Sprite", "nothing_here"}) {
        index = 5;
        EXPECT_FALSE(Code_Function_Find(missing, &index)) << missing;
        EXPECT_EQ(index, -1);
    }
    EXPECT_FALSE(Code_Function_Find(nullptr, &index));
}

TEST_F(Registry, InfoReplaceAndGrowth)
{
    const char* name = "untouched";
    BuiltinFunction function = nullptr;
    int32_t argc = 99;
    Code_Function_GetInfo(Code_Function_Count(), &name, &function, &argc);
    EXPECT_STREQ(name, "untouched");
    EXPECT_EQ(argc, 99);
    Code_Function_GetInfo(0, &name, &function, &argc);
    EXPECT_STREQ(name, "draw_sprite");
    EXPECT_EQ(function, &Nothing);
    EXPECT_EQ(argc, 4);
    EXPECT_EQ(Code_Function_Entry(0)->reserved, -1);

    Code_Function_Replace("draw_sprite", Other);
    Code_Function_Replace("no_such", Other);
    Code_Function_GetInfo(0, &name, &function, &argc);
    EXPECT_EQ(function, &Other);

    // Past the first 500 entries, and a name longer than 63 characters is cut.
    std::string longName(80, 'x');
    for (int i = 0; i < 600; ++i)
        Code_Function_Add(i == 599 ? longName.c_str() : ("f" + std::to_string(i)).c_str(), Nothing, i);
    int32_t index;
    ASSERT_TRUE(Code_Function_Find("f598", &index));
    EXPECT_EQ(index, 3 + 598);
    EXPECT_EQ(strlen(Code_Function_Entry(602)->name), 63u);
    EXPECT_EQ(Code_Function_Entry(0)->function, &Other);
}
