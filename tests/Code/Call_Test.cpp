// Calls from compiled code by number: built-ins by registry index, scripts by script index and
// extension functions by id.
#include "tests/support/Test_Support.h"

#include "engine/Code/Code_Call.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Link.h"
#include "engine/Code/Code_Value.h"
#include "engine/Extension/Extension_Call.h"
#include "engine/Extension/Extension_Main.h"
#include "engine/Object/Object_ScriptObject.h"
#include "engine/Runner/Runner_Form.h"
#include "engine/Runner/Runner_FormRecords.h"
#include "engine/Variable/Variable_Access.h"
#include "engine/Script/Script_Main.h"
#include "tools/datafile/DataFile_Writer.h"

#include <cctype>
#include <string>
#include <vector>

namespace {

// ---- built-ins

std::vector<std::string> g_Seen;  // the running built-in's name at each observation
int32_t g_SeenArgc = -1;
uint32_t g_SeenResultKind = 0;

std::string Running()
{
    return Code_CurrentBuiltinName ? Code_CurrentBuiltinName->name : "<none>";
}

void F_Inner(DynValue* result, CGameInstance*, CGameInstance*, int32_t argc, DynValue*)
{
    g_Seen.push_back(Running());
    g_SeenArgc = argc;
    g_SeenResultKind = result->kind;
    *result = DynValue_Real(1);
}

void F_Outer(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t, DynValue*)
{
    g_Seen.push_back(Running());
    int32_t inner = -1;
    Code_Function_Find("inner", &inner);
    DynValue innerResult = DynValue_Undefined();
    VM_CallBuiltin(self, other, &innerResult, 0, inner, nullptr);
    g_Seen.push_back(Running());
    *result = DynValue_Real(innerResult.real + 1);
}

// The answer is the first argument's text in capitals: it reads its argument after writing nothing yet.
void F_Upper(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    std::string text = args[0].str->text;
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    Value_MakeString(*result, text.c_str());
}

void F_Fails(DynValue*, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    Error_Fatal("%s argument %d incorrect type (%s) expecting a Number (QVGR)", Code_CurrentBuiltinName->name, 1,
                "string");
}

// Four reals summed, as the benchmark's built-in does.
void F_Sum(DynValue* result, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)
{
    double sum = 0;
    for (int32_t i = 0; i < argc; ++i)
        sum += args[i].real;
    *result = DynValue_Real(sum);
}

class CallTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_ErrorHeadless = true;
        Code_Function_Clear();
        Code_Function_Add("outer", F_Outer, 0);
        Code_Function_Add("inner", F_Inner, -1);
        Code_Function_Add("string_upper", F_Upper, 1);
        Code_Function_Add("fails", F_Fails, 1);
        Code_Function_Add("sum", F_Sum, -1);
        g_Seen.clear();
        Code_CurrentBuiltinName = nullptr;
    }
    void TearDown() override
    {
        Code_Function_Clear();
        Code_CurrentBuiltinName = nullptr;
        g_ErrorHeadless = false;
    }
};

TEST_F(CallTest, NestedBuiltinCallsRestoreTheRunningName)
{
    DynValue result = DynValue_Real(0);
    VM_CallBuiltin(nullptr, nullptr, &result, 0, 0, nullptr);
    EXPECT_EQ(g_Seen, (std::vector<std::string>{"outer", "inner", "outer"}));
    EXPECT_EQ(Code_CurrentBuiltinName, nullptr);
    EXPECT_EQ(result.real, 2);
    // The inner call had no arguments and an undefined result on entry.
    EXPECT_EQ(g_SeenArgc, 0);
    EXPECT_EQ(g_SeenResultKind, uint32_t(KIND_UNDEFINED));

    // An error that unwinds through a built-in restores the name as well.
    DynValue arg = DynValue_Real(1);
    DynValue* args[] = {&arg};
    try {
        VM_CallBuiltin(nullptr, nullptr, &result, 1, 3, args);
        ADD_FAILURE() << "the error returned";
    } catch (const FatalError& error) {
        EXPECT_STREQ(error.what(), "fails argument 1 incorrect type (string) expecting a Number (QVGR)");
    }
    EXPECT_EQ(Code_CurrentBuiltinName, nullptr);
    EXPECT_EQ(result.real, 2);  // untouched by the failed call
}

