// The interpreter running assembled code: variables of every common scope, calls of built-ins, the
// bytecode with, breakpoints, the load-time check of code, errors under the probe, line information.
#include "tests/Interpreter/Interpreter_Assembler.h"

#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_VM.h"
#include "engine/Debug/Debug_Link.h"
#include "engine/Variable/Variable_Access.h"

#include <cstdlib>

using namespace vmasm;
using world::A;
using world::C;
using world::D;
using world::E;
using world::kHp;
using world::kTitle;

namespace {

// What the recording built-ins saw.
std::vector<CGameInstance*> g_Selves;
std::vector<CGameInstance*> g_Others;
std::vector<int32_t> g_Argc;

void F_Record(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue*)
{
    g_Selves.push_back(self);
    g_Others.push_back(other);
    g_Argc.push_back(argc);
    *result = DynValue_Real(double(g_Selves.size()));
}

// The difference of its two arguments, and the name of the running built-in as the stack sees it.
void F_Minus(DynValue* result, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)
{
    g_Argc.push_back(argc);
    *result = DynValue_Real(args[0].real - args[1].real);
    EXPECT_STREQ((*Code_ScriptFrameHead)->name, "minus");
    EXPECT_EQ((*Code_ScriptFrameHead)->line, -1);
}

void F_Join(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    std::string text = args[0].str->text;
    text += args[1].str->text;
    Value_MakeString(*result, text.c_str());
}

class ExecutionTest : public InterpreterWorld {
protected:
    void SetUp() override
    {
        InterpreterWorld::SetUp();
        LoadWith({"left", "right"});
        g_Selves.clear();
        g_Others.clear();
        g_Argc.clear();
        Code_Function_Add("record", F_Record, -1);
        Code_Function_Add("minus", F_Minus, 2);
        Code_Function_Add("join", F_Join, 2);
        Code_Function_Find("record", &record);
        Code_Function_Find("minus", &minus);
        Code_Function_Find("join", &join);
    }
    int32_t record = -1, minus = -1, join = -1;
};

TEST_F(ExecutionTest, LocalsGlobalsAndInstanceVariables)
{
    CGameInstance* a = Make(A);
    CGameInstance* b = Make(world::B);
    constexpr int32_t kLocal0 = VARIABLE_USER_BASE + 0;
    constexpr int32_t kLocal2 = VARIABLE_USER_BASE + 2;
    Asm code;
    code.Real(5).Conv(R, V).PopVar(VARIABLE_SCOPE_LOCAL, kLocal0)            // local 0 = 5 (the fast local store)
        .Int(3).PopVar(VARIABLE_SCOPE_LOCAL, kLocal2, I)                      // local 2 = 3 through the general store
        .PushLocal(kLocal0).PushVar(VARIABLE_SCOPE_LOCAL, kLocal2).Binary(VM_OP_ADD, V, V)
        .PopVar(VARIABLE_SCOPE_GLOBAL, kTitle)                                // global title = 8
        .PushGlobal(kTitle).Real(2).Binary(VM_OP_MUL, V, R).PopVar(-1, kHp)  // self.hp = 16
        .PushVar(-1, kHp).Real(1).Binary(VM_OP_SUB, V, R).PopVar(-2, kHp)    // other.hp = 15
        .PushVar(-2, kHp);
    DynValue result = Run(code, a, b);
    EXPECT_EQ(Test_Errors(), std::vector<std::string>{});
    ASSERT_EQ(result.Kind(), KIND_REAL);
    EXPECT_EQ(result.real, 15);
    DynValue v = DynValue_Undefined();
    ASSERT_EQ(Variable_GetGlobal(kTitle, ARRAY_NO_INDEX, v), 1);
    EXPECT_EQ(v.real, 8);
    ASSERT_EQ(Variable_GetValue(a, kHp, ARRAY_NO_INDEX, v), 1);
    EXPECT_EQ(v.real, 16);
    EXPECT_EQ(locals->GetSlot(2)->real, 3);

    // self.title[2] = 7, then self.title[2] + the first B's hp (15).
    Asm element;
    element.Real(7).Conv(R, V).Int(2).Raw(Word(VM_OP_POP, V, V, uint16_t(-1), true)).Raw(kScopeImmediate | uint32_t(kTitle))
        .Int(2).PushVarIndexed(-1, kTitle).PushVar(world::B, kHp).Binary(VM_OP_ADD, V, V);
    v = Run(element, a, b);
    EXPECT_EQ(Test_Errors(), std::vector<std::string>{});
    EXPECT_EQ(v.real, 22);
}

TEST_F(ExecutionTest, ReadErrorsNameTheVariable)
{
    CGameInstance* a = Make(A);
    struct Case {
        Asm code;
        std::string error;
    };
    std::vector<Case> cases;
    cases.push_back({Asm().PushVar(-1, kTitle), "Variable A.title(100001, -2147483648) not set before reading it."});
    cases.push_back({Asm().PushVar(D, kHp), "Unable to find any instance for object index '3' name 'D'"});
    cases.push_back({Asm().PushLocal(VARIABLE_USER_BASE + 3), "local variable <unknown variable>(100003, -2147483648) not set before reading it."});
    cases.push_back({Asm().Real(1).Conv(R, V).PopVar(-3, kHp), "Pop :: Execution Error - Variable references invalid object (-3).hp"});
    for (Case& c : cases) {
        Test_ClearErrors();
        DynValue v = Run(c.code, a, nullptr);
        ASSERT_FALSE(Test_Errors().empty()) << c.error;
        EXPECT_EQ(Test_Errors().front(), c.error);
        v.Destroy();
    }
}

TEST_F(ExecutionTest, BuiltinCallsLeaveOneValue)
{
    CGameInstance* a = Make(A);
    // 10 - 4: the arguments lie with the first on top.
    Asm code;
    code.Real(4).Conv(R, V).Real(10).Conv(R, V).Call(minus, 2)
        .String(StringIndex("right")).Conv(S, V).String(StringIndex("left")).Conv(S, V).Call(join, 2)
        .PopVar(VARIABLE_SCOPE_LOCAL, VARIABLE_USER_BASE + 1)
        .Call(record, 0).Binary(VM_OP_ADD, V, V);
    DynValue result = Run(code, a, nullptr);
    EXPECT_EQ(Test_Errors(), std::vector<std::string>{});
    ASSERT_EQ(result.Kind(), KIND_REAL);
    EXPECT_EQ(result.real, 7);   // 6 + the first record
    ASSERT_EQ(g_Selves, std::vector<CGameInstance*>{a});
    EXPECT_EQ(g_Argc, (std::vector<int32_t>{2, 0}));
    ASSERT_EQ(locals->GetSlot(1)->Kind(), KIND_STRING);
    EXPECT_STREQ(locals->GetSlot(1)->str->text, "leftright");

    // script_execute of a script that does not exist.
    Test_ClearErrors();
    Asm missing;
    missing.Real(3).Conv(R, V).Call(CODE_SCRIPT_EXECUTE, 1);
    Run(missing, a, nullptr);
    EXPECT_EQ(Test_Errors(), std::vector<std::string>{"call to non-existent script\n"});
}

TEST_F(ExecutionTest, WithVisitsEveryInstanceAndRestoresSelfAndOther)
{
    CGameInstance* d = Make(D);
    CGameInstance* a1 = Make(A);
    CGameInstance* a2 = Make(A);
    CGameInstance* c = Make(C);   // a descendant of A
    CGameInstance* e = Make(E);
    struct Case {
        int32_t target;
        std::vector<CGameInstance*> selves;
    };
    const Case cases[] = {
        {A, {c, a2, a1}},      // three: a visiting array
        {D, {e, d}},           // two: the second kept inline
        {E, {e}},
        {world::F, {}},               // none: the block is jumped over
        {-1, {d}},
        {-2, {a1}},
        {-4, {}},
        {a2->id, {a2}},
    };
    for (const Case& k : cases) {
        g_Selves.clear();
        g_Others.clear();
        Asm code;
        code.Int(k.target);
        const int32_t begin = code.Jump(VM_OP_WITH_BEGIN);
        const int32_t body = code.Here();
        code.Call(record, 0).PopNull(V);
        const int32_t next = code.Here();
        code.JumpTo(VM_OP_WITH_NEXT, body);
        code.Land(begin, next);
        code.Call(record, 0);
        Run(code, d, a1);
        const std::string what = "target " + std::to_string(k.target);
        EXPECT_EQ(Test_Errors(), std::vector<std::string>{}) << what;
        std::vector<CGameInstance*> expected = k.selves;
        expected.push_back(d);   // after the block, self is back
        EXPECT_EQ(g_Selves, expected) << what;
        ASSERT_FALSE(g_Others.empty());
        EXPECT_EQ(g_Others.back(), a1) << what;
        for (size_t i = 0; i + 1 < g_Others.size(); ++i)
            EXPECT_EQ(g_Others[i], d) << what;
    }
}

TEST_F(ExecutionTest, BreakingOutOfAWithFreesTheVisitingArray)
{
    CGameInstance* a1 = Make(A);
    Make(A);
    Make(A);
    // with (A) { record(); break; } record();  The leave form drops the state; the saved pair is
    // then restored by the code that follows, as a compiler emits it.
    Asm code;
    code.Int(A);
    const int32_t begin = code.Jump(VM_OP_WITH_BEGIN);
    const int32_t body = code.Here();
    code.Call(record, 0).PopNull(V);
    code.Jump(VM_OP_WITH_NEXT, 0xF0);                      // leave
    // Pop the saved pair as two 8-byte items.
    code.PopNull(R).PopNull(R);
    const int32_t out = code.Jump(VM_OP_BRANCH);
    const int32_t next = code.Here();
    code.JumpTo(VM_OP_WITH_NEXT, body);
    code.Land(begin, next);
    code.Land(out);
    code.Call(record, 0);
    Run(code, a1, nullptr);
    EXPECT_EQ(g_Selves.size(), 2u);
}

TEST_F(ExecutionTest, ErrorsUnderTheProbeEndTheRun)
{
    CGameInstance* a = Make(A);
    g_ErrorProbe = true;
    Asm code;
    code.Int(1).Int(0).Binary(VM_OP_DIV, I, I).Call(record, 0);
    Run(code, a, nullptr);
    g_ErrorProbe = false;
    EXPECT_TRUE(g_ErrorOccurred);
    EXPECT_TRUE(g_Selves.empty());
    EXPECT_EQ(Test_Errors(), std::vector<std::string>{});
    EXPECT_EQ(VM_CurrentFrame, nullptr);
    EXPECT_EQ(VMStackPool_InUse(), 0);

    // Without the probe the error is reported and the run ends too.
    g_ErrorOccurred = false;
    Run(code, a, nullptr);
    EXPECT_EQ(Test_Errors(), std::vector<std::string>{"DoDiv :: Divide by zero"});
    EXPECT_TRUE(g_Selves.empty());
}

TEST_F(ExecutionTest, BreakpointsArePatchedAndUnpatched)
{
    CGameInstance* a = Make(A);
    Asm code;
    code.Real(2).Conv(R, V).Call(record, 0).Binary(VM_OP_ADD, V, V);
    ASSERT_TRUE(Prepare(code));
    auto* words = reinterpret_cast<uint32_t*>(this->code->bytecode->words);
    const int32_t callAt = 4;   // the Call word: after the push (3 words) and the conversion
    const uint32_t callWord = words[callAt];
    ASSERT_EQ(VM_Operation(callWord), VM_OP_CALL);

    static std::vector<uint32_t> seenWords;
    static uint32_t* watched;
    seenWords.clear();
    watched = &words[callAt];
    VM_BreakpointPause = [](VMExecFrame*) { seenWords.push_back(*watched); };
    VM_AddBreakpoint(&words[callAt], 0, nullptr);
    VM_AddBreakpoint(&words[callAt], 0, nullptr);   // one slot only
    VM_InstallBreakpoints();
    EXPECT_EQ(words[callAt], VM_BREAKPOINT_WORD);

    for (bool linked : {true, false}) {
        VM_DebuggerLinked = linked;
        seenWords.clear();
        g_Selves.clear();
        locals = locals ? locals : VM_NewLocalsObject(kLocals);
        DynValue result = DynValue_Undefined();
        VM_ExecCode(this->code.get(), a, nullptr, &result, locals, 0, nullptr, nullptr);
        // Paused once with the instruction's own word in place, which then ran.
        EXPECT_EQ(seenWords, std::vector<uint32_t>{callWord}) << linked;
        EXPECT_EQ(result.real, 3) << linked;
        EXPECT_EQ(g_Selves.size(), 1u) << linked;
        EXPECT_EQ(words[callAt], VM_BREAKPOINT_WORD) << linked;
    }
    VM_RemoveBreakpoints();
    EXPECT_EQ(words[callAt], callWord);
    VM_RemoveBreakpoint(&words[callAt]);
    VM_InstallBreakpoints();
    EXPECT_EQ(words[callAt], callWord);

    // A full table ignores the 256th address.
    std::vector<uint32_t> many(300, callWord);
    for (uint32_t& w : many)
        VM_AddBreakpoint(&w, 0, nullptr);
    VM_InstallBreakpoints();
    EXPECT_EQ(many[254], VM_BREAKPOINT_WORD);
    EXPECT_EQ(many[255], callWord);
    VM_RemoveBreakpoints();
    VM_ClearBreakpoints();
}

TEST_F(ExecutionTest, APauseRequestStopsTheLinkedLoopBeforeTheNextInstruction)
{
    CGameInstance* a = Make(A);
    Asm code;
    code.Real(2).Conv(R, V).Call(record, 0).Binary(VM_OP_ADD, V, V);
    ASSERT_TRUE(Prepare(code));
    static std::vector<int32_t> pausedAt;
    pausedAt.clear();
    VM_BreakpointPause = [](VMExecFrame* frame) { pausedAt.push_back(frame->pc); };
    locals = locals ? locals : VM_NewLocalsObject(kLocals);
    // Only the debugger-aware loop looks at the request; it stops once, before the first
    // instruction, which then runs as usual.
    for (bool linked : {false, true}) {
        VM_DebuggerLinked = linked;
        Debug_StepState = DebugStepState{-1, nullptr, -1, 0, true};
        g_Selves.clear();
        DynValue result = DynValue_Undefined();
        VM_ExecCode(this->code.get(), a, nullptr, &result, locals, 0, nullptr, nullptr);
        EXPECT_EQ(result.real, 3) << linked;
        EXPECT_EQ(Debug_StepState.breakRequest, !linked);
    }
    EXPECT_EQ(pausedAt, std::vector<int32_t>{0});
    Debug_StepState = DebugStepState{-1, nullptr, -1, 0, false};
    VM_DebuggerLinked = false;
    VM_BreakpointPause = nullptr;
}

TEST_F(ExecutionTest, LoadedCodeIsCheckedAgainstItsBufferAndTables)
{
    const VMCodeLimits limits = Limits();
    struct Case {
        const char* what;
        Asm code;
        bool ok;
    };
    auto branch = [](int32_t offsetWords) {
        Asm a;
        a.Raw((VM_OP_BRANCH << 24) | (uint32_t(offsetWords) & 0x7FFFFF));
        return a;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", Asm(), true});
    cases.push_back({"jump to the end", branch(1), true});
    cases.push_back({"jump past the end", branch(2), false});
    cases.push_back({"jump before the start", branch(-1), false});
    cases.push_back({"jump into an operand", Asm().Real(1).JumpTo(VM_OP_BRANCH, 4), false});
    cases.push_back({"operand past the end", Asm().Raw(Word(VM_OP_PUSH, R, 0, 0, true)).Raw(0), false});
    cases.push_back({"string outside the table", Asm().String(limits.stringCount), false});
    cases.push_back({"last string", Asm().String(limits.stringCount - 1), true});
    cases.push_back({"built-in variable outside the table", Asm().PushVar(-1, limits.builtinVariables), false});
    cases.push_back({"user variable outside the tables", Asm().PushVar(-1, VARIABLE_USER_BASE + 1000), false});
    cases.push_back({"local outside the locals", Asm().PushLocal(VARIABLE_USER_BASE + kLocals), false});
    cases.push_back({"built-in function outside the registry", Asm().Call(limits.functions, 0), false});
    cases.push_back({"script outside the table", Asm().Call(CODE_SCRIPT_BASE + limits.scripts, 0), false});
    cases.push_back({"script_execute", Asm().Call(CODE_SCRIPT_EXECUTE, 0), true});
    cases.push_back({"call without its function", Asm().Op(VM_OP_CALL, I), false});
    cases.push_back({"constant without its operand", Asm().Op(VM_OP_PUSH, R).Op(VM_OP_PUSH, R), false});
    cases.push_back({"large dup", Asm().Op(VM_OP_DUP, V, 0, 0xFF), false});
    for (const Case& c : cases) {
        char why[160] = "";
        EXPECT_EQ(VM_VerifyCode(reinterpret_cast<const uint8_t*>(c.code.words.data()), int32_t(c.code.words.size() * 4),
                                limits, why, int32_t(sizeof why)),
                  c.ok)
            << c.what << ": " << why;
    }
    // Refused code gets no bytecode, with the reason reported.
    Test_ClearErrors();
    EXPECT_FALSE(Prepare(branch(5)));
    EXPECT_EQ(code->bytecode, nullptr);
    ASSERT_EQ(Test_Errors().size(), 1u);
    EXPECT_EQ(Test_Errors()[0], "Error on load\nBytecode of gml_Test rejected: jump at 0 to 20 is not an instruction of the code\n");
}

TEST(InterpreterLines, LineTableAndSourceText)
{
    const int32_t pairs[] = {0, 0, 8, 6, 16, 13};
    VMBuffer table;
    table.words = reinterpret_cast<uint8_t*>(const_cast<int32_t*>(pairs));
    table.size = int32_t(sizeof pairs);
    const char* source = "a = 1\nb = 2\nc = 3";
    EXPECT_EQ(DebugInfo_FindLine(&table, -4), nullptr);
    EXPECT_EQ(DebugInfo_FindLine(&table, 0), pairs);
    EXPECT_EQ(DebugInfo_FindLine(&table, 12), pairs + 2);
    EXPECT_EQ(DebugInfo_FindLine(&table, 400), pairs + 4);
    EXPECT_EQ(DebugInfo_GetLineNumber(pairs, source, nullptr), 1);
    EXPECT_EQ(DebugInfo_GetLineNumber(pairs + 2, source, nullptr), 2);
    EXPECT_EQ(DebugInfo_GetLineNumber(pairs + 4, source, nullptr), 3);
    EXPECT_STREQ(DebugInfo_GetSourceLine(pairs + 2, source), "b = 2");
    EXPECT_STREQ(DebugInfo_GetSourceLine(nullptr, source), "<unknown source line>");
    EXPECT_EQ(DebugInfo_GetLineNumber(nullptr, source, nullptr), -1);

    // A line directive renames and renumbers.
    const char* directed = "x\n #line scr_move 40\ny\nz";
    const int32_t at[] = {0, 24};
    char* name = nullptr;
    EXPECT_EQ(DebugInfo_GetLineNumber(at, directed, &name), 39);
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name, "scr_move");
    std::free(name);

    // Long lines are cut after 255 bytes.
    const std::string longLine(400, 'q');
    const int32_t start[] = {0, 3};
    EXPECT_EQ(std::string(DebugInfo_GetSourceLine(start, longLine.c_str())).size(), 255u);
    table.words = nullptr;
}

TEST(InterpreterBuffers, PreparedDispatchPicksTheSpecialisedHandlers)
{
    struct Case {
        uint32_t word;
        uint32_t operand;
        VMHandler handler;
    };
    const Case cases[] = {
        {Word(VM_OP_CALL, I, 0, 0, true), 99999, VM_CallBuiltinFast},
        {Word(VM_OP_CALL, I, 0, 0, true), 500000, VM_CallScriptFast},
        {Word(VM_OP_CALL, I, 0, 0, true), 499999, VM_Handlers[VM_OP_CALL]},
        {Word(VM_OP_CALL, I, 0, 0, true), 500001, VM_Handlers[VM_OP_CALL]},
        {Word(VM_OP_POP, V, V, 0xFFF9, true), kScopeImmediate, PopLocalFast},
        {Word(VM_OP_POP, V, V, 0xFFF9, false), 0, VM_Handlers[VM_OP_POP]},
        {Word(VM_OP_CONV, I, V), 0, ConvIntToVarFast},
    };
    for (const Case& c : cases) {
        uint32_t words[2] = {c.word, c.operand};
        VMBuffer buffer;
        buffer.words = reinterpret_cast<uint8_t*>(words);
        buffer.size = (c.word & VM_OPERAND_FLAG) ? 8 : 4;
        buffer.PrepareDispatch();
        EXPECT_EQ(buffer.handlers[0], c.handler) << std::hex << c.word << " " << c.operand;
        EXPECT_EQ(buffer.offsetMap[0], 0);
        buffer.words = nullptr;
    }
    VMBuffer empty;
    empty.PrepareDispatch();
    EXPECT_NE(empty.handlers, nullptr);
    EXPECT_NE(empty.offsetMap, nullptr);
}

} // namespace

