// The facade: values exact in the engine's rules, arguments with the range check, frames on the
// call stack, with-loops, variables of other targets, and the link laid out by name.
#include "tests/Game/Game_World.h"

#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Link.h"
#include "engine/Runner/Runner_Form.h"
#include "engine/Support/Support_Console.h"
#include "game/api/Game_Link.h"
#include "game/api/Game_Registry.h"
#include "standin/Standin_Resources.h"
#include "game/scripts/Motion.h"
#include "tools/datafile/DataFile_Writer.h"

#include <cstring>
#include <regex>

namespace game {
namespace {

QXS_VAR(hp);
QXS_VAR(x);
QXS_VAR(seenSelf);
QXS_VAR(seenOther);
QXS_VAR(visits);
QXS_VAR(marks);

int g_CallLine = 0;
std::vector<std::pair<int32_t, int32_t>> g_WithSeen;   // self, other ids inside the loop
std::pair<int32_t, int32_t> g_AfterWith;

} // namespace

// Calls AddMotion with one argument too few.
QXS_SCRIPT(TestCallsAddMotionShort)
{
    QXS_LINE(); g_CallLine = __LINE__; AddMotion(90);
    return 0;
}

// Visits every instance of the argument's object, then leaves early or not at all.
QXS_SCRIPT(TestWith)
{
    QXS_LINE(); g_WithSeen.clear();
    QXS_LINE(); WITH (arg(0)) {
        QXS_LINE(); g_WithSeen.push_back({self.p->id, other.p->id});
        QXS_LINE(); self[visits] += 1;
        QXS_LINE(); if (argument_count() > 1 && arg(1) == 1) break;
        QXS_LINE(); if (argument_count() > 1 && arg(1) == 2) return 5;
    }
    QXS_LINE(); g_AfterWith = {self.p->id, other.p ? other.p->id : 0};
    return 1;
}

// A with-loop left by an error passing through.
QXS_SCRIPT(TestWithFails)
{
    QXS_LINE(); WITH (arg(0)) {
        QXS_LINE(); Value nothing = of(-4)[hp];
    }
    return 0;
}

// Nested calls see their own arguments and self.
QXS_SCRIPT(TestReadHp)
{
    QXS_LINE(); return self[hp] + arg(0);
}

QXS_SCRIPT(TestNested)
{
    QXS_LINE(); Value a = CallScript(qxs_Script_TestReadHp, 10);
    QXS_LINE(); return a + arg(0);
}

namespace {

using game::Value;

class ApiTest : public GameWorld {};

// Every value kind the operators meet.
std::vector<Value> Operands()
{
    std::vector<Value> v = {Value(3.0), Value(-0.5), Value(1e-6), Value(0.0), Value("12"), Value("ab"),
                            Value::Take(DynValue_Int32(7)), Value::Int64(-9), Value::Bool(true)};
    return v;
}

bool SameValue(const DynValue& a, const DynValue& b)
{
    if (a.Kind() != b.Kind())
        return false;
    if (a.Kind() == KIND_STRING)
        return std::strcmp(a.str->text, b.str->text) == 0;
    if (a.Kind() == KIND_REAL || a.Kind() == KIND_BOOL)
        return std::memcmp(&a.real, &b.real, sizeof(double)) == 0;
    return a.i64 == b.i64;
}

TEST_F(ApiTest, OperatorsAndComparisonsGiveTheEnginesResults)
{
    Test_SetThrowOnFatal(false);
    for (const Value& a : Operands()) {
        for (const Value& b : Operands()) {
            struct Case {
                const char* op;
                Value facade;
                DynValue engine;
            };
            Case cases[] = {
                {"+", a + b, DynValue_Add(a.v, b.v)},
                {"-", a - b, DynValue_Sub(a.v, b.v)},
                {"*", a * b, DynValue_Mul(a.v, b.v)},
            };
            for (Case& c : cases) {
                EXPECT_TRUE(SameValue(c.facade.v, c.engine)) << c.op;
                c.engine.Destroy();
            }
            EXPECT_EQ(a == b, DynValue_Compare(a.v, b.v, false, MathEpsilon) == 0);
            EXPECT_EQ(a < b, DynValue_Compare(a.v, b.v, true, MathEpsilon) < 0);
            EXPECT_EQ(a >= b, DynValue_Compare(a.v, b.v, true, MathEpsilon) >= 0);
            Value sum = a;
            sum += b;
            DynValue engine = DynValue_Add(a.v, b.v);
            EXPECT_TRUE(SameValue(sum.v, engine));
            engine.Destroy();
        }
    }
    Test_ClearErrors();
    Error_ClearAbort();
}

TEST_F(ApiTest, VariablesBesideValuesVariablesAndNumbersGiveTheEnginesResults)
{
    Test_SetThrowOnFatal(false);
    CScriptObject* holder = CScriptObject::Create(0, KIND_UNSET, false);
    Slot left(holder, 100000), right(holder, 100001);
    auto same = [](const Value& facade, DynValue engine) {
        const bool equal = SameValue(facade.v, engine);
        engine.Destroy();
        return equal;
    };
    const DynValue two = DynValue_Real(2);
    for (const Value& a : Operands()) {
        for (const Value& b : Operands()) {
            left = a;
            right = b;
            EXPECT_TRUE(same(left + right, DynValue_Add(a.v, b.v)));
            EXPECT_TRUE(same(left - b, DynValue_Sub(a.v, b.v)));
            EXPECT_TRUE(same(a * right, DynValue_Mul(a.v, b.v)));
            EXPECT_TRUE(same(left / 2, DynValue_Div(a.v, two)));
            EXPECT_TRUE(same(2.0 - right, DynValue_Sub(two, b.v)));
            EXPECT_EQ(left == right, DynValue_Compare(a.v, b.v, false, MathEpsilon) == 0);
            EXPECT_EQ(left != 2, DynValue_Compare(a.v, two, false, MathEpsilon) != 0);
            EXPECT_EQ(left < b, DynValue_Compare(a.v, b.v, true, MathEpsilon) < 0);
            EXPECT_EQ(a >= right, DynValue_Compare(a.v, b.v, true, MathEpsilon) >= 0);
            EXPECT_EQ(left > 2, DynValue_Compare(a.v, two, true, MathEpsilon) > 0);
            left += 2;
            EXPECT_TRUE(same(left.get(), DynValue_Add(a.v, two)));
            left = b;
            left -= 2;
            EXPECT_TRUE(same(left.get(), DynValue_Sub(b.v, two)));
        }
    }
    // A number written over a string releases the string.
    left = Value("held");
    left = 4;
    EXPECT_TRUE(same(left.get(), DynValue_Real(4)));
    CScriptObject::Dispose(holder, false);
    Test_ClearErrors();
    Error_ClearAbort();
}

TEST_F(ApiTest, RealsCompareWithinTheEpsilonAndAreTrueAboveOneHalf)
{
    EXPECT_TRUE(Value(1) == Value(1.000009));
    EXPECT_FALSE(Value(1) == Value(1.00002));
    EXPECT_FALSE(Value(1) < Value(1.000009));
    EXPECT_TRUE(Value(0.1) + Value(0.2) == Value(0.3));
    EXPECT_TRUE(Value("3") == Value(3));
    EXPECT_FALSE(Value("x") == Value(3));
    const std::pair<Value, bool> truth[] = {{Value(0.5), false}, {Value(0.50001), true}, {Value(-1), false},
                                            {Value(), false},    {Value(1), true}};
    for (const auto& [value, expected] : truth)
        EXPECT_EQ(bool(value), expected) << value.real();
    EXPECT_EQ((Value(-7) % Value(3)).real(), -1);
    EXPECT_EQ(ErrorOf([] { Value(1) % Value(0); }), "unable to mod by 0");
    // The engine's operator reports and goes on (the left value unchanged).
    Test_ClearErrors();
    Test_SetThrowOnFatal(false);
    EXPECT_EQ((Value("a") + Value(1)).v.Kind(), KIND_STRING);
    ASSERT_EQ(Test_Errors().size(), 1u);
    EXPECT_EQ(Test_Errors()[0], "unable to add a number to string");
}

TEST_F(ApiTest, MissingArgumentRaisesItsIndex)
{
    CGameInstance* i = Create(gworld::Mover, 0, 0);
    EXPECT_EQ(ErrorOf([&] { Script("AddMotion", i, {90}); }), "referencing argument index out of range 1");
    EXPECT_EQ(ErrorOf([&] { Script("AddMotion", i); }), "referencing argument index out of range 0");
    EXPECT_EQ(ScriptFrameHead, nullptr);

    // While errors are only probed the call goes on with argument 0 in place of the missing one.
    g_ErrorProbe = true;
    g_ErrorOccurred = false;
    Script("AddMotion", i, {90});
    EXPECT_TRUE(g_ErrorOccurred);
    g_ErrorProbe = false;
}

TEST_F(ApiTest, ErrorReportListsTheGameFunctionsWithTheirLines)
{
    CGameInstance* i = Create(gworld::Mover, 0, 0);
    EXPECT_NE(ErrorOf([&] { Script("TestCallsAddMotionShort", i); }), "");
    const std::string report = Error_GetLast();
    std::smatch m;
    ASSERT_TRUE(std::regex_search(report, m,
                                  std::regex("called from - qxs_Script_AddMotion \\(line (\\d+)\\)\n"
                                             "called from - qxs_Script_TestCallsAddMotionShort \\(line (\\d+)\\)\n")))
        << report;
    EXPECT_GT(std::stoi(m[1]), 0);
    EXPECT_EQ(std::stoi(m[2]), g_CallLine);
}

TEST_F(ApiTest, WithOverAParentVisitsDescendantsAndRestoresSelfAndOther)
{
    CGameInstance* caller = Create(obj_doorsToVisit, 0, 0);
    CGameInstance* a = Create(gworld::Mover, 0, 0);
    CGameInstance* b = Create(gworld::Walker, 0, 0);
    for (CGameInstance* i : {caller, a, b})
        Set(i, "visits", 0);
    Value result = Script("TestWith", caller, {obj_MasterClass});
    EXPECT_EQ(result.real(), 1);
    EXPECT_EQ(g_WithSeen.size(), 3u);
    for (const auto& [self, other] : g_WithSeen)
        EXPECT_EQ(other, caller->id);
    EXPECT_EQ(g_AfterWith, std::make_pair(caller->id, caller->id));
    EXPECT_EQ(Real(a, "visits"), 1);
    EXPECT_EQ(Real(b, "visits"), 1);

    // break leaves the loop with self and other back; return leaves the function.
    Script("TestWith", caller, {obj_MasterClass, 1});
    EXPECT_EQ(g_WithSeen.size(), 1u);
    EXPECT_EQ(g_AfterWith, std::make_pair(caller->id, caller->id));
    EXPECT_EQ(Script("TestWith", caller, {obj_MasterClass, 2}).real(), 5);
    EXPECT_EQ(ScriptFrameHead, nullptr);
    EXPECT_EQ(GameFrame::Current(), nullptr);
}

TEST_F(ApiTest, ErrorPassingThroughWithUnwindsFramesAndSnapshot)
{
    CGameInstance* caller = Create(gworld::Mover, 0, 0);
    Create(gworld::Mover, 0, 0);
    EXPECT_EQ(ErrorOf([&] { Script("TestWithFails", caller, {gworld::Mover}); }).rfind("Unable to find any instance", 0),
              0u);
    EXPECT_EQ(ScriptFrameHead, nullptr);
    EXPECT_EQ(GameFrame::Current(), nullptr);
}

TEST_F(ApiTest, NestedCallsSeeTheirOwnArguments)
{
    CGameInstance* i = Create(gworld::Mover, 0, 0);
    Set(i, "hp", 100);
    EXPECT_EQ(Script("TestNested", i, {1}).real(), 111);
}

TEST_F(ApiTest, OtherTargetsCheckedAndSilent)
{
    CGameInstance* i = Create(gworld::Mover, 0, 0);
    GameFrame frame("test", i, i, 0, nullptr);
    of(i->id)[hp] = 4;
    of(i->id)[hp] += 2;
    EXPECT_EQ(Real(i, "hp"), 6);
    of(gworld::Mover)[x] = 12;
    EXPECT_EQ(i->x, 12);
    EXPECT_TRUE(of_silent(100999)[hp].get().IsUndefined());
    of_silent(100999)[hp] = 1;
    EXPECT_EQ(ErrorOf([] { Value v = of(100999)[hp]; }).rfind("Unable to find any instance", 0), 0u);
    EXPECT_EQ(ErrorOf([] { of(100999)[hp] = 1; }).rfind("Unable to find any instance", 0), 0u);

    // Own variables: user slots, built-ins and array elements.
    frame.self[x] = 10.5;
    EXPECT_EQ(i->x, 10.5f);
    frame.self[marks].Set(2, 9);
    EXPECT_EQ(Value(frame.self[marks])[2].real(), 9);
    EXPECT_EQ(ErrorOf([&] { Value v = frame.self[hp][0]; }), "trying to index variable that is not an array");
}

TEST_F(ApiTest, LinkLaysTheTableOutInTheDataFilesCodeOrder)
{
    // The harness wrote the registered functions in registration order, then the scripts game code
    // calls by name that are not ours yet; every registered one is bound by name, the rest are not.
    const int32_t registered = int32_t(Game_Functions().size());
    ASSERT_GE(Code_Link_Count(), registered);
    for (int32_t i = 0; i < Code_Link_Count(); ++i) {
        const CodeTableEntry* entry = Code_Link_Entry(i);
        if (i < registered) {
            ASSERT_NE(entry->function, nullptr) << entry->name;
            EXPECT_STREQ(entry->name, Game_Functions()[size_t(i)].name);
        } else {
            EXPECT_EQ(entry->function, nullptr) << entry->name;
        }
    }
    // A script reference resolves to its entry by name.
    for (const ScriptRef* ref : Game_ScriptRefs()) {
        ASSERT_GE(ref->index(), 0) << ref->name();
        EXPECT_EQ(std::string(Code_Link_Entry(ref->index())->name), std::string("qxs_Script_") + ref->name());
    }
}

TEST_F(ApiTest, LinkRefusesAFunctionTheDataFileLacksAndStubsAnEntryWithoutOne)
{
    DataFile_Release();
    std::vector<DFScript> scripts = {{false, "NotWrittenYet", 0}};
    CDataFileWriter writer;
    writer.WriteGeneral(DFGeneral{});
    writer.WriteScripts(scripts);
    writer.WriteStrings();
    bytes = writer.Finish();
    ASSERT_TRUE(Code_Load(bytes.data(), uint32_t(bytes.size())));
    const std::string text = ErrorOf([] { LoadGameData(); });
    EXPECT_EQ(text, std::string("Compiled function ") + Game_Functions()[0].name + " has no code entry in the game data");

    // The data file's own entry is there, named, without a function: the engine's stub logs it once.
    EXPECT_STREQ(Game_CodeName(0), "qxs_Script_NotWrittenYet");
}

} // namespace
} // namespace game