TEST_F(CallTest, ResultThatIsAlsoTheArgumentStaysReadable)
{
    // x = string_upper(x): x holds the only reference to its text.
    DynValue x;
    Value_MakeString(x, "gearbit");
    x.flags = 0;
    DynValue* args[] = {&x};
    VM_CallBuiltin(nullptr, nullptr, &x, 1, 2, args);
    ASSERT_EQ(x.Kind(), KIND_STRING);
    EXPECT_STREQ(x.str->text, "GEARBIT");
    EXPECT_EQ(x.str->refCount, 1);
    x.Destroy();

    // Arguments are borrowed: their counts do not change, and the old result is released.
    DynValue a = DynValue_Real(1), b = DynValue_Real(2), c = DynValue_Real(3), d = DynValue_Real(4.5);
    DynValue* four[] = {&a, &b, &c, &d};
    DynValue result;
    Value_MakeString(result, "old");
    result.flags = 0;
    VM_CallBuiltin(nullptr, nullptr, &result, 4, 4, four);
    EXPECT_EQ(result.Kind(), KIND_REAL);
    EXPECT_EQ(result.real, 10.5);
}

// ---- scripts

DynValue* ScriptDouble(CGameInstance*, CGameInstance*, DynValue* result, int32_t argc, DynValue** args)
{
    *result = DynValue_Real(argc > 0 ? args[0]->real * 2 : -1);
    return result;
}

CodeTableEntry g_Table[] = {{"qxs_Script_double", ScriptDouble}, {nullptr, nullptr}};

TEST_F(CallTest, ScriptsByIndex)
{
    CodeLinkRecord record = {};
    record.codeCount = 1;
    record.codeTable = g_Table;
    Code_Link_Set(&record);
    const DataFileScript scripts[] = {{true, "double", 0}, {true, "empty", -1}};
    Script_Load(scripts, 2);
    ASSERT_TRUE(Script_Prepare(nullptr, 0));

    DynValue arg = DynValue_Real(21);
    DynValue* args[] = {&arg};
    DynValue result = DynValue_Undefined();
    result.flags = 0x40;
    EXPECT_EQ(VM_CallScript(nullptr, nullptr, &result, 1, 0, args), &result);
    EXPECT_EQ(result.real, 42);
    // No code, or no script: real 0, and the flags word as it was.
    for (int32_t index : {1, 2, -1}) {
        result = DynValue_Undefined();
        result.flags = 0x40;
        VM_CallScript(nullptr, nullptr, &result, 1, index, args);
        EXPECT_EQ(result.Kind(), KIND_REAL) << index;
        EXPECT_EQ(result.real, 0) << index;
        EXPECT_EQ(result.flags, 0x40u) << index;
    }
    testing::internal::CaptureStderr();
    Script_Free();
    testing::internal::GetCapturedStderr();
    Code_Link_Set(nullptr);
}

// ---- extension functions

struct MethodCall {
    std::string method;
    int32_t index;
    int32_t argc;
    std::vector<double> reals;
    std::vector<const void*> pointers;
    int32_t textRefsDuringCall;
};
std::vector<MethodCall> g_Calls;
SharedString* g_Watched = nullptr;
const char* g_TextAnswer = nullptr;

void Record(const char* method, int32_t index, int32_t argc, void* const* pointers, const double* reals)
{
    MethodCall call{method, index, argc, {}, {}, g_Watched ? g_Watched->refCount : 0};
    for (int32_t i = 0; i < kExtensionArgumentSlots; ++i) {
        call.reals.push_back(reals[i]);
        call.pointers.push_back(pointers[i]);
    }
    g_Calls.push_back(call);
}

