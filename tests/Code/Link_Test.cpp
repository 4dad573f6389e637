// The compiled-code link: a record with three compiled functions, variable and function references
// and a script chunk, loaded and run as the game runs it.
#include "tests/support/Test_Support.h"

#include "engine/Code/Code_CallStack.h"
#include "engine/Code/Code_CodeObject.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Link.h"
#include "engine/Code/Code_Value.h"
#include "engine/Code/Code_Call.h"
#include "engine/Code/Code_Function.h"
#include "engine/Runner/Runner_Form.h"
#include "engine/Script/Script_Main.h"
#include "engine/Variable/Variable_BuiltIn.h"
#include "engine/Variable/Variable_Names.h"
#include "tools/datafile/DataFile_Writer.h"

#include <string>

namespace {

ScriptFrame* g_Head = nullptr;

// What the scripts saw.
int32_t g_SeenArgc = -1;
std::string g_SeenText;
double g_SeenReal = 0;
bool g_FailInC = false;

int32_t GetZero(CGameInstance*, int32_t, DynValue* destination)
{
    *destination = DynValue_Real(0);
    return 1;
}

DynValue* Script_C(CGameInstance*, CGameInstance*, DynValue* result, int32_t, DynValue**)
{
    ScriptFrameScope frame(g_Head, "qxs_Script_C");
    frame.SetLine(31);
    if (g_FailInC)
        Error_Fatal("Variable %s not set before reading it.", "enemyState");
    return result;
}

DynValue* Script_B(CGameInstance* self, CGameInstance* other, DynValue* result, int32_t, DynValue**)
{
    ScriptFrameScope frame(g_Head, "qxs_Script_B");
    frame.SetLine(12);
    frame.SetLine(20);
    return Script_C(self, other, result, 0, nullptr);
}

DynValue* Script_A(CGameInstance* self, CGameInstance* other, DynValue* result, int32_t argc, DynValue** args)
{
    ScriptFrameScope frame(g_Head, "qxs_Script_A");
    frame.SetLine(7);
    g_SeenArgc = argc;
    if (argc >= 2) {
        g_SeenText = args[0]->str->text;
        g_SeenReal = args[1]->real;
    }
    frame.SetLine(9);
    return Script_B(self, other, result, 0, nullptr);
}

VariableRef g_Alpha = {"alpha", 0};
VariableRef g_Beta = {"beta", 1};
VariableRef g_X = {"x", -1};
VariableRef g_Gamma = {"gamma", -1};
VariableRef g_BetaAgain = {"beta", -1};
VariableRef* g_VariableRefs[] = {&g_Alpha, &g_Beta, &g_X, &g_Gamma, &g_BetaAgain, nullptr};
FunctionRef g_Abs = {"abs", -1};
FunctionRef g_Max = {"max", -1};
FunctionRef g_AbsAgain = {"abs", -1};
FunctionRef* g_FunctionRefs[] = {&g_Abs, &g_Max, &g_AbsAgain, nullptr};

void F_Nothing(DynValue*, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
}

CodeTableEntry g_CodeTable[] = {
    {"qxs_Script_A", Script_A},
    {"qxs_Script_B", Script_B},
    {"qxs_Script_C", Script_C},
    {"qxs_Object_obj_door_Step_0", nullptr},
    {nullptr, nullptr},
};

class LinkTest : public testing::Test {
protected:
    void SetUp() override
    {
        Test_ClearErrors();
        g_ErrorHeadless = true;
        Variable_BuiltIn_Free();
        Variable_BuiltIn_Add("x", GetZero, nullptr);
        Variable_BuiltIn_Add("room", GetZero, nullptr);
        Code_Function_Clear();
        Code_Function_Add("min", F_Nothing, -1);
        Code_Function_Add("max", F_Nothing, -1);
        Code_Function_Add("abs", F_Nothing, 1);
        g_Abs.index = g_Max.index = g_AbsAgain.index = -1;
        g_FunctionRefs[3] = nullptr;
        g_Alpha.id = 0;
        g_Beta.id = 1;
        g_X.id = -1;
        g_Gamma.id = -1;
        g_BetaAgain.id = -1;
        record = {};
        record.declaredVariableCount = 2;
        record.instanceVariableCount = 2;
        record.codeCount = 4;
        record.variableRefs = g_VariableRefs;
        record.functionRefs = g_FunctionRefs;
        record.codeTable = g_CodeTable;
        record.callStackHead = &g_Head;
        Code_Link_Set(&record);
        g_FailInC = false;
        g_SeenArgc = -1;
    }
    void TearDown() override
    {
        Script_Free();
        DataFile_Release();
        Code_Function_Clear();
        Code_ClearTable();
        Code_Link_Set(nullptr);
        Code_Variable_Reset();
        Variable_BuiltIn_Free();
        Error_ClearAbort();
        Error_Location = {0, 0, -1, 0, -1, nullptr, false};
        Error_Services = {};
        g_ErrorHeadless = false;
        Test_SetThrowOnFatal(true);
        Test_ClearErrors();
    }

