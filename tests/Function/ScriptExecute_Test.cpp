// script_execute and the script queries over a data file whose script is bound to compiled code.
#include "engine/Code/Code_CodeObject.h"
#include "engine/Code/Code_Link.h"
#include "engine/Function/Function_Data_Structures/Ds_Builtins.h"
#include "engine/Function/Function_Data_Structures/Ds_Table.h"
#include "engine/Function/Function_Resource.h"
#include "engine/Function/Function_Services.h"
#include "engine/Runner/Runner_Form.h"
#include "engine/Script/Script_Main.h"
#include "engine/Variable/Variable_BuiltIn.h"
#include "engine/Variable/Variable_Names.h"
#include "tests/support/Test_Builtins.h"
#include "tools/datafile/DataFile_Writer.h"

namespace {

// What the script saw: its argument count (and argument_count), and the sum of its arguments.
int32_t g_SeenArgc = -1;
int32_t g_SeenCount = -1;
double g_SeenSum = 0;

DynValue* Script_Sum(CGameInstance*, CGameInstance*, DynValue* result, int32_t argc, DynValue** args)
{
    g_SeenArgc = argc;
    g_SeenCount = Script_CurrentArgumentCount;
    g_SeenSum = 0;
    for (int32_t i = 0; i < argc; ++i)
        g_SeenSum += args[i]->real;
    *result = DynValue_Real(g_SeenSum);
    return result;
}

CodeTableEntry g_CodeTable[] = {{"qxs_Script_sum", Script_Sum}, {nullptr, nullptr}};
VariableRef* g_NoVariables[] = {nullptr};

class ScriptExecuteTest : public BuiltinCallTest {
protected:
    void SetUp() override
    {
        BuiltinCallTest::SetUp();
        g_ErrorHeadless = true;
        record = {};
        record.codeCount = 1;
        record.variableRefs = g_NoVariables;
        record.codeTable = g_CodeTable;
        Code_Link_Set(&record);
        CDataFileWriter writer;
        writer.WriteGeneral(DFGeneral{});
        writer.WriteScripts({{false, "sum", 0}});
        writer.WriteStrings();
        bytes = writer.Finish();
        ASSERT_TRUE(Code_Load(bytes.data(), uint32_t(bytes.size())));
        ASSERT_TRUE(LoadGameData());
        ASSERT_TRUE(Script_Prepare(nullptr, 0));
        Code_Function_Clear();
        Resource_RegisterFunctions();
    }
    void TearDown() override
    {
        Script_Free();
        DataFile_Release();
        Code_ClearTable();
        Code_Link_Set(nullptr);
        Code_Variable_Reset();
        Variable_BuiltIn_Free();
        g_ErrorHeadless = false;
        BuiltinCallTest::TearDown();
    }
    CodeLinkRecord record;
    std::vector<uint8_t> bytes;
};

TEST_F(ScriptExecuteTest, PassesAtMostFifteenArgumentsAndAnswersTheScriptsResult)
{
    EXPECT_EQ(Real("script_exists", {0}), 1);
    EXPECT_EQ(Text("script_get_name", {0}), "sum");
    EXPECT_EQ(Text("script_get_name", {4}), "<undefined>");
    EXPECT_EQ(Text("script_get_text", {4}), "");

    std::vector<Value> args{Value(0)};
    for (int i = 1; i <= 20; ++i)
        args.emplace_back(i);
    EXPECT_EQ(Call("script_execute", args).real(), 120) << "1 + 2 + ... + 15";
    EXPECT_EQ(g_SeenArgc, 15);
    EXPECT_EQ(g_SeenCount, 15);
    EXPECT_EQ(Script_CurrentArgumentCount, 0) << "restored after the run";

    EXPECT_EQ(Call("script_execute", {3, 1}).kind(), uint32_t(KIND_UNDEFINED));
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"Trying to execute non-existing script."});
}

// The platform callback queue: runs of (script, n, n arguments); anything else at a record's start
// is skipped, and a record cut short passes only the values that are there.
TEST_F(ScriptExecuteTest, PlatformCallbacksRunTheQueuedScriptCalls)
{
    Ds_Init();
    Ds_RegisterBuiltins();
    const double queue = Real("ds_queue_create");
    Platform_ProcessEvents();   // no queue yet: nothing happens
    for (const Value& v : {Value("not a call"), Value(-1), Value(0), Value(3), Value(1), Value(2), Value(3)})
        Call("ds_queue_enqueue", {queue, v});
    Platform_SetCallbackQueue(int32_t(queue));
    Platform_ProcessEvents();
    EXPECT_EQ(g_SeenArgc, 3);
    EXPECT_EQ(g_SeenSum, 6);
    EXPECT_EQ(Real("ds_queue_size", {queue}), 0);

    for (const Value& v : {Value(0), Value(3), Value(4)})
        Call("ds_queue_enqueue", {queue, v});
    Platform_ProcessEvents();
    EXPECT_EQ(g_SeenArgc, 1);
    EXPECT_EQ(g_SeenSum, 4);
    Platform_SetCallbackQueue(-1);
    Ds_Free();
}

} // namespace