void M_Rumble(int32_t index, int32_t argc, void* const* pointers, const double* reals, const int32_t*, double* real,
              const char** text)
{
    Record("rumble", index, argc, pointers, reals);
    *real = 3.5;
    *text = g_TextAnswer;
}

void M_DeviceName(int32_t index, int32_t argc, void* const* pointers, const double* reals, const int32_t*,
                  double*, const char** text)
{
    Record("device_name", index, argc, pointers, reals);
    *text = "iPhone";
}

const ExtensionMethodEntry kMethods[] = {
    {"Haptics", "rumbleMethod", M_Rumble},
    {"Device", "nameMethod", M_DeviceName},
};

class ExtensionCallTest : public CallTest {
protected:
    void SetUp() override
    {
        CallTest::SetUp();
        g_Calls.clear();
        g_Watched = nullptr;
        g_TextAnswer = nullptr;
        Extension_Init();
        Extension_SetMethodTable(kMethods, 2);
        const std::vector<DFExtPackage> packages = {
            {false, "", "Haptics", "Haptics",
             {{false, "haptics.ext", "", "", 4, {{"haptics_rumble", 1, 11, 2, "rumbleMethod", {}}}}}},
            {false, "", "Device", "Device",
             {{false, "device.ext", "", "", 4,
               {{"device_name", 3, 11, 1, "nameMethod", {}}, {"missing_method", 2, 11, 2, "vanishMethod", {}}}}}},
        };
        CDataFileWriter writer;
        writer.WriteGeneral(DFGeneral{});
        writer.WriteExtensions(packages);
        writer.WriteStrings();
        bytes = writer.Finish();
        ASSERT_TRUE(Code_Load(bytes.data(), uint32_t(bytes.size())));
        ASSERT_TRUE(LoadGameData());
        Extension_Prepare();
    }
    void TearDown() override
    {
        Extension_Free();
        Extension_SetMethodTable(nullptr, 0);
        Extension_SetCallHandlers(nullptr, nullptr);
        Code_Function_SetExtensionLookup(nullptr);
        // The load made a global object: a later load must find none.
        Variable_FreeGlobalObject();
        ScriptObject_FreeAll();
        DataFile_Release();
        CallTest::TearDown();
    }
    std::vector<uint8_t> bytes;
};

TEST_F(ExtensionCallTest, ArgumentsFillTheirRealAndPointerSlots)
{
    int32_t id = -1;
    ASSERT_TRUE(Code_Function_Find("haptics_rumble", &id));
    EXPECT_EQ(id, 500001);

    DynValue text;
    Value_MakeString(text, "strong");
    text.flags = 0;
    g_Watched = text.str;
    DynValue real = DynValue_Real(0.25);
    DynValue big = DynValue_Int64(int64_t(1) << 40);
    DynValue small = DynValue_Int32(-7);
    DynValue undefined = DynValue_Undefined();
    DynValue pointer;
    pointer.ptr = &real;
    pointer.flags = 0;
    pointer.kind = KIND_PTR;
    DynValue* args[] = {&text, &real, &big, &small, &undefined, &pointer};
    DynValue result = DynValue_Undefined();
    VM_CallExtension(nullptr, nullptr, &result, 6, id, args);

    ASSERT_EQ(g_Calls.size(), 1u);
    const MethodCall& call = g_Calls[0];
    EXPECT_EQ(call.method, "rumble");
    EXPECT_EQ(call.index, 1);
    EXPECT_EQ(call.argc, 6);
    ASSERT_NE(call.pointers[0], nullptr);
    EXPECT_STREQ(static_cast<const char*>(call.pointers[0]), "strong");
    EXPECT_EQ(call.reals[0], 0);
    EXPECT_EQ(call.reals[1], 0.25);
    EXPECT_EQ(call.reals[2], 1099511627776.0);
    EXPECT_EQ(call.reals[3], -7);
    EXPECT_EQ(call.reals[4], 0);
    EXPECT_EQ(call.pointers[1], nullptr);
    EXPECT_EQ(call.pointers[4], nullptr);
    EXPECT_EQ(call.pointers[5], &real);
    EXPECT_EQ(call.reals[5], 0);
    for (int32_t i = 6; i < kExtensionArgumentSlots; ++i) {
        EXPECT_EQ(call.reals[i], 0);
        EXPECT_EQ(call.pointers[i], nullptr);
    }
    // The string was held once more during the call only.
    EXPECT_EQ(call.textRefsDuringCall, 2);
    EXPECT_EQ(text.str->refCount, 1);
    EXPECT_EQ(result.Kind(), KIND_REAL);
    EXPECT_EQ(result.real, 3.5);
    text.Destroy();
}

