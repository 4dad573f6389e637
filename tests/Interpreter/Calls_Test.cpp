// Bytecode calls of bytecode scripts: arguments, locals of their own, Return, Exit and the end of
// the code, script_execute, and Dup and the stack rotation between calls.
#include "tests/Interpreter/Interpreter_Assembler.h"

#include "engine/Buffer/Buffer_Binary.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_VM.h"
#include "engine/Debug/Debug_Link.h"
#include "engine/Run/Run_Frame.h"
#include "engine/Script/Script_Main.h"

using namespace vmasm;

namespace {

constexpr int32_t kLocal0 = VARIABLE_USER_BASE;

class CallsTest : public InterpreterWorld {
protected:
    void SetUp() override
    {
        InterpreterWorld::SetUp();
        CDataFileWriter writer;
        writer.WriteGeneral(DFGeneral{});
        writer.WriteObjects(world::Objects());
        writer.WriteScripts({{false, "scr_times_ten", -1}, {false, "scr_falls_off", -1}, {false, "scr_exits", -1}});
        writer.WriteStrings();
        bytes = writer.Finish();
        ASSERT_TRUE(Code_Load(bytes.data(), uint32_t(bytes.size())));
        ASSERT_TRUE(LoadGameData());
        ASSERT_EQ(Script_Count(), 3);
        // argument0 * 10, through a local of the call's own.
        Give(0, Asm().PushVar(-13, 0).Real(10).Binary(VM_OP_MUL, V, R).PopVar(VARIABLE_SCOPE_LOCAL, kLocal0)
                     .PushLocal(kLocal0).Op(VM_OP_RETURN, V));
        Give(1, Asm().Real(5).Conv(R, V).PopNull(V));
        Give(2, Asm().Op(VM_OP_EXIT).Real(5).Conv(R, V).Op(VM_OP_RETURN, V));
    }

