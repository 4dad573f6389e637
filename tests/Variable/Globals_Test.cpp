// Global variables: the global object, reads and writes by id, declared flags, method values of
// function names, and the globals block of a saved game.
#include "tests/Object/Object_World.h"

#include "engine/Buffer/Buffer_Binary.h"
#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_ValueBinary.h"
#include "engine/Object/Object_Collector.h"

using namespace world;

namespace {

void F_Title(DynValue*, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
}

class GlobalsTest : public ObjectWorld {
protected:
    void SetUp() override
    {
        ObjectWorld::SetUp();
        Load();
    }
    void TearDown() override
    {
        Code_Function_Clear();
        ObjectWorld::TearDown();
    }
    static DynValue* Slot(int32_t id) { return Variable_GlobalObject->GetSlot(id - VARIABLE_USER_BASE); }
};

TEST_F(GlobalsTest, WritesMarkNewGlobalsAndKeepTheFlagsOfOldOnes)
{
    ASSERT_NE(Variable_GlobalObject, nullptr);
    EXPECT_EQ(Variable_ScopeChain, Variable_GlobalObject);
    EXPECT_EQ(Variable_GlobalObject->slotCount, 3);
    EXPECT_EQ(Variable_GlobalObject->slots, nullptr);
    EXPECT_EQ(Variable_GlobalObject->generation, 3);

    Variable_SetGlobal(kHp, ARRAY_NO_INDEX, DynValue_Real(2));
    EXPECT_EQ(Slot(kHp)->flags, 7u);
    Slot(kHp)->flags = 1;
    Variable_SetGlobal(kHp, ARRAY_NO_INDEX, DynValue_Real(3));
    EXPECT_EQ(Slot(kHp)->flags, 1u);
    DynValue v = DynValue_Undefined();
    EXPECT_EQ(Variable_GetGlobal(kHp, ARRAY_NO_INDEX, v), 1);
    EXPECT_EQ(v.real, 3.0);
    EXPECT_EQ(GC_CurrentOwner(), nullptr);
}

TEST_F(GlobalsTest, AnUnsetGlobalNamedLikeAFunctionReadsAsAMethod)
{
    Code_Function_Add("title", F_Title, 0);
    DynValue v = DynValue_Undefined();
    EXPECT_EQ(Variable_GetGlobal(kTitle, ARRAY_NO_INDEX, v), 1);
    ASSERT_EQ(v.Kind(), KIND_OBJECT);
    EXPECT_STREQ(DynValue_KindName(v), "method");
    EXPECT_EQ(static_cast<CScriptFunctionObject*>(v.obj)->callHook, F_Title);
    CScriptObject::Dispose(v.obj, false);

    // A global without a function's name stays unset; a set one reads as its value.
    EXPECT_EQ(Variable_GetGlobal(kHp, ARRAY_NO_INDEX, v), 1);
    EXPECT_EQ(v.Kind(), KIND_UNSET);
    Variable_SetGlobal(kTitle, ARRAY_NO_INDEX, DynValue_Real(1));
    EXPECT_EQ(Variable_GetGlobal(kTitle, ARRAY_NO_INDEX, v), 1);
    EXPECT_EQ(v.Kind(), KIND_REAL);
}

TEST_F(GlobalsTest, DeclaredFlags)
{
    EXPECT_EQ(Variable_GlobalFlagCount(), 10000);
    EXPECT_FALSE(Variable_IsGlobalDeclared(5));
    EXPECT_FALSE(Variable_IsGlobalDeclared(kTitle));
    Variable_SetGlobalDeclared(kTitle, true);
    Variable_SetGlobalDeclared(5, true);  // not a global's id: ignored
    EXPECT_TRUE(Variable_IsGlobalDeclared(kTitle));
    EXPECT_FALSE(Variable_IsGlobalDeclared(VARIABLE_USER_BASE + 10000));
    Variable_BuiltIn_Free();
    EXPECT_EQ(Variable_GlobalFlagCount(), 0);
    EXPECT_FALSE(Variable_IsGlobalDeclared(kTitle));
}

TEST_F(GlobalsTest, SavedGlobalsComeBack)
{
    Variable_SetGlobal(kHp, ARRAY_NO_INDEX, DynValue_Real(2.5));
    DynValue text = DynValue_Undefined();
    Value_MakeString(text, "saved");
    Variable_SetGlobal(kTitle, ARRAY_NO_INDEX, text);
    text.Destroy();
    Variable_SetGlobal(VARIABLE_USER_BASE + 2, 1, DynValue_Real(9));
    Variable_SetGlobalDeclared(kTitle, true);

    IBuffer buffer(16, buffer_grow, 1);
    Variable_SaveGame(&buffer);
    Variable_SetGlobal(kHp, ARRAY_NO_INDEX, DynValue_Real(0));
    Value_SetString(*Slot(kTitle), "changed");
    Variable_SetGlobal(VARIABLE_USER_BASE + 2, ARRAY_NO_INDEX, DynValue_Real(0));
    Variable_InitGlobalFlags();

    buffer.Seek(buffer_seek_start, 0);
    EXPECT_EQ(Variable_LoadGame(&buffer), 1);
    EXPECT_EQ(Slot(kHp)->real, 2.5);
    ASSERT_EQ(Slot(kTitle)->Kind(), KIND_STRING);
    EXPECT_STREQ(Slot(kTitle)->str->text, "saved");
    DynValue element = DynValue_Undefined();
    EXPECT_EQ(Variable_GetGlobal(VARIABLE_USER_BASE + 2, 1, element), 1);
    EXPECT_EQ(element.real, 9.0);
    EXPECT_TRUE(Variable_IsGlobalDeclared(kTitle));
    EXPECT_FALSE(Variable_IsGlobalDeclared(kHp));
    EXPECT_EQ(Variable_GlobalFlagCount(), 10000);
}

TEST_F(GlobalsTest, SavesOfAnotherShapeAreRefused)
{
    auto save = [](int32_t count, int32_t flagCount) {
        auto* buffer = new IBuffer(16, buffer_grow, 1);
        buffer->Write(buffer_s32, DynValue_Real(count));
        for (int32_t i = 0; i < 3; ++i)
            DynValue_WriteToBuffer(DynValue_Real(i), buffer);
        buffer->Write(buffer_s32, DynValue_Real(flagCount));
        for (int32_t i = 0; i < 2 && i < flagCount; ++i)
            buffer->Write(buffer_s32, DynValue_Real(1));
        buffer->Seek(buffer_seek_start, 0);
        return buffer;
    };
    struct Case {
        int32_t count, flagCount;
        std::string error;
        int32_t flagsAfter;
    } cases[] = {
        {3, 2, "", 2},
        {3, 0, "", 0},                                      // no flags: the array goes
        {4, 2, "Save game format has changed", 2},           // goes on with the game's own count
        {3, 1000000, "Save game format has changed", 10000}, // more flags than the save holds
        {3, -5, "Save game format has changed", 10000},
    };
    // Errors are recorded and the load goes on, as it does when the report returns.
    Test_SetThrowOnFatal(false);
    for (const Case& c : cases) {
        Variable_InitGlobalFlags();
        Test_ClearErrors();
        Error_ClearAbort();
        IBuffer* buffer = save(c.count, c.flagCount);
        EXPECT_EQ(Variable_LoadGame(buffer), 1);
        std::vector<std::string> expected;
        if (!c.error.empty())
            expected.push_back(c.error);
        EXPECT_EQ(Test_Errors(), expected) << c.count << " " << c.flagCount;
        EXPECT_EQ(Variable_GlobalFlagCount(), c.flagsAfter) << c.count << " " << c.flagCount;
        EXPECT_EQ(Slot(VARIABLE_USER_BASE + 2)->real, 2.0);
        delete buffer;
    }
}

} // namespace
