// Exceptions of the object runtime in running bytecode: try records, the handler search across
// bytecode calls and nested runs, catch and finally completion, and the report of an exception
// no handler takes.
#include "tests/Javascript/ScriptCode.h"

using namespace vmasm;

namespace {

int32_t g_Marks = 0;
bool g_InnerSawPropagation = false;
CCode* g_InnerCode = nullptr;

void F_Mark(DynValue*, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    ++g_Marks;
}

// A native that runs other bytecode in a run of its own, as a native calling a script function does.
void F_RunInner(DynValue*, CGameInstance* self, CGameInstance* other, int32_t, DynValue*)
{
    DynValue result = DynValue_Undefined();
    VM_ExecCode(g_InnerCode, self, other, &result, nullptr, 0, nullptr, nullptr);
    g_InnerSawPropagation = JS_Exception.propagating;
    result.Destroy();
}

class ExceptionTest : public ScriptCodeTest {
protected:
    void SetUp() override
    {
        InterpreterWorld::SetUp();
        Start({{"mark", F_Mark}, {"run_inner", F_RunInner}}, {"scr_constructs_five", "scr_finally_rethrows"});
        g_Marks = 0;
        g_InnerSawPropagation = false;
        // new 5: a TypeError raised by native code.
        Give(0, Asm().Real(5).Conv(R, V).Call(Builtin("@@new@@"), 1).PopNull(V).Real(-1).Conv(R, V).Op(VM_OP_RETURN, V));
        // try { throw 3 } finally { mark() }: the finally block leaves its record, then rethrows.
        Asm f;
        const int32_t finallyAt = Hook(f, -1, 0);
        f.Real(3).Conv(R, V).Call(Builtin("@@throw@@"), 1).PopNull(V);
        Patch(f, finallyAt, f.Here());
        f.PopNull(V).Call(Builtin("@@try_unhook@@"), 0).PopNull(V).Call(Builtin("mark"), 0).PopNull(V);
        f.Call(Builtin("@@finish_finally@@"), 0).PopNull(V);
        Give(1, f);
    }
    void TearDown() override
    {
        delete g_InnerCode;
        g_InnerCode = nullptr;
        ScriptCodeTest::TearDown();
    }