namespace {

class BytecodeFileTest : public InterpreterWorld {
protected:
    void TearDown() override
    {
        Code_CompiledMode = true;
        InterpreterWorld::TearDown();
    }

    // A file of two code entries, the second as given.
    bool LoadCode(const std::vector<uint32_t>& second)
    {
        Code_CompiledMode = false;
        CDataFileWriter writer;
        writer.WriteGeneral(DFGeneral{});
        DFCodeEntry good;
        good.name = "gml_Script_good";
        good.bytecode = Asm().Real(1).Conv(R, V).words;
        DFCodeEntry other;
        other.name = "gml_Script_other";
        other.bytecode = second;
        writer.WriteCode({good, other});
        writer.WriteStrings();
        bytes = writer.Finish();
        return Code_Load(bytes.data(), uint32_t(bytes.size())) && LoadGameData();
    }
};

TEST_F(BytecodeFileTest, TheDataFilesBytecodeIsCheckedWhenTheRunnerRunsBytecode)
{
    EXPECT_TRUE(LoadCode(Asm().Int(2).Raw((VM_OP_BRANCH << 24) | 1).words));
    EXPECT_EQ(Test_Errors(), std::vector<std::string>{});
    DataFile_Release();

    Test_ClearErrors();
    EXPECT_FALSE(LoadCode(Asm().Raw((VM_OP_BRANCH << 24) | 5).words));
    EXPECT_EQ(Test_Errors(), std::vector<std::string>{
                                 "Error on load\nBytecode of gml_Script_other rejected: jump at 0 to 20 is not an instruction of the code\n"});
}

TEST_F(BytecodeFileTest, CodeObjectsWithBytecodeRunThroughTheInterpreter)
{
    Load();
    CGameInstance* a = Make(A);
    ASSERT_TRUE(Prepare(Asm().PushVar(-1, VARIABLE_USER_BASE).Real(2).Binary(VM_OP_MUL, V, R)));
    Variable_SetValue(a, VARIABLE_USER_BASE, ARRAY_NO_INDEX, DynValue_Real(21));
    DynValue result = DynValue_Undefined();
    Code_Execute(a, nullptr, code.get(), &result, nullptr);
    EXPECT_EQ(result.real, 42);
}

} // namespace