TEST_F(ExtensionCallTest, TextAnswersBecomeStrings)
{
    int32_t id = -1;
    ASSERT_TRUE(Code_Function_Find("device_name", &id));
    DynValue result = DynValue_Undefined();
    VM_CallExtension(nullptr, nullptr, &result, 0, id, nullptr);
    ASSERT_EQ(result.Kind(), KIND_STRING);
    EXPECT_STREQ(result.str->text, "iPhone");
    result.Destroy();

    g_TextAnswer = "weak";
    result = DynValue_Undefined();
    Extension_CallFunction(1, 0, nullptr, &result);
    ASSERT_EQ(result.Kind(), KIND_STRING);
    EXPECT_STREQ(result.str->text, "weak");
    result.Destroy();
}

TEST_F(ExtensionCallTest, RefusedCallsLeaveTheResult)
{
    DynValue result = DynValue_Undefined();
    // The highest id is accepted; one more is refused with the message.
    testing::internal::CaptureStderr();
    Extension_CallFunction(3, 0, nullptr, &result);
    Extension_CallFunction(4, 0, nullptr, &result);
    Extension_CallFunction(0, 0, nullptr, &result);  // an id no function has
    std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_EQ(logged, "Attempting to call extension function with invalid index 4 with max 3\n"
                      "Attempting to call extension function with invalid index 0 with max 3\n");
    EXPECT_EQ(g_Calls.size(), 1u);
    result.Destroy();

    // More than 16 arguments are refused.
    result = DynValue_Undefined();
    std::vector<DynValue> values(17, DynValue_Real(1));
    testing::internal::CaptureStderr();
    Extension_CallFunction(1, 17, values.data(), &result);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Extension function haptics_rumble called with 17 arguments: at most 16 are passed\n");
    EXPECT_EQ(result.Kind(), KIND_UNDEFINED);
    EXPECT_EQ(g_Calls.size(), 1u);
    Extension_CallFunction(1, 16, values.data(), &result);
    EXPECT_EQ(g_Calls.size(), 2u);

    // A method the handler table does not have is an error naming it.
    EXPECT_THROW(Extension_CallFunction(2, 0, nullptr, &result), FatalError);
    EXPECT_EQ(Test_Errors().back(), "Extension function missing_method: class Device has no method vanishMethod");
}

TEST_F(ExtensionCallTest, ExternalDefinitionsAreRefused)
{
    EXPECT_EQ(External_Define("libgame.so"), -1);
    DynValue name;
    Value_MakeString(name, "libgame.so");
    name.flags = 0;
    for (int32_t id : {0, 5, -1}) {
        DynValue result;
        Value_MakeString(result, "old");
        result.flags = 0;
        External_Call(id, 1, &name, &result);
        EXPECT_EQ(result.Kind(), KIND_REAL);
        EXPECT_EQ(result.real, 0);
    }
    name.Destroy();
}

} // namespace