    // "@@try_hook@@"(catch, finally): the arguments are pushed last first. Answers the position of
    // the word that Patch points at the catch block (or at the finally block when catch is -1).
    static int32_t Hook(Asm& a, int32_t catchOffset, int32_t finallyOffset)
    {
        a.Int(finallyOffset);
        const int32_t finallyWord = a.Here() - 4;
        a.Conv(I, V).Int(catchOffset);
        const int32_t catchWord = a.Here() - 4;
        a.Conv(I, V).Call(Builtin("@@try_hook@@"), 2).PopNull(V);
        return catchOffset == -1 ? finallyWord : catchWord;
    }
    static void Patch(Asm& a, int32_t word, int32_t target) { a.words[size_t(word / 4)] = uint32_t(target); }
    static std::string Text(const DynValue& v) { return TextOf(v); }
};

TEST_F(ExceptionTest, TheInnermostRecordOfTheLevelTakesTheException)
{
    // try { try { throw 7 } catch (e) { e + 100 } } catch (e) { 1000 }
    Asm a;
    const int32_t outer = Hook(a, 0, -1);
    const int32_t inner = Hook(a, 0, -1);
    a.Real(7).Conv(R, V).Call(Builtin("@@throw@@"), 1).PopNull(V);
    a.Real(-1).Conv(R, V);
    const int32_t skip = a.Jump(VM_OP_BRANCH);
    Patch(a, inner, a.Here());
    a.Real(100).Conv(R, V).Binary(VM_OP_ADD, V, V).Call(Builtin("@@finish_catch@@"), 0).PopNull(V);
    const int32_t skip2 = a.Jump(VM_OP_BRANCH);
    Patch(a, outer, a.Here());
    a.PopNull(V).Real(1000).Conv(R, V);
    a.Land(skip);
    a.Land(skip2);
    DynValue result = Run(a);
    EXPECT_EQ(Test_Errors(), std::vector<std::string>{});
    ASSERT_EQ(result.Kind(), KIND_REAL);
    EXPECT_EQ(result.real, 107);
    EXPECT_FALSE(JS_Exception.pending);
    EXPECT_FALSE(JS_Exception.propagating);
    EXPECT_EQ(VMStackPool_InUse(), 0);
}

TEST_F(ExceptionTest, AnErrorFromNativeCodeLeavesTheCallsAboveTheHandler)
{
    // try { scr_constructs_five() } catch (e) { e }: the script's level goes, the caller catches.
    Asm a;
    const int32_t handler = Hook(a, 0, -1);
    a.Call(CODE_SCRIPT_BASE, 0);
    const int32_t skip = a.Jump(VM_OP_BRANCH);
    Patch(a, handler, a.Here());
    a.Call(Builtin("@@finish_catch@@"), 0).PopNull(V);
    a.Land(skip);
    DynValue result = Run(a);
    EXPECT_EQ(Test_Errors(), std::vector<std::string>{});
    ASSERT_EQ(result.Kind(), KIND_OBJECT);
    DynValue name, message;
    JS_GetProperty(result.obj, &name, "name");
    JS_GetProperty(result.obj, &message, "message");
    EXPECT_EQ(Text(name), "TypeError");
    EXPECT_EQ(Text(message), "Trying to construct something which isn't an object");
    EXPECT_EQ(VM_CurrentFrame, nullptr);
    EXPECT_EQ(VMStackPool_InUse(), 0);
}

TEST_F(ExceptionTest, FinallyRunsWithTheExceptionPendingAndRethrows)
{
    // try { scr_finally_rethrows() } catch (e) { e * 2 }
    Asm a;
    const int32_t handler = Hook(a, 0, -1);
    a.Call(CODE_SCRIPT_BASE + 1, 0);
    const int32_t skip = a.Jump(VM_OP_BRANCH);
    Patch(a, handler, a.Here());
    a.Real(2).Conv(R, V).Binary(VM_OP_MUL, V, V).Call(Builtin("@@finish_catch@@"), 0).PopNull(V);
    a.Land(skip);
    DynValue result = Run(a);
    EXPECT_EQ(Test_Errors(), std::vector<std::string>{});
    EXPECT_EQ(g_Marks, 1);
    ASSERT_EQ(result.Kind(), KIND_REAL);
    EXPECT_EQ(result.real, 6);
    EXPECT_FALSE(JS_Exception.pending);
    EXPECT_EQ(VMStackPool_InUse(), 0);

    // Without an exception the finally block's rethrow does nothing.
    Test_ClearErrors();
    DynValue none = Run(Asm().Call(Builtin("@@finish_finally@@"), 0));
    EXPECT_EQ(none.real, 0);
    EXPECT_EQ(Test_Errors(), std::vector<std::string>{});
}

TEST_F(ExceptionTest, ANestedRunWithoutAHandlerEndsAndItsCallerResumes)
{
    // The inner run throws with no record of its own: it ends at once, its native caller sees the
    // exception travelling, and the outer run resumes at its catch.
    Asm inner;
    inner.Real(9).Conv(R, V).Call(Builtin("@@throw@@"), 1).PopNull(V).Call(Builtin("mark"), 0).PopNull(V);
    g_InnerCode = new CCode();
    g_InnerCode->name = "gml_Inner";
    ASSERT_TRUE(VM_SetBytecode(g_InnerCode, reinterpret_cast<const uint8_t*>(inner.words.data()),
                               int32_t(inner.words.size() * 4), kLocals, Limits()));
    Asm a;
    const int32_t handler = Hook(a, 0, -1);
    a.Call(Builtin("run_inner"), 0).PopNull(V).Call(Builtin("mark"), 0);
    const int32_t skip = a.Jump(VM_OP_BRANCH);
    Patch(a, handler, a.Here());
    a.Call(Builtin("@@finish_catch@@"), 0).PopNull(V);
    a.Land(skip);
    DynValue result = Run(a);
    EXPECT_EQ(Test_Errors(), std::vector<std::string>{});
    EXPECT_TRUE(g_InnerSawPropagation);
    EXPECT_EQ(g_Marks, 0) << "neither run went on past the throw";
    ASSERT_EQ(result.Kind(), KIND_REAL);
    EXPECT_EQ(result.real, 9);
    EXPECT_EQ(VMStackPool_InUse(), 0);
}

TEST_F(ExceptionTest, WithoutAHandlerTheExceptionIsReported)
{
    struct Case {
        const char* what;
        Asm code;
        const char* report;
    };
    std::vector<Case> cases;
    cases.push_back({"no record", Asm().Real(7).Conv(R, V).Call(Builtin("@@throw@@"), 1).PopNull(V),
                     "Unable to find a handler for exception 7\nNO CALLSTACK\n"});
    // A handler offset that is an operand, not an instruction, is no handler.
    Asm bad;
    const int32_t word = Hook(bad, 0, -1);
    Patch(bad, word, word);
    bad.Real(5).Conv(R, V).Call(Builtin("@@new@@"), 1).PopNull(V);
    cases.push_back({"offset inside an operand", bad,
                     "Unable to find a handler for exception TypeError: Trying to construct something which isn't an "
                     "object\ncalled from - @@new@@\n\n"});
    // A record taken off again no longer catches.
    Asm unhooked;
    Hook(unhooked, 0, -1);
    unhooked.Call(Builtin("@@try_unhook@@"), 0).PopNull(V).Real(1).Conv(R, V).Call(Builtin("@@throw@@"), 1).PopNull(V);
    cases.push_back({"unhooked", unhooked, "Unable to find a handler for exception 1\nNO CALLSTACK\n"});
    for (const Case& c : cases) {
        Test_ClearErrors();
        Run(c.code);
        EXPECT_EQ(Test_Errors(), std::vector<std::string>{c.report}) << c.what;
        EXPECT_FALSE(JS_Exception.propagating) << c.what;
        EXPECT_EQ(VMStackPool_InUse(), 0) << c.what;
    }
}

} // namespace