    // Both passes of the loader over a data file holding the scripts, then preparation.
    bool Load(const std::vector<DFScript>& scripts)
    {
        CDataFileWriter writer;
        writer.WriteGeneral(DFGeneral{});
        writer.WriteScripts(scripts);
        writer.WriteStrings();
        bytes = writer.Finish();
        if (!Code_Load(bytes.data(), uint32_t(bytes.size())) || !LoadGameData())
            return false;
        return Script_Prepare(nullptr, 0);
    }

    std::vector<uint8_t> bytes;
    CodeLinkRecord record;
};

const std::vector<DFScript> kScripts = {
    {false, "A", 0},
    {false, "B", 1},
    {true, "", -1},
    {false, "C", 2},
    {false, "nothing", -1},
};

TEST_F(LinkTest, LoadGivesTheSpecifiedIdsAndBindsScriptsByCodeIndex)
{
    ASSERT_TRUE(Load(kScripts));
    EXPECT_EQ(g_Alpha.id, 100000);
    EXPECT_EQ(g_Beta.id, 100001);
    EXPECT_EQ(g_X.id, Variable_BuiltIn_Find("x"));
    EXPECT_EQ(g_X.id, 0);
    EXPECT_EQ(g_Gamma.id, 100002);      // first name outside the declared list
    EXPECT_EQ(g_BetaAgain.id, 100001);  // an undeclared reference to a declared name
    EXPECT_EQ(g_Abs.index, 2);
    EXPECT_EQ(g_Max.index, 1);
    EXPECT_EQ(g_AbsAgain.index, 2);

    EXPECT_EQ(Variable_GetName(nullptr, VARIABLE_SCOPE_INSTANCE, 100001), std::string("beta"));
    EXPECT_EQ(Variable_GetName(nullptr, VARIABLE_SCOPE_GLOBAL, 100000), std::string("alpha"));
    EXPECT_EQ(Variable_Find("beta", 1), 100001);
    EXPECT_EQ(Variable_Find("beta", 0), 100001);
    EXPECT_EQ(Variable_Find("room", 3), 1);

    EXPECT_EQ(Script_Count(), 5);
    EXPECT_EQ(Script_GetScript(3)->compiledEntry, &g_CodeTable[2]);
    EXPECT_EQ(Script_GetScript(4)->compiledEntry, nullptr);
    EXPECT_FALSE(Script_Exists(2));
    EXPECT_EQ(Script_FindByName("C"), 3);
    EXPECT_EQ(Script_GetName(2), std::string("<undefined>"));
}

TEST_F(LinkTest, PerformPassesTheArgumentsAndFreesThem)
{
    ASSERT_TRUE(Load(kScripts));
    DynValue args[2];
    Value_MakeString(args[0], "door");
    args[0].flags = 0;
    args[1] = DynValue_Real(2.5);
    SharedString* text = args[0].str;
    ++text->refCount;  // kept alive to see the argument's reference go
    ScriptArguments record{2, args};
    DynValue result = DynValue_Real(0);

    ASSERT_TRUE(Script_Perform(0, nullptr, nullptr, 2, &result, &record));
    EXPECT_EQ(g_SeenArgc, 2);
    EXPECT_EQ(g_SeenText, "door");
    EXPECT_EQ(g_SeenReal, 2.5);
    EXPECT_EQ(args[0].Kind(), KIND_UNDEFINED);
    EXPECT_EQ(args[1].Kind(), KIND_UNDEFINED);
    EXPECT_EQ(text->refCount, 1);
    SharedString::Release(text);
    EXPECT_EQ(Script_CurrentArguments, nullptr);
    EXPECT_EQ(Script_CurrentArgumentCount, 0);
    EXPECT_EQ(g_Head, nullptr);

    // An empty entry and an index outside the table run nothing and leave the arguments alone.
    DynValue kept = DynValue_Real(4);
    ScriptArguments one{1, &kept};
    EXPECT_FALSE(Script_Perform(2, nullptr, nullptr, 1, &result, &one));
    EXPECT_FALSE(Script_Perform(5, nullptr, nullptr, 1, &result, &one));
    EXPECT_FALSE(Script_Perform(-1, nullptr, nullptr, 1, &result, &one));
    EXPECT_EQ(kept.real, 4);

    // A count beyond the record's values is held to the record.
    g_SeenArgc = -1;
    EXPECT_TRUE(Script_Perform(0, nullptr, nullptr, 3, &result, &one));
    EXPECT_EQ(g_SeenArgc, 1);
    EXPECT_EQ(kept.Kind(), KIND_UNDEFINED);
    EXPECT_TRUE(Script_Perform(0, nullptr, nullptr, 2, &result, nullptr));
    EXPECT_EQ(g_SeenArgc, 0);
}

TEST_F(LinkTest, FatalErrorThreeScriptsDeepReportsTheCallStackInnermostFirst)
{
    ASSERT_TRUE(Load(kScripts));
    Error_Services.eventName = [](int32_t type, int32_t number) -> const char* {
        return type == 3 && number == 0 ? " Step Event0" : nullptr;
    };
    Error_Services.objectName = [](int32_t index) -> const char* { return index == 12 ? "DATA" : nullptr; };
    Error_Location.eventType = 3;
    Error_Location.eventNumber = 0;
    Error_Location.objectIndex = 12;
    Error_Location.actionNumber = 0;
    g_FailInC = true;
    DynValue result = DynValue_Real(0);
    try {
        Script_Perform(0, nullptr, nullptr, 0, &result, nullptr);
        ADD_FAILURE() << "the fatal error returned";
    } catch (const FatalError& error) {
        EXPECT_STREQ(error.what(), "Variable enemyState not set before reading it.");
    }
    const std::string hashes(92, '#');
    const std::string dashes(92, '-');
    EXPECT_EQ(std::string(Error_GetLast()),
              hashes + "\n" +
                  "FATAL ERROR in\naction number 1\nof  Step Event0\nfor object DATA:\n\n\n"
                  "Variable enemyState not set before reading it.\n" +
                  hashes + "\n" + dashes + "\n" +
                  "called from - qxs_Script_C (line 31)\n"
                  "called from - qxs_Script_B (line 20)\n"
                  "called from - qxs_Script_A (line 9)\n");
    // Every frame was popped on the way out.
    EXPECT_EQ(g_Head, nullptr);
    EXPECT_TRUE(Error_AbortUnderWay());
}

TEST_F(LinkTest, EntryWithoutCompiledFunctionLogsItsNameOnce)
{
    ASSERT_TRUE(Load(kScripts));
    int32_t position = Code_AddCode(3, false);
    CCode* code = Code_GetCode(position);
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->name, std::string("qxs_Object_obj_door_Step_0"));
    DynValue result = DynValue_Real(0);
    testing::internal::CaptureStderr();
    Code_Execute(nullptr, nullptr, code, &result, nullptr);
    Code_Execute(nullptr, nullptr, code, &result, nullptr);
    std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_EQ(logged, "No compiled function for qxs_Object_obj_door_Step_0\n");
}

