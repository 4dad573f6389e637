// The script table: loading, lookups by name and index, binding failures and freeing.
#include "tests/support/Test_Support.h"

#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Link.h"
#include "engine/Code/Code_Value.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Runner/Runner_FormRecords.h"
#include "engine/Script/Script_Main.h"

#include <string>

namespace {

int g_Calls = 0;

DynValue* Count(CGameInstance*, CGameInstance*, DynValue* result, int32_t, DynValue**)
{
    ++g_Calls;
    *result = DynValue_Real(7);
    return result;
}

CodeTableEntry g_Table[] = {{"qxs_Script_scr_a", Count}, {"qxs_Script_scr_b", Count}, {nullptr, nullptr}};

class ScriptTest : public testing::Test {
protected:
    void SetUp() override
    {
        record = {};
        record.codeCount = 2;
        record.codeTable = g_Table;
        Code_Link_Set(&record);
        g_ErrorHeadless = true;
        g_Calls = 0;
    }
    void TearDown() override
    {
        testing::internal::CaptureStderr();
        Script_Free();
        testing::internal::GetCapturedStderr();
        Code_Link_Set(nullptr);
        Error_ClearAbort();
        g_ErrorHeadless = false;
    }
    CodeLinkRecord record;
};

TEST_F(ScriptTest, LookupsByNameAndIndex)
{
    const DataFileScript entries[] = {
        {true, "scr_a", 0}, {true, "scr_twice", 1}, {false, "ignored", 0}, {true, "scr_twice", 0}};
    EXPECT_EQ(Script_Load(entries, 4), 1);
    ASSERT_TRUE(Script_Prepare(nullptr, 0));
    EXPECT_EQ(Script_Count(), 4);
    EXPECT_EQ(Script_FindByName("scr_twice"), 3);  // the later of two
    EXPECT_EQ(Script_FindByName("ignored"), -1);
    EXPECT_EQ(Script_FindByName(nullptr), -1);
    EXPECT_EQ(Script_GetName(-1), std::string("<undefined>"));
    EXPECT_EQ(Script_GetName(4), std::string("<undefined>"));
    EXPECT_EQ(Script_GetName(1), std::string("scr_twice"));
    EXPECT_EQ(Script_GetScript(2), nullptr);
    EXPECT_TRUE(Script_Exists(0));
    EXPECT_FALSE(Script_Exists(2));
    EXPECT_EQ(Script_FindSharingCode("scr_a"), nullptr);  // compiled scripts share no bytecode

    DynValue result = DynValue_Real(0);
    EXPECT_TRUE(Script_Perform(3, nullptr, nullptr, 0, &result, nullptr));
    EXPECT_EQ(g_Calls, 1);
    EXPECT_EQ(result.real, 7);

    char* text = Script_GetScript(0)->GetText();
    EXPECT_STREQ(text, "");
    MEM_FREE(text);
}

TEST_F(ScriptTest, InitAndFreeEmptyTheTable)
{
    const DataFileScript entries[] = {{true, "scr_a", 0}, {true, "scr_b", 1}};
    Script_Load(entries, 2);
    testing::internal::CaptureStderr();
    Script_Init();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Script_Init called with Script_Main_number 2\n");
    EXPECT_EQ(Script_Count(), 0);
    testing::internal::CaptureStderr();
    Script_Init();  // nothing to empty: nothing said
    Script_Free();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Script_Free called\n");
}

TEST_F(ScriptTest, ScriptsBindOnlyToCompiledCode)
{
    struct Case {
        bool linked;
        bool compiled;
        int32_t code;
        bool binds;
        const char* reason;
    };
    const Case cases[] = {
        {false, true, -1, true, nullptr},  // no code: nothing to bind
        {false, true, 0, false, "Code index 0 is outside the compiled code (0 functions)"},
        {true, true, 2, false, "Code index 2 is outside the compiled code (2 functions)"},
        {true, false, 0, false, "The data file carries no code"},
    };
    for (const Case& c : cases) {
        Code_Link_Set(c.linked ? &record : nullptr);
        Code_CompiledMode = c.compiled;
        Error_ClearAbort();
        testing::internal::CaptureStderr();
        Script_Init();
        const DataFileScript entries[] = {{true, "scr_lonely", c.code}};
        Script_Load(entries, 1);
        EXPECT_EQ(Script_Prepare(nullptr, 0), c.binds);
        testing::internal::GetCapturedStderr();
        if (c.reason) {
            EXPECT_NE(std::string(Error_GetLast()).find(std::string("COMPILATION ERROR in Script: scr_lonely\n") + c.reason),
                      std::string::npos)
                << c.reason;
        }
    }
    Code_CompiledMode = true;
}

} // namespace