    void Give(int32_t script, const Asm& a)
    {
        CScript* s = Script_GetScript(script);
        ASSERT_NE(s, nullptr);
        delete s->code;
        s->code = new CCode();
        s->code->name = s->name;
        ASSERT_TRUE(VM_SetBytecode(s->code, reinterpret_cast<const uint8_t*>(a.words.data()),
                                   int32_t(a.words.size() * 4), kLocals, Limits()));
    }
};

TEST_F(CallsTest, ScriptsReturnTheirValueInPlaceOfTheirArguments)
{
    struct Case {
        const char* what;
        Asm code;
        double expected;
    };
    std::vector<Case> cases;
    // 1 + scr_times_ten(4): the caller's stack below the call is intact afterwards.
    cases.push_back({"return", Asm().Real(1).Conv(R, V).Real(4).Conv(R, V).Call(CODE_SCRIPT_BASE, 1).Binary(VM_OP_ADD, V, V), 41});
    cases.push_back({"end of code", Asm().Real(1).Conv(R, V).Call(CODE_SCRIPT_BASE + 1, 0).Binary(VM_OP_ADD, V, V), 1});
    cases.push_back({"exit", Asm().Real(2).Conv(R, V).Call(CODE_SCRIPT_BASE + 2, 0).Binary(VM_OP_ADD, V, V), 2});
    // script_execute(0, 3): the script's number comes first, on top.
    cases.push_back({"script_execute", Asm().Real(3).Conv(R, V).Real(0).Conv(R, V).Call(CODE_SCRIPT_EXECUTE, 2), 30});
    // Nested: scr_times_ten(scr_times_ten(2)).
    cases.push_back({"nested", Asm().Real(2).Conv(R, V).Call(CODE_SCRIPT_BASE, 1).Call(CODE_SCRIPT_BASE, 1), 200});
    // Return at depth 0 ends the run with the value left.
    cases.push_back({"top-level return", Asm().Real(7).Conv(R, V).Op(VM_OP_RETURN, V).Real(8).Conv(R, V), 7});
    for (const Case& c : cases) {
        Test_ClearErrors();
        DynValue result = Run(c.code);
        EXPECT_EQ(Test_Errors(), std::vector<std::string>{}) << c.what;
        ASSERT_EQ(result.Kind(), KIND_REAL) << c.what;
        EXPECT_EQ(result.real, c.expected) << c.what;
        EXPECT_EQ(VMStackPool_InUse(), 0) << c.what;
    }
    // The caller's locals are its own: the callee's local 0 did not touch them.
    Run(Asm().Real(9).Conv(R, V).PopVar(VARIABLE_SCOPE_LOCAL, kLocal0).Real(1).Conv(R, V).Call(CODE_SCRIPT_BASE, 1)
            .PopNull(V).PushLocal(kLocal0));
    EXPECT_EQ(locals->GetSlot(0)->real, 9);
}

TEST_F(CallsTest, AnErrorInACalleeUnwindsEveryCall)
{
    g_ErrorProbe = true;
    Give(1, Asm().Int(1).Int(0).Binary(VM_OP_DIV, I, I));
    Run(Asm().Real(1).Conv(R, V).Call(CODE_SCRIPT_BASE, 1).Call(CODE_SCRIPT_BASE + 1, 0));
    g_ErrorProbe = false;
    EXPECT_TRUE(g_ErrorOccurred);
    EXPECT_EQ(VM_CurrentFrame, nullptr);
    EXPECT_EQ(VMStackPool_InUse(), 0);
}

TEST_F(CallsTest, ThePausedFrameReportsTheCallsBelowIt)
{
    // A breakpoint on the callee's first instruction; paused there, the debugger asks for the frame
    // with its call frames (flags bit 6).
    auto* words = reinterpret_cast<uint32_t*>(Script_GetScript(0)->code->bytecode->words);
    VM_AddBreakpoint(words, 0, nullptr);
    VM_InstallBreakpoints();
    VM_DebuggerLinked = true;
    static std::vector<uint8_t> reply;
    reply.clear();
    VM_BreakpointPause = [](VMExecFrame*) {
        Run_FrameState.pausedByDebugger = true;
        const uint32_t packet[5] = {DEBUG_PACKET_MARKER, DEBUG_PACKET_TAG, 20, 11, 64};
        IBuffer buffer(0, buffer_grow, 1);
        const int32_t n = ProcessDebugPacket(&buffer, reinterpret_cast<const uint8_t*>(packet), sizeof packet);
        reply.assign(buffer.data, buffer.data + n);
        Run_FrameState.pausedByDebugger = false;
    };
    DynValue result = Run(Asm().Real(1).Conv(R, V).Real(4).Conv(R, V).Call(CODE_SCRIPT_BASE, 1).Binary(VM_OP_ADD, V, V));
    VM_RemoveBreakpoints();
    VM_ClearBreakpoints();
    VM_BreakpointPause = nullptr;
    VM_DebuggerLinked = false;
    EXPECT_EQ(result.real, 41);

    size_t at = 12;
    auto word = [&] {
        uint32_t v = 0;
        if (at + 4 <= reply.size())
            std::memcpy(&v, reply.data() + at, 4);
        at += 4;
        return v;
    };
    auto real = [&] {
        EXPECT_EQ(word(), uint32_t(KIND_REAL));
        double d = 0;
        if (at + 8 <= reply.size())
            std::memcpy(&d, reply.data() + at, 8);
        at += 8;
        return d;
    };
    ASSERT_GT(reply.size(), 12u);
    EXPECT_EQ(word(), 1u);   // paused
    word();                  // memory
    at += 8;                 // long 0
    at += 8;                 // the code's handle
    EXPECT_EQ(word(), 0u);   // pc: the callee's first instruction
    EXPECT_EQ(word(), 0u);   // no self
    EXPECT_EQ(word(), 0u);   // no other
    EXPECT_EQ(word(), 0u);   // locals not asked
    EXPECT_EQ(word(), 0u);   // no instance
    // The callee's argument, then one call: the caller's state, saved after its Call instruction.
    EXPECT_EQ(word(), 1u);
    EXPECT_EQ(real(), 4);
    EXPECT_EQ(word(), 1u);
    at += 8;
    EXPECT_EQ(word(), 40u);  // past two pushes of a real, two conversions and the call with its operand
    EXPECT_EQ(word(), 0u);
    EXPECT_EQ(word(), 0u);
    EXPECT_EQ(word(), 0u);   // the top-level run had no arguments
    EXPECT_EQ(word(), 0u);
}

TEST_F(CallsTest, DupCopiesAndSwapsAndPopRotates)
{
    // Dup of the top two Variables: 3 4 becomes 3 4 3 4 (top last); then 3 - 4, 4 * -1, 3 + -4.
    Asm dup;
    dup.Real(3).Conv(R, V).Real(4).Conv(R, V).Op(VM_OP_DUP, V, 0, 1)
        .Binary(VM_OP_SUB, V, V).Binary(VM_OP_MUL, V, V).Binary(VM_OP_ADD, V, V);
    DynValue v = Run(dup);
    EXPECT_EQ(v.real, -1);

    // Swap mode: the top value and the one beneath exchange places, then 10 - 2.
    Asm swap;
    swap.Real(2).Conv(R, V).Real(10).Conv(R, V).Op(VM_OP_DUP, V, 0, 0x0111).Binary(VM_OP_SUB, V, V);
    v = Run(swap);
    EXPECT_EQ(v.real, 8);

    // Pop rotation with O = S = 16 swaps the two top Variables the same way.
    Asm rotate;
    rotate.Real(2).Conv(R, V).Real(10).Conv(R, V).Op(VM_OP_POP, SHORT, V, 0x0004).Binary(VM_OP_SUB, V, V);
    v = Run(rotate);
    EXPECT_EQ(v.real, 8);
}

} // namespace