TEST_F(LinkTest, CodeIndexOutsideTheTableFailsTheLoadNamingTheScript)
{
    EXPECT_FALSE(Load({{false, "A", 0}, {false, "scr_far", 4}, {false, "scr_never", 99}}));
    EXPECT_NE(std::string(Error_GetLast()).find("FATAL ERROR in\n"), std::string::npos);
    EXPECT_NE(std::string(Error_GetLast())
                  .find("COMPILATION ERROR in Script: scr_far\nCode index 4 is outside the compiled code (4 functions)"),
              std::string::npos);
    EXPECT_TRUE(Error_AbortUnderWay());

    // Global initialisation code and code objects are checked the same way.
    Error_ClearAbort();
    DataFile_Release();
    ASSERT_TRUE(Load(kScripts));
    const int32_t glob[] = {1, -2};
    EXPECT_THROW(Script_Prepare(glob, 2), FatalError);
    ASSERT_FALSE(Test_Errors().empty());
    EXPECT_EQ(Test_Errors().back(),
              "Code index -2 of the global initialisation code is outside the compiled code (4 functions)");
    EXPECT_THROW(Code_AddCode(4, false), FatalError);
}

TEST_F(LinkTest, UnresolvedFunctionReferenceFailsTheLoadNamingIt)
{
    struct Case {
        const char* name;
        std::string error;
    };
    const Case cases[] = {
        {"instance_create_depht", "Function instance_create_depht called by the compiled code is not a built-in or "
                                  "extension function"},
        {"", "Function  called by the compiled code is not a built-in or extension function"},
        // Scripts are called directly, never through a function reference.
        {"C", "Function C called by the compiled code resolves to 100003, not a built-in or extension function"},
    };
    for (const Case& c : cases) {
        FunctionRef bad = {c.name, 0};
        g_FunctionRefs[3] = &bad;
        DataFile_Release();
        Test_ClearErrors();
        EXPECT_THROW(Load(kScripts), FatalError) << c.name;
        ASSERT_EQ(Test_Errors().size(), 1u);
        EXPECT_EQ(Test_Errors()[0], c.error);
        EXPECT_EQ(bad.index, c.name[0] == 'C' ? 100003 : -1);
        g_FunctionRefs[3] = nullptr;
    }
}

} // namespace
